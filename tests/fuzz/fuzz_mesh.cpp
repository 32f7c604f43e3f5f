// The OBJ mesh reader on any text: a mesh or a reason, never a crash; a mesh it returns has
// whole triangles whose corners exist, and one normal per vertex.

#include <string>

#include "fuzz_target.h"
#include "platform/resources/mesh.h"
#include "platform/resources/obj_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace solar;
  using fuzz::Fail;
  std::string error;
  const auto mesh = ObjReader::Read(fuzz::AsText(data, size), "Fuzz", &error);
  if (!mesh) {
    if (error.empty()) Fail("no mesh and no reason");
    return 0;
  }
  if (mesh->indices.empty() || mesh->indices.size() % 3 != 0) Fail("not whole triangles");
  for (uint32_t index : mesh->indices) {
    if (index >= mesh->VertexCount()) Fail("a corner that does not exist");
  }
  if (mesh->normals.size() != mesh->VertexCount()) Fail("normals do not match the vertices");
  if (!mesh->uvs.empty() && mesh->uvs.size() != mesh->VertexCount())
    Fail("texture coordinates do not match the vertices");
  return 0;
}

#include "mesh_baker/obj_writer.h"

#include <cstdio>

namespace solar {
namespace {

// "-0.000000" and "0.000000" are the same number; one spelling keeps files comparable.
void AppendNumber(std::string& out, float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, " %.6f", static_cast<double>(value));
  if (std::string_view(buffer) == " -0.000000") {
    out += " 0.000000";
  } else {
    out += buffer;
  }
}

}  // namespace

std::string ObjWriter::Write(const Mesh& mesh) {
  std::string out = "# " + mesh.Name() + "\n";
  for (const Vec3& p : mesh.positions) {
    out += "v";
    AppendNumber(out, p.x);
    AppendNumber(out, p.y);
    AppendNumber(out, p.z);
    out += '\n';
  }
  for (const Vec2& uv : mesh.uvs) {
    out += "vt";
    AppendNumber(out, uv.x);
    AppendNumber(out, uv.y);
    out += '\n';
  }
  for (const Vec3& n : mesh.normals) {
    out += "vn";
    AppendNumber(out, n.x);
    AppendNumber(out, n.y);
    AppendNumber(out, n.z);
    out += '\n';
  }
  const bool hasUv = mesh.uvs.size() == mesh.positions.size();
  const bool hasNormal = mesh.normals.size() == mesh.positions.size();
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    out += "f";
    for (size_t k = 0; k < 3; ++k) {
      const std::string index = std::to_string(mesh.indices[i + k] + 1);  // OBJ counts from 1
      out += ' ' + index;
      if (hasUv || hasNormal) out += '/' + (hasUv ? index : std::string());
      if (hasNormal) out += '/' + index;
    }
    out += '\n';
  }
  return out;
}

}  // namespace solar

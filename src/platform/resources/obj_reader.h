#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/resources/mesh.h"

namespace solar {

// Reads a Wavefront OBJ text into a Mesh: every shape merged into one, polygons split into
// triangles, one vertex per distinct (position, texture coordinate, normal) corner. Normals the
// file lacks are computed; tangents are computed when there are texture coordinates.
class ObjReader {
 public:
  // The mesh, or nullopt with the reason in *error: the text does not parse, a face refers to
  // a vertex that does not exist, or there is no triangle at all.
  static std::optional<Mesh> Read(std::string_view text, std::string name,
                                  std::string* error = nullptr);
};

}  // namespace solar

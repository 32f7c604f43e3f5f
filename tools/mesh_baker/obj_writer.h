#pragma once

#include <string>

#include "platform/resources/mesh.h"

namespace solar {

// Writes a mesh as Wavefront OBJ text (v, vt, vn and f lines sharing one index per vertex)
// with a fixed number format, so that the same mesh always gives the same bytes.
class ObjWriter {
 public:
  static std::string Write(const Mesh& mesh);
};

}  // namespace solar

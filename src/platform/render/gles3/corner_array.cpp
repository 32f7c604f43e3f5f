#include "platform/render/gles3/corner_array.h"

#include "platform/render/gles3/gl.h"

namespace solar {

void MakeCornerArray(std::span<const float> corners, unsigned* array, unsigned* buffer) {
  glGenVertexArrays(1, array);
  glGenBuffers(1, buffer);
  glBindVertexArray(*array);
  glBindBuffer(GL_ARRAY_BUFFER, *buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size_bytes()), corners.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
}

}  // namespace solar

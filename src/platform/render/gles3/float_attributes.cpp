#include "platform/render/gles3/float_attributes.h"

#include <cstddef>
#include <numeric>

#include "platform/render/gles3/gl.h"

namespace solar {

void PointFloatAttributes(std::initializer_list<int> sizes) {
  const auto stride = static_cast<GLsizei>(std::accumulate(sizes.begin(), sizes.end(), 0) *
                                           static_cast<int>(sizeof(float)));
  GLuint attribute = 0;
  std::size_t offset = 0;
  for (const int size : sizes) {
    glEnableVertexAttribArray(attribute);
    glVertexAttribPointer(attribute, size, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset * sizeof(float)));
    offset += static_cast<std::size_t>(size);
    ++attribute;
  }
}

}  // namespace solar

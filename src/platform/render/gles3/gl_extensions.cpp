/*
 * Walks the current context's extension list by index, as ES 3.0 hands it out, and compares whole
 * names, so a prefix never matches.
 */
#include "platform/render/gles3/gl_extensions.h"

#include <cstring>

#include "platform/render/gles3/gl.h"

namespace solar {

bool HasGlExtension(const char* name) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const auto* extension = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, i));
    if (extension != nullptr && std::strcmp(extension, name) == 0) return true;
  }
  return false;
}

}  // namespace solar

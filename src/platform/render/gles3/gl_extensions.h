#pragma once

namespace solar {

// Whether the current context offers the extension of that name ("GL_EXT_color_buffer_float").
bool HasGlExtension(const char* name);

}  // namespace solar

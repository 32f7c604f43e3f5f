#pragma once

// The OpenGL ES 3.0 API, with the extension values the back end looks for. Included only by
// the gles3 back end and the hosts' context code.
#include <GLES3/gl3.h>

// EXT_texture_filter_anisotropic
#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#define GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT 0x84FF
#endif

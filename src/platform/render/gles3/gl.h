#pragma once

// The OpenGL ES 3.0 API, with the extensions the back end looks for. Included only by the
// gles3 back end and the hosts' context code.
#include <GLES2/gl2ext.h>
#include <GLES3/gl3.h>

#pragma once

namespace solar {

// The GLSL ES 3.00 text of one program, without the version line, which the back end adds
// together with the colour helpers every fragment stage shares.
struct ShaderSource {
  const char* name;
  const char* vertex;
  const char* fragment;
};

// Shared by every fragment stage: linear colour to the sRGB the framebuffer holds.
extern const char* const kColorFunctions;

extern const ShaderSource kLitShader;
extern const ShaderSource kEmissiveShader;
extern const ShaderSource kHaloShader;
extern const ShaderSource kDotShader;
extern const ShaderSource kUnlitShader;
extern const ShaderSource kSkyShader;
extern const ShaderSource kSkyGlowShader;
extern const ShaderSource kSkyLinearShader;
extern const ShaderSource kStarShader;
extern const ShaderSource kUiShader;
extern const ShaderSource kLineShader;

}  // namespace solar

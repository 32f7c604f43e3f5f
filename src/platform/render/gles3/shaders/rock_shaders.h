#pragma once

namespace solar {

// The vertex stages of the rocks a field draws together: each rock's place, scale and steady
// turn arrive per instance (or per point), the field's place and clock as uniforms.

// The lit shader's vertex stage for turning rocks, with the lit fragment stage's inputs.
extern const char* const kRockLitVertex;
// The dot shader's vertex stage for a field's rocks too small to show their shape; LIGHT_COUNT
// (0 to 8) is to be defined before it, and the colour helpers with it.
extern const char* const kRockDotVertex;
// The fragment stage of those points.
extern const char* const kRockDotFragment;

}  // namespace solar

/*
 * Checks GlProgram's uniform setters against a real OpenGL ES context instead of a mock. Two
 * programs are built from the same source and given values in turn, and the results are read back
 * from GL by program id, so a value remembered for the wrong program, or a set wrongly left out as
 * a repeat, shows up. A program must be in use before its setters are called; reading back does
 * not need that.
 */
#include "platform/render/gles3/gl_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/gles3/gl.h"
#include "platform/render/gles3/offscreen_context.h"

namespace solar {
namespace {

// Both uniforms feed the colour because a linker may drop one that has no effect, and its location
// would then be -1.
const ShaderSource kTwoFlags = {"two flags", R"(
void main() { gl_Position = vec4(0.0, 0.0, 0.0, 1.0); }
)",
                                R"(
uniform int uFirst;
uniform int uSecond;
out vec4 fragColor;
void main() { fragColor = vec4(float(uFirst), float(uSecond), 0.0, 1.0); }
)"};

// Asks GL itself what the program holds. A failed query leaves the value untouched, so the start
// of -100, which no test sets, cannot pass for a real answer.
int Held(GlProgram& program, const char* name) {
  GLint value = -100;
  glGetUniformiv(program.Id(), program.Uniform(name), &value);
  return value;
}

// An integer set through the program reaches it whenever it differs from what that program
// holds, whatever other programs were given meanwhile; the same value again changes nothing.
TEST(GlProgramGlTest, EachProgramHoldsTheIntegersItWasLastGiven) {
  std::string error;
  auto context = OffscreenContext::Create(4, 4, &error);
  if (!context) GTEST_SKIP() << "no OpenGL ES context: " << error;
  GlProgram a;
  GlProgram b;
  ASSERT_TRUE(a.Build(kTwoFlags, &error)) << error;
  ASSERT_TRUE(b.Build(kTwoFlags, &error)) << error;

  a.Use();
  a.SetInt("uFirst", 1);
  a.SetInt("uSecond", 3);
  b.Use();
  b.SetInt("uFirst", 2);
  EXPECT_EQ(Held(a, "uFirst"), 1);
  EXPECT_EQ(Held(b, "uFirst"), 2);
  EXPECT_EQ(Held(b, "uSecond"), 0) << "never set: GL's own zero";

  a.Use();
  a.SetInt("uFirst", 1);
  // Goes 1, 0, 1: the last set must get through although 1 was sent before, since only the latest
  // value counts.
  a.SetInt("uFirst", 0);
  EXPECT_EQ(Held(a, "uFirst"), 0);
  a.SetInt("uFirst", 1);
  EXPECT_EQ(Held(a, "uFirst"), 1) << "back to a value held before";
  EXPECT_EQ(Held(a, "uSecond"), 3);
  b.Use();
  b.SetInt("uSecond", 0);
  b.SetInt("uSecond", 5);
  EXPECT_EQ(Held(b, "uSecond"), 5);

  // A name the program lacks is no GL error.
  a.Use();
  a.SetInt("uMissing", 7);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// All three elements of uPlaces are used, so the array keeps its full active size and writes to
// its last element count.
const ShaderSource kFloats = {"floats", R"(
void main() { gl_Position = vec4(0.0, 0.0, 0.0, 1.0); }
)",
                              R"(
uniform float uScale;
uniform vec3 uTint;
uniform mat4 uView;
uniform vec3 uPlaces[3];
out vec4 fragColor;
void main() {
  fragColor = uView * vec4(uTint * uScale + uPlaces[0] + uPlaces[1] + uPlaces[2], 1.0);
}
)"};

// The count must cover the whole uniform, 1 for a float, 3 for a vec3, 16 for a mat4: GL writes
// that many floats without knowing the vector's size.
std::vector<float> HeldFloats(GlProgram& program, const char* name, size_t count) {
  std::vector<float> values(count, -100.0f);
  glGetUniformfv(program.Id(), program.Uniform(name), values.data());
  return values;
}

// Floats, vectors, matrices and arrays reach the program whenever they differ from what it
// holds, a value held before included; an array given fewer elements keeps the rest.
TEST(GlProgramGlTest, EachProgramHoldsTheFloatsItWasLastGiven) {
  std::string error;
  auto context = OffscreenContext::Create(4, 4, &error);
  if (!context) GTEST_SKIP() << "no OpenGL ES context: " << error;
  GlProgram a;
  GlProgram b;
  ASSERT_TRUE(a.Build(kFloats, &error)) << error;
  ASSERT_TRUE(b.Build(kFloats, &error)) << error;

  a.Use();
  a.SetFloat("uScale", 2.0f);
  a.SetVec3("uTint", 1, 2, 3);
  float view[16] = {};
  // Sixteen different numbers, so a transposed or shifted matrix cannot look right.
  for (int i = 0; i < 16; ++i) view[i] = static_cast<float>(i);
  a.SetMatrix("uView", view);
  const float places[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  a.SetVec3Array("uPlaces", places, 3);
  b.Use();
  b.SetFloat("uScale", 5.0f);
  EXPECT_EQ(HeldFloats(a, "uScale", 1), std::vector<float>{2.0f});
  EXPECT_EQ(HeldFloats(b, "uScale", 1), std::vector<float>{5.0f});
  EXPECT_EQ(HeldFloats(a, "uTint", 3), (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(HeldFloats(a, "uView", 16), std::vector<float>(view, view + 16));

  a.Use();
  // Only the last component differs, so a comparison that stopped early would miss both changes.
  a.SetVec3("uTint", 1, 2, 4);
  a.SetVec3("uTint", 1, 2, 3);
  EXPECT_EQ(HeldFloats(a, "uTint", 3), (std::vector<float>{1, 2, 3})) << "back to a value held";
  // The same array with one number changed: the contents must be compared, not the address.
  view[5] = -1.0f;
  a.SetMatrix("uView", view);
  EXPECT_EQ(HeldFloats(a, "uView", 16), std::vector<float>(view, view + 16));
  const float fewer[] = {-1, -2, -3};
  // The count is in vectors, not floats: 1 replaces the first three floats and leaves 4 to 9 in
  // place.
  a.SetVec3Array("uPlaces", fewer, 1);
  EXPECT_EQ(HeldFloats(a, "uPlaces[0]", 3), (std::vector<float>{-1, -2, -3}));
  EXPECT_EQ(HeldFloats(a, "uPlaces[1]", 3), (std::vector<float>{4, 5, 6}));
  a.SetVec3Array("uPlaces", places, 3);
  EXPECT_EQ(HeldFloats(a, "uPlaces[0]", 3), (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(HeldFloats(a, "uPlaces[2]", 3), (std::vector<float>{7, 8, 9}));

  // A name the program lacks is no GL error.
  a.SetVec4("uMissing", 1, 2, 3, 4);
  a.SetFloatArray("uMissing", places, 2);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace solar

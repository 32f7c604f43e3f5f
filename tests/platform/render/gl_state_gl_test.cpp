/*
 * Checks that GlState, which leaves out GL calls that would change nothing, never lets its record
 * part from what GL holds. Requests go through the cache, and the outcome is read straight from GL
 * with Get and TextureOnUnit. The later tests change GL directly, after which the matching forget
 * call must come before the next request. Each test starts with a GlState of its own.
 */
#include "platform/render/gles3/gl_state.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/render/gles3/gl.h"
#include "platform/render/gles3/offscreen_context.h"

namespace solar {
namespace {

// Also serves for boolean state, which GL converts to 0 or 1 when asked for integers.
GLint Get(GLenum what) {
  GLint value = -1;
  glGetIntegerv(what, &value);
  return value;
}

// GL reports the binding of the active unit only, so the unit is switched for the query and then
// put back: reading must not disturb the state under test.
GLint TextureOnUnit(int unit) {
  const GLint active = Get(GL_ACTIVE_TEXTURE);
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  const GLint texture = Get(GL_TEXTURE_BINDING_2D);
  glActiveTexture(static_cast<GLenum>(active));
  return texture;
}

class GlStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    context_ = OffscreenContext::Create(4, 4, &error);
    if (!context_) GTEST_SKIP() << "no OpenGL ES context: " << error;
    glGenTextures(2, textures_);
    glGenVertexArrays(2, arrays_);
  }
  void TearDown() override {
    // TearDown runs even when SetUp skipped, and without a context there is nothing to delete.
    if (!context_) return;
    glDeleteTextures(2, textures_);
    glDeleteVertexArrays(2, arrays_);
  }

  // Destroyed with the fixture, after TearDown, so the context still exists when the names are
  // deleted.
  std::unique_ptr<OffscreenContext> context_;
  GLuint textures_[2] = {};
  GLuint arrays_[2] = {};
};

// What GL holds is what was last asked through the cache, unit by unit, whichever unit was
// active; asking the same again makes no call.
TEST_F(GlStateTest, HoldsWhatWasLastAskedAndLeavesOutRepeats) {
  GlState state;
  state.BindTexture(0, textures_[0]);
  state.BindTexture(3, textures_[1]);
  state.BindTexture(0, textures_[0]);
  EXPECT_EQ(TextureOnUnit(0), static_cast<GLint>(textures_[0]));
  EXPECT_EQ(TextureOnUnit(3), static_cast<GLint>(textures_[1]));
  // Unit 0 already holds this texture, so a record kept per texture instead of per unit would
  // wrongly leave this out.
  state.BindTexture(3, textures_[0]);
  EXPECT_EQ(TextureOnUnit(3), static_cast<GLint>(textures_[0])) << "unit 3 made active again";
  EXPECT_EQ(TextureOnUnit(0), static_cast<GLint>(textures_[0]));

  state.BindVertexArray(arrays_[1]);
  state.Set(GlState::Switch::kBlend, true);
  state.Set(GlState::Switch::kCullFace, false);
  state.DepthMask(false);
  state.DepthFunc(GL_LEQUAL);
  state.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  state.CullFace(GL_FRONT);
  state.FrontFace(GL_CW);
  // Counted after the first requests, so only the five repeats below matter: calls made stay the
  // same and calls left out grow by 5.
  const uint64_t made = state.CallsMade();
  const uint64_t leftOut = state.CallsLeftOut();
  state.BindVertexArray(arrays_[1]);
  state.Set(GlState::Switch::kBlend, true);
  state.DepthMask(false);
  state.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  state.FrontFace(GL_CW);
  EXPECT_EQ(state.CallsMade(), made);
  EXPECT_EQ(state.CallsLeftOut(), leftOut + 5);

  EXPECT_EQ(Get(GL_VERTEX_ARRAY_BINDING), static_cast<GLint>(arrays_[1]));
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
  EXPECT_EQ(Get(GL_DEPTH_WRITEMASK), GL_FALSE);
  EXPECT_EQ(Get(GL_DEPTH_FUNC), GL_LEQUAL);
  EXPECT_EQ(Get(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
  EXPECT_EQ(Get(GL_BLEND_DST_ALPHA), GL_ONE_MINUS_SRC_ALPHA);
  EXPECT_EQ(Get(GL_CULL_FACE_MODE), GL_FRONT);
  EXPECT_EQ(Get(GL_FRONT_FACE), GL_CW);
  // Sets colour and alpha factors together: the destination colour factor goes from
  // GL_ONE_MINUS_SRC_ALPHA to GL_ONE, so this is no repeat of the separate request.
  state.BlendFunc(GL_ONE, GL_ONE);
  EXPECT_EQ(Get(GL_BLEND_SRC_ALPHA), GL_ONE);
  EXPECT_EQ(Get(GL_BLEND_DST_RGB), GL_ONE);
}

// After code that set GL behind the cache's back, Forget() lets the next request through
// even when it asks for what the cache last set.
TEST_F(GlStateTest, ForgottenStateIsSetAgainAfterOthersChangedIt) {
  GlState state;
  state.BindTexture(1, textures_[0]);
  state.BindVertexArray(arrays_[0]);
  state.Set(GlState::Switch::kDepthTest, true);
  state.DepthMask(true);

  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, textures_[1]);
  // Leaves unit 5 active, so a bind that relied on the unit the cache last chose would land there;
  // the check that unit 5 is still empty catches it.
  glActiveTexture(GL_TEXTURE5);
  glBindVertexArray(0);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  state.Forget();

  state.BindTexture(1, textures_[0]);
  state.BindTexture(2, textures_[1]);
  state.BindVertexArray(arrays_[0]);
  state.Set(GlState::Switch::kDepthTest, true);
  state.DepthMask(true);
  EXPECT_EQ(TextureOnUnit(1), static_cast<GLint>(textures_[0]));
  EXPECT_EQ(TextureOnUnit(2), static_cast<GLint>(textures_[1]));
  EXPECT_EQ(TextureOnUnit(5), 0) << "the unit active before is left alone";
  EXPECT_EQ(Get(GL_VERTEX_ARRAY_BINDING), static_cast<GLint>(arrays_[0]));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_EQ(Get(GL_DEPTH_WRITEMASK), GL_TRUE);
}

// A texture deleted while bound leaves its unit empty, and a new texture may take its name:
// once the textures are forgotten, binding the new one reaches GL.
TEST_F(GlStateTest, ANewTextureUnderADeletedOnesNameIsBoundAfterForgetting) {
  GlState state;
  GLuint first = 0;
  glGenTextures(1, &first);
  state.BindTexture(0, first);
  // Deleting a bound texture makes GL bind 0 in its place, without the cache being told.
  glDeleteTextures(1, &first);
  ASSERT_EQ(TextureOnUnit(0), 0);
  GLuint second = 0;
  // GL may hand out the same number again but need not; the test holds either way.
  glGenTextures(1, &second);
  // Must come before the bind: with the name reused, the old record would make the request look
  // like a repeat and unit 0 would stay empty.
  state.ForgetTextures();
  state.BindTexture(0, second);
  EXPECT_EQ(TextureOnUnit(0), static_cast<GLint>(second));
  glDeleteTextures(1, &second);
}

}  // namespace
}  // namespace solar

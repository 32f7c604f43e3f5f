/*
 * Keeps a copy of the GL state that drawing changes most and passes a call on only when it would
 * change something. Each setter compares through Change, or on its own for blending, which also
 * counts the calls made and left out. The copy holds only while state is set through here; after
 * GL calls made elsewhere, Forget must run, or a needed call could be skipped.
 */
#include "platform/render/gles3/gl_state.h"

#include "platform/render/gles3/gl.h"

namespace solar {
namespace {

// Indexed by the Switch value, so the order must follow that enumeration.
constexpr std::array<GLenum, static_cast<std::size_t>(GlState::Switch::kCount)> kSwitchCaps = {
    GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_POLYGON_OFFSET_FILL};

}  // namespace

void GlState::Forget() {
  program_ = kUnknown;
  vertexArray_ = kUnknown;
  switches_.fill(kUnknown);
  depthMask_ = kUnknown;
  depthFunc_ = kUnknown;
  blend_.fill(kUnknown);
  cullFace_ = kUnknown;
  frontFace_ = kUnknown;
  ForgetTextures();
}

// Texture bindings can be forgotten alone, which leaves the rest of the held state in use.
void GlState::ForgetTextures() {
  activeUnit_ = kUnknown;
  textures_.fill(kUnknown);
}

bool GlState::Change(unsigned& held, unsigned wanted) {
  if (held == wanted) {
    ++leftOut_;
    return false;
  }
  held = wanted;
  ++made_;
  return true;
}

void GlState::UseProgram(unsigned program) {
  if (Change(program_, program)) glUseProgram(program);
}

void GlState::BindTexture(int unit, unsigned texture) {
  if (unit < 0 || unit >= kTextureUnits) return;
  // The texture is compared first, so the active unit moves only when a bind follows. The unit
  // must be switched before that bind, which acts on whichever unit is active.
  if (!Change(textures_[static_cast<std::size_t>(unit)], texture)) return;
  if (Change(activeUnit_, static_cast<unsigned>(unit)))
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  glBindTexture(GL_TEXTURE_2D, texture);
}

void GlState::BindVertexArray(unsigned array) {
  if (Change(vertexArray_, array)) glBindVertexArray(array);
}

void GlState::Set(Switch which, bool on) {
  const std::size_t index = static_cast<std::size_t>(which);
  if (!Change(switches_[index], on ? 1u : 0u)) return;
  if (on) {
    glEnable(kSwitchCaps[index]);
  } else {
    glDisable(kSwitchCaps[index]);
  }
}

void GlState::DepthMask(bool write) {
  if (Change(depthMask_, write ? 1u : 0u)) glDepthMask(write ? GL_TRUE : GL_FALSE);
}

void GlState::DepthFunc(unsigned func) {
  if (Change(depthFunc_, func)) glDepthFunc(func);
}

void GlState::BlendFunc(unsigned source, unsigned destination) {
  BlendFuncSeparate(source, destination, source, destination);
}

void GlState::BlendFuncSeparate(unsigned source, unsigned destination, unsigned sourceAlpha,
                                unsigned destinationAlpha) {
  // The four factors are set by one GL call, so they are compared and counted as one change.
  const std::array<unsigned, 4> wanted = {source, destination, sourceAlpha, destinationAlpha};
  if (blend_ == wanted) {
    ++leftOut_;
    return;
  }
  blend_ = wanted;
  ++made_;
  glBlendFuncSeparate(source, destination, sourceAlpha, destinationAlpha);
}

void GlState::CullFace(unsigned face) {
  if (Change(cullFace_, face)) glCullFace(face);
}

void GlState::FrontFace(unsigned mode) {
  if (Change(frontFace_, mode)) glFrontFace(mode);
}

}  // namespace solar

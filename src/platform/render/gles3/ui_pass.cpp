#include "platform/render/gles3/ui_pass.h"

#include <string>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/diagnostics.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/gles3/float_attributes.h"
#include "platform/render/gles3/gl.h"
#include "platform/render/gles3/gpu_texture_cache.h"
#include "platform/resources/resource_store.h"
#include "platform/resources/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_raw_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace solar {
namespace {

ScreenRect RectOf(const SceneObject& object, const Canvas& canvas) {
  if (const UiRect* rect = object.GetComponent<UiRect>()) return rect->ScreenRectangle();
  return canvas.ScreenRectangle();
}

}  // namespace

UiPass::~UiPass() {
  for (auto& [face, id] : faceTextures_) glDeleteTextures(1, &id);
  glDeleteVertexArrays(1, &vertexArray_);
  glDeleteBuffers(1, &vertexBuffer_);
}

bool UiPass::Initialize(std::string* error) {
  // A program per mode: a software renderer runs every branch of a shader for every pixel, so
  // one program for all would fetch and convert for the plain panels too.
  for (size_t mode = 0; mode < programs_.size(); ++mode) {
    const std::string fragment = "#define MODE " + std::to_string(mode) + "\n" + kUiShader.fragment;
    if (!programs_[mode].Build({kUiShader.name, kUiShader.vertex, fragment.c_str()}, error)) {
      return false;
    }
  }
  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  static_assert(sizeof(Vertex) == 8 * sizeof(float));
  PointFloatAttributes({2, 2, 4});  // place, picture coordinates, colour
  glBindVertexArray(0);
  return true;
}

bool UiPass::LoadFont(ResourceStore& resources, Diagnostics& diagnostics) {
  if (fontTried_) return font_.Loaded();
  fontTried_ = true;
  const std::vector<uint8_t>* bytes = resources.Bytes(kFontPath);
  if (bytes == nullptr || !font_.Load(*bytes)) {
    diagnostics.Report("render.font", std::string("no usable font at ") + kFontPath +
                                          " in the resource store; text is not drawn");
  }
  return font_.Loaded();
}

int UiPass::Draw(const Scene& scene, ResourceStore& resources, Diagnostics& diagnostics,
                 GpuTextureCache& textures, int screenWidth, int screenHeight) {
  std::vector<const Canvas*> canvases;
  for (const Canvas* canvas : scene.All<Canvas>()) {
    if (canvas->GetSceneObject().ActiveInHierarchy()) canvases.push_back(canvas);
  }
  if (canvases.empty()) return 0;
  std::stable_sort(canvases.begin(), canvases.end(), [&scene](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return scene.HierarchyBefore(a->GetSceneObject(), b->GetSceneObject());
  });
  LoadFont(resources, diagnostics);

  draws_ = 0;
  vertices_.clear();
  batches_.clear();
  batchStart_ = 0;
  scissor_ = {};
  screen_ = {0.0f, 0.0f, static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
  for (const Canvas* canvas : canvases) {
    DrawCanvas(*canvas, canvas->GetSceneObject(), textures, screen_);
    Flush();
  }
  Submit(screenWidth, screenHeight);
  return draws_;
}

void UiPass::Submit(int screenWidth, int screenHeight) {
  if (batches_.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
               vertices_.data(), GL_STREAM_DRAW);
  const GlProgram* used = nullptr;
  std::optional<unsigned> bound;
  Scissor scissor;
  glDisable(GL_SCISSOR_TEST);
  for (const Batch& batch : batches_) {
    GlProgram& program = programs_[static_cast<size_t>(batch.mode)];
    if (&program != used) {
      program.Use();
      program.SetVec2("uScreenSize", static_cast<float>(screenWidth),
                      static_cast<float>(screenHeight));
      program.SetInt("uTexture", 0);
      used = &program;
    }
    if (bound != batch.texture) {
      glBindTexture(GL_TEXTURE_2D, batch.texture);
      bound = batch.texture;
    }
    if (batch.scissor != scissor) {
      if (batch.scissor.on != scissor.on) {
        if (batch.scissor.on) {
          glEnable(GL_SCISSOR_TEST);
        } else {
          glDisable(GL_SCISSOR_TEST);
        }
      }
      if (batch.scissor.on) {
        glScissor(batch.scissor.x, batch.scissor.y, batch.scissor.width, batch.scissor.height);
      }
      scissor = batch.scissor;
    }
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
    ++draws_;
  }
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
}

void UiPass::Clip(const ScreenRect& clip) {
  Flush();
  if (clip.x <= screen_.x && clip.y <= screen_.y && clip.width >= screen_.width &&
      clip.height >= screen_.height) {
    scissor_ = {};
    return;
  }
  const auto left = static_cast<int>(std::floor(clip.x));
  const auto bottom = static_cast<int>(std::floor(clip.y));
  scissor_ = {true, left, bottom, static_cast<int>(std::ceil(clip.x + clip.width)) - left,
              static_cast<int>(std::ceil(clip.y + clip.height)) - bottom};
}

void UiPass::DrawCanvas(const Canvas& canvas, const SceneObject& object, GpuTextureCache& textures,
                        const ScreenRect& clip) {
  if (!object.ActiveSelf()) return;
  // A canvas inside another draws on its own, in its own turn.
  if (&object != &canvas.GetSceneObject() && object.GetComponent<Canvas>() != nullptr) return;

  if (const UiImage* image = object.GetComponent<UiImage>()) {
    const ScreenRect r = RectOf(object, canvas);
    const Texture* sprite = image->ShownSprite();
    const unsigned id = sprite != nullptr ? textures.Get(*sprite, true) : 0;
    Use(id, id != 0 ? Mode::Picture : Mode::Colour);
    const float c[4] = {image->color.r, image->color.g, image->color.b, image->color.a};
    AddQuad(r.x, r.y, r.x + r.width, r.y + r.height, 0, 0, 1, 1, c);
  }
  if (const UiRawImage* raw = object.GetComponent<UiRawImage>(); raw && raw->texture) {
    const ScreenRect r = RectOf(object, canvas);
    const unsigned id = textures.Get(*raw->texture, true);
    if (id != 0) {
      Use(id, raw->texture->IsRenderTarget() ? Mode::Encoded : Mode::Picture);
      const float c[4] = {raw->color.r, raw->color.g, raw->color.b, raw->color.a};
      AddQuad(r.x, r.y, r.x + r.width, r.y + r.height, 0, 0, 1, 1, c);
    }
  }
  if (const UiText* text = object.GetComponent<UiText>(); text && !text->Text().empty()) {
    const int pixels = static_cast<int>(std::lround(text->fontSize * canvas.ScaleFactor()));
    if (const FontAtlas::Face* face = font_.Loaded() ? font_.FaceFor(pixels) : nullptr) {
      const ScreenRect r = RectOf(object, canvas);
      Use(FaceTexture(*face), Mode::Text);
      const float c[4] = {text->color.r, text->color.g, text->color.b, text->color.a};
      for (const TextLayout::Quad& q :
           TextLayout::Lay(*face, text->Text(), r, text->alignment, text->verticalAlignment)) {
        AddQuad(q.x0, q.y0, q.x1, q.y1, q.u0, q.v0, q.u1, q.v1, c);
      }
    }
  }
  // A list's viewport shows its content only inside itself.
  const UiRect* rect = object.GetComponent<UiRect>();
  const bool clips = rect != nullptr && rect->clipChildren;
  const ScreenRect inner = clips ? clip.Intersection(RectOf(object, canvas)) : clip;
  if (inner.width <= 0.0f || inner.height <= 0.0f) return;
  if (clips) Clip(inner);
  for (const Transform* child : object.GetTransform().Children()) {
    DrawCanvas(canvas, child->GetSceneObject(), textures, inner);
  }
  if (clips) Clip(clip);
}

void UiPass::AddQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                     const float c[4]) {
  const Vertex a{x0, y0, u0, v0, c[0], c[1], c[2], c[3]};
  const Vertex b{x1, y0, u1, v0, c[0], c[1], c[2], c[3]};
  const Vertex d{x1, y1, u1, v1, c[0], c[1], c[2], c[3]};
  const Vertex e{x0, y1, u0, v1, c[0], c[1], c[2], c[3]};
  vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
}

void UiPass::Use(unsigned texture, Mode mode) {
  if (texture == texture_ && mode == mode_) return;
  Flush();
  texture_ = texture;
  mode_ = mode;
}

void UiPass::Flush() {
  if (vertices_.size() == batchStart_) return;
  batches_.push_back({texture_, mode_, scissor_, batchStart_, vertices_.size() - batchStart_});
  batchStart_ = vertices_.size();
}

unsigned UiPass::FaceTexture(const FontAtlas::Face& face) {
  auto [found, inserted] = faceTextures_.try_emplace(&face, 0u);
  if (!inserted) return found->second;
  glGenTextures(1, &found->second);
  glBindTexture(GL_TEXTURE_2D, found->second);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, face.atlasWidth, face.atlasHeight, 0, GL_RED,
               GL_UNSIGNED_BYTE, face.coverage.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Each batch binds its texture when it is drawn, after the whole interface is laid out.
  return found->second;
}

}  // namespace solar

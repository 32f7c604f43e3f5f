#pragma once

#include "platform/render/draw_list.h"
#include "platform/render/render_backend.h"

namespace solar {

// A back end that builds every frame's draw list and counts what a GPU back end would draw,
// without drawing: for logic tests and for measuring the CPU side of a frame.
class NullBackend final : public RenderBackend {
 public:
  void RenderFrame(Scene& scene) override;
  const RenderStats& LastFrameStats() const override { return stats_; }
  const DrawList& LastDrawList() const { return drawList_; }

 private:
  DrawList drawList_;
  RenderStats stats_;
};

}  // namespace solar

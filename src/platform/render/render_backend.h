#pragma once

#include <cstdint>

namespace solar {

class Scene;

// Counts of one drawn frame.
struct RenderStats {
  uint64_t drawCalls = 0;
  uint64_t triangles = 0;
  uint64_t cameras = 0;
};

// What a GPU back end supplies: draw every camera of the scene, those with a render target
// first, then the user interface. The null back end draws nothing and is used by logic tests;
// gles3 is the one real back end.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void RenderFrame(Scene& scene) = 0;
  virtual const RenderStats& LastFrameStats() const = 0;
};

}  // namespace solar

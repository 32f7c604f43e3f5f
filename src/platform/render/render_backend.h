#pragma once

#include <cstdint>

namespace solar {

class Scene;

// Counts of one drawn frame.
struct RenderStats {
  uint64_t drawCalls = 0;
  uint64_t triangles = 0;
  uint64_t cameras = 0;
  // Work of the frame beyond its draws, the kind that makes one frame longer than the next.
  uint64_t skyBands = 0;           // bands of a kept sky drawn again
  uint64_t skiesDrawn = 0;         // skies drawn whole (into render textures, multisampled)
  uint64_t programsBuilt = 0;      // shader programs compiled and linked
  uint64_t meshesUploaded = 0;     // meshes sent to the GPU for the first time
  uint64_t picturesUploaded = 0;   // pictures put on the GPU (first ones and larger or smaller)
  uint64_t pictureBytes = 0;       // what those take there, mipmaps included
  uint64_t pictureStorage = 0;     // storage made for pictures copied over the next frames
  uint64_t renderTargetsMade = 0;  // storage made for render textures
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

#include "platform/render/gles3/gles3_backend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/render_texture.h"
#include "platform/resources/resource_store.h"

namespace solar {
namespace {

struct SamplesCase {
  std::string name;
  const char* renderer;
  int asked;
  int expected;
};

class DefaultSamplesTest : public ::testing::TestWithParam<SamplesCase> {};

// Multisampling on a software renderer costs nearly half of each frame; a GPU keeps what the
// program asks for.
TEST_P(DefaultSamplesTest, NoneOnSoftwareRenderersAndTheAskedOnGpus) {
  EXPECT_EQ(Gles3Backend::DefaultSamples(GetParam().renderer, GetParam().asked),
            GetParam().expected);
}

const SamplesCase kSamplesCases[] = {
    {"llvmpipe", "llvmpipe (LLVM 15.0.6, 256 bits)", 4, 1},
    {"softpipe", "softpipe", 4, 1},
    {"swiftshader",
     "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)", 4, 1},
    {"gpu", "Mali-G78", 4, 4},
    {"gpu_asked_more", "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", 8, 8},
    {"unknown_renderer", "", 4, 4},
};

INSTANTIATE_TEST_SUITE_P(Renderers, DefaultSamplesTest, ::testing::ValuesIn(kSamplesCases),
                         [](const auto& row) { return row.param.name; });

// A camera of a case: how it clears, and whether it draws into a texture.
struct CaseCamera {
  Camera::ClearMode clear = Camera::ClearMode::Skybox;
  bool toTexture = false;
};

struct ShownCase {
  std::string name;
  std::vector<CaseCamera> cameras;  // in drawing order
  size_t firstShown;
};

class FirstShownCameraTest : public ::testing::TestWithParam<ShownCase> {
 protected:
  ResourceStore resources_{std::filesystem::path()};
  Runtime runtime_{resources_};
  RenderTexture target_{"Preview"};
};

// A screen camera draws over the whole screen, so a later one that clears its colour leaves
// nothing of it to see (a viewing camera over the ship's); one that clears only depth, or
// nothing, draws over it and both show. Render-texture cameras are never left out.
TEST_P(FirstShownCameraTest, LeavesOutScreenCamerasThatALaterOneCovers) {
  std::vector<Camera*> cameras;
  for (const CaseCamera& wanted : GetParam().cameras) {
    Camera& camera = runtime_.GetScene().CreateObject("Camera").AddComponent<Camera>();
    camera.clearMode = wanted.clear;
    if (wanted.toTexture) camera.targetTexture = &target_;
    cameras.push_back(&camera);
  }
  EXPECT_EQ(Gles3Backend::FirstShownCamera(cameras), GetParam().firstShown);
}

using Clear = Camera::ClearMode;
const ShownCase kShownCases[] = {
    {"none", {}, 0},
    {"one", {{}}, 0},
    {"viewing_camera_over_the_ship", {{}, {}}, 1},
    {"plain_colour_covers_too", {{}, {Clear::SolidColor}}, 1},
    {"depth_only_overlay_keeps_what_is_under", {{}, {Clear::DepthOnly}}, 0},
    {"nothing_cleared_keeps_what_is_under", {{}, {Clear::Nothing}}, 0},
    {"the_last_covering_one_counts", {{}, {Clear::SolidColor}, {Clear::DepthOnly}}, 1},
    {"previews_first_are_not_covering", {{Clear::Skybox, true}, {Clear::Skybox, true}, {}}, 2},
    {"previews_with_one_screen_camera", {{Clear::Skybox, true}, {Clear::DepthOnly}}, 0},
};

INSTANTIATE_TEST_SUITE_P(Cameras, FirstShownCameraTest, ::testing::ValuesIn(kShownCases),
                         [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace solar

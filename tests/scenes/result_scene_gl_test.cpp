#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <variant>

#include "platform/app/png_file.h"
#include "platform/app/preferences.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input_source.h"
#include "platform/render/camera.h"
#include "platform/render/gles3/gles3_backend.h"
#include "platform/render/gles3/offscreen_context.h"
#include "platform/resources/resource_store.h"
#include "platform/ui/ui_rect.h"
#include "scenes/result_scene.h"

namespace solar {
namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 270;

struct Rgb {
  int r, g, b;
  int Max() const { return std::max({r, g, b}); }
};

// The showcase drawn by the GPU back end from the store the build made, as a person sees it.
class ResultSceneGlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    context_ = OffscreenContext::Create(kWidth, kHeight, &error);
    if (!context_) GTEST_SKIP() << "no OpenGL ES context: " << error;
    Screen::Set(kWidth, kHeight, 1.0f);
    Input::Reset();
    Preferences::Reset();
    resources_ = std::make_unique<ResourceStore>(SOLAR_RESOURCES_DIR);
    runtime_ = std::make_unique<Runtime>(*resources_);
    backend_ = std::make_unique<Gles3Backend>(*resources_, runtime_->GetDiagnostics());
    ASSERT_TRUE(backend_->Initialize());
    backend_->SetScreenFramebuffer(context_->Framebuffer());
    // The picture is judged after a few frames: draw each texture as soon as it is asked for.
    backend_->SetTexturesSynchronous(true);
    ResultScene::Build(runtime_->GetScene());
  }

  void TearDown() override {
    KeepFrameOnFailure();
    backend_.reset();
    runtime_.reset();
    context_.reset();
    Preferences::Reset();
    Input::Reset();
    Screen::Set(1280, 720, 1.0f);
  }

  void Run(const std::string& script, int frames) {
    auto parsed = ScriptedInputSource::Parse(script, "script");
    ASSERT_TRUE(std::holds_alternative<ScriptedInputSource>(parsed));
    ScriptedInputSource::Install(std::get<ScriptedInputSource>(std::move(parsed)), *runtime_);
    for (int i = 0; i < frames; ++i) runtime_->Frame(1.0f / 60.0f);
    backend_->RenderFrame(runtime_->GetScene());
    frame_ = context_->ReadPixels();
  }

  Rgb At(float x, float y) const {
    const int px = std::clamp(static_cast<int>(x), 0, kWidth - 1);
    const int py = std::clamp(static_cast<int>(y), 0, kHeight - 1);
    const uint8_t* p = &frame_.rgba[(static_cast<size_t>(py) * kWidth + px) * 4];
    return {p[0], p[1], p[2]};
  }

  ScreenRect RectOf(const char* name) const {
    ScreenRect rect;
    runtime_->GetScene().ForEachObject([&](SceneObject& object) {
      if (object.Name() == name) rect = object.GetComponent<UiRect>()->ScreenRectangle();
    });
    return rect;
  }

  void KeepFrameOnFailure() {
    if (!HasFailure() || frame_.Empty()) return;
    const std::filesystem::path folder = SOLAR_TEST_OUTPUT_DIR;
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path file = folder / (std::string(info->name()) + ".png");
    if (PngFile::Write(file.string(), frame_)) std::cerr << "frame written to " << file << '\n';
  }

  std::unique_ptr<OffscreenContext> context_;
  std::unique_ptr<ResourceStore> resources_;
  std::unique_ptr<Runtime> runtime_;
  std::unique_ptr<Gles3Backend> backend_;
  Image frame_;
};

TEST_F(ResultSceneGlTest, TheSunGlowsInTheMiddleAndThePanelShowsSaturnsPicture) {
  Run("10 point-at Saturn\n11 down\n12 up\n", 60);
  const Camera& camera = *Camera::Main(runtime_->GetScene());
  SceneObject* sun = runtime_->GetScene().Find("Sun");
  ASSERT_NE(sun, nullptr);
  const Vec3 sunAt = camera.WorldToScreenPoint(sun->GetTransform().Position());
  EXPECT_GE(At(sunAt.x, sunAt.y).Max(), 200) << "the Sun is not bright";
  // The picture's middle is Saturn; its corner is the picture's transparent background over the
  // dark panel.
  const ScreenRect picture = RectOf("Picture");
  ASSERT_GT(picture.width, 20.0f);
  const Rgb middle = At(picture.x + 0.5f * picture.width, picture.y + 0.52f * picture.height);
  EXPECT_GE(middle.r, 120) << "no planet in the middle of the picture";
  EXPECT_GT(middle.r, middle.b) << "Saturn is sandy, not blue";
  EXPECT_LE(At(picture.x + 2.0f, picture.y + 2.0f).Max(), 40)
      << "the picture's corner is not clear";
  // The panel hides the sky behind it: no star shines through its lower part.
  const ScreenRect panel = RectOf("InfoPanel");
  int bright = 0;
  for (float x = panel.x + 4.0f; x < panel.x + panel.width - 4.0f; x += 2.0f) {
    bright += At(x, panel.y + 0.1f * panel.height).Max() > 90 ? 1 : 0;
  }
  EXPECT_EQ(bright, 0);
}

}  // namespace
}  // namespace solar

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
#include "scenes/login_scene.h"
#include "scenes/scene_catalog.h"

namespace solar {
namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 270;

struct Rgb {
  int r, g, b;
  int Max() const { return std::max({r, g, b}); }
};

// The start menu and the planet game drawn by the GPU back end from the store the build made.
class LoginSceneGlTest : public ::testing::Test {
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
    SceneCatalog::RegisterAll();
    LoginScene::Build(runtime_->GetScene());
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
    // Drawn every frame, as the hosts do, so textures arrive as they would on screen.
    for (int i = 0; i < frames; ++i) {
      runtime_->Frame(1.0f / 60.0f);
      backend_->RenderFrame(runtime_->GetScene());
    }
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

// Where the main camera shows the named object's centre.
Vec3 ScreenPointOf(Runtime& runtime, const char* name) {
  const Camera& camera = *Camera::Main(runtime.GetScene());
  SceneObject* object = runtime.GetScene().Find(name);
  return object != nullptr ? camera.WorldToScreenPoint(object->GetTransform().Position())
                           : Vec3{0.0f, 0.0f, -1.0f};
}

TEST_F(LoginSceneGlTest, TheSunShinesAndTheCarouselPlanetsAreTexturedGlobes) {
  // "Planet game" puts the menu and the tips away.
  Run("", 30);
  const Vec2 game = RectOf("PlanetGame").Center();
  Run("31 move " + std::to_string(game.x) + " " + std::to_string(game.y) + "\n32 down\n33 up\n",
      40);
  const Vec3 sun = ScreenPointOf(*runtime_, "Sun");
  ASSERT_GT(sun.z, 0.0f);
  EXPECT_GE(At(sun.x, sun.y).Max(), 200) << "the Sun is not bright";
  const Vec3 earth = ScreenPointOf(*runtime_, "earth");
  ASSERT_GT(earth.z, 0.0f);
  // Across the middle of the globe the colours change (oceans, land, clouds): a texture, not
  // a flat colour; and the lights reach its face.
  int darkest = 255, brightest = 0, bluest = 0;
  for (int dx = -6; dx <= 6; dx += 3) {
    for (int dy = -6; dy <= 6; dy += 3) {
      const Rgb p = At(earth.x + static_cast<float>(dx), earth.y + static_cast<float>(dy));
      darkest = std::min(darkest, p.Max());
      brightest = std::max(brightest, p.Max());
      bluest = std::max(bluest, p.b - p.r);
    }
  }
  EXPECT_GE(brightest, 90) << "the globe is not lit";
  EXPECT_GE(brightest - darkest, 25) << "the globe shows one flat colour";
  EXPECT_GT(bluest, 0) << "no ocean on Earth";
}

TEST_F(LoginSceneGlTest, APlacedPlanetShowsOnItsOrbit) {
  const Vec3 slot = [&] {
    runtime_->Frame(1.0f / 60.0f);
    return ScreenPointOf(*runtime_, "jupiter_pos");
  }();
  Run("5 point-at jupiter\n6 down\n9 point-at jupiter_pos\n10 up\n", 30);
  EXPECT_EQ(Preferences::GetInt("planet_num"), 1);
  // Jupiter's bands where the free slot's ring was.
  const Rgb placed = At(slot.x, slot.y);
  EXPECT_GE(placed.r, 90);
  EXPECT_GT(placed.r, placed.b) << "Jupiter is sandy, not the slot's blue";
}

}  // namespace
}  // namespace solar

#include "platform/render/gles3/gles3_backend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <thread>

#include "platform/app/png_file.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/screen.h"
#include "platform/render/camera.h"
#include "platform/render/gles3/gl_program.h"
#include "platform/render/gles3/gpu_texture_cache.h"
#include "platform/render/gles3/offscreen_context.h"
#include "platform/render/gles3/rock_pass.h"
#include "platform/render/gles3/sky_bands.h"
#include "platform/render/gles3/sky_pass.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_holder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_texture.h"
#include "platform/render/rock_field.h"
#include "platform/render/rock_renderer.h"
#include "platform/render/star_catalog.h"
#include "platform/resources/resource_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_raw_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "support/temp_dir.h"
#include "support/test_meshes.h"

namespace solar {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr float kFieldOfView = 60.0f;
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Rgb {
  int r, g, b;
  int Max() const { return std::max({r, g, b}); }
  int Luma() const { return (r * 2 + g * 5 + b) / 8; }
};

Material MakeMaterial(const std::string& shader, Color color) {
  Material material(shader);
  material.shader = shader;
  material.color = color;
  return material;
}

Material Star() {
  Material star = MakeMaterial("emissive", Color(1.0f, 0.95f, 0.85f));
  star.SetFloat("_Emission", 1.4f);
  return star;
}

class GlesBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    context_ = OffscreenContext::Create(kWidth, kHeight, &error);
    if (!context_) GTEST_SKIP() << "no OpenGL ES context: " << error;
    Screen::Set(kWidth, kHeight, 1.0f);
    std::error_code ignored;
    std::filesystem::create_directories(dir_.Path() / "Font", ignored);
    std::filesystem::copy_file(kFontFile, dir_.Path() / "Font" / "DejaVuSans.ttf", ignored);
    resources_ = std::make_unique<ResourceStore>(dir_.Path());
    runtime_ = std::make_unique<Runtime>(*resources_);
    backend_ = std::make_unique<Gles3Backend>(*resources_, runtime_->GetDiagnostics());
    ASSERT_TRUE(backend_->Initialize());
    backend_->SetScreenFramebuffer(context_->Framebuffer());
  }
  void TearDown() override {
    backend_.reset();
    runtime_.reset();
    context_.reset();
    Screen::Set(1280, 720, 1.0f);
  }

  Scene& GetScene() { return runtime_->GetScene(); }

  // Draws from now on with this many samples per pixel, on the screen and in render textures.
  void UseSamples(int samples) {
    backend_.reset();
    context_.reset();
    std::string error;
    // The screen has no samples of its own: the back end multisamples it.
    context_ = OffscreenContext::Create(kWidth, kHeight, &error);
    ASSERT_TRUE(context_) << error;
    backend_ = std::make_unique<Gles3Backend>(*resources_, runtime_->GetDiagnostics());
    backend_->SetSamples(samples);
    ASSERT_TRUE(backend_->Initialize());
    backend_->SetScreenFramebuffer(context_->Framebuffer());
  }

  // A sky of one star behind the camera, so that no catalogue star lands in the picture.
  void WriteSkyWithoutStarsInView(Vec3 behind) {
    std::error_code ignored;
    std::filesystem::create_directories(dir_.Path() / "Sky", ignored);
    std::ofstream(dir_.Path() / "Sky" / "Stars.txt")
        << behind.x << ' ' << behind.y << ' ' << behind.z << " 6 1 1 1\n";
  }

  Camera& AddCamera(Vec3 position, Vec3 target,
                    Camera::ClearMode clear = Camera::ClearMode::Skybox) {
    SceneObject& object = GetScene().CreateObject("Camera");
    object.GetTransform().SetPosition(position);
    object.GetTransform().LookAt(target);
    Camera& camera = object.AddComponent<Camera>();
    camera.fieldOfView = kFieldOfView;
    camera.nearClip = 0.1f;
    camera.farClip = 1000.0f;
    camera.clearMode = clear;
    camera.clearColor = Color(0.0f, 0.0f, 0.25f);
    return camera;
  }

  SceneObject& AddBody(const std::shared_ptr<Mesh>& mesh, const Material& material, Vec3 position,
                       float diameter) {
    SceneObject& object = GetScene().CreateObject("Body");
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetLocalScale({diameter, diameter, diameter});
    object.AddComponent<MeshHolder>().mesh = mesh;
    object.AddComponent<MeshRenderer>().materials.push_back(std::make_shared<Material>(material));
    return object;
  }

  void Render() {
    backend_->RenderFrame(GetScene());
    frame_ = context_->ReadPixels();
  }

  Rgb At(int x, int y) const {
    x = std::clamp(x, 0, kWidth - 1);
    y = std::clamp(y, 0, kHeight - 1);
    const uint8_t* p = &frame_.rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
    return {p[0], p[1], p[2]};
  }

  // On failure the frame is kept for a person to look at.
  void KeepFrameOnFailure() {
    if (!HasFailure() || frame_.Empty()) return;
    const std::filesystem::path folder = SOLAR_TEST_OUTPUT_DIR;
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path file = folder / (std::string(info->name()) + ".png");
    if (PngFile::Write(file.string(), frame_)) std::cerr << "frame written to " << file << '\n';
  }

  // Pixel radius of a sphere of the diameter at the distance, for the test camera.
  static float ProjectedRadius(float diameter, float distance) {
    const float angular = std::asin(diameter * 0.5f / distance);
    const float tanHalf = std::tan(kFieldOfView * 0.5f * std::numbers::pi_v<float> / 180.0f);
    return std::tan(angular) / tanHalf * kHeight * 0.5f;
  }

  testing::TempDir dir_;
  std::unique_ptr<OffscreenContext> context_;
  std::unique_ptr<ResourceStore> resources_;
  std::unique_ptr<Runtime> runtime_;
  std::unique_ptr<Gles3Backend> backend_;
  Image frame_;
};

TEST_F(GlesBackendTest, TheSunsPixelsAreBrightAndItsLimbDarker) {
  AddCamera({0, 0, -10}, {0, 0, 0});
  AddBody(testing::MakeSphere(), Star(), {0, 0, 0}, 4.0f);
  Render();
  const float radius = ProjectedRadius(4.0f, 10.0f);
  const Rgb centre = At(kWidth / 2, kHeight / 2);
  EXPECT_GE(centre.Luma(), 235);
  EXPECT_GE(centre.b, 200) << "a star's centre is near white";
  // Inside the disc but near its edge the light comes through more of the star: darker.
  const Rgb limb = At(kWidth / 2 + static_cast<int>(radius * 0.93f), kHeight / 2);
  EXPECT_LT(limb.Luma(), centre.Luma());
  EXPECT_GE(limb.Luma(), 120);
  // The halo brightens the sky just outside the disc.
  const Rgb glow = At(kWidth / 2 + static_cast<int>(radius * 1.2f), kHeight / 2);
  EXPECT_GE(glow.Luma(), 30);
  KeepFrameOnFailure();
}

// The frame that uploads a surface's pictures already shows its colour map as its colour: the
// normal map uploaded after it must not take its place.
TEST_F(GlesBackendTest, TheFrameThatUploadsTheMapsShowsTheColourMap) {
  AddCamera({0, 0, 0}, {0, 0, 1}, Camera::ClearMode::SolidColor);
  AddBody(testing::MakeSphere(), Star(), {0, 0, -50}, 0.5f);
  Image green;
  green.width = 16;
  green.height = 8;
  for (int i = 0; i < 16 * 8; ++i) green.rgba.insert(green.rgba.end(), {40, 220, 40, 255});
  Image flat = green;
  for (size_t i = 0; i < flat.rgba.size(); i += 4) {
    flat.rgba[i] = 128;
    flat.rgba[i + 1] = 128;
    flat.rgba[i + 2] = 255;
  }
  const Texture colourMap("Colour", green);
  const Texture normalMap("Colour-Normal", flat);
  Material surface = MakeMaterial("lit", Color(1, 1, 1));
  surface.SetTexture("_MainTex", &colourMap);
  surface.SetTexture("_BumpMap", &normalMap);
  AddBody(testing::MakeSphere(48, 24), surface, {0, 0, 10}, 4.0f);
  Render();
  const Rgb centre = At(kWidth / 2, kHeight / 2);
  EXPECT_GT(centre.g, 2 * std::max(centre.r, centre.b))
      << centre.r << "," << centre.g << "," << centre.b;
  KeepFrameOnFailure();
}

TEST_F(GlesBackendTest, ASphereCoversThePixelsItsProjectionSays) {
  Camera& camera = AddCamera({0, 0, 0}, {0, 0, 1}, Camera::ClearMode::SolidColor);
  // A star behind the camera lights the face we see.
  AddBody(testing::MakeSphere(), Star(), {0, 0, -50}, 0.5f);
  const Vec3 centre{1.5f, 0.8f, 12.0f};
  AddBody(testing::MakeSphere(48, 24), MakeMaterial("lit", Color(0.8f, 0.8f, 0.8f)), centre, 3.0f);
  Render();
  const Vec3 screen = camera.WorldToScreenPoint(centre);
  const float radius = ProjectedRadius(3.0f, (centre - Vec3::Zero()).Length());
  int inside = 0, insideDrawn = 0, outside = 0, outsideDrawn = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const float d = std::hypot(static_cast<float>(x) + 0.5f - screen.x,
                                 static_cast<float>(y) + 0.5f - screen.y);
      const Rgb p = At(x, y);
      // The clear colour is pure blue; the sphere is lit grey.
      const bool drawn = p.r > 20;
      if (d < radius * 0.92f) {
        ++inside;
        insideDrawn += drawn;
      } else if (d > radius * 1.08f) {
        ++outside;
        outsideDrawn += drawn;
      }
    }
  }
  ASSERT_GT(inside, 100);
  EXPECT_EQ(insideDrawn, inside);
  EXPECT_EQ(outsideDrawn, 0);
  KeepFrameOnFailure();
}

// A small moon half a unit before the camera, with its star behind the camera, and a green
// line (its orbit) passing just below it, drawn once beside the origin and once as far out as
// the system reaches (where a float rounds a place to half a unit): drawn relative to the
// camera, both pictures are the same.
TEST_F(GlesBackendTest, ABodyFarFromTheOriginIsDrawnAsItIsBesideIt) {
  struct Drawn {
    int pixels = 0;
    float x = 0.0f, y = 0.0f;  // the centre of the moon's pixels
    int linePixels = 0;
    float lineY = 0.0f;  // the mean row of the line's pixels
  };
  auto draw = [this](Vec3d origin) {
    for (SceneObject* root : std::vector<SceneObject*>(GetScene().Roots()))
      GetScene().Destroy(*root);
    Camera& camera = AddCamera({}, {0, 0, 1}, Camera::ClearMode::SolidColor);
    camera.nearClip = 0.01f;
    camera.GetSceneObject().GetTransform().SetPrecisePosition(origin);
    AddBody(testing::MakeSphere(), Star(), {}, 0.5f)
        .GetTransform()
        .SetPrecisePosition(origin + Vec3d(0.0, 0.0, -50.0));
    AddBody(testing::MakeSphere(48, 24), MakeMaterial("lit", Color(0.8f, 0.8f, 0.8f)), {}, 0.05f)
        .GetTransform()
        .SetPrecisePosition(origin + Vec3d(0.012, 0.007, 0.5));
    LineRenderer& line = GetScene().CreateObject("Orbit").AddComponent<LineRenderer>();
    line.color = Color(0.0f, 1.0f, 0.0f, 1.0f);
    line.origin = origin + Vec3d(0.0, -0.03, 0.5);
    line.points = {{-0.2f, 0.0f, 0.0f}, {0.2f, 0.0f, 0.0f}};
    Render();
    Drawn drawn;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const Rgb p = At(x, y);
        if (p.g > p.r + 60) {
          ++drawn.linePixels;
          drawn.lineY += static_cast<float>(y);
        } else if (p.r > 20) {
          ++drawn.pixels;
          drawn.x += static_cast<float>(x);
          drawn.y += static_cast<float>(y);
        }
      }
    }
    if (drawn.pixels > 0) {
      drawn.x /= static_cast<float>(drawn.pixels);
      drawn.y /= static_cast<float>(drawn.pixels);
    }
    if (drawn.linePixels > 0) drawn.lineY /= static_cast<float>(drawn.linePixels);
    return drawn;
  };
  const Drawn near = draw({});
  ASSERT_GT(near.pixels, 200) << "the moon fills a disc of about ten pixels' radius";
  ASSERT_GT(near.linePixels, 100) << "the line crosses the picture";
  const Drawn far = draw({5.9e6, -1.7e6, 3.3e6});
  EXPECT_NEAR(far.pixels, near.pixels, near.pixels / 50);
  EXPECT_NEAR(far.x, near.x, 0.5f);
  EXPECT_NEAR(far.y, near.y, 0.5f);
  EXPECT_EQ(far.linePixels, near.linePixels);
  EXPECT_NEAR(far.lineY, near.lineY, 0.5f);
  KeepFrameOnFailure();
}

TEST_F(GlesBackendTest, TheBackgroundIsDarkWithStars) {
  AddCamera({0, 0, 0}, {0.3f, 0.2f, 1.0f});
  Render();
  long sum = 0;
  int bright = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const Rgb p = At(x, y);
      sum += p.Luma();
      bright += p.Max() > 90;
    }
  }
  EXPECT_LT(static_cast<double>(sum) / (kWidth * kHeight), 8.0);
  EXPECT_GE(bright, 10) << "stars should show as bright points";
  EXPECT_LT(bright, kWidth * kHeight / 50);
  KeepFrameOnFailure();
}

// On a screen without multisampling the sky is kept between frames: the same view, or one
// turned by less than half a pixel, shows the kept picture with none of the sky's draws;
// a larger turn, a star that moves, or a frame written to a file draws it again.
TEST_F(GlesBackendTest, TheKeptSkyIsDrawnAgainOnlyWhenTheViewTurns) {
  Camera& camera = AddCamera({0, 0, 0}, {0.3f, 0.2f, 1.0f});
  const float pixelDegrees = 2.0f *
                             std::tan(kFieldOfView * 0.5f * std::numbers::pi_v<float> / 180.0f) /
                             kHeight * 180.0f / std::numbers::pi_v<float>;
  Render();
  const Image drawn = frame_;
  const uint64_t drawing = backend_->LastFrameStats().drawCalls;

  Render();
  const uint64_t kept = backend_->LastFrameStats().drawCalls;
  EXPECT_LT(kept, drawing) << "the same view draws no sky";
  EXPECT_EQ(frame_.rgba, drawn.rgba) << "and shows the very same picture";

  camera.GetTransform().Rotate({0.0f, 0.1f * pixelDegrees, 0.0f});
  Render();
  EXPECT_EQ(backend_->LastFrameStats().drawCalls, kept) << "a tenth of a pixel keeps the sky";
  EXPECT_EQ(frame_.rgba, drawn.rgba);

  camera.GetTransform().Rotate({0.0f, 3.0f * pixelDegrees, 0.0f});
  Render();
  EXPECT_EQ(backend_->LastFrameStats().drawCalls, drawing) << "three pixels draw it again";
  EXPECT_NE(frame_.rgba, drawn.rgba);
  const Image turned = frame_;

  // A star behind the camera whose glow reaches into the view.
  SceneObject& star = AddBody(testing::MakeSphere(16, 8), Star(), {0, 0, -40}, 30.0f);
  Render();
  const uint64_t drawingWithGlow = backend_->LastFrameStats().drawCalls;
  Render();
  EXPECT_LT(backend_->LastFrameStats().drawCalls, drawingWithGlow);
  star.GetTransform().SetPosition({0, 2, -40});
  Render();
  EXPECT_EQ(backend_->LastFrameStats().drawCalls, drawingWithGlow) << "a star that moves draws it";
  star.SetActive(false);
  Render();
  backend_->SetTexturesSynchronous(true);
  Render();
  EXPECT_EQ(backend_->LastFrameStats().drawCalls, drawing) << "a frame for a file draws it";
  EXPECT_EQ(frame_.rgba, turned.rgba);
  KeepFrameOnFailure();
}

// As the view turns slowly the kept sky is drawn again a band of rows at a time: the rest of
// the picture stays as it was.
TEST_F(GlesBackendTest, ASlowTurnDrawsTheKeptSkyAgainOneBandAtATime) {
  Camera& camera = AddCamera({0, 0, 0}, {0.3f, 0.2f, 1.0f});
  const float pixelDegrees = 2.0f *
                             std::tan(kFieldOfView * 0.5f * std::numbers::pi_v<float> / 180.0f) /
                             kHeight * 180.0f / std::numbers::pi_v<float>;
  Render();
  const Image kept = frame_;
  // Past the stale limit, short of the most a band may lag: one band is due.
  camera.GetTransform().Rotate({0.0f, 0.7f * pixelDegrees, 0.0f});
  Render();
  int lowest = kHeight;
  int highest = -1;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const Rgb now = At(x, y);
      const uint8_t* then = &kept.rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
      if (now.r != then[0] || now.g != then[1] || now.b != then[2]) {
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
      }
    }
  }
  ASSERT_GE(highest, 0) << "the band due is drawn at the new view";
  EXPECT_LT(highest - lowest, kHeight / SkyBands::kBands) << "rows " << lowest << " to " << highest;
  KeepFrameOnFailure();
}

// A band drawn again into the kept sky is what a drawing of the whole sky at that view shows
// in its rows: with a map (whose cells cover the band, so it is not cleared first) and
// without one (cleared to black under the stars), and with every star of the catalogue that
// reaches into the band (the band's drawing leaves out those far from it).
TEST_F(GlesBackendTest, ABandDrawnAgainIsTheWholeSkysDrawingInItsRows) {
  const float pixelDegrees = 2.0f *
                             std::tan(kFieldOfView * 0.5f * std::numbers::pi_v<float> / 180.0f) /
                             kHeight * 180.0f / std::numbers::pi_v<float>;
  for (const bool withMap : {false, true}) {
    SCOPED_TRACE(withMap ? "with a map" : "without a map");
    if (withMap) {
      // Speckled, so that a pixel left from before or a shifted texel shows.
      Image map;
      map.width = 256;
      map.height = 128;
      uint32_t seed = 12345;
      for (int i = 0; i < map.width * map.height; ++i) {
        seed = seed * 1664525u + 1013904223u;
        map.rgba.insert(map.rgba.end(),
                        {static_cast<uint8_t>(seed >> 24), static_cast<uint8_t>(seed >> 16),
                         static_cast<uint8_t>(seed >> 8), 255});
      }
      std::filesystem::create_directories(dir_.Path() / "Texture");
      std::filesystem::create_directories(dir_.Path() / "Material");
      ASSERT_TRUE(PngFile::Write((dir_.Path() / "Texture" / "Speckles.png").string(), map));
      std::ofstream(dir_.Path() / "Material" / "Sky.mat")
          << "shader starfield\ncolor 1 1 1 1\ntexture _MainTex Speckles\n";
    }
    // A store and a back end of their own: the sky is read once.
    resources_ = std::make_unique<ResourceStore>(dir_.Path());
    runtime_ = std::make_unique<Runtime>(*resources_);
    backend_ = std::make_unique<Gles3Backend>(*resources_, runtime_->GetDiagnostics());
    ASSERT_TRUE(backend_->Initialize());
    backend_->SetScreenFramebuffer(context_->Framebuffer());
    Camera& camera = AddCamera({0, 0, 0}, {0.3f, 0.2f, 1.0f});
    // Until the map's picture has come and been uploaded.
    for (int frame = 0; frame < 20; ++frame) Render();
    const Image before = frame_;
    camera.GetTransform().Rotate({0.0f, 0.7f * pixelDegrees, 0.0f});
    Render();
    const Image band = frame_;
    backend_->SetTexturesSynchronous(true);
    Render();
    const Image whole = frame_;

    int changedRow = -1;
    for (int y = 0; y < kHeight && changedRow < 0; ++y) {
      const size_t row = static_cast<size_t>(y) * kWidth * 4;
      if (!std::equal(band.rgba.begin() + row, band.rgba.begin() + row + kWidth * 4,
                      before.rgba.begin() + row)) {
        changedRow = y;
      }
    }
    ASSERT_GE(changedRow, 0) << "a band is drawn again";
    const int index = changedRow * SkyBands::kBands / kHeight;
    int mismatches = 0;
    for (int y = SkyBands::FirstRow(index, kHeight); y < SkyBands::FirstRow(index + 1, kHeight);
         ++y) {
      for (int x = 0; x < kWidth * 4; ++x) {
        const size_t at = static_cast<size_t>(y) * kWidth * 4 + static_cast<size_t>(x);
        mismatches += band.rgba[at] != whole.rgba[at];
      }
    }
    EXPECT_EQ(mismatches, 0) << "in band " << index;
    int lit = 0;
    for (size_t at = 0; at < whole.rgba.size(); at += 4) {
      lit += std::max({whole.rgba[at], whole.rgba[at + 1], whole.rgba[at + 2]}) > 60;
    }
    EXPECT_GT(lit, withMap ? kWidth * kHeight / 2 : 10) << "the sky drawn has its map or stars";
    GetScene().Clear();
  }
  KeepFrameOnFailure();
}

// The cells a glow is drawn on are chosen by the light the glow's shader adds: the picture
// shows that light, and beyond the reach, where the cells are drawn without it, nothing.
TEST_F(GlesBackendTest, TheGlowShowsTheFallOffItsCellsAreChosenBy) {
  WriteSkyWithoutStarsInView({0, 0, -1});
  Camera& camera = AddCamera({0, 0, 0}, {0, 0, 1});
  const Vec3 star{0, 0, 8};
  const float diameter = 2.0f;
  AddBody(testing::MakeSphere(64, 32), Star(), star, diameter);
  Render();
  const float glowRadius = std::asin(diameter * 0.5f / star.Length());
  const int row = kHeight / 2;
  int worst = 0;
  int checked = 0;
  for (int x = 0; x < kWidth / 2; ++x) {
    const Ray ray = camera.ScreenPointToRay({static_cast<float>(x) + 0.5f, row + 0.5f});
    const float radii =
        std::acos(std::clamp(Dot(ray.direction, star.Normalized()), -1.0f, 1.0f)) / glowRadius;
    if (radii < 2.0f) continue;
    // The star's colour is reddest: its glow's red is the fall-off itself.
    const double light = SkyPass::GlowLight(radii);
    const double encoded =
        light <= 0.0031308 ? light * 12.92 : 1.055 * std::pow(light, 1.0 / 2.4) - 0.055;
    worst = std::max(worst, std::abs(At(x, row).r - static_cast<int>(std::lround(encoded * 255))));
    ++checked;
  }
  EXPECT_GT(checked, 100);
  EXPECT_LE(worst, 1) << "levels of red between the picture and the fall-off";
  EXPECT_LT(SkyPass::GlowLight(SkyPass::GlowReach()) * 12.92f * 255.0f, 0.5f)
      << "beyond the reach the glow is under half a level";
  KeepFrameOnFailure();
}

TEST_F(GlesBackendTest, ARenderTextureOfOneBodyIsNotEmpty) {
  RenderTexture preview("Preview");
  Camera& previewCamera = AddCamera({100, 0, -6}, {100, 0, 0}, Camera::ClearMode::SolidColor);
  previewCamera.targetTexture = &preview;
  previewCamera.clearColor = Color::Black();
  AddBody(testing::MakeSphere(), Star(), {100, 0, -60}, 1.0f);
  AddBody(testing::MakeSphere(), MakeMaterial("lit", Color(0.2f, 0.9f, 0.3f)), {100, 0, 0}, 3.0f);
  // The screen shows only the preview, over the whole frame.
  AddCamera({0, 0, 0}, {0, 0, -1}, Camera::ClearMode::SolidColor).clearColor = Color::Black();
  SceneObject& canvas = GetScene().CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  SceneObject& tile = GetScene().CreateObject("Tile", &canvas);
  tile.AddComponent<UiRect>().Stretch();
  tile.AddComponent<UiRawImage>().texture = &preview;
  Render();
  int green = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) green += At(x, y).g > 60 && At(x, y).r < At(x, y).g;
  }
  EXPECT_GT(green, kWidth * kHeight / 10) << "the previewed body should fill part of the tile";
  EXPECT_EQ(backend_->LastFrameStats().cameras, 2u);
  KeepFrameOnFailure();
}

// Sum of |a - b| over the channels of every pixel of a square, and the number of pixels.
struct Difference {
  double total = 0.0;
  int pixels = 0;
  int largest = 0;
  double Mean() const { return pixels > 0 ? total / (pixels * 3.0) : 0.0; }
};

Difference Compare(const Image& a, const Image& b, int cx, int cy, int half) {
  Difference d;
  for (int y = std::max(cy - half, 0); y <= std::min(cy + half, kHeight - 1); ++y) {
    for (int x = std::max(cx - half, 0); x <= std::min(cx + half, kWidth - 1); ++x) {
      const size_t at = (static_cast<size_t>(y) * kWidth + x) * 4;
      for (int c = 0; c < 3; ++c) {
        const int step = std::abs(int(a.rgba[at + c]) - int(b.rgba[at + c]));
        d.total += step;
        d.largest = std::max(d.largest, step);
      }
      ++d.pixels;
    }
  }
  return d;
}

double Brightness(const Image& image, int cx, int cy, int half) {
  double sum = 0.0;
  for (int y = std::max(cy - half, 0); y <= std::min(cy + half, kHeight - 1); ++y) {
    for (int x = std::max(cx - half, 0); x <= std::min(cx + half, kWidth - 1); ++x) {
      const size_t at = (static_cast<size_t>(y) * kWidth + x) * 4;
      sum += image.rgba[at] + image.rgba[at + 1] + image.rgba[at + 2];
    }
  }
  return sum;
}

// The brightness-weighted centre of a square, pixels.
std::pair<double, double> Centroid(const Image& image, int cx, int cy, int half) {
  double sum = 0.0, x = 0.0, y = 0.0;
  for (int py = std::max(cy - half, 0); py <= std::min(cy + half, kHeight - 1); ++py) {
    for (int px = std::max(cx - half, 0); px <= std::min(cx + half, kWidth - 1); ++px) {
      const size_t at = (static_cast<size_t>(py) * kWidth + px) * 4;
      const double light = image.rgba[at] + image.rgba[at + 1] + image.rgba[at + 2];
      sum += light;
      x += light * px;
      y += light * py;
    }
  }
  return sum > 0.0 ? std::pair{x / sum, y / sum} : std::pair{double(cx), double(cy)};
}

// A far sphere drawn with the coarse member of its family and a rock drawn as a point look
// like the full-detail picture. The sphere: over its square, the mean difference per channel
// stays under 2 of 255 and no pixel differs by more than 64 (an edge pixel of the outline).
// The rock, a few pixels across either way: its point gives off the rock's light within a
// quarter, centred within a pixel of where the rock's light is.
TEST_F(GlesBackendTest, CoarseLevelsAndPointsLookLikeFullDetail) {
  Camera& camera = AddCamera({0, 0, -40}, {0, 0, 0}, Camera::ClearMode::SolidColor);
  camera.clearColor = Color::Black();
  AddBody(testing::MakeSphere(), Star(), {-300, 0, -200}, 4.0f);
  auto fine = testing::MakeSphere(128, 64);
  fine->SetName("Sphere-Hi");
  auto coarse = testing::MakeSphere(24, 12);
  coarse->SetName("Sphere-Lo");
  fine->coarser = coarse.get();
  auto rockFine = testing::MakeSphere(32, 16);
  rockFine->SetName("Rock-Hi");
  const Material grey = MakeMaterial("lit", Color(0.8f, 0.75f, 0.7f));
  // About 12 and 1.5 pixels in radius.
  const Vec3 spherePlace{-6.0f, 0.0f, 0.0f};
  const Vec3 rockPlace{8.0f, 0.0f, 0.0f};
  AddBody(fine, grey, spherePlace, 5.0f);
  AddBody(rockFine, grey, rockPlace, 0.62f);
  const Vec3 sphereScreen = camera.WorldToScreenPoint(spherePlace);
  const Vec3 rockScreen = camera.WorldToScreenPoint(rockPlace);
  const int sx = static_cast<int>(sphereScreen.x), sy = static_cast<int>(sphereScreen.y);
  const int rx = static_cast<int>(rockScreen.x), ry = static_cast<int>(rockScreen.y);
  ASSERT_GT(ProjectedRadius(5.0f, 40.0f), 8.0f);
  ASSERT_LT(ProjectedRadius(0.62f, 40.0f), Gles3Backend::kRockPointPixelRadius);

  backend_->SetFullDetail(true);
  Render();
  const Image full = frame_;
  const uint64_t fullTriangles = backend_->LastFrameStats().triangles;
  backend_->SetFullDetail(false);
  Render();
  const uint64_t screenTriangles = backend_->LastFrameStats().triangles;

  EXPECT_EQ(fullTriangles, fine->TriangleCount() + rockFine->TriangleCount());
  EXPECT_EQ(screenTriangles, coarse->TriangleCount()) << "the coarse sphere, and a point";
  ASSERT_GT(At(sx, sy).Max(), 40) << "the sphere is lit";
  const Difference sphere = Compare(full, frame_, sx, sy, 16);
  EXPECT_LT(sphere.Mean(), 2.0) << "sphere";
  EXPECT_LE(sphere.largest, 64) << "sphere";
  const auto [fullX, fullY] = Centroid(full, rx, ry, 4);
  const auto [pointX, pointY] = Centroid(frame_, rx, ry, 4);
  EXPECT_NEAR(pointX, fullX, 1.0) << "rock";
  EXPECT_NEAR(pointY, fullY, 1.0) << "rock";
  const double rockLight = Brightness(full, rx, ry, 4);
  ASSERT_GT(rockLight, 0.0) << "the rock shows at full detail";
  EXPECT_NEAR(Brightness(frame_, rx, ry, 4) / rockLight, 1.0, 0.25) << "rock's light";
  if (HasFailure()) {
    std::swap(frame_, const_cast<Image&>(full));
    KeepFrameOnFailure();
  }
}

Image Plain(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
  Image image;
  image.width = width;
  image.height = height;
  for (int i = 0; i < width * height; ++i) image.rgba.insert(image.rgba.end(), {r, g, b, 255});
  return image;
}

// A family of two pictures in the store, told apart by colour: "Ball-Lo" green, "Ball-Hi" red.
class TextureFamilyTest : public GlesBackendTest {
 protected:
  void SetUp() override {
    GlesBackendTest::SetUp();
    if (IsSkipped()) return;
    std::filesystem::create_directories(dir_.Path() / "Texture");
    ASSERT_TRUE(PngFile::Write((dir_.Path() / "Texture" / "Ball-Lo.png").string(),
                               Plain(256, 128, 0, 255, 0)));
    ASSERT_TRUE(PngFile::Write((dir_.Path() / "Texture" / "Ball-Hi.png").string(),
                               Plain(1024, 512, 255, 0, 0)));
    for (const Texture* texture : resources_->Textures()) {
      if (texture->Name() == "Ball-Hi") hi_ = texture;
    }
    ASSERT_NE(hi_, nullptr);
    ASSERT_NE(hi_->Coarser(), nullptr);
  }

  const Texture* hi_ = nullptr;
};

// Close up the ball wants its large picture: the small one shows at once, the large one takes
// its place when it has been decoded off the frame thread; a synchronous frame shows the
// large one at once.
TEST_F(TextureFamilyTest, TheSmallMemberShowsAtOnceAndTheLargeOneWhenDecoded) {
  Camera& camera = AddCamera({0, 0, -3}, {0, 0, 0}, Camera::ClearMode::SolidColor);
  camera.clearColor = Color::Black();
  Material surface = MakeMaterial("unlit", Color(1, 1, 1));
  surface.SetTexture("_MainTex", hi_);
  AddBody(testing::MakeSphere(), surface, {0, 0, 0}, 2.0f);

  Render();
  EXPECT_GT(At(kWidth / 2, kHeight / 2).g, 200) << "the small member at once";
  EXPECT_LT(At(kWidth / 2, kHeight / 2).r, 50);
  bool large = false;
  for (int frame = 0; frame < 500 && !large; ++frame) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Render();
    large = At(kWidth / 2, kHeight / 2).r > 200;
  }
  EXPECT_TRUE(large) << "the large member took its place";
  KeepFrameOnFailure();
}

TEST_F(TextureFamilyTest, ASynchronousFrameShowsTheLargeMemberAtOnce) {
  AddCamera({0, 0, -3}, {0, 0, 0}, Camera::ClearMode::SolidColor);
  Material surface = MakeMaterial("unlit", Color(1, 1, 1));
  surface.SetTexture("_MainTex", hi_);
  AddBody(testing::MakeSphere(), surface, {0, 0, 0}, 2.0f);
  backend_->SetTexturesSynchronous(true);
  Render();
  EXPECT_GT(At(kWidth / 2, kHeight / 2).r, 200);
  EXPECT_LT(At(kWidth / 2, kHeight / 2).g, 50);
  KeepFrameOnFailure();
}

// Far away a point needs no more than the small member; a picture no draw has asked for in a
// while is let go.
TEST_F(TextureFamilyTest, AFarDrawTakesTheSmallMemberAndAnUnseenPictureIsLetGo) {
  GpuTextureCache cache;
  cache.BeginFrame();
  EXPECT_NE(cache.Get(*hi_, true, 16), 0u);
  EXPECT_EQ(cache.Uploaded(*hi_, true), hi_->Coarser());
  EXPECT_GT(cache.UploadedBytes(), 0u);
  for (uint64_t frame = 0; frame <= GpuTextureCache::kIdleFrames; ++frame) cache.BeginFrame();
  EXPECT_EQ(cache.Uploaded(*hi_, true), nullptr);
  EXPECT_EQ(cache.UploadedBytes(), 0u);
}

TEST_F(GlesBackendTest, ManyEqualRenderersDrawInOneCallAtTheirOwnPlaces) {
  Camera& camera = AddCamera({0, 0, -30}, {0, 0, 0}, Camera::ClearMode::SolidColor);
  AddBody(testing::MakeSphere(), Star(), {0, 0, -80}, 0.5f);
  const auto rock = testing::MakeSphere(12, 6);
  const Material grey = MakeMaterial("lit", Color(0.9f, 0.9f, 0.9f));
  for (int i = 0; i < 2000; ++i) {
    // A row of visible rocks, the rest behind the camera.
    const Vec3 place = i < 5 ? Vec3(static_cast<float>(i - 2) * 6.0f, 0.0f, 0.0f)
                             : Vec3(static_cast<float>(i), 0.0f, -500.0f);
    AddBody(rock, grey, place, 2.0f);
  }
  Render();
  const RenderStats& stats = backend_->LastFrameStats();
  // One draw for the rocks; the star and its halo behind the camera are not drawn, nor are
  // the rocks there.
  EXPECT_EQ(stats.drawCalls, 1u);
  EXPECT_EQ(stats.triangles, 5u * rock->TriangleCount());
  for (int i = 0; i < 5; ++i) {
    const Vec3 screen = camera.WorldToScreenPoint({static_cast<float>(i - 2) * 6.0f, 0, 0});
    EXPECT_GT(At(static_cast<int>(screen.x), static_cast<int>(screen.y)).r, 40) << "rock " << i;
  }
  const Vec3 between = camera.WorldToScreenPoint({3.0f, 0.0f, 0.0f});
  EXPECT_LT(At(static_cast<int>(between.x), static_cast<int>(between.y)).r, 20)
      << "between the rocks";
  KeepFrameOnFailure();
}

// Batches of one mesh in several materials each keep a vertex array of their own that points
// at their instances: when a batch before them loses a body, theirs move, and every body must
// still show at its own place in its own colour, frame after frame.
TEST_F(GlesBackendTest, BatchesOfOneMeshShowTheirOwnBodiesAsTheOthersChange) {
  Camera& camera = AddCamera({0, 0, 0}, {0, 0, 1}, Camera::ClearMode::SolidColor);
  camera.clearColor = Color::Black();
  const auto ball = testing::MakeSphere(16, 8);
  const Color colours[] = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1)};
  std::vector<SceneObject*> bodies;
  std::vector<Vec3> places;
  for (int c = 0; c < 3; ++c) {
    for (int i = 0; i < 2; ++i) {
      places.push_back({static_cast<float>(c * 2 + i - 3) * 2.5f, 0.0f, 20.0f});
      bodies.push_back(&AddBody(ball, MakeMaterial("emissive", colours[c]), places.back(), 2.0f));
    }
  }
  auto expectEachInItsColour = [&](int frame, bool firstShown) {
    for (size_t b = 0; b < bodies.size(); ++b) {
      const Vec3 screen = camera.WorldToScreenPoint(places[b]);
      const Rgb pixel = At(static_cast<int>(screen.x), static_cast<int>(screen.y));
      const int channel[] = {pixel.r, pixel.g, pixel.b};
      if (b == 0 && !firstShown) {
        EXPECT_LT(pixel.Max(), 20) << "frame " << frame << ": the body moved away";
        continue;
      }
      for (int c = 0; c < 3; ++c) {
        if (c == static_cast<int>(b) / 2) {
          EXPECT_GT(channel[c], 200) << "frame " << frame << ", body " << b;
        } else {
          EXPECT_LT(channel[c], 40) << "frame " << frame << ", body " << b << ", channel " << c;
        }
      }
    }
  };
  Render();
  expectEachInItsColour(0, true);
  // Behind the camera: the first batch holds one body less, and the others' instances move.
  bodies[0]->GetTransform().SetPosition({0.0f, 0.0f, -50.0f});
  Render();
  expectEachInItsColour(1, false);
  bodies[0]->GetTransform().SetPosition(places[0]);
  Render();
  expectEachInItsColour(2, true);
  KeepFrameOnFailure();
}

// A field's rocks, drawn together with their turns worked out in the vertex stage, look as the
// same rocks each drawn on its own at the place, rotation and scale its transform gives for the
// same moment: the near ones as meshes, the far ones as points.
TEST_F(GlesBackendTest, AFieldsRocksLookAsEachDrawnAloneWhereItsTransformSays) {
  Camera& camera = AddCamera({0, 0, -30}, {0, 0, 0}, Camera::ClearMode::SolidColor);
  camera.clearColor = Color::Black();
  AddBody(testing::MakeSphere(), Star(), {-200, 60, -160}, 4.0f);
  SceneObject& fieldObject = GetScene().CreateObject("Field");
  fieldObject.GetTransform().SetPosition({1, -2, 3});
  fieldObject.GetTransform().SetRotation(Quat::AngleAxis(25.0f, Vec3(0.3f, 1.0f, 0.0f)));
  fieldObject.GetTransform().SetLocalScale({1.5f, 1.5f, 1.5f});
  RockField& field = fieldObject.AddComponent<RockField>();
  const auto mesh = testing::MakeSphere(16, 8);
  const Material grey = MakeMaterial("lit", Color(0.85f, 0.8f, 0.75f));
  // Lumpy enough that a turn shows: large and near, then smaller and farther, down to points.
  const struct {
    Vec3 place;
    Vec3 scale;
    Vec3 axis;
    float speed;
  } rocks[] = {
      {{-6, 2, 0}, {3.0f, 1.0f, 1.6f}, {0, 1, 0}, 90.0f},
      {{4, -3, 2}, {2.5f, 0.8f, 1.2f}, {1, 1, 0}, 140.0f},
      {{0, 4, 10}, {2.0f, 1.0f, 0.6f}, {0, 0.3f, 1}, 60.0f},
      {{8, 5, 60}, {0.6f, 0.3f, 0.4f}, {1, 0, 0}, 30.0f},
      {{-10, -6, 90}, {0.3f, 0.2f, 0.3f}, {0, 1, 1}, 75.0f},
  };
  std::vector<const Transform*> placed;
  for (const auto& rock : rocks) {
    SceneObject& object = GetScene().CreateObject("Rock", &fieldObject);
    object.GetTransform().SetLocalPosition(rock.place);
    object.GetTransform().SetLocalScale(rock.scale);
    object.GetTransform().SetLocalRotation(
        Quat::AngleAxis(40.0f, rock.axis.y > 0 ? Vec3::Right() : Vec3::Up()));
    object.AddComponent<MeshHolder>().mesh = mesh;
    object.AddComponent<RockRenderer>().materials.push_back(std::make_shared<Material>(grey));
    object.GetTransform().TurnSteadily(rock.axis.Normalized(), rock.speed, 0.0);
    placed.push_back(&object.GetTransform());
  }
  // Drawn once at the start, so that the field's copy, taken then, must turn them on by itself.
  Render();
  for (int frame = 0; frame < 40; ++frame) runtime_->Frame(1.0f / 60.0f);
  Render();
  const Image together = frame_;

  field.enabled = false;
  for (const Transform* rock : placed) {
    SceneObject& alone = AddBody(mesh, grey, rock->Position(), 1.0f);
    alone.GetTransform().SetLocalScale(rock->WorldScale());
    alone.GetTransform().SetRotation(rock->Rotation());
  }
  Render();

  for (size_t i = 0; i < placed.size(); ++i) {
    const Vec3 screen = camera.WorldToScreenPoint(placed[i]->Position());
    const int x = static_cast<int>(screen.x), y = static_cast<int>(screen.y);
    ASSERT_GT(Brightness(frame_, x, y, 3), 0.0) << "rock " << i << " shows drawn alone";
    ASSERT_GT(Brightness(together, x, y, 3), 0.0) << "rock " << i << " shows in its field";
    const Difference near = Compare(together, frame_, x, y, 40);
    EXPECT_LT(near.Mean(), 0.5) << "rock " << i;
    EXPECT_LE(near.largest, 48) << "rock " << i;
  }
  const Difference whole = Compare(together, frame_, kWidth / 2, kHeight / 2, kWidth);
  EXPECT_LT(whole.Mean(), 0.05);
  if (HasFailure()) {
    KeepFrameOnFailure();
    std::swap(frame_, const_cast<Image&>(together));
    KeepFrameOnFailure();
  }
}

// Before a field is laid out its rocks can have no size yet, and a viewing camera framing the
// field can stand where they are, with no room before its near plane: they cover nothing and
// must cost nothing (thousands of them drawn at their finest took a tenth of a second a frame),
// while a rock with a size beside them is drawn as before.
TEST_F(GlesBackendTest, RocksWithoutASizeAreNotDrawnEvenAtTheEye) {
  const Vec3 eye{0, 0, -30};
  AddCamera(eye, {0, 0, 0}, Camera::ClearMode::SolidColor).nearClip = 0.0f;
  AddBody(testing::MakeSphere(), Star(), {-200, 60, -160}, 4.0f);
  SceneObject& fieldObject = GetScene().CreateObject("Field");
  fieldObject.AddComponent<RockField>();
  const auto mesh = testing::MakeSphere(16, 8);
  const Material grey = MakeMaterial("lit", Color(0.85f, 0.8f, 0.75f));
  auto addRock = [&](Vec3 place, Vec3 scale) -> SceneObject& {
    SceneObject& object = GetScene().CreateObject("Rock", &fieldObject);
    object.GetTransform().SetLocalPosition(place);
    object.GetTransform().SetLocalScale(scale);
    object.AddComponent<MeshHolder>().mesh = mesh;
    object.AddComponent<RockRenderer>().materials.push_back(std::make_shared<Material>(grey));
    return object;
  };
  addRock({0, 0, 0}, {3, 3, 3});
  std::vector<SceneObject*> unsized;
  for (int i = 0; i < 40; ++i) unsized.push_back(&addRock(eye, Vec3::Zero()));
  Render();
  const uint64_t withUnsized = backend_->LastFrameStats().triangles;
  for (SceneObject* rock : unsized) GetScene().Destroy(*rock);
  Render();
  const uint64_t without = backend_->LastFrameStats().triangles;
  EXPECT_GE(without, mesh->TriangleCount());
  EXPECT_EQ(withUnsized, without);
}

int LitPixels(const Image& image) {
  int lit = 0;
  for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    if (image.rgba[i] + image.rgba[i + 1] + image.rgba[i + 2] > 0) ++lit;
  }
  return lit;
}

// A field far larger than the view, its rocks in a flat grid a few pixels apart, each a point.
// The view shows a few of the field's cells and leaves out the rest, but every rock in view
// shows; with twice kRocksInFull rocks the field draws half of its points, each with the light
// of two: in its coverage when it is faint, in its size as well when it is as bright as a point
// is drawn.
TEST_F(GlesBackendTest, AFieldDrawsTheRocksOfTheCellsInViewAndASharedFieldKeepsItsLight) {
  Camera& camera = AddCamera({0, 0, 0}, {0, 0, 1}, Camera::ClearMode::SolidColor);
  camera.clearColor = Color::Black();
  AddBody(testing::MakeSphere(), Star(), {0, 0, -400}, 4.0f);
  const auto mesh = testing::MakeSphere(8, 4);
  const auto grey = std::make_shared<Material>(MakeMaterial("lit", Color(0.9f, 0.9f, 0.9f)));
  // The rocks lie four pixels apart in rows of 250, the view 80 of them wide and 60 high, so
  // most of the grid is outside it on every side but one.
  constexpr int kColumns = 250;
  constexpr int kRows = static_cast<int>(RockPass::kRocksInFull) * 2 / kColumns;
  const float spacing = 4.0f / ProjectedRadius(2.0f, 100.0f);
  const struct {
    const char* name;
    float diameter;
  } cases[] = {{"faint", 0.2f}, {"full", 0.8f}};
  for (const auto& rockCase : cases) {
    SCOPED_TRACE(rockCase.name);
    SceneObject& fieldObject = GetScene().CreateObject("Field");
    fieldObject.AddComponent<RockField>();
    std::vector<SceneObject*> rocks;
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < kColumns; ++column) {
        SceneObject& rock = GetScene().CreateObject("Rock", &fieldObject);
        rock.GetTransform().SetLocalPosition({(static_cast<float>(column) - 125.0f) * spacing,
                                              (static_cast<float>(row) - 30.0f) * spacing, 100.0f});
        const float d = rockCase.diameter;
        rock.GetTransform().SetLocalScale({d, d, d});
        rock.AddComponent<MeshHolder>().mesh = mesh;
        rock.AddComponent<RockRenderer>().materials.push_back(grey);
        rocks.push_back(&rock);
      }
    }
    ASSERT_LT(ProjectedRadius(rockCase.diameter, 100.0f), 1.0f) << "a point, drawn in its share";
    Render();
    const Image shared = frame_;
    // Every other rock of every row and column left: a field drawn in full, as light as half.
    for (size_t i = 0; i < rocks.size(); ++i) {
      const size_t row = i / kColumns, column = i % kColumns;
      if ((row + column) % 2 == 1) rocks[i]->SetActive(false);
    }
    Render();

    int inView = 0;
    for (size_t i = 0; i < rocks.size(); ++i) {
      if (!rocks[i]->ActiveSelf()) continue;
      const Vec3 screen = camera.WorldToScreenPoint(rocks[i]->GetTransform().Position());
      const int x = static_cast<int>(screen.x), y = static_cast<int>(screen.y);
      if (x < 2 || y < 2 || x >= kWidth - 2 || y >= kHeight - 2) continue;
      ++inView;
      EXPECT_GT(Brightness(frame_, x, y, 1), 0.0) << "rock " << i << " at " << x << "," << y;
    }
    ASSERT_GT(inView, 2000);
    // Points are blended as the picture holds them (sRGB), so that is where coverage adds up.
    const auto whole = [](const Image& image) {
      return Brightness(image, kWidth / 2, kHeight / 2, kWidth);
    };
    EXPECT_NEAR(whole(shared) / whole(frame_), 2.0, 0.25);
    // Half as many points: not twice the pixels touched of the half field.
    EXPECT_LT(static_cast<double>(LitPixels(shared)) / LitPixels(frame_), 1.3);
    if (HasFailure()) {
      KeepFrameOnFailure();
      frame_ = shared;
      KeepFrameOnFailure();
      return;
    }
    GetScene().Destroy(fieldObject);
  }
}

struct SurfaceCase {
  std::string name;
  // Makes the material of a sphere in front of the camera, lit from the right (+x).
  std::function<Material(std::vector<std::unique_ptr<Texture>>&)> material;
  // Expected colour where the sphere faces the light, and on its dark side.
  std::function<bool(Rgb)> litSide;
  std::function<bool(Rgb)> darkSide;
};

std::unique_ptr<Texture> Solid(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
  Image image;
  image.width = width;
  image.height = height;
  for (int i = 0; i < width * height; ++i) image.rgba.insert(image.rgba.end(), {r, g, b, 255});
  return std::make_unique<Texture>("Solid", std::move(image));
}

class GlesSurfaceTest : public GlesBackendTest,
                        public ::testing::WithParamInterface<SurfaceCase> {};

TEST_P(GlesSurfaceTest, ShowsItsMaterial) {
  AddCamera({0, 0, -10}, {0, 0, 0}, Camera::ClearMode::SolidColor).clearColor = Color::Black();
  AddBody(testing::MakeSphere(), Star(), {400, 0, 0}, 1.0f);
  std::vector<std::unique_ptr<Texture>> textures;
  AddBody(testing::MakeSphere(48, 24), GetParam().material(textures), {0, 0, 0}, 5.0f);
  Render();
  const int offset = static_cast<int>(ProjectedRadius(5.0f, 10.0f) * 0.6f);
  const Rgb lit = At(kWidth / 2 + offset, kHeight / 2);
  const Rgb dark = At(kWidth / 2 - offset, kHeight / 2);
  EXPECT_TRUE(GetParam().litSide(lit)) << "lit side " << lit.r << "," << lit.g << "," << lit.b;
  EXPECT_TRUE(GetParam().darkSide(dark))
      << "dark side " << dark.r << "," << dark.g << "," << dark.b;
  KeepFrameOnFailure();
}

const SurfaceCase kSurfaceCases[] = {
    {"MissingTextureDrawsTheColour",
     [](auto&) { return MakeMaterial("lit", Color(0.9f, 0.1f, 0.1f)); },
     [](Rgb p) { return p.r > 150 && p.g < 90 && p.b < 90; },
     // Dark but not black.
     [](Rgb p) { return p.r > 5 && p.r < 90; }},
    {"DiffuseMapTintsTheSurface",
     [](auto& textures) {
       textures.push_back(Solid(4, 2, 0, 0, 255));
       Material m = MakeMaterial("lit", Color::White());
       m.SetTexture("_MainTex", textures.back().get());
       return m;
     },
     [](Rgb p) { return p.b > 150 && p.r < 60; }, [](Rgb p) { return p.b < 90; }},
    {"TextureLargerThanTheDeviceTakesIsScaledNotDropped",
     [](auto& textures) {
       textures.push_back(Solid(20000, 2, 0, 255, 0));
       Material m = MakeMaterial("lit", Color::White());
       m.SetTexture("_MainTex", textures.back().get());
       return m;
     },
     [](Rgb p) { return p.g > 150 && p.r < 60 && p.b < 60; }, [](Rgb) { return true; }},
    {"NightLightsGlowOnlyOnTheDarkSide",
     [](auto& textures) {
       textures.push_back(Solid(4, 2, 255, 200, 0));
       Material m = MakeMaterial("lit", Color(0.2f, 0.2f, 0.9f));
       m.SetTexture("_NightTex", textures.back().get());
       return m;
     },
     [](Rgb p) { return p.b > 150 && p.r < 130; }, [](Rgb p) { return p.r > 150 && p.b < 100; }},
    {"AmbientSetsTheDarkSide",
     [](auto&) {
       Material m = MakeMaterial("lit", Color::White());
       m.SetFloat("_Ambient", 0.5f);
       return m;
     },
     [](Rgb p) { return p.r > 200; }, [](Rgb p) { return p.r > 150; }},
    {"UnlitIgnoresTheLight", [](auto&) { return MakeMaterial("unlit", Color(0.5f, 0.5f, 0.5f)); },
     [](Rgb p) { return std::abs(p.r - 188) < 6; }, [](Rgb p) { return std::abs(p.r - 188) < 6; }},
};

INSTANTIATE_TEST_SUITE_P(Cases, GlesSurfaceTest, ::testing::ValuesIn(kSurfaceCases),
                         [](const auto& row) { return row.param.name; });

TEST_F(GlesBackendTest, ALineShowsWhereItRunsFadesWithItsOpacityAndHidesBehindABody) {
  Camera& camera = AddCamera({0, 0, 0}, {0, 0, 1}, Camera::ClearMode::SolidColor);
  camera.clearColor = Color::Black();
  // An opaque body across the right half of the line, nearer than the line.
  AddBody(testing::MakeSphere(48, 24), MakeMaterial("unlit", Color(0.0f, 0.0f, 0.4f)),
          {2.0f, 0.0f, 10.0f}, 2.0f);
  SceneObject& object = GetScene().CreateObject("Line");
  LineRenderer& line = object.AddComponent<LineRenderer>();
  line.color = Color(1.0f, 0.5f, 0.2f, 1.0f);
  // Left to right at y = 0, 20 units away: bright on the left, fading to nothing at the right.
  line.points = {{-6.0f, 0.0f, 20.0f}, {0.0f, 0.0f, 20.0f}, {6.0f, 0.0f, 20.0f}};
  line.alphas = {1.0f, 1.0f, 0.0f};
  Render();
  auto column = [&](float worldX) {
    const Vec3 p = camera.WorldToScreenPoint({worldX, 0.0f, 20.0f});
    int best = 0;
    for (int dy = -1; dy <= 1; ++dy) {
      best =
          std::max(best, static_cast<int>(At(static_cast<int>(p.x), static_cast<int>(p.y) + dy).r));
    }
    return best;
  };
  EXPECT_GT(column(-4.0f), 150) << "the opaque part of the line";
  const Vec3 left = camera.WorldToScreenPoint({-4.0f, 0.0f, 20.0f});
  EXPECT_LT(At(static_cast<int>(left.x), static_cast<int>(left.y) + 20).r, 5) << "a line is thin";
  EXPECT_LT(column(4.0f), 5) << "behind the body";
  EXPECT_LT(column(5.9f), 20) << "where it has faded";
  line.enabled = false;
  Render();
  EXPECT_LT(column(-4.0f), 5) << "a disabled line draws nothing";
  KeepFrameOnFailure();
}

TEST_F(GlesBackendTest, ATwoSidedRingShowsFromBelowAndBlendsOverTheBackground) {
  Camera& camera = AddCamera({0, -8, -8}, {0, 0, 10}, Camera::ClearMode::SolidColor);
  camera.clearColor = Color::Black();
  AddBody(testing::MakeSphere(), Star(), {0, 60, 0}, 1.0f);
  Material ring = MakeMaterial("transparent", Color(1.0f, 1.0f, 1.0f, 0.5f));
  ring.SetFloat("_TwoSided", 1.0f);
  AddBody(testing::MakeRing(), ring, {0, 0, 0}, 10.0f);
  Material oneSided = ring;
  oneSided.SetFloat("_TwoSided", 0.0f);
  AddBody(testing::MakeRing(), oneSided, {0, 0, 20}, 10.0f);
  Render();
  auto pixel = [&](Vec3 world) {
    const Vec3 screen = camera.WorldToScreenPoint(world);
    return At(static_cast<int>(screen.x), static_cast<int>(screen.y));
  };
  // Seen from below, lit from above: light comes through, half covering the black behind.
  const Rgb twoSided = pixel({3.0f, 0.0f, 0.0f});
  EXPECT_GT(twoSided.r, 40);
  EXPECT_LT(twoSided.r, 250) << "half transparent";
  // The one-sided ring faces away from the camera and is not drawn.
  EXPECT_LT(pixel({3.0f, 0.0f, 20.0f}).r, 10);
  KeepFrameOnFailure();
}

TEST_F(GlesBackendTest, TextIsDrawnInsideItsRectangle) {
  if (!std::filesystem::exists(kFontFile)) GTEST_SKIP() << kFontFile << " is missing";
  AddCamera({0, 0, 0}, {0, 0, 1}, Camera::ClearMode::SolidColor).clearColor = Color::Black();
  SceneObject& canvas = GetScene().CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  SceneObject& label = GetScene().CreateObject("Label", &canvas);
  UiRect& rect = label.AddComponent<UiRect>();
  rect.Anchor({0.0f, 1.0f});
  rect.sizeDelta = {400.0f, 60.0f};
  UiText& text = label.AddComponent<UiText>();
  text.SetText("Wellcome ÄÖ");
  text.fontSize = 40.0f;
  Render();
  const ScreenRect box = rect.ScreenRectangle();
  int inside = 0, outside = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (At(x, y).r < 128) continue;
      const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
      const bool in = fx >= box.x - 1 && fx <= box.x + box.width + 1 && fy >= box.y - 1 &&
                      fy <= box.y + box.height + 1;
      (in ? inside : outside)++;
    }
  }
  // At this small screen the canvas scales the 40-pixel text down to about 13 pixels.
  EXPECT_GT(inside, 60);
  EXPECT_EQ(outside, 0);
  KeepFrameOnFailure();
}

// The interface is laid out first and drawn after: each batch must keep the clipping that was
// in force where it was laid out, and what comes after a clipping list is not clipped, in
// this frame and the next.
TEST_F(GlesBackendTest, AListClipsItsItemsAndNothingDrawnAfterIt) {
  AddCamera({0, 0, 0}, {0, 0, 1}, Camera::ClearMode::SolidColor).clearColor = Color::Black();
  SceneObject& canvas = GetScene().CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  auto panel = [&](const char* name, SceneObject* parent, Vec2 anchor, Vec2 size, Color color) {
    SceneObject& object = GetScene().CreateObject(name, parent);
    UiRect& rect = object.AddComponent<UiRect>();
    rect.Anchor(anchor);
    rect.sizeDelta = size;
    object.AddComponent<UiImage>().color = color;
    return &rect;
  };
  UiRect* before = panel("Before", &canvas, {1.0f, 1.0f}, {300, 150}, Color(0, 0, 1));
  UiRect* list = panel("List", &canvas, {0.0f, 0.0f}, {500, 300}, Color(0.2f, 0.2f, 0.2f));
  list->clipChildren = true;
  // Far larger than the list, and over the middle of the screen.
  panel("Item", &list->GetSceneObject(), {0.5f, 0.5f}, {1600, 1200}, Color(1, 0, 0));
  UiRect* after = panel("After", &canvas, {1.0f, 0.0f}, {300, 150}, Color(0, 1, 0));

  for (int frame = 0; frame < 2; ++frame) {
    Render();
    const ScreenRect clip = list->ScreenRectangle();
    int redInside = 0, redOutside = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (At(x, y).r < 128) continue;
        const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
        const bool in = fx >= clip.x - 1 && fx <= clip.x + clip.width + 1 && fy >= clip.y - 1 &&
                        fy <= clip.y + clip.height + 1;
        (in ? redInside : redOutside)++;
      }
    }
    EXPECT_GT(redInside, 100) << "frame " << frame;
    EXPECT_EQ(redOutside, 0) << "frame " << frame;
    const Vec2 first = before->ScreenRectangle().Center();
    const Vec2 last = after->ScreenRectangle().Center();
    EXPECT_GT(At(static_cast<int>(first.x), static_cast<int>(first.y)).b, 200) << "frame " << frame;
    EXPECT_GT(At(static_cast<int>(last.x), static_cast<int>(last.y)).g, 200) << "frame " << frame;
  }
  KeepFrameOnFailure();
}

TEST_F(GlesBackendTest, AShaderThatDoesNotCompileIsNamedWithTheDriversMessage) {
  const ShaderSource broken = {"broken-test-shader", "void main() { gl_Position = vec4(0.0); }",
                               "out vec4 c; void main() { c = undefinedThing; }"};
  GlProgram program;
  std::string error;
  EXPECT_FALSE(program.Build(broken, &error));
  EXPECT_NE(error.find("broken-test-shader"), std::string::npos) << error;
  EXPECT_NE(error.find("fragment"), std::string::npos) << error;
  EXPECT_NE(error.find("undefinedThing"), std::string::npos) << "the driver's log: " << error;
}

// A texture of one colour with the given alpha per column, u from left to right.
std::unique_ptr<Texture> StripTexture(const std::string& name, int width,
                                      const std::function<uint8_t(float u)>& alpha) {
  Image image;
  image.width = width;
  image.height = 1;
  for (int x = 0; x < width; ++x) {
    const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
    image.rgba.insert(image.rgba.end(), {230, 230, 230, alpha(u)});
  }
  return std::make_unique<Texture>(name, std::move(image));
}

struct GlowCase {
  const char* name;
  Vec3 star;  // the camera looks from the origin along +z
};

class StarGlowTest : public GlesBackendTest, public ::testing::WithParamInterface<GlowCase> {};

// The glow falls off smoothly from the limb to nothing: no ring, no edge, also when the star
// itself is just off screen.
TEST_P(StarGlowTest, FallsOffWithNoStepBetweenNeighbouringPixels) {
  WriteSkyWithoutStarsInView({0, 0, -1});
  Camera& camera = AddCamera({0, 0, 0}, {0, 0, 1});
  const float diameter = 2.0f;
  AddBody(testing::MakeSphere(64, 32), Star(), GetParam().star, diameter);
  Render();
  const Vec3 centre = camera.WorldToScreenPoint(GetParam().star);
  const float radius = ProjectedRadius(diameter, GetParam().star.Length());
  constexpr int kLargestStep = 4;
  int worst = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x + 1 < kWidth; ++x) {
      // The disc and the bright glare hugging its limb are left out.
      const float d = std::hypot(static_cast<float>(x) + 0.5f - centre.x,
                                 static_cast<float>(y) + 0.5f - centre.y);
      if (d < radius * 1.5f) continue;
      worst = std::max(worst, std::abs(At(x, y).Max() - At(x + 1, y).Max()));
      if (y + 1 < kHeight) worst = std::max(worst, std::abs(At(x, y).Max() - At(x, y + 1).Max()));
    }
  }
  EXPECT_LE(worst, kLargestStep) << "largest step between neighbouring pixels";
  // Away from the star the glow keeps falling, to nothing at the far side.
  const int row = std::clamp(static_cast<int>(centre.y), 0, kHeight - 1);
  int previous = 256;
  for (int x = kWidth - 1; x >= 0; --x) {
    const float d = std::abs(static_cast<float>(x) + 0.5f - centre.x);
    if (d < radius * 1.05f + 2.0f || static_cast<float>(x) > centre.x) continue;
    EXPECT_LE(At(x, row).Max(), previous + 1) << "at x " << x;
    previous = At(x, row).Max();
  }
  EXPECT_LE(At(0, row).Max(), 3) << "the glow fades to nothing";
  // About 20 levels there; the encoding may round it a level either way.
  EXPECT_GE(At(static_cast<int>(centre.x - radius * 1.3f), row).Max(), 18) << "but it glows";
  KeepFrameOnFailure();
}

const GlowCase kGlowCases[] = {
    {"star_in_view", {0, 0, 8}},
    {"star_just_off_screen", {8.5f, 0, 8}},
};

INSTANTIATE_TEST_SUITE_P(Views, StarGlowTest, ::testing::ValuesIn(kGlowCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Strong relief (normals tilted far along the surface, in stripes both ways) catches the light
// on the day side but stays dark beyond the terminator.
TEST_F(GlesBackendTest, ReliefStaysDarkBeyondTheTerminator) {
  Image bumps;
  bumps.width = 64;
  bumps.height = 32;
  for (int y = 0; y < bumps.height; ++y) {
    for (int x = 0; x < bumps.width; ++x) {
      const uint8_t tilt = (x / 4) % 2 == 0 ? 230 : 25;  // tangent-space x of about +-0.8
      bumps.rgba.insert(bumps.rgba.end(), {tilt, 128, 166, 255});
    }
  }
  const Texture normalMap("Bumps", std::move(bumps));
  Camera& camera = AddCamera({0, 0, -6}, {0, 0, 0}, Camera::ClearMode::SolidColor);
  camera.clearColor = Color::Black();
  AddBody(testing::MakeSphere(), Star(), {80, 0, 0}, 1.0f);
  Material rock = MakeMaterial("lit", Color(0.8f, 0.8f, 0.8f));
  rock.SetTexture("_BumpMap", &normalMap);
  rock.SetFloat("_NormalStrength", 1.0f);
  AddBody(testing::MakeSphere(96, 48), rock, {0, 0, 0}, 2.0f);
  Render();
  // Points of the side facing the camera, by the sine of the star's height above the horizon.
  auto brightest = [&](float fromSun, float toSun) {
    int most = 0;
    for (float sun = fromSun; sun <= toSun; sun += 0.01f) {
      for (float h = -0.6f; h <= 0.6f; h += 0.05f) {
        const float across = std::sqrt(std::max(0.0f, 1.0f - h * h));
        const Vec3 n{sun * across, h, -std::sqrt(std::max(0.0f, 1.0f - sun * sun)) * across};
        const Vec3 screen = camera.WorldToScreenPoint(n * 0.98f);
        most = std::max(most, At(static_cast<int>(screen.x), static_cast<int>(screen.y)).Max());
      }
    }
    return most;
  };
  EXPECT_GE(brightest(0.3f, 0.6f), 120) << "the day side is lit, relief and all";
  // The ambient floor alone gives about 45 levels.
  EXPECT_LE(brightest(-0.6f, -0.06f), 60) << "relief beyond the terminator catches no light";
  KeepFrameOnFailure();
}

class RingShadowTest : public GlesBackendTest {
 protected:
  // A globe of radius 1 at the origin in a ring from 1.5 to 3 in the xz plane, opaque to 90 %,
  // lit from (2, 1, 0): the globe's shadow falls on the ring towards -x, the ring's on the
  // globe's southern day side.
  void Build() {
    AddBody(testing::MakeSphere(), Star(), Vec3(2, 1, 0) * 60.0f, 1.0f);
    auto globeMesh = testing::MakeSphere(96, 48);
    globeMesh->SetName("Sphere-Globe");
    AddBody(globeMesh, MakeMaterial("lit", Color(0.8f, 0.8f, 0.8f)), {0, 0, 0}, 2.0f);
    // The ring mesh runs from 0.125 to 0.5: at diameter 6, u = 1/3 is 1.5.
    ringTexture_ =
        StripTexture("RingStrip", 64, [](float u) -> uint8_t { return u < 0.34f ? 0 : 230; });
    Material ring = MakeMaterial("transparent", Color::White());
    ring.SetFloat("_TwoSided", 1.0f);
    ring.SetTexture("_MainTex", ringTexture_.get());
    auto ringMesh = testing::MakeRing(96);
    ringMesh->SetName("Ring-Test");
    AddBody(ringMesh, ring, {0, 0, 0}, 6.0f);
  }
  int Brightness(const Camera& camera, Vec3 world) const {
    const Vec3 screen = camera.WorldToScreenPoint(world);
    return At(static_cast<int>(screen.x), static_cast<int>(screen.y)).Max();
  }
  std::unique_ptr<Texture> ringTexture_;
};

TEST_F(RingShadowTest, TheRingIsDarkerInTheGlobesShadowThanBesideIt) {
  Camera& camera = AddCamera({0, 10, 0.01f}, {0, 0, 0}, Camera::ClearMode::SolidColor);
  camera.clearColor = Color::Black();
  Build();
  Render();
  const int shaded = Brightness(camera, {-2.0f, 0, 0});
  const int lit = Brightness(camera, {2.0f, 0, 0});
  EXPECT_GT(lit, 80);
  EXPECT_LT(shaded, lit * 6 / 10) << "lit " << lit;
  KeepFrameOnFailure();
}

TEST_F(RingShadowTest, TheGlobeIsDarkerUnderTheRingsShadow) {
  Camera& camera = AddCamera({8, -3, 0}, {0, 0, 0}, Camera::ClearMode::SolidColor);
  camera.clearColor = Color::Black();
  Build();
  Render();
  // Both points have the star at the same height: the first sees it through the ring.
  const int shaded = Brightness(camera, Vec3(0.8f, -0.6f, 0) * 0.99f);
  const int lit = Brightness(camera, Vec3(0.4f, 0.2f, 0.894f) * 0.99f);
  EXPECT_GT(lit, 80);
  EXPECT_LT(shaded, lit * 6 / 10) << "lit " << lit;
  KeepFrameOnFailure();
}

// A moon below the ring plane whose light crosses the opaque part of the ring is darker than
// its twin whose light passes outside the ring; both see the star at the same angle.
TEST_F(RingShadowTest, AMoonBehindTheRingIsInItsShadow) {
  Camera& camera = AddCamera({8, -3, 0}, {0, 0, 0}, Camera::ClearMode::SolidColor);
  camera.clearColor = Color::Black();
  Build();
  // The light from (2, 1, 0) crosses the ring plane 2.7 from the centre for the first moon, 3.7
  // (past the outer edge) for the second. Their colours differ a hair, so each is its own draw.
  const Vec3 behind(1.627f, -0.536f, 0.0f);
  const Vec3 beside(1.627f, -0.536f, 2.5f);
  auto moon = testing::MakeSphere();
  moon->SetName("Sphere-Moon");
  AddBody(moon, MakeMaterial("lit", Color(0.8f, 0.8f, 0.8f)), behind, 0.4f);
  AddBody(moon, MakeMaterial("lit", Color(0.8f, 0.8f, 0.79f)), beside, 0.4f);
  Render();
  // The middle of each moon's disc faces the camera, lit from the same side.
  const int shaded = Brightness(camera, behind + Vec3(0.1f, 0.05f, 0.0f));
  const int lit = Brightness(camera, beside + Vec3(0.1f, 0.05f, 0.0f));
  EXPECT_GT(lit, 80);
  EXPECT_LT(shaded, lit * 6 / 10) << "lit " << lit;
  KeepFrameOnFailure();
}

// With multisampling a limb blends into the background; without, pixels are all or nothing.
TEST_F(GlesBackendTest, ALimbHasIntermediateValuesWithMultisampling) {
  auto limbPixels = [&](int samples) {
    UseSamples(samples);
    Render();
    int between = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) between += At(x, y).r > 25 && At(x, y).r < 230;
    }
    return between;
  };
  Camera& camera = AddCamera({0, 0, -10}, {0, 0, 0}, Camera::ClearMode::SolidColor);
  camera.clearColor = Color::Black();
  AddBody(testing::MakeSphere(96, 48), MakeMaterial("unlit", Color::White()), {0, 0, 0}, 6.0f);
  const float circumference = 2 * std::numbers::pi_v<float> * ProjectedRadius(6.0f, 10.0f);
  EXPECT_LT(limbPixels(1), 5) << "no multisampling: hard edges";
  EXPECT_GT(limbPixels(4), static_cast<int>(circumference * 0.5f));
  KeepFrameOnFailure();
}

TEST_F(GlesBackendTest, AMultisampledRenderTextureIsResolvedBeforeItIsShown) {
  UseSamples(4);
  RenderTexture preview("Preview");
  Camera& previewCamera = AddCamera({100, 0, -6}, {100, 0, 0}, Camera::ClearMode::SolidColor);
  previewCamera.targetTexture = &preview;
  previewCamera.clearColor = Color::Black();
  AddBody(testing::MakeSphere(), MakeMaterial("unlit", Color(0.2f, 0.9f, 0.3f)), {100, 0, 0}, 3.0f);
  AddCamera({0, 0, 0}, {0, 0, -1}, Camera::ClearMode::SolidColor).clearColor = Color::Black();
  SceneObject& canvas = GetScene().CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  SceneObject& tile = GetScene().CreateObject("Tile", &canvas);
  tile.AddComponent<UiRect>().Stretch();
  tile.AddComponent<UiRawImage>().texture = &preview;
  Render();
  int green = 0, edge = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      green += At(x, y).g > 200;
      edge += At(x, y).g > 30 && At(x, y).g < 200;
    }
  }
  EXPECT_GT(green, kWidth * kHeight / 10) << "the previewed body shows in the tile";
  EXPECT_GT(edge, 20) << "with smoothed edges";
  KeepFrameOnFailure();
}

// The baked catalogue colours its stars from their B-V indices: blue-white, white and
// yellow to red stars all show in one view of the sky.
// A sky map whose four quarters of longitude are red, green, blue and white, from +x towards
// +z; no catalogue star in view.
class SkyMapTest : public GlesBackendTest {
 protected:
  enum class Hue { kRed, kGreen, kBlue, kWhite, kOther };

  void SetUp() override {
    GlesBackendTest::SetUp();
    if (IsSkipped()) return;
    WriteSkyWithoutStarsInView({0, -1, 0});
    Image map;
    map.width = 256;
    map.height = 128;
    constexpr uint8_t kQuarters[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    for (int y = 0; y < map.height; ++y) {
      for (int x = 0; x < map.width; ++x) {
        const uint8_t* c = kQuarters[x * 4 / map.width];
        map.rgba.insert(map.rgba.end(), {c[0], c[1], c[2], 255});
      }
    }
    std::filesystem::create_directories(dir_.Path() / "Texture");
    std::filesystem::create_directories(dir_.Path() / "Material");
    ASSERT_TRUE(PngFile::Write((dir_.Path() / "Texture" / "Quarters.png").string(), map));
    std::ofstream(dir_.Path() / "Material" / "Sky.mat")
        << "shader starfield\ncolor 1 1 1 1\ntexture _MainTex Quarters\n";
  }

  Hue HueAt(int x, int y) const {
    const Rgb c = At(x, y);
    const int low = std::min({c.r, c.g, c.b});
    if (c.Max() < 60) return Hue::kOther;
    if (low > c.Max() * 3 / 4) return Hue::kWhite;
    if (low > c.Max() / 4) return Hue::kOther;
    if (c.r == c.Max()) return Hue::kRed;
    return c.g == c.Max() ? Hue::kGreen : Hue::kBlue;
  }
};

// Each quarter of the map lies where its longitude is, also looking across the seam where the
// map's two ends meet: there the picture goes straight from one end's colour to the other's,
// never through the colours of the map's middle.
TEST_F(SkyMapTest, EachLongitudeShowsItsPartOfTheMapAndTheSeamJoinsTheEnds) {
  if (IsSkipped()) return;
  const struct {
    Vec3 look;
    Hue hue;
  } kViews[] = {{{1, 0, 1}, Hue::kRed},
                {{-1, 0, 1}, Hue::kGreen},
                {{-1, 0, -1}, Hue::kBlue},
                {{1, 0, -1}, Hue::kWhite}};
  Camera& camera = AddCamera({0, 0, 0}, {1, 0, 1});
  for (const auto& view : kViews) {
    camera.GetTransform().LookAt(view.look);
    Render();
    EXPECT_EQ(HueAt(kWidth / 2, kHeight / 2), view.hue)
        << "looking at " << view.look.x << "," << view.look.z;
  }
  camera.GetTransform().LookAt({1, 0, 0});
  Render();
  int red = 0, white = 0;
  for (int x = 0; x < kWidth; ++x) {
    red += HueAt(x, kHeight / 2) == Hue::kRed;
    white += HueAt(x, kHeight / 2) == Hue::kWhite;
  }
  // The pixels at the seam that filtering blends may be neither, no more.
  EXPECT_GE(red + white, kWidth - 2);
  EXPECT_NEAR(red, kWidth / 2, 2);
  EXPECT_NEAR(white, kWidth / 2, 2);
  KeepFrameOnFailure();
}

TEST_F(GlesBackendTest, TheBakedSkyShowsStarsOfAtLeastThreeColours) {
  const std::filesystem::path baked = SOLAR_BAKED_RESOURCES_DIR "/Sky/Stars.txt";
  std::ifstream in(baked);
  std::stringstream text;
  text << in.rdbuf();
  if (StarCatalog::Parse(text.str()).size() < 1000) {
    GTEST_SKIP() << "no baked star catalogue at " << baked << " (baked offline?)";
  }
  std::error_code ignored;
  std::filesystem::create_directories(dir_.Path() / "Sky", ignored);
  std::filesystem::copy_file(baked, dir_.Path() / "Sky" / "Stars.txt", ignored);
  // Towards Orion and Taurus, rich in both blue and red stars.
  AddCamera({0, 0, 0}, {0.05f, -0.2f, 1.0f});
  Render();
  int blue = 0, white = 0, red = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const Rgb p = At(x, y);
      if (p.Max() < 70) continue;
      if (p.b - p.r >= 15) {
        ++blue;
      } else if (p.r - p.b >= 25) {
        ++red;
      } else if (std::abs(p.r - p.b) < 12) {
        ++white;
      }
    }
  }
  EXPECT_GE(blue, 3);
  EXPECT_GE(white, 3);
  EXPECT_GE(red, 3);
  KeepFrameOnFailure();
}

}  // namespace
}  // namespace solar

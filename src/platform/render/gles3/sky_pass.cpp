#include "platform/render/gles3/sky_pass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "platform/core/screen.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/gles3/float_attributes.h"
#include "platform/render/gles3/gl.h"
#include "platform/render/gles3/gpu_texture_cache.h"
#include "platform/resources/material.h"
#include "platform/resources/texture.h"

namespace solar {
namespace {

// The sky map is a backdrop: bright enough to find the Milky Way, dim beside any planet.
constexpr float kSkyDim = 0.35f;
constexpr float kPi = std::numbers::pi_v<float>;
constexpr size_t kFloatsPerVertex = 5;  // direction, place on the map

float AngleBetween(Vec3 a, Vec3 b) {
  return std::acos(std::clamp(Dot(a, b), -1.0f, 1.0f));
}

}  // namespace

float SkyPass::GlowLight(float radii) {
  // As StarGlow in the shaders' colour functions, faded out between 0.6 and 1 of kGlowRadii.
  const float outside = std::max(radii - 1.0f, 0.0f);
  const float x = 1.0f + 6.0f * outside;
  const float glow = 0.5f / (x * x * std::sqrt(x)) + 0.003f / (1.0f + outside * outside);
  const float t = std::clamp((radii / kGlowRadii - 0.6f) / 0.4f, 0.0f, 1.0f);
  return glow * (1.0f - t * t * (3.0f - 2.0f * t));
}

float SkyPass::GlowReach() {
  // The light falls all the way out: the reach is where it crosses the floor.
  static const float reach = [] {
    float inside = 1.0f;
    float outside = kGlowRadii;
    for (int step = 0; step < 40; ++step) {
      const float middle = 0.5f * (inside + outside);
      (GlowLight(middle) >= kGlowFloor ? inside : outside) = middle;
    }
    return outside;
  }();
  return reach;
}

bool SkyPass::Initialize(std::string* error) {
  if (!skyProgram_.Build(kSkyShader, error) || !starProgram_.Build(kStarShader, error))
    return false;
  // One star is what nearly every view has: ready before the first frame.
  if (GlowProgram(1) == nullptr) {
    *error = "shader \"sky glow\" failed to build";
    return false;
  }
  MakeSphere();
  glGenVertexArrays(1, &starArray_);
  glGenBuffers(1, &starBuffer_);
  glGenBuffers(1, &starIndices_);
  glBindVertexArray(0);
  return true;
}

SkyPass::~SkyPass() {
  glDeleteVertexArrays(1, &sphereArray_);
  glDeleteBuffers(1, &sphereBuffer_);
  glDeleteBuffers(1, &sphereIndices_);
  glDeleteVertexArrays(1, &starArray_);
  glDeleteBuffers(1, &starBuffer_);
  glDeleteBuffers(1, &starIndices_);
}

GlProgram* SkyPass::GlowProgram(int count) {
  std::unique_ptr<GlProgram>& program = glowPrograms_[static_cast<size_t>(count - 1)];
  if (!program) {
    program = std::make_unique<GlProgram>();
    const std::string fragment =
        "#define GLOW_COUNT " + std::to_string(count) + "\n" + kSkyGlowShader.fragment;
    std::string error;
    if (!program->Build({kSkyGlowShader.name, kSkyGlowShader.vertex, fragment.c_str()}, &error))
      return nullptr;
  }
  return program->Id() != 0 ? program.get() : nullptr;
}

void SkyPass::MakeSphere() {
  // Per vertex: direction, then its place on the map. The seam (u = 0 and 1) has a column of
  // its own, and each pole a vertex per column, at the middle of that column's u.
  std::vector<float> vertices;
  auto add = [&vertices](float u, float v) {
    const float longitude = 2.0f * kPi * u;
    const float latitude = kPi * (v - 0.5f);
    vertices.insert(vertices.end(), {std::cos(longitude) * std::cos(latitude), std::sin(latitude),
                                     std::sin(longitude) * std::cos(latitude), u, v});
  };
  constexpr int kColumns = kSphereColumns;
  constexpr int kRows = kSphereRows;
  for (int column = 0; column < kColumns; ++column) {
    add((static_cast<float>(column) + 0.5f) / kColumns, 0.0f);
  }
  for (int row = 1; row < kRows; ++row) {
    for (int column = 0; column <= kColumns; ++column) {
      add(static_cast<float>(column) / kColumns, static_cast<float>(row) / kRows);
    }
  }
  for (int column = 0; column < kColumns; ++column) {
    add((static_cast<float>(column) + 0.5f) / kColumns, 1.0f);
  }
  // Rows 1 .. kRows - 1 lie after the south pole's vertices, the north pole's after them.
  auto ring = [](int column, int row) {
    return static_cast<uint16_t>(kColumns + (row - 1) * (kColumns + 1) + column);
  };
  const int northPole = kColumns + (kRows - 1) * (kColumns + 1);

  auto direction = [&vertices](uint16_t index) {
    const float* v = &vertices[index * kFloatsPerVertex];
    return Vec3(v[0], v[1], v[2]);
  };
  auto addCell = [&](std::initializer_list<uint16_t> indices) {
    Cell cell;
    cell.first = static_cast<uint32_t>(cellIndices_.size());
    cell.count = static_cast<uint32_t>(indices.size());
    Vec3 sum;
    for (const uint16_t index : indices) sum = sum + direction(index);
    cell.centre = sum.Normalized();
    for (const uint16_t index : indices) {
      cell.radius = std::max(cell.radius, AngleBetween(cell.centre, direction(index)));
    }
    cellIndices_.insert(cellIndices_.end(), indices);
    cells_.push_back(cell);
  };
  for (int column = 0; column < kColumns; ++column) {
    addCell({static_cast<uint16_t>(column), ring(column + 1, 1), ring(column, 1)});
    for (int row = 1; row + 1 < kRows; ++row) {
      const uint16_t a = ring(column, row), b = ring(column + 1, row);
      const uint16_t c = ring(column + 1, row + 1), d = ring(column, row + 1);
      addCell({a, b, c, a, c, d});
    }
    addCell({ring(column, kRows - 1), ring(column + 1, kRows - 1),
             static_cast<uint16_t>(northPole + column)});
  }

  glGenVertexArrays(1, &sphereArray_);
  glGenBuffers(1, &sphereBuffer_);
  glGenBuffers(1, &sphereIndices_);
  glBindVertexArray(sphereArray_);
  glBindBuffer(GL_ARRAY_BUFFER, sphereBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
               vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, sphereIndices_);
  static_assert(kFloatsPerVertex == 3 + 2);
  PointFloatAttributes({3, 2});  // direction, place on the map
  glBindVertexArray(0);
}

SkyPass::Reach SkyPass::ReachOf(const Camera& camera, Rows rows) {
  const Transform& view = camera.GetTransform();
  // The directions through the middle and the corners of the rows drawn.
  const float tanHalf = std::tan(camera.fieldOfView * 0.5f * kPi / 180.0f);
  const Vec3 across = view.Right() * (tanHalf * camera.Aspect());
  auto through = [&](float x, float part) {
    return (view.Forward() + across * x + view.Up() * (tanHalf * (2.0f * part - 1.0f)))
        .Normalized();
  };
  Reach reach;
  reach.middle = through(0.0f, 0.5f * (rows.bottom + rows.top));
  for (const float part : {rows.bottom, rows.top}) {
    reach.angle = std::max(reach.angle, AngleBetween(reach.middle, through(1.0f, part)));
  }
  return reach;
}

size_t SkyPass::ChooseStars(const Camera& camera, const Reach& reach) {
  // A point reaches half its size beyond its star; a pixel nowhere spans more angle than at
  // the middle of the view.
  const float pixelAngle = 2.0f * std::tan(camera.fieldOfView * 0.5f * kPi / 180.0f) /
                           static_cast<float>(std::max(camera.PixelHeight(), 1));
  const float margin = (0.5f * largestStarPoint_ * PointScale(camera) + 1.0f) * pixelAngle;
  const float least = std::cos(std::min(reach.angle + margin, kPi));
  frameStars_.clear();
  for (size_t i = 0; i < starDirections_.size(); ++i) {
    if (Dot(starDirections_[i], reach.middle) >= least) {
      frameStars_.push_back(static_cast<uint32_t>(i));
    }
  }
  // The element buffer binding belongs to the vertex array bound.
  glBindVertexArray(starArray_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, starIndices_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(frameStars_.size() * sizeof(uint32_t)), frameStars_.data(),
               GL_STREAM_DRAW);
  return frameStars_.size();
}

void SkyPass::ChooseCells(const std::vector<Glow>& glows, const Reach& reach) {
  frameIndices_.clear();
  std::vector<uint16_t> glowing;
  glowCells_ = 0;
  plainCells_ = 0;
  for (const Cell& cell : cells_) {
    if (AngleBetween(cell.centre, reach.middle) > reach.angle + cell.radius) continue;
    const bool lit = std::any_of(glows.begin(), glows.end(), [&cell](const Glow& glow) {
      return AngleBetween(cell.centre, glow.direction) < glow.radius * GlowReach() + cell.radius;
    });
    std::vector<uint16_t>& into = lit ? glowing : frameIndices_;
    into.insert(into.end(), cellIndices_.begin() + cell.first,
                cellIndices_.begin() + cell.first + cell.count);
    ++(lit ? glowCells_ : plainCells_);
  }
  plainIndexCount_ = frameIndices_.size();
  frameIndices_.insert(frameIndices_.end(), glowing.begin(), glowing.end());
  // The element buffer binding belongs to the vertex array bound.
  glBindVertexArray(sphereArray_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, sphereIndices_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(frameIndices_.size() * sizeof(uint16_t)),
               frameIndices_.data(), GL_STREAM_DRAW);
}

const Texture* SkyPass::Map() const {
  return sky_ != nullptr ? sky_->GetTexture("_MainTex") : nullptr;
}

Color SkyPass::Tint() const {
  return sky_ != nullptr ? sky_->color : Color::Black();
}

float SkyPass::PointScale(const Camera& camera) {
  // Points keep their look on a high-density screen; a small preview gets smaller stars.
  return camera.targetTexture != nullptr ? 0.75f : std::max(Screen::DpiScale(), 1.0f);
}

void SkyPass::SetMap(GlProgram& program, unsigned mapId) {
  const Color tint = Tint();
  glUniform3f(program.Uniform("uTint"), tint.r * kSkyDim, tint.g * kSkyDim, tint.b * kSkyDim);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, mapId);
  program.SetInt("uMainTex", 0);
  program.SetInt("uHasMainTex", mapId != 0 ? 1 : 0);
}

void SkyPass::SetGlows(GlProgram& program, const std::vector<Glow>& glows, int count) {
  float directions[kMaxGlows * 3];
  float radii[kMaxGlows];
  float colours[kMaxGlows * 3];
  for (int i = 0; i < count; ++i) {
    const Glow& glow = glows[static_cast<size_t>(i)];
    directions[i * 3] = glow.direction.x;
    directions[i * 3 + 1] = glow.direction.y;
    directions[i * 3 + 2] = glow.direction.z;
    radii[i] = glow.radius;
    colours[i * 3] = glow.color.r;
    colours[i * 3 + 1] = glow.color.g;
    colours[i * 3 + 2] = glow.color.b;
  }
  glUniform3fv(program.Uniform("uGlowDirection"), count, directions);
  glUniform1fv(program.Uniform("uGlowRadius"), count, radii);
  glUniform3fv(program.Uniform("uGlowColor"), count, colours);
  glUniform1f(program.Uniform("uGlowRadii"), kGlowRadii);
}

void SkyPass::SetSky(const Material* sky, std::vector<SkyStar> stars) {
  sky_ = sky;
  std::vector<float> data;
  data.reserve(stars.size() * 7);
  starDirections_.clear();
  largestStarPoint_ = 0.0f;
  for (const SkyStar& star : stars) {
    starDirections_.push_back(star.direction.Normalized());
    largestStarPoint_ = std::max(largestStarPoint_, StarCatalog::PointSize(star.magnitude));
    const float brightness = StarCatalog::Brightness(star.magnitude);
    data.insert(data.end(), {star.direction.x, star.direction.y, star.direction.z,
                             star.color.r * brightness, star.color.g * brightness,
                             star.color.b * brightness, StarCatalog::PointSize(star.magnitude)});
  }
  starCount_ = stars.size();
  glBindVertexArray(starArray_);
  glBindBuffer(GL_ARRAY_BUFFER, starBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STATIC_DRAW);
  PointFloatAttributes({3, 4});  // direction, colour and size
  glBindVertexArray(0);
}

int SkyPass::Draw(const Camera& camera, GpuTextureCache& textures, const std::vector<Glow>& glows,
                  Rows rows) {
  // Only the camera's turn matters for things at infinity.
  const Mat4 viewProjection =
      camera.ProjectionMatrix() * Mat4::View(Vec3::Zero(), camera.GetTransform().Rotation());
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  int draws = 0;
  const Reach reach = ReachOf(camera, rows);

  const Texture* map = Map();
  const unsigned mapId = map != nullptr ? textures.Get(*map, true) : 0;
  const int glowCount = std::min(static_cast<int>(glows.size()), kMaxGlows);
  GlProgram* glow = glowCount > 0 ? GlowProgram(glowCount) : nullptr;
  if (mapId != 0 || glow != nullptr) {
    // Without glows every cell is plain; without a map the plain ones keep the clear colour.
    ChooseCells(glow != nullptr ? glows : std::vector<Glow>{}, reach);
    if (mapId != 0 && plainIndexCount_ > 0) {
      skyProgram_.Use();
      glUniformMatrix4fv(skyProgram_.Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m);
      SetMap(skyProgram_, mapId);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(plainIndexCount_), GL_UNSIGNED_SHORT,
                     nullptr);
      ++draws;
    }
    if (glow != nullptr && frameIndices_.size() > plainIndexCount_) {
      glow->Use();
      glUniformMatrix4fv(glow->Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m);
      SetMap(*glow, mapId);
      SetGlows(*glow, glows, glowCount);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(frameIndices_.size() - plainIndexCount_),
                     GL_UNSIGNED_SHORT,
                     reinterpret_cast<const void*>(plainIndexCount_ * sizeof(uint16_t)));
      ++draws;
    }
  }

  // Only the stars near the rows: a band of rows would otherwise run the vertex stage and the
  // clipping for every star of the sphere.
  const size_t stars = starCount_ > 0 ? ChooseStars(camera, reach) : 0;
  if (stars > 0) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    starProgram_.Use();
    glUniformMatrix4fv(starProgram_.Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m);
    glUniform1f(starProgram_.Uniform("uPointScale"), PointScale(camera));
    glBindVertexArray(starArray_);
    glDrawElements(GL_POINTS, static_cast<GLsizei>(stars), GL_UNSIGNED_INT, nullptr);
    ++draws;
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  return draws;
}

}  // namespace solar

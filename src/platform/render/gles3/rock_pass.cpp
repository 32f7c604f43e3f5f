#include "platform/render/gles3/rock_pass.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/draw_list.h"
#include "platform/render/gles3/gl.h"
#include "platform/render/gles3/gpu_mesh_cache.h"
#include "platform/render/gles3/gpu_texture_cache.h"
#include "platform/render/gles3/shaders/rock_shaders.h"
#include "platform/render/gles3/shaders/shader_source.h"
#include "platform/render/rock_field.h"
#include "platform/resources/material.h"

namespace solar {
namespace {

constexpr GLsizei kRockStride = sizeof(RockField::Rock);

}  // namespace

RockPass::~RockPass() {
  for (auto& [field, buffers] : fields_) {
    glDeleteBuffers(1, &buffers.buffer);
    glDeleteVertexArrays(1, &buffers.pointArray);
  }
}

bool RockPass::Initialize(std::string* error) {
  return PointsFor(1, error) != nullptr;
}

GlProgram* RockPass::PointsFor(int lights, std::string* error) {
  std::unique_ptr<GlProgram>& program = points_[std::clamp(lights, 0, kMaxLights)];
  if (!program) {
    program = std::make_unique<GlProgram>();
    const std::string vertex = "#define LIGHT_COUNT " +
                               std::to_string(std::clamp(lights, 0, kMaxLights)) + "\n" +
                               kColorFunctions + kRockDotVertex;
    // A program that failed stays, empty, so that it is not compiled again every frame.
    program->Build({"rock points", vertex.c_str(), kRockDotFragment}, error);
  }
  return program->Id() != 0 ? program.get() : nullptr;
}

void RockPass::BeginFrame(const DrawList& list) {
  ++frame_;
  for (const RockField* field : list.RockFields()) {
    Buffers& buffers = fields_[field];
    buffers.frame = frame_;
    if (buffers.version != field->Version()) Upload(*field, buffers);
  }
  // A field not in this frame's list is gone or hidden: its buffer is made again if it shows.
  for (auto entry = fields_.begin(); entry != fields_.end();) {
    if (entry->second.frame == frame_) {
      ++entry;
      continue;
    }
    glDeleteBuffers(1, &entry->second.buffer);
    glDeleteVertexArrays(1, &entry->second.pointArray);
    entry = fields_.erase(entry);
  }
}

void RockPass::Upload(const RockField& field, Buffers& buffers) {
  if (buffers.buffer == 0) {
    glGenBuffers(1, &buffers.buffer);
    glGenVertexArrays(1, &buffers.pointArray);
    glBindVertexArray(buffers.pointArray);
    glBindBuffer(GL_ARRAY_BUFFER, buffers.buffer);
    // The points read a rock's place and scale, the first two of its four vectors.
    for (GLuint attribute = 0; attribute < 2; ++attribute) {
      glEnableVertexAttribArray(attribute);
      glVertexAttribPointer(attribute, 4, GL_FLOAT, GL_FALSE, kRockStride,
                            reinterpret_cast<const void*>(attribute * 4 * sizeof(float)));
    }
    glBindVertexArray(0);
  }
  const auto& rocks = field.Rocks();
  glBindBuffer(GL_ARRAY_BUFFER, buffers.buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(rocks.size() * sizeof(RockField::Rock)),
               rocks.data(), GL_STATIC_DRAW);
  buffers.version = field.Version();
}

float RockPass::ShareDrawn(size_t rocks) {
  return rocks > kRocksInFull ? static_cast<float>(kRocksInFull) / static_cast<float>(rocks) : 1.0f;
}

int RockPass::DrawGroupCells(const RockField& field, const RockField::Group& group,
                             float meshRadius, const FieldPlace& place, const PointView& view) {
  const float longest =
      std::max({std::fabs(place.scale.x), std::fabs(place.scale.y), std::fabs(place.scale.z)});
  const auto& cells = field.Cells();
  int draws = 0;
  uint32_t runFirst = 0, runCount = 0;
  const auto flush = [&] {
    if (runCount == 0) return;
    glDrawArrays(GL_POINTS, static_cast<GLint>(runFirst), static_cast<GLsizei>(runCount));
    ++draws;
    runCount = 0;
  };
  for (uint32_t c = group.firstCell; c < group.firstCell + group.cellCount; ++c) {
    const RockField::Cell& cell = cells[c];
    const Vec3 scaled(place.scale.x * cell.centre.x, place.scale.y * cell.centre.y,
                      place.scale.z * cell.centre.z);
    const Vec3 centre = place.centre + place.turn * scaled;
    const float radius = longest * (cell.reach + cell.largestSize * meshRadius);
    if (view.outside && view.outside(centre, radius)) {
      flush();
      continue;
    }
    if (runCount == 0) runFirst = cell.first;
    runCount += cell.count;
  }
  flush();
  return draws;
}

void RockPass::SetField(GlProgram& program, const FieldPlace& place) {
  glUniform3f(program.Uniform("uFieldCentre"), place.centre.x, place.centre.y, place.centre.z);
  glUniform4f(program.Uniform("uFieldTurn"), place.turn.x, place.turn.y, place.turn.z,
              place.turn.w);
  glUniform3f(program.Uniform("uFieldScale"), place.scale.x, place.scale.y, place.scale.z);
  glUniform1f(program.Uniform("uFieldTime"), place.time);
}

int RockPass::DrawPoints(const RockField& field, const FieldPlace& place, const PointView& view,
                         GpuMeshCache& meshes, GpuTextureCache& textures) {
  const auto found = fields_.find(&field);
  if (found == fields_.end() || field.Groups().empty()) return 0;
  std::string error;
  GlProgram* program = PointsFor(view.lights, &error);
  if (program == nullptr) return 0;
  GlProgram& points = *program;
  points.Use();
  glUniformMatrix4fv(points.Uniform("uViewProjection"), 1, GL_FALSE, view.viewProjection.m);
  SetField(points, place);
  glUniform3f(points.Uniform("uForward"), view.forward.x, view.forward.y, view.forward.z);
  glUniform1f(points.Uniform("uPixelsPerUnit"), view.pixelsPerUnit);
  glUniform1f(points.Uniform("uLargestPoint"), view.largestPoint);
  glUniform1f(points.Uniform("uDotScale"), view.dotScale);
  glUniform1f(points.Uniform("uShare"), ShareDrawn(field.Rocks().size()));
  if (view.lights > 0) {
    glUniform3fv(points.Uniform("uLightPosition"), view.lights, view.lightPositions);
    glUniform3fv(points.Uniform("uLightColor"), view.lights, view.lightColors);
    glUniform1fv(points.Uniform("uLightRange"), view.lights, view.lightRanges);
  }
  // First: a mesh met for the first time is uploaded, which binds vertex arrays of its own.
  radii_.clear();
  for (const RockField::Group& group : field.Groups())
    radii_.push_back(meshes.Get(*group.mesh).radius);
  glBindVertexArray(found->second.pointArray);
  int draws = 0;
  for (size_t g = 0; g < field.Groups().size(); ++g) {
    const RockField::Group& group = field.Groups()[g];
    const Material& material = group.material ? *group.material : Material::Plain();
    const Color c = material.color;
    glUniform4f(points.Uniform("uColor"), c.r, c.g, c.b, c.a);
    glUniform1f(points.Uniform("uMeshRadius"), radii_[g]);
    // A point shows its map's mean colour only: the smallest upload has it.
    const Texture* map = material.GetTexture("_MainTex");
    const unsigned id = map != nullptr ? textures.Get(*map, true, view.texels) : 0;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, id);
    glUniform1i(points.Uniform("uMainTex"), 0);
    glUniform1i(points.Uniform("uHasMainTex"), id != 0 ? 1 : 0);
    draws += DrawGroupCells(field, group, radii_[g], place, view);
  }
  glBindVertexArray(0);
  return draws;
}

}  // namespace solar

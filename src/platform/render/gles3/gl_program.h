#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/gles3/shaders/shader_source.h"

namespace solar {

// One linked GLSL ES 3.00 program and its uniform locations, looked up once by name.
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; on failure *error names the shader, the stage and the driver's log.
  bool Build(const ShaderSource& source, std::string* error);

  // Programs compiled and linked so far, by every GlProgram: compiling is slow on a software
  // renderer, so the frames that do it are the ones to look at.
  static uint64_t Compiled() { return compiled_; }

  unsigned Id() const { return program_; }
  const std::string& Name() const { return name_; }
  void Use() const;
  // -1 when the program has no such active uniform.
  int Uniform(const char* name);
  // Set a uniform of this program, which must be in use. A program keeps its uniforms' values,
  // so a value it holds already is not sent again: in a browser every GL call crosses into the
  // page's checks, and most draws set the same units, the same view and the same lights. A
  // uniform is set either through these or by GL calls of the caller's own, never both.
  void SetInt(const char* name, int value);
  void SetFloat(const char* name, float value);
  void SetVec2(const char* name, float x, float y);
  void SetVec3(const char* name, float x, float y, float z);
  void SetVec4(const char* name, float x, float y, float z, float w);
  // Column-major, as GL takes it.
  void SetMatrix(const char* name, const float* columns);
  // The first count elements of an array uniform.
  void SetFloatArray(const char* name, const float* values, int count);
  void SetVec3Array(const char* name, const float* values, int count);
  void SetVec4Array(const char* name, const float* values, int count);

 private:
  inline static uint64_t compiled_ = 0;
  // A uniform's location and the value it was last given through this program.
  struct Slot {
    int location = -1;
    bool held = false;
    int integer = 0;
    std::vector<float> floats;
  };
  Slot& SlotOf(const char* name);
  // The slot of an active uniform whose value differs from these floats, now holding them; null
  // when there is nothing to send.
  Slot* FloatsChanged(const char* name, const float* values, size_t count);

  std::string name_;
  unsigned program_ = 0;
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  std::unordered_map<std::string, Slot, NameHash, std::equal_to<>> uniforms_;
};

}  // namespace solar

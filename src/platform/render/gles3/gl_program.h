#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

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
  // Sets an integer uniform (a sampler's unit, a flag) of this program, which must be in use.
  // A program keeps its uniforms' values, so a value it holds already is not sent again: in a
  // browser every GL call crosses into the page's checks, and most draws set the same units.
  void SetInt(const char* name, int value);

 private:
  inline static uint64_t compiled_ = 0;
  std::string name_;
  unsigned program_ = 0;
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> uniforms_;
  // By location, the value each integer uniform was last given.
  std::unordered_map<int, int> ints_;
};

}  // namespace solar

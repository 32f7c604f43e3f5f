#include "platform/render/gles3/gl_program.h"

#include <cstring>
#include <vector>

#include "platform/render/gles3/gl.h"

namespace solar {
namespace {

constexpr const char* kVertexHeader = "#version 300 es\nprecision highp float;\n";
constexpr const char* kFragmentHeader =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n";

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  std::vector<char> log(static_cast<size_t>(std::max(length, 1)), '\0');
  if (isProgram) {
    glGetProgramInfoLog(object, length, nullptr, log.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, log.data());
  }
  std::string text(log.data());
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text.empty() ? "(the driver gave no message)" : text;
}

GLuint Compile(GLenum stage, const char* header, const char* extra, const char* body,
               std::string* log) {
  GLuint shader = glCreateShader(stage);
  const char* parts[] = {header, extra, body};
  glShaderSource(shader, 3, parts, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    *log = InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (program_ != 0) glDeleteProgram(program_);
}

bool GlProgram::Build(const ShaderSource& source, std::string* error) {
  name_ = source.name;
  uniforms_.clear();
  std::string log;
  GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexHeader, "", source.vertex, &log);
  if (vertex == 0) {
    *error = "shader \"" + name_ + "\" (vertex stage) failed to compile: " + log;
    return false;
  }
  GLuint fragment =
      Compile(GL_FRAGMENT_SHADER, kFragmentHeader, kColorFunctions, source.fragment, &log);
  if (fragment == 0) {
    glDeleteShader(vertex);
    *error = "shader \"" + name_ + "\" (fragment stage) failed to compile: " + log;
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vertex);
  glAttachShader(program_, fragment);
  glLinkProgram(program_);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  ++compiled_;
  GLint ok = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    *error = "shader \"" + name_ + "\" failed to link: " + InfoLog(program_, true);
    glDeleteProgram(program_);
    program_ = 0;
    return false;
  }
  return true;
}

void GlProgram::Use() const {
  glUseProgram(program_);
}

GlProgram::Slot& GlProgram::SlotOf(const char* name) {
  auto found = uniforms_.find(std::string_view(name));
  if (found != uniforms_.end()) return found->second;
  Slot slot;
  slot.location = glGetUniformLocation(program_, name);
  return uniforms_.emplace(name, std::move(slot)).first->second;
}

int GlProgram::Uniform(const char* name) {
  return SlotOf(name).location;
}

void GlProgram::SetInt(const char* name, int value) {
  Slot& slot = SlotOf(name);
  if (slot.location < 0 || (slot.held && slot.integer == value)) return;
  slot.held = true;
  slot.integer = value;
  glUniform1i(slot.location, value);
}

GlProgram::Slot* GlProgram::FloatsChanged(const char* name, const float* values, size_t count) {
  Slot& slot = SlotOf(name);
  if (slot.location < 0) return nullptr;
  // Compared bit for bit, so that a value that is not a number is held like any other.
  if (slot.held && slot.floats.size() == count &&
      std::memcmp(slot.floats.data(), values, count * sizeof(float)) == 0) {
    return nullptr;
  }
  slot.held = true;
  slot.floats.assign(values, values + count);
  return &slot;
}

void GlProgram::SetFloat(const char* name, float value) {
  if (Slot* slot = FloatsChanged(name, &value, 1)) glUniform1f(slot->location, value);
}

void GlProgram::SetVec2(const char* name, float x, float y) {
  const float values[] = {x, y};
  if (Slot* slot = FloatsChanged(name, values, 2)) glUniform2f(slot->location, x, y);
}

void GlProgram::SetVec3(const char* name, float x, float y, float z) {
  const float values[] = {x, y, z};
  if (Slot* slot = FloatsChanged(name, values, 3)) glUniform3f(slot->location, x, y, z);
}

void GlProgram::SetVec4(const char* name, float x, float y, float z, float w) {
  const float values[] = {x, y, z, w};
  if (Slot* slot = FloatsChanged(name, values, 4)) glUniform4f(slot->location, x, y, z, w);
}

void GlProgram::SetMatrix(const char* name, const float* columns) {
  if (Slot* slot = FloatsChanged(name, columns, 16))
    glUniformMatrix4fv(slot->location, 1, GL_FALSE, columns);
}

void GlProgram::SetFloatArray(const char* name, const float* values, int count) {
  if (count <= 0) return;
  if (Slot* slot = FloatsChanged(name, values, static_cast<size_t>(count)))
    glUniform1fv(slot->location, count, values);
}

void GlProgram::SetVec3Array(const char* name, const float* values, int count) {
  if (count <= 0) return;
  if (Slot* slot = FloatsChanged(name, values, static_cast<size_t>(count) * 3))
    glUniform3fv(slot->location, count, values);
}

void GlProgram::SetVec4Array(const char* name, const float* values, int count) {
  if (count <= 0) return;
  if (Slot* slot = FloatsChanged(name, values, static_cast<size_t>(count) * 4))
    glUniform4fv(slot->location, count, values);
}

}  // namespace solar

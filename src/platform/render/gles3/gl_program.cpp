#include "platform/render/gles3/gl_program.h"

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
  ints_.clear();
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

void GlProgram::SetInt(const char* name, int value) {
  const int location = Uniform(name);
  if (location < 0) return;
  auto [held, added] = ints_.try_emplace(location, value);
  if (!added && held->second == value) return;
  held->second = value;
  glUniform1i(location, value);
}

int GlProgram::Uniform(const char* name) {
  auto found = uniforms_.find(std::string_view(name));
  if (found != uniforms_.end()) return found->second;
  const int location = glGetUniformLocation(program_, name);
  uniforms_.emplace(name, location);
  return location;
}

}  // namespace solar

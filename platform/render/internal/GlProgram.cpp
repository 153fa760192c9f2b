/*
 * Compiles a vertex and a fragment shader and links them into a Program, which owns the GL program
 * object. A failed step returns the driver's log as the error, after deleting the GL objects made
 * so far. A GL context must be current throughout.
 */
#include "platform/render/internal/GlProgram.h"

#include <vector>

namespace bl::gl {

namespace {

// GLSL wants #version first, so shader bodies must not carry their own. ES fragment shaders have
// no default precision for float or sampler2DShadow, so it is declared here.
std::string header() {
  if (epoxy_is_desktop_gl()) return "#version 330 core\n";
  return "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";
}

Result<GLuint> compile(std::string_view name, GLenum stage, std::string_view body) {
  const std::string source = header() + std::string(body);
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed char, so an empty log still reads as a terminated string.
  std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  glDeleteShader(shader);
  return fail("shader " + std::string(name) + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
              " does not compile: " + log.data());
}

}  // namespace

Program::~Program() {
  if (id_ != 0) glDeleteProgram(id_);
}

// Clearing the source's id leaves its destructor nothing to delete; the self check keeps a
// self-move from deleting the program it holds.
Program& Program::operator=(Program&& other) noexcept {
  if (this != &other) {
    if (id_ != 0) glDeleteProgram(id_);
    id_ = other.id_;
    other.id_ = 0;
  }
  return *this;
}

Result<Program> Program::build(std::string_view name, std::string_view vertex, std::string_view fragment) {
  auto vs = compile(name, GL_VERTEX_SHADER, vertex);
  if (!vs) return fail(vs.error());
  auto fs = compile(name, GL_FRAGMENT_SHADER, fragment);
  if (!fs) {
    // The shader is a bare GL name with no owner, so it must be deleted by hand.
    glDeleteShader(vs.value());
    return fail(fs.error());
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs.value());
  glAttachShader(program, fs.value());
  glLinkProgram(program);
  // GL keeps attached shaders alive until the program is deleted, so they can be released here
  // whether or not the link worked.
  glDeleteShader(vs.value());
  glDeleteShader(fs.value());
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
    glGetProgramInfoLog(program, length, nullptr, log.data());
    glDeleteProgram(program);
    return fail("shader " + std::string(name) + " does not link: " + log.data());
  }
  return Program(program);
}

}  // namespace bl::gl

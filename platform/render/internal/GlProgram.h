#pragma once
// Internal: a linked GLSL program built from sources written in the subset shared by GLSL 3.30 and GLSL ES 3.00
// (the version line and precision are prepended here). Needs a current context.

#include <epoxy/gl.h>

#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace bl::gl {

class Program {
 public:
  Program() = default;
  ~Program();
  Program(Program&& other) noexcept : id_(other.id_) { other.id_ = 0; }
  Program& operator=(Program&& other) noexcept;
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // The error names the program and carries the driver's log.
  static Result<Program> build(std::string_view name, std::string_view vertex, std::string_view fragment);

  GLuint id() const { return id_; }
  GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
  void use() const { glUseProgram(id_); }

 private:
  explicit Program(GLuint id) : id_(id) {}
  GLuint id_ = 0;
};

}  // namespace bl::gl

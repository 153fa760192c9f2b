#pragma once
// Programmer errors: a broken contract stops the program with the place and the reason.
// Runtime failures (files, the store, level data) never assert; they return a Result.

#include <cstdio>
#include <cstdlib>

namespace bl::detail {
[[noreturn]] inline void assertFailed(const char* condition, const char* why, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, condition, why);
  std::abort();
}
}  // namespace bl::detail

// A macro because it must capture the call site; it stays on in release builds.
#define BL_ASSERT(cond, why) \
  ((cond) ? static_cast<void>(0) : ::bl::detail::assertFailed(#cond, why, __FILE__, __LINE__))

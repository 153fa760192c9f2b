#pragma once
// What every fuzz target in this folder defines: libFuzzer's entry point. The fuzz preset links it with libFuzzer;
// the test build links it with FuzzReplayMain.cpp, which feeds it the checked-in corpus.
//
// A target returns 0 for every input. A broken property is a programmer error and aborts through fuzzCheck, so
// both the fuzzer and the replay report it with the input that caused it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace bl::fuzz {

inline void fuzzCheck(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz property broken: %s\n", what);
  std::abort();
}

}  // namespace bl::fuzz

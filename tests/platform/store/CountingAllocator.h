#pragma once
// Counts heap allocations made through operator new on the current thread while a CountingAllocator lives.
// CountingAllocator.cpp replaces the global operator new and delete of the test binary for this.

#include <cstddef>

namespace bl::test {

class CountingAllocator {
 public:
  CountingAllocator();
  ~CountingAllocator();
  CountingAllocator(const CountingAllocator&) = delete;
  CountingAllocator& operator=(const CountingAllocator&) = delete;

  std::size_t count() const;
};

}  // namespace bl::test

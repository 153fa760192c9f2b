#pragma once
// Counts heap allocations made through operator new. Include the definitions once per benchmark binary by
// linking CountingAllocator.cpp; read the counter around the code under test.

#include <atomic>
#include <cstddef>

namespace bl::bench {

std::size_t allocationCount();

}  // namespace bl::bench

#pragma once
// Counts heap allocations: every malloc, calloc, realloc and aligned allocation of the process, whichever library
// makes it (operator new, aligned new, SQLite, the C library), so a frame that allocates cannot hide. Link
// CountingAllocator.cpp once into a binary; read the counter around the code under test. Every thread counts.
//
// Optimised builds replace the C allocator's entry points and forward to the C library's own allocator; sanitizer
// builds keep the sanitizer's allocator and count through its malloc hook.

#include <cstddef>

namespace bl::bench {

std::size_t allocationCount();

}  // namespace bl::bench

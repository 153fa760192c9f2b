/*
 * Replaces the global allocation functions with ones built on malloc that also count requests.
 * Constructing a CountingAllocator zeroes the thread's counter and switches counting on, each
 * operator new then adds one, and the destructor switches counting off. The object holds no state
 * of its own: all instances on a thread share the two variables below, so a second one started
 * inside the first resets its count and ends its counting.
 */
#include "tests/platform/store/CountingAllocator.h"

#include <cstdlib>
#include <new>

// Every form of operator new goes through allocate() and every delete through free(), so pairs always match
// (also under AddressSanitizer, which sees plain malloc and free).

namespace {

// Thread-local, so allocations made by other threads neither disturb a measurement nor need
// atomics here.
thread_local bool tCounting = false;
thread_local std::size_t tCount = 0;

// Counts the request before trying it, so a failed one counts too. Returns null on failure, which
// the nothrow forms pass on and allocateOrThrow() turns into an exception. Alignment 0 means the
// default one.
void* allocate(std::size_t size, std::size_t alignment = 0) noexcept {
  if (tCounting) ++tCount;
  // malloc(0) may return null, which would look like a failed allocation, while operator new must
  // give a non-null pointer even for zero bytes.
  if (size == 0) size = 1;
  if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
  // aligned_alloc expects a size that is a multiple of the alignment, so round up: 100 bytes at
  // alignment 64 become 163 / 64 * 64 = 128.
  return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

void* allocateOrThrow(std::size_t size, std::size_t alignment = 0) {
  void* memory = allocate(size, alignment);
  if (memory == nullptr) throw std::bad_alloc();
  return memory;
}

}  // namespace

namespace bl::test {
CountingAllocator::CountingAllocator() {
  tCount = 0;
  tCounting = true;
}
CountingAllocator::~CountingAllocator() { tCounting = false; }
std::size_t CountingAllocator::count() const { return tCount; }
}  // namespace bl::test

void* operator new(std::size_t size) { return allocateOrThrow(size); }
void* operator new[](std::size_t size) { return allocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return allocate(size, static_cast<std::size_t>(alignment));
}

// free() takes memory from both malloc and aligned_alloc, and ignores null, so the forms below can
// drop their size and alignment arguments.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }

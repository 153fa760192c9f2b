#include "bench/support/CountingAllocator.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace {
std::atomic<std::size_t> gAllocations{0};
void counted() { gAllocations.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

namespace bl::bench {
std::size_t allocationCount() { return gAllocations.load(std::memory_order_relaxed); }
}  // namespace bl::bench

#if defined(__SANITIZE_ADDRESS__)

// The sanitizer calls this for every allocation it makes, however it was asked for.
extern "C" void __sanitizer_malloc_hook(const volatile void*, std::size_t) { counted(); }

#else

// The C library's allocator under its own names. operator new (aligned or not) reaches the C library through
// malloc and aligned_alloc, so it is counted here once.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* memory);

void* malloc(std::size_t size) noexcept {
  counted();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
  counted();
  return __libc_calloc(count, size);
}
void* realloc(void* memory, std::size_t size) noexcept {
  counted();
  return __libc_realloc(memory, size);
}
void free(void* memory) noexcept { __libc_free(memory); }
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  counted();
  return __libc_memalign(alignment, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
  counted();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  counted();
  void* memory = __libc_memalign(alignment, size);
  if (memory == nullptr) return ENOMEM;
  *out = memory;
  return 0;
}
}

#endif

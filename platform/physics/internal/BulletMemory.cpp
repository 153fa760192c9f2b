#include "platform/physics/internal/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace bl::physics_detail {

namespace {

constexpr std::size_t kSmallest = 16;
constexpr int kClasses = std::countr_zero(kLargestPooled) - std::countr_zero(kSmallest) + 1;
constexpr std::uint32_t kLarge = 0xFFFFFFFFu;

// In front of every block, keeping the block as aligned as malloc's own.
struct alignas(std::max_align_t) Header {
  union {
    Header* next;  // while the block is in its class's free list
    std::uint32_t sizeClass;
  };
};

struct Pool {
  std::mutex lock;
  std::array<Header*, kClasses> free{};
  BulletMemoryStats stats;
};

Pool& pool() {
  // Never destroyed: Bullet objects with static storage may free after exit's destructors ran.
  static Pool* const instance = new Pool;
  return *instance;
}

int classOf(std::size_t size) {
  const std::size_t rounded = std::bit_ceil(std::max(size, kSmallest));
  return std::countr_zero(rounded) - std::countr_zero(kSmallest);
}

void* allocate(std::size_t size) {
  Pool& p = pool();
  if (size > kLargestPooled) {
    auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + size));
    if (header == nullptr) return nullptr;
    header->sizeClass = kLarge;
    std::lock_guard guard(p.lock);
    ++p.stats.large;
    return header + 1;
  }
  const int sizeClass = classOf(size);
  Header* header = nullptr;
  {
    std::lock_guard guard(p.lock);
    header = p.free[static_cast<std::size_t>(sizeClass)];
    if (header != nullptr) {
      p.free[static_cast<std::size_t>(sizeClass)] = header->next;
      ++p.stats.reused;
    } else {
      ++p.stats.fromSystem;
    }
  }
  if (header == nullptr) {
    header = static_cast<Header*>(std::malloc(sizeof(Header) + (kSmallest << sizeClass)));
    if (header == nullptr) return nullptr;
  }
  header->sizeClass = static_cast<std::uint32_t>(sizeClass);
  return header + 1;
}

void release(void* memory) {
  if (memory == nullptr) return;
  Header* header = static_cast<Header*>(memory) - 1;
  if (header->sizeClass == kLarge) {
    std::free(header);
    return;
  }
  const auto sizeClass = static_cast<std::size_t>(header->sizeClass);
  Pool& p = pool();
  std::lock_guard guard(p.lock);
  header->next = p.free[sizeClass];
  p.free[sizeClass] = header;
}

// Bullet aligns within what this hands out (its default aligned allocator sits on top of these two).
const bool installed = [] {
  (void)pool();
  btAlignedAllocSetCustom(allocate, release);
  return true;
}();

}  // namespace

bool bulletMemoryInstalled() { return installed; }

BulletMemoryStats bulletMemoryStats() {
  Pool& p = pool();
  std::lock_guard guard(p.lock);
  return p.stats;
}

}  // namespace bl::physics_detail

#include "platform/physics/internal/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace bl::physics_detail {

namespace {

// Classes: every 16 bytes up to 1 KB (most of Bullet's blocks: nodes, proxies, shapes, objects), then four to each
// doubling up to kLargestPooled, so that a block wastes little beyond the C allocator's own rounding.
constexpr std::size_t kFineLimit = 1024;
constexpr std::size_t kFineStep = 16;
constexpr int kFineClasses = static_cast<int>(kFineLimit / kFineStep);
constexpr int kFirstCoarseShift = std::countr_zero(kFineLimit);
constexpr int kClasses = kFineClasses + (std::countr_zero(kLargestPooled) - kFirstCoarseShift) * 4;
constexpr std::uint32_t kLarge = 0xFFFFFFFFu;

// In front of every block. Bullet aligns its own blocks inside what it is given, so 8 bytes do.
struct Header {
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

// The class of a block of `total` bytes (header included), 0 < total <= kLargestPooled.
int classOf(std::size_t total) {
  if (total <= kFineLimit) return static_cast<int>((total + kFineStep - 1) / kFineStep) - 1;
  const int shift = std::bit_width(total - 1) - 1;  // total is in (2^shift, 2^(shift + 1)]
  const std::size_t base = std::size_t{1} << shift;
  const std::size_t step = base / 4;
  const auto quarter = static_cast<int>((total - base + step - 1) / step);  // 1 to 4
  return kFineClasses + (shift - kFirstCoarseShift) * 4 + quarter - 1;
}

std::size_t bytesOf(int sizeClass) {
  if (sizeClass < kFineClasses) return static_cast<std::size_t>(sizeClass + 1) * kFineStep;
  const int coarse = sizeClass - kFineClasses;
  const std::size_t base = std::size_t{1} << (kFirstCoarseShift + coarse / 4);
  return base + static_cast<std::size_t>(coarse % 4 + 1) * (base / 4);
}

void* allocate(std::size_t size) {
  Pool& p = pool();
  const std::size_t total = sizeof(Header) + size;
  if (total > kLargestPooled) {
    auto* header = static_cast<Header*>(std::malloc(total));
    if (header == nullptr) return nullptr;
    header->sizeClass = kLarge;
    std::lock_guard guard(p.lock);
    ++p.stats.large;
    return header + 1;
  }
  const int sizeClass = classOf(total);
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
    header = static_cast<Header*>(std::malloc(bytesOf(sizeClass)));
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

std::size_t pooledBlockBytes(std::size_t size) { return bytesOf(classOf(sizeof(Header) + size)); }

bool bulletMemoryInstalled() { return installed; }

BulletMemoryStats bulletMemoryStats() {
  Pool& p = pool();
  std::lock_guard guard(p.lock);
  return p.stats;
}

}  // namespace bl::physics_detail

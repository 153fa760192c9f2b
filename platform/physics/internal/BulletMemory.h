#pragma once
// Internal: the memory Bullet works in. Bullet allocates and frees small blocks whenever pairs, contacts and proxies
// come and go (a car passing the bus, a rock let go, a trailer hitched), so left to the C allocator a level in play
// keeps allocating. Its blocks are kept per size class when freed and handed out again: once a level
// has seen its busiest moment, Bullet takes nothing more from the C allocator. Blocks over kLargestPooled bytes go
// straight to it. Pooled blocks are never returned to the system (the pool's peak is Bullet's peak, a few MB).
//
// Installed before main (Bullet allocates nothing before then), for every thread: the pool takes a lock.

#include <cstddef>

namespace bl::physics_detail {

inline constexpr std::size_t kLargestPooled = 64 * 1024;

struct BulletMemoryStats {
  std::size_t fromSystem = 0;  // blocks taken from the C allocator, pooled sizes only
  std::size_t reused = 0;      // blocks handed out again from the pool
  std::size_t large = 0;       // blocks over kLargestPooled, passed through
};

// The bytes the pool takes from the C allocator for a request of `size` bytes (its own header included), for
// size <= kLargestPooled - 8: within 16 bytes of it up to 1 KB, within a quarter above.
std::size_t pooledBlockBytes(std::size_t size);

// Whether Bullet's allocations go through the pool (always true once static initialisation is done).
bool bulletMemoryInstalled();
BulletMemoryStats bulletMemoryStats();

}  // namespace bl::physics_detail

/*
 * Checks that allocationCount() goes up by one for each way of taking heap memory, and not at all
 * when no memory is taken. The tests read the counter before and after the work and compare the
 * difference, since allocations made earlier in the process are already in it.
 */
#include "bench/support/CountingAllocator.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>

namespace {

using bl::bench::allocationCount;

// Keeps the compiler from dropping an allocation whose memory is never used.
template <class T>
T* escape(T* memory) {
  asm volatile("" : : "g"(memory) : "memory");
  return memory;
}

// Each way a library can take memory from the heap counts once.
TEST(CountingAllocator, CountsEveryWayOfAllocating) {
  // An alignment of 64 is above what plain operator new guarantees on common platforms, so new
  // Aligned() picks the aligned overload.
  struct alignas(64) Aligned {
    char bytes[64];
  };
  const struct {
    const char* name;
    std::function<void()> allocateAndFree;
  } cases[] = {
      {"malloc", [] { std::free(escape(std::malloc(24))); }},
      {"calloc", [] { std::free(escape(std::calloc(3, 8))); }},
      {"realloc of nothing", [] { std::free(escape(std::realloc(nullptr, 24))); }},
      {"aligned_alloc", [] { std::free(escape(std::aligned_alloc(64, 128))); }},
      {"operator new", [] { delete escape(new int(7)); }},
      {"aligned operator new", [] { delete escape(new Aligned()); }},
      {"array new", [] { delete[] escape(new int[9]); }},
  };
  for (const auto& c : cases) {
    // Read once the table exists, so that building its std::function objects can't enter the
    // difference.
    const std::size_t before = allocationCount();
    c.allocateAndFree();
    // Exactly 1 also rules out double counting: a counted free, or an operator new counted again
    // in a malloc beneath it, would give 2.
    EXPECT_EQ(allocationCount() - before, 1u) << c.name;
  }
}

TEST(CountingAllocator, CountsAGrowingRealloc) {
  void* memory = std::malloc(16);
  const std::size_t before = allocationCount();
  memory = escape(std::realloc(escape(memory), 1 << 20));
  EXPECT_EQ(allocationCount() - before, 1u);
  std::free(memory);
}

// SQLite takes its memory straight from malloc, never through operator new.
TEST(CountingAllocator, CountsWhatACLibraryAllocates) {
  const std::size_t before = allocationCount();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE t (k TEXT PRIMARY KEY, v INTEGER)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  EXPECT_GT(allocationCount() - before, 0u);
}

TEST(CountingAllocator, NothingAllocatedCountsNothing) {
  // Built before the count is read, so only the edits are measured.
  std::string small = "clock";
  const std::size_t before = allocationCount();
  small[0] = 'C';
  small += "!";  // within the small-string buffer
  EXPECT_EQ(allocationCount() - before, 0u);
}

}  // namespace

#pragma once
// Cash: the one way the game reads and changes the cash balance, the int under "XP".
//
// The balance always lies within 0 and INT_MAX: additions saturate there instead of wrapping, so a balance at the
// largest int stays there when cash is added, and a negative stored balance (a damaged or hand-edited save) reads
// as 0 with a log line. Reads never write; add writes the corrected sum. Main thread only.

#include <climits>
#include <cstdint>

namespace bl {

class Store;

namespace cash {

// balance + amount, held within 0 and INT_MAX. amount may be negative (a penalty); a negative balance counts as 0.
constexpr int addSaturated(int balance, int amount) {
  const std::int64_t sum = static_cast<std::int64_t>(balance < 0 ? 0 : balance) + amount;
  if (sum < 0) return 0;
  if (sum > INT_MAX) return INT_MAX;
  return static_cast<int>(sum);
}

// The stored balance; a negative stored value reads as 0 and logs.
int balance(const Store& store);

// Adds amount to the stored balance (saturating, see addSaturated) and returns the new balance.
int add(Store& store, int amount);

}  // namespace cash
}  // namespace bl

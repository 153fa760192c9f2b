// The balance arithmetic: additions saturate within 0 and INT_MAX, and a negative stored balance reads as 0.

#include <gtest/gtest.h>

#include <climits>

#include "platform/store/Store.h"
#include "state/Cash.h"
#include "state/PrefKeys.h"

namespace bl {
namespace {

TEST(CashTest, AdditionsSaturateWithinZeroAndTheLargestInt) {
  struct Case {
    int balance;
    int amount;
    int expected;
  };
  const Case cases[] = {
      {1000, 300, 1300},
      {0, 0, 0},
      {INT_MAX, 300, INT_MAX},        // at the largest int it stays there
      {INT_MAX - 100, 300, INT_MAX},  // would pass it
      {INT_MAX - 300, 300, INT_MAX},  // reaches it exactly
      {INT_MAX, INT_MAX, INT_MAX},
      {30, -50, 0},  // a penalty never takes the balance below 0
      {INT_MAX, -50, INT_MAX - 50},
      {-20, 300, 300},  // a negative balance counts as 0
      {INT_MIN, 300, 300},
      {INT_MIN, INT_MIN, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.balance) + " + " + std::to_string(c.amount));
    EXPECT_EQ(cash::addSaturated(c.balance, c.amount), c.expected);
  }
}

TEST(CashTest, TheStoredBalanceReadsNegativeAsZeroAndAddWritesTheSaturatedSum) {
  struct Case {
    int stored;  // INT_MIN + 1: absent
    int amount;
    int read;
    int after;
  };
  constexpr int kAbsent = INT_MIN + 1;
  const Case cases[] = {
      {kAbsent, 300, 0, 300},
      {1000, 300, 1000, 1300},
      {-5, 600, 0, 600},
      {INT_MAX, 1500, INT_MAX, INT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    auto store = Store::inMemory();
    if (c.stored != kAbsent) store->setInt(keys::kXp, c.stored);
    EXPECT_EQ(cash::balance(*store), c.read);
    EXPECT_EQ(store->getInt(keys::kXp, kAbsent), c.stored) << "reading wrote";
    EXPECT_EQ(cash::add(*store, c.amount), c.after);
    EXPECT_EQ(store->getInt(keys::kXp, 0), c.after);
  }
}

}  // namespace
}  // namespace bl

/*
 * Works on the one stored int; add goes through balance first, so a stored -50 plus 20 is written
 * as 20, not as -30.
 */
#include "state/Cash.h"

#include "platform/core/Log.h"
#include "platform/store/Store.h"
#include "state/PrefKeys.h"

namespace bl::cash {

int balance(const Store& store) {
  const int stored = store.getInt(keys::kXp, keys::kXpDefault);
  if (stored >= 0) return stored;
  log::warn("\"XP\" holds {}, below 0; the balance reads as 0", stored);
  return 0;
}

int add(Store& store, int amount) {
  const int total = addSaturated(balance(store), amount);
  store.setInt(keys::kXp, total);
  return total;
}

}  // namespace bl::cash

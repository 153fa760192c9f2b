// Subscriptions end with their connection, and raising stays safe while subscribers come and go.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Signal.h"

namespace bl {
namespace {

TEST(SignalTest, CallsSubscribersInOrderUntilTheirConnectionEnds) {
  Signal<int> signal;
  std::vector<std::string> calls;
  Connection first = signal.connect([&](int v) { calls.push_back("first " + std::to_string(v)); });
  {
    // This connection lives only in the block, so its destructor ends the subscription before
    // raise(2).
    Connection second = signal.connect([&](int v) { calls.push_back("second " + std::to_string(v)); });
    signal.raise(1);
  }
  signal.raise(2);
  // An explicit disconnect does what the destructor did for the second subscriber, so raise(3)
  // reaches nobody.
  first.disconnect();
  signal.raise(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1", "first 2"}));
  EXPECT_EQ(signal.subscriberCount(), 0u);
}

TEST(SignalTest, MovedConnectionKeepsTheSubscription) {
  Signal<> signal;
  int calls = 0;
  Connection outer;
  {
    Connection inner = signal.connect([&] { ++calls; });
    // The moved-from inner is destroyed right after this, and its destructor must not end the
    // subscription that outer now holds.
    outer = std::move(inner);
  }
  signal.raise();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(outer.connected());
}

TEST(SignalTest, SubscribersAddedOrRemovedWhileRaisingTakeEffectSafely) {
  Signal<> signal;
  std::vector<std::string> calls;
  // Keeps the connections made inside the callback; dropped there, each would end its subscription
  // at once.
  std::vector<Connection> late;
  Connection victim;
  Connection killer = signal.connect([&] {
    calls.push_back("killer");
    victim.disconnect();  // a later subscriber of this same raise
    // A subscriber added during a raise is first called by the next one, so the first raise
    // records the killer alone.
    late.push_back(signal.connect([&] { calls.push_back("late"); }));
  });
  victim = signal.connect([&] { calls.push_back("victim"); });
  signal.raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"killer"}));
  calls.clear();
  // Otherwise the second raise would call the killer again and add one more late subscriber.
  killer.disconnect();
  signal.raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

TEST(SignalTest, SubscriberMayEndItsOwnSubscriptionOrTheSignal) {
  auto signal = std::make_unique<Signal<>>();
  int calls = 0;
  Connection self;
  self = signal->connect([&] {
    ++calls;
    // The subscription ends while its own callback is running, and the raise must still go on to
    // the next subscriber.
    self.disconnect();
  });
  // Connected after self and so called after it: the signal is destroyed in the middle of its own
  // raise.
  Connection destroyer = signal->connect([&] { signal.reset(); });
  signal->raise();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(signal, nullptr);
  EXPECT_FALSE(destroyer.connected());  // outlived its signal: does nothing, also when it ends
}

TEST(SignalTest, ConnectionsThatOutliveTheirSignalStaySafe) {
  // Declared outside the block so that both are still there when the signal is destroyed.
  Connection kept;
  Connection assigned;
  {
    Signal<int> signal;
    kept = signal.connect([](int) {});
    assigned = signal.connect([](int) {});
    EXPECT_EQ(signal.subscriberCount(), 2u);
  }
  EXPECT_FALSE(kept.connected());
  // The signal is gone, so there is nothing to unsubscribe from and its memory must not be
  // touched.
  kept.disconnect();
  Signal<int> next;
  int calls = 0;
  assigned = next.connect([&](int) { ++calls; });  // ends the orphan, then holds the new one
  next.raise(1);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(assigned.connected());
}

}  // namespace
}  // namespace bl

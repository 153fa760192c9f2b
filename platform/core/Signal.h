#pragma once
// Signal<Args...>: subscribers called in the order they subscribed. connect() returns a Connection that
// unsubscribes in its destructor, so a subscription ends with whoever holds it. Every scoped subscription of the
// engine and the game is a Connection: a signal's, an immediate drawer's (UiSystem), a facade's attachment
// (Attachment.h). Anything else that hands out subscriptions implements ConnectionTarget.
//
// Contract
// - A subscriber connected while the signal is being raised is first called by the next raise; one disconnected
//   while it is being raised is not called after its disconnect. A subscriber may destroy the signal's owner.
// - A Connection may outlive its Signal; it then does nothing.
// - raise() allocates nothing; connect() does.
// - Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace bl {

// What a Connection ends. Held by shared_ptr by its owner; connections keep only a weak_ptr, so one that outlives
// its target does nothing. disconnect() may be called while the target is dispatching and must then defer erasing.
class ConnectionTarget {
 public:
  virtual ~ConnectionTarget() = default;
  virtual void disconnect(std::uint64_t id) = 0;
  virtual bool isConnected(std::uint64_t id) const = 0;
};

class [[nodiscard]] Connection {
 public:
  Connection() = default;
  // For a ConnectionTarget's own subscribe operation; id 0 means none.
  Connection(std::weak_ptr<ConnectionTarget> target, std::uint64_t id) : core_(std::move(target)), id_(id) {}
  ~Connection() { disconnect(); }
  Connection(Connection&& other) noexcept : core_(std::move(other.core_)), id_(std::exchange(other.id_, 0)) {}
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      disconnect();
      core_ = std::move(other.core_);
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void disconnect() {
    if (auto core = core_.lock(); core != nullptr && id_ != 0) core->disconnect(id_);
    core_.reset();
    id_ = 0;
  }
  bool connected() const {
    auto core = core_.lock();
    return core != nullptr && id_ != 0 && core->isConnected(id_);
  }

 private:
  std::weak_ptr<ConnectionTarget> core_;
  std::uint64_t id_ = 0;
};

template <class... Args>
class Signal {
 public:
  using Slot = std::function<void(Args...)>;

  Signal() : core_(std::make_shared<Core>()) {}
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  Connection connect(Slot slot) {
    Core& core = *core_;
    const std::uint64_t id = core.nextId++;
    // Appending to the list being walked would move the slot that is running.
    (core.raising > 0 ? core.incoming : core.slots).push_back({id, std::move(slot), true});
    return Connection(core_, id);
  }

  void raise(Args... args) const {
    const std::shared_ptr<Core> hold = core_;  // a subscriber may destroy this signal
    Core& core = *hold;
    ++core.raising;
    for (std::size_t i = 0; i < core.slots.size(); ++i) {
      if (core.slots[i].live) core.slots[i].call(args...);
    }
    if (--core.raising == 0) core.settle();
  }

  std::size_t subscriberCount() const { return core_->liveCount(); }

 private:
  struct Entry {
    std::uint64_t id;
    Slot call;
    bool live;
  };
  struct Core final : ConnectionTarget {
    std::vector<Entry> slots;
    std::vector<Entry> incoming;
    std::uint64_t nextId = 1;
    int raising = 0;
    bool hasDead = false;

    void disconnect(std::uint64_t id) override {
      for (auto* list : {&slots, &incoming}) {
        for (Entry& entry : *list) {
          if (entry.id == id && entry.live) {
            entry.live = false;
            hasDead = true;
          }
        }
      }
      if (raising == 0) settle();
    }
    bool isConnected(std::uint64_t id) const override {
      for (const auto* list : {&slots, &incoming}) {
        for (const Entry& entry : *list) {
          if (entry.id == id) return entry.live;
        }
      }
      return false;
    }
    std::size_t liveCount() const {
      std::size_t count = 0;
      for (const auto* list : {&slots, &incoming}) {
        for (const Entry& entry : *list) count += entry.live ? 1 : 0;
      }
      return count;
    }
    void settle() {
      if (hasDead) {
        std::erase_if(slots, [](const Entry& entry) { return !entry.live; });
        std::erase_if(incoming, [](const Entry& entry) { return !entry.live; });
        hasDead = false;
      }
      for (Entry& entry : incoming) slots.push_back(std::move(entry));
      incoming.clear();
    }
  };

  std::shared_ptr<Core> core_;
};

}  // namespace bl

#pragma once
// AttachmentPoint: where a process-wide facade (the game's advert and analytics facades) is attached to a service
// that lives shorter than the process. attach() returns the Connection that detaches; attaching again replaces the
// earlier attachment, whose Connection then does nothing (a test fixture's late guard must not detach the next
// fixture's service). The point may be destroyed before its connections (static destruction): they then do nothing.
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "platform/core/Signal.h"

namespace bl {

class AttachmentPoint {
 public:
  // detach runs when the live attachment ends (its Connection disconnects or is destroyed).
  explicit AttachmentPoint(std::function<void()> detach) : state_(std::make_shared<State>(std::move(detach))) {}
  AttachmentPoint(const AttachmentPoint&) = delete;
  AttachmentPoint& operator=(const AttachmentPoint&) = delete;

  // Marks a new attachment live; the caller has already pointed the facade at its service.
  [[nodiscard]] Connection attach() { return Connection(state_, state_->live = ++state_->issued); }
  // Forgets the live attachment without detaching (the facade's own reset already cleared it).
  void forget() { state_->live = 0; }
  bool attached() const { return state_->live != 0; }

 private:
  struct State final : ConnectionTarget {
    explicit State(std::function<void()> d) : detach(std::move(d)) {}
    void disconnect(std::uint64_t id) override {
      if (id != live) return;  // a replaced attachment has nothing left to undo
      live = 0;
      detach();
    }
    bool isConnected(std::uint64_t id) const override { return id == live; }

    std::function<void()> detach;
    std::uint64_t issued = 0;
    std::uint64_t live = 0;
  };
  std::shared_ptr<State> state_;
};

}  // namespace bl

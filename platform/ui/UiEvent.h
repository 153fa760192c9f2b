#pragma once
// UiEvent: a list of handlers a widget calls in order (a button's click handlers, an event trigger's entries).
// A handler added with an owner (a component whose member it calls) is skipped once the owner is destroyed, so a
// button that outlives the script it calls is safe. Handlers may add or clear handlers while the list runs: added
// ones run from the next call, a clear stops the current one. The list owns its handlers' connections to a Signal
// (platform/core/Signal.h), which gives it those rules.

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Signal.h"

namespace bl {

template <class... Args>
class UiEvent {
 public:
  void add(std::function<void(Args...)> handler) { connections_.push_back(signal_.connect(std::move(handler))); }
  void add(const Object& owner, std::function<void(Args...)> handler) {
    std::weak_ptr<char> life = owner.lifeToken();
    add([life = std::move(life), handler = std::move(handler)](Args... args) {
      if (!life.expired()) handler(args...);
    });
  }
  template <class T>
  void add(T& owner, void (T::*method)(Args...)) {
    add(static_cast<const Object&>(owner), [&owner, method](Args... args) { (owner.*method)(args...); });
  }
  void clear() { connections_.clear(); }
  std::size_t size() const { return connections_.size(); }

  void invoke(Args... args) { signal_.raise(args...); }

 private:
  Signal<Args...> signal_;
  std::vector<Connection> connections_;
};

}  // namespace bl

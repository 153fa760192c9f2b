#pragma once
// UiEvent: a list of handlers a widget calls in order (a button's click handlers, an event trigger's entries).
// A handler added with an owner (a component whose member it calls) is skipped once the owner is destroyed, so a
// button that outlives the script it calls is safe. Handlers may add or clear handlers while the list runs: added
// ones run from the next call, a clear stops the current one.

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Handle.h"

namespace bl {

template <class... Args>
class UiEvent {
 public:
  void add(std::function<void(Args...)> handler) {
    handlers_.push_back({{}, false, std::make_shared<const Handler>(std::move(handler))});
  }
  void add(const Object& owner, std::function<void(Args...)> handler) {
    handlers_.push_back({owner.lifeToken(), true, std::make_shared<const Handler>(std::move(handler))});
  }
  template <class T>
  void add(T& owner, void (T::*method)(Args...)) {
    add(static_cast<const Object&>(owner), [&owner, method](Args... args) { (owner.*method)(args...); });
  }
  void clear() { handlers_.clear(); }
  std::size_t size() const { return handlers_.size(); }

  void invoke(Args... args) {
    const std::size_t count = handlers_.size();
    for (std::size_t i = 0; i < count && i < handlers_.size(); ++i) {
      const Entry& entry = handlers_[i];
      if (entry.owned && entry.owner.expired()) continue;
      const std::shared_ptr<const Handler> handler = entry.handler;  // the list may change while it runs
      (*handler)(args...);
    }
  }

 private:
  using Handler = std::function<void(Args...)>;
  struct Entry {
    std::weak_ptr<char> owner;
    bool owned;
    std::shared_ptr<const Handler> handler;
  };
  std::vector<Entry> handlers_;
};

}  // namespace bl

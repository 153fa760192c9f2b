#pragma once
// Services: the engine's registry of subsystems that components reach by type (the store, the physics world, the
// input, the audio mixer...). Not owned: the application provides them and keeps them alive longer than the Engine.

#include <typeinfo>
#include <vector>

#include "platform/core/Assert.h"

namespace bl {

class Services {
 public:
  template <class T>
  void provide(T* service) {
    if (Entry* entry = find(typeid(T))) {
      entry->pointer = service;
    } else {
      entries_.push_back({&typeid(T), service});
    }
    misses_.clear();
  }
  // Null when not provided.
  template <class T>
  T* get() const {
    const Entry* entry = find(typeid(T));
    return entry != nullptr ? static_cast<T*>(entry->pointer) : nullptr;
  }
  template <class T>
  T& require() const {
    T* service = get<T>();
    BL_ASSERT(service != nullptr, "a required service was not provided");
    return *service;
  }

 private:
  struct Entry {
    const std::type_info* type;
    void* pointer;
  };

  // Components ask every frame: the type_info's address finds a service without the name comparisons of ==, which
  // still decides when the address differs (a type seen through another shared object).
  // A type asked for and not provided (headless, the overlay target) is remembered until the next provide, so that
  // asking for it every frame compares no names.
  const Entry* find(const std::type_info& type) const {
    for (const Entry& e : entries_) {
      if (e.type == &type) return &e;
    }
    for (const std::type_info* missing : misses_) {
      if (missing == &type) return nullptr;
    }
    for (const Entry& e : entries_) {
      if (*e.type == type) return &e;
    }
    misses_.push_back(&type);
    return nullptr;
  }
  Entry* find(const std::type_info& type) { return const_cast<Entry*>(static_cast<const Services*>(this)->find(type)); }

  std::vector<Entry> entries_;
  mutable std::vector<const std::type_info*> misses_;
};

}  // namespace bl

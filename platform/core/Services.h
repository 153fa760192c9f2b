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
      return;
    }
    entries_.push_back({&typeid(T), service});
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
  const Entry* find(const std::type_info& type) const {
    for (const Entry& e : entries_) {
      if (e.type == &type) return &e;
    }
    for (const Entry& e : entries_) {
      if (*e.type == type) return &e;
    }
    return nullptr;
  }
  Entry* find(const std::type_info& type) { return const_cast<Entry*>(static_cast<const Services*>(this)->find(type)); }

  std::vector<Entry> entries_;
};

}  // namespace bl

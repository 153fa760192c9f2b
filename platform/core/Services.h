#pragma once
// Services: the engine's registry of subsystems that components reach by type (the store, the physics world, the
// input, the audio mixer...). Not owned: the application provides them and keeps them alive longer than the Engine.

#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/Assert.h"

namespace bl {

class Services {
 public:
  template <class T>
  void provide(T* service) {
    for (auto& [type, pointer] : entries_) {
      if (type == std::type_index(typeid(T))) {
        pointer = service;
        return;
      }
    }
    entries_.emplace_back(std::type_index(typeid(T)), service);
  }
  // Null when not provided.
  template <class T>
  T* get() const {
    for (const auto& [type, pointer] : entries_) {
      if (type == std::type_index(typeid(T))) return static_cast<T*>(pointer);
    }
    return nullptr;
  }
  template <class T>
  T& require() const {
    T* service = get<T>();
    BL_ASSERT(service != nullptr, "a required service was not provided");
    return *service;
  }

 private:
  std::vector<std::pair<std::type_index, void*>> entries_;
};

}  // namespace bl

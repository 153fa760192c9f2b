#pragma once
// Weak handles: what is kept across frames points at its target through a handle, which reads null once the target
// has been destroyed (destruction happens at the end of the frame in which destroy was requested).

#include <memory>
#include <type_traits>

namespace bl {

// Base of everything a handle can point at. The token dies with the object; handles watch it.
class Object {
 public:
  Object() : life_(std::make_shared<char>(0)) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<char>& lifeToken() const { return life_; }

 private:
  std::shared_ptr<char> life_;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): `field = nullptr` reads naturally
  Handle(T* target) {        // NOLINT(google-explicit-constructor)
    if (target != nullptr) {
      target_ = target;
      life_ = target->lifeToken();
    }
  }
  Handle(T& target) : Handle(&target) {}  // NOLINT(google-explicit-constructor)

  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) : Handle(other.get()) {}  // NOLINT(google-explicit-constructor)

  // Null once the target is gone. Check it every frame you use it.
  T* get() const { return life_.expired() ? nullptr : target_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool valid() const { return get() != nullptr; }

  friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }

 private:
  T* target_ = nullptr;
  std::weak_ptr<char> life_;
};

}  // namespace bl

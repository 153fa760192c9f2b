#pragma once
// Result<T>: a value or a message saying what went wrong and where. Status is Result<void>.
// Messages name the thing and the place, e.g. `levels/chapter0.json: level 2: "timeLimit" is missing`.

#include <optional>
#include <string>
#include <utility>

#include "platform/core/Assert.h"

namespace bl {

struct Error {
  std::string message;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT(google-explicit-constructor): reads as `return value;`
  Result(Error error) : error_(std::move(error.message)) {}  // NOLINT(google-explicit-constructor)

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }

  T& value() & {
    BL_ASSERT(ok(), "value() of a failed Result");
    return *value_;
  }
  const T& value() const& {
    BL_ASSERT(ok(), "value() of a failed Result");
    return *value_;
  }
  T&& value() && {
    BL_ASSERT(ok(), "value() of a failed Result");
    return std::move(*value_);
  }
  T valueOr(T fallback) const { return ok() ? *value_ : std::move(fallback); }
  const std::string& error() const { return error_; }

 private:
  std::optional<T> value_;
  std::string error_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : failed_(true), error_(std::move(error.message)) {}  // NOLINT(google-explicit-constructor)

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const std::string& error() const { return error_; }

 private:
  bool failed_ = false;
  std::string error_;
};

using Status = Result<void>;

inline Error fail(std::string message) { return Error{std::move(message)}; }

}  // namespace bl

#pragma once
// A value or a failure text. Commands answer failure texts, so the core reports them the same way.
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace zembrola {

struct Failure {
  std::string text;
};

template <typename T>
class [[nodiscard]] Outcome {
 public:
  Outcome(T value) : m_state(std::move(value)) {}
  Outcome(Failure failure) : m_state(std::move(failure)) {}

  [[nodiscard]] bool ok() const { return m_state.index() == 0; }
  explicit operator bool() const { return ok(); }
  [[nodiscard]] T& value() { return std::get<0>(m_state); }
  [[nodiscard]] const T& value() const { return std::get<0>(m_state); }
  [[nodiscard]] const std::string& error() const { return std::get<1>(m_state).text; }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() { return value(); }

 private:
  std::variant<T, Failure> m_state;
};

struct Done {};

// Success without a value.
using Status = Outcome<Done>;
inline Status succeeded() { return Done{}; }

}  // namespace zembrola

#pragma once

#include <functional>
#include <type_traits>
#include <utility>

// An event its owner binds to a handler. Raising an unbound event does
// nothing and answers the result type's zero value, so an unbound Boolean
// event answers false.
template <typename Signature>
class Event;

template <typename R, typename... Args>
class Event<R(Args...)> {
 public:
  using Handler = std::function<R(Args...)>;

  void Bind(Handler handler) { handler_ = std::move(handler); }
  void Unbind() { handler_ = nullptr; }
  bool IsBound() const { return static_cast<bool>(handler_); }

  R operator()(Args... args) const {
    if (!handler_) {
      if constexpr (std::is_void_v<R>) {
        return;
      } else {
        return R{};
      }
    }
    // A copy keeps the handler alive if it rebinds the event while running.
    Handler h = handler_;
    return h(std::forward<Args>(args)...);
  }

 private:
  Handler handler_;
};

#pragma once

#include <utility>

#include "platform/vcl/Object.h"

template <class Signature>
class TMethod;

// A method pointer: an object and one of its member functions. Two method pointers are equal when they name
// the same member of the same object, so callbacks can be found and removed by the method that was added.
template <class R, class... Args>
class TMethod<R(Args...)> {
 public:
  using TCode = R (*)(void* data, Args... args);

  TMethod() = default;

  template <auto Member, class C>
  static TMethod Of(C* object) {
    return TMethod(&Call<Member, C>, object);
  }

  explicit operator bool() const { return Code != nullptr; }
  R operator()(Args... args) const { return Code(Data, std::forward<Args>(args)...); }
  bool operator==(const TMethod&) const = default;

  // The object the method is called on: events that point into a component are cleared with it.
  void* Object() const { return Data; }

 private:
  TMethod(TCode code, void* data) : Code(code), Data(data) {}

  // One instance of this function exists per member, so its address identifies the member.
  template <auto Member, class C>
  static R Call(void* data, Args... args) {
    return (static_cast<C*>(data)->*Member)(std::forward<Args>(args)...);
  }

  TCode Code = nullptr;
  void* Data = nullptr;
};

using TNotifyEvent = TMethod<void(TObject* sender)>;

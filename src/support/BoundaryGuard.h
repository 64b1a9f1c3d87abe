#pragma once

#include <string_view>
#include <type_traits>
#include <utility>

// One guard for every C boundary: the plug-in's entry and table of operations, the tables and exports of
// the host installation's libraries, and the animation timer's calls into its callbacks. No exception may
// cross such a call, so the guard keeps it on this side, answers the operation's neutral result and writes
// "<operation> failed: <what()>" to the platform's debug output, so that a failure is never silent. The
// path that succeeds costs nothing beyond the call: nothing is built or allocated until an exception is
// caught.
namespace BoundaryGuard {

// Writes the exception being handled to the debug output; call it from a catch block. It never throws: a
// line that cannot be built (memory running out) is dropped.
void ReportCaughtException(std::string_view operation) noexcept;

// The qualified name of a member function, "TTestPlug::ParamOperation", as the compiler spells the
// template argument.
template <auto Member>
constexpr std::string_view MemberName() {
  const std::string_view signature = __PRETTY_FUNCTION__;
  const std::string_view marker = "Member = &";
  const size_t start = signature.find(marker);
  if (start == std::string_view::npos) return signature;
  const std::string_view name = signature.substr(start + marker.size());
  return name.substr(0, name.find_first_of(";]"));
}

// The result of an operation that failed: Result{} for nullptr; the value of Neutral called with the
// operation's arguments when it is a function; otherwise Neutral itself.
template <class Result, auto Neutral, class... Arguments>
Result NeutralResult([[maybe_unused]] Arguments... arguments) {
  if constexpr (std::is_void_v<Result>) {
    return;
  } else if constexpr (std::is_null_pointer_v<decltype(Neutral)>) {
    return Result{};
  } else if constexpr (std::is_invocable_r_v<Result, decltype(Neutral), Arguments...>) {
    return Neutral(arguments...);
  } else {
    return static_cast<Result>(Neutral);
  }
}

template <class Member>
struct TMemberTraits;

template <class Object, class Result, class... Arguments>
struct TMemberTraits<Result (Object::*)(Arguments...)> {
  using Signature = Result(Arguments...);
};
template <class Object, class Result, class... Arguments>
struct TMemberTraits<Result (Object::*)(Arguments...) const> {
  using Signature = Result(Arguments...);
};
template <class Object, class Result, class... Arguments>
struct TMemberTraits<Result (Object::*)(Arguments...) noexcept> {
  using Signature = Result(Arguments...);
};
template <class Object, class Result, class... Arguments>
struct TMemberTraits<Result (Object::*)(Arguments...) const noexcept> {
  using Signature = Result(Arguments...);
};

template <class Resolve>
struct TResolveTraits;

template <class Object, class Handle>
struct TResolveTraits<Object* (*)(Handle*)> {
  using THandle = Handle;
};
template <class Object, class Handle>
struct TResolveTraits<Object* (*)(Handle*) noexcept> {
  using THandle = Handle;
};

template <auto Member, auto Resolve, auto Neutral, class Handle, class Signature>
struct TSlot;

template <auto Member, auto Resolve, auto Neutral, class Handle, class Result, class... Arguments>
struct TSlot<Member, Resolve, Neutral, Handle, Result(Arguments...)> {
  static Result Call(Handle* self, Arguments... arguments) noexcept {
    try {
      if (auto* object = Resolve(self)) return (object->*Member)(arguments...);
    } catch (...) {
      ReportCaughtException(MemberName<Member>());
    }
    return NeutralResult<Result, Neutral>(arguments...);
  }
};

}  // namespace BoundaryGuard

// Runs body; when it throws, reports the exception under the operation's name and answers neutral.
template <class Result, class Body>
Result GuardBoundary(std::string_view operation, Result neutral, Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    BoundaryGuard::ReportCaughtException(operation);
    return neutral;
  }
}

template <class Body>
void GuardBoundary(std::string_view operation, Body&& body) noexcept {
  try {
    std::forward<Body>(body)();
  } catch (...) {
    BoundaryGuard::ReportCaughtException(operation);
  }
}

// The table slot of a C interface for one member function: a plain function taking the interface's object
// first. Resolve finds the C++ object behind it (a null answer gives the neutral result without a call);
// the member runs with the remaining arguments; a failure is reported under the member's name and answers
// the neutral result (see NeutralResult).
template <auto Member, auto Resolve, auto Neutral = nullptr>
constexpr auto GuardedSlot =
    &BoundaryGuard::TSlot<Member, Resolve, Neutral, typename BoundaryGuard::TResolveTraits<decltype(Resolve)>::THandle,
                          typename BoundaryGuard::TMemberTraits<decltype(Member)>::Signature>::Call;

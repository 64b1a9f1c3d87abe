/*
 * Checks the guard between a C-style interface and C++ members: a call on a handle becomes a
 * member call, and an exception ends there instead of reaching the caller. The small gadget object
 * is called through slots built at compile time, then plain lambdas run under a given name. The
 * tests compare the returned values with the expected ones and, where a report matters, read the
 * debug output of the platform fixture.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "src/support/BoundaryGuard.h"
#include "tests/platform/PlatformFixture.h"

// Outside the anonymous namespace, so that the names in the reports read as plainly as the system's own.
namespace guardtest {

// A C interface in miniature: the handle is the address of the object behind it.
struct TGadget;

struct TGadgetObject {
  std::vector<std::string> Calls;
  // Makes Twice throw. Calls gets its entry before the throw, so a failed call still counts.
  bool Throws = false;

  int32_t Twice(int32_t value) {
    Calls.push_back("Twice");
    if (Throws) throw std::runtime_error("the gadget jammed");
    return 2 * value;
  }
  int32_t Count() const { return static_cast<int32_t>(Calls.size()); }
  void Reset() noexcept {}
  // Throws an int, which has no what() text, so the report has to fall back on a fixed phrase.
  void Drop(int32_t) { throw 42; }
  // A text in UTF-8 with a stray byte at its end.
  int32_t Echo(int32_t, int32_t) { throw std::runtime_error("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9D\x84\x9E \xFF"); }
};

TGadgetObject* ObjectOf(TGadget* self) noexcept { return reinterpret_cast<TGadgetObject*>(self); }

// The neutral result in function form: it gets the call's arguments without the handle, so a
// failing Echo(1, 77) answers 77.
int32_t SecondArgument(int32_t, int32_t second) { return second; }

}  // namespace guardtest

namespace {

using guardtest::ObjectOf;
using guardtest::TGadget;
using guardtest::TGadgetObject;

class BoundaryGuardTest : public platformtest::TPlatformFixture {
 protected:
  TGadgetObject Object;
  // Only the object's address under another type, valid as long as Object lives.
  TGadget* Handle = reinterpret_cast<TGadget*>(&Object);

  const std::vector<std::u16string>& DebugOutput() const { return Backend->DebugOutput(); }
};

constexpr auto Twice = GuardedSlot<&TGadgetObject::Twice, &ObjectOf, -1>;

TEST_F(BoundaryGuardTest, ASlotCallsTheMemberOfTheObjectBehindTheHandle) {
  EXPECT_EQ(Twice(Handle, 21), 42);
  // The count is 1 because the call to Twice just before left one entry.
  EXPECT_EQ((GuardedSlot<&TGadgetObject::Count, &ObjectOf>(Handle)), 1) << "const members too";
  EXPECT_TRUE(DebugOutput().empty());
}

TEST_F(BoundaryGuardTest, AMissingObjectGivesTheNeutralResultWithoutACall) {
  EXPECT_EQ(Twice(nullptr, 21), -1);
  EXPECT_TRUE(Object.Calls.empty());
  EXPECT_TRUE(DebugOutput().empty());
}

TEST_F(BoundaryGuardTest, AFailureGivesTheNeutralResultAndIsReportedUnderTheMembersName) {
  Object.Throws = true;
  EXPECT_EQ(Twice(Handle, 21), -1);
  EXPECT_EQ((GuardedSlot<&TGadgetObject::Twice, &ObjectOf>(Handle, 21)), 0) << "no neutral given: the zero value";
  GuardedSlot<&TGadgetObject::Drop, &ObjectOf>(Handle, 5);
  EXPECT_EQ(DebugOutput(), (std::vector<std::u16string>{
                               u"guardtest::TGadgetObject::Twice failed: the gadget jammed",
                               u"guardtest::TGadgetObject::Twice failed: the gadget jammed",
                               u"guardtest::TGadgetObject::Drop failed: an exception that is not a std::exception",
                           }));
}

TEST_F(BoundaryGuardTest, TheNeutralResultMayFollowTheArguments) {
  EXPECT_EQ((GuardedSlot<&TGadgetObject::Echo, &ObjectOf, &guardtest::SecondArgument>(Handle, 1, 77)), 77);
  ASSERT_EQ(DebugOutput().size(), 1u);
  EXPECT_EQ(DebugOutput()[0], u"guardtest::TGadgetObject::Echo failed: caf\u00E9 \u20AC \U0001D11E \uFFFD")
      << "the text of the exception is UTF-8; a byte that is not becomes U+FFFD";
}

TEST_F(BoundaryGuardTest, EverySlotIsNoexcept) {
  // Nothing is called in these checks. The slot's own type must promise noexcept even for Drop,
  // whose member makes no such promise.
  static_assert(std::is_nothrow_invocable_v<decltype(Twice), TGadget*, int32_t>);
  static_assert(std::is_nothrow_invocable_v<decltype(GuardedSlot<&TGadgetObject::Reset, &ObjectOf>), TGadget*>);
  static_assert(std::is_nothrow_invocable_v<decltype(GuardedSlot<&TGadgetObject::Drop, &ObjectOf>), TGadget*, int32_t>);
  EXPECT_EQ(BoundaryGuard::MemberName<&TGadgetObject::Reset>(), "guardtest::TGadgetObject::Reset");
}

TEST_F(BoundaryGuardTest, AGuardedBodyAnswersItsResultOrTheNeutralOne) {
  EXPECT_EQ(GuardBoundary("Sum", 0, [] { return 3 + 4; }), 7);
  // The return type is spelled out because a lambda that only throws would be deduced as void, not
  // matching the neutral int.
  EXPECT_EQ(GuardBoundary("Sum", -5, []() -> int { throw std::length_error("too long"); }), -5);
  bool ran = false;
  GuardBoundary("Run", [&] { ran = true; });
  GuardBoundary("Run", [] { throw std::logic_error("out of order"); });
  EXPECT_TRUE(ran);
  EXPECT_EQ(DebugOutput(), (std::vector<std::u16string>{u"Sum failed: too long", u"Run failed: out of order"}));
}

}  // namespace

/*
 * Checks how touch events become contacts and whether touch can be selected on a window. The first
 * test passes hand-built events straight to the conversion and needs no server, while the second
 * goes through the fixture's display connection.
 */
#include <gtest/gtest.h>

#include "platform/backends/x11/X11Touch.h"
#include "tests/x11/X11ConnectionFixture.h"

namespace x11test {
namespace {

using namespace Platform;

XIDeviceEvent TouchEvent(int detail, double x, double y) {
  XIDeviceEvent event{};
  event.detail = detail;
  event.root_x = x;
  event.root_y = y;
  return event;
}

TEST(X11Touch, ContactsOfTouchEvents) {
  struct TCase {
    int EventType;
    uint32_t Flags;
  };
  const TCase cases[] = {
      {XI_TouchBegin, tfDown | tfInRange},
      {XI_TouchUpdate, tfMove | tfInRange},
      {XI_TouchEnd, tfUp},
  };
  for (const TCase& test : cases) {
    // 150.25 * 100 is exactly 15025, but 99.996 * 100 is 9999.6, so truncation would give 9999 and
    // fail the check for 10000.
    const auto contact = X11::TouchContactOf(test.EventType, TouchEvent(42, 150.25, 99.996));
    ASSERT_TRUE(contact) << test.EventType;
    EXPECT_EQ(contact->Id, 42u);
    EXPECT_EQ(contact->Position, (TPoint{15025, 10000})) << "hundredths of a pixel, rounded";
    EXPECT_EQ(contact->Flags, test.Flags);
    EXPECT_EQ(contact->ContactSize, (TSize{}));
  }
  // Pointer events share the XIDeviceEvent layout, so only the event type keeps them from becoming
  // contacts.
  EXPECT_FALSE(X11::TouchContactOf(XI_Motion, TouchEvent(1, 0, 0)));
  EXPECT_FALSE(X11::TouchContactOf(XI_ButtonPress, TouchEvent(1, 0, 0)));
}

class X11TouchSelection : public TX11DisplayFixture {};

// Xvfb has no touch device, but takes the selection: touch arrives once a device does.
TEST_F(X11TouchSelection, WindowsAskForTouch) {
  const Window window = XCreateSimpleWindow(Display->Handle(), Display->Root(), 0, 0, 10, 10, 0, 0, 0);
  EXPECT_TRUE(X11::SelectTouchEvents(*Display, window));
  EXPECT_FALSE(X11::SelectTouchEvents(*Display, 0x7FFFFF)) << "no such window";
}

}  // namespace
}  // namespace x11test

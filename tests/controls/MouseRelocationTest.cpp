/*
 * Exercises dragging in which the pointer is hidden and its movement read as deltas.
 * BeginMouseRelocation opens the one relocation there can be, MouseRelocationDelta reads the
 * movement since the last reading, and EndMouseRelocation closes it. The tests feed pointer moves
 * and monitors through the fixture's backend.
 */
#include <gtest/gtest.h>

#include "platform/core/Cursor.h"
#include "src/controls/CommonQuickControls.h"
#include "tests/controls/ControlsFixture.h"

namespace controlstest {
namespace {

using Platform::TPoint;
using Platform::TRect;

class MouseRelocationTest : public TControlsFixture {
 protected:
  // A failed ASSERT leaves a test early, so an open relocation is ended here and cannot make the
  // next test's Begin fail.
  ~MouseRelocationTest() override { EndMouseRelocation(); }
  // The pointer moved by the user, the move delivered.
  void MovePointer(TPoint to) {
    Backend->InjectMouseMove(to);
    Pump();
  }
};

TEST_F(MouseRelocationTest, TheAreaIsTheMonitorWithinTheCursorClipLess32Pixels) {
  Backend->SetMonitors({{{0, 0, 1000, 1080}, {0, 0, 1000, 1040}}, {{1000, 0, 1920, 1080}, {1000, 0, 1920, 1080}}});
  struct TCase {
    TPoint Press;
    const TRect* Clip;
    TRect Area;
  };
  const TRect clip{100, 100, 1500, 400};
  // The press picks the monitor. In the last case the clip and the second monitor share {1000,
  // 100, 1500, 400}, and 32 off each side gives {1032, 132, 1468, 368}.
  const TCase cases[] = {{{200, 200}, nullptr, {32, 32, 968, 1048}},
                         {{1200, 200}, nullptr, {1032, 32, 1888, 1048}},
                         {{200, 200}, &clip, {132, 132, 968, 368}},
                         {{1200, 200}, &clip, {1032, 132, 1468, 368}}};
  for (const TCase& c : cases) {
    Platform::ClipCursor(c.Clip);
    ASSERT_TRUE(BeginMouseRelocation(c.Press, ssLeft));
    EXPECT_EQ(MouseRelocationArea(), c.Area);
    EndMouseRelocation();
  }
  Platform::ClipCursor(nullptr);
}

TEST_F(MouseRelocationTest, OneRelocationAtATimeHidesThePointerOnce) {
  MovePointer({300, 300});
  ASSERT_TRUE(BeginMouseRelocation({300, 300}, ssLeft));
  EXPECT_FALSE(BeginMouseRelocation({400, 400}, ssLeft));
  EXPECT_FALSE(Platform::IsCursorShown());
  MovePointer({290, 310});
  // Start minus current position: 300 - 290 and 300 - 310. Had the refused Begin moved the start
  // to (400, 400), this would be (110, 90).
  EXPECT_EQ(MouseRelocationDelta(), (TPoint{10, -10}));
  // Reading uses the movement up, so a second reading without a move gives zero.
  EXPECT_EQ(MouseRelocationDelta(), (TPoint{0, 0}));
  EndMouseRelocation();
  EXPECT_TRUE(Platform::IsCursorShown());
  EXPECT_EQ(Platform::CursorPosition(), (TPoint{300, 300}));
  EndMouseRelocation();
  EXPECT_TRUE(Platform::IsCursorShown()) << "a second end shows nothing twice";
}

// A finger cannot be moved: it counts three times as far, is never wrapped and never put back.
TEST_F(MouseRelocationTest, ATouchRelocationOnlyMeasuresThreefold) {
  MovePointer({300, 300});
  ASSERT_TRUE(BeginMouseRelocation({300, 300}, ssLeft | ssTouch));
  EXPECT_EQ(MouseRelocationMultiplier(), 3);
  MovePointer({295, 10});
  // (300 - 295) * 3 = 15 and (300 - 10) * 3 = 870.
  EXPECT_EQ(MouseRelocationDelta(), (TPoint{15, 870}));
  EXPECT_EQ(Platform::CursorPosition(), (TPoint{295, 10})) << "beyond the area and left there";
  EndMouseRelocation();
  EXPECT_TRUE(Backend->CursorWarps().empty());
}

}  // namespace
}  // namespace controlstest

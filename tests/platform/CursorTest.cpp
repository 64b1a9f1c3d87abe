/*
 * Exercises the pointer's visibility, position, clip rectangle and shape through the platform
 * calls, and compares each with what the test backend was told. The core keeps the state that the
 * calls read back, while CursorLook() and CursorWarps() show what reached the backend. Moves also
 * travel as posted messages, so a window sees them only after ProcessMessages().
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Cursor.h"
#include "platform/core/Input.h"
#include "tests/platform/GeometryPrint.h"
#include "tests/platform/InputRecorder.h"
#include "tests/platform/PlatformFixture.h"

namespace platformtest {
namespace {

using namespace Platform;

class Cursor : public TPlatformFixture {};

// Visibility is a count that starts at 0 and shows the cursor while it is not negative. Two hides
// take it to -2, so one show gives -1 and it stays hidden.
TEST_F(Cursor, HidingNestsAndTheBackEndHearsOnlyOfTheTurns) {
  EXPECT_TRUE(IsCursorShown());
  EXPECT_EQ(ShowCursor(false), -1);
  EXPECT_FALSE(Backend->CursorLook().Shown);
  EXPECT_EQ(ShowCursor(false), -2);
  EXPECT_EQ(ShowCursor(true), -1);
  EXPECT_FALSE(IsCursorShown()) << "still hidden once";
  EXPECT_FALSE(Backend->CursorLook().Shown);
  EXPECT_EQ(ShowCursor(true), 0);
  EXPECT_TRUE(IsCursorShown());
  EXPECT_TRUE(Backend->CursorLook().Shown);
  // The count also rises above 0, so hides and shows have to be paired: from 1, a single hide
  // would only bring it back to 0, still shown.
  EXPECT_EQ(ShowCursor(true), 1);
  EXPECT_TRUE(IsCursorShown());
}

TEST_F(Cursor, AMovedCursorReadsBackAndTheWindowUnderItHears) {
  TInputRecorder log;
  log.Watched = {msgMouseMove};
  const TWindowHandle window = log.Create(0, {100, 100, 200, 200});
  EXPECT_TRUE(SetCursorPosition({150, 120}));
  EXPECT_EQ(CursorPosition(), (TPoint{150, 120}));
  EXPECT_EQ(Backend->CursorWarps(), (std::vector<TPoint>{{150, 120}}));
  EXPECT_TRUE(log.Deliveries.empty()) << "posted, as the user's moves are";
  ProcessMessages();
  ASSERT_EQ(log.Deliveries.size(), 1u);
  EXPECT_EQ(log.Deliveries[0].Message.Window, window);
  // The message carries the point relative to the window: 150 - 100 = 50 and 120 - 100 = 20.
  EXPECT_EQ(UnpackPoint(log.Deliveries[0].Message.LParam), (TPoint{50, 20}));
}

TEST_F(Cursor, TheClipRectangleKeepsThePointerInside) {
  EXPECT_FALSE(IsCursorClipped());
  EXPECT_EQ(CursorClipRect(), (TRect{0, 0, 1920, 1080}));
  SetCursorPosition({5, 5});
  const TRect clip{100, 200, 300, 400};
  ClipCursor(&clip);
  EXPECT_TRUE(IsCursorClipped());
  EXPECT_EQ(CursorClipRect(), clip);
  EXPECT_EQ(Backend->CursorLook().Clip, clip);
  EXPECT_EQ(CursorPosition(), (TPoint{100, 200})) << "pulled inside";
  SetCursorPosition({1000, 1000});
  // Right and bottom are exclusive, so the last reachable point is (300 - 1, 400 - 1).
  EXPECT_EQ(CursorPosition(), (TPoint{299, 399}));
  // The user's own moves are held in as well, each axis by itself: x 50 becomes 100, y 250 is
  // already inside.
  Backend->InjectMouseMove({50, 250});
  EXPECT_EQ(CursorPosition(), (TPoint{100, 250}));
  const TRect beyond{1800, 1000, 2500, 1500};
  ClipCursor(&beyond);
  EXPECT_EQ(CursorClipRect(), (TRect{1800, 1000, 1920, 1080})) << "cut to the screen";
  ClipCursor(nullptr);
  EXPECT_FALSE(IsCursorClipped());
  // With no clip the screen is the limit: -5 becomes 0, and 2000 becomes 1080 - 1.
  SetCursorPosition({-5, 2000});
  EXPECT_EQ(CursorPosition(), (TPoint{0, 1079})) << "still on the screen";
}

TEST_F(Cursor, ShapesAreStandardOrMadeFromPixels) {
  EXPECT_EQ(CursorShape(), scArrow);
  // SetCursorShape returns the shape that was set before, so each call checks the one ahead of it.
  EXPECT_EQ(SetCursorShape(scHand), scArrow);
  EXPECT_EQ(SetCursorShape(scIBeam), scHand);
  EXPECT_EQ(Backend->CursorLook().Shape, scIBeam);
  EXPECT_EQ(Backend->CursorLook().Image, nullptr);
  // A refused handle gives 0 and leaves the current shape in place.
  EXPECT_EQ(SetCursorShape(12345), 0) << "unknown";
  EXPECT_EQ(CursorShape(), scIBeam);

  // Two rows of three pixels, row after row, with alpha in the top byte.
  const std::vector<uint32_t> pixels{0xFF000000, 0xFFFFFFFF, 0, 0xFF000000, 0, 0};
  const TCursorHandle custom = CreateCursorFromPixels(pixels.data(), 3, 2, {1, 0});
  ASSERT_NE(custom, 0);
  // A width of 0 makes no cursor, which the 0 handle reports.
  EXPECT_EQ(CreateCursorFromPixels(pixels.data(), 0, 2, {}), 0);
  ASSERT_NE(CursorImageOf(custom), nullptr);
  EXPECT_EQ(CursorImageOf(custom)->Pixels, pixels);
  SetCursorShape(custom);
  ASSERT_NE(Backend->CursorLook().Image, nullptr);
  EXPECT_EQ(Backend->CursorLook().Image->Width, 3);
  EXPECT_EQ(Backend->CursorLook().Image->HotSpot, (TPoint{1, 0}));
  // Standard shapes cannot be destroyed, only those made from pixels.
  EXPECT_FALSE(DestroyCursorImage(scArrow));
  EXPECT_TRUE(DestroyCursorImage(custom));
  EXPECT_EQ(CursorShape(), 0) << "a destroyed shape in use leaves none";
  EXPECT_EQ(CursorImageOf(custom), nullptr);
}

}  // namespace
}  // namespace platformtest

/*
 * Checks how X button numbers and cursor shapes translate, then how TX11Pointer grabs, warps and
 * changes the look of the pointer on a real server. The pointer tests use two connections: Display
 * carries the requests of the code under test, and Connection acts as another client that observes
 * the result. The server keeps no order between requests of different connections, so a test syncs
 * one side before it asks through the other.
 */
#include <X11/cursorfont.h>
#include <X11/extensions/Xfixes.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/backends/x11/X11Pointer.h"
#include "platform/backends/x11/X11Windows.h"
#include "tests/x11/X11ConnectionFixture.h"

namespace x11test {
namespace {

using namespace Platform;
using Platform::X11::ButtonOf;
using Platform::X11::TX11Button;
using Platform::X11::TX11Pointer;

TEST(X11Buttons, ButtonsAndWheelNotches) {
  struct TCase {
    unsigned int Button;
    TX11Button Meaning;
  };
  // X reports wheel notches as presses of buttons 4 to 7. Up and right are positive, down and left
  // negative, so button 5 gives -WheelNotch vertically and button 7 gives WheelNotch horizontally.
  // Numbers outside 1 to 9 give a default TX11Button.
  const TCase cases[] = {
      {1, {TX11Button::bkButton, pbLeft}},
      {2, {TX11Button::bkButton, pbMiddle}},
      {3, {TX11Button::bkButton, pbRight}},
      {4, {TX11Button::bkWheel, pbLeft, WheelNotch, false}},
      {5, {TX11Button::bkWheel, pbLeft, -WheelNotch, false}},
      {6, {TX11Button::bkWheel, pbLeft, -WheelNotch, true}},
      {7, {TX11Button::bkWheel, pbLeft, WheelNotch, true}},
      {8, {TX11Button::bkButton, pbExtra1}},
      {9, {TX11Button::bkButton, pbExtra2}},
      {0, {}},
      {10, {}},
  };
  for (const TCase& test : cases) {
    const TX11Button meaning = ButtonOf(test.Button);
    EXPECT_EQ(meaning.Kind, test.Meaning.Kind) << "button " << test.Button;
    // Wheel rows carry pbLeft only to fill the field, so the button is compared for real buttons
    // alone.
    if (meaning.Kind == TX11Button::bkButton) {
      EXPECT_EQ(meaning.Button, test.Meaning.Button) << "button " << test.Button;
    }
    EXPECT_EQ(meaning.WheelDelta, test.Meaning.WheelDelta) << "button " << test.Button;
    EXPECT_EQ(meaning.Horizontal, test.Meaning.Horizontal) << "button " << test.Button;
  }
}

TEST(X11Buttons, StandardShapesAreFontCursors) {
  EXPECT_EQ(Platform::X11::FontCursorOf(scArrow), unsigned{XC_left_ptr});
  EXPECT_EQ(Platform::X11::FontCursorOf(scHand), unsigned{XC_hand2});
  EXPECT_EQ(Platform::X11::FontCursorOf(scIBeam), unsigned{XC_xterm});
  EXPECT_EQ(Platform::X11::FontCursorOf(scSizeNorthSouth), unsigned{XC_sb_v_double_arrow});
  EXPECT_EQ(Platform::X11::FontCursorOf(scSizeWestEast), unsigned{XC_sb_h_double_arrow});
  EXPECT_EQ(Platform::X11::FontCursorOf(scHelp), unsigned{XC_question_arrow});
  // An unknown shape number falls back to the arrow.
  EXPECT_EQ(Platform::X11::FontCursorOf(999), unsigned{XC_left_ptr});
}

class X11Pointer : public TX11DisplayFixture {
 protected:
  void SetUp() override {
    TX11DisplayFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Pointer = std::make_unique<TX11Pointer>(*Display);
    Window = Platform::X11::CreateNativeWindow(*Display, Display->Root(), {100, 100, 300, 200}, true);
    XMapWindow(Display->Handle(), Window);
    XSync(Display->Handle(), False);
  }
  void TearDown() override {
    Pointer.reset();
    TX11DisplayFixture::TearDown();
  }

  // Whether another client could take the pointer now.
  bool OthersCanGrab() {
    // XGrabPointer waits for the server's answer, so the status is current. A successful probe is
    // undone at once, and the ungrab has no effect when the grab was refused. The sync ensures
    // that the probe is gone before the other connection tries to grab.
    const int status = XGrabPointer(Connection, DefaultRootWindow(Connection), False, ButtonPressMask, GrabModeAsync,
                                    GrabModeAsync, None, None, CurrentTime);
    XUngrabPointer(Connection, CurrentTime);
    XSync(Connection, False);
    return status == GrabSuccess;
  }

  std::unique_ptr<TX11Pointer> Pointer;
  ::Window Window = 0;
};

TEST_F(X11Pointer, GrabHoldsThePointerUntilReleased) {
  EXPECT_TRUE(OthersCanGrab());
  ASSERT_TRUE(Pointer->Grab(Window));
  // Without this sync the other client's probe could reach the server ahead of requests still
  // buffered on Display.
  XSync(Display->Handle(), False);
  EXPECT_EQ(Pointer->GrabWindow(), Window);
  EXPECT_FALSE(OthersCanGrab());
  Pointer->Ungrab();
  XSync(Display->Handle(), False);
  EXPECT_EQ(Pointer->GrabWindow(), 0u);
  EXPECT_TRUE(OthersCanGrab());
}

TEST_F(X11Pointer, AGrabHeldByAnotherClientIsRefused) {
  ASSERT_EQ(XGrabPointer(Connection, DefaultRootWindow(Connection), False, ButtonPressMask, GrabModeAsync,
                         GrabModeAsync, None, None, CurrentTime),
            GrabSuccess);
  XSync(Connection, False);
  EXPECT_FALSE(Pointer->Grab(Window));
  // A refused grab must leave no window recorded, or the pointer would count as held when it is
  // not.
  EXPECT_EQ(Pointer->GrabWindow(), 0u);
}

// Staleness is judged by request serials. If the next request is number 50, the earlier motion
// carries 49 and the warp goes out as 50 or later, so that motion describes a position from before
// the jump. The later motion takes the last serial known to be processed after the position was
// queried, and it must count as fresh.
TEST_F(X11Pointer, WarpsMoveThePointerAndMakeEarlierMotionStale) {
  XMotionEvent before{};
  before.serial = NextRequest(Display->Handle()) - 1;
  Pointer->Warp({640, 480});
  EXPECT_EQ(Pointer->QueryPosition(), (TPoint{640, 480}));
  XMotionEvent after{};
  after.serial = LastKnownRequestProcessed(Display->Handle());
  EXPECT_TRUE(Pointer->IsStale(before));
  EXPECT_FALSE(Pointer->IsStale(after));
}

// Hiding goes through XFixes on the whole screen; the look's shape stays on our windows and the
// server's count of hidings is kept at one, so showing once brings the pointer back.
TEST_F(X11Pointer, HidingAndShowingAreCountedOnce) {
  TCursorLook look;
  look.Shown = false;
  Pointer->ShowLook(look, {Window});
  // Hiding a second time must not add to the server's count, as the single showing below has to be
  // enough.
  Pointer->ShowLook(look, {Window});
  EXPECT_TRUE(Pointer->Hidden());
  look.Shown = true;
  look.Shape = scHand;
  Pointer->ShowLook(look, {Window});
  EXPECT_FALSE(Pointer->Hidden());
  XSync(Display->Handle(), False);
  XFixesCursorImage* image = XFixesGetCursorImage(Connection);
  ASSERT_NE(image, nullptr);
  EXPECT_GT(image->width, 0);
  XFree(image);
  // XFixes answers a show without a matching hide with an error, so a miscount in that direction
  // would appear here.
  EXPECT_EQ(Display->ErrorCount(), 0u);
}

// A shape made from pixels becomes an ARGB cursor with its hot spot.
TEST_F(X11Pointer, ImagesBecomeCursors) {
  TCursorImage image;
  image.Width = 16;
  image.Height = 16;
  // 256 is 16 times 16 pixels of opaque green. Full alpha keeps the value the same whether or not
  // the colours are premultiplied, so it can be compared exactly below.
  image.Pixels.assign(256, 0xFF00FF00);
  image.HotSpot = {3, 5};
  TCursorLook look;
  // The first number past the standard shapes makes the look take its pixels from Image. The look
  // holds only a pointer, so the image has to outlive the call.
  look.Shape = scLastStandard + 1;
  look.Image = &image;
  // The server reports the cursor of the window under the pointer, so the pointer must first be
  // inside the test window.
  Pointer->Warp({150, 150});
  Pointer->ShowLook(look, {Window});
  XSync(Display->Handle(), False);
  XFixesCursorImage* shown = XFixesGetCursorImage(Connection);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->width, 16);
  EXPECT_EQ(shown->height, 16);
  EXPECT_EQ(shown->xhot, 3);
  EXPECT_EQ(shown->yhot, 5);
  // Xfixes stores each 32-bit pixel in an unsigned long, which can be wider, hence the cast.
  EXPECT_EQ(static_cast<uint32_t>(shown->pixels[0]), 0xFF00FF00u);
  XFree(shown);
  EXPECT_EQ(Display->ErrorCount(), 0u);
}

}  // namespace
}  // namespace x11test

/*
 * Checks how the program's windows meet the window system: which of them get a native window,
 * which native calls are made for them, and what ends up on the screen. The headless back end
 * plays the window system, including windows of other programs; it logs each native call until
 * TakeNativeCalls empties the list, and it composes the desktop so that pixels can be read. Tests
 * therefore empty the log after setting up, perform one action, run ProcessMessages if painting or
 * queued input is involved, and compare calls, paints and pixels. The last group drives back ends
 * directly: one test starts the platform anew for each display timing, and one runs random steps
 * on two back ends and compares their screens.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Cursor.h"
#include "platform/core/DeviceContexts.h"
#include "platform/core/NativeWindows.h"
#include "platform/core/Timers.h"
#include "tests/platform/GeometryPrint.h"
#include "tests/platform/InputRecorder.h"
#include "tests/platform/PlatformFixture.h"

namespace Platform::Headless {

// googletest finds a PrintTo by argument-dependent lookup, so it has to stand in the namespace of
// the type it prints and not in the test's own.
inline void PrintTo(const TNativeCall& call, std::ostream* out) {
  // Indexed by the call's kind, so the names have to keep the order of the enumeration; a kind
  // added there needs its name at the same place here.
  static const char* const Names[] = {"adopt", "release", "create",  "destroy", "reparent", "show", "hide",
                                      "move",  "restack", "present", "grab",    "ungrab",   "focus"};
  *out << "{" << Names[call.Kind] << " " << call.Window << " " << testing::PrintToString(call.Rect) << " " << call.Other
       << "}";
}

}  // namespace Platform::Headless

namespace Platform {

// The stream keeps std::hex until it is told otherwise, so std::dec is restored before the repeat
// count and at the end, for whatever is printed next.
inline void PrintTo(const TForwardedKey& key, std::ostream* out) {
  *out << "{message 0x" << std::hex << key.Message << ", key 0x" << key.Key << std::dec << ", repeat "
       << key.Info.RepeatCount << (key.Info.WasDown ? ", was down" : "") << (key.Info.Releasing ? ", releasing" : "")
       << (key.Info.AltDown ? ", alt" : "") << ", modifiers 0x" << std::hex << key.Modifiers << std::dec << "}";
}

}  // namespace Platform

namespace platformtest {
namespace {

using namespace Platform;
using Headless::TNativeCall;
using TCalls = std::vector<TNativeCall>;

// A window procedure that fills every paint with its colour and notes the update region each paint
// began with, so that a test sees exactly what was to be repainted.
class TFillingRecorder : public TMessageRecorder {
 public:
  // One recorder can serve several windows, so each paint notes which window it was for.
  struct TPaint {
    TWindowHandle Window;
    TRegion Update;
  };
  std::vector<TPaint> Paints;
  // Platform colours have red in the lowest byte and surface pixels have blue there: 0x0000FF is
  // drawn as the pixel 0xFFFF0000. Green looks alike in both apart from the alpha.
  int32_t Color = 0x00FF00;  // green as a platform colour

  TFillingRecorder() {
    // The handler keeps a pointer to this object, so a copied recorder would go on noting into the
    // original.
    OnMessage = [this](TMessage& message) {
      if (message.Id != msgPaint) return false;
      // Taken before BeginWindowPaint, while the region is still pending. The fill below covers
      // PaintRect, a single rectangle, whereas the region can consist of several.
      Paints.push_back({message.Window, UpdateRegionOf(message.Window)});
      TPaintSession paint = BeginWindowPaint(message.Window);
      paint.DC->FillSolidRect(paint.PaintRect, Color);
      EndWindowPaint(message.Window, paint);
      return true;
    };
  }
};

// Pixels as the screen returns them, with the alpha in the top byte. FillSolidRect leaves opaque
// pixels, hence the FF.
constexpr uint32_t Green = 0xFF00FF00u;
constexpr uint32_t HostGrey = 0xFF808080u;

class NativeWindows : public TPlatformFixture {
 protected:
  TFillingRecorder Log;

  // Lets the windows paint, then forgets what happened so far.
  void Settle() {
    // Painting comes first because it causes paints, deliveries and present calls itself; clearing
    // before it would leave those for the test to trip over.
    ProcessMessages();
    Log.Paints.clear();
    Log.Deliveries.clear();
    Backend->TakeNativeCalls();
  }
};

TEST_F(NativeWindows, TopLevelAndEmbeddedWindowsAreNativeTheirChildrenAreNot) {
  const TWindowHandle host = Backend->CreateForeignWindow({200, 100, 600, 400}, HostGrey);
  const TWindowHandle top = Log.Create(0, {10, 10, 50, 50});
  const TWindowHandle panel = Log.Create(host, {20, 30, 120, 80});
  const TWindowHandle knob = Log.Create(panel, {5, 5, 25, 25});
  // The host is adopted only when the first window is made in it, so its entry follows those of
  // the top-level window. The knob causes no call at all, as it draws into the panel's surface.
  // Fields left out in the expected calls are zero.
  EXPECT_EQ(Backend->TakeNativeCalls(), (TCalls{{Headless::ncCreate, top, {10, 10, 50, 50}},
                                                {Headless::ncShow, top},
                                                {Headless::ncAdopt, host, {200, 100, 600, 400}},
                                                {Headless::ncCreate, panel, {20, 30, 120, 80}, host},
                                                {Headless::ncShow, panel}}));
  EXPECT_TRUE(IsNativeWindow(top) && IsNativeWindow(panel));
  EXPECT_FALSE(IsNativeWindow(knob) || IsNativeWindow(host));
  EXPECT_TRUE(IsForeignWindow(host) && IsWindowHandleValid(host));
  EXPECT_EQ(WindowParent(panel), host);
  EXPECT_EQ(WindowChildren(host), (std::vector<TWindowHandle>{panel}));
  EXPECT_EQ(WindowChildren(0), (std::vector<TWindowHandle>{top})) << "the foreign window is no top-level window";
  // The knob's place adds up over both kinds of window: 200 + 20 + 5 = 225 and 100 + 30 + 5 = 135.
  EXPECT_EQ(WindowScreenRect(knob), (TRect{225, 135, 245, 155}));
  EXPECT_NE(NativeWindowId(panel), 0);
  EXPECT_EQ(NativeWindowId(knob), 0);
  EXPECT_EQ(WindowAtScreenPoint({230, 140}), knob);
  EXPECT_EQ(WindowAtScreenPoint({210, 110}), 0) << "the rest of the host is not the program's";
  EXPECT_EQ(MouseTargetAt({210, 110}), 0);
}

TEST_F(NativeWindows, OwnHandlesNeverMeetForeignOnes) {
  const TWindowHandle host = Backend->CreateForeignWindow({0, 0, 100, 100});
  const TWindowHandle own = Log.Create(0, {0, 0, 10, 10});
  EXPECT_GE(own, FirstOwnWindowHandle);
  EXPECT_LT(host, TWindowHandle{1} << 29) << "as small as a window system's ids";
  // Drops the calls made for the valid window, so that the check at the end sees only what the
  // refused parents caused.
  Backend->TakeNativeCalls();
  struct TCase {
    TWindowHandle Parent;
    const char* Why;
  };
  const TCase refused[] = {
      {host + 1, "a number the window system does not know"},
      {own + 1, "a number of the program's own range that is no window"},
      {-5, "no window at all"},
  };
  // Creating, reparenting and the validity check must agree on each handle. The first is out of
  // the foreign range's known windows, the second lies in the program's own range, the third is
  // negative.
  for (const TCase& c : refused) {
    EXPECT_EQ(Log.Create(c.Parent, {0, 0, 10, 10}), 0) << c.Why;
    EXPECT_FALSE(ReparentWindow(own, c.Parent)) << c.Why;
    EXPECT_FALSE(IsWindowHandleValid(c.Parent)) << c.Why;
  }
  EXPECT_EQ(Backend->TakeNativeCalls(), TCalls{}) << "nothing made, nothing adopted";
}

// The class library's message 0 in the window system's terms: a panel made in a hidden form moves into
// the host's window, and back.
TEST_F(NativeWindows, ReparentingIntoAForeignWindowMakesTheWindowNativeAndBack) {
  const TWindowHandle host = Backend->CreateForeignWindow({300, 200, 700, 500}, HostGrey);
  // The style 0 keeps the form hidden, so the panel in it is not on the screen until it moves into
  // the host.
  const TWindowHandle form = Log.Create(0, {0, 0, 400, 300}, 0);
  const TWindowHandle panel = Log.Create(form, {0, 0, 100, 40});
  const TWindowHandle popup = Log.Create(0, {50, 60, 80, 90}, wsPopup);
  Settle();
  ASSERT_TRUE(ReparentWindow(panel, host));
  // The panel had no native window inside the form, so moving it means adopting the host, then
  // creating and showing a native window. Its bounds keep their numbers and now count from the
  // host's corner.
  EXPECT_EQ(Backend->TakeNativeCalls(), (TCalls{{Headless::ncAdopt, host, {300, 200, 700, 500}},
                                                {Headless::ncCreate, panel, {0, 0, 100, 40}, host},
                                                {Headless::ncShow, panel}}));
  ProcessMessages();
  ASSERT_EQ(Log.Paints.size(), 1u);
  EXPECT_EQ(Log.Paints[0].Update, TRegion(TRect{0, 0, 100, 40})) << "the new surface is painted whole";
  EXPECT_EQ(Backend->TakeNativeCalls(), (TCalls{{Headless::ncPresent, panel, {0, 0, 100, 40}}}));
  EXPECT_EQ(Backend->ScreenPixel(300, 200), Green);
  // The last pixel the panel covers: 300 + 100 - 1 and 200 + 40 - 1. The point (400, 240) is the
  // first one outside on both axes.
  EXPECT_EQ(Backend->ScreenPixel(399, 239), Green);
  EXPECT_EQ(Backend->ScreenPixel(400, 240), HostGrey);

  ASSERT_TRUE(ReparentWindow(popup, host)) << "a top-level window moves in as it is";
  // The popup already has a native window, which is moved as it is and not made anew. Its
  // rectangle keeps its numbers in both directions, although they count from another origin each
  // time.
  EXPECT_EQ(Backend->TakeNativeCalls(), (TCalls{{Headless::ncReparent, popup, {50, 60, 80, 90}, host}}));
  ASSERT_TRUE(ReparentWindow(popup, 0));
  EXPECT_EQ(Backend->TakeNativeCalls(), (TCalls{{Headless::ncReparent, popup, {50, 60, 80, 90}}}));

  ASSERT_TRUE(ReparentWindow(panel, form));
  EXPECT_EQ(Backend->TakeNativeCalls(), (TCalls{{Headless::ncDestroy, panel}, {Headless::ncRelease, host}}))
      << "back inside the program's window, the panel draws into the form's surface";
  // The panel was the last window in the host, so the host is let go and its handle stops being
  // valid here, although the foreign window itself lives on and shows its grey.
  EXPECT_FALSE(IsWindowHandleValid(host));
  EXPECT_EQ(Backend->ScreenPixel(300, 200), HostGrey) << "the host shows itself where the panel was";
}

TEST_F(NativeWindows, AnExposedAreaIsPaintedExactlyInTheWindowAndItsChildren) {
  struct TFramed : TFillingRecorder {
    TFramed() {
      // The base class's handler is copied out before OnMessage is replaced, and the new one calls
      // the copy. Calling OnMessage itself from within would never end.
      auto paint = OnMessage;
      OnMessage = [paint](TMessage& message) {
        if (message.Id != msgNonClientCalcSize) return paint(message);
        auto* bounds = reinterpret_cast<TRect*>(message.LParam);
        *bounds = InflateRect(*bounds, -2, -2);
        return true;
      };
    }
  } framed;
  const TWindowHandle window = framed.Create(0, {100, 100, 200, 160});
  const TWindowHandle child = Log.Create(window, {40, 0, 60, 20});
  ProcessMessages();
  // Settle would clear only Log; the framed recorder has its own list of paints.
  framed.Paints.clear();
  Log.Paints.clear();
  Backend->TakeNativeCalls();
  Backend->InjectExpose(window, {32, 10, 52, 30});  // window coordinates: the frame is 2 wide
  ProcessMessages();
  ASSERT_EQ(framed.Paints.size(), 1u);
  EXPECT_EQ(framed.Paints[0].Update, TRegion(TRect{30, 8, 50, 28})) << "in client coordinates";
  ASSERT_EQ(Log.Paints.size(), 1u);
  EXPECT_EQ(Log.Paints[0].Window, child);
  // The child starts at (40, 0) in the client area, so the exposed (30, 8, 50, 28) is (-10, 8, 10,
  // 28) to it, and cutting that to its 20 x 20 leaves this. The present below stays in window
  // coordinates and covers both paints at once.
  EXPECT_EQ(Log.Paints[0].Update, TRegion(TRect{0, 8, 10, 20}));
  EXPECT_EQ(Backend->TakeNativeCalls(), (TCalls{{Headless::ncPresent, window, {32, 10, 52, 30}}}));
}

TEST_F(NativeWindows, OnePresentPerNativeWindowAndPassWithWhatThePassDrew) {
  const TWindowHandle first = Log.Create(0, {0, 0, 100, 100});
  const TWindowHandle second = Log.Create(0, {200, 0, 300, 100});
  const TWindowHandle a = Log.Create(first, {10, 10, 20, 20});
  const TWindowHandle b = Log.Create(first, {60, 70, 90, 80});
  Settle();
  // Each rectangle is in its own window's coordinates. In the first window's surface they become
  // (10, 10, 15, 15) and (65, 75, 70, 80), and the one present covers the box around both, (10,
  // 10, 70, 80).
  const TRect inA{0, 0, 5, 5}, inB{5, 5, 10, 10}, inSecond{50, 50, 60, 60};
  InvalidateWindowRect(a, &inA, false);
  InvalidateWindowRect(b, &inB, false);
  InvalidateWindowRect(second, &inSecond, false);
  ProcessMessages();
  EXPECT_EQ(Log.Paints.size(), 3u);
  EXPECT_EQ(Backend->TakeNativeCalls(),
            (TCalls{{Headless::ncPresent, first, {10, 10, 70, 80}}, {Headless::ncPresent, second, {50, 50, 60, 60}}}));
  ProcessMessages();
  EXPECT_EQ(Backend->TakeNativeCalls(), TCalls{}) << "nothing drawn, nothing presented";
}

TEST_F(NativeWindows, DrawingOutsideAPassIsPresentedAtOnce) {
  const TWindowHandle window = Log.Create(0, {100, 100, 150, 150});
  Settle();
  // No ProcessMessages follows: a drawing outside the paint pass has nothing later to present it,
  // so it must reach the screen by itself.
  TDeviceContext::ForWindow(window)->FillSolidRect({5, 5, 10, 10}, 0x0000FF);
  EXPECT_EQ(Backend->TakeNativeCalls(), (TCalls{{Headless::ncPresent, window, {5, 5, 10, 10}}}));
  EXPECT_EQ(Backend->ScreenPixel(105, 105), 0xFFFF0000u);
}

TEST_F(NativeWindows, PresentsCompositeTheDesktopInStackingOrder) {
  const TWindowHandle host = Backend->CreateForeignWindow({0, 0, 100, 100}, HostGrey);
  const TWindowHandle panel = Log.Create(host, {10, 10, 60, 60});
  TFillingRecorder red;
  red.Color = 0x0000FF;
  // The point (50, 50) lies in the host, the panel and the popup, which makes it the one where the
  // stacking order shows. (20, 20) is in the panel only, and (90, 90) in the host only.
  const TWindowHandle popup = red.Create(0, {40, 40, 80, 80}, wsVisible | wsPopup);
  ProcessMessages();
  EXPECT_EQ(Backend->ScreenPixel(5, 5), HostGrey);
  EXPECT_EQ(Backend->ScreenPixel(20, 20), Green);
  EXPECT_EQ(Backend->ScreenPixel(50, 50), 0xFFFF0000u) << "the popup in front of the host and its panel";
  EXPECT_EQ(Backend->ScreenPixel(90, 90), HostGrey);
  InvalidateWindowRect(panel, nullptr, false);
  ProcessMessages();
  EXPECT_EQ(Backend->ScreenPixel(50, 50), 0xFFFF0000u) << "presenting the panel keeps the popup in front";
  // Nothing is repainted after this, so the green at (50, 50) has to come from the panel's stored
  // surface, which was painted in full even where the popup covered it.
  DestroyWindowHandle(popup);
  EXPECT_EQ(Backend->ScreenPixel(50, 50), Green) << "the panel's surface holds what the popup hid";
  EXPECT_EQ(Backend->ScreenPixel(70, 70), HostGrey);
}

// A window that paints with one premultiplied pixel: its coverage in its alpha.
class TPixelPainter : public TMessageRecorder {
 public:
  // The pixel has to be premultiplied, which means that no colour part is greater than the alpha.
  explicit TPixelPainter(uint32_t pixel) : Pixel(pixel) {
    OnMessage = [this](TMessage& message) {
      if (message.Id != msgPaint) return false;
      TPaintSession paint = BeginWindowPaint(message.Window);
      // A block transfer is used because FillSolidRect takes a colour without alpha and leaves
      // opaque pixels. The buffer has exactly the size of the paint rectangle, with rows of width
      // x 4 bytes and no padding.
      std::vector<uint32_t> pixels(size_t(paint.PaintRect.Width()) * size_t(paint.PaintRect.Height()), Pixel);
      const TPixelView view{pixels.data(), paint.PaintRect.Width(), paint.PaintRect.Height(),
                            int64_t{paint.PaintRect.Width()} * 4};
      paint.DC->TransferBlock(paint.PaintRect.TopLeft(), {view.Width, view.Height}, *TDeviceContext::ForPixels(view),
                              {0, 0});
      EndWindowPaint(message.Window, paint);
      return true;
    };
  }
  uint32_t Pixel;
};

// A translucent window is composited over what lies beneath it, however often it is presented, and only
// where the system offers that; its surface keeps the pixels it was given.
TEST_F(NativeWindows, ATranslucentWindowIsCompositedOverWhatLiesBeneath) {
  Backend->CreateForeignWindow({0, 0, 100, 100}, 0xFF000080u);
  TPixelPainter half(0x80404000u);  // half covered by a premultiplied olive
  const TWindowHandle popup = half.Create(0, {50, 50, 150, 150}, wsVisible | wsPopup | wsTranslucent);
  TPixelPainter clear(0);
  const TWindowHandle hole = clear.Create(0, {0, 60, 20, 80}, wsVisible | wsPopup | wsTranslucent);
  ProcessMessages();
  EXPECT_TRUE(TranslucentWindowsAvailable());
  // The popup's alpha 0x80 leaves 127 / 255 of the host's pixel. Blue is 0 + 128 * 127 / 255 =
  // 63.75, rounded to 0x40; red and green are 0x40 + 0; alpha is 128 + 127 = 255.
  const uint32_t overHost = 0xFF404040u;  // 0x40 + 0x80 * 127 / 255 rounded for blue, and so on
  EXPECT_EQ(Backend->ScreenPixel(60, 60), overHost);
  EXPECT_EQ(Backend->ScreenPixel(120, 120), 0x80404000u) << "over the empty desktop";
  EXPECT_EQ(Backend->ScreenPixel(10, 70), 0xFF000080u) << "a pixel without coverage shows the host";
  // Both windows are presented a second time. Each composition has to start from the stored
  // surfaces, for blending over the previous screen would darken or shift the result with every
  // present.
  InvalidateWindowRect(popup, nullptr, false);
  InvalidateWindowRect(hole, nullptr, false);
  ProcessMessages();
  EXPECT_EQ(Backend->ScreenPixel(60, 60), overHost) << "presented again, not blended twice";
  EXPECT_EQ(Backend->ScreenPixel(120, 120), 0x80404000u);
  EXPECT_EQ(Backend->NativeSurface(popup).Row(0)[0], 0x80404000u);

  // One fact is changed in a copy of the current ones, so that the others stay as they are. The
  // popup keeps its style; only the offer is withdrawn, and the next present shows its pixels
  // unblended.
  TSystemFacts facts = Backend->SystemFacts();
  facts.TranslucentWindows = false;
  Backend->SetSystemFacts(facts);
  EXPECT_FALSE(TranslucentWindowsAvailable());
  InvalidateWindowRect(popup, nullptr, false);
  ProcessMessages();
  EXPECT_EQ(Backend->ScreenPixel(60, 60), 0x80404000u) << "shown as it is where translucency is not offered";
}

TEST_F(NativeWindows, AnOpaqueWindowShowsItsPixelsWhateverTheirAlpha) {
  Backend->CreateForeignWindow({0, 0, 100, 100}, 0xFF000080u);
  TPixelPainter half(0x80404000u);
  // The same pixel as in the translucent test, but without wsTranslucent: nothing of the host
  // shows through, and even the alpha byte reaches the screen unchanged.
  half.Create(0, {50, 50, 150, 150}, wsVisible | wsPopup);
  ProcessMessages();
  EXPECT_EQ(Backend->ScreenPixel(60, 60), 0x80404000u);
}

// A popup owned by another program's window (a host's main window) goes when that window dies; the
// window is watched while it owns a window of the program, and let go after.
TEST_F(NativeWindows, AWindowOwnedByAForeignWindowGoesWithIt) {
  const TWindowHandle host = Backend->CreateForeignWindow({0, 0, 400, 300}, HostGrey);
  TMessageRecorder log;
  log.Watched = {msgDestroy};
  // Makes a popup with no parent but with the host as its owner, the last value in the list.
  // Create on the recorder takes no owner, so the window procedure and its context are passed by
  // hand.
  auto popup = [&] {
    return CreateWindowHandle(
        {0, {50, 50, 150, 120}, wsVisible | wsPopup, &TMessageRecorder::Procedure, &log, -1, 0, host});
  };
  const TWindowHandle first = popup();
  EXPECT_EQ(WindowOwner(first), host);
  EXPECT_TRUE(IsForeignWindow(host));
  Settle();
  DestroyWindowHandle(first);
  EXPECT_FALSE(IsForeignWindow(host)) << "owning nothing, it is let go";
  // Only the last call is compared, because the popup's own native window is taken down before the
  // host is released.
  EXPECT_EQ(Backend->TakeNativeCalls().back(), (TNativeCall{Headless::ncRelease, host}));
  const TWindowHandle second = popup();
  // A child is made in the host and destroyed again. Windows inside the host and windows owned by
  // it both hold it, so losing the last child must not release it while the second popup remains.
  DestroyWindowHandle(Log.Create(host, {10, 10, 60, 60}));
  EXPECT_TRUE(IsForeignWindow(host)) << "the last window in it went, but one belongs to it";
  Backend->DestroyForeignWindow(host);
  EXPECT_FALSE(IsWindowHandleValid(second));
  EXPECT_EQ(log.Deliveries, (std::vector<TDelivery>{{first, msgDestroy}, {second, msgDestroy}}));
}

TEST_F(NativeWindows, TheCaptureHoldsAGrabAndHearsWhenTheWindowSystemBreaksIt) {
  TInputRecorder input;
  input.Watched = {msgCaptureChanged};
  const TWindowHandle window = input.Create(0, {0, 0, 100, 100});
  const TWindowHandle first = input.Create(window, {0, 0, 10, 10});
  const TWindowHandle second = input.Create(window, {20, 0, 30, 10});
  Backend->TakeNativeCalls();
  SetMouseCapture(first);
  // The capture passes from one child to another inside the same native window. The first child is
  // told, but the window system already has its grab, so no second call is made.
  SetMouseCapture(second);
  EXPECT_EQ(Backend->TakeNativeCalls(), (TCalls{{Headless::ncGrab, window}})) << "one grab for one native window";
  EXPECT_EQ(Backend->PointerGrab(), window);
  // The window system takes the grab away by itself. The program's capture has to end with it, and
  // no ungrab may follow, since there is nothing left to give back.
  Backend->BreakPointerGrab();
  ASSERT_EQ(input.Deliveries.size(), 2u);
  EXPECT_EQ(input.Deliveries[0].Message.Window, first);
  EXPECT_EQ(input.Deliveries[0].Message.LParam, second);
  EXPECT_EQ(input.Deliveries[1].Message.Window, second);
  EXPECT_EQ(input.Deliveries[1].Message.LParam, 0) << "nobody of the program holds it now";
  EXPECT_EQ(MouseCaptureWindow(), 0);
  EXPECT_FALSE(ReleaseMouseCapture());
  EXPECT_EQ(Backend->TakeNativeCalls(), TCalls{}) << "no grab to give back";
  // An ordinary capture for comparison: here the grab is still held, so the release does give it
  // back.
  SetMouseCapture(first);
  ReleaseMouseCapture();
  EXPECT_EQ(Backend->TakeNativeCalls(), (TCalls{{Headless::ncGrab, window}, {Headless::ncUngrab, 0}}));
}

TEST_F(NativeWindows, FocusFollowsTheWindowSystemsInputFocus) {
  TInputRecorder input;
  input.Watched = {msgSetFocus, msgKillFocus};
  const TWindowHandle host = Backend->CreateForeignWindow({0, 0, 300, 300});
  const TWindowHandle panel = input.Create(host, {0, 0, 100, 100});
  const TWindowHandle edit = input.Create(panel, {10, 10, 50, 30});
  const TWindowHandle other = input.Create(0, {400, 0, 500, 100});
  Backend->TakeNativeCalls();
  // The window system knows only the panel; which window inside it has the focus is the program's
  // own matter. Three changes within the panel therefore cost one native call.
  SetFocusWindow(edit);
  SetFocusWindow(panel);
  SetFocusWindow(edit);
  EXPECT_EQ(Backend->TakeNativeCalls(), (TCalls{{Headless::ncFocus, panel}})) << "the native window holds it";
  Backend->MoveInputFocus(host);  // the user clicked into the host
  EXPECT_EQ(FocusWindow(), 0);
  // The focus was lost to the host by the window system's doing, so when it returns to the panel
  // it goes to the edit that had it, not to the panel the window system names.
  Backend->MoveInputFocus(panel);
  EXPECT_EQ(FocusWindow(), edit) << "the window that had it gets it back";
  SetFocusWindow(other);
  EXPECT_EQ(Backend->TakeNativeCalls(), (TCalls{{Headless::ncFocus, other}}));
  // This time the focus had gone to the other window through SetFocusWindow, and the edit does not
  // get it back.
  Backend->MoveInputFocus(panel);
  EXPECT_EQ(FocusWindow(), panel) << "nothing inside had it: the native window itself";
  // Reduces the deliveries to window and message, so that the whole history can be compared as one
  // list.
  auto ids = [&] {
    std::vector<std::pair<TWindowHandle, uint32_t>> seen;
    for (const TInputDelivery& d : input.Deliveries) seen.emplace_back(d.Message.Window, d.Message.Id);
    return seen;
  };
  EXPECT_EQ(ids(), (std::vector<std::pair<TWindowHandle, uint32_t>>{
                       {edit, msgSetFocus},
                       {edit, msgKillFocus},
                       {panel, msgSetFocus},
                       {panel, msgKillFocus},
                       {edit, msgSetFocus},
                       {edit, msgKillFocus},  // to the host
                       {edit, msgSetFocus},   // back
                       {edit, msgKillFocus},
                       {other, msgSetFocus},
                       {other, msgKillFocus},  // the window system took it away
                       {panel, msgSetFocus},
                   }));
  EXPECT_EQ(input.Deliveries[5].Message.WParam, 0) << "lost to a window that is not the program's";
}

TEST_F(NativeWindows, KeysSentToAForeignWindowReachItAsKeyEvents) {
  const TWindowHandle host = Backend->CreateForeignWindow({0, 0, 300, 300});
  // Like an editor panel: what it does not use goes on to its parent window.
  TMessageRecorder panelLog;
  // Returning false after passing the message on keeps the normal handling as well. Characters are
  // passed on too, so that the test can show they do not reach the host.
  panelLog.OnMessage = [](TMessage& message) {
    if (message.Id == msgKeyDown || message.Id == msgKeyUp || message.Id == msgChar)
      SendWindowMessage(WindowParent(message.Window), message.Id, message.WParam, message.LParam);
    return false;
  };
  const TWindowHandle panel = panelLog.Create(host, {0, 0, 100, 100});
  SetFocusWindow(panel);
  Backend->InjectKeyDown(kcShift);
  Backend->InjectKeyDown('Q', u'Q');
  Backend->InjectKeyUp('Q');
  ProcessMessages();
  // The repeat count comes first, then whether the key was down, is being released, and is pressed
  // with Alt. A release counts as a key that was down, hence the two true values.
  const TKeyInfo down{1, false, false, false}, up{1, true, true, false};
  EXPECT_EQ(Backend->KeysReceivedBy(host),
            (std::vector<TForwardedKey>{
                {msgKeyDown, kcShift, down, mkShift}, {msgKeyDown, 'Q', down, mkShift}, {msgKeyUp, 'Q', up, mkShift}}))
      << "characters stay with the window system's own key events";
  EXPECT_EQ(SendWindowMessage(host, msgUser, 1, 2), 0) << "other messages do not cross";

  SetFocusWindow(host);  // an embedded editor with nothing to focus hands the focus over
  // When the program hands the focus over itself, the host counts as the focus window. When the
  // user clicks into the host, as in the focus test, FocusWindow returns 0 instead.
  EXPECT_EQ(FocusWindow(), host);
  EXPECT_EQ(Backend->InputFocus(), host);
  // Shift was never released, so this key still carries mkShift although the focus has moved to
  // the host.
  Backend->InjectKeyDown('Q');
  ProcessMessages();
  EXPECT_EQ(Backend->KeysReceivedBy(host).back(), (TForwardedKey{msgKeyDown, 'Q', down, mkShift}));
}

TEST_F(NativeWindows, AForeignWindowThatDiesTakesTheWindowsInsideItAlong) {
  TInputRecorder input;
  input.Watched = {msgDestroy, msgCaptureChanged, msgKillFocus};
  const TWindowHandle host = Backend->CreateForeignWindow({0, 0, 300, 300}, HostGrey);
  const TWindowHandle panel = input.Create(host, {0, 0, 100, 100});
  const TWindowHandle knob = input.Create(panel, {10, 10, 30, 30});
  const TWindowHandle top = input.Create(0, {400, 0, 500, 100});
  // Gives the windows a timer, a posted message, the capture and the focus, so that each kind of
  // leftover is there to be cleaned up when the host dies.
  SetWindowTimer(knob, 1, 10);
  PostWindowMessage(panel, msgUser);
  SetMouseCapture(knob);
  SetFocusWindow(panel);
  Backend->TakeNativeCalls();
  Backend->DestroyForeignWindow(host);
  std::vector<TWindowHandle> destroyed;
  for (const TInputDelivery& d : input.Deliveries)
    if (d.Message.Id == msgDestroy) destroyed.push_back(d.Message.Window);
  // The inner window goes before the one around it, so a parent is still there when its child is
  // told of its end.
  EXPECT_EQ(destroyed, (std::vector<TWindowHandle>{knob, panel}));
  EXPECT_EQ(Backend->TakeNativeCalls(),
            (TCalls{{Headless::ncDestroy, panel}, {Headless::ncUngrab, 0}, {Headless::ncRelease, host}}));
  for (TWindowHandle gone : {host, panel, knob}) {
    EXPECT_FALSE(IsWindowHandleValid(gone));
    EXPECT_EQ(WindowParent(gone), 0);
  }
  EXPECT_EQ(MouseCaptureWindow(), 0);
  EXPECT_EQ(FocusWindow(), 0);
  EXPECT_EQ(WindowChildren(0), (std::vector<TWindowHandle>{top}));
  input.Deliveries.clear();
  Backend->AdvanceClock(20);
  ProcessMessages();
  EXPECT_TRUE(input.Deliveries.empty()) << "no message or timer of theirs is left";
  EXPECT_EQ(Backend->ScreenPixel(50, 50), 0u) << "the desktop shows where the host was";
}

TEST_F(NativeWindows, TheWindowSystemsMovesAreToldButNotEchoed) {
  Log.Watched = {msgWindowPositionChanged, msgMove, msgSize};
  const TWindowHandle host = Backend->CreateForeignWindow({100, 100, 400, 400});
  const TWindowHandle panel = Log.Create(host, {10, 10, 60, 40});
  const TWindowHandle top = Log.Create(0, {500, 0, 600, 50});
  Settle();
  // The window system reports a new place for the panel, and the same place as before for the
  // top-level window. A report is a fact already carried out; asking for it again could start an
  // endless exchange.
  Backend->InjectConfigure(panel, {20, 10, 90, 40});
  Backend->InjectConfigure(top, {500, 0, 600, 50});
  EXPECT_EQ(Log.Deliveries,
            (std::vector<TDelivery>{{panel, msgWindowPositionChanged}, {panel, msgMove}, {panel, msgSize}}))
      << "an unchanged place is no news";
  EXPECT_EQ(WindowBoundsInParent(panel), (TRect{20, 10, 90, 40}));
  EXPECT_EQ(Backend->TakeNativeCalls(), TCalls{}) << "the back end is not asked to do it again";
  ProcessMessages();
  ASSERT_EQ(Log.Paints.size(), 1u);
  // The width grows from 50 to 70 and the height stays 30, so only the strip from x 50 to 70 is
  // new; the rest of the surface is kept.
  EXPECT_EQ(Log.Paints[0].Update, TRegion(TRect{50, 0, 70, 30})) << "the grown strip";

  Backend->MoveForeignWindow(host, {150, 120, 450, 420});
  // The host's corner moves from (100, 100) to (150, 120), and the panel, at (20, 10) in it,
  // follows to (170, 130) without a report of its own.
  EXPECT_EQ(WindowScreenRect(panel), (TRect{170, 130, 240, 160}));
  EXPECT_EQ(ScreenPointToClient(panel, {170, 130}), (TPoint{0, 0}));
  // The host shrinks to 50 x 25, which leaves the panel's upper left 30 x 15 visible. Growing back
  // uncovers the rest: the strip to the right of that part and the full width below it.
  Backend->MoveForeignWindow(host, {150, 120, 200, 145});  // shrunk: the panel shows in part
  Log.Paints.clear();
  Backend->MoveForeignWindow(host, {150, 120, 450, 420});
  ProcessMessages();
  ASSERT_EQ(Log.Paints.size(), 1u);
  EXPECT_EQ(Log.Paints[0].Update, RegionOf({{30, 0, 70, 15}, {0, 15, 70, 30}})) << "what the host uncovered";
}

TEST_F(NativeWindows, TheWaitEndsAtTheNextTimerOrFrame) {
  TMessageRecorder timerLog;
  timerLog.Watched = {msgTimer};
  const TWindowHandle window = timerLog.Create(0, {0, 0, 10, 10});
  ProcessMessages();
  WaitForMessages();
  EXPECT_EQ(Backend->Waits(), (std::vector<uint64_t>{NoDeadline})) << "nothing due: a wait without a limit";
  SetWindowTimer(window, 1, 50);
  // The back end's clock jumps to the end of the wait, so the test takes no real time and can
  // check the exact moment.
  WaitForMessages();
  EXPECT_EQ(ClockMilliseconds(), 50u);
  ProcessMessages();
  EXPECT_EQ(timerLog.Deliveries, (std::vector<TDelivery>{{window, msgTimer, 1}}));

  std::vector<uint64_t> frames;
  // The callback gets its data through the context pointer. It captures nothing, so that it can be
  // passed as a plain function.
  auto onFrame = [](void* context, const TFrameTick& tick) {
    static_cast<std::vector<uint64_t>*>(context)->push_back(tick.TimeMs);
  };
  AddFrameCallback(onFrame, &frames);
  WaitForMessages();  // frame 3 of the 60 Hz clock went at 50 ms; frame 4 begins at 66 2/3 ms
  ProcessMessages();
  WaitForMessages();  // frame 5 at 83 1/3 ms
  ProcessMessages();
  WaitForMessages();  // frame 6 and the timer's second tick at 100 ms
  ProcessMessages();
  EXPECT_EQ(frames, (std::vector<uint64_t>{67, 84, 100}));
  EXPECT_EQ(timerLog.Deliveries.size(), 2u);
  // The recorded waits are points in time on the clock, not durations. Frame times are rounded up
  // to whole milliseconds, 66 2/3 to 67 and 83 1/3 to 84, so that a wait does not end before its
  // frame.
  EXPECT_EQ(Backend->Waits(), (std::vector<uint64_t>{NoDeadline, 50, 67, 84, 100}));

  PostWindowMessage(window, msgUser);
  WaitForMessages();
  // ProcessMessages takes care of the posted message and of this invalidation together, so the
  // invalidation after it tests a waiting paint alone.
  InvalidateWindowRect(window, nullptr, false);
  ProcessMessages();
  InvalidateWindowRect(window, nullptr, false);
  WaitForMessages();
  EXPECT_EQ(Backend->Waits().size(), 5u) << "a message or a paint waiting: no wait";
  // The pair of function and context names the callback to remove. It has to go before the list it
  // writes to, which is local to the test.
  RemoveFrameCallback(onFrame, &frames);
}

// A plain test without the fixture, because every case needs a platform started with its own
// display timing.
TEST(NativeWindowClock, TheFrameClockKeepsToTheDisplaysTiming) {
  struct TCase {
    TDisplayTiming Timing;
    uint32_t Rate;
    uint64_t SecondFrameMs;
  };
  // Rates are in thousandths of a hertz. A fast display is divided down by a whole number: 144000
  // / 2 = 72000 and 240000 / 4 = 60000. A first value other than 0 takes precedence over the
  // second: 1,000,000,000 / 6944 gives 144009, which is not divided. Two frames at 72 Hz take 27.8
  // ms, rounded up to 28.
  const TCase cases[] = {
      {{}, 60000, 34},          {{0, 60000}, 60000, 34}, {{0, 144000}, 72000, 28},
      {{0, 240000}, 60000, 34}, {{0, 59940}, 59940, 34}, {{6944, 60000}, 144009, 14},
  };
  for (const TCase& c : cases) {
    auto owned = std::make_unique<Headless::THeadlessBackend>();
    // The platform takes ownership of the back end, so the reference is kept for reading the
    // waits. It is good until StopPlatform.
    Headless::THeadlessBackend& backend = *owned;
    backend.SetDisplayTiming(c.Timing);
    StartPlatform(std::move(owned));
    EXPECT_EQ(FrameClockMilliHertz(), c.Rate);
    auto ignore = [](void*, const TFrameTick&) {};
    // Without a frame callback the wait would have no frame to end at. The first wait runs to the
    // first frame, and the second, after processing, to the one that is checked.
    AddFrameCallback(ignore, nullptr);
    WaitForMessages();
    ProcessMessages();
    WaitForMessages();
    EXPECT_EQ(backend.Waits().back(), c.SecondFrameMs) << c.Rate;
    StopPlatform();
  }
}

TEST_F(NativeWindows, AWarpDropsTheMovesReportedBeforeIt) {
  TInputRecorder input;
  input.Watched = {msgMouseMove};
  const TWindowHandle window = input.Create(0, {0, 0, 400, 400});
  Backend->InjectMouseMove({200, 200});
  ProcessMessages();
  input.Deliveries.clear();
  // The user moved on while the program, reading a drag, put the pointer back: the move reported before
  // the warp must not come after it.
  Backend->QueueMouseMove({260, 200});
  // The warp discards the move still waiting and reports its own position, so exactly one move
  // arrives even though the pointer had been at (200, 200) before.
  SetCursorPosition({200, 200});
  ProcessMessages();
  ASSERT_EQ(input.Deliveries.size(), 1u);
  EXPECT_EQ(UnpackPoint(input.Deliveries[0].Message.LParam), (TPoint{200, 200}));
  EXPECT_EQ(CursorPosition(), (TPoint{200, 200}));
  Backend->QueueMouseMove({210, 200});
  ProcessMessages();
  EXPECT_EQ(CursorPosition(), (TPoint{210, 200})) << "a move after the warp arrives";
  EXPECT_EQ(input.Deliveries.back().Message.Window, window);
}

TEST_F(NativeWindows, APointerGoneToAnotherProgramsWindowEndsTheHover) {
  TInputRecorder input;
  input.Watched = {msgMouseLeave, msgMouseMove, msgMouseWheel};
  const TWindowHandle host = Backend->CreateForeignWindow({0, 0, 300, 300});
  const TWindowHandle panel = input.Create(host, {0, 0, 100, 100});
  Backend->InjectMouseMove({50, 50});
  // The pointer is over the panel and the leave is tracked, so the pointer's going away has a
  // window to be reported to.
  TrackMouseLeave(panel);
  Backend->InjectPointerLeft();  // a window of another program over the panel took the pointer
  ProcessMessages();
  EXPECT_EQ(input.Ids(), (std::vector<uint32_t>{msgMouseMove, msgMouseLeave}));
  EXPECT_EQ(MouseLeaveTracked(), 0);
  // The last known point (50, 50) still lies in the panel, yet the wheel must not reach it: once
  // the pointer is gone, the geometry alone no longer decides. The next move brings it back.
  Backend->InjectWheel(WheelNotch);
  ProcessMessages();
  EXPECT_EQ(input.Deliveries.size(), 2u) << "the wheel is the other program's now";
  Backend->InjectMouseMove({50, 51});
  ProcessMessages();
  EXPECT_EQ(input.Deliveries.back().Message.Id, msgMouseMove);
}

// Two desktops of the back end driven through the same seeded steps: one composes from the front-most
// window that covers the area, the other paints every window, as the reference. Their pixels are the same
// after every step.
TEST(HeadlessCompose, StartingAtTheFrontMostCoveringWindowGivesWhatPaintingEveryWindowGives) {
  Headless::THeadlessBackend fast, reference;
  reference.SetComposeEveryLayer(true);
  for (Headless::THeadlessBackend* backend : {&fast, &reference}) backend->SetScreenSize({64, 48});
  // The fixed seed makes a failing step come again in the next run with the same standard library;
  // the distribution's algorithm may differ between libraries.
  std::mt19937 random(20240612);
  const auto pick = [&](int32_t low, int32_t high) {
    return std::uniform_int_distribution<int32_t>(low, high)(random);
  };
  // The rectangles may reach over every edge of the 64 x 48 screen and may be empty, so that
  // clipping and windows without area are tried as well.
  const auto randomRect = [&] { return TRect::FromSize({pick(-10, 60), pick(-10, 44)}, {pick(0, 50), pick(0, 40)}); };
  std::vector<TWindowHandle> natives, foreign;
  TWindowHandle nextNative = 1000;
  // The list must not be empty, for the upper bound would then be -1, below the lower one. The
  // loop at the end picks the kinds of step so that this holds.
  const auto anyOf = [&](const std::vector<TWindowHandle>& handles) {
    return handles[size_t(pick(0, int32_t(handles.size()) - 1))];
  };
  // One window in four is translucent: composited over what lies beneath it, it hides nothing.
  const auto randomParams = [&] {
    const bool translucent = pick(0, 3) == 0;
    // Without a foreign window nothing can be embedded. With one, about a third of the windows are
    // still top-level windows or popups.
    if (foreign.empty() || pick(0, 2) == 0)
      return TNativeWindowParams{pick(0, 1) ? nrTopLevel : nrPopup, 0, randomRect(), translucent};
    return TNativeWindowParams{nrEmbedded, anyOf(foreign), randomRect(), translucent};
  };
  // Each kind of step picks its arguments once; the step then runs on both back ends alike.
  using TStep = std::function<void(Headless::THeadlessBackend&)>;
  // The position in this array is the kind of step: 0 creates a window, 1 to 6 need a native one,
  // 7 makes a foreign window, and 8 and 9 need one. MakeForeign and the loop depend on this order.
  const std::function<TStep()> kinds[] = {
      [&]() -> TStep {
        // The handle comes from a counter outside the step, so both back ends create the window
        // under the same one.
        const TWindowHandle window = nextNative++;
        natives.push_back(window);
        return [window, params = randomParams()](auto& backend) { backend.CreateNativeWindow(window, params); };
      },
      [&]() -> TStep {
        return [window = anyOf(natives), shown = pick(0, 3) != 0](auto& backend) {
          backend.ShowNativeWindow(window, shown);
        };
      },
      [&]() -> TStep {
        return [window = anyOf(natives), bounds = randomRect()](auto& backend) {
          backend.MoveNativeWindow(window, bounds);
        };
      },
      [&]() -> TStep {
        // The window may be placed after itself, as both are picked from the same list; both back
        // ends have to treat that alike.
        return [window = anyOf(natives), after = pick(0, 2) == 0 ? PlaceOnTop : anyOf(natives)](auto& backend) {
          backend.RestackNativeWindow(window, after);
        };
      },
      [&]() -> TStep {
        return [window = anyOf(natives), params = randomParams()](auto& backend) {
          backend.ReparentNativeWindow(window, params);
        };
      },
      [&]() -> TStep {
        const TWindowHandle window = anyOf(natives);
        std::erase(natives, window);
        return [window](auto& backend) { backend.DestroyNativeWindow(window); };
      },
      // Drawing into a surface, then presenting a part of it.
      [&]() -> TStep {
        // The drawn and the presented areas are picked separately, so the screen may lag behind a
        // surface. The pixel may have any alpha, which matters for the translucent windows.
        return [window = anyOf(natives), drawn = randomRect(), presented = randomRect(),
                pixel = static_cast<uint32_t>(random())](auto& backend) {
          // The drawing goes straight into the surface and is clipped by hand, because the
          // rectangle may lie partly or wholly outside it.
          const TPixelView surface = backend.NativeSurface(window);
          const TRect part = IntersectRect(drawn, surface.Bounds());
          for (int32_t y = part.Top; y < part.Bottom; ++y)
            std::fill(surface.Row(y) + part.Left, surface.Row(y) + part.Right, pixel);
          backend.Present(window, presented);
        };
      },
      // Both back ends give the new window the same handle.
      [&]() -> TStep {
        return [&foreign, rect = randomRect(), pixel = static_cast<uint32_t>(random())](auto& backend) {
          const TWindowHandle made = backend.CreateForeignWindow(rect, pixel);
          // The step runs once for each back end, and the second run finds the handle already
          // listed; without the check it would be entered twice.
          if (std::find(foreign.begin(), foreign.end(), made) == foreign.end()) foreign.push_back(made);
        };
      },
      [&]() -> TStep {
        return
            [window = anyOf(foreign), rect = randomRect()](auto& backend) { backend.MoveForeignWindow(window, rect); };
      },
      // The windows in it go with it.
      [&]() -> TStep {
        const TWindowHandle window = anyOf(foreign);
        std::erase(foreign, window);
        return [window](auto& backend) { backend.DestroyForeignWindow(window); };
      },
  };
  // Has to match the place of the step that creates a foreign window in the array above.
  constexpr size_t MakeForeign = 7;
  for (int step = 0; step < 3000; ++step) {
    // As long as there is no native window, only creating one is possible, since the steps 1 to 6
    // pick from that list.
    size_t kind = natives.empty() ? 0 : size_t(pick(0, 9));
    // Moving or destroying a foreign window needs one, so the step makes one instead. Once three
    // exist, a native window is created in place of a fourth.
    if (kind > MakeForeign && foreign.empty()) kind = MakeForeign;
    if (kind == MakeForeign && foreign.size() >= 3) kind = 0;
    // Built once and run twice, so that the random numbers are drawn a single time and both back
    // ends get the same arguments.
    const TStep run = kinds[kind]();
    run(fast);
    run(reference);
    // A destroyed foreign window takes the windows embedded in it along, so their handles are
    // dropped before a later step can pick them. Asking one back end is enough, as both went
    // through the same steps.
    std::erase_if(natives, [&](TWindowHandle native) { return !fast.HasNativeWindow(native); });
    const TPixelView a = fast.ScreenPixels(), b = reference.ScreenPixels();
    // Compares the screens as one run of 64 x 48 pixels, which relies on rows without padding. The
    // assertion stops at the first step that differs, before later steps hide where the difference
    // began.
    ASSERT_TRUE(std::equal(a.Bits, a.Bits + size_t(a.Width) * size_t(a.Height), b.Bits))
        << "step " << step << ", kind " << kind;
  }
}

}  // namespace
}  // namespace platformtest

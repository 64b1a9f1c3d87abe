// A class-library panel embedded in the host program's window, on a real X server, used the way a person
// uses it: xdotool's pointer and keys.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/Cursor.h"
#include "platform/core/Input.h"
#include "platform/core/NativeWindows.h"
#include "platform/core/Windows.h"
#include "platform/vcl/Menus.h"
#include "tests/x11/ProbePanel.h"
#include "tests/x11/X11PlatformFixture.h"

namespace x11test {
namespace {

using Platform::TPoint;
using Platform::TRect;

// Where the host program's window is (the root's top-left: there is no window manager) and so where
// the panel and its knob are on the screen.
constexpr TPoint PanelOnScreen{10, 20};
constexpr TPoint KnobOnScreen{PanelOnScreen.X + TProbePanel::KnobBounds.Left,
                              PanelOnScreen.Y + TProbePanel::KnobBounds.Top};
constexpr TPoint KnobCentre{KnobOnScreen.X + 20, KnobOnScreen.Y + 17};

std::string Number(int32_t value) { return std::to_string(value); }

class X11Embedding : public TX11PlatformFixture {
 protected:
  // The panel in the host's window (or in another foreign window), shown and painted on the server.
  void Embed(uint64_t parent = 0) {
    Panel = std::make_unique<TProbePanel>(nullptr);
    Panel->SetParentWindow(static_cast<Platform::TWindowHandle>(parent ? parent : HostWindow));
    Panel->HandleNeeded();
    ASSERT_TRUE(Panel->HandleAllocated());
    PanelWindow = static_cast<uint64_t>(Platform::NativeWindowId(Panel->Handle()));
    ASSERT_NE(PanelWindow, 0u) << "the panel has a native window of its own";
    ASSERT_TRUE(PumpUntil([&] { return Look->Viewable(PanelWindow); }));
    Pump(100ms);
  }
  void TearDown() override {
    Panel.reset();
    TX11PlatformFixture::TearDown();
  }

  size_t CountOf(const std::string& kind) const {
    const auto& events = Panel->Knob->Events;
    return size_t(std::count_if(events.begin(), events.end(), [&](const TProbeEvent& e) { return e.Kind == kind; }));
  }
  // Runs xdotool, then the message loop until the knob has heard one more event of the kind.
  void Until(const std::vector<std::string>& arguments, const std::string& kind) {
    const size_t before = CountOf(kind);
    ASSERT_TRUE(Xdotool(arguments));
    ASSERT_TRUE(PumpUntil([&] { return CountOf(kind) > before; })) << "no " << kind << " came";
  }
  const TProbeEvent& Last(const std::string& kind) const {
    const auto& events = Panel->Knob->Events;
    return *std::find_if(events.rbegin(), events.rend(), [&](const TProbeEvent& e) { return e.Kind == kind; });
  }

  std::unique_ptr<TProbePanel> Panel;
  uint64_t PanelWindow = 0;
};

// The picture a headless platform paints for the same panel in a foreign window of its own.
std::vector<uint32_t> HeadlessPicture() {
  auto backend = std::make_unique<Platform::Headless::THeadlessBackend>();
  Platform::Headless::THeadlessBackend& headless = *backend;
  headless.SetDebugEcho(false);
  Platform::StartPlatform(std::move(backend));
  Forms::Initialization();
  std::vector<uint32_t> picture;
  {
    const Platform::TWindowHandle host = headless.CreateForeignWindow({0, 0, 800, 600});
    TProbePanel panel(nullptr);
    panel.SetParentWindow(host);
    panel.HandleNeeded();
    Platform::ProcessMessages();
    const Platform::TPixelView pixels = headless.NativeSurface(panel.Handle());
    for (int32_t y = 0; y < pixels.Height; ++y)
      for (int32_t x = 0; x < pixels.Width; ++x) picture.push_back(pixels.Row(y)[x] & 0xFFFFFF);
  }
  Forms::Finalization();
  Platform::StopPlatform();
  return picture;
}

TEST_F(X11Embedding, TheHostProgramsWindowIsAPlainTopLevelWindow) {
  EXPECT_EQ(Look->ParentOf(HostWindow), Look->Root());
  EXPECT_TRUE(Look->Viewable(HostWindow));
  EXPECT_FALSE(Look->OverrideRedirect(HostWindow));
  EXPECT_EQ(Look->Geometry(HostWindow), (TRect{0, 0, 800, 600}));
}

TEST_F(X11Embedding, ThePanelLivesInTheHostsWindowAndPaintsAsHeadless) {
  const std::vector<uint32_t> expected = HeadlessPicture();
  ASSERT_EQ(expected.size(), size_t(TProbePanel::PanelWidth) * TProbePanel::PanelHeight);
  ASSERT_NO_FATAL_FAILURE(StartPlatformOnX11());
  ASSERT_NO_FATAL_FAILURE(Embed());
  EXPECT_EQ(Look->ParentOf(PanelWindow), HostWindow);
  EXPECT_TRUE(Host->WaitForLine("child " + std::to_string(PanelWindow), 5s)) << "the host saw the panel come";
  EXPECT_EQ(Look->Pixels(PanelWindow, TProbePanel::PanelWidth, TProbePanel::PanelHeight), expected);
  EXPECT_TRUE(Backend->PresentsFromSharedMemory(Panel->Handle()));
}

// Hiding an editor moves its panel into a hidden window of the program, showing it moves it back into
// the host's window (or another host's): the native window follows, and the picture is the same.
TEST_F(X11Embedding, ThePanelMovesOutOfTheHostAndBackAsAnEditorHidesAndShows) {
  const std::vector<uint32_t> expected = HeadlessPicture();
  ASSERT_NO_FATAL_FAILURE(StartPlatformOnX11());
  ASSERT_NO_FATAL_FAILURE(Embed());
  Platform::TWindowParams formParams;
  formParams.Bounds = {0, 0, 400, 100};
  const Platform::TWindowHandle form = Platform::CreateWindowHandle(formParams);
  ASSERT_NE(form, 0);
  Panel->SetParentWindow(form);
  EXPECT_TRUE(PumpUntil([&] { return Platform::WindowParent(Panel->Handle()) == form; }));
  EXPECT_TRUE(Host->WaitForLine("child " + std::to_string(PanelWindow), 5s));
  EXPECT_NE(Look->ParentOf(PanelWindow), HostWindow) << "gone from the host";

  auto other = StartHost();
  const uint64_t otherHost = HostWindowOf(*other);
  ASSERT_NE(otherHost, 0u);
  Panel->SetParentWindow(static_cast<Platform::TWindowHandle>(otherHost));
  const auto panelWindow = static_cast<uint64_t>(Platform::NativeWindowId(Panel->Handle()));
  ASSERT_NE(panelWindow, 0u);
  EXPECT_TRUE(PumpUntil([&] { return Look->ParentOf(panelWindow) == otherHost && Look->Viewable(panelWindow); }));
  EXPECT_TRUE(PumpUntil(
      [&] { return Look->Pixels(panelWindow, TProbePanel::PanelWidth, TProbePanel::PanelHeight) == expected; }));
  Platform::DestroyWindowHandle(form);
}

// The same picture through XPutImage, the way to a server that cannot share memory.
TEST_F(X11Embedding, ThePictureIsTheSameWithoutSharedMemory) {
  const std::vector<uint32_t> expected = HeadlessPicture();
  ASSERT_NO_FATAL_FAILURE(StartPlatformOnX11({false, true}));
  ASSERT_NO_FATAL_FAILURE(Embed());
  EXPECT_FALSE(Backend->PresentsFromSharedMemory(Panel->Handle()));
  EXPECT_EQ(Look->Pixels(PanelWindow, TProbePanel::PanelWidth, TProbePanel::PanelHeight), expected);
}

// Another window over the panel takes its pixels on the server (there is no backing store); once it
// goes, the expose has the panel painted again.
TEST_F(X11Embedding, AnUncoveredPanelIsPaintedAgain) {
  const std::vector<uint32_t> expected = HeadlessPicture();
  ASSERT_NO_FATAL_FAILURE(StartPlatformOnX11());
  ASSERT_NO_FATAL_FAILURE(Embed());
  const uint64_t cover = Look->Cover({0, 0, 400, 100}, 0x00FF00FF);
  ASSERT_NE(Look->Pixels(PanelWindow, TProbePanel::PanelWidth, TProbePanel::PanelHeight), expected) << "covered";
  Look->Destroy(cover);
  EXPECT_TRUE(PumpUntil(
      [&] { return Look->Pixels(PanelWindow, TProbePanel::PanelWidth, TProbePanel::PanelHeight) == expected; }));
}

// The host moves and sizes the panel's window itself; the core takes the new bounds.
TEST_F(X11Embedding, AHostPlacingThePanelTellsTheCore) {
  ASSERT_NO_FATAL_FAILURE(StartPlatformOnX11());
  ASSERT_NO_FATAL_FAILURE(Embed());
  const TRect bounds{40, 50, 440, 130};
  Look->MoveResize(PanelWindow, bounds);
  EXPECT_TRUE(PumpUntil([&] { return Platform::WindowBoundsInParent(Panel->Handle()) == bounds; }));
  EXPECT_EQ(Look->Geometry(PanelWindow), bounds) << "not moved back";
}

// The host's window moves on the screen (a user drags it): the panel goes with it, and the pointer's
// points are read where the panel is now.
TEST_F(X11Embedding, AMovedHostTakesThePanelAlong) {
  ASSERT_NO_FATAL_FAILURE(StartPlatformOnX11());
  ASSERT_NO_FATAL_FAILURE(Embed());
  Look->MoveResize(HostWindow, {300, 200, 1100, 800});
  const TRect panelOnScreen = TRect::FromSize({300 + PanelOnScreen.X, 200 + PanelOnScreen.Y},
                                              {TProbePanel::PanelWidth, TProbePanel::PanelHeight});
  EXPECT_TRUE(PumpUntil([&] { return Platform::WindowScreenRect(Panel->Handle()) == panelOnScreen; }));
  ASSERT_TRUE(Xdotool({"mousemove", Number(300 + KnobCentre.X), Number(200 + KnobCentre.Y), "click", "1"}));
  ASSERT_TRUE(PumpUntil([&] { return Panel->Knob->Events.size() >= 2; }));
  EXPECT_EQ(Panel->Knob->Events.back().Point, (TPoint{KnobCentre.X - KnobOnScreen.X, KnobCentre.Y - KnobOnScreen.Y}));
}

// The panel in a window inside the host's: when the host's top-level window moves, nothing tells the
// panel's parent, but the next pointer event shows where the panel is, before it is routed.
TEST_F(X11Embedding, APanelDeeperInAMovedHostGetsTheClickWhereItIsNow) {
  ASSERT_NO_FATAL_FAILURE(StartPlatformOnX11());
  const uint64_t inner = Look->CreateChild(HostWindow, {0, 0, 600, 400});
  ASSERT_NO_FATAL_FAILURE(Embed(inner));
  Look->MoveResize(HostWindow, {300, 200, 1100, 800});
  Pump(100ms);
  ASSERT_TRUE(Xdotool({"mousemove", Number(300 + KnobCentre.X), Number(200 + KnobCentre.Y), "click", "1"}));
  ASSERT_TRUE(PumpUntil([&] { return Panel->Knob->Events.size() >= 2; }));
  EXPECT_EQ(Panel->Knob->Events.back().Point, (TPoint{KnobCentre.X - KnobOnScreen.X, KnobCentre.Y - KnobOnScreen.Y}));
  EXPECT_EQ(Platform::WindowScreenRect(Panel->Handle()).TopLeft(),
            (TPoint{300 + PanelOnScreen.X, 200 + PanelOnScreen.Y}));
}

TEST_F(X11Embedding, ClicksWheelsAndDragsReachTheKnobWithTheShiftState) {
  ASSERT_NO_FATAL_FAILURE(StartPlatformOnX11());
  ASSERT_NO_FATAL_FAILURE(Embed());
  const TPoint local{KnobCentre.X - KnobOnScreen.X, KnobCentre.Y - KnobOnScreen.Y};
  ASSERT_NO_FATAL_FAILURE(Until({"mousemove", Number(KnobCentre.X), Number(KnobCentre.Y), "click", "1"}, "up"));
  EXPECT_EQ(Last("down").Button, mbLeft);
  EXPECT_EQ(Last("down").Point, local);
  EXPECT_EQ(Last("down").Shift & ssShift, 0u);

  ASSERT_NO_FATAL_FAILURE(Until({"keydown", "shift", "click", "3", "keyup", "shift"}, "up"));
  EXPECT_EQ(Last("down").Button, mbRight);
  EXPECT_EQ(Last("down").Shift & (ssShift | ssRight), ssShift | ssRight);

  // Shift pressed while the pointer was over the host, where the panel heard nothing of it.
  ASSERT_NO_FATAL_FAILURE(Until({"mousemove", "600", "400", "keydown", "shift", "mousemove", Number(KnobCentre.X),
                                 Number(KnobCentre.Y), "click", "1", "keyup", "shift"},
                                "up"));
  EXPECT_EQ(Last("down").Button, mbLeft);
  EXPECT_EQ(Last("down").Shift & ssShift, ssShift);

  ASSERT_NO_FATAL_FAILURE(Until({"click", "4"}, "wheel"));
  EXPECT_EQ(Last("wheel").WheelDelta, Platform::WheelNotch);
  ASSERT_NO_FATAL_FAILURE(Until({"click", "5"}, "wheel"));
  EXPECT_EQ(Last("wheel").WheelDelta, -Platform::WheelNotch);
  ASSERT_NO_FATAL_FAILURE(Until({"keydown", "ctrl", "click", "4", "keyup", "ctrl"}, "wheel"));
  EXPECT_EQ(Last("wheel").Shift & ssCtrl, ssCtrl);

  ASSERT_NO_FATAL_FAILURE(Until({"mousedown", "1", "mousemove_relative", "--", "7", "-5", "mouseup", "1"}, "up"));
  const auto& events = Panel->Knob->Events;
  const auto drag = std::find_if(events.rbegin(), events.rend(),
                                 [](const TProbeEvent& e) { return e.Kind == "move" && (e.Shift & ssLeft); });
  ASSERT_NE(drag, events.rend()) << "a move with the left button held";
  EXPECT_EQ(drag->Point, (TPoint{local.X + 7, local.Y - 5}));
  EXPECT_EQ(Last("up").Point, (TPoint{local.X + 7, local.Y - 5}));
}

TEST_F(X11Embedding, KeysReachTheFocusedPanelAndUnusedOnesTheHost) {
  ASSERT_NO_FATAL_FAILURE(StartPlatformOnX11());
  ASSERT_NO_FATAL_FAILURE(Embed());
  Panel->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return Panel->Focused(); }));
  ASSERT_TRUE(Xdotool({"key", "a", "F5", "shift+F6"}));
  EXPECT_TRUE(PumpUntil([&] { return Panel->KeysDown.size() >= 4; }));
  EXPECT_EQ(Panel->KeysDown, (std::vector<uint16_t>{'A', vkF1 + 4, vkShift, vkF1 + 5}));
  // The letter's press was used (its release was not); F5, Shift and F6 come to the host as key events
  // sent by another client, with the modifiers held when they were typed.
  const std::optional<std::string> f5 = Host->WaitForLine("key F5 ", 5s);
  ASSERT_TRUE(f5);
  EXPECT_EQ(*f5, "key F5 0x0 press sent");
  const std::optional<std::string> f6 = Host->WaitForLine("key F6 ", 5s);
  ASSERT_TRUE(f6);
  EXPECT_EQ(*f6, "key F6 0x1 press sent") << "with the shift state";
  for (const std::string& line : Host->Skipped()) EXPECT_NE(line, "key a 0x0 press sent");
}

TEST_F(X11Embedding, TheCaptureHoldsThePointerOutsideThePanel) {
  ASSERT_NO_FATAL_FAILURE(StartPlatformOnX11());
  ASSERT_NO_FATAL_FAILURE(Embed());
  ASSERT_NO_FATAL_FAILURE(Until({"mousemove", Number(KnobCentre.X), Number(KnobCentre.Y), "mousedown", "1"}, "down"));
  ASSERT_TRUE(PumpUntil([&] { return Platform::MouseCaptureWindow() != 0; }));
  EXPECT_FALSE(Look->CanGrabPointer()) << "the capture is a pointer grab";
  ASSERT_NO_FATAL_FAILURE(Until({"mousemove", "1500", "900"}, "move"));
  EXPECT_EQ(Last("move").Point, (TPoint{1500 - KnobOnScreen.X, 900 - KnobOnScreen.Y}));
  ASSERT_NO_FATAL_FAILURE(Until({"mouseup", "1"}, "up"));
  EXPECT_EQ(Last("up").Point, (TPoint{1500 - KnobOnScreen.X, 900 - KnobOnScreen.Y}));
  EXPECT_TRUE(PumpUntil([&] { return Look->CanGrabPointer(); })) << "the release ends the grab";
}

// The drag goes up by two steps of 12 pixels at a time (less than the 32-pixel band, so no burst reaches
// the screen's edge), far past the top of the screen; the pointer wraps inside the band each time it
// reaches it. A step that the server made before it handled the warp is dropped (it would read as a jump
// back); every other reads as the pixels it moved, one step or both when they came together.
TEST_F(X11Embedding, AHiddenWrappingPointerKeepsGivingDeltasWithoutJumps) {
  ASSERT_NO_FATAL_FAILURE(StartPlatformOnX11());
  ASSERT_NO_FATAL_FAILURE(Embed());
  Panel->Knob->Relocate = true;
  ASSERT_NO_FATAL_FAILURE(Until({"mousemove", Number(KnobCentre.X), Number(KnobCentre.Y), "mousedown", "1"}, "down"));
  EXPECT_FALSE(Platform::IsCursorShown());
  constexpr int Bursts = 60;
  for (int burst = 0; burst < Bursts; ++burst) {
    const size_t moves = Panel->Knob->Deltas.size();
    ASSERT_TRUE(Xdotool({"mousemove_relative", "--", "0", "-12", "mousemove_relative", "--", "0", "-12"}));
    ASSERT_TRUE(PumpUntil([&] {
      const auto& deltas = Panel->Knob->Deltas;
      return std::count_if(deltas.begin() + long(moves), deltas.end(), [](TPoint d) { return d != TPoint{}; }) > 0;
    })) << "burst "
        << burst;
    Pump(20ms);
  }
  int32_t travel = 0;
  for (const TPoint delta : Panel->Knob->Deltas) {
    EXPECT_TRUE(delta == TPoint{} || delta == (TPoint{0, 12}) || delta == (TPoint{0, 24}))
        << "a jump of " << delta.X << ", " << delta.Y;
    travel += delta.Y;
  }
  EXPECT_GE(travel, Bursts * 12) << "at least one step of each burst";
  EXPECT_GT(travel, KnobCentre.Y) << "farther than the screen's edge";
  ASSERT_NO_FATAL_FAILURE(Until({"mouseup", "1"}, "up"));
  EXPECT_TRUE(Platform::IsCursorShown());
}

// Motion the server reported before a warp of the program's, not yet routed when the warp is made, would
// undo the warp: it is dropped.
TEST_F(X11Embedding, MotionFromBeforeAWarpIsDropped) {
  ASSERT_NO_FATAL_FAILURE(StartPlatformOnX11());
  ASSERT_NO_FATAL_FAILURE(Embed());
  ASSERT_NO_FATAL_FAILURE(Until({"mousemove", Number(KnobCentre.X), Number(KnobCentre.Y)}, "move"));
  ASSERT_TRUE(Xdotool({"mousemove_relative", "--", "5", "0", "mousemove_relative", "--", "5", "0"}));
  const TPoint warped{PanelOnScreen.X + 200, PanelOnScreen.Y + 20};
  Platform::SetCursorPosition(warped);
  Pump(200ms);
  EXPECT_EQ(Platform::CursorPosition(), warped);
  for (const TProbeEvent& event : Panel->Knob->Events)
    EXPECT_LT(event.Point.X, KnobCentre.X - KnobOnScreen.X + 5) << "a move from before the warp came through";
}

// The cursor clip keeps the real pointer in its rectangle, whatever the mouse does (at once, or once the
// back end has seen it leave); without it the pointer goes where it is moved.
TEST_F(X11Embedding, TheCursorClipHoldsThePointer) {
  ASSERT_NO_FATAL_FAILURE(StartPlatformOnX11());
  ASSERT_NO_FATAL_FAILURE(Embed());
  ASSERT_TRUE(Xdotool({"mousemove", "150", "40"}));
  ASSERT_TRUE(PumpUntil([] { return Platform::CursorPosition() == TPoint{150, 40}; }));
  const TRect clip = TRect::FromSize(PanelOnScreen, {TProbePanel::PanelWidth, TProbePanel::PanelHeight});
  Platform::ClipCursor(&clip);
  Pump(50ms);
  ASSERT_TRUE(Xdotool({"mousemove_relative", "--", "600", "300"}));
  EXPECT_EQ(Look->PointerPosition(), (TPoint{clip.Right - 1, clip.Bottom - 1}));
  ASSERT_TRUE(Xdotool({"mousemove_relative", "--", "-100", "-100"}));
  EXPECT_TRUE(PumpUntil([&] {
    return Look->PointerPosition() == TPoint{clip.Right - 101, clip.Top};
  })) << "a slanted move slides along the top";
  ASSERT_TRUE(Xdotool({"mousemove_relative", "--", "-900", "-900"}));
  EXPECT_TRUE(PumpUntil([&] { return Look->PointerPosition() == clip.TopLeft(); }));
  Platform::ClipCursor(nullptr);
  Pump(50ms);
  ASSERT_TRUE(Xdotool({"mousemove_relative", "--", "600", "300"}));
  EXPECT_EQ(Look->PointerPosition(), (TPoint{clip.Left + 600, clip.Top + 300})) << "from the top-left corner";
}

// A window of the wsPopup style over the host: override-redirect on the root, and, holding the
// capture, it hears the click outside it that closes it.
TEST_F(X11Embedding, APopupOpensOverTheHostAndClosesOnAClickOutside) {
  ASSERT_NO_FATAL_FAILURE(StartPlatformOnX11());
  ASSERT_NO_FATAL_FAILURE(Embed());
  struct TPopupState {
    Platform::TWindowHandle Handle = 0;
    bool ClickedOutside = false;
  } popup;
  Platform::TWindowParams params;
  params.Bounds = {200, 100, 360, 180};
  params.Style = Platform::wsVisible | Platform::wsPopup;
  params.BackgroundColor = 0x00FFFFFF;
  params.Context = &popup;
  params.Procedure = [](void* context, Platform::TMessage& message) {
    auto& state = *static_cast<TPopupState*>(context);
    if (message.Id == Platform::msgLeftButtonDown) {
      const TPoint client = Platform::UnpackPoint(message.LParam);
      if (!Platform::PtInRect(Platform::WindowClientRect(message.Window), client)) {
        state.ClickedOutside = true;
        Platform::DestroyWindowHandle(message.Window);
        return;
      }
    }
    Platform::DefaultWindowProcedure(message);
  };
  popup.Handle = Platform::CreateWindowHandle(params);
  ASSERT_NE(popup.Handle, 0);
  Platform::SetMouseCapture(popup.Handle);
  const auto popupWindow = static_cast<uint64_t>(Platform::NativeWindowId(popup.Handle));
  ASSERT_TRUE(PumpUntil([&] { return Look->Viewable(popupWindow); }));
  EXPECT_TRUE(Look->OverrideRedirect(popupWindow));
  EXPECT_EQ(Look->ParentOf(popupWindow), Look->Root());
  EXPECT_EQ(Look->Geometry(popupWindow), params.Bounds);
  EXPECT_EQ(Look->Pixels(popupWindow, 1, 1), std::vector<uint32_t>{0xFFFFFF}) << "painted";

  ASSERT_TRUE(Xdotool({"mousemove", "600", "400", "click", "1"}));
  EXPECT_TRUE(PumpUntil([&] { return popup.ClickedOutside; }));
  EXPECT_FALSE(Platform::IsWindowHandleValid(popup.Handle));
  EXPECT_FALSE(Look->Viewable(popupWindow));
}

// The class library's popup menu over the embedded panel: a native window of its own above the host,
// closed by a click outside.
TEST_F(X11Embedding, TheClassLibrarysPopupMenuClosesOnAClickOutside) {
  ASSERT_NO_FATAL_FAILURE(StartPlatformOnX11());
  ASSERT_NO_FATAL_FAILURE(Embed());
  TPopupMenu menu(nullptr);
  for (const char16_t* caption : {u"Reset", u"Learn"}) {
    auto* item = new TMenuItem(&menu);
    item->Caption = caption;
    menu.Items()->Add(item);
  }
  menu.Popup(KnobCentre.X, KnobCentre.Y);
  ASSERT_TRUE(menu.IsOpen());
  const auto menuWindow = static_cast<uint64_t>(Platform::NativeWindowId(ActiveMenuWindow()->Handle()));
  ASSERT_TRUE(PumpUntil([&] { return Look->Viewable(menuWindow); }));
  EXPECT_EQ(Look->ParentOf(menuWindow), Look->Root()) << "above the host, not inside it";
  ASSERT_TRUE(Xdotool({"mousemove", "700", "500", "click", "1"}));
  EXPECT_TRUE(PumpUntil([&] { return !menu.IsOpen(); }));
}

TEST_F(X11Embedding, DestroyingTheHostsWindowEndsThePanelCleanly) {
  ASSERT_NO_FATAL_FAILURE(StartPlatformOnX11());
  ASSERT_NO_FATAL_FAILURE(Embed());
  const Platform::TWindowHandle panelHandle = Panel->Handle();
  ASSERT_TRUE(Host->WriteLine("destroy"));
  ASSERT_TRUE(Host->WaitForLine("destroyed", 5s));
  EXPECT_TRUE(PumpUntil([&] { return !Platform::IsWindowHandleValid(panelHandle); }));
  EXPECT_FALSE(Panel->HandleAllocated());
  EXPECT_FALSE(Platform::IsForeignWindow(static_cast<Platform::TWindowHandle>(HostWindow)));
  // The platform goes on: a new window in a new host.
  auto other = StartHost();
  const uint64_t otherHost = HostWindowOf(*other);
  ASSERT_NE(otherHost, 0u);
  Panel->SetParentWindow(static_cast<Platform::TWindowHandle>(otherHost));
  Panel->HandleNeeded();
  const auto panelWindow = static_cast<uint64_t>(Platform::NativeWindowId(Panel->Handle()));
  EXPECT_TRUE(PumpUntil([&] { return Look->Viewable(panelWindow); }));
  EXPECT_EQ(Look->ParentOf(panelWindow), otherHost);
}

}  // namespace
}  // namespace x11test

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
  // The panel in the host's window, shown and painted on the server.
  void Embed() {
    Panel = std::make_unique<TProbePanel>(nullptr);
    Panel->SetParentWindow(static_cast<Platform::TWindowHandle>(HostWindow));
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

  // Runs xdotool, then the message loop until the knob has heard `count` events in all.
  void Act(const std::vector<std::string>& arguments, size_t count) {
    ASSERT_TRUE(Xdotool(arguments));
    EXPECT_TRUE(PumpUntil([&] { return Panel->Knob->Events.size() >= count; }))
        << "the knob heard " << Panel->Knob->Events.size() << " events, not " << count;
  }
  const TProbeEvent& Event(size_t index) { return Panel->Knob->Events.at(index); }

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

TEST_F(X11Embedding, ClicksWheelsAndDragsReachTheKnobWithTheShiftState) {
  ASSERT_NO_FATAL_FAILURE(StartPlatformOnX11());
  ASSERT_NO_FATAL_FAILURE(Embed());
  ASSERT_NO_FATAL_FAILURE(Act({"mousemove", Number(KnobCentre.X), Number(KnobCentre.Y), "click", "1"}, 3));
  const TPoint local{KnobCentre.X - KnobOnScreen.X, KnobCentre.Y - KnobOnScreen.Y};
  size_t at = Panel->Knob->Events.size() - 2;
  EXPECT_EQ(Event(at).Kind, "down");
  EXPECT_EQ(Event(at).Button, mbLeft);
  EXPECT_EQ(Event(at).Point, local);
  EXPECT_EQ(Event(at).Shift & ssShift, 0u);
  EXPECT_EQ(Event(at + 1).Kind, "up");

  ASSERT_NO_FATAL_FAILURE(Act({"keydown", "shift", "click", "3", "keyup", "shift"}, at + 4));
  at += 2;
  EXPECT_EQ(Event(at).Kind, "down");
  EXPECT_EQ(Event(at).Button, mbRight);
  EXPECT_EQ(Event(at).Shift & (ssShift | ssRight), ssShift | ssRight);

  ASSERT_NO_FATAL_FAILURE(Act({"click", "4", "click", "5"}, at + 4));
  at += 2;
  EXPECT_EQ(Event(at).Kind, "wheel");
  EXPECT_EQ(Event(at).WheelDelta, Platform::WheelNotch);
  EXPECT_EQ(Event(at + 1).WheelDelta, -Platform::WheelNotch);

  ASSERT_NO_FATAL_FAILURE(Act({"keydown", "ctrl", "click", "4", "keyup", "ctrl"}, at + 3));
  at += 2;
  EXPECT_EQ(Event(at).Kind, "wheel");
  EXPECT_EQ(Event(at).Shift & ssCtrl, ssCtrl);

  const size_t before = Panel->Knob->Events.size();
  ASSERT_NO_FATAL_FAILURE(Act({"mousedown", "1", "mousemove_relative", "--", "7", "-5", "mouseup", "1"}, before + 3));
  const auto& events = Panel->Knob->Events;
  const auto drag = std::find_if(events.begin() + long(before), events.end(),
                                 [](const TProbeEvent& e) { return e.Kind == "move" && (e.Shift & ssLeft); });
  ASSERT_NE(drag, events.end()) << "a move with the left button held";
  EXPECT_EQ(drag->Point, (TPoint{local.X + 7, local.Y - 5}));
  EXPECT_EQ(events.back().Kind, "up");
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
  ASSERT_NO_FATAL_FAILURE(Act({"mousemove", Number(KnobCentre.X), Number(KnobCentre.Y), "mousedown", "1"}, 1));
  ASSERT_TRUE(PumpUntil([&] { return Platform::MouseCaptureWindow() != 0; }));
  EXPECT_FALSE(Look->CanGrabPointer()) << "the capture is a pointer grab";
  const size_t before = Panel->Knob->Events.size();
  ASSERT_NO_FATAL_FAILURE(Act({"mousemove", "1500", "900"}, before + 1));
  EXPECT_EQ(Panel->Knob->Events.back().Kind, "move");
  EXPECT_EQ(Panel->Knob->Events.back().Point, (TPoint{1500 - KnobOnScreen.X, 900 - KnobOnScreen.Y}));
  ASSERT_NO_FATAL_FAILURE(Act({"mouseup", "1"}, Panel->Knob->Events.size() + 1));
  EXPECT_EQ(Panel->Knob->Events.back().Kind, "up");
  EXPECT_EQ(Panel->Knob->Events.back().Point, (TPoint{1500 - KnobOnScreen.X, 900 - KnobOnScreen.Y}));
  EXPECT_TRUE(PumpUntil([&] { return Look->CanGrabPointer(); })) << "the release ends the grab";
}

// The drag goes up by 25 pixels a step, far past the top of the screen; the pointer wraps inside the
// band each time it reaches it, and every step reads as the 25 pixels it moved.
TEST_F(X11Embedding, AHiddenWrappingPointerKeepsGivingDeltasWithoutJumps) {
  ASSERT_NO_FATAL_FAILURE(StartPlatformOnX11());
  ASSERT_NO_FATAL_FAILURE(Embed());
  Panel->Knob->Relocate = true;
  ASSERT_NO_FATAL_FAILURE(Act({"mousemove", Number(KnobCentre.X), Number(KnobCentre.Y), "mousedown", "1"}, 1));
  EXPECT_FALSE(Platform::IsCursorShown());
  constexpr int Steps = 60;
  for (int step = 0; step < Steps; ++step) {
    const size_t moves = Panel->Knob->Deltas.size();
    ASSERT_TRUE(Xdotool({"mousemove_relative", "--", "0", "-25"}));
    ASSERT_TRUE(PumpUntil([&] {
      const auto& deltas = Panel->Knob->Deltas;
      return std::count_if(deltas.begin() + long(moves), deltas.end(), [](TPoint d) { return d != TPoint{}; }) > 0;
    })) << "step "
        << step;
  }
  std::vector<TPoint> steps;
  for (const TPoint delta : Panel->Knob->Deltas)
    if (delta != TPoint{}) steps.push_back(delta);
  EXPECT_EQ(steps, std::vector<TPoint>(Steps, TPoint{0, 25}));
  ASSERT_NO_FATAL_FAILURE(Act({"mouseup", "1"}, Panel->Knob->Events.size() + 1));
  EXPECT_TRUE(Platform::IsCursorShown());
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

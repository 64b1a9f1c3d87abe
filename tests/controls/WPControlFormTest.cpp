/*
 * Sends keys and wheel turns to a panel shown inside a host window and checks who receives them
 * and in which order. The fixture builds a recording panel with one knob on it, and the recorders
 * append to the shared Log, so the order of its entries is the order of delivery. Keys that the
 * panel leaves unused are read back from the backend as keys of the host. The key tests call Pump
 * between injecting and comparing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/Windows.h"
#include "src/controls/WPControlForm.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/controls/FormRecorders.h"

namespace controlstest {
namespace {

using Platform::TForwardedKey;
using Platform::TKeyInfo;

using TRecordedPanel = TInputRecorder<TWPControlForm>;

// The editor's panel as the plug-in shows it: moved into the host's window with SetParentWindow.
class WPControlFormTest : public TFormsFixture {
 protected:
  WPControlFormTest() {
    Panel = NewComponent<TRecordedPanel>(Owner.get());
    Panel->Log = &Log;
    Panel->Who = "panel";
    Panel->SetBounds(10, 10, 200, 100);
    Panel->SetParentWindow(Host());
    Knob = MakeKnob(Panel, {20, 20, 60, 60});
  }
  void Press(uint32_t key, char16_t character = 0) {
    Backend->InjectKeyDown(key, character);
    Backend->InjectKeyUp(key);
    Pump();
  }

  TRecordedPanel* Panel;
  TWheelRecorder* Knob;
};

TEST_F(WPControlFormTest, ThePanelIsAPaintRootThatComposesItsControls) {
  EXPECT_TRUE(IsPaintRoot(Panel));
  // The panel paints the area under its children itself, so the style that would cut child windows
  // out of its drawing must be absent.
  EXPECT_FALSE(Platform::WindowStyle(Panel->Handle()) & Platform::wsClipChildren);
  auto* fill = Make<TFillControl>(Panel, {100, 10, 120, 30});
  Pump();
  EXPECT_EQ(fill->Paints.size(), 1u);
  EXPECT_EQ(PixelAt(Panel, 110, 20), Blue);
}

// --- keys

TEST_F(WPControlFormTest, AKeyThePanelLeavesUnusedReachesTheHostsWindowUnchanged) {
  Panel->SetFocus();
  Press('Q', u'q');
  Backend->InjectKeyDown('R');
  Backend->InjectKeyDown('R');  // held: the second comes as a repeat
  Backend->InjectKeyUp('R');
  Pump();
  // A held key's repeat differs from the first press in the second field alone, and a release sets
  // the second and third. The fourth stays false here and is true for a key pressed while Alt is
  // down.
  const TKeyInfo down{1, false, false, false}, repeat{1, true, false, false}, up{1, true, true, false};
  EXPECT_EQ(Backend->KeysReceivedBy(Host()), (std::vector<TForwardedKey>{{Platform::msgKeyDown, 'Q', down, 0},
                                                                         {Platform::msgKeyUp, 'Q', up, 0},
                                                                         {Platform::msgKeyDown, 'R', down, 0},
                                                                         {Platform::msgKeyDown, 'R', repeat, 0},
                                                                         {Platform::msgKeyUp, 'R', up, 0}}));
  // 81 and 82 are the codes of 'Q' and 'R'. The held R gives two downs but one up.
  EXPECT_EQ(Log, (TInputLog{"panel key down 81", "panel key up 81", "panel key down 82", "panel key down 82",
                            "panel key up 82"}))
      << "the panel's own processing saw each key once";
}

TEST_F(WPControlFormTest, ASystemKeyIsForwardedAsASystemKey) {
  Panel->SetFocus();
  Backend->InjectKeyDown(Platform::kcAlt);
  Backend->InjectKeyDown('X');
  Backend->InjectKeyUp('X');
  Backend->InjectKeyUp(Platform::kcAlt);
  Pump();
  const std::vector<TForwardedKey> keys = Backend->KeysReceivedBy(Host());
  // The four are Alt down, X down, X up and Alt up. A shorter list must end the test here, because
  // the next lines index into it.
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[1], (TForwardedKey{Platform::msgSystemKeyDown, 'X', {1, false, false, true}, 0}));
  EXPECT_EQ(keys[2], (TForwardedKey{Platform::msgSystemKeyUp, 'X', {1, true, true, true}, 0}));
}

TEST_F(WPControlFormTest, AKeyThePanelUsesStaysWithIt) {
  Panel->UsesKeys = true;
  Panel->SetFocus();
  Press('Q');
  EXPECT_TRUE(Backend->KeysReceivedBy(Host()).empty());
  EXPECT_EQ(Log, (TInputLog{"panel key down 81", "panel key up 81"}));
}

// While the panel holds the mouse (a knob being dragged) a key pressed in another of its windows is reflected
// to the panel, whose own processing decides first.
TEST_F(WPControlFormTest, AKeyReflectedToThePanelGoesToItsOwnProcessingFirst) {
  auto* edit = Make<TKeyRecorder>(Panel, {100, 50, 150, 70});
  edit->Log = &Log;
  edit->SetFocus();
  SetCaptureControl(Panel);
  Backend->InjectKeyDown('Q');
  Pump();
  // The panel comes first although the edit has the focus. It leaves the key unused, so the edit
  // still gets it.
  EXPECT_EQ(Log, (TInputLog{"panel key down 81", "edit key down 81"}));

  Log.clear();
  Panel->UsesKeys = true;
  Backend->InjectKeyDown('W');
  Pump();
  SetCaptureControl(nullptr);
  EXPECT_EQ(Log, (TInputLog{"panel key down 87"})) << "a key the panel used is not delivered";
}

// --- the wheel

TEST_F(WPControlFormTest, TheWheelGoesToTheControlUnderThePointer) {
  Knob->TakesWheel = true;
  PointAt(Knob, 5, 5);
  Backend->InjectKeyDown(Platform::kcShift);
  TurnWheel(Platform::WheelNotch);
  EXPECT_EQ(Log, (TInputLog{"knob wheel 120"}));
  EXPECT_EQ(Knob->LastWheelShift & ssShift, uint32_t{ssShift});
  EXPECT_EQ(Knob->LastWheelPos, Knob->ClientToScreen({5, 5})) << "the pointer on the screen";
}

TEST_F(WPControlFormTest, AWheelTheControlUnderThePointerLeavesGoesToThePanelsOwnHandler) {
  PointAt(Knob, 5, 5);
  TurnWheel(-Platform::WheelNotch);
  PointAt(Panel, 150, 80);  // over the panel itself: nobody else to offer it to
  TurnWheel(Platform::WheelNotch);
  // The knob is offered the first turn, leaves it, and the panel then gets the same -120. The
  // second turn happens outside the knob's rectangle, so it has no knob entry before the panel's.
  EXPECT_EQ(Log, (TInputLog{"knob wheel -120", "panel wheel -120", "panel wheel 120"}));
  EXPECT_EQ(Panel->LastWheelPos, Panel->ClientToScreen({150, 80}));
}

TEST_F(WPControlFormTest, AWheelTurnWhileAKnobHoldsTheMouseIsSwallowed) {
  Knob->TakesWheel = true;
  PointAt(Knob, 5, 5);
  SetQuickCapture(Knob);
  TurnWheel(Platform::WheelNotch);
  ReleaseQuickCapture(Knob);
  // An empty log means that the turn did not fall through to the panel's handler either.
  EXPECT_TRUE(Log.empty());
  TurnWheel(Platform::WheelNotch);
  EXPECT_EQ(Log, (TInputLog{"knob wheel 120"})) << "once the capture is gone the wheel works again";
}

}  // namespace
}  // namespace controlstest

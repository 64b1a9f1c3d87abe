/*
 * Checks how a wheel control keeps its value and settings: limits, wrapping, notification, the
 * scales derived from the range, the hit rectangle, and what form text reads into it or would
 * store. A test makes a plain knob, calls MakeEditorKnob for one that the expectations treat as
 * running from 0 to 1024, or passes form text to Read. Reading needs both test classes registered
 * first, which the constructor of the test class sees to. Notifications reach the tests through
 * two logs, the fixture's Events.Log and the Changes of the holder that the form text names as
 * handler.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/vcl/FormResources.h"
#include "platform/vcl/TypInfo.h"
#include "src/controls/CommonQuickControls.h"
#include "tests/controls/WheelFixture.h"

namespace controlstest {
namespace {

// A root for designed knobs, with a handler a resource can bind to their OnChange.
class TKnobHolder : public TFillPanel {
 public:
  using TFillPanel::TFillPanel;
  std::vector<int32_t> Changes;
  // The cast is unchecked, so a resource may bind this handler only to components derived from
  // TCustomSelector. It notes the value as it stands during the call, which lets a test compare
  // both the number of notifications and their values.
  void KnobChanged(TObject* sender) { Changes.push_back(static_cast<TCustomSelector*>(sender)->Value()); }
};

void RegisterTestClasses() {
  // The constructor calls this for each test, while the registrations outlast a single test.
  // Asking about TTestKnob alone is enough because the two classes are registered together.
  if (IsClassRegistered<TTestKnob>()) return;
  RegisterClass<TTestKnob, TCustomWheel>(u"TTestKnob");
  RegisterClass<TKnobHolder, TWinControl>(u"TKnobHolder").Method<&TKnobHolder::KnobChanged>(u"KnobChanged");
}

class WheelValueTest : public TWheelFixture {
 protected:
  WheelValueTest() { RegisterTestClasses(); }

  // The knob named Knob of the text, read into a holder of that name.
  TTestKnob* Read(const std::string& knobLines, const std::string& holder = "Holder") {
    // Each call replaces Holder, so a test that reads twice finds the first knob only through its
    // own pointer. Both holders belong to Owner, which is why a second read passes another name.
    Holder = NewComponent<TKnobHolder>(Owner.get());
    ReadComponentText(*Holder, u"TKnobHolder",
                      "object " + holder + ": TKnobHolder\n object Knob: TTestKnob\n" + knobLines + " end\nend\n");
    // The cast keeps a null result null, so a caller can assert that the knob was found before
    // using it.
    return static_cast<TTestKnob*>(Holder->FindComponent(u"Knob"));
  }

  TKnobHolder* Holder = nullptr;
};

TEST_F(WheelValueTest, AWheelStartsWithTheDocumentedSettings) {
  const auto* wheel = NewComponent<TTestKnob>(Owner.get());
  EXPECT_EQ(wheel->Options(), TWheelOptions{wwAutoSize});
  EXPECT_EQ(wheel->Width(), 29);
  EXPECT_EQ(wheel->Height(), 29);
  EXPECT_EQ(wheel->Max(), 65536);
  EXPECT_EQ(wheel->MoveSpeed(), 32);
  EXPECT_EQ(wheel->SlowMotionDiv(), 4);
  EXPECT_EQ(wheel->WheelShiftFactor(), 2);
  EXPECT_EQ(wheel->SlowMask(), ssCtrl | ssRight);
  EXPECT_EQ(wheel->Orientation(), 1);
  EXPECT_TRUE(wheel->ParentColor());
  EXPECT_EQ(wheel->FXWhen(), FX_OnPress);
  EXPECT_EQ(wheel->FXBlink(), FX_NoBlink);
  EXPECT_EQ(wheel->StartValue(), TCustomWheel::NoStartValue);
  EXPECT_TRUE(wheel->QuickFlags() & qfNoFlicker);
  EXPECT_EQ(wheel->Touch()->InteractiveGestures, igZoom | igRotate | igTwoFingerTap);
  EXPECT_EQ(wheel->Touch()->InteractiveGestureOptions, uint32_t{igoParentPassthrough});
  EXPECT_EQ(wheel->Touch()->TabletOptions, uint32_t{toPressAndHold});
  // The scale follows from the range: 65536 steps from 0 to Max, each 1/65536 of the way.
  EXPECT_EQ(wheel->PositionScale(), 1.0 / 65536);
}

TEST_F(WheelValueTest, TheValueIsClampedWithMaxWinningAndOnlyARealChangeNotifies) {
  MakeEditorKnob();
  Knob->SetValueEx(2000, true);
  // 2000 is clamped to 1024, which the knob already holds, so this second call adds nothing to the
  // log. The -5 after it becomes 0, a real change.
  Knob->SetValueEx(2000, true);
  Knob->SetValueEx(-5, true);
  Knob->SetValue(10);
  EXPECT_EQ(Events.Log, (std::vector<std::string>{"change 1024", "change 0"})) << "assigning never notifies";
  EXPECT_EQ(Knob->ShownPosition(), 10.0 / 1024);
  Knob->SetMin(2000);
  // The lower limit has to be applied before the upper one: 1500 rises to 2000 and then falls to
  // 1024. In the other order the result would be 2000, outside Max.
  Knob->SetValueEx(1500, true);
  EXPECT_EQ(Knob->Value(), 1024) << "Min above Max: Max wins";
}

TEST_F(WheelValueTest, EndlessValuesWrapAndOthersStopAtTheEndsEvenBeyond32Bits) {
  struct TCase {
    bool Endless;
    int64_t Value;
    int32_t Expected;
  };
  // From 0 to 1024 there are 1025 values, so wrapping works modulo 1025: 1025 * 3 + 7 leaves 7,
  // and -1025 * 5 - 2 leaves -2, which is 1023. The last two cases catch a value cut to 32 bits
  // before the check: both would turn into 5 instead of stopping at 1024 and 0.
  const TCase cases[] = {{true, 1025, 0},
                         {true, -1, 1024},
                         {true, 1025 * 3 + 7, 7},
                         {true, -1025 * 5 - 2, 1023},
                         {false, 1025, 1024},
                         {false, -1, 0},
                         {false, (int64_t{1} << 32) + 5, 1024},
                         {false, -(int64_t{1} << 32) + 5, 0}};
  MakeEditorKnob();
  for (const TCase& c : cases) {
    // One knob serves all cases, so the bit is set or cleared each time and the other options stay
    // as they were.
    Knob->SetOptions(c.Endless ? Knob->Options() | wwEndless : Knob->Options() & ~wwEndless);
    Knob->SetValueChecked(c.Value, false, false);
    EXPECT_EQ(Knob->Value(), c.Expected) << c.Endless << " " << c.Value;
  }
}

TEST_F(WheelValueTest, TheOptionsKeepThePositionScaleAndThePauseAtTheDefault) {
  MakeEditorKnob();
  Knob->SetDefaultValue(300);
  EXPECT_TRUE(Knob->Pauses().empty());
  // The default of 300 was set while wwPause was off and installed nothing, so the switch itself
  // has to pick up the existing default.
  Knob->SetOptions(Knob->Options() | wwPause);
  EXPECT_EQ(Knob->Pauses(), std::vector<int32_t>{300}) << "switching wwPause on installs the pause";
  Knob->SetDefaultValue(400);
  EXPECT_EQ(Knob->Pauses(), std::vector<int32_t>{400});
  Knob->SetDefaultValue(TCustomSelector::NoDefaultValue);
  EXPECT_EQ(Knob->Pauses(), std::vector<int32_t>{400}) << "no default, no new pause";
  Knob->SetOptions(Knob->Options() & ~wwPause);
  EXPECT_EQ(Knob->Pauses(), std::vector<int32_t>{400}) << "switching it off leaves the pauses";

  EXPECT_EQ(Knob->PositionScale(), 1.0 / 1024);
  Knob->SetOptions(Knob->Options() | wwEndless);
  // An endless wheel counts the step from the last value back to the first, so 1024 steps become
  // 1025. Without the extra step, 1024 and 0 would share one position.
  EXPECT_EQ(Knob->PositionScale(), 1.0 / 1025);
  Knob->SetValue(1024);
  EXPECT_EQ(Knob->TargetPosition(), 1024.0 / 1025) << "the end is one step short of the start";
  // With Min at 0 and wwEndless still on, the range has -1 - 0 + 1 = 0 steps. The scale must then
  // be 0 rather than the result of a division by zero.
  Knob->SetMax(-1);
  EXPECT_EQ(Knob->PositionScale(), 0.0);
}

TEST_F(WheelValueTest, TheHotSidesGrowTheHitRectangleAndScaleWithTheControl) {
  MakeEditorKnob();
  Knob->SetHotSideX(4);
  Knob->SetHotSideY(1);
  // The rectangle is in the control's own coordinates, so it starts at negative values: a 29 by 29
  // knob reaches from -4 to 29 + 4 = 33 across and from -1 to 29 + 1 = 30 down.
  EXPECT_EQ(Knob->GetClientRect(), (Platform::TRect{-4, -1, 33, 30}));
  // Scaling by 3/2 takes 4 to 6, while 1 * 3 / 2 drops its half and stays 1.
  Knob->ScaleBy(3, 2);
  EXPECT_EQ(Knob->HotSideX(), 6);
  EXPECT_EQ(Knob->HotSideY(), 1);
  EXPECT_EQ(Knob->GetClientRect(), (Platform::TRect{-6, -1, Knob->Width() + 6, Knob->Height() + 1}));
  // Setting the bounds is no scaling: the hot sides stay 6 and 1, and only the far edges follow
  // the new size, 40 + 6 and 40 + 1.
  Knob->SetBounds(20, 20, 40, 40);
  EXPECT_EQ(Knob->GetClientRect(), (Platform::TRect{-6, -1, 46, 41}));
}

TEST_F(WheelValueTest, SlowMotionDivStaysWithin1To256) {
  MakeEditorKnob();
  Knob->SetSlowMotionDiv(0);
  EXPECT_EQ(Knob->SlowMotionDiv(), 1);
  Knob->SetSlowMotionDiv(1000);
  EXPECT_EQ(Knob->SlowMotionDiv(), 256);
}

// The editor's knob as its form file gives it: the range before the value, a handler bound by name.
TEST_F(WheelValueTest, AFormFileSetsTheDesignedKnobAndALargeRangeSmooths) {
  TTestKnob* knob = Read(
      "  Left = 20\n  Top = 20\n  Width = 46\n  Height = 40\n  MoveSpeed = 16\n  SlowMotionDiv = 4\n"
      "  Min = -100\n  Max = 1024\n  Value = -50\n  DefaultValue = 512\n  HotSideX = 4\n"
      "  OnChange = KnobChanged\n  MouseButton = mbRight\n  HighVisibility = HV_Always\n");
  ASSERT_NE(knob, nullptr);
  EXPECT_EQ(knob->MoveSpeed(), 16);
  EXPECT_EQ(knob->Min(), -100);
  EXPECT_EQ(knob->Max(), 1024);
  EXPECT_EQ(knob->Value(), -50);
  EXPECT_EQ(knob->DefaultValue(), 512);
  EXPECT_EQ(knob->GetClientRect(), (Platform::TRect{-4, 0, 50, 40}));
  // Choosing the right button for turning moves the slow-motion button to the left one; a new knob
  // has ssRight here.
  EXPECT_EQ(knob->SlowMask(), ssCtrl | ssLeft);
  EXPECT_EQ(knob->HighVisibility(), HV_Always);
  EXPECT_TRUE(knob->Options() & wwSmoothing) << "added after loading for a range over 32";
  EXPECT_EQ(knob->ShownPosition(), knob->TargetPosition()) << "not showing: at the value at once";
  EXPECT_TRUE(Holder->Changes.empty()) << "a form file's value never notifies";
  // Going from -50 to 0 shows that the handler was really bound by name; otherwise the empty list
  // above would prove nothing.
  knob->SetValueEx(0, true);
  EXPECT_EQ(Holder->Changes, std::vector<int32_t>{0});

  // With Min at 0 this range is exactly 32, right at the limit, so the options stay those of a new
  // knob.
  TTestKnob* small = Read("  Max = 32\n", "SmallHolder");
  EXPECT_EQ(small->Options(), TWheelOptions{wwAutoSize}) << "32 values do not smooth";
}

TEST_F(WheelValueTest, AFormFileLinksAWheelByName) {
  Holder = NewComponent<TKnobHolder>(Owner.get());
  // Knob names Second before the text has created it, so the link can be resolved only once the
  // later object exists.
  ReadComponentText(*Holder, u"TKnobHolder",
                    "object Holder: TKnobHolder\n object Knob: TTestKnob\n  LinkedWheel = Second\n"
                    "  Options = [wwEndless, wwIncMode]\n end\n object Second: TTestKnob\n end\nend\n");
  const auto* knob = static_cast<TTestKnob*>(Holder->FindComponent(u"Knob"));
  EXPECT_EQ(knob->LinkedWheel(), Holder->FindComponent(u"Second"));
  // The set in the text replaces the initial options, which drops wwAutoSize. wwSmoothing is not
  // in the text: loading adds it because the untouched range of 65536 is over 32.
  EXPECT_EQ(knob->Options(), TWheelOptions{wwEndless | wwIncMode | wwSmoothing});
}

TEST_F(WheelValueTest, OnlyTheRangesEndAndTheSlowMotionRatioAreAlwaysStored) {
  MakeEditorKnob();
  // The editor's knob already differs from the defaults, as the MoveSpeed check below shows, so
  // the default checks need a knob nobody has set up.
  auto* fresh = Make<TTestKnob>(Root, {0, 0, 29, 29});
  const std::u16string defaults[] = {u"Options",      u"MoveSpeed",   u"LinkedWheel", u"Min",      u"Value",
                                     u"DefaultValue", u"MouseButton", u"HotSideX",    u"HotSideY", u"HighVisibility"};
  for (size_t i = 0; i < std::size(defaults); ++i) EXPECT_TRUE(IsDefaultPropValue(*fresh, defaults[i])) << i;
  // Max and SlowMotionDiv still hold their initial values here, yet they must not count as
  // default, so that a form file spells them out.
  EXPECT_FALSE(IsDefaultPropValue(*fresh, u"Max"));
  EXPECT_FALSE(IsDefaultPropValue(*fresh, u"SlowMotionDiv"));
  EXPECT_FALSE(IsDefaultPropValue(*Knob, u"MoveSpeed"));
  fresh->SetOptions(wwSmoothing | wwPause);
  // A set reads back as a list of member names, an enumeration as the text of its one value.
  EXPECT_EQ(GetPropValue(*fresh, u"Options").Members, (std::vector<std::u16string>{u"wwPause", u"wwSmoothing"}));
  EXPECT_EQ(GetPropValue(*fresh, u"HighVisibility").Text, u"HV_OnDown");
}

}  // namespace
}  // namespace controlstest

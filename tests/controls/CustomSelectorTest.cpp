/*
 * Tests a selector's range, default value, touch handling and hit-test flag through a minimal
 * subclass, so the base class is exercised without the additions of a real control. MakeSelector
 * puts a selector on Root and attaches Events, whose Log the reset test compares with the expected
 * change and release entries. The table-driven tests reuse one selector, so its range, value and
 * style carry over from row to row. The last test sends mouse events to an editor knob instead and
 * follows its drag state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "src/controls/CommonQuickControls.h"
#include "tests/controls/WheelFixture.h"

namespace controlstest {
namespace {

// The selector's contract kept as plainly as possible: clamp, store, notify on a change.
class TPlainSelector : public TCustomSelector {
 public:
  using TCustomSelector::TCustomSelector;
  // The lower bound is applied first, so in an inverted range Max wins: with 10..3 a value of 5
  // goes to 10, then to 3. The comparison uses the limited value, so asking for 150 while Max and
  // the stored value are both 100 neither stores nor notifies.
  void SetValueEx(int32_t value, bool notify) override {
    const int32_t limited = std::min(std::max(value, Min()), Max());
    if (limited == Value()) return;
    StoreValue(limited);
    if (notify) NotifyChange();
  }
};

class CustomSelectorTest : public TWheelFixture {
 protected:
  TPlainSelector* MakeSelector() {
    auto* selector = Make<TPlainSelector>(Root, {0, 0, 20, 20});
    Events.Attach(*selector);
    return selector;
  }
};

TEST_F(CustomSelectorTest, ASelectorStartsWithAnEmptyRangeAndNoDefault) {
  const TPlainSelector* selector = MakeSelector();
  EXPECT_EQ(selector->Min(), 0);
  EXPECT_EQ(selector->Max(), 0);
  EXPECT_EQ(selector->Value(), 0);
  EXPECT_EQ(selector->DefaultValue(), 2147483647);
  EXPECT_EQ(selector->HighVisibility(), HV_OnDown);
  EXPECT_EQ(selector->RangeScale(), 0.0);
}

TEST_F(CustomSelectorTest, RangeScaleIsTheInverseSpanAndZeroForAnEmptyOne) {
  struct TCase {
    int32_t Min, Max;
    double Scale;
  };
  const TCase cases[] = {{0, 1024, 1.0 / 1024},
                         {-10, 10, 1.0 / 20},
                         {5, 5, 0},
                         {10, 3, 0},
                         {-2147483647 - 1, 2147483647, 1.0 / 4294967295.0}};
  TPlainSelector* selector = MakeSelector();
  for (const TCase& c : cases) {
    // Between these two calls the range may be inverted, as when Min becomes 10 while Max is still
    // 5 from the row before. The last row's span, 4294967295, does not fit an int32_t, so it has
    // to be taken in a wider type.
    selector->SetMin(c.Min);
    selector->SetMax(c.Max);
    EXPECT_EQ(selector->RangeScale(), c.Scale) << c.Min << ".." << c.Max;
  }
  selector->SetMin(0);
  selector->SetMax(100);
  selector->SetValue(50);
  selector->SetMax(20);
  EXPECT_EQ(selector->Value(), 50) << "a new bound leaves the value alone";
}

TEST_F(CustomSelectorTest, ResetToDefaultChangesThenReleasesAndDoesNothingWithoutADefault) {
  struct TCase {
    const char* Name;
    int32_t Default;
    int32_t From;
    std::vector<std::string> Log;
  };
  const TCase cases[] = {
      {"no default", TCustomSelector::NoDefaultValue, 30, {}},
      {"at the default", 40, 40, {"release 40"}},
      {"away from it", 40, 30, {"change 40", "release 40"}},
  };
  TPlainSelector* selector = MakeSelector();
  selector->SetMax(100);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Cleared before SetValue, so the expected logs also show that SetValue records nothing: the
    // second row moves the value from 30 to 40 and expects the release alone.
    Events.Log.clear();
    selector->SetValue(c.From);
    selector->SetDefaultValue(c.Default);
    selector->ResetToDefault();
    EXPECT_EQ(Events.Log, c.Log);
    EXPECT_EQ(selector->Value(), c.Log.empty() ? c.From : c.Default);
  }
}

TEST_F(CustomSelectorTest, OnlyATouchControlIgnoresTheMouseMadeFromATouch) {
  struct TCase {
    bool TouchStyle;
    TShiftState Shift;
    bool Ignored;
  };
  const TCase cases[] = {{true, ssTouch | ssLeft, true}, {true, ssTouch | ssCommand, false}, {true, ssLeft, false},
                         {true, ssPen, false},           {false, ssTouch | ssLeft, false},   {false, 0, false}};
  TPlainSelector* selector = MakeSelector();
  for (const TCase& c : cases) {
    // The bit is set or cleared explicitly because the selector still has the style of the row
    // before.
    selector->SetControlStyle(c.TouchStyle ? selector->ControlStyle() | csTouch : selector->ControlStyle() & ~csTouch);
    EXPECT_EQ(selector->IgnoresTouchMouse(c.Shift), c.Ignored) << c.TouchStyle << " " << c.Shift;
  }
}

TEST_F(CustomSelectorTest, PreciseHitTestIsTheQuickFlag) {
  TPlainSelector* selector = MakeSelector();
  selector->SetPreciseHitTest(true);
  EXPECT_TRUE(selector->QuickFlags() & qfPreciseHitTest);
  EXPECT_TRUE(selector->PreciseHitTest());
  selector->SetPreciseHitTest(false);
  EXPECT_FALSE(selector->QuickFlags() & qfPreciseHitTest);
}

// A drag through the platform on a knob that takes touches itself: the mouse the platform makes of a
// finger leaves it alone, a mouse drag moves it.
TEST_F(CustomSelectorTest, AKnobThatTakesTouchesLeavesTheTouchMadeMouseAlone) {
  MakeEditorKnob();
  Knob->SetControlStyle(Knob->ControlStyle() | csTouch);
  Knob->MouseDown(mbLeft, ssLeft | ssTouch, 14, 14);
  EXPECT_EQ(Knob->DragState(), 0);
  // ssCommand makes the same touch press count, which opens the drag that the two releases below
  // are tried on.
  Knob->MouseDown(mbLeft, ssLeft | ssTouch | ssCommand, 14, 14);
  EXPECT_EQ(Knob->DragState(), 1);
  Knob->MouseUp(mbLeft, ssTouch, 14, 14);
  EXPECT_EQ(Knob->DragState(), 1) << "its release is left alone too";
  Knob->MouseUp(mbLeft, 0, 14, 14);
  EXPECT_EQ(Knob->DragState(), 0);
}

}  // namespace
}  // namespace controlstest

// The knob menu of the shared resource module, opened on the editor's knobs with the host's entries.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "src/menus/QuickPopup.h"
#include "src/plugin/SynthRes.h"
#include "tests/common/ReviewedPicture.h"
#include "tests/plugin/EditorFixture.h"

namespace plugintest {
namespace {

using Platform::TPoint;
using Platform::TRect;

// Three entries of the kind a host offers for a parameter: the second one checked.
const std::vector<TEditorHostRecorder::TMenuEntry> HostEntries = {
    {"Automate", 0}, {"Follow a controller\xE2\x80\xA6", 2}, {"Edit events", 0}};

class KnobMenuTest : public TEditorFixture {
 protected:
  KnobMenuTest() : Plug(CreatePlug()), Form(*Plug.Form()), Host(HostOf(Plug)) { ShowEditor(Plug); }

  // A right click on the control: the menu opens at the pointer, for the control.
  void OpenOn(const TControl* control) {
    Host.Log.clear();
    Click(Middle(control), Platform::pbRight);
  }
  static TQuickMenuWindow& Window() {
    TQuickPopupMenu* menu = ActiveQuickPopupMenu();
    EXPECT_NE(menu, nullptr) << "no menu is open";
    return *menu->MenuWindow();
  }
  static std::vector<std::u16string> RowTexts() {
    std::vector<std::u16string> texts;
    for (const TMenuRow& row : Window().Rows()) texts.push_back(row.Line ? u"-" : row.Text);
    return texts;
  }
  // A point of the row's text on the screen.
  static TPoint RowPoint(int row) {
    const TRect rect = Window().RowRect(row);
    return Window().ClientToScreen({rect.Left + Window().Sizes().TextLeft + 2, (rect.Top + rect.Bottom) / 2});
  }
  static std::vector<std::string> Asked(int32_t index, int count) {
    std::vector<std::string> lines;
    for (int n = 0; n < count; ++n) lines.push_back("message 18 " + std::to_string(index) + " " + std::to_string(n));
    return lines;
  }

  TTestPlug& Plug;
  TSynthEditorForm& Form;
  TEditorHostRecorder& Host;
};

TEST_F(KnobMenuTest, AHostThatOffersNothingLeavesResetAlone) {
  OpenOn(Form.FrequencyWheel);
  EXPECT_EQ(RowTexts(), std::vector<std::u16string>{u"Reset"}) << "the separator is hidden";
  EXPECT_FALSE(SynthResModule().N19->Visible);
  EXPECT_EQ(Host.Log, Asked(0, 1));
}

TEST_F(KnobMenuTest, TheAmountKnobsMenuAsksTheHostForParameter1AndReportsTheChosenEntry) {
  Host.MenuEntries = HostEntries;
  OpenOn(Form.AmountWheel);
  EXPECT_EQ(Host.Log, Asked(1, 4)) << "until the host answers null";
  EXPECT_EQ(RowTexts(),
            (std::vector<std::u16string>{u"Reset", u"Automate", u"Follow a controller\u2026", u"Edit events"}));
  EXPECT_EQ(SynthResModule().WheelMenu->Items()->Tag, 1) << "the root item carries the parameter";
  Host.Log.clear();
  Click(RowPoint(3));
  EXPECT_EQ(ActiveQuickPopupMenu(), nullptr);
  EXPECT_EQ(Host.Log, std::vector<std::string>{"message 0 1 2"});
  EXPECT_EQ(Form.AmountWheel->Value(), 768) << "the host's entry changes nothing itself";
}

struct TFlagsCase {
  uint32_t Flags;
  bool Checked;
  bool Enabled;
};

TEST_F(KnobMenuTest, AHostEntrysFlagsSayWhetherItIsCheckedAndEnabled) {
  const TFlagsCase cases[] = {{0, false, true}, {1, false, false}, {2, true, true}, {3, true, false}};
  for (const TFlagsCase& c : cases) Host.MenuEntries.push_back({"entry " + std::to_string(c.Flags), c.Flags});
  OpenOn(Form.FrequencyWheel);
  const TMenuItem& root = *SynthResModule().WheelMenu->Items();
  ASSERT_EQ(root.Count(), 2 + static_cast<int>(std::size(cases)));
  for (int n = 0; n < static_cast<int>(std::size(cases)); ++n) {
    const TMenuItem& item = *root.Items(2 + n);
    SCOPED_TRACE(n);
    EXPECT_EQ(item.Tag, n);
    EXPECT_EQ(item.Owner(), &root);
    EXPECT_EQ(item.Checked, cases[n].Checked);
    EXPECT_EQ(item.Enabled, cases[n].Enabled);
  }
}

TEST_F(KnobMenuTest, OpeningTwiceDoesNotDuplicateTheHostsEntries) {
  Host.MenuEntries = HostEntries;
  OpenOn(Form.AmountWheel);
  Click({0, 0});
  ASSERT_EQ(ActiveQuickPopupMenu(), nullptr);
  Host.MenuEntries.pop_back();
  OpenOn(Form.FrequencyWheel);
  EXPECT_EQ(RowTexts(), (std::vector<std::u16string>{u"Reset", u"Automate", u"Follow a controller\u2026"}));
  EXPECT_EQ(SynthResModule().WheelMenu->Items()->Count(), 4);
  EXPECT_EQ(Host.Log, Asked(0, 3));
}

// "Reset" is a change by the user: the host hears of it, then the read-out and the hint follow.
TEST_F(KnobMenuTest, ResetOnTheFrequencyKnobBrings512AndNotifiesTheHost) {
  Plug.Operations->ParamOperation(&Plug, 0, 1024, pfStore | pfUpdateControl);
  ASSERT_EQ(Form.FreqValueLabel->Caption(), u"100 Hz");
  OpenOn(Form.FrequencyWheel);
  Host.Log.clear();
  Click(RowPoint(0));
  EXPECT_EQ(Form.FrequencyWheel->Value(), 512);
  EXPECT_EQ(Plug.ParamValues[0], 512);
  EXPECT_EQ(Plug.FrequencyHz, 60);
  EXPECT_EQ(Form.FreqValueLabel->Caption(), u"60 Hz");
  EXPECT_EQ(Host.Log, (std::vector<std::string>{"changed 0 512", "hint 60 Hz"}));
}

// A menu opened for a control of no editor form asks no host, and its entries choose nothing.
TEST_F(KnobMenuTest, AMenuOpenedForAControlOfNoEditorAsksNoHost) {
  Host.MenuEntries = HostEntries;
  OpenOn(Form.AmountWheel);
  Click({0, 0});
  TQuickPopupMenu& menu = *SynthResModule().WheelMenu;
  auto stranger = NewRootComponent<TComponent>();
  stranger->Tag = 1;
  menu.SetPopupComponent(stranger.get());
  Host.Log.clear();
  menu.Popup(50, 50);
  EXPECT_EQ(RowTexts(), std::vector<std::u16string>{u"Reset"});
  EXPECT_TRUE(Host.Log.empty());
  Click(RowPoint(0));
  EXPECT_EQ(Form.AmountWheel->Value(), 768);
}

// The knob menu with the host's entries, opened on the Amount knob, the pointer over the second entry:
// the screen around the panel and the menu.
TEST_F(KnobMenuTest, TheOpenKnobMenuMatchesTheReviewedPicture) {
  Host.MenuEntries = HostEntries;
  OpenOn(Form.AmountWheel);
  MoveTo(RowPoint(2));
  Advance(SettleMilliseconds);
  ASSERT_EQ(Window().HotRow(), 2);
  const TRect panel = Form.SynthPanel->BoundsRect();
  const TPoint panelOrigin = Form.SynthPanel->ClientToScreen({0, 0});
  const TRect menuRect = Window().BoundsRect();
  const TRect shown = Platform::InflateRect(
      Platform::UnionRect(Platform::OffsetRect(panel, panelOrigin.X - panel.Left, panelOrigin.Y - panel.Top), menuRect),
      8, 8);
  TDecodedImage picture;
  picture.Width = shown.Width();
  picture.Height = shown.Height();
  picture.BitCount = 24;
  for (int32_t y = shown.Top; y < shown.Bottom; ++y)
    for (int32_t x = shown.Left; x < shown.Right; ++x)
      picture.Pixels.push_back(Backend->ScreenPixel(x, y) | 0xFF000000u);
  testcommon::ExpectReviewedPicture(picture, PLUGIN_TEST_OUTPUT_DIR, PLUGIN_TEST_DATA_DIR, "EditorKnobMenu.png");
}

}  // namespace
}  // namespace plugintest

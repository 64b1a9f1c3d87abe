/*
 * Opens the popup menu over the editor's panel and checks what is drawn while it fades, slides,
 * lights its rows or casts a shadow. Settings are read before the menu opens, then the tests move
 * the headless clock with Advance. They compare the levels the menu window reports with pixels
 * read back from the simulated screen, so a level that changes without being painted is noticed.
 * The calls recorded by the backend show that a menu at rest draws nothing more.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Windows.h"
#include "tests/menus/MenusFixture.h"

namespace menustest {
namespace {

using Platform::TPoint;
using Platform::TRect;

// One display frame of the headless clock (60 per second), a little more so that each step reaches one.
constexpr uint64_t Frame = 17;

// Keeps the menu to three rows: 0 and 2 can be lit and a separator lies between them. SetUp runs
// after the base constructor, so Menu already exists when the items are added.
class MenuEffectsTest : public TMenusFixture {
 protected:
  void SetUp() override {
    Item(u"&Reset");
    Item(u"-");
    Item(u"Automate &volume", true, true);
  }
  // Opens the menu over the panel, away from the knob.
  void Open() {
    Menu->Popup(OpenPoint().X, OpenPoint().Y);
    // A failed ASSERT leaves just this helper, and the test that called it goes on.
    ASSERT_TRUE(Menu->IsOpen());
    Pump();
  }
  // The knob covers 20 to 60 across the panel, so a menu opened at 120 leaves it clear.
  TPoint OpenPoint() const { return Panel->ClientToScreen({120, 20}); }
  // A screen pixel of the panel's plain background, near its top right corner.
  TPoint PanelPoint() const {
    const TRect panel = Window().PanelRect();
    return Window().ClientToScreen({panel.Right - 8, panel.Top + 2});
  }
  uint32_t ScreenPixel(TPoint point) const { return Backend->ScreenPixel(point.X, point.Y); }
  // The green channel: between the host's (0x43) and the panel's (0x36) as the menu fades in.
  static int32_t Green(uint32_t pixel) { return (pixel >> 8) & 0xFF; }
};

// The fade is followed by two measures: the level the window reports, which has to rise at each
// step, and the green channel on the screen, which falls from the host's towards the panel's.
TEST_F(MenuEffectsTest, TheMenuFadesInOnTheAnimationTimerWhenTheEffectModeIsOn) {
  ReadSettings("");  // menu transparency on, animations at their default level
  // Without an effect mode there would be no fade to measure, so the test stops here.
  ASSERT_NE(PopupStyle().EffectMode, 0);
  Open();
  ASSERT_TRUE(Window().FadesIn());
  EXPECT_EQ(Window().OpenLevel(), 0);
  EXPECT_EQ(ScreenPixel(PanelPoint()), PanelPixel) << "nothing of the menu shows yet";
  std::vector<float> levels;
  std::vector<int32_t> greens;
  // Elapsed runs 0, 17 and so on to 187, which gives twelve samples, the last taken 204 ms after
  // opening.
  for (uint64_t elapsed = 0; elapsed < 200; elapsed += Frame) {
    Advance(Frame);
    levels.push_back(Window().OpenLevel());
    greens.push_back(Green(ScreenPixel(PanelPoint())));
  }
  for (size_t i = 1; i < levels.size(); ++i) {
    EXPECT_GT(levels[i], levels[i - 1]);
    // The whole way from 0x43 down to 0x36 is 13 steps of green for twelve samples, so neighbours
    // may be equal, and rounding may even lift one by a step.
    EXPECT_LE(greens[i], greens[i - 1] + 1) << "each channel and the coverage are rounded on their own";
  }
  EXPECT_LT(greens.back(), greens.front());
  EXPECT_LT(levels.back(), 1) << "99 % of the way after 180 ms, and the last step of 256 still to come";
  EXPECT_GT(greens.front(), 0x36);
  EXPECT_LT(greens.front(), 0x43);
  Advance(4 * Frame);
  EXPECT_EQ(Window().OpenLevel(), 1);
  EXPECT_EQ(ScreenPixel(PanelPoint()), PopupStyle().Panel());
  // Takes away what the opening recorded, so that the check below sees the calls of the next frame
  // alone.
  Backend->TakeNativeCalls();
  Advance(Frame);
  EXPECT_TRUE(Backend->TakeNativeCalls().empty()) << "once open, the frames draw nothing";
}

// One setting that is enough by itself to stop the fade. Name becomes the end of the test's name,
// and Lines is written into the settings as it stands, line break included.
struct TNoFadeCase {
  const char* Name;
  const char* Lines;
};

class MenusWithoutFade : public MenuEffectsTest, public testing::WithParamInterface<TNoFadeCase> {};

TEST_P(MenusWithoutFade, OpenAtOnce) {
  // Replaces the fixture's lines too, so the case without animations runs with transparency back
  // at its default, which is on.
  ReadSettings(GetParam().Lines);
  Open();
  EXPECT_FALSE(Window().FadesIn());
  EXPECT_EQ(Window().OpenLevel(), 1);
  EXPECT_EQ(ScreenPixel(PanelPoint()), PopupStyle().Panel());
  Backend->TakeNativeCalls();
  Advance(Frame);
  EXPECT_TRUE(Backend->TakeNativeCalls().empty()) << "nothing animates";
}

INSTANTIATE_TEST_SUITE_P(MenuEffects, MenusWithoutFade,
                         testing::Values(TNoFadeCase{"NoTransparency", "Menu transparency=0\n"},
                                         TNoFadeCase{"NoAnimations", "Fancy animations=0\n"}),
                         [](const auto& test) { return std::string(test.param.Name); });

// Where the window system composites no translucent windows, the menu is a plain rectangle that opens at
// once.
TEST_F(MenuEffectsTest, WithoutTranslucentWindowsTheMenuIsAnOpaqueRectangle) {
  // Asks for the full effects, so that the missing translucency is what turns them off.
  ReadSettings("Fancy animations=3\n");
  Platform::TSystemFacts facts = Backend->SystemFacts();
  facts.TranslucentWindows = false;
  // The changed facts are handed over before Open, since the window is made translucent or opaque
  // when the menu opens.
  Backend->SetSystemFacts(facts);
  Open();
  EXPECT_FALSE(Window().Rounded());
  EXPECT_FALSE(Window().FadesIn());
  EXPECT_EQ(Platform::WindowStyle(Window().Handle()) & Platform::wsTranslucent, 0u);
  EXPECT_EQ(Window().BoundsRect(), OffsetRect(Window().PanelRect(), Window().Left(), Window().Top())) << "no shadow";
  EXPECT_EQ(ScreenPixel(Window().ClientToScreen({0, 0})), PopupStyle().Frame()) << "a square corner";
}

TEST_F(MenuEffectsTest, TheRoundedPanelShowsTheHostInItsCorners) {
  Open();
  EXPECT_TRUE(Window().Rounded());
  // The first pixel of the panel's rectangle lies outside the rounded corner. The fixture's
  // settings open the menu at once, so the host's colour here cannot be a fade still at its start.
  EXPECT_EQ(ScreenPixel(Window().ClientToScreen(Window().PanelRect().TopLeft())), PanelPixel);
}

TEST_F(MenuEffectsTest, FancyAnimationsFadeTheHighlightInAndOut) {
  ReadSettings("Fancy animations=3\nMenu transparency=0\n");
  Open();
  // Lets the opening animation end first, so that the rows have come to rest before the pointer
  // goes to one.
  Advance(20 * Frame);
  MoveTo(Window().ClientToScreen({Window().RowRect(0).Left + 30, Window().RowRect(0).Top + 5}));
  EXPECT_EQ(Window().HotRow(), 0);
  // The hot row changes with the mouse move, while its level waits for the next frame.
  EXPECT_EQ(Window().HotLevel(0), 0) << "fading in from nothing";
  Advance(Frame);
  const float first = Window().HotLevel(0);
  EXPECT_GT(first, 0);
  EXPECT_LT(first, 1);
  // Row 0 is left halfway through its fade, so it has to go down from the level it reached and not
  // from 1.
  MoveTo(Window().ClientToScreen({Window().RowRect(2).Left + 30, Window().RowRect(2).Top + 5}));
  Advance(Frame);
  EXPECT_LT(Window().HotLevel(0), first) << "fading out of the row left";
  EXPECT_GT(Window().HotLevel(0), 0);
  EXPECT_GT(Window().HotLevel(2), 0);
  Advance(20 * Frame);
  EXPECT_EQ(Window().HotLevel(0), 0);
  EXPECT_EQ(Window().HotLevel(2), 1);
}

// No Advance stands between the moves and the checks: at the fixture's animation level the
// highlight is complete as soon as the move is delivered.
TEST_F(MenuEffectsTest, WithoutFancyAnimationsTheHighlightJumps) {
  Open();
  MoveTo(Window().ClientToScreen({Window().RowRect(0).Left + 30, Window().RowRect(0).Top + 5}));
  EXPECT_EQ(Window().HotLevel(0), 1);
  MoveTo(Window().ClientToScreen({Window().RowRect(2).Left + 30, Window().RowRect(2).Top + 5}));
  EXPECT_EQ(Window().HotLevel(0), 0);
  EXPECT_EQ(Window().HotLevel(2), 1);
}

// The rows come down into place as the menu opens: at first the panel lies higher, its last pixels
// showing the host.
TEST_F(MenuEffectsTest, FancyAnimationsSlideTheMenuIn) {
  ReadSettings("Fancy animations=3\nMenu transparency=0\n");
  Open();
  const TRect panel = Window().PanelRect();
  const int32_t slide = Window().Sizes().Slide;
  ASSERT_GT(slide, 0);
  // Half the slide above the panel's final bottom edge. With a slide of 8 this is 4 pixels up, a
  // strip that the panel, still lying higher, does not cover at first.
  const TPoint nearBottom = Window().ClientToScreen({(panel.Left + panel.Right) / 2, panel.Bottom - slide / 2});
  EXPECT_NE(ScreenPixel(nearBottom), PopupStyle().Panel());
  Advance(20 * Frame);
  EXPECT_EQ(Window().OpenLevel(), 1);
  EXPECT_EQ(ScreenPixel(nearBottom), PopupStyle().Panel());
}

TEST_F(MenuEffectsTest, FancyAnimationsCastAShadow) {
  Open();
  // With the fixture's settings the window is exactly as large as its panel, which is the measure
  // for the shadow's margin below.
  EXPECT_EQ(Window().BoundsRect(), OffsetRect(Window().PanelRect(), Window().Left(), Window().Top()));
  Menu->CloseMenu();
  ReadSettings("Fancy animations=3\nMenu transparency=0\n");
  Open();
  Advance(20 * Frame);
  ASSERT_GT(Window().Sizes().Shadow, 0);
  // The window begins further out by the shadow's margin, so the panel's corner and not the
  // window's has to meet the point.
  EXPECT_EQ(Window().ClientToScreen(Window().PanelRect().TopLeft()), OpenPoint()) << "the panel at the point";
  const TRect panel = Window().PanelRect();
  const uint32_t below = ScreenPixel(Window().ClientToScreen({(panel.Left + panel.Right) / 2, panel.Bottom + 1}));
  EXPECT_LT(Green(below), Green(PanelPixel)) << "darker than the host";
  EXPECT_EQ(ScreenPixel(Window().ClientToScreen({0, 0})), PanelPixel) << "fading out at its reach";
}

}  // namespace
}  // namespace menustest

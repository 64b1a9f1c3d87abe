/*
 * Checks how a popup style gets its colours, effects and sizes. A tint replaces the base and text
 * colours, and the other colours have to follow from those two. Settings text goes through
 * ReadSettings and ends up in the shared style that PopupStyle() returns, so a tint given before
 * the settings must outlast them. Sizes are asked for per metrics object, which lets one style
 * serve two densities side by side.
 */
#include <gtest/gtest.h>

#include <string>

#include "src/controls/QuickDispMetrics.h"
#include "tests/menus/MenusFixture.h"

namespace menustest {
namespace {

// Platform colours 0x00BBGGRR.
constexpr TColor Rgb(int32_t r, int32_t g, int32_t b) { return r | g << 8 | b << 16; }

struct TTintCase {
  // Becomes part of the test's name, so it must be unique in the list and hold only letters and
  // digits.
  const char* Name;
  TColor Tint;
  TColor Base;
  TColor Text;
};

class StyleTint : public testing::TestWithParam<TTintCase> {};

// The default bases are RGB 48 54 58 and 216 220 222, HSL lightness 53 / 255 and 219 / 255. The resource
// module's tint $0088837A is RGB 122 131 136: hue 201.4 degrees, saturation 14 / 252 (about 0.056).
TEST_P(StyleTint, KeepsEachBasesLightnessAndTakesTheTintsHueAndLimitedSaturation) {
  TQuickPopupStyle style;
  // 0.3 is the upper limit for the saturation taken from the tint; a tint with less keeps its own.
  style.Tint(GetParam().Tint, 0.3);
  EXPECT_EQ(style.BaseColor(), GetParam().Base);
  EXPECT_EQ(style.TextColor(), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(
    QuickPopupStyle, StyleTint,
    testing::Values(TTintCase{"ResourceModulesBlueGrey", 0x0088837A, Rgb(50, 54, 56), Rgb(217, 220, 221)},
                    TTintCase{"RedLimitedToSaturation03", Rgb(255, 0, 0), Rgb(69, 37, 37), Rgb(230, 208, 208)},
                    TTintCase{"GreenOfSaturation02Kept", Rgb(102, 153, 102), Rgb(42, 64, 42), Rgb(212, 226, 212)},
                    TTintCase{"GreyTakesAllColourAway", Rgb(128, 128, 128), Rgb(53, 53, 53), Rgb(219, 219, 219)}),
    [](const auto& test) { return std::string(test.param.Name); });

TEST(QuickPopupStyle, TheOtherColoursAreDerivedFromTheBasesAgain) {
  TQuickPopupStyle style;
  // The style's finished colours are opaque with red high, unlike the TColor bases: RGB 48 54 58
  // reads 30 36 3A here.
  EXPECT_EQ(style.Panel(), 0xFF30363Au);
  EXPECT_EQ(style.Text(), 0xFFD8DCDEu);
  // Red: 48 + (216 - 48) * 40 / 256 = 48 + 26.25, so 74 or 4A.
  EXPECT_EQ(style.Hot(), 0xFF4A4F53u) << "40 / 256 of the way to the text, each channel truncated";
  EXPECT_EQ(style.DisabledText(), 0xFF797E81u) << "112 / 256 of the way";
  style.Tint(0x0088837A, 0.3);
  // A style given the tinted bases directly has no earlier colours to carry over, so a getter that
  // still answered from before the tint would differ from it.
  TQuickPopupStyle fresh;
  fresh.SetBaseColors(style.BaseColor(), style.TextColor());
  for (auto colour :
       {&TQuickPopupStyle::Panel, &TQuickPopupStyle::Frame, &TQuickPopupStyle::Hot, &TQuickPopupStyle::Line,
        &TQuickPopupStyle::Text, &TQuickPopupStyle::HotText, &TQuickPopupStyle::DisabledText})
    EXPECT_EQ((style.*colour)(), (fresh.*colour)());
  EXPECT_EQ(style.Panel(), 0xFF323638u);
  EXPECT_EQ(style.Hot(), 0xFF4C4F51u) << "40 / 256 of the way from RGB 50 54 56 to 217 220 221";
}

// The shared settings reach the style whenever the display metrics are applied: reading them does.
struct TSettingsCase {
  const char* Name;
  std::string Lines;
  int32_t EffectMode;
  TPopupEffect Effects;
  bool TouchRows;
};

// WithParamInterface adds the parameter alone; TestWithParam would bring in a second testing::Test
// beside the fixture's.
class StyleSettings : public TMenusFixture, public testing::WithParamInterface<TSettingsCase> {};

TEST_P(StyleSettings, SetTheEffectsAndTheRows) {
  // Tinted before the settings are read, so that the check of the base colour below shows that
  // reading them leaves it alone.
  PopupStyle().Tint(Rgb(255, 0, 0), 0.3);
  ReadSettings(GetParam().Lines);
  const TQuickPopupStyle& style = PopupStyle();
  EXPECT_EQ(style.EffectMode, GetParam().EffectMode);
  for (TPopupEffect effect : {style.HotFadeIn, style.HotFadeOut, style.SlideIn, style.Shadow})
    EXPECT_EQ(effect, GetParam().Effects);
  EXPECT_EQ(style.TouchRows, GetParam().TouchRows);
  EXPECT_EQ(style.BaseColor(), Rgb(69, 37, 37)) << "the tint stays";
  EXPECT_EQ(style.SizesFor(*PopupMetrics()).RowHeight, GetParam().TouchRows ? 32 : 22);
}

// EffectMode drops to 0 when either transparency or animations are set to 0, while the effects
// turn to peFancy by the animations value alone. The case with both lines shows that the two do
// not disturb each other.
INSTANTIATE_TEST_SUITE_P(QuickPopupStyle, StyleSettings,
                         testing::Values(TSettingsCase{"Defaults", "", 1, peOff, false},
                                         TSettingsCase{"NoTransparency", "Menu transparency=0\n", 0, peOff, false},
                                         TSettingsCase{"NoAnimations", "Fancy animations=0\n", 0, peOff, false},
                                         TSettingsCase{"FancyAnimations", "Fancy animations=3\n", 1, peFancy, false},
                                         TSettingsCase{"FancyWithoutTransparency",
                                                       "Fancy animations=4\nMenu transparency=0\n", 0, peFancy, false},
                                         TSettingsCase{"Touch", "Input device type=1\n", 1, peOff, true}),
                         [](const auto& test) { return std::string(test.param.Name); });

using StyleDensity = TMenusFixture;

TEST_F(StyleDensity, SizesFollowThePopupDensity) {
  ReadSettings("Popups PPI=192\n");
  ASSERT_EQ(PopupMetrics()->PixelsPerInch(), 192);
  const TPopupMenuSizes large = PopupStyle().SizesFor(*PopupMetrics());
  // The same style measured with the base metrics, which the popup setting leaves at half the
  // density.
  const TPopupMenuSizes small = PopupStyle().SizesFor(*BaseMetrics());
  EXPECT_EQ(large.RowHeight, 2 * small.RowHeight);
  EXPECT_EQ(large.Padding, 2 * small.Padding);
  EXPECT_EQ(large.TextLeft, 2 * small.TextLeft);
  EXPECT_EQ(large.Radius, 2 * small.Radius);
  EXPECT_EQ(small.FontHeight, 11) << "P_Normal's";
  EXPECT_EQ(large.FontHeight, 22);
  // Compared with the metrics' own unit rather than with twice the small value, as the other sizes
  // are.
  EXPECT_EQ(large.Thin, PopupMetrics()->ThinUnit());
}

}  // namespace
}  // namespace menustest

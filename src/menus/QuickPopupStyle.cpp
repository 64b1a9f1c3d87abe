/*
 * Turns two base colours and a display density into the look the menus share. Both ways of
 * changing the bases end in Derive, which keeps the DIB colours in step with them. Refresh changes
 * only the effects and the row kind, which SizesFor reads, so sizes taken earlier do not follow a
 * refresh.
 */
#include "src/menus/QuickPopupStyle.h"

#include <algorithm>
#include <cmath>

#include "src/controls/ControlColours.h"
#include "src/controls/QuickDispMetrics.h"
#include "src/graphics/QuickFont.h"
#include "src/support/ColorHelpers.h"

namespace {

constexpr TColor InitialBaseColor = 0x003A3630;  // RGB 30 36 3A
constexpr TColor InitialTextColor = 0x00DEDCD8;  // RGB D8 DC DE
constexpr float FontPresetHeight = 11;           // P_Normal's, should the preset be missing

// Shares of the text colour in the derived colours, in 256ths.
constexpr int32_t HotShare = 40;
constexpr int32_t FrameShare = 48;
constexpr int32_t LineShare = 56;
constexpr int32_t DisabledShare = 112;
// The hot row's text goes halfway to white.
constexpr int32_t HotTextLift = 128;

struct THsl {
  double Hue = 0;  // degrees, 0..360
  double Saturation = 0;
  double Lightness = 0;
};

int32_t Channel(TColor color, int32_t shift) { return (color >> shift) & 0xFF; }

THsl HslOf(TColor color) {
  const double r = Channel(color, 0) / 255.0, g = Channel(color, 8) / 255.0, b = Channel(color, 16) / 255.0;
  const double high = std::max({r, g, b}), low = std::min({r, g, b});
  THsl hsl;
  hsl.Lightness = (high + low) / 2;
  const double chroma = high - low;
  // Greys leave with hue and saturation 0. This also keeps black and white from dividing by zero
  // below.
  if (chroma <= 0) return hsl;
  hsl.Saturation = chroma / (1 - std::fabs(2 * hsl.Lightness - 1));
  double sector;
  if (high == r) {
    // Adding 6 keeps the sector from going negative when blue exceeds green: magenta gives -1 + 6
    // = 5, hue 300.
    sector = std::fmod((g - b) / chroma + 6, 6);
  } else if (high == g) {
    sector = (b - r) / chroma + 2;
  } else {
    sector = (r - g) / chroma + 4;
  }
  hsl.Hue = sector * 60;
  return hsl;
}

TColor ColorOfHsl(const THsl& hsl) {
  const double chroma = (1 - std::fabs(2 * hsl.Lightness - 1)) * hsl.Saturation;
  const double sector = hsl.Hue / 60;
  const double second = chroma * (1 - std::fabs(std::fmod(sector, 2) - 1));
  double r = 0, g = 0, b = 0;
  // The remainder brings a hue of 360 back to sector 0, red.
  switch (static_cast<int>(sector) % 6) {
    case 0:
      r = chroma, g = second;
      break;
    case 1:
      r = second, g = chroma;
      break;
    case 2:
      g = chroma, b = second;
      break;
    case 3:
      g = second, b = chroma;
      break;
    case 4:
      r = second, b = chroma;
      break;
    default:
      r = chroma, b = second;
      break;
  }
  // The lowest channel is still 0 here; this offset centres the channels' range on the lightness.
  const double base = hsl.Lightness - chroma / 2;
  auto byte = [base](double c) {
    return static_cast<int32_t>(std::nearbyint(std::clamp((c + base) * 255, 0.0, 255.0)));
  };
  return byte(r) | byte(g) << 8 | byte(b) << 16;
}

}  // namespace

TQuickPopupStyle::TQuickPopupStyle() : FBaseColor(InitialBaseColor), FTextColor(InitialTextColor) { Derive(); }

void TQuickPopupStyle::SetBaseColors(TColor base, TColor text) {
  FBaseColor = base;
  FTextColor = text;
  Derive();
}

// Both new bases are computed before either is stored. A grey tint has no saturation, so it turns
// both of them grey.
void TQuickPopupStyle::Tint(TColor color, double maxSaturation) {
  const THsl tint = HslOf(ColorToRGB(color));
  auto tinted = [&](TColor base) {
    return ColorOfHsl({tint.Hue, std::min(tint.Saturation, maxSaturation), HslOf(base).Lightness});
  };
  SetBaseColors(tinted(FBaseColor), tinted(FTextColor));
}

// Each derived colour lies a share of the way from the panel's colour to the text's.
void TQuickPopupStyle::Derive() {
  // With share 40, the initial red channel goes from 48 towards 216 by 168 * 40 / 256, to about
  // 74.
  auto towardsText = [this](int32_t share) { return ColorToDIB(MixColors(FTextColor, FBaseColor, share)); };
  FPanel = ColorToDIB(FBaseColor);
  FText = ColorToDIB(FTextColor);
  FHot = towardsText(HotShare);
  FFrame = towardsText(FrameShare);
  FLine = towardsText(LineShare);
  FDisabledText = towardsText(DisabledShare);
  FHotText = ColorToDIB(MixColors(clWhite, FTextColor, HotTextLift));
}

void TQuickPopupStyle::Refresh() {
  EffectMode = PopupEffectMode();
  // The level is cast unchecked, but SizesFor compares it with peFancy, so another value gives
  // neither shadow nor slide.
  const auto effect = static_cast<TPopupEffect>(PopupStyleEffects());
  HotFadeIn = HotFadeOut = SlideIn = Shadow = effect;
  TouchRows = InputDeviceType() != 0;
}

TPopupMenuSizes TQuickPopupStyle::SizesFor(const TDispMetrics& metrics) const {
  auto scaled = [&metrics](float pixels) { return metrics.ScaleRound(pixels); };
  const TQuickFont* preset = FindPreset(FontName);
  TPopupMenuSizes sizes;
  sizes.Padding = scaled(4);
  sizes.RowHeight = scaled(TouchRows ? 32 : 22);
  sizes.LineHeight = scaled(9);
  sizes.TextLeft = scaled(26);
  sizes.TextRight = scaled(22);
  sizes.MinWidth = scaled(112);
  sizes.Radius = scaled(5);
  sizes.HotInset = scaled(3);
  sizes.HotRadius = scaled(3);
  sizes.Thin = metrics.ThinUnit();
  // A reach of 0 makes the window skip its shadow; at a scale of 1.5 the fancy one reaches 9
  // pixels.
  sizes.Shadow = Shadow == peFancy ? scaled(6) : 0;
  sizes.Slide = SlideIn == peFancy ? scaled(8) : 0;
  sizes.CheckScale = metrics.Scale();
  sizes.FontHeight = (preset ? preset->Height() : FontPresetHeight) * metrics.Scale();
  return sizes;
}

// Built on the first call and kept for the life of the process, so a reset assigns over it and
// references stay valid.
TQuickPopupStyle& PopupStyle() {
  static TQuickPopupStyle style;
  return style;
}

#pragma once

#include <cstdint>
#include <string>

#include "platform/vcl/Colors.h"

class TDispMetrics;

// How an effect of the popup menus is shown: plainly, or with the fancy animation the user's "Fancy
// animations" level of 3 and more asks for.
enum TPopupEffect : int32_t { peOff = 0, peFancy = 2 };

// A menu's sizes in pixels at one display density.
struct TPopupMenuSizes {
  int32_t Padding = 0;     // above the first row and below the last, inside the panel
  int32_t RowHeight = 0;   // an item
  int32_t LineHeight = 0;  // a separator
  int32_t TextLeft = 0;    // from the panel's left edge to the text: the check column
  int32_t TextRight = 0;   // from the text to the panel's right edge
  int32_t MinWidth = 0;    // of the panel
  int32_t Radius = 0;      // of the panel's corners
  int32_t HotInset = 0;    // of the hot row's highlight from the panel's sides
  int32_t HotRadius = 0;   // of the highlight's corners
  int32_t Thin = 0;        // frame, separator and underline thickness
  int32_t Shadow = 0;      // the shadow's reach around the panel; 0 without one
  int32_t Slide = 0;       // how far the rows travel as the menu slides in; 0 without the slide
  float CheckScale = 0;    // of the check mark, drawn at 1 for 96 pixels per inch
  float FontHeight = 0;    // of the text, in pixels
};

// The look every quick popup menu of the process shares: two base colours (the panel's and its text's)
// and the colours derived from them, the sizes at 96 pixels per inch and the vector font, and the effects
// the user's shared settings choose. Colours derived from the bases are DIB colours, opaque.
class TQuickPopupStyle {
 public:
  // The dark slate panel and the light grey text of the editor's own controls.
  TQuickPopupStyle();

  TColor BaseColor() const { return FBaseColor; }
  TColor TextColor() const { return FTextColor; }
  // Sets both base colours and derives the others from them again.
  void SetBaseColors(TColor base, TColor text);
  // Each base colour keeps its HSL lightness and takes the hue of `color` and its saturation, at most
  // `maxSaturation`; the other colours are derived again.
  void Tint(TColor color, double maxSaturation);

  uint32_t Panel() const { return FPanel; }
  uint32_t Frame() const { return FFrame; }
  uint32_t Hot() const { return FHot; }
  uint32_t Line() const { return FLine; }
  uint32_t Text() const { return FText; }
  uint32_t HotText() const { return FHotText; }
  uint32_t DisabledText() const { return FDisabledText; }

  // The preset of the text's vector font, drawn at its height times the density's scale.
  std::u16string FontName = u"P_Normal";

  // Non-zero: menus fade in as they open (menu transparency on and animations not off).
  int32_t EffectMode = 0;
  // The four fancy effects: the hot row's highlight fading in, and fading out of the row left; the rows
  // sliding into place as the menu opens; a soft shadow around the panel.
  TPopupEffect HotFadeIn = peOff;
  TPopupEffect HotFadeOut = peOff;
  TPopupEffect SlideIn = peOff;
  TPopupEffect Shadow = peOff;
  // Rows sized for a finger (any input device type but the mouse).
  bool TouchRows = false;

  // Takes the effects and the input device type from the shared settings as last read; the colours stay.
  void Refresh();
  // The sizes at the density of `metrics`.
  TPopupMenuSizes SizesFor(const TDispMetrics& metrics) const;

 private:
  void Derive();

  TColor FBaseColor;
  TColor FTextColor;
  uint32_t FPanel = 0, FFrame = 0, FHot = 0, FLine = 0, FText = 0, FHotText = 0, FDisabledText = 0;
};

// The style of the process's popup menus.
TQuickPopupStyle& PopupStyle();

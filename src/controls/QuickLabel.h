#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"
#include "src/controls/QuickGraphicControl.h"

struct TRectD;

// Horizontal placement of a text.
enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
// Vertical placement of a text.
enum TTextLayout : uint8_t { tlTop, tlCenter, tlBottom };

// The background a label paints under its caption.
enum TQuickLabelStyle : uint8_t { QL_Square, QL_Rounded, QL_RoundedTop, QL_RoundedBottom, QL_RoundedSubtle };

// Members of a label's Options (a 16-bit set).
enum TQuickLabelOption : uint16_t {
  loAutoSize = 1u << 0,       // width and height follow the caption
  loAutoWidth = 1u << 1,      // only the width follows the caption
  loKeepInside = 1u << 2,     // the caption is kept inside the box, unless centred
  loVCenter = 1u << 3,        // centred vertically on the capitals
  loVCenterUpper = 1u << 4,   // centred vertically on the lower-case letters (wins over loVCenter)
  loWordWrap = 1u << 5,       // lines break to fit the width
  loEndEllipsis = 1u << 6,    // a line too wide ends in an ellipsis
  loPathEllipsis = 1u << 7,   // a line too wide loses its middle
  loTransparent = 1u << 8,    // no background; what lies behind shows through
  loNoFlicker = 1u << 9,      // kept for form files: the label always paints through a bitmap
  loNoClicks = 1u << 10,      // mouse tests pass through the label
  loShowDisabled = 1u << 11,  // an engraved caption, one pixel taller
  loNoMoveUp = 1u << 12,      // the caption is not lifted by one pixel
  loHCenter = 1u << 13,       // makes the alignment centred
};
using TQuickLabelOptions = uint16_t;

// A windowless caption in the vector font, on a filled background, square or with rounded corners. It can
// size itself to its text, paint its text beyond its bounds, and show its caption engraved.
class TQuickLabel : public TQuickGraphicControl {
 public:
  // 64 x 16, sized to its caption, with a vector font that follows the platform font until it is given a
  // name of its own.
  explicit TQuickLabel(TComponent* owner);

  TQuickLabelStyle Style() const { return FStyle; }
  void SetStyle(TQuickLabelStyle style);
  // A change re-applies the options, so that the layout flags follow.
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment alignment);
  // Kept for form files; the vertical placement comes from the options.
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout layout);
  TQuickLabelOptions Options() const { return FOptions; }
  // Takes the flags, the hit testing and the layout flags from the options, then repaints and sizes.
  void SetOptions(TQuickLabelOptions options);

  // The layout flags the caption is measured and drawn with: 0 until the options are first set.
  uint32_t TextFlags() const { return FTextFlags; }
  // The caption's opacity argument: a little above opaque, for fuller edges on dark plates.
  int32_t TextAlpha() const { return FTextAlpha; }
  // Where the label may paint, in its own coordinates.
  const TRect& OutsideRect() const { return FOutsideRect; }

  // Sizes the label to its caption (with loAutoSize or loAutoWidth), keeping the edge its alignment keeps,
  // then finds the outside rectangle. Nothing while the label is read, or while its font has no name.
  void AdjustBounds();
  // The caption's drawn extent, or the bounds a pixel wider on each side; never less than the bounds
  // with a background. A change repaints the old and the new area and rebuilds the paint list.
  void UpdateOutsideRect();

  void Loaded() override;
  void Paint() override;
  TRect GetRect_Outside() const override { return FOutsideRect; }
  // A rounded background leaves its corners unpainted: only the band between them hides what lies behind.
  TRect GetRect_Opacity() const override;
  // Scaled at the font's new height without sizing itself on the way, then sized once.
  void ChangeScale(int32_t m, int32_t d) override;

 protected:
  void CMTextChanged(TMessage& message) override;
  void CMFontChanged(TMessage& message) override;
  void Resize() override;

 private:
  bool SizesItself() const { return (FOptions & (loAutoSize | loAutoWidth)) != 0; }
  // Once the vector font exists: a repaint and AdjustBounds.
  void RepaintAndSize();
  // The background of the style in the label's colour.
  void PaintBackground(TDIB& dib, uint32_t colour) const;
  // The caption's box: opened on the side away from the alignment when the label sizes itself.
  TRectD TextBox() const;
  // The caption's drawn extent, rounded outwards, in a box open on the sides the layout does not hold.
  TRect MeasuredOutsideRect();

  TQuickLabelStyle FStyle = QL_Square;
  uint32_t FTextFlags = 0;
  int32_t FTextAlpha = 272;
  TRect FOutsideRect;
  TQuickLabelOptions FOptions = loAutoSize;
  TAlignment FAlignment = taLeftJustify;
  TTextLayout FLayout = tlTop;
};

// The names form files give the members, in ordinal order.
const std::vector<std::u16string>& QuickLabelStyleNames();
const std::vector<std::u16string>& QuickLabelOptionNames();
const std::vector<std::u16string>& AlignmentNames();
const std::vector<std::u16string>& TextLayoutNames();

// The label's entry in the class registry, with its published properties and their stream defaults; once
// per process, after the quick bases' entries.
void RegisterQuickLabelClass();

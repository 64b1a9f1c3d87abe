/*
 * Measures, sizes and paints a windowless caption. SetOptions turns the options into quick flags,
 * hit testing and the layout flags in FTextFlags, which both measuring and painting use. Changes
 * of text, font or options then run through RepaintAndSize to AdjustBounds, which fits the bounds
 * to the caption and ends in UpdateOutsideRect. That last step tells the parent's paint list when
 * the area the label may paint has changed. Loading and scaling hold the sizing back and call
 * AdjustBounds once at their end.
 */
#include "src/controls/QuickLabel.h"

#include <algorithm>
#include <cmath>

#include "platform/vcl/TypInfo.h"
#include "src/controls/ControlColours.h"
#include "src/controls/QuickControls.h"
#include "src/controls/QuickDispMetrics.h"
#include "src/graphics/QuickFont.h"
#include "src/support/ColorHelpers.h"

using Platform::TRect;

namespace {

// Far enough that no caption reaches it: the open side of a box.
constexpr int32_t OpenEdge = 1048576;
// Every layout flag word the label forms carries this bit; the font library passes it by.
constexpr uint32_t LabelTextMark = 0x8000;
// The flags the label sizes itself with: the layout box and the drawn pixels together.
constexpr uint32_t MeasureBoth = qfMeasureLayout | qfMeasureInk;

uint32_t AlignmentFlags(TAlignment alignment) {
  switch (alignment) {
    case taRightJustify:
      return LabelTextMark | FontAlignRight;
    case taCenter:
      return LabelTextMark | FontAlignHCenter;
    default:
      return LabelTextMark;
  }
}

// The layout flags of the options, for a label of that alignment.
uint32_t TextFlagsFor(TQuickLabelOptions options, TAlignment alignment) {
  uint32_t flags = AlignmentFlags(alignment);
  if (options & loWordWrap) flags += FontWordWrap;
  if (options & loEndEllipsis) flags += FontEndEllipsis;
  if (options & loPathEllipsis) flags += FontPathEllipsis;
  if (options & loVCenterUpper) {
    flags += FontAlignVCenterUpper;
  } else if (options & loVCenter) {
    flags += FontAlignVCenter;
  }
  if ((options & loKeepInside) && alignment != taCenter) flags += FontKeepInside;
  return flags;
}

// The corner radius of the style in line units (0: square) and its rounded corners.
struct TLabelShape {
  int32_t Radius;
  TCorners Rounded;
};

// PaintBackground and GetRect_Opacity both take the shape from here, so what is painted and what
// is reported as opaque stay in step. The radius is still to be multiplied by the line unit: 4
// becomes 8 pixels at a line unit of 2.
TLabelShape ShapeOf(TQuickLabelStyle style) {
  switch (style) {
    case QL_Rounded:
      return {4, TCorners::All};
    case QL_RoundedTop:
      return {4, TCorners::TopLeft | TCorners::TopRight};
    case QL_RoundedBottom:
      return {4, TCorners::BottomLeft | TCorners::BottomRight};
    case QL_RoundedSubtle:
      return {2, TCorners::All};
    default:
      return {0, TCorners::None};
  }
}

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
int32_t RoundToInt(double value) { return static_cast<int32_t>(std::nearbyint(value)); }

TRectD RectD(const TRect& r) {
  return {static_cast<double>(r.Left), static_cast<double>(r.Top), static_cast<double>(r.Right),
          static_cast<double>(r.Bottom)};
}

}  // namespace

TQuickLabel::TQuickLabel(TComponent* owner) : TQuickGraphicControl(owner) {
  Canvas()->FreeUnusedResources();
  EnsureQuickFont();
  // Paint draws nothing without a bitmap, and the standalone paint supplies one only with this
  // flag.
  SetQuickFlags(QuickFlags() | qfNoFlicker);
  SetBounds(Left(), Top(), 64, 16);
}

void TQuickLabel::SetStyle(TQuickLabelStyle style) {
  if (style == FStyle) return;
  FStyle = style;
  // What the plate hides behind it follows its corners.
  InvalidateParentPaintList(this);
  Invalidate();
}

void TQuickLabel::SetAlignment(TAlignment alignment) {
  if (alignment == FAlignment) return;
  FAlignment = alignment;
  // FTextFlags holds the alignment too, so it has to be computed again. While loHCenter is set,
  // this puts the alignment back to taCenter.
  SetOptions(FOptions);
}

void TQuickLabel::SetLayout(TTextLayout layout) {
  if (layout == FLayout) return;
  FLayout = layout;
  Invalidate();
}

void TQuickLabel::SetOptions(TQuickLabelOptions options) {
  FOptions = options;
  const bool transparent = (options & loTransparent) != 0;
  // Read before SetQuickFlags overwrites it; the comparison below needs the old state.
  const bool wasTransparent = (QuickFlags() & qfTransparent) != 0;
  SetQuickFlags(WithQuickFlag(QuickFlags(), qfTransparent, transparent));
  SetSolid(!(options & loNoClicks));
  // What the label hides behind it changed with its transparency.
  if (transparent != wasTransparent) InvalidateParentPaintList(this);
  // Must come before TextFlagsFor, which reads the alignment. Clearing loHCenter later leaves the
  // alignment at taCenter, as the earlier value is not kept.
  if (options & loHCenter) FAlignment = taCenter;
  FTextFlags = TextFlagsFor(options, FAlignment);
  RepaintAndSize();
}

void TQuickLabel::RepaintAndSize() {
  if (!QuickFont()) return;
  // Asked for while the label still has its old bounds; AdjustBounds may move them.
  Invalidate();
  AdjustBounds();
}

// Fits the bounds to the measured caption and moves Left so that the aligned edge or the centre
// stays put. With Left 100, Width 64 and a measured width of 80, a right-justified label goes to
// 100 + 64 - 80 = 84 and keeps its right edge at 164. A centred one goes to 100 - 16 / 2 = 92 and
// keeps its centre at 132.
void TQuickLabel::AdjustBounds() {
  TQuickFont* font = QuickFont();
  if ((ComponentState() & csReading) || !font || font->Name().empty()) return;
  // Of the layout flags only FontKeepInside goes into the measurement, so wrapping, ellipsis and
  // alignment have no part in the size.
  if (SizesItself()) {
    const Platform::TSize size =
        font->MeasureText(Caption(), (FTextFlags & FontKeepInside) + MeasureBoth + LabelTextMark);
    // The engraved caption's extra pixel belongs to the measured height; a height of the label's own stays.
    const int32_t height = (FOptions & loAutoSize) ? size.Height + ((FOptions & loShowDisabled) ? 1 : 0) : Height();
    int32_t left = Left();
    if (FAlignment == taRightJustify) {
      left = Left() + Width() - size.Width;
    } else if (FAlignment == taCenter) {
      left = Left() - (size.Width - Width()) / 2;
    }
    SetBoundsAligned(this, left, Top(), size.Width, height);
  }
  // Needed even when the bounds did not change: a new caption or new flags can alter the drawn
  // extent by themselves.
  UpdateOutsideRect();
}

TRect TQuickLabel::MeasuredOutsideRect() {
  // A centred caption keeps both sides open by the same amount, so the middle of the box stays at
  // Width / 2: for a width of 64, (-1048576 + 1048640) / 2 = 32. The lines below close the side on
  // which the text is anchored.
  TRectD box{-OpenEdge, -OpenEdge, static_cast<double>(Width() + OpenEdge), static_cast<double>(Height() + OpenEdge)};
  if ((FTextFlags & FontAlignHorizontal) == 0) box.Left = 0;
  if ((FTextFlags & FontAlignHorizontal) == FontAlignRight) box.Right = Width();
  if ((FTextFlags & FontAlignVertical) == 0) box.Top = 0;
  if ((FTextFlags & FontAlignVertical) == FontAlignBottom) box.Bottom = Height();
  const uint32_t mode = (FOptions & loAutoSize) ? MeasureBoth : qfMeasureInk;
  // A bitmap without pixels: the font library measures without drawing.
  TDIB none;
  // The box goes in as the layout box and comes back as the measured extent. Rounding outwards
  // then keeps partly covered pixels inside: -0.4 to 63.2 becomes -1 to 64.
  none.TextOutF(*QuickFont(), Caption(), box, FTextFlags + qfMeasureOnly + mode, QuickFont()->ColorAsDIB(), FTextAlpha);
  TRect outside{static_cast<int32_t>(std::floor(box.Left)), static_cast<int32_t>(std::floor(box.Top)),
                static_cast<int32_t>(std::ceil(box.Right)), static_cast<int32_t>(std::ceil(box.Bottom))};
  // Makes room for the light copy, which Paint draws one pixel lower.
  if (FOptions & loShowDisabled) ++outside.Bottom;
  return outside;
}

void TQuickLabel::UpdateOutsideRect() {
  const TRect bounds{0, 0, Width(), Height()};
  TRect outside =
      SizesItself() && !Caption().empty() && QuickFont() ? MeasuredOutsideRect() : TRect{-1, 0, Width() + 1, Height()};
  // A background fills the whole bounds, so they are joined in: an extent of (3, 2, 40, 12) on a
  // 64 x 16 label becomes (0, 0, 64, 16).
  if (!(FOptions & loTransparent)) {
    outside = {std::min(outside.Left, bounds.Left), std::min(outside.Top, bounds.Top),
               std::max(outside.Right, bounds.Right), std::max(outside.Bottom, bounds.Bottom)};
  }
  if (outside == FOutsideRect) return;
  // GetRect_Outside answers FOutsideRect, so this call has to come before the assignment to reach
  // the old area and the one at the end after it to reach the new.
  InvalidateOutside(this);
  FOutsideRect = outside;
  InvalidateParentPaintList(this);
  InvalidateOutside(this);
}

void TQuickLabel::Loaded() {
  TQuickGraphicControl::Loaded();
  // AdjustBounds does nothing during reading, so the sizing that the property setters asked for is
  // made up here.
  AdjustBounds();
}

void TQuickLabel::CMTextChanged(TMessage& message) {
  TQuickGraphicControl::CMTextChanged(message);
  RepaintAndSize();
}

void TQuickLabel::CMFontChanged(TMessage& message) {
  TQuickGraphicControl::CMFontChanged(message);
  RepaintAndSize();
}

void TQuickLabel::Resize() {
  TQuickGraphicControl::Resize();
  // The outside rectangle is built from Width and Height and would be out of date after a resize.
  UpdateOutsideRect();
}

void TQuickLabel::ChangeScale(int32_t m, int32_t d) {
  // The sizing bits are cleared directly in FOptions, not through SetOptions, which would repaint
  // and size at once. A font change during the inherited scaling then leaves the bounds alone, so
  // a freshly measured width is not scaled a second time.
  const TQuickLabelOptions sizing = FOptions & (loAutoSize | loAutoWidth);
  FOptions &= ~sizing;
  TQuickGraphicControl::ChangeScale(m, d);
  FOptions |= sizing;
  AdjustBounds();
}

TRect TQuickLabel::GetRect_Opacity() const {
  TRect opaque = TQuickGraphicControl::GetRect_Opacity();
  if (Platform::IsRectEmpty(opaque)) return opaque;
  const TLabelShape shape = ShapeOf(FStyle);
  // Limited to half the shorter side, so that the top and bottom cuts meet at most. With a line
  // unit of 1, a fully rounded 64 x 16 label that is otherwise opaque keeps rows 4 to 12.
  const int32_t radius = std::min(shape.Radius * DispMetricsOf(this)->LineUnit(), std::min(Width(), Height()) / 2);
  // Testing the left corner is enough because the styles round corners in pairs, left with right.
  if (shape.Rounded.Contains(TCorners::TopLeft)) opaque.Top += radius;
  if (shape.Rounded.Contains(TCorners::BottomLeft)) opaque.Bottom -= radius;
  return opaque;
}

void TQuickLabel::PaintBackground(TDIB& dib, uint32_t colour) const {
  const TRect bounds{0, 0, Width(), Height()};
  const TLabelShape shape = ShapeOf(FStyle);
  if (shape.Radius == 0) return dib.FillRect(bounds, colour, 256);
  dib.FillRoundRect(bounds, shape.Radius * DispMetricsOf(this)->LineUnit(), colour, 256, shape.Rounded);
}

// For a label that sizes itself the open side keeps a caption slightly wider than the bounds from
// being wrapped or shortened. A left-justified, engraved label of 64 x 17 gets the box (0, -1,
// 1048576, 16): one row less below for the light copy, one more above for the lift.
TRectD TQuickLabel::TextBox() const {
  TRectD box = RectD({0, 0, Width(), Height()});
  if (SizesItself()) {
    if (FAlignment == taRightJustify) box.Left = -OpenEdge;
    if (FAlignment == taLeftJustify) box.Right = OpenEdge;
  }
  if (FOptions & loShowDisabled) box.Bottom -= 1;
  if (!(FOptions & loNoMoveUp)) box.Top -= 1;
  return box;
}

// Paints back to front: background, light copy, caption. The engraved look takes both its colours
// from the label's background colour and ignores the font's. At a luminance of 0.5 the light copy
// is 30 brighter per channel and the caption 43 darker.
void TQuickLabel::Paint() {
  TDIB* dib = QuickCanvas()->DIB();
  TQuickFont* font = QuickFont();
  if (!dib || !font) return;
  const TColor back = ColorToRGB(Color());
  if (!(FOptions & loTransparent)) PaintBackground(*dib, PlainColorToDIB(back));
  TRectD box = TextBox();
  uint32_t colour = font->ColorAsDIB();
  if (FOptions & loShowDisabled) {
    // Engraved: a light copy a little down and to the right, the caption itself darker than the plate.
    const double luminance = Luminance(back) / 16777216.0;
    TRectD light{box.Left + 0.6666666666666666, box.Top + 1, box.Right + 0.6666666666666666, box.Bottom + 1};
    dib->TextOutF(*font, Caption(), light, FTextFlags, PlainColorToDIB(AddToChannels(back, RoundToInt(luminance * 60))),
                  256);
    colour = PlainColorToDIB(AddToChannels(back, -RoundToInt(luminance * 86)));
  }
  dib->TextOutF(*font, Caption(), box, FTextFlags, colour, FTextAlpha);
}

const std::vector<std::u16string>& QuickLabelStyleNames() {
  static const std::vector<std::u16string> names{u"QL_Square", u"QL_Rounded", u"QL_RoundedTop", u"QL_RoundedBottom",
                                                 u"QL_RoundedSubtle"};
  return names;
}

const std::vector<std::u16string>& QuickLabelOptionNames() {
  // Position n names the option with bit n: loNoClicks stands at 10 and is 1u << 10. A new option
  // has to be added at the matching place in both.
  static const std::vector<std::u16string> names{u"loAutoSize",     u"loAutoWidth", u"loKeepInside",  u"loVCenter",
                                                 u"loVCenterUpper", u"loWordWrap",  u"loEndEllipsis", u"loPathEllipsis",
                                                 u"loTransparent",  u"loNoFlicker", u"loNoClicks",    u"loShowDisabled",
                                                 u"loNoMoveUp",     u"loHCenter"};
  return names;
}

const std::vector<std::u16string>& AlignmentNames() {
  static const std::vector<std::u16string> names{u"taLeftJustify", u"taRightJustify", u"taCenter"};
  return names;
}

const std::vector<std::u16string>& TextLayoutNames() {
  static const std::vector<std::u16string> names{u"tlTop", u"tlCenter", u"tlBottom"};
  return names;
}

void RegisterQuickLabelClass() {
  if (IsClassRegistered<TQuickLabel>()) return;
  TClassInfo& info = RegisterClassInfo(u"TQuickLabel", typeid(TQuickLabel), ClassInfoOf(typeid(TQuickGraphicControl)));
  // QuickFont has to stay last in this chain, because the default test below is attached to the
  // last property in the list.
  TClassBuilder<TQuickLabel>(info)
      .Enum(u"Style", &TQuickLabel::Style, &TQuickLabel::SetStyle, QuickLabelStyleNames(), QL_Square)
      .Enum(u"Alignment", &TQuickLabel::Alignment, &TQuickLabel::SetAlignment, AlignmentNames(), taLeftJustify)
      .Enum(u"Layout", &TQuickLabel::Layout, &TQuickLabel::SetLayout, TextLayoutNames(), tlTop)
      .SetOf(u"Options", &TQuickLabel::Options, &TQuickLabel::SetOptions, QuickLabelOptionNames())
      .Object(u"QuickFont", &TQuickLabel::QuickFont);
  // The vector font is written unless it follows a quick parent's.
  info.Properties.back().IsDefault = [](const TPersistent* label) {
    // The cast is unchecked; it relies on the property belonging to the entry of TQuickLabel.
    return !static_cast<const TQuickLabel*>(label)->QuickFontStored();
  };
}

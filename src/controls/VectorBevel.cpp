/*
 * Paints a frame, panel or light spot into the quick canvas's bitmap, the style choosing the
 * drawing call and the control's colour feeding it. Changing the style also keeps the transparency
 * flag in step, because the parent's paint list depends on what the bevel hides. Frame widths and
 * corner sizes are multiples of the display metrics' line unit. Registration publishes the style
 * under names listed in the enum's order.
 */
#include "src/controls/VectorBevel.h"

#include <algorithm>

#include "platform/vcl/TypInfo.h"
#include "src/controls/ControlColours.h"
#include "src/controls/QuickControls.h"
#include "src/controls/QuickDispMetrics.h"
#include "src/support/ColorHelpers.h"

using Platform::TRect;

namespace {

constexpr TCorners TopCorners = TCorners::TopLeft | TCorners::TopRight;
constexpr TCorners BottomCorners = TCorners::BottomLeft | TCorners::BottomRight;

}  // namespace

// Transparent is set here to agree with the initial VB_OpaqueSingle, since SetStyle returns early
// for an unchanged style and would not set it.
TVectorBevel::TVectorBevel(TComponent* owner) : TQuickGraphicControl(owner) {
  SetTransparent(true);
  SetNoFlicker(true);
  SetSolid(false);
}

void TVectorBevel::SetStyle(TVectorBevelStyle style) {
  if (style == FStyle) return;
  FStyle = style;
  const bool transparent = style != VB_Plain;
  // A change between two transparent styles, such as a frame to a rounded panel, needs only the
  // repaint below.
  if (transparent != Transparent()) {
    SetTransparent(transparent);
    // What the bevel hides behind it changed.
    InvalidateParentPaintList(this);
  }
  Invalidate();
}

void TVectorBevel::Paint() {
  TDIB* dib = QuickCanvas()->DIB();
  if (!dib) return;
  const TRect bounds{0, 0, Width(), Height()};
  const uint32_t colour = PlainColorToDIB(Color());
  const int32_t unit = DispMetricsOf(this)->LineUnit();
  switch (FStyle) {
    case VB_Single:
      return;
    case VB_OpaqueSingle:
      return dib->FrameRect(bounds, colour, 256, unit);
    case VB_Plain:
      return dib->FillRect(bounds, colour, 256);
    case VB_ShadowSplit_Up:
    case VB_ShadowSplit_Down:
      return PaintLightSpot(*dib, bounds, colour);
    case VB_PlainRounded:
      return dib->FillRoundRect(bounds, 4 * unit, colour, 256, TCorners::All);
    case VB_OpaqueDouble:
      return dib->FrameRect(bounds, colour, 256, 2 * unit);
    case VB_OpaqueDoubleRounded:
      return dib->FrameRoundRect(bounds, 5 * unit, 3 * unit, colour, 256, TCorners::All);
    case VB_OpaqueSingleRounded:
      return dib->FrameRoundRect(bounds, 3 * unit, unit, colour, 256, TCorners::All);
    case VB_PlainRoundedTop:
      return dib->FillRoundRect(bounds, 4 * unit, colour, 256, TopCorners);
    case VB_PlainRoundedBottom:
      return dib->FillRoundRect(bounds, 4 * unit, colour, 256, BottomCorners);
    case VB_PlainRoundedGradient: {
      const uint32_t bottom = PlainColorToDIB(AddToChannels(Color(), -16));
      return dib->FillRoundRectGradient(bounds, 4 * unit, colour, bottom, 256, TCorners::All);
    }
  }
}

// Both passes draw the same ellipse, centred on the edge row, so the clip shows only the half
// inside the bounds. With Up, a 100 by 40 bevel has radius 50, aspect 40 / 50 = 0.8 and its centre
// at (50, 39).
void TVectorBevel::PaintLightSpot(TDIB& dib, const TRect& bounds, uint32_t colour) const {
  const bool up = FStyle == VB_ShadowSplit_Up;
  // The minimum of 1 keeps the division below from dividing by zero when the bevel has no width.
  const float radius = std::max(static_cast<float>(bounds.Right - bounds.Left) * 0.5f, 1.0f);
  const float aspect = static_cast<float>(bounds.Bottom - bounds.Top) / radius;
  const int32_t edge = up ? bounds.Bottom - 1 : bounds.Top;
  const float cx = static_cast<float>(bounds.Left) + radius;
  const float cy = static_cast<float>(edge);
  constexpr float Opacity = 0.3333333432674408f;

  const TRect saved = dib.ClipRect();
  if (dib.IntersectClipRect({bounds.Left, edge, bounds.Right, edge + 1})) {
    dib.SoftEllipseF(cx, cy, radius, aspect, colour, Opacity, 1.0f);
  }
  // The clip must be restored between the passes: the edge row and the body do not overlap, so
  // intersecting them would leave nothing to paint.
  dib.SetClipRect(saved);
  // The body leaves out the edge row, which would otherwise be blended twice. At height 40 with Up
  // it covers rows 0 to 38.
  const TRect body = up ? TRect{bounds.Left, bounds.Top, bounds.Right, bounds.Bottom - 1}
                        : TRect{bounds.Left, bounds.Top + 1, bounds.Right, bounds.Bottom};
  if (dib.IntersectClipRect(body)) dib.SoftEllipseF(cx, cy, radius, aspect, colour, Opacity, 5.0f);
  dib.SetClipRect(saved);
}

const std::vector<std::u16string>& VectorBevelStyleNames() {
  // A new style needs its name at the same position as its enum value, or the names after it shift
  // to the wrong styles.
  static const std::vector<std::u16string> names{
      u"VB_Single",          u"VB_OpaqueSingle",        u"VB_Plain",
      u"VB_ShadowSplit_Up",  u"VB_ShadowSplit_Down",    u"VB_PlainRounded",
      u"VB_OpaqueDouble",    u"VB_OpaqueDoubleRounded", u"VB_OpaqueSingleRounded",
      u"VB_PlainRoundedTop", u"VB_PlainRoundedBottom",  u"VB_PlainRoundedGradient"};
  return names;
}

void RegisterVectorBevelClass() {
  if (IsClassRegistered<TVectorBevel>()) return;
  // The default given here has to match FStyle's initial value, because a property equal to its
  // default is normally not stored and a loaded bevel then keeps what its constructor set.
  RegisterClass<TVectorBevel, TQuickGraphicControl>(u"TVectorBevel")
      .Enum(u"Style", &TVectorBevel::Style, &TVectorBevel::SetStyle, VectorBevelStyleNames(), VB_OpaqueSingle);
}

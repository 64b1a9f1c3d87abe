#include "src/controls/VectorSlider.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/core/Cursor.h"
#include "platform/core/Input.h"
#include "src/controls/MouseRelocation.h"
#include "src/controls/QuickControls.h"
#include "src/controls/QuickDispMetrics.h"
#include "src/controls/QuickPaintRoot.h"
#include "src/controls/WheelArithmetic.h"
#include "src/support/ColorHelpers.h"
#include "src/support/FlagScope.h"

// The slider's model: its properties, its geometry both ways (a value to a place, a place to a value), its
// increment zones, automatic sizing and scaling.

using namespace WheelArithmetic;

namespace {

// What the geometry adds before rounding an extent up: just under a half.
constexpr float JustUnderHalf = 0.4999999701976776f;
// The increment zone reaches a fifth of the handle beyond it at each end.
constexpr float ZoneGrowth = 0.2f;

}  // namespace

bool IsRoundHandle(TVectorSliderHandleStyle style) {
  switch (style) {
    case VSH_None:
    case VSH_SoftBumpKnob:
    case VSH_ChromeKnob:
    case VSH_ChromeKnob2:
    case VSH_SimpleEqKnob:
    case VSH_PointUp:
      return true;
    default:
      return false;
  }
}

TVectorSlider::TVectorSlider(TComponent* owner) : TBaseVectorWheel(owner) {
  SetVectorOptions(vwSnapRuler | vwSnapHandle | vwFillRail);
  SetRailRingColor(clNone);
  SetQuickFlags(QuickFlags() | qfNoFlicker | qfDIBOnly | qfTransparent);
  SetFXWhen(FX_OnDemand);
  // Bounds set while the bases were made did not reach this class.
  UpdateGeometry();
}

// ---- properties ----

void TVectorSlider::SetColor(TColorIndex index, TColor color) {
  switch (index) {
    case ciFill:
      FLook.FillColor = color;
      break;
    case ciFillPressed:
      FLook.FillPressedColor = color;
      break;
    case ciHandle:
      FLook.HandleColor = color;
      break;
    case ciHandlePressed:
      FLook.HandlePressedColor = color;
      break;
  }
  Invalidate();
}

void TVectorSlider::SetHandleSize(int32_t size) {
  FLook.HandleSize = (size & ~1) | (Round(Metrics().TU()) & 1);
  Invalidate();
  UpdateGeometry();
}

void TVectorSlider::SetHandleStyle(TVectorSliderHandleStyle style) {
  FLook.HandleStyle = style;
  Invalidate();
  UpdateGeometry();
}

void TVectorSlider::SetPointerStyle(TVectorSliderPointerStyle style) {
  FLook.PointerStyle = style;
  Invalidate();
}

int32_t TVectorSlider::Round(double value) { return LimitedToInt32(RoundedToInt64(value)); }

uint32_t TVectorSlider::DibColour(TColor color, uint8_t alpha) {
  const auto c = static_cast<uint32_t>(color);
  const auto premultiply = [alpha](uint32_t channel) { return (channel * alpha + 127) / 255; };
  return uint32_t{alpha} << 24 | premultiply(c & 0xFF) << 16 | premultiply((c >> 8) & 0xFF) << 8 |
         premultiply((c >> 16) & 0xFF);
}

bool TVectorSlider::ValueOnPause() const {
  return std::find(Pauses().begin(), Pauses().end(), Value()) != Pauses().end();
}

// ---- geometry ----

void TVectorSlider::UpdateGeometry() {
  const TDispMetrics& metrics = Metrics();
  const int32_t across = CrossSize();
  const int32_t along = MainSize();
  const int32_t s = FLook.HandleSize;
  const TRect old = FOutsideRect;
  FOutsideRect = {0, 0, Width(), Height()};

  // The non-round handles centre on the working rectangle's pixel grid.
  int32_t hw = s;
  if (!IsRoundHandle(FLook.HandleStyle)) {
    hw = (Round(static_cast<float>(s) * FLook.HandleSizeAspect) & ~1) | (across & 1);
  }
  FHandleTop = static_cast<float>(-((s - (Round(metrics.TU()) & 1)) / 2));
  FHandleBottom = FHandleTop + static_cast<float>(s);
  FHandleHalfWidth = static_cast<float>(hw) * 0.5f;
  FShadowExtent = static_cast<float>(Round(static_cast<float>(std::max(hw, s)) * FLook.ShadowSize));
  FRailLeft = static_cast<float>(across - FLook.RailSize) * 0.5f;
  FRailRight = FRailLeft + static_cast<float>(FLook.RailSize);
  if (!Horizontal()) FOutsideRect.Bottom += std::max(0, Round(FShadowExtent + JustUnderHalf));

  // A carved rail sits in a groove that keeps the handle off the control's ends.
  int32_t m = 0;
  float t = 0;
  if (FLook.RailStyle == VSR_Carved) {
    m = std::max(0, Round(static_cast<float>(across) * 0.15f));
    t = static_cast<float>(metrics.ScaleRound(3));
  }
  // The handle fits inside the control at both ends.
  FRailTop = -FHandleTop + static_cast<float>(m);
  FRailBottom = static_cast<float>(along) - FHandleBottom - static_cast<float>(m) + 1;
  FRulerFrom = 0;
  FRulerTo = static_cast<float>(across);

  // The rail moves sideways against the ruler: a positive pan gives the ruler the room before the rail.
  const float pan = FLook.RulerPan;
  const float sign = static_cast<float>((pan > 0) - (pan < 0));
  const float amount = std::min(std::fabs(pan), 1.0f);
  const float v = sign * amount *
                  (static_cast<float>(across - FLook.RailSize) - 2 * FLook.RailOutline - 6 * metrics.LU() - 2 * t) *
                  0.5f;
  const float j = (FRailLeft + FRailRight) * 0.5f;
  const float h = std::max(FHandleHalfWidth + t, std::min(static_cast<float>(across) - FHandleHalfWidth - t, j - v));
  if (pan < 0)
    FRulerFrom = pan <= -1 ? static_cast<float>(across) : FRulerFrom - static_cast<float>(std::min(Round(v), 0));
  if (pan >= 0) FRulerTo = pan >= 1 ? 0 : FRulerTo - static_cast<float>(std::max(Round(v), 0));
  if (!(VectorOptions() & vwAltRulerPan)) {
    const auto shift = static_cast<float>(Round(j - h));
    FRailLeft += shift;
    FRailRight += shift;
  }
  if (Horizontal()) {
    FOutsideRect.Bottom = std::max(
        FOutsideRect.Bottom, Round((FRailLeft + FRailRight) * 0.5f + FHandleHalfWidth + FShadowExtent + JustUnderHalf));
  }
  FTrackStart = FRailBottom - 1;
  FTrackLength = FRailTop - FTrackStart;

  // Room for the pause marks on the sides they are drawn on: whole pixels already, so nothing to round up.
  if (!Pauses().empty() && FLook.PauseStepStyle > VSPS_None) {
    int32_t n = 0;
    switch (FLook.PauseStepStyle) {
      case VSPS_Dot:
        n = metrics.ScaleRound(3) + metrics.ScaleRound(1);
        break;
      case VSPS_Bar:
        n = metrics.ScaleRound(1) + metrics.ScaleRound(1);
        break;
      case VSPS_Ruler:
        n = metrics.ScaleRound(2) + metrics.ScaleRound(1);
        break;
      default:
        n = metrics.ScaleRound(3);
        break;
    }
    int32_t& nearSide = Horizontal() ? FOutsideRect.Top : FOutsideRect.Left;
    int32_t& farSide = Horizontal() ? FOutsideRect.Bottom : FOutsideRect.Right;
    if (!(pan < 0)) nearSide = std::min(nearSide, -n);
    if (pan <= 0) farSide = std::max(farSide, (Horizontal() ? Height() : Width()) + n);
  }

  // A changed area: what the old one covered is painted again, and the paint list learns the new one.
  if (FOutsideRect == old || !Parent()) return;
  const TRect now = FOutsideRect;
  FOutsideRect = old;
  Invalidate();
  FOutsideRect = now;
  InvalidatePaintList(Parent());
  Invalidate();
}

TRectF TVectorSlider::HandleRectF(double position, bool snap) const {
  const float c = (FRailLeft + FRailRight) * 0.5f;
  double y = FTrackStart + position * FTrackLength;
  if (snap) y = std::nearbyint(y);
  return {c - FHandleHalfWidth, static_cast<float>(y + FHandleTop), c + FHandleHalfWidth,
          static_cast<float>(y + FHandleBottom)};
}

TRectF TVectorSlider::ToControl(const TRectF& r) const {
  if (!Horizontal()) return r;
  const auto width = static_cast<float>(Width());
  return {width - r.Bottom, r.Left, width - r.Top, r.Right};
}

Platform::TRect TVectorSlider::HandleRect() const {
  TRectF r = ToControl(HandleRectF(ShownPosition(), (VectorOptions() & vwSnapHandle) != 0));
  r.Bottom += FShadowExtent;
  return {Round(r.Left - JustUnderHalf), Round(r.Top - JustUnderHalf), Round(r.Right + JustUnderHalf),
          Round(r.Bottom + JustUnderHalf)};
}

void TVectorSlider::FillRange(double position, float& from, float& to) const {
  const double y = FTrackStart + position * FTrackLength;
  double f = y;
  double t = FTrackStart;
  if (Options() & wwCentered) {
    f = FTrackStart + FTrackLength * 0.5;
    t = y;
    if (t < f) std::swap(f, t);
  } else if (Options() & wwRight) {
    f = FTrackStart + FTrackLength;
    t = y;
  }
  if (VectorOptions() & vwSnapRuler) {
    f = std::nearbyint(f);
    t = std::nearbyint(t);
  }
  from = static_cast<float>(f);
  to = static_cast<float>(t + 1);
}

double TVectorSlider::PositionAt(double y) const {
  if (FTrackLength == 0) return 0;
  const double p = (y - FTrackStart) / FTrackLength;
  return p > 0 ? std::min(p, 1.0) : 0.0;
}

int32_t TVectorSlider::ValueAtPoint(int32_t x, int32_t y, int32_t& newValue) {
  const double p = PositionAt(Horizontal() ? Width() - x - 1 : y);
  newValue = static_cast<int32_t>(Min() + RoundedToInt64(p * (static_cast<double>(Max()) - Min())));
  // Set, then go on dragging.
  return 3;
}

// ---- zones and repeats ----

// Beyond the handle's ends (grown a little) the press increments or decrements, faster the further the mouse
// is beyond the rail's end; while repeating, the zone ends at the value's own pixel, and the repeat does not
// carry the value past the one under the mouse.
int32_t TVectorSlider::HotSideAt(int32_t pos) {
  const int32_t inherited = TBaseVectorWheel::HotSideAt(pos);
  FRepeatStop = NoStartValue;
  if (!(Options() & wwSliderIncMode)) return inherited;
  const bool flipped = (Options() & wwFlipOrientation) != 0;
  const int32_t y = Horizontal() != flipped ? Width() - pos - 1 : pos;
  const double position = (static_cast<double>(Value()) - Min()) * RangeScale();
  const TRectF z = HandleRectF(position, true);
  const float growth = (z.Bottom - z.Top) * ZoneGrowth;
  double top = z.Top - growth;
  double bottom = z.Bottom + growth;
  if (DragState() != 0) {
    FRepeatStop = static_cast<int32_t>(Min() + RoundedToInt64(PositionAt(y) * (static_cast<double>(Max()) - Min())));
    top = std::nearbyint(FTrackStart + position * FTrackLength);
    bottom = top + 1;
  }
  if (y < top) return std::max(Round(FRailTop) - y, 0) + 1;
  if (y >= bottom) return -(std::max(y - Round(FRailBottom), 0) + 1);
  return inherited;
}

void TVectorSlider::SetValueEx(int32_t value, bool notify) {
  if (FRepeating && FRepeatStop != NoStartValue &&
      Sign(int64_t{Value()} - FRepeatStop) == -Sign(int64_t{value} - FRepeatStop)) {
    value = FRepeatStop;
  }
  TBaseVectorWheel::SetValueEx(value, notify);
}

// The zone is looked at again after every step, so the repeat stops once the value reaches the mouse.
void TVectorSlider::RepeatStep(int32_t& interval) {
  {
    const TFlagScope repeating(FRepeating);
    TBaseVectorWheel::RepeatStep(interval);
  }
  const TPoint at = ScreenToClient(Platform::CursorPosition());
  MouseMove(Platform::KeyboardShiftState(), at.X, at.Y);
}

// ---- showing the position ----

// With wwInvalidateHandle only the stretch the handle moved over is repainted.
void TVectorSlider::SetShownPosition(double position) {
  if (!(Options() & wwInvalidateHandle)) return TBaseVectorWheel::SetShownPosition(position);
  const TRect before = HandleRect();
  {
    const TFlagScope moving(FMovingHandle);
    TBaseVectorWheel::SetShownPosition(position);
  }
  const TRect after = HandleRect();
  if (Horizontal()) {
    if (before.Left == after.Left) return;
    InvalidateRect(*this,
                   {std::min(before.Left, after.Left), before.Top, std::max(before.Right, after.Right), before.Bottom});
  } else {
    if (before.Top == after.Top) return;
    InvalidateRect(*this,
                   {before.Left, std::min(before.Top, after.Top), before.Right, std::max(before.Bottom, after.Bottom)});
  }
}

void TVectorSlider::ShownPositionChanged() {
  if (!FMovingHandle) TBaseVectorWheel::ShownPositionChanged();
}

int32_t TVectorSlider::PauseMarkMode() {
  if (Pauses().empty() || FLook.PauseStepStyle == VSPS_InRuler || FLook.PauseStepStyle == VSPS_None) return 0;
  return BypassPauses() ? 1 : 2;
}

void TVectorSlider::SetPressed(bool pressed) {
  if (pressed == Pressed()) return;
  TBaseVectorWheel::SetPressed(pressed);
  Invalidate();
}

// ---- the release ----

// The pointer that a drag hid comes back on the handle, where the value now is, rather than where the drag
// began; only its place along the axis changes.
void TVectorSlider::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  const bool onHandle = !IgnoresTouchMouse(shift) && DragState() > 0 && HotDir() == 0 && MouseRelocationRunning() &&
                        !(MouseRelocationShift() & (ssTouch | ssPen)) && !(Options() & wwNoMouseRelocation);
  TBaseVectorWheel::MouseUp(button, shift, x, y);
  if (!onHandle) return;
  const int32_t place = Round(FTrackStart + TargetPosition() * FTrackLength);
  const TPoint handle = ClientToScreen(Horizontal() ? TPoint{Width() - place - 1, y} : TPoint{x, place});
  TPoint back = Platform::CursorPosition();
  (Horizontal() ? back.X : back.Y) = Horizontal() ? handle.X : handle.Y;
  Platform::SetCursorPosition(back);
}

// ---- size and scale ----

void TVectorSlider::RulerChanged() {
  TBaseVectorWheel::RulerChanged();
  if (!(Options() & wwAutoSize) || IsLoading() || RulerMarks().size() <= 1) return;
  int32_t pixels = 0;
  AutoSizeToRuler(RulerMarks()[1].Position, pixels, -0.5);
}

// Every ruler interval becomes `pixels` long: the track grows by the difference, split by `align`.
void TVectorSlider::AutoSizeToRuler(double step, int32_t& pixels, double align) {
  UpdateGeometry();
  const int32_t length = Round(std::fabs(FTrackLength));
  if (!(step > 0)) return;
  if (pixels <= 0) pixels = Round(step * length);
  const int64_t intervals = RoundedToInt64(1 / step);
  const int32_t change = LimitedToInt32(int64_t{pixels} * intervals - length);
  const int32_t move = Round(change * align);
  if (Horizontal()) {
    SetBoundsAligned(this, Left() + move, Top(), LimitedToInt32(int64_t{Width()} + change), Height());
  } else {
    SetBoundsAligned(this, Left(), Top() + move, Width(), LimitedToInt32(int64_t{Height()} + change));
  }
}

// Sizes scale with the display; the handle keeps the thin line's parity, the rails and the cross size their
// own.
void TVectorSlider::ChangeScale(int32_t m, int32_t d) {
  const bool scaling = m != d && d != 0;
  const int32_t parity = CrossSize() & 1;
  if (scaling) {
    const double k = static_cast<double>(m) / d;
    const auto scaled = [k](int32_t size) { return (Round(size * k) & ~1) | (size & 1); };
    FLook.HandleSize = Round((FLook.HandleSize & ~1) * k) | (Metrics().ThinUnit() & 1);
    FLook.RailSize = scaled(FLook.RailSize);
    FLook.RailPressedSize = scaled(FLook.RailPressedSize);
  }
  TBaseVectorWheel::ChangeScale(m, d);
  if (!scaling) return;
  RulerChanged();
  if ((CrossSize() & 1) == parity) return;
  const int32_t across = (CrossSize() & ~1) | parity;
  if (Horizontal()) {
    SetBoundsAligned(this, Left(), Top(), Width(), across);
  } else {
    SetBoundsAligned(this, Left(), Top(), across, Height());
  }
}

void TVectorSlider::WMWindowPosChanged(TMessage& message) {
  TBaseVectorWheel::WMWindowPosChanged(message);
  UpdateGeometry();
}

void TVectorSlider::UpdateOutsideRect() {
  TBaseVectorWheel::UpdateOutsideRect();
  UpdateGeometry();
}

void TVectorSlider::Loaded() {
  TBaseVectorWheel::Loaded();
  SetFillColor(FLook.FillColor);
  UpdateOutsideRect();
}

void TVectorSlider::Randomize() {
  // One sequence for the process, from a fixed start: a run's looks can be had again.
  static std::mt19937 random(0x511DE);
  const auto pick = [](uint32_t count) { return static_cast<uint32_t>(random() % count); };
  const auto between = [](float low, float high) {
    return low + (high - low) * static_cast<float>(random() % 1001) / 1000.0f;
  };
  FLook.RailStyle = static_cast<TVectorSliderRailStyle>(pick(VSR_GaugeDarkCenterAlt + 1));
  FLook.HandleStyle = static_cast<TVectorSliderHandleStyle>(pick(VSH_PointUp + 1));
  FLook.PointerStyle = static_cast<TVectorSliderPointerStyle>(pick(VSP_ColorDots + 1));
  FLook.RulerStyle = static_cast<TVectorSliderRulerStyle>(pick(VSRU_InterFill + 1));
  FLook.PauseStepStyle = static_cast<TVectorSliderPauseStepStyle>(pick(VSPS_HorseShoe + 1));
  FLook.RailSize = 2 + 2 * static_cast<int32_t>(pick(3));
  FLook.RailPressedSize = FLook.RailSize + 2 * static_cast<int32_t>(pick(2));
  FLook.HandleSizeAspect = between(0.4f, 0.9f);
  FLook.HandlePinch = between(0, 0.3f);
  FLook.HandleMiddle = between(0.3f, 0.8f);
  FLook.HandleCornerSize = between(0, 0.3f);
  FLook.FillColor = HSVToRGB({between(0, 1), between(0.4f, 1), between(0.7f, 1)});
  FLook.FillPressedColor = FLook.FillColor;
  SetHandleSize(FLook.HandleSize);
  Invalidate();
}

#pragma once

#include <cstdint>
#include <vector>

#include "hostlibs/fontcache/FontCache.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/TouchInput.h"
#include "src/controls/ControlTimer.h"
#include "src/controls/CustomSelector.h"

class TDispMetrics;
struct TouchPoint;

// Members of a wheel's Options (bit i = the i-th member).
enum TWheelOption : uint32_t {
  wwAutoSize = 1u << 0,           // the slider sizes itself
  wwCentered = 1u << 1,           // the knob's fill arc starts at the middle of the sweep
  wwRight = 1u << 2,              // the knob's fill arc runs from the pointer to the end
  wwEndless = 1u << 3,            // values and positions wrap around; the span is Max - Min + 1
  wwPause = 1u << 4,              // the default value is a pause
  wwRulerPauses = 1u << 5,        // pauses at the big ruler marks
  wwRulerPauses_Small = 1u << 6,  // pauses at every ruler mark
  wwShowDisabled = 1u << 7,       // no highlight fades in; the knob shows its disabled look
  wwNoMouseRelocation = 1u << 8,  // the slider drags the visible pointer
  wwSmoothing = 1u << 9,          // the shown position moves towards the value over several frames
  wwTweakSmoothing = 1u << 10,    // drag and repeat steps keep smoothing on
  wwBorder = 1u << 11,
  wwNoPress = 1u << 12,
  wwIncMode = 1u << 13,        // increment and decrement zones with auto-repeat
  wwSliderIncMode = 1u << 14,  // the slider's zones
  wwNeedRelease = 1u << 15,    // OnRelease at the end of every gesture, changed or not
  wwDelayedChange = 1u << 16,  // OnRelease also 60 ms after the last drag step
  wwNoVisSmoothing = 1u << 17,
  wwInvalidateHandle = 1u << 18,  // the slider repaints its window
  wwKnobBeforeMask = 1u << 19,
  wwFixedMoveSpeed = 1u << 20,   // touch and pen drags move at mouse speed
  wwFlipOrientation = 1u << 21,  // the drag axes (and the zone axis) are swapped
  wwNoRightClick = 1u << 22,     // no click-to-set by angle on the knob
  wwBigLine = 1u << 23,
  wwShadow = 1u << 24,
};
using TWheelOptions = uint32_t;

// When the highlight (FXLevel) fades in: while pressed, while the mouse is over the control, or only when
// the descendant asks.
enum TFXWhen : uint8_t { FX_OnPress, FX_OnOver, FX_OnDemand };
// Whether the highlight pulses instead of staying lit.
enum TFXBlink : uint8_t { FX_NoBlink, FX_BlinkOnPress, FX_BlinkOnOver };
// The ratio between normal and fine dragging, 1..256.
using TSlowMotionDiv = uint16_t;

// The cursors of the increment and decrement zones, from the host's cursor table.
constexpr TCursor crZoneDecrementHorizontal = 200;
constexpr TCursor crZoneIncrementHorizontal = 201;
constexpr TCursor crZoneIncrementVertical = 202;
constexpr TCursor crZoneDecrementVertical = 203;

// Everything a knob or slider does with input, whatever it looks like: dragging with a hidden, wrapping
// pointer, a fine mode, pauses at chosen values, endless ranges, the mouse wheel, increment and decrement
// zones with auto-repeat, the extra mouse buttons, click-to-set, the reset gestures, touch dragging and
// gestures, a linked wheel on the cross axis of the same drag, an animated shown position (smoothing) and a
// highlight level that fades in and out. Descendants only draw ShownPosition and FXLevel.
//
// A drag counts in sub-steps: value v sits at Pos(v) = (v - Min) * SlowMotionDiv * 16, and each pause takes
// PauseWidth = MoveSpeed * 20 * SlowMotionDiv sub-steps of travel in which the value stays on it. A pixel of
// mouse travel is MoveSpeed * SlowMotionDiv sub-steps, or MoveSpeed in fine mode.
class TCustomWheel : public TCustomSelector {
 public:
  // StartValue when no gesture recorded one.
  static constexpr int32_t NoStartValue = 2147483647;

  explicit TCustomWheel(TComponent* owner);
  ~TCustomWheel() override;
  void BeforeDestruction() override;

  // --- published
  TWheelOptions Options() const { return FOptions; }
  void SetOptions(TWheelOptions options);
  int32_t MoveSpeed() const { return FMoveSpeed; }
  void SetMoveSpeed(int32_t speed) { FMoveSpeed = speed; }
  TSlowMotionDiv SlowMotionDiv() const { return FSlowMotionDiv; }
  // Limited to 1..256.
  void SetSlowMotionDiv(TSlowMotionDiv ratio);
  TCustomWheel* LinkedWheel() const { return FLinkedWheel; }
  void SetLinkedWheel(TCustomWheel* wheel);
  // Which button drags: the left one makes Ctrl or the right button fine, any other Ctrl or the left one.
  TMouseButton MouseButton() const { return FMouseButton; }
  void SetMouseButton(TMouseButton button);
  // Pixels by which the hit rectangle reaches beyond the control on each side.
  int32_t HotSideX() const { return FHotSideX; }
  int32_t HotSideY() const { return FHotSideY; }
  void SetHotSideX(int32_t pixels);
  void SetHotSideY(int32_t pixels);

  // --- published by the descendants
  TFXWhen FXWhen() const { return FFXWhen; }
  void SetFXWhen(TFXWhen when) { FFXWhen = when; }
  TFXBlink FXBlink() const { return FFXBlink; }
  void SetFXBlink(TFXBlink blink) { FFXBlink = blink; }
  // 1 vertical, 0 horizontal.
  uint8_t Orientation() const { return FOrientation; }
  void SetOrientation(uint8_t orientation) { FOrientation = orientation; }

  // --- state the descendants draw and test
  // Ascending, as every algorithm here assumes.
  const std::vector<int32_t>& Pauses() const { return FPauses; }
  // 0..1: what the descendant draws; approaches TargetPosition while smoothing.
  double ShownPosition() const { return FShownPosition; }
  // 0..1: the highlight.
  float FXLevel() const { return FFXLevel; }
  // 0 idle, 1 mouse drag, 2 repeat of a zone press, 3 repeat of an extra button, -1 touch drag.
  int32_t DragState() const { return FDragState; }
  // The zone under the mouse: 0 none, the sign the direction (+ increments), the magnitude the speed.
  int32_t HotDir() const { return FHotDir; }
  int32_t StartValue() const { return FStartValue; }
  int32_t WheelShiftFactor() const { return FWheelShiftFactor; }
  void SetWheelShiftFactor(int32_t factor) { FWheelShiftFactor = factor; }
  TCursor SavedCursor() const { return FSavedCursor; }
  // 1 / (Max + e - Min), e = 1 when endless; 0 for an empty span.
  double PositionScale() const { return FPositionScale; }
  double MoveAccumulator() const { return FMoveAccumulator; }
  // The drag began exactly on a pause.
  bool OnPause() const { return FOnPause; }
  bool Pressed() const { return FPressed; }
  // Pauses are ignored for this gesture.
  bool BypassPauses() const { return FBypassPauses; }
  bool MouseInside() const { return FMouseInside; }
  bool FXOn() const { return FFXOn; }
  // Keys and buttons that make the drag fine.
  TShiftState SlowMask() const { return FSlowMask; }
  // Sub-steps of drag travel one pause holds the value for.
  int64_t PauseWidth() const { return int64_t{FMoveSpeed} * 20 * FSlowMotionDiv; }

  // --- operations, in slot order
  // A drag begins: StartValue and the accumulator from the value.
  virtual void StartMove();
  // One drag step of `delta` pixels along the main axis; fine when `shift` holds a member of SlowMask.
  virtual void MoveBy(double delta, TShiftState shift);
  virtual void SetShownPosition(double position);
  // More than 0 when the descendant draws pause marks whose look follows BypassPauses.
  virtual int32_t PauseMarkMode();
  virtual void ShownPositionChanged();
  virtual void SetPressed(bool pressed);
  // Milliseconds between auto-repeat steps: 30, or 240 first and 60 after for a range of 32 or less.
  virtual int32_t RepeatInterval(bool first);
  // One auto-repeat step; a deep zone shortens the interval (and past 6 ms grows the step instead).
  virtual void RepeatStep(int32_t& interval);
  // The zone value of a mouse coordinate along the main axis.
  virtual int32_t HotSideAt(int32_t pos);
  // One mouse-wheel step; it stops on the first pause it would cross.
  virtual void StepBy(int32_t steps);
  // Click-to-set: bit 0 of the result, `newValue` is to be set; bit 1, a drag follows. 0 here.
  virtual int32_t ValueAtPoint(int32_t x, int32_t y, int32_t& newValue);
  virtual void SetPauses(const std::vector<int32_t>& values);

  void SetDefaultValue(int32_t value) override;
  void SetMinMax(int32_t index, int32_t value) override;
  void SetValueEx(int32_t value, bool notify) override;

  // --- for the descendants
  // Where the value is along the range, 0..1.
  double TargetPosition() const;
  // Wraps the value round an endless range, then sets it; without `smooth` it is shown at once.
  void SetValueChecked(int64_t value, bool notify, bool smooth);
  // The shown position follows the value: at once, or over the next frames while smoothing.
  void UpdateShownPosition();
  // Ends a running smoothing at the value.
  void StopSmoothing();
  // Fades the highlight in (true) or out.
  void SetFX(bool on);
  // The zone's cursor, or the user's outside the zones.
  void UpdateCursor();
  // To the next pause in the direction (> 0 up), or the end of the range.
  void JumpToPause(int32_t direction);
  // The display scale, its inverse and the display ratio of the control's metrics.
  const TDispMetrics& Metrics() const;

  void Loaded() override;
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  // Always takes the wheel.
  bool DoMouseWheel(TShiftState shift, int32_t wheelDelta, TPoint mousePos) override;
  // A finger on a knob that takes touches itself (csTouch) drags it through the touch engine.
  void DoTouch() override;
  void ChangeScale(int32_t m, int32_t d) override;
  void UpdateHotRect() override;

 protected:
  // Zoom and rotate drag the value, a two-finger tap resets it.
  virtual void DoGesture(const TGestureEventInfo& info, bool& handled);

  void Notification(TComponent* component, TOperation operation) override;
  void CMMouseEnter(TMessage& message) override;
  void CMMouseLeave(TMessage& message) override;
  void CMCursorChanged(TMessage& message) override;
  void CMGesture(TMessage& message) override;

 private:
  // The animation timer's callbacks and the control timer's.
  static void SmoothFrame(void* object, TAnimTimer* timer);
  static void FXFrame(void* object, TAnimTimer* timer);
  void SmoothTick(TAnimTimer& timer);
  void FXTick(TAnimTimer& timer);
  void RepeatTick();
  void DelayedRelease();
  TControlTimerCallback RepeatTickCallback();
  TControlTimerCallback DelayedReleaseCallback();

  // The finger's sideways drift of a touch drag, and the gestures' last distance or angle: one for the
  // process, as only one gesture runs at a time.
  static double& TouchAccumulator();
  int64_t PosOf(int64_t value) const;
  bool Showing() const;
  bool HorizontalAxis() const;
  void FollowMouseButton();
  // The press handler's parts; each answers whether the press is done with.
  bool ResetGesture(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
  bool ClickToSet(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
  bool BeginDragOrRepeat(TShiftState shift, int32_t x, int32_t y);
  void DragStep(TShiftState shift);
  void EndDrag(TShiftState shift);
  void TouchDown(TouchPoint& point);
  void TouchStep(TouchPoint& point);
  void TouchUp();
  void EndTouchGesture();

  TWheelOptions FOptions = wwAutoSize;
  int32_t FMoveSpeed = 32;
  TSlowMotionDiv FSlowMotionDiv = 4;
  TCustomWheel* FLinkedWheel = nullptr;
  TMouseButton FMouseButton = mbLeft;
  int32_t FHotSideX = 0;
  int32_t FHotSideY = 0;
  TFXWhen FFXWhen = FX_OnPress;
  TFXBlink FFXBlink = FX_NoBlink;

  std::vector<int32_t> FPauses;
  double FShownPosition = 0;
  int32_t FWheelShiftFactor = 2;
  int32_t FDragState = 0;
  int32_t FHotDir = 0;
  int32_t FStartValue = NoStartValue;
  float FFXLevel = 0;
  TCursor FSavedCursor = crDefault;
  double FPositionScale = 0;
  double FMoveAccumulator = 0;
  uint8_t FOrientation = 1;
  bool FOnPause = false;
  bool FPressed = false;
  bool FBypassPauses = false;
  bool FMouseInside = false;
  bool FFXOn = false;
  TShiftState FSlowMask = ssCtrl | ssRight;
  // The press took the mouse capture itself (not the left button's own capture).
  bool FTookCapture = false;
};

// The class's entry in the registry of classes that form resources name.
void RegisterCustomWheelClass();

#pragma once

#include <cstdint>

#include "platform/core/DeviceContexts.h"
#include "platform/core/Geometry.h"
#include "platform/vcl/CustomForm.h"
#include "src/controls/QuickControlCanvasEx.h"
#include "src/controls/QuickFlags.h"

// Bits of a form's FormFlags.
enum TWPFormFlag : uint32_t {
  wfWheelUnderCapture = 1u << 2,  // the wheel goes to the control under the pointer even while the mouse is captured
};
// What a form starts with: bits 0 and 11 belong to window management this library leaves out (captions,
// maximizing, dragging by the frame, snapping).
constexpr uint32_t InitialWPFormFlags = 0x801;

// The library's form: a paint root that composes its quick controls through a quick canvas, with the
// library's display metrics, an optional frame of its own, limits on its client size, and the wheel
// routed to the control under the pointer. A moved form is pulled back into view.
class TCustomWPForm : public TCustomForm, public TQuickFormFlags {
 public:
  explicit TCustomWPForm(TComponent* owner);

  TQuickFlags QuickFlags() const override { return FQuickFlags; }
  // Stores the flags, copies them into the canvas and gives the window the style a root needs.
  void SetQuickFlags(TQuickFlags flags) override;
  TQuickControlCanvasEx* QuickCanvas() const;

  uint32_t FormFlags = InitialWPFormFlags;
  // Whether WindowBorder frames the client area.
  bool WindowBorderOn = true;
  const TRect& WindowBorder() const { return FWindowBorder; }
  void SetWindowBorder(const TRect& border);
  // The client area's limits; resizes stay within them, the frame added.
  Platform::TSize MinClientSize() const { return FMinClientSize; }
  Platform::TSize MaxClientSize() const { return FMaxClientSize; }
  void SetSizeConstraints(int32_t minWidth, int32_t minHeight, int32_t maxWidth, int32_t maxHeight);

  // Takes the main display metrics, and scales from the design density to them when they differ from 96.
  void ScaleToMainMetrics();

  void PaintWindow(Platform::TDeviceContext& dc) override;
  void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;
  // The limits, the frame and the snap distance scale with the form.
  void ChangeScale(int32_t m, int32_t d) override;

 protected:
  void CreateWnd() override;
  void Dispatch(TMessage& message) override;
  // The paint message runs the root paint routine; the background is never erased.
  void WMPaint(TMessage& message) override;
  void WMEraseBackground(TMessage& message) override;
  // Over a disabled window (the error hit code) the pointer is the arrow.
  void WMSetCursor(TMessage& message) override;
  // Unless handled: while the mouse is captured (and the form flags do not say otherwise) swallowed; else
  // to the control under the pointer and up through its parents to the form until one takes it, or,
  // with no control under the pointer but the form, the platform's routing.
  void WMMouseWheel(TMessage& message) override;
  // Touch input goes to the touch engine first; the class library then leaves the window to it.
  void WMTouch(TMessage& message) override;
  // While the frame is on and the form is not being docked, the client area is the window less it.
  virtual void WMNonClientCalcSize(TMessage& message);
  // After a move: at least 32 pixels of the width and 16 of the height (all of a smaller form) stay inside
  // the parent's client area, the parent window's or the desktop.
  virtual void PullBack();

 private:
  void UpdateRootWindowStyle();
  Platform::TSize FrameSize() const;

  TQuickFlags FQuickFlags = qfSolid;
  TRect FWindowBorder;
  Platform::TSize FMinClientSize{0, 0};
  Platform::TSize FMaxClientSize{8192, 8192};
};

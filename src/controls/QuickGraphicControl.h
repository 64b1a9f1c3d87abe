#pragma once

#include <cstdint>

#include "platform/vcl/Control.h"
#include "src/controls/DisabledFade.h"
#include "src/controls/QuickControlCanvasEx.h"
#include "src/controls/QuickFlags.h"
#include "src/controls/QuickFontHolder.h"

class TDIB;
class TQuickFont;

// The windowless quick base. Inside a paint root it never paints on its own: the root paints it, back to
// front with its siblings, into one bitmap. Outside one it answers its parent's paint message itself (the
// standalone paint), straight onto the context or, with qfNoFlicker, through a temporary bitmap.
class TQuickGraphicControl : public TControl {
 public:
  explicit TQuickGraphicControl(TComponent* owner);
  ~TQuickGraphicControl() override;

  TQuickFlags QuickFlags() const { return FQuickFlags; }
  // Stores the flags, switches the style between csOpaque and csQuickTransparent and copies the flags
  // into the canvas; it does not repaint.
  void SetQuickFlags(TQuickFlags flags);
  TQuickControlCanvasEx* QuickCanvas() const;

  // The fade of the disabled look: magnitude 0..1, its sign the direction.
  float DisabledLevel() const { return FFade.Level(); }
  // What GetClientRect answers: the bounds at (0, 0), grown by the margins with qfHotMargins.
  const TRect& HotRect() const { return FHotRect; }
  TQuickFont* QuickFont() const { return FQuickFont.Font(); }
  // Whether a form file stores QuickFont: not when it follows a quick parent's vector font.
  bool QuickFontStored() const { return FQuickFont.Stored(); }

  bool NoScroll() const { return (FQuickFlags & qfNoScroll) != 0; }
  void SetNoScroll(bool value) { SetQuickFlags(WithQuickFlag(FQuickFlags, qfNoScroll, value)); }

  virtual void UpdateHotRect();
  // Makes QuickFont if needed, copies the value into it and repaints.
  virtual void SetQuickFont(const TQuickFont* value);
  virtual void DisabledFadeTick();

  void Loaded() override;
  void InvalidateControl(bool isVisible, bool isOpaque) override;
  void SetZOrderPosition(int position) override;
  TRect GetClientRect() const override;
  void RequestAlign() override;
  void Invalidate() override;
  void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;
  void Paint() override {}
  void ChangeScale(int32_t m, int32_t d) override;
  void SetPaintAlpha(int32_t alpha) override;

 protected:
  bool NoFlicker() const { return (FQuickFlags & qfNoFlicker) != 0; }
  void SetNoFlicker(bool value) { SetQuickFlags(WithQuickFlag(FQuickFlags, qfNoFlicker, value)); }
  bool Transparent() const { return (FQuickFlags & qfTransparent) != 0; }
  void SetTransparent(bool value) { SetQuickFlags(WithQuickFlag(FQuickFlags, qfTransparent, value)); }
  bool Solid() const { return (FQuickFlags & qfSolid) != 0; }
  // Also takes the standard mouse events on (True) or off.
  void SetSolid(bool value);
  bool HotMargins() const { return (FQuickFlags & qfHotMargins) != 0; }
  void SetHotMargins(bool value);
  bool PreciseHitTest() const { return (FQuickFlags & qfPreciseHitTest) != 0; }
  void SetPreciseHitTest(bool value) { SetQuickFlags(WithQuickFlag(FQuickFlags, qfPreciseHitTest, value)); }
  bool ShowDisabled() const { return FFade.Shown(); }
  // Fades towards the disabled look (True) or back, on the shared animation timer; jumps when the control
  // cannot be seen animating.
  void SetShowDisabled(bool value);
  // For subclasses that grow the hit rectangle further in their UpdateHotRect.
  void SetHotRect(const TRect& rect) { FHotRect = rect; }
  // QuickFont, made on the first request with the control as its owner.
  TQuickFont* EnsureQuickFont() { return &FQuickFont.Ensure(); }

  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void WMPaint(TMessage& message) override;
  void WMWindowPosChanged(TMessage& message) override;
  void CMHitTest(TMessage& message) override;
  void CMContextPopup(TMessage& message) override;
  void CMParentFontChanged(TMessage& message) override;
  void CMParentTabletOptionsChanged(TMessage& message) override;
  void CMVisibleChanged(TMessage& message) override;

 private:
  // The paint message outside a paint root: onto the context, or with qfNoFlicker through `dib` (a
  // container's bitmap, its origin set) or a temporary bitmap over the context's clip box.
  void PaintStandalone(Platform::TDeviceContext& dc, TDIB* dib);

  TQuickFlags FQuickFlags = InitialGraphicQuickFlags;
  TDisabledFade FFade;
  TRect FHotRect;
  TQuickFontHolder FQuickFont;
};

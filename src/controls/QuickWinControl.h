#pragma once

#include <cstdint>

#include "platform/vcl/WinControl.h"
#include "src/controls/DisabledFade.h"
#include "src/controls/QuickFlags.h"
#include "src/controls/QuickFontHolder.h"

class TQuickFont;

// The windowed quick base. A windowed quick control inside a paint root is composed: the root paints it
// and its window only ever validates its own paint requests. With qfPaintRoot it is a root itself.
class TQuickWinControl : public TWinControl {
 public:
  explicit TQuickWinControl(TComponent* owner);
  ~TQuickWinControl() override;

  TQuickFlags QuickFlags() const { return FQuickFlags; }
  // Stores the flags, switches the style between csOpaque and csQuickTransparent and updates the window's
  // style.
  virtual void SetQuickFlags(TQuickFlags flags);
  // The clip-children style off for a root (it paints over its child windows) and on otherwise; the
  // touch registration of a window that takes controls or touches.
  virtual void UpdateWindowStyle();
  // Makes QuickFont if needed, copies the value into it and repaints.
  virtual void SetQuickFont(const TQuickFont* value);

  TQuickFont* QuickFont() const { return FQuickFont.Font(); }
  // Whether a form file stores QuickFont: not when it follows a quick parent's vector font.
  bool QuickFontStored() const { return FQuickFont.Stored(); }
  float DisabledLevel() const { return FFade.Level(); }

  bool NoScroll() const { return (FQuickFlags & qfNoScroll) != 0; }
  void SetNoScroll(bool value) { SetQuickFlags(WithQuickFlag(FQuickFlags, qfNoScroll, value)); }

  void Loaded() override;
  void SetZOrderPosition(int position) override;
  TRect GetControlExtents() const override;
  void Invalidate() override;
  void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;
  void Update() override;
  void ChangeScale(int32_t m, int32_t d) override;
  void SetPaintAlpha(int32_t alpha) override;

 protected:
  bool NoFlicker() const { return (FQuickFlags & qfNoFlicker) != 0; }
  void SetNoFlicker(bool value) { SetQuickFlags(WithQuickFlag(FQuickFlags, qfNoFlicker, value)); }
  bool Transparent() const { return (FQuickFlags & qfTransparent) != 0; }
  void SetTransparent(bool value) { SetQuickFlags(WithQuickFlag(FQuickFlags, qfTransparent, value)); }
  // QuickFont, made on the first request with the control as its owner.
  TQuickFont* EnsureQuickFont() { return &FQuickFont.Ensure(); }

  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void AlignControls(TControl* control, TRect& rect) override;

  void WMEraseBackground(TMessage& message) override;
  void WMHitTest(TMessage& message) override;
  void WMCaptureChanged(TMessage& message) override;
  void CMVisibleChanged(TMessage& message) override;
  void CMParentFontChanged(TMessage& message) override;
  void CMParentTabletOptionsChanged(TMessage& message) override;
  // A control inserted into this one takes its display metrics and is painted; the list is rebuilt on
  // every insertion and removal.
  void CMControlChange(TMessage& message) override;
  // How well a finger's contact hits this control or one of its touch targets.
  void WMTouchHitTesting(TMessage& message) override;
  // Touch input goes to the touch engine first; the class library then leaves the window to it.
  void WMTouch(TMessage& message) override;

  // The disabled look's fade, run by the windowed controls that show one.
  TDisabledFade FFade;

 private:
  TQuickFlags FQuickFlags = InitialWinQuickFlags;
  TQuickFontHolder FQuickFont;
};

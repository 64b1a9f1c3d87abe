#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Messages.h"
#include "platform/core/Regions.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Colors.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Margins.h"
#include "platform/vcl/Method.h"
#include "platform/vcl/ShiftState.h"
#include "platform/vcl/SizeConstraints.h"
#include "platform/vcl/TouchInput.h"
#include "platform/vcl/TouchManager.h"

class TWinControl;
class TPopupMenu;

// A hint holds a short and a long text separated by the first "|"; without one, both are the whole hint.
std::u16string GetShortHint(std::u16string_view hint);
std::u16string GetLongHint(std::u16string_view hint);

enum TMouseButton { mbLeft, mbRight, mbMiddle, mbX1, mbX2 };

// Members of ControlStyle.
enum TControlStyleMember : uint32_t {
  csAcceptsControls = 1u << 0,
  csCaptureMouse = 1u << 1,
  csClickEvents = 1u << 3,
  csSetCaption = 1u << 5,
  csOpaque = 1u << 6,
  csDoubleClicks = 1u << 7,
  csNoStdEvents = 1u << 12,
  csPannable = 1u << 19,
  csGestures = 1u << 21,
  csTouch = 1u << 24,             // the control takes touches itself (DoTouch)
  csQuickTransparent = 1u << 25,  // the control lets what lies behind it show through
};
using TControlStyle = uint32_t;

// Members of ControlState.
enum TControlStateMember : uint32_t {
  csPaintCopy = 1u << 7,         // it paints into a picture other than its window
  csDestroyingHandle = 1u << 9,  // its window is being destroyed
  csDocking = 1u << 10,          // it is being dragged to or from a dock
  csAligning = 1u << 14,         // its parent's layout is moving it
};
using TControlState = uint32_t;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum TAnchorKind : uint32_t { akLeft = 1u << 0, akTop = 1u << 1, akRight = 1u << 2, akBottom = 1u << 3 };
using TAnchors = uint32_t;

using TMouseEvent = TMethod<void(TObject* sender, TMouseButton button, TShiftState shift, int32_t x, int32_t y)>;
using TMouseMoveEvent = TMethod<void(TObject* sender, TShiftState shift, int32_t x, int32_t y)>;
using TMouseWheelEvent =
    TMethod<void(TObject* sender, TShiftState shift, int32_t wheelDelta, Platform::TPoint mousePos, bool& handled)>;
using TContextPopupEvent = TMethod<void(TObject* sender, Platform::TPoint mousePos, bool& handled)>;
using TGestureEvent = TMethod<void(TObject* sender, const TGestureEventInfo& info, bool& handled)>;
enum TMouseActivate { maDefault, maActivate, maActivateAndEat, maNoActivate, maNoActivateAndEat };
using TMouseActivateEvent = TMethod<void(TObject* sender, TMouseButton button, TShiftState shift, int32_t x, int32_t y,
                                         int32_t hitTest, TMouseActivate& mouseActivate)>;

// A control: a component with a place in a parent, drawn by itself. Windowless controls draw into
// their parent's window; windowed ones (TWinControl) have their own.
class TControl : public TComponent {
 public:
  // The platform's geometry and messages by their short names, here and in every control class.
  using TMessage = Platform::TMessage;
  using TPoint = Platform::TPoint;
  using TRect = Platform::TRect;
  using TWindowHandle = Platform::TWindowHandle;

  explicit TControl(TComponent* owner);
  ~TControl() override;
  void BeforeDestruction() override;

  // --- place
  TWinControl* Parent() const { return FParent; }
  // The control as a windowed one, or nullptr: what a cast to TWinControl answers, without its search,
  // which painting and invalidation would otherwise make for every control they meet.
  TWinControl* AsWinControl() const { return FAsWinControl; }
  virtual void SetParent(TWinControl* parent);
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* parent) override;

  int32_t Left() const { return FLeft; }
  int32_t Top() const { return FTop; }
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  void SetLeft(int32_t v) { SetBounds(v, FTop, FWidth, FHeight); }
  void SetTop(int32_t v) { SetBounds(FLeft, v, FWidth, FHeight); }
  void SetWidth(int32_t v) { SetBounds(FLeft, FTop, v, FHeight); }
  void SetHeight(int32_t v) { SetBounds(FLeft, FTop, FWidth, v); }
  TRect BoundsRect() const { return {FLeft, FTop, FLeft + FWidth, FTop + FHeight}; }
  void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
  TRect ClientRect() const { return GetClientRect(); }
  int32_t ClientWidth() const { return ClientRect().Width(); }
  int32_t ClientHeight() const { return ClientRect().Height(); }
  void SetClientWidth(int32_t width) { SetClientSize(width, ClientHeight()); }
  void SetClientHeight(int32_t height) { SetClientSize(ClientWidth(), height); }
  // The client area's (0, 0) on the screen.
  virtual TPoint ClientOrigin() const;
  TPoint ClientToScreen(TPoint point) const;
  TPoint ScreenToClient(TPoint point) const;
  // The window that shows the control: its own (windowed), else its parent's; 0 when there is none yet.
  TWindowHandle ShowingWindow() const;

  // --- look
  TColor Color() const { return FColor; }
  void SetColor(TColor color);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool parentColor);
  TFont* Font() const { return FFont.get(); }
  void SetFont(const TFont* font) { FFont->Assign(font); }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool parentFont);
  bool Visible() const { return FVisible; }
  void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool enabled);
  const std::u16string& Text() const { return FText; }
  void SetText(const std::u16string& text);
  const std::u16string& Caption() const { return FText; }
  void SetCaption(const std::u16string& caption) { SetText(caption); }
  void SetName(const std::u16string& name) override;
  // After streaming, the control takes what it follows of its parent (colour, font, hint showing).
  void Loaded() override;
  const std::u16string& Hint() const { return FHint; }
  void SetHint(const std::u16string& hint) { FHint = hint; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool showHint);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool parentShowHint);
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* menu);
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor cursor);
  // Opacity: 256 and above opaque, 1..255 blended, 0 and below not painted.
  int32_t PaintAlpha() const { return FPaintAlpha; }
  virtual void SetPaintAlpha(int32_t alpha);

  // --- layout
  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign align);
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors anchors);
  TMargins* Margins() const { return FMargins.get(); }
  bool AlignWithMargins() const { return FAlignWithMargins; }
  void SetAlignWithMargins(bool value);
  TSizeConstraints* Constraints() const { return FConstraints.get(); }
  TTouchManager* Touch() const { return FTouch.get(); }
  // Set while the control is moved by alignment, so that the move does not rewrite its anchor rules.
  bool AnchorMove = false;
  // The parent's client size the anchors were last measured against.
  TPoint AnchorOrigin() const { return FAnchorOrigin; }
  void UpdateAnchorRules();

  TControlStyle ControlStyle() const { return FControlStyle; }
  // Taking csTouch on or off updates the touch registration of the window that shows the control.
  void SetControlStyle(TControlStyle style);
  TControlState ControlState() const { return FControlState; }
  void SetControlState(TControlState state) { FControlState = state; }

  TCanvas* Canvas() const { return FCanvas.get(); }

  // --- virtual operations, in the order the control framework overrides them
  virtual void InvalidateControl(bool isVisible, bool isOpaque);
  virtual void SetZOrderPosition(int position);
  virtual TRect GetClientRect() const;
  virtual void RequestAlign();
  virtual void Invalidate();
  virtual void Repaint();
  virtual void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height);
  virtual void Update();
  // The control's touch contacts changed. Whoever dispatches its window's touch input calls it, and the
  // control reads the contacts from there: DispatchedTouchPoints when the class library dispatched them
  // (WinControl.h), the touch engine's records when an engine did. Nothing here.
  virtual void DoTouch();
  virtual void Paint() {}
  virtual TRect GetRect_Opacity() const;
  virtual TRect GetRect_Outside() const;
  virtual Platform::TRegion GetRgn_BaseClip() const;
  virtual void SetClientSize(int32_t width, int32_t height);

  // Scaling by M/D: bounds by their edges, margins, constraints and an own font.
  virtual void ChangeScale(int32_t m, int32_t d);
  void ScaleBy(int32_t m, int32_t d);

  void BringToFront() { SetZOrder(true); }
  void SendToBack() { SetZOrder(false); }
  virtual void SetZOrder(bool topMost);

  // --- messages
  int64_t Perform(uint32_t id, int64_t wParam = 0, int64_t lParam = 0);
  virtual void WndProc(TMessage& message);

  // --- input at the control level (what the routing of the platform's input calls)
  virtual void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
  virtual void MouseMove(TShiftState shift, int32_t x, int32_t y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
  virtual void Click();
  virtual void DblClick();
  virtual bool DoMouseWheel(TShiftState shift, int32_t wheelDelta, TPoint mousePos);
  virtual void DoContextPopup(TPoint mousePos, bool& handled);
  // The context-menu request at a point in the control's coordinates (-1, -1: from the keyboard):
  // OnContextPopup first, then the popup menu, opened at the screen point with this control as its
  // popup component. True when something took it.
  bool ContextPopup(TPoint mousePos);

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TMouseActivateEvent OnMouseActivate;
  TMouseWheelEvent OnMouseWheel;
  TContextPopupEvent OnContextPopup;
  TGestureEvent OnGesture;
  TNotifyEvent OnResize;

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  // The default for messages no handler takes.
  virtual void DefaultHandler(TMessage& message);
  // Dispatches to the handlers below.
  virtual void Dispatch(TMessage& message);

  virtual void CMEnabledChanged(TMessage& message);
  virtual void CMVisibleChanged(TMessage& message);
  virtual void CMColorChanged(TMessage& message);
  virtual void CMFontChanged(TMessage& message);
  virtual void CMCursorChanged(TMessage& message);
  virtual void CMTextChanged(TMessage& message);
  virtual void CMMouseEnter(TMessage& message);
  virtual void CMMouseLeave(TMessage& message);
  virtual void CMHitTest(TMessage& message);
  virtual void CMParentColorChanged(TMessage& message);
  virtual void CMParentFontChanged(TMessage& message);
  virtual void CMShowHintChanged(TMessage& message);
  virtual void CMParentShowHintChanged(TMessage& message);
  virtual void CMMouseWheel(TMessage& message);
  virtual void CMGesture(TMessage& message);
  virtual void CMContextPopup(TMessage& message);
  virtual void CMParentTabletOptionsChanged(TMessage& message);
  virtual void CMCaptureChanged(TMessage& message);
  virtual void WMWindowPosChanged(TMessage& message);
  // A windowless control paints itself on the context in WParam (its parent's, with the origin moved).
  virtual void WMPaint(TMessage& message);

  virtual void Resize();
  virtual void FontChanged(TObject* sender);
  void SetCanvas(std::unique_ptr<TCanvas> canvas);

  int32_t FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  int32_t FPaintAlpha = 256;
  std::unique_ptr<TCanvas> FCanvas;
  TControlStyle FControlStyle;
  TControlState FControlState = 0;
  bool FVisible = true;
  bool FEnabled = true;

 private:
  friend class TWinControl;
  bool IsReading() const;
  void ConstraintsChanged(TObject* sender);
  void MarginsChanged(TObject* sender);

  TWinControl* FParent = nullptr;
  TWinControl* FAsWinControl = nullptr;  // set by the windowed control while it is one
  TColor FColor = clWindow;
  bool FParentColor = true;
  std::unique_ptr<TFont> FFont;
  bool FParentFont = true;
  std::u16string FText;
  std::u16string FHint;
  bool FShowHint = false;
  bool FParentShowHint = true;
  TPopupMenu* FPopupMenu = nullptr;
  TCursor FCursor = crDefault;
  TAlign FAlign = alNone;
  TAnchors FAnchors = akLeft | akTop;
  std::unique_ptr<TMargins> FMargins;
  bool FAlignWithMargins = false;
  std::unique_ptr<TSizeConstraints> FConstraints;
  std::unique_ptr<TTouchManager> FTouch;
  TPoint FAnchorOrigin;
  TRect FAnchorBounds;
};

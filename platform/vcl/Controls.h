#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Input.h"
#include "platform/core/Messages.h"
#include "platform/core/Regions.h"
#include "platform/core/Windows.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Graphics.h"

using Platform::TMessage;
using Platform::TPoint;
using Platform::TRect;
using Platform::TWindowHandle;

// A hint holds a short and a long text separated by the first "|"; without one, both are the whole hint.
std::u16string GetShortHint(std::u16string_view hint);
std::u16string GetLongHint(std::u16string_view hint);

// Notifications the class library sends between controls. Each is a message, so that a control class
// overrides its handler to change what happens.
enum TControlMessage : uint32_t {
  cmBase = 0xB000,
  cmEnabledChanged = cmBase + 1,       // the control's Enabled changed
  cmVisibleChanged = cmBase + 2,       // WParam: the new Visible
  cmColorChanged = cmBase + 3,         // the control's own Color changed
  cmFontChanged = cmBase + 4,          // the control's own Font changed
  cmCursorChanged = cmBase + 5,        // the control's Cursor changed
  cmTextChanged = cmBase + 6,          // the control's Text (caption) changed
  cmMouseEnter = cmBase + 7,           // LParam: 0 to the control the mouse entered, the control to its parents
  cmMouseLeave = cmBase + 8,           // as cmMouseEnter, for the control the mouse left
  cmHitTest = cmBase + 9,              // LParam: a packed point in the control's coordinates; Result 0: not hit
  cmParentColorChanged = cmBase + 10,  // WParam non-zero: LParam is the colour to take; else the parent's
  cmParentFontChanged = cmBase + 11,   // WParam non-zero: LParam is the TFont* to take; else the parent's
  cmShowHintChanged = cmBase + 12,
  cmParentShowHintChanged = cmBase + 13,
  cmControlChange = cmBase + 14,      // WParam: the TControl*; LParam: 1 inserted, 0 removed (before it goes)
  cmControlListChange = cmBase + 15,  // as cmControlChange, sent before the list changes
  cmMouseWheel = cmBase + 16,         // WParam: wheel delta (low 32 bits) and shift state (high); LParam:
                                      // packed screen point; Result 1: handled
  cmGesture = cmBase + 17,            // LParam: const TGestureEventInfo*; Result 1: handled
  cmDialogKey = cmBase + 18,          // WParam: key code; Result 1: used
  cmParentTabletOptionsChanged = cmBase + 19,
  cmContextPopup = cmBase + 20,  // LParam: packed point in the control's coordinates; Result 1: handled
  cmHintShow = cmBase + 21,
  cmDialogChar = cmBase + 22,
  cmWantSpecialKey = cmBase + 23,
  cmCaptureChanged = cmBase + 24,  // to the control that lost the capture; LParam: the new holder or 0
};

// Keyboard messages a windowed control reflects to the control whose window they concern.
enum TReflectedKeyMessage : uint32_t {
  cnKeyDown = 0xBD00,
  cnKeyUp = 0xBD01,
  cnChar = 0xBD02,
  cnDeadChar = 0xBD03,
  cnSysKeyDown = 0xBD04,
  cnSysKeyUp = 0xBD05,
  cnSysChar = 0xBD06,
  cnSysDeadChar = 0xBD07,
  cnUniChar = 0xBD09,
};

// Key codes: letters and digits are their upper-case characters.
enum TKeyCode : uint16_t {
  vkBack = 0x08,
  vkTab = 0x09,
  vkReturn = 0x0D,
  vkShift = 0x10,
  vkControl = 0x11,
  vkAlt = 0x12,
  vkEscape = 0x1B,
  vkSpace = 0x20,
  vkPageUp = 0x21,
  vkPageDown = 0x22,
  vkEnd = 0x23,
  vkHome = 0x24,
  vkLeft = 0x25,
  vkUp = 0x26,
  vkRight = 0x27,
  vkDown = 0x28,
  vkInsert = 0x2D,
  vkDelete = 0x2E,
  vkCommand = 0x5B,
  vkContextMenu = 0x5D,
  vkF1 = 0x70,  // to vkF1 + 11
};

// The key code of a key as the platform names it in its key messages; 0 for keys without one.
uint16_t KeyCodeOfPlatformKey(uint32_t key);

enum TShiftStateMember : uint32_t {
  ssShift = 1u << 0,
  ssAlt = 1u << 1,
  ssCtrl = 1u << 2,
  ssLeft = 1u << 3,
  ssRight = 1u << 4,
  ssMiddle = 1u << 5,
  ssDouble = 1u << 6,
  ssTouch = 1u << 7,
  ssPen = 1u << 8,
  ssCommand = 1u << 9,
  ssHorizontal = 1u << 10,
};
using TShiftState = uint32_t;

// The platform reports shift states with the same members in the same bits.
constexpr TShiftState ShiftStateOf(Platform::TShiftState shift) { return shift; }
static_assert(uint32_t{ssShift} == Platform::shShift && uint32_t{ssAlt} == Platform::shAlt &&
              uint32_t{ssCtrl} == Platform::shCtrl && uint32_t{ssLeft} == Platform::shLeft &&
              uint32_t{ssRight} == Platform::shRight && uint32_t{ssMiddle} == Platform::shMiddle &&
              uint32_t{ssDouble} == Platform::shDouble && uint32_t{ssTouch} == Platform::shTouch &&
              uint32_t{ssPen} == Platform::shPen && uint32_t{ssCommand} == Platform::shCommand &&
              uint32_t{ssHorizontal} == Platform::shHorizontal);

enum TMouseButton { mbLeft, mbRight, mbMiddle, mbX1, mbX2 };

// Members of ControlStyle.
enum TControlStyleMember : uint32_t {
  csAcceptsControls = 1u << 0,
  csCaptureMouse = 1u << 1,
  csDesignInteractive = 1u << 2,
  csClickEvents = 1u << 3,
  csFramed = 1u << 4,
  csSetCaption = 1u << 5,
  csOpaque = 1u << 6,
  csDoubleClicks = 1u << 7,
  csFixedWidth = 1u << 8,
  csFixedHeight = 1u << 9,
  csNoDesignVisible = 1u << 10,
  csReplicatable = 1u << 11,
  csNoStdEvents = 1u << 12,
  csDisplayDragImage = 1u << 13,
  csReflector = 1u << 14,
  csActionClient = 1u << 15,
  csMenuEvents = 1u << 16,
  csNeedsBorderPaint = 1u << 17,
  csParentBackground = 1u << 18,
  csPannable = 1u << 19,
  csAlignWithMargins = 1u << 20,
  csGestures = 1u << 21,
  csPaintBlackOpaqueOnGlass = 1u << 22,
  csOverrideStylePaint = 1u << 23,
  csTouch = 1u << 24,             // the control takes touches itself (DoTouch)
  csQuickTransparent = 1u << 25,  // the control lets what lies behind it show through
};
using TControlStyle = uint32_t;

// Members of ControlState.
enum TControlStateMember : uint32_t {
  csLButtonDown = 1u << 0,
  csClicked = 1u << 1,
  csPalette = 1u << 2,
  csReadingState = 1u << 3,
  csAlignmentNeeded = 1u << 4,
  csFocusing = 1u << 5,
  csCreating = 1u << 6,
  csPaintCopy = 1u << 7,
  csCustomPaint = 1u << 8,
  csDestroyingHandle = 1u << 9,
  csDocking = 1u << 10,
  csDesignerHide = 1u << 11,
  csPanning = 1u << 12,
  csRecreating = 1u << 13,
  csAligning = 1u << 14,
  csGlassPaint = 1u << 15,
  csPrintClient = 1u << 16,
};
using TControlState = uint32_t;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum TAnchorKind : uint32_t { akLeft = 1u << 0, akTop = 1u << 1, akRight = 1u << 2, akBottom = 1u << 3 };
using TAnchors = uint32_t;

// Cursors are numbers: 0 the default, negative numbers the standard shapes.
using TCursor = int16_t;
constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4, crSizeNESW = -6, crSizeNS = -7,
                  crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10, crHourGlass = -11, crNo = -12, crHandPoint = -21,
                  crSizeAll = -22;

// Touch: gestures the control asks for and how touch input reaches it.
enum TInteractiveGesture : uint32_t {
  igZoom = 1u << 0,
  igPan = 1u << 1,
  igRotate = 1u << 2,
  igTwoFingerTap = 1u << 3,
  igPressAndTap = 1u << 4,
};
enum TInteractiveGestureOption : uint32_t {
  igoPanSingleFingerHorizontal = 1u << 0,
  igoPanSingleFingerVertical = 1u << 1,
  igoPanInertia = 1u << 2,
  igoPanGutter = 1u << 3,
  igoParentPassthrough = 1u << 4,
};
enum TTabletOption : uint32_t {
  toPressAndHold = 1u << 0,
  toPenTapFeedback = 1u << 1,
  toPenBarrelFeedback = 1u << 2,
  toFlicks = 1u << 3,
  toSmoothScrolling = 1u << 4,
  toFlickFallbackKeys = 1u << 5,
  toTouchUIForceOn = 1u << 6,
  toTouchUIForceOff = 1u << 7,
};

class TTouchManager : public TPersistent {
 public:
  uint32_t InteractiveGestures = 0;
  uint32_t InteractiveGestureOptions =
      igoPanSingleFingerHorizontal | igoPanSingleFingerVertical | igoPanInertia | igoPanGutter | igoParentPassthrough;
  uint32_t TabletOptions = toPressAndHold | toPenTapFeedback | toPenBarrelFeedback | toFlicks | toSmoothScrolling;
  void Assign(const TPersistent* source) override;
};

// A step of a gesture: the platform's gesture id and flags (Platform::TGestureId, TGestureFlags), the
// centre between the fingers in the receiving control's client coordinates, the fingers' distance in
// pixels and the angle turned since the beginning in radians.
struct TGestureEventInfo {
  int32_t GestureID = 0;
  TPoint Location;
  uint32_t Flags = 0;
  int32_t Distance = 0;
  double Angle = 0;
};

// One contact of a touch input message, in screen coordinates.
struct TTouchPoint {
  uint32_t Id = 0;
  TPoint Location;
  uint32_t Flags = 0;
};

// Space kept around a control when it is aligned with margins (AlignWithMargins).
class TMargins : public TPersistent {
 public:
  explicit TMargins(int32_t initial = 3) : FLeft(initial), FTop(initial), FRight(initial), FBottom(initial) {}
  int32_t Left() const { return FLeft; }
  int32_t Top() const { return FTop; }
  int32_t Right() const { return FRight; }
  int32_t Bottom() const { return FBottom; }
  void SetLeft(int32_t v) { Set(FLeft, v); }
  void SetTop(int32_t v) { Set(FTop, v); }
  void SetRight(int32_t v) { Set(FRight, v); }
  void SetBottom(int32_t v) { Set(FBottom, v); }
  void SetMargins(int32_t left, int32_t top, int32_t right, int32_t bottom);
  TNotifyEvent OnChange;
  void Assign(const TPersistent* source) override;

 private:
  void Set(int32_t& field, int32_t value);
  int32_t FLeft, FTop, FRight, FBottom;
};

// Limits of a control's size; 0 means no limit.
class TSizeConstraints : public TPersistent {
 public:
  int32_t MinWidth = 0, MinHeight = 0, MaxWidth = 0, MaxHeight = 0;
  void SetConstraints(int32_t minWidth, int32_t minHeight, int32_t maxWidth, int32_t maxHeight);
  void Constrain(int32_t& width, int32_t& height) const;
  TNotifyEvent OnChange;
  void Assign(const TPersistent* source) override;
};

class TWinControl;
class TControl;
class TPopupMenu;

// A canvas bound to a control: its context is made on demand over the control's place in the window
// that shows it, clipped to the control.
class TControlCanvas : public TCanvas {
 public:
  TControl* Control() const { return FControl; }
  virtual void SetControl(TControl* control);
  void FreeHandle() { ReleaseDC(); }

 protected:
  void CreateHandle() override;

 private:
  TControl* FControl = nullptr;
};

using TMouseEvent = TMethod<void(TObject* sender, TMouseButton button, TShiftState shift, int32_t x, int32_t y)>;
using TMouseMoveEvent = TMethod<void(TObject* sender, TShiftState shift, int32_t x, int32_t y)>;
using TMouseWheelEvent =
    TMethod<void(TObject* sender, TShiftState shift, int32_t wheelDelta, TPoint mousePos, bool& handled)>;
using TContextPopupEvent = TMethod<void(TObject* sender, TPoint mousePos, bool& handled)>;
using TGestureEvent = TMethod<void(TObject* sender, const TGestureEventInfo& info, bool& handled)>;
enum TMouseActivate { maDefault, maActivate, maActivateAndEat, maNoActivate, maNoActivateAndEat };
using TMouseActivateEvent = TMethod<void(TObject* sender, TMouseButton button, TShiftState shift, int32_t x, int32_t y,
                                         int32_t hitTest, TMouseActivate& mouseActivate)>;
using TKeyEvent = TMethod<void(TObject* sender, uint16_t& key, TShiftState shift)>;
using TKeyPressEvent = TMethod<void(TObject* sender, char16_t& key)>;

// A control: a component with a place in a parent, drawn by itself. Windowless controls draw into
// their parent's window; windowed ones (TWinControl) have their own.
class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;
  void BeforeDestruction() override;

  // --- place
  TWinControl* Parent() const { return FParent; }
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
  virtual bool DoTouch(const std::vector<TTouchPoint>& points);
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

// The control under a screen point, disabled ones included when asked: the windowless child of the
// window there (as the windows' hit tests say) when one is hit, else the windowed control owning the
// window; nullptr over windows of no control.
TControl* FindDragTarget(TPoint screen, bool allowDisabled);

// The control that holds the mouse: it gets every mouse event until the buttons are released, wherever
// the pointer goes. Cleared when the control goes.
TControl* GetCaptureControl();
void SetCaptureControl(TControl* control);
// The control the pointer is over, as the enter and leave notifications last told it.
TControl* GetMouseControl();

enum class TMouseEventKind { Down, Move, Up, DoubleClick };

// A mouse event at a screen point: to the window of the control holding the capture, else to the window
// under the point, as TWinControl::MouseEventAt in that window's client coordinates. False when no
// control's window is there.
bool MouseEventAtScreen(TMouseEventKind kind, TMouseButton button, TShiftState shift, TPoint screen);

// What a windowed control asks for when its window is made.
struct TCreateParams {
  std::u16string Caption;
  uint32_t Style = 0;
  TRect Bounds;
  TWindowHandle WndParent = 0;
  int32_t BackgroundColor = -1;
  bool HasCursor = true;  // whether the window class brings its own cursor
};

// A control with a window of its own, made when first needed, and children of both kinds.
class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;
  void BeforeDestruction() override;

  // The window, made on demand (with the parent's first); EInvalidOperation when there is no parent
  // window for it.
  TWindowHandle Handle();
  bool HandleAllocated() const { return FHandle != 0; }
  void HandleNeeded();
  void DestroyHandle();
  // A foreign window to live in when the control has no parent control.
  TWindowHandle ParentWindow() const { return FParentWindow; }
  void SetParentWindow(TWindowHandle window);
  // Whether the control and all its parents are visible (and so its window is shown).
  bool Showing() const;
  // The control that owns the window, or nullptr.
  static TWinControl* FindControl(TWindowHandle window);

  int ControlCount() const { return static_cast<int>(FControls.size()); }
  // Children back to front.
  TControl* Controls(int index) const;
  bool ContainsControl(const TControl* control) const;
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  // The child under the point (client coordinates): windowed children first if allowed, then the
  // windowless ones, front-most first; hidden ones never, disabled ones only when allowed, and each only
  // inside its client rectangle and where its hit test says so.
  TControl* ControlAtPos(TPoint pos, bool allowDisabled, bool allowWinControls = false, bool allLevels = false) const;
  // A mouse event at a point of this window's client area, as the window's mouse messages bring it: it
  // goes to the control holding the capture, else to the windowless child under the point (by
  // ControlAtPos), else to this control, in that control's coordinates. Moving from control to control
  // sends the leave notification to the one left, then the enter notification to the one entered. A
  // press captures the mouse for a control that asks for it (csCaptureMouse); the release ends the
  // capture, clicks a control pressed and released inside, and after the right button asks for the
  // context popup at the point. A double click reaches a control with csDoubleClicks as DblClick and a
  // press with ssDouble; any other control takes it as a plain press.
  void MouseEventAt(TMouseEventKind kind, TMouseButton button, TShiftState shift, TPoint client);
  // The pointer left the window: the control it was over is told.
  void MouseLeftWindow();
  // The context-menu request at a client point: the control under it, then its parents up to this one,
  // until one takes it.
  bool ContextMenuAt(TPoint client);
  void Broadcast(TMessage& message);
  void NotifyControls(uint32_t id, int64_t wParam = 0, int64_t lParam = 0);

  void DisableAlign();
  void EnableAlign();
  bool AlignDisabled() const { return FAlignLevel > 0; }
  void Realign();

  // The colour shown behind the children.
  virtual TColor GetBackColor() const { return Color(); }
  virtual void PaintWindow(Platform::TDeviceContext& dc);
  // Paints the visible windowless children, back to front, from `first` on (all when null).
  void PaintControls(Platform::TDeviceContext& dc, TControl* first);
  // The union of the visible children's bounds, margins included.
  virtual TRect GetControlExtents() const;

  TRect GetClientRect() const override;
  TPoint ClientOrigin() const override;
  void Invalidate() override;
  void Update() override;
  void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;
  void SetZOrderPosition(int position) override;
  void SetZOrder(bool topMost) override;
  void ChangeScale(int32_t m, int32_t d) override;
  void SetParent(TWinControl* parent) override;

  // The focus within the form: the control becomes its form's active control (a form becomes the
  // screen's active form). The platform's keyboard focus follows once the platform has one.
  virtual void SetFocus();
  bool Focused() const;

  // Keys at the control level: the events first; a handler that sets the key to 0 has used it.
  virtual void KeyDown(uint16_t& key, TShiftState shift);
  virtual void KeyUp(uint16_t& key, TShiftState shift);
  virtual void KeyPress(char16_t& key);

  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;

 protected:
  // Whether the window may be made without a parent window (forms are top-level windows then).
  virtual bool CanBeTopLevel() const { return false; }
  virtual void CreateParams(TCreateParams& params);
  virtual void CreateWindowHandle(const TCreateParams& params);
  // Makes the window and then the windows of the windowed children.
  virtual void CreateWnd();
  virtual void DestroyWnd();
  virtual void AlignControls(TControl* control, TRect& rect);
  void AlignControl(TControl* control);
  // Moves the children anchored to the right or bottom when the client area changed size.
  void ApplyAnchors();
  virtual void UpdateShowing();

  void DefaultHandler(TMessage& message) override;
  void Dispatch(TMessage& message) override;
  void WMPaint(TMessage& message) override;
  virtual void WMEraseBackground(TMessage& message);
  virtual void WMSize(TMessage& message);
  void CMColorChanged(TMessage& message) override;
  void CMFontChanged(TMessage& message) override;
  void CMShowHintChanged(TMessage& message) override;
  void CMVisibleChanged(TMessage& message) override;
  void CMParentTabletOptionsChanged(TMessage& message) override;
  // Keys reflected to the control (WParam: the key code or character, LParam: the shift state); the
  // answer is 1 when the key was used. A key-down of Tab, Enter, Escape or an arrow that the control does
  // not want itself (cmWantSpecialKey answered 0) is offered to its form as cmDialogKey first; then the
  // form with KeyPreview and the control get KeyDown, KeyUp or KeyPress, and a key they set to 0 is used.
  virtual void CNKeyDown(TMessage& message);
  virtual void CNKeyUp(TMessage& message);
  virtual void CNChar(TMessage& message);
  // A key offered to the controls for dialog navigation; nothing here takes it.
  virtual void CMDialogKey(TMessage& message);

  // The platform's input messages for the window. Mouse messages become MouseEventAt in the window's
  // client coordinates, with the shift state they carry; the release of the right button asks for the
  // context popup there (so it is not passed on to the platform, which would ask once more).
  virtual void WMMouseMove(TMessage& message);
  virtual void WMMouseButton(TMessage& message);
  // Both wheels: the wheel notification goes to the control holding the capture, else to the control
  // under the pointer, and climbs to the parents until one takes it.
  virtual void WMMouseWheel(TMessage& message);
  virtual void WMMouseLeave(TMessage& message);
  // The platform took the capture from the window: the control holding it there lets it go.
  virtual void WMCaptureChanged(TMessage& message);
  // Over the client area the pointer takes the screen's cursor, else the cursor of the control under it
  // (of this control when that one has the default); with both default the platform decides.
  virtual void WMSetCursor(TMessage& message);
  virtual void WMHitTest(TMessage& message);
  // A context-menu request at a screen point goes to ContextMenuAt; one from the keyboard to this
  // control; one nobody takes to the platform (which asks the parent window).
  virtual void WMContextMenu(TMessage& message);
  // The control under the pointer answers through OnMouseActivate; maDefault leaves it to the platform.
  virtual void WMMouseActivate(TMessage& message);
  // Key messages (their system variants too) are reflected to the control (cnKeyDown and the others)
  // with the class library's key code and the shift state. A used key leaves WParam 0; an unused one
  // leaves the message as the platform sent it and goes on to the platform's handling.
  virtual void WMKeyDown(TMessage& message);
  virtual void WMKeyUp(TMessage& message);
  virtual void WMChar(TMessage& message);
  // The window got or lost the keyboard focus: the control becomes its form's active control, and
  // OnEnter or OnExit runs.
  virtual void WMSetFocus(TMessage& message);
  virtual void WMKillFocus(TMessage& message);
  // Touch contacts: each contact belongs from its beginning to its end to the enabled control with
  // csTouch under the point where it began (none: it is dropped); every control gets its contacts of
  // the message in one DoTouch.
  virtual void WMTouch(TMessage& message);
  // A gesture goes to the control under the point where it began that asks for it (Touch's
  // InteractiveGestures), as cmGesture; unhandled, it passes to the parent while the control's options
  // have igoParentPassthrough.
  virtual void WMGesture(TMessage& message);
  // Before a gesture begins the window wants exactly the gestures of the controls that could get it.
  virtual void WMGestureNotify(TMessage& message);

  // Whether the window is registered for touch: when the control or one of its windowless children
  // has csTouch.
  void UpdateTouchRegistration();

  TWindowHandle FHandle = 0;

 private:
  friend class TControl;
  static void WindowProcedure(void* context, TMessage& message);
  // Offers the key to the control as the reflected message; what it does not use goes to the platform.
  void ReflectKey(TMessage& message, uint32_t reflected, int64_t code);
  // The windowless child under a client point, else this control.
  TControl* InputControlAt(TPoint client);
  void PaintHandler(Platform::TDeviceContext& dc);
  void DestroyChildControls();

  std::vector<TControl*> FControls;
  TWindowHandle FParentWindow = 0;
  int FAlignLevel = 0;
  bool FAlignPending = false;
  TPoint FLastClientSize;
};

// A windowed control with a canvas of its own, for classes that paint themselves.
class TCustomControl : public TWinControl {
 public:
  explicit TCustomControl(TComponent* owner);
  void PaintWindow(Platform::TDeviceContext& dc) override;
};

// A windowless control with a canvas, for classes that paint themselves.
class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* owner);
};

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/DeviceContexts.h"
#include "platform/core/Geometry.h"
#include "platform/core/Messages.h"
#include "platform/vcl/Control.h"
#include "platform/vcl/Method.h"
#include "platform/vcl/ShiftState.h"

// The control under a screen point, disabled ones included when asked: the windowless child of the
// window there (as the windows' hit tests say) when one is hit, else the windowed control owning the
// window; nullptr over windows of no control.
TControl* FindDragTarget(Platform::TPoint screen, bool allowDisabled);

// The control that holds the mouse: it gets every mouse event until the buttons are released, wherever
// the pointer goes. Cleared when the control goes.
TControl* GetCaptureControl();
void SetCaptureControl(TControl* control);
// The control the pointer is over, as the enter and leave notifications last told it.
TControl* GetMouseControl();

enum class TMouseEventKind { Down, Move, Up, DoubleClick };

// Touch contacts reach the controls' DoTouch from whoever dispatches a window's touch input. The class
// library does it itself (TWinControl::WMTouch): the control reads the contacts of the running call with
// DispatchedTouchPoints, which is empty outside one. A touch engine that dispatches windows on its own
// installs a hook that answers, for each window, whether the engine handles it; the class library then
// leaves that window's touch input to the engine, so that no control gets a contact twice. The engine
// takes its hook back (an empty one) before it goes.
using TTouchEngineHook = TMethod<bool(TWinControl* window)>;
void SetTouchEngineHook(TTouchEngineHook hook);
TTouchEngineHook TouchEngineHook();
const std::vector<TTouchPoint>& DispatchedTouchPoints();

// A mouse event at a screen point: to the window of the control holding the capture, else to the window
// under the point, as TWinControl::MouseEventAt in that window's client coordinates. False when no
// control's window is there.
bool MouseEventAtScreen(TMouseEventKind kind, TMouseButton button, TShiftState shift, Platform::TPoint screen);

// What a windowed control asks for when its window is made.
struct TCreateParams {
  std::u16string Caption;
  uint32_t Style = 0;
  Platform::TRect Bounds;
  Platform::TWindowHandle WndParent = 0;
  // A top-level window's owner, which it goes with (Windows.h).
  Platform::TWindowHandle Owner = 0;
  int32_t BackgroundColor = -1;
  bool HasCursor = true;  // whether the window class brings its own cursor
};

using TKeyEvent = TMethod<void(TObject* sender, uint16_t& key, TShiftState shift)>;
using TKeyPressEvent = TMethod<void(TObject* sender, char16_t& key)>;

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
  // The same union over the visible children that `counts` accepts.
  TRect VisibleChildExtents(bool (*counts)(const TControl& child)) const;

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
  // The window system moved or sized the window (a host resizing its editor): the bounds follow it.
  void WMWindowPosChanged(TMessage& message) override;
  void CMColorChanged(TMessage& message) override;
  void CMFontChanged(TMessage& message) override;
  void CMShowHintChanged(TMessage& message) override;
  void CMVisibleChanged(TMessage& message) override;
  void CMParentTabletOptionsChanged(TMessage& message) override;
  // Key messages reflected to the control before they are delivered (ControlMessages.h), with the key
  // message's parameters; an answer of 1 uses the key. A key-down of Tab, Enter, Escape or an arrow that the
  // control does not want itself (cmWantSpecialKey answered 0) is offered to its form as cmDialogKey (WParam:
  // the class library's key code, LParam: the key message's); key-ups and characters are used by nobody here.
  virtual void CNKeyDown(TMessage& message);
  virtual void CNKeyUp(TMessage& message);
  virtual void CNChar(TMessage& message);
  // A key offered to the controls for dialog navigation; nothing here takes it.
  virtual void CMDialogKey(TMessage& message);
  // The control's own handling of a key message (a key-down, key-up or character as the platform sends
  // it): the form with KeyPreview and the control get KeyDown, KeyUp or KeyPress with the class library's
  // key code and shift state; true when one of them set the key to 0 (used). A reflected key's handler that
  // wants the control's processing calls them with the reflected message.
  bool DoKeyDown(const TMessage& message);
  bool DoKeyUp(const TMessage& message);
  bool DoKeyPress(const TMessage& message);
  // A child was inserted (LParam 1) or is about to be removed (LParam 0); WParam: the TControl*. Nothing
  // here; containers that keep something per child override it.
  virtual void CMControlChange(TMessage& message);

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
  // Key messages (their system variants too) that no reflection used: DoKeyDown, DoKeyUp or DoKeyPress. A
  // used key leaves WParam 0; an unused one leaves the message as the platform sent it and goes on to the
  // platform's handling.
  virtual void WMKeyDown(TMessage& message);
  virtual void WMKeyUp(TMessage& message);
  virtual void WMChar(TMessage& message);
  // The window got or lost the keyboard focus: the control becomes its form's active control, and
  // OnEnter or OnExit runs.
  virtual void WMSetFocus(TMessage& message);
  virtual void WMKillFocus(TMessage& message);
  // Touch contacts, unless the touch engine's hook claims the window: each contact belongs from its
  // beginning to its end to the enabled control with csTouch under the point where it began (none: it is
  // dropped); every control gets its contacts of the message in one DoTouch (DispatchedTouchPoints).
  virtual void WMTouch(TMessage& message);
  // A gesture goes to the control under the point where it began that asks for it (Touch's
  // InteractiveGestures), as cmGesture; unhandled, it passes to the parent while the control's options
  // have igoParentPassthrough.
  virtual void WMGesture(TMessage& message);
  // Before a gesture begins the window wants exactly the gestures of the controls that could get it.
  virtual void WMGestureNotify(TMessage& message);
  // How well a finger's contact hits the window (msgTouchHitTesting); the platform evaluates the client
  // area.
  virtual void WMTouchHitTesting(TMessage& message);
  // Files dropped on the window (WParam: the drop, for DroppedFileCount and the others); the platform
  // finishes the drop once the message is delivered.
  virtual void WMDropFiles(TMessage& message);

  // Whether the window is registered for touch: when the control or one of its windowless children
  // has csTouch.
  void UpdateTouchRegistration();

  TWindowHandle FHandle = 0;

 private:
  friend class TControl;
  static void WindowProcedure(void* context, TMessage& message);
  void EndKeyMessage(TMessage& message, bool used);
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

/*
 * Gives a control a platform window and makes it the parent of other controls. The window is made
 * late: HandleNeeded sees to the parent's first, CreateParams and CreateWindowHandle describe and
 * create it, and CreateWnd goes on to the children. Platform messages enter through
 * WindowProcedure, pass through WndProc and are sorted by id in Dispatch. FControls holds the
 * children from back to front, and painting, hit tests and layout all walk it. A new client size
 * reaches WMSize, which moves the anchored children and then the aligned ones.
 */
#include "platform/vcl/WinControl.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/Input.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Painting.h"
#include "platform/core/Windows.h"
#include "platform/vcl/ControlMessages.h"

using Platform::TPoint;
using Platform::TRect;
using Platform::TWindowHandle;

namespace {

// Maps windows to their controls for FindControl. A static inside the function exists from the
// first call on, in whatever order other static objects are set up.
std::unordered_map<TWindowHandle, TWinControl*>& WindowControls() {
  static std::unordered_map<TWindowHandle, TWinControl*> controls;
  return controls;
}

// Marks a child as moved by its parent's layout for the duration of one move.
class TAligningMove {
 public:
  // Both marks are saved before they are set, so the destructor can put them back even when the
  // move throws, and moves can nest.
  explicit TAligningMove(TControl& control)
      : FControl(control), FState(control.ControlState()), FMove(control.AnchorMove) {
    control.SetControlState(FState | csAligning);
    control.AnchorMove = true;
  }
  ~TAligningMove() {
    FControl.SetControlState(FState);
    FControl.AnchorMove = FMove;
  }
  TAligningMove(const TAligningMove&) = delete;
  TAligningMove& operator=(const TAligningMove&) = delete;

 private:
  TControl& FControl;
  TControlState FState;
  bool FMove;
};

}  // namespace

TWinControl::TWinControl(TComponent* owner) : TControl(owner) { FAsWinControl = this; }

TWinControl::~TWinControl() {
  DestroyChildControls();
  DestroyHandle();
  // The TControl destructor still runs after this, when the object is no windowed control any
  // more.
  FAsWinControl = nullptr;
}

// Children and window go while the object is still complete, so overridden methods can answer the
// messages this causes. The destructor repeats both steps for an object that did not come this
// way; a second run finds no children and no handle.
void TWinControl::BeforeDestruction() {
  if (DestructionStarted()) return;
  Destroying();
  DestroyChildControls();
  DestroyHandle();
  TControl::BeforeDestruction();
}

// A parent frees its child controls, whoever owns them, the front-most first.
void TWinControl::DestroyChildControls() {
  // The list is read anew each round, since freeing one child may take others out of it. A child
  // leaves the list and loses its parent before it is freed, so its destructor has no parent left
  // to call back.
  while (!FControls.empty()) {
    TControl* child = FControls.back();
    FControls.pop_back();
    child->FParent = nullptr;
    TComponentDeleter()(child);
  }
}

TWinControl* TWinControl::FindControl(TWindowHandle window) {
  const auto it = WindowControls().find(window);
  return it == WindowControls().end() ? nullptr : it->second;
}

// Asking for the handle can create this window and those of its parents, and can therefore throw;
// code that must not cause this reads FHandle.
TWindowHandle TWinControl::Handle() {
  HandleNeeded();
  return FHandle;
}

void TWinControl::HandleNeeded() {
  if (FHandle) return;
  if (FParent) FParent->HandleNeeded();
  // Making the parent's window also makes those of its windowed children, so this one may exist by
  // now.
  if (!FHandle) CreateWnd();
}

void TWinControl::CreateParams(TCreateParams& params) {
  params.Caption = Text();
  // Double clicks always come: a control without csDoubleClicks takes one as a plain press.
  params.Style = Platform::wsClipChildren | Platform::wsDoubleClicks | (FVisible ? uint32_t{Platform::wsVisible} : 0u);
  params.Bounds = BoundsRect();
  // A parent's handle is read without being created, so it must exist already, which HandleNeeded
  // sees to. FParentWindow counts only for a control without a parent.
  params.WndParent = FParent ? FParent->FHandle : FParentWindow;
  params.BackgroundColor = (FControlStyle & csOpaque) ? -1 : ColorToRGB(GetBackColor());
}

void TWinControl::CreateWindowHandle(const TCreateParams& params) {
  Platform::TWindowParams window;
  window.Parent = params.WndParent;
  window.Bounds = params.Bounds;
  window.Style = params.Style;
  window.Procedure = &TWinControl::WindowProcedure;
  window.Context = this;
  window.BackgroundColor = params.BackgroundColor;
  window.Cursor = params.HasCursor ? intptr_t{Platform::scArrow} : 0;
  window.Owner = params.Owner;
  const TWindowHandle handle = Platform::CreateWindowHandle(window);
  if (!handle) throw EOutOfResources(u"Error creating window for " + Name());
  // WindowProcedure may have stored both during creation; storing the same values again changes
  // nothing.
  FHandle = handle;
  WindowControls()[handle] = this;
}

void TWinControl::CreateWnd() {
  TCreateParams params;
  CreateParams(params);
  if (!params.WndParent && !CanBeTopLevel()) {
    throw EInvalidOperation(u"Control '" + Name() + u"' has no parent window");
  }
  CreateWindowHandle(params);
  UpdateTouchRegistration();
  const TRect client = GetClientRect();
  // Recorded so that a later msgSize lays out the children only if the client area differs from
  // the one at creation.
  FLastClientSize = {client.Width(), client.Height()};
  for (TControl* child : FControls) {
    // Hidden children get a window too, only without wsVisible.
    if (auto* windowed = dynamic_cast<TWinControl*>(child); windowed && !windowed->FHandle) windowed->CreateWnd();
  }
}

void TWinControl::DestroyWnd() {
  // A local copy is needed because msgDestroy, handled in WindowProcedure during the next call,
  // sets FHandle to 0.
  const TWindowHandle handle = FHandle;
  Platform::DestroyWindowHandle(handle);
  WindowControls().erase(handle);
  FHandle = 0;
}

void TWinControl::DestroyHandle() {
  if (!FHandle) return;
  // The mark is set only while the window goes, so code that runs meanwhile can tell this from
  // normal work.
  FControlState |= csDestroyingHandle;
  // The platform destroys the child windows with this one; their controls learn it from msgDestroy.
  DestroyWnd();
  FControlState &= ~csDestroyingHandle;
}

void TWinControl::WindowProcedure(void* context, TMessage& message) {
  auto* control = static_cast<TWinControl*>(context);
  // The first messages arrive while the window is being made, before CreateWindowHandle has the handle.
  if (!control->FHandle && message.Id != Platform::msgDestroy) {
    control->FHandle = message.Window;
    WindowControls()[message.Window] = control;
  }
  control->WndProc(message);
  // A window can also go together with its parent's, without DestroyWnd for this control, so the
  // map entry and the handle are cleared here. The comparison keeps a handle that belongs to a
  // different window.
  if (message.Id == Platform::msgDestroy) {
    WindowControls().erase(message.Window);
    if (control->FHandle == message.Window) control->FHandle = 0;
  }
}

void TWinControl::SetParentWindow(TWindowHandle window) {
  // Under a parent control the window is only remembered, since CreateParams prefers the parent's
  // handle.
  if (FParent || window == FParentWindow) {
    FParentWindow = window;
    return;
  }
  if (FHandle && FParentWindow && window) {
    // A window that cannot move there is made anew in it, which reports the failure as creating it does.
    if (!Platform::ReparentWindow(FHandle, window)) DestroyHandle();
    FParentWindow = window;
  } else {
    // With no window to move, or no parent window on one side, the old window is dropped.
    // UpdateShowing makes a new one if the control is visible and the new parent window exists.
    DestroyHandle();
    FParentWindow = window;
  }
  UpdateShowing();
}

void TWinControl::SetParent(TWinControl* parent) {
  if (parent == Parent()) return;
  TControl::SetParent(parent);
  // An existing window moves along to the new parent's window. If the parent has none yet, it is
  // destroyed and made again when CreateWnd runs for the parent.
  if (FHandle) {
    const TWindowHandle windowParent = parent ? (parent->FHandle ? parent->FHandle : 0) : FParentWindow;
    if (windowParent) {
      Platform::ReparentWindow(FHandle, windowParent);
    } else {
      DestroyHandle();
    }
  }
  UpdateShowing();
}

bool TWinControl::Showing() const { return FHandle && Platform::IsWindowShowing(FHandle); }

void TWinControl::UpdateShowing() {
  if (IsDestroying()) return;
  // An existing window is only shown or hidden here, not destroyed. A missing one is made only for
  // a visible control whose parent window exists, so this call does not create windows up the
  // parent chain.
  if (FHandle) {
    Platform::SetWindowVisible(FHandle, FVisible);
    return;
  }
  const bool parentWindowExists = Parent() ? Parent()->FHandle != 0 : FParentWindow != 0;
  if (FVisible && parentWindowExists) HandleNeeded();
}

TControl* TWinControl::Controls(int index) const {
  if (index < 0 || index >= ControlCount())
    throw EInvalidOperation(u"Control index out of bounds (" + IntToStr(index) + u")");
  return FControls[index];
}

bool TWinControl::ContainsControl(const TControl* control) const {
  // The walk starts at the parent, so a control does not contain itself; null gives false.
  for (const TWinControl* parent = control ? control->Parent() : nullptr; parent; parent = parent->Parent()) {
    if (parent == this) return true;
  }
  return false;
}

void TWinControl::InsertControl(TControl* control) {
  if (auto* windowed = dynamic_cast<TWinControl*>(control); windowed && windowed->ContainsControl(this)) {
    throw EInvalidOperation(u"A control cannot be placed inside one of its own children");
  }
  // cmControlListChange is sent before the child is in the list and cmControlChange after.
  // RemoveControl sends them the other way round, with 0 instead of 1 as the last parameter.
  Perform(cmControlListChange, reinterpret_cast<int64_t>(control), 1);
  FControls.push_back(control);
  control->FParent = this;
  control->UpdateAnchorRules();
  if (!control->IsReading()) {
    control->Perform(cmParentColorChanged);
    control->Perform(cmParentFontChanged);
    control->Perform(cmParentShowHintChanged);
  }
  Perform(cmControlChange, reinterpret_cast<int64_t>(control), 1);
  // A windowless child draws on this window and has no window of its own to register for touch, so
  // this one repaints and registers again.
  if (dynamic_cast<TWinControl*>(control) == nullptr) {
    control->Invalidate();
    UpdateTouchRegistration();
  }
  AlignControl(control);
}

void TWinControl::RemoveControl(TControl* control) {
  const auto it = std::find(FControls.begin(), FControls.end(), control);
  if (it == FControls.end()) return;
  // A parent that is being destroyed sends no notices and does no layout; it only drops the child.
  if (!IsDestroying()) {
    Perform(cmControlChange, reinterpret_cast<int64_t>(control), 0);
    if (dynamic_cast<TWinControl*>(control) == nullptr) control->InvalidateControl(control->Visible(), false);
  }
  // A handler of the notification may have taken it out already.
  const auto place = std::find(FControls.begin(), FControls.end(), control);
  if (place == FControls.end()) return;
  FControls.erase(place);
  control->FParent = nullptr;
  if (IsDestroying()) return;
  Perform(cmControlListChange, reinterpret_cast<int64_t>(control), 0);
  UpdateTouchRegistration();
  Realign();
}

TControl* TWinControl::ControlAtPos(TPoint pos, bool allowDisabled, bool allowWinControls, bool allLevels) const {
  auto hit = [&](TControl* child) {
    if (!(child->Visible() || child->IsDesigning()) || !(child->Enabled() || allowDisabled)) return false;
    // The point is moved into the child's coordinates: (50, 40) over a child at (30, 10) is tested
    // as (20, 30).
    const TPoint local{pos.X - child->Left(), pos.Y - child->Top()};
    return Platform::PtInRect(child->GetClientRect(), local) &&
           child->Perform(cmHitTest, 0, Platform::PackPoint(local)) != 0;
  };
  TControl* found = nullptr;
  // Windowed children lie in front of the windowless ones, so they are tried first. Both passes
  // run from the end of the list, where the front-most child is.
  if (allowWinControls) {
    for (auto it = FControls.rbegin(); it != FControls.rend() && !found; ++it) {
      if (dynamic_cast<TWinControl*>(*it) && hit(*it)) found = *it;
    }
  }
  for (auto it = FControls.rbegin(); it != FControls.rend() && !found; ++it) {
    if (!dynamic_cast<TWinControl*>(*it) && hit(*it)) found = *it;
  }
  if (auto* windowed = dynamic_cast<TWinControl*>(found); windowed && allLevels) {
    const TPoint inner{pos.X - found->Left(), pos.Y - found->Top()};
    // Deeper levels always include windowed children. If nothing is hit further down, the child
    // itself is the answer.
    if (TControl* deeper = windowed->ControlAtPos(inner, allowDisabled, true, true)) return deeper;
  }
  return found;
}

void TWinControl::Broadcast(TMessage& message) {
  // The loop runs over a copy, so its iterators stay valid when a handler changes FControls. The
  // first child that leaves a nonzero Result ends the broadcast.
  for (TControl* child : std::vector<TControl*>(FControls)) {
    child->WndProc(message);
    if (message.Result != 0) return;
  }
}

void TWinControl::NotifyControls(uint32_t id, int64_t wParam, int64_t lParam) {
  // Unlike in Broadcast, results are ignored and no child can stop the round.
  for (TControl* child : std::vector<TControl*>(FControls)) child->Perform(id, wParam, lParam);
}

void TWinControl::DisableAlign() { ++FAlignLevel; }

// Calls nest with DisableAlign: only the outermost one lays out, and only if a request came in
// between. A call without a matching DisableAlign is ignored.
void TWinControl::EnableAlign() {
  if (FAlignLevel == 0) return;
  if (--FAlignLevel == 0 && FAlignPending) Realign();
}

void TWinControl::Realign() { AlignControl(nullptr); }

void TWinControl::AlignControl(TControl* control) {
  if (IsDestroying()) return;
  // The request is noted instead of carried out, so that EnableAlign can make up for it with one
  // layout.
  if (AlignDisabled() || IsLoading()) {
    FAlignPending = true;
    return;
  }
  FAlignPending = false;
  TRect rect = GetClientRect();
  AlignControls(control, rect);
}

// Each aligned child takes a strip off rect and the rest goes to the next. In a client area of 200
// by 100, an alTop child 20 high gets (0, 0, 200, 20), an alLeft child 50 wide then gets (0, 20,
// 50, 100), and an alClient child gets (50, 20, 200, 100).
void TWinControl::AlignControls(TControl*, TRect& rect) {
  DisableAlign();
  for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
    std::vector<TControl*> aligned;
    for (TControl* child : FControls) {
      if (child->Align() == align && (child->Visible() || child->IsDesigning())) aligned.push_back(child);
    }
    // Controls of one alignment keep their order along the edge they stack on.
    auto key = [align](const TControl* c) {
      switch (align) {
        case alTop:
          return c->Top();
        case alBottom:
          // Negated, so that the child with the lowest bottom edge sorts first and keeps its place
          // next to the parent's edge.
          return -(c->Top() + c->Height());
        case alLeft:
          return c->Left();
        case alRight:
          return -(c->Left() + c->Width());
        default:
          return 0;
      }
    };
    std::stable_sort(aligned.begin(), aligned.end(),
                     [&](const TControl* a, const TControl* b) { return key(a) < key(b); });
    for (TControl* child : aligned) {
      const bool margins = child->AlignWithMargins();
      const int32_t ml = margins ? child->Margins()->Left() : 0, mt = margins ? child->Margins()->Top() : 0;
      const int32_t mr = margins ? child->Margins()->Right() : 0, mb = margins ? child->Margins()->Bottom() : 0;
      const int32_t width = rect.Width() - ml - mr, height = rect.Height() - mt - mb;
      TRect place;
      switch (align) {
        case alTop:
          place = TRect::FromSize({rect.Left + ml, rect.Top + mt}, {width, child->Height()});
          // The strip includes the margins: from top 0, with margins of 3 and a height of 20, the
          // child lies at 3 to 23 and the rest starts at 26.
          rect.Top = place.Bottom + mb;
          break;
        case alBottom:
          place = TRect::FromSize({rect.Left + ml, rect.Bottom - mb - child->Height()}, {width, child->Height()});
          rect.Bottom = place.Top - mt;
          break;
        case alLeft:
          place = TRect::FromSize({rect.Left + ml, rect.Top + mt}, {child->Width(), height});
          rect.Left = place.Right + mr;
          break;
        case alRight:
          place = TRect::FromSize({rect.Right - mr - child->Width(), rect.Top + mt}, {child->Width(), height});
          rect.Right = place.Left - ml;
          break;
        default:
          // rect is not reduced here, so several alClient children all get the same area.
          place = TRect::FromSize({rect.Left + ml, rect.Top + mt}, {width, height});
          break;
      }
      TAligningMove move(*child);
      // Margins or strips taken earlier can use up more than the area has, which makes a size
      // negative; 0 is the least passed on.
      child->SetBounds(place.Left, place.Top, std::max(place.Width(), 0), std::max(place.Height(), 0));
    }
  }
  // Lowered directly and not through EnableAlign, which would start another layout for requests
  // raised by the moves above. Those requests are dropped on the next line.
  FAlignLevel--;
  FAlignPending = false;
}

void TWinControl::ApplyAnchors() {
  const TRect client = GetClientRect();
  for (TControl* child : FControls) {
    if (child->Align() != alNone) continue;
    const TAnchors anchors = child->Anchors();
    // The growth is measured from FAnchorOrigin and applied to FAnchorBounds, so the two must have
    // been recorded together.
    const int32_t dx = client.Width() - child->FAnchorOrigin.X, dy = client.Height() - child->FAnchorOrigin.Y;
    TRect bounds = child->FAnchorBounds;
    auto follow = [](int32_t& low, int32_t& high, bool nearEdge, bool farEdge, int32_t delta) {
      // Take a child from 50 to 100 in a client area grown by 100. Both edges anchored gives 50 to
      // 200, the far edge alone 150 to 200, neither 100 to 150, and the near edge alone leaves it
      // in place.
      if (nearEdge && farEdge) {
        high += delta;
      } else if (farEdge) {
        low += delta, high += delta;
      } else if (!nearEdge) {
        low += delta / 2, high += delta / 2;
      }
    };
    follow(bounds.Left, bounds.Right, anchors & akLeft, anchors & akRight, dx);
    follow(bounds.Top, bounds.Bottom, anchors & akTop, anchors & akBottom, dy);
    TAligningMove move(*child);
    child->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  }
}

void TWinControl::PaintWindow(Platform::TDeviceContext&) {}

void TWinControl::PaintControls(Platform::TDeviceContext& dc, TControl* first) {
  // A null first paints from the back-most child on; a first that is not among the children paints
  // nothing.
  bool started = first == nullptr;
  for (TControl* child : std::vector<TControl*>(FControls)) {
    if (child == first) started = true;
    // Windowed children are left out because they paint through their own windows. At design time
    // hidden children are painted too.
    if (!started || child->AsWinControl() || !(child->Visible() || child->IsDesigning())) continue;
    if (Platform::IsRectEmpty(Platform::IntersectRect(child->BoundsRect(), dc.ClipBox()))) continue;
    Platform::TDCStateSaver saver(dc);
    const TPoint origin = dc.WindowOrigin();
    // For a child at (30, 10) an origin of (0, 0) becomes (-30, -10), so the child's own (0, 0)
    // lands on its place in the parent. The clip rectangle is in child coordinates and must
    // therefore come after this; saver undoes both before the next child.
    dc.SetWindowOrigin({origin.X - child->Left(), origin.Y - child->Top()});
    dc.IntersectClipRect({0, 0, child->Width(), child->Height()});
    child->Perform(Platform::msgPaint, dc.Handle(), 0);
  }
}

TRect TWinControl::GetControlExtents() const {
  return VisibleChildExtents([](const TControl&) { return true; });
}

TRect TWinControl::VisibleChildExtents(bool (*counts)(const TControl& child)) const {
  // Start values that any counted child replaces at left and top. With no child counted they are
  // returned as they are, with INT32_MAX at left and top and 0 at right and bottom.
  TRect extents{INT32_MAX, INT32_MAX, 0, 0};
  for (const TControl* child : FControls) {
    if (!child->Visible() || !counts(*child)) continue;
    const bool margins = child->AlignWithMargins();
    const TRect r = child->BoundsRect();
    extents.Left = std::min(extents.Left, r.Left - (margins ? child->Margins()->Left() : 0));
    extents.Top = std::min(extents.Top, r.Top - (margins ? child->Margins()->Top() : 0));
    extents.Right = std::max(extents.Right, r.Right + (margins ? child->Margins()->Right() : 0));
    extents.Bottom = std::max(extents.Bottom, r.Bottom + (margins ? child->Margins()->Bottom() : 0));
  }
  return extents;
}

TRect TWinControl::GetClientRect() const {
  // Without a window the whole control counts as client area, so layout works before the handle
  // exists.
  return FHandle ? Platform::WindowClientRect(FHandle) : TRect{0, 0, FWidth, FHeight};
}

TPoint TWinControl::ClientOrigin() const {
  if (FHandle) return Platform::ClientPointToScreen(FHandle, {0, 0});
  return TControl::ClientOrigin();
}

void TWinControl::Invalidate() {
  if (FHandle) Platform::InvalidateWindowRect(FHandle, nullptr, !(FControlStyle & csOpaque));
}

void TWinControl::Update() {
  if (FHandle) Platform::PaintWindowNow(FHandle);
}

void TWinControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  // Limits come first, so a request that they turn back into the present size ends at the next
  // line.
  Constraints()->Constrain(width, height);
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
  const bool resized = width != FWidth || height != FHeight;
  // Stored before the window moves, so that WMWindowPosChanged finds equal bounds and does not
  // call Resize a second time.
  FLeft = left, FTop = top, FWidth = width, FHeight = height;
  UpdateAnchorRules();
  if (FHandle) {
    Platform::PlaceWindow(FHandle, 0, BoundsRect(), Platform::pfNoZOrder | Platform::pfNoActivate);
  } else if (resized) {
    // Without a window the platform sends no size message, so one is made by hand to let anchored
    // and aligned children follow.
    TMessage size{0, Platform::msgSize, 0, Platform::PackPoint({width, height}), 0};
    WMSize(size);
  }
  RequestAlign();
  if (resized && !IsLoading()) Resize();
}

void TWinControl::SetZOrderPosition(int position) {
  TControl::SetZOrderPosition(position);
  if (!FHandle || !Parent()) return;
  // The window goes below the first windowed sibling above it in the list, or on top.
  TWindowHandle above = Platform::PlaceOnTop;
  // Siblings further on in the list are nearer the front. With the order this, label, edit,
  // button, where label is windowless, the window goes below edit.
  bool passed = false;
  for (int i = 0; i < Parent()->ControlCount(); ++i) {
    TControl* sibling = Parent()->Controls(i);
    if (sibling == this) {
      passed = true;
    } else if (auto* windowed = dynamic_cast<TWinControl*>(sibling); passed && windowed && windowed->FHandle) {
      above = windowed->FHandle;
      break;
    }
  }
  Platform::PlaceWindow(FHandle, above, {}, Platform::pfNoMove | Platform::pfNoSize | Platform::pfNoActivate);
}

void TWinControl::SetZOrder(bool topMost) {
  if (Parent()) SetZOrderPosition(topMost ? Parent()->ControlCount() - 1 : 0);
}

void TWinControl::ChangeScale(int32_t m, int32_t d) {
  // The scale is m / d, so equal values change nothing and a zero divisor is refused.
  if (m == d || d == 0) return;
  DisableAlign();
  for (TControl* child : std::vector<TControl*>(FControls)) child->ChangeScale(m, d);
  TControl::ChangeScale(m, d);
  // The children were scaled while this control still had its old size, so their anchor data is
  // brought up to date against the new one. Layout stays off until then.
  for (TControl* child : FControls) child->UpdateAnchorRules();
  EnableAlign();
}

void TWinControl::DefaultHandler(TMessage& message) {
  // Messages without a window, such as the one SetBounds makes, and those for another window do
  // not reach the platform's default handling.
  if (message.Window && message.Window == FHandle) Platform::DefaultWindowProcedure(message);
}

void TWinControl::Dispatch(TMessage& message) {
  switch (message.Id) {
    case Platform::msgEraseBackground:
      return WMEraseBackground(message);
    case Platform::msgSize:
      return WMSize(message);
    case cnKeyDown:
    case cnSysKeyDown:
      return CNKeyDown(message);
    case cnKeyUp:
    case cnSysKeyUp:
      return CNKeyUp(message);
    case cnChar:
    case cnSysChar:
    case cnUniChar:
      return CNChar(message);
    case cmDialogKey:
      return CMDialogKey(message);
    case cmControlChange:
      return CMControlChange(message);
    case Platform::msgMouseMove:
      return WMMouseMove(message);
    case Platform::msgMouseWheel:
    case Platform::msgMouseHorizontalWheel:
      return WMMouseWheel(message);
    case Platform::msgMouseLeave:
      return WMMouseLeave(message);
    case Platform::msgCaptureChanged:
      return WMCaptureChanged(message);
    case Platform::msgSetCursor:
      return WMSetCursor(message);
    case Platform::msgHitTest:
      return WMHitTest(message);
    case Platform::msgContextMenu:
      return WMContextMenu(message);
    case Platform::msgMouseActivate:
      return WMMouseActivate(message);
    case Platform::msgKeyDown:
    case Platform::msgSystemKeyDown:
      return WMKeyDown(message);
    case Platform::msgKeyUp:
    case Platform::msgSystemKeyUp:
      return WMKeyUp(message);
    case Platform::msgChar:
    case Platform::msgSystemChar:
      return WMChar(message);
    case Platform::msgSetFocus:
      return WMSetFocus(message);
    case Platform::msgKillFocus:
      return WMKillFocus(message);
    case Platform::msgTouch:
      return WMTouch(message);
    case Platform::msgGesture:
      return WMGesture(message);
    case Platform::msgGestureNotify:
      return WMGestureNotify(message);
    case Platform::msgTouchHitTesting:
      return WMTouchHitTesting(message);
    case Platform::msgDropFiles:
      return WMDropFiles(message);
    default:
      // This relies on the button messages having consecutive ids between these two; ids with a
      // case of their own are already gone.
      if (message.Id >= Platform::msgLeftButtonDown && message.Id <= Platform::msgExtra2ButtonDoubleClick)
        return WMMouseButton(message);
      return TControl::Dispatch(message);
  }
}

void TWinControl::WMPaint(TMessage& message) {
  // A sender can hand over a device context in WParam. It is painted into directly, with no paint
  // session and no need for a window.
  if (auto* dc = Platform::TDeviceContext::FromHandle(message.WParam)) return PaintHandler(*dc);
  if (!FHandle) return;
  Platform::TPaintSession paint = Platform::BeginWindowPaint(FHandle);
  if (paint.DC) PaintHandler(*paint.DC);
  Platform::EndWindowPaint(FHandle, paint);
}

void TWinControl::PaintHandler(Platform::TDeviceContext& dc) {
  PaintWindow(dc);
  PaintControls(dc, nullptr);
}

void TWinControl::WMEraseBackground(TMessage& message) {
  if (!(FControlStyle & csOpaque)) {
    if (auto* dc = Platform::TDeviceContext::FromHandle(message.WParam))
      dc->FillSolidRect(dc->ClipBox(), ColorToRGB(GetBackColor()));
  }
  // Reported as done in both cases, since an opaque control covers the area itself when it paints.
  message.Result = 1;
}

void TWinControl::WMWindowPosChanged(TMessage& message) {
  TControl::WMWindowPosChanged(message);
  if (!FHandle) return;
  const TRect bounds = Platform::WindowBoundsInParent(FHandle);
  if (bounds == BoundsRect()) return;  // our own placement, already stored
  const bool resized = bounds.Width() != FWidth || bounds.Height() != FHeight;
  // The window already has this place, so its bounds are taken over without applying the
  // constraints.
  FLeft = bounds.Left, FTop = bounds.Top, FWidth = bounds.Width(), FHeight = bounds.Height();
  UpdateAnchorRules();
  RequestAlign();
  if (resized && !IsLoading()) Resize();
}

void TWinControl::WMSize(TMessage&) {
  const TRect client = GetClientRect();
  const TPoint size{client.Width(), client.Height()};
  // Messages that leave the client area unchanged end here, so they cause no layout.
  if (size == FLastClientSize) return;
  FLastClientSize = size;
  if (IsLoading()) return;
  // ApplyAnchors moves only the alNone children; Realign then places the aligned ones.
  ApplyAnchors();
  Realign();
}

void TWinControl::CMControlChange(TMessage&) {}

void TWinControl::WMDropFiles(TMessage& message) { DefaultHandler(message); }

void TWinControl::CMColorChanged(TMessage& message) {
  // The control finishes its own handling before the children are told; the font and hint handlers
  // below keep the same order.
  TControl::CMColorChanged(message);
  NotifyControls(cmParentColorChanged);
}

void TWinControl::CMFontChanged(TMessage& message) {
  TControl::CMFontChanged(message);
  NotifyControls(cmParentFontChanged);
}

void TWinControl::CMShowHintChanged(TMessage& message) {
  TControl::CMShowHintChanged(message);
  NotifyControls(cmParentShowHintChanged);
}

void TWinControl::CMVisibleChanged(TMessage& message) {
  TControl::CMVisibleChanged(message);
  // Becoming visible may create the window here for the first time.
  UpdateShowing();
}

void TWinControl::CMParentTabletOptionsChanged(TMessage& message) {
  TControl::CMParentTabletOptionsChanged(message);
  NotifyControls(cmParentTabletOptionsChanged);
}

/*
 * Gives a control its place in a parent, its look, its bounds and its message handling. A typical
 * setter returns early on an equal value, stores the new one and calls Perform, which runs
 * WndProc, Dispatch and a virtual handler before it returns; handlers for visible changes ask for
 * a repaint through InvalidateControl. Moves and size changes go through SetBounds, which also
 * refreshes the anchor baseline and requests a new layout from the parent. FParent is not assigned
 * here: SetParent leaves that to the parent's InsertControl and RemoveControl. Colour, font and
 * hint showing follow the parent while their flags are set.
 */
#include "platform/vcl/Control.h"

#include <algorithm>

#include "platform/core/Painting.h"
#include "platform/core/Windows.h"
#include "platform/vcl/ControlCanvas.h"
#include "platform/vcl/ControlMessages.h"
#include "platform/vcl/PopupMenu.h"
#include "platform/vcl/WinControl.h"

using Platform::TPoint;
using Platform::TRect;
using Platform::TWindowHandle;

std::u16string GetShortHint(std::u16string_view hint) { return std::u16string(hint.substr(0, hint.find(u'|'))); }

// Splits at the first bar, so "Save|Write file|now" gives "Write file|now", and a hint that ends
// in its first bar gives an empty long text.
std::u16string GetLongHint(std::u16string_view hint) {
  const size_t bar = hint.find(u'|');
  return std::u16string(bar == std::u16string_view::npos ? hint : hint.substr(bar + 1));
}

TControl::TControl(TComponent* owner)
    : TComponent(owner),
      FControlStyle(csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks | csGestures),
      FFont(std::make_unique<TFont>()),
      FMargins(std::make_unique<TMargins>()),
      FConstraints(std::make_unique<TSizeConstraints>()),
      FTouch(std::make_unique<TTouchManager>()) {
  // The change handlers are attached after the objects are built, so building the font cannot
  // reach FontChanged and clear FParentFont.
  FFont->OnChange = TNotifyEvent::Of<&TControl::FontChanged>(this);
  FMargins->OnChange = TNotifyEvent::Of<&TControl::MarginsChanged>(this);
  FConstraints->OnChange = TNotifyEvent::Of<&TControl::ConstraintsChanged>(this);
  auto canvas = std::make_unique<TControlCanvas>();
  canvas->SetControl(this);
  FCanvas = std::move(canvas);
}

// Covers a control deleted without BeforeDestruction: the parent's FControls holds plain pointers,
// and one left there would dangle.
TControl::~TControl() {
  if (FParent) FParent->RemoveControl(this);
}

// Leaves the parent while the object is still whole, so virtual calls made during the removal
// still reach the derived class. Destroying comes first so that code run by the removal can
// already see that the control is going. A second call does nothing.
void TControl::BeforeDestruction() {
  if (DestructionStarted()) return;
  Destroying();
  if (FParent) SetParent(nullptr);
  TComponent::BeforeDestruction();
}

void TControl::SetCanvas(std::unique_ptr<TCanvas> canvas) {
  // The old canvas lets go of the control before the assignment below frees it. A canvas that is
  // not a TControlCanvas is stored without being bound.
  if (auto* old = dynamic_cast<TControlCanvas*>(FCanvas.get())) old->SetControl(nullptr);
  FCanvas = std::move(canvas);
  if (auto* bound = dynamic_cast<TControlCanvas*>(FCanvas.get())) bound->SetControl(this);
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == FParent) return;
  // Tested before the old parent is left, so a refused call changes nothing.
  if (parent == this) throw EInvalidOperation(u"A control cannot have itself as its parent");
  if (FParent) FParent->RemoveControl(this);
  if (parent) parent->InsertControl(this);
}

TComponent* TControl::GetParentComponent() const { return FParent; }

// A null parent is refused too, because the cast then yields null; use SetParent(nullptr) to take
// a control out of its parent.
void TControl::SetParentComponent(TComponent* parent) {
  auto* windowed = dynamic_cast<TWinControl*>(parent);
  if (!windowed) throw EInvalidOperation(u"Control '" + Name() + u"' needs a windowed parent");
  SetParent(windowed);
}

// Adds up positions along the parent chain: a parent origin of (100, 50) and a control at (10, 5)
// give (110, 55). Without a parent, the control's own position counts as the screen position.
TPoint TControl::ClientOrigin() const {
  if (!FParent) return {FLeft, FTop};
  const TPoint origin = FParent->ClientOrigin();
  return {origin.X + FLeft, origin.Y + FTop};
}

TPoint TControl::ClientToScreen(TPoint point) const {
  const TPoint origin = ClientOrigin();
  return {point.X + origin.X, point.Y + origin.Y};
}

TPoint TControl::ScreenToClient(TPoint point) const {
  const TPoint origin = ClientOrigin();
  return {point.X - origin.X, point.Y - origin.Y};
}

TWindowHandle TControl::ShowingWindow() const {
  // A windowed control whose window does not exist yet falls through to its parent's window.
  if (const TWinControl* windowed = AsWinControl(); windowed && windowed->HandleAllocated()) {
    return windowed->FHandle;
  }
  return FParent ? FParent->ShowingWindow() : 0;
}

void TControl::SetColor(TColor color) {
  if (color == FColor) return;
  FColor = color;
  // A colour set directly stops the control following its parent. CMParentColorChanged also comes
  // through here and sets the flag again afterwards.
  FParentColor = false;
  Perform(cmColorChanged);
}

void TControl::SetParentColor(bool parentColor) {
  if (parentColor == FParentColor) return;
  FParentColor = parentColor;
  // Turning the flag on fetches the parent's colour at once; turning it off keeps the present
  // colour. While properties are being read the fetch is left to Loaded, when the parent has its
  // own values.
  if (FParent && parentColor && !IsReading()) Perform(cmParentColorChanged);
}

void TControl::SetParentFont(bool parentFont) {
  if (parentFont == FParentFont) return;
  FParentFont = parentFont;
  if (FParent && parentFont && !IsReading()) Perform(cmParentFontChanged);
}

void TControl::SetShowHint(bool showHint) {
  // Cleared before the comparison, so setting the value the control already has still detaches it
  // from the parent.
  FParentShowHint = false;
  if (showHint == FShowHint) return;
  FShowHint = showHint;
  Perform(cmShowHintChanged);
}

void TControl::SetParentShowHint(bool parentShowHint) {
  if (parentShowHint == FParentShowHint) return;
  FParentShowHint = parentShowHint;
  if (FParent && parentShowHint && !IsReading()) Perform(cmParentShowHintChanged);
}

bool TControl::IsReading() const { return (ComponentState() & csReading) != 0; }

// Reached by changes made to the font object itself as well as by SetFont, so either one makes the
// font the control's own.
void TControl::FontChanged(TObject*) {
  FParentFont = false;
  Perform(cmFontChanged);
}

void TControl::MarginsChanged(TObject*) {
  if (FAlignWithMargins && FAlign != alNone) RequestAlign();
}

// Sends the present bounds through SetBounds again, which applies the new limits and returns early
// if the size already fits.
void TControl::ConstraintsChanged(TObject*) { SetBounds(FLeft, FTop, FWidth, FHeight); }

void TControl::SetVisible(bool visible) {
  if (visible == FVisible) return;
  FVisible = visible;
  Perform(cmVisibleChanged, visible ? 1 : 0);
  // Siblings may gain or lose the space this control takes in the layout.
  RequestAlign();
}

void TControl::SetEnabled(bool enabled) {
  if (enabled == FEnabled) return;
  FEnabled = enabled;
  Perform(cmEnabledChanged);
}

void TControl::SetText(const std::u16string& text) {
  if (text == FText) return;
  FText = text;
  Perform(cmTextChanged);
}

void TControl::SetName(const std::u16string& name) {
  // Must be worked out before the base call changes the name. A control with name and text
  // "Button1" has its text renamed along with it, while one with the text "OK" keeps it. A new
  // control has both empty, so its first name becomes its caption.
  const bool captionFollows = (FControlStyle & csSetCaption) && FText == TComponent::Name() && !IsLoading();
  TComponent::SetName(name);
  if (captionFollows) SetText(name);
}

// Makes up for the fetches skipped while reading. Each handler returns at once if its follow flag
// is off.
void TControl::Loaded() {
  TComponent::Loaded();
  if (!FParent) return;
  Perform(cmParentColorChanged);
  Perform(cmParentFontChanged);
  Perform(cmParentShowHintChanged);
}

void TControl::SetPopupMenu(TPopupMenu* menu) {
  if (menu == FPopupMenu) return;
  // Free notification keeps FPopupMenu from outliving the menu: Notification clears it on
  // opRemove. The old menu is released from this arrangement before the new one is stored.
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
  FPopupMenu = menu;
  if (menu) menu->FreeNotification(this);
}

void TControl::SetCursor(TCursor cursor) {
  if (cursor == FCursor) return;
  FCursor = cursor;
  Perform(cmCursorChanged);
}

void TControl::SetControlStyle(TControlStyle style) {
  // Compared before the assignment, since the old style is lost after it.
  const bool touchChanged = ((style ^ FControlStyle) & csTouch) != 0;
  FControlStyle = style;
  if (!touchChanged) return;
  if (auto* windowed = dynamic_cast<TWinControl*>(this)) {
    windowed->UpdateTouchRegistration();
  } else if (FParent) {
    // Touch registration belongs to a window, so a windowless control has its parent update it.
    FParent->UpdateTouchRegistration();
  }
}

void TControl::SetPaintAlpha(int32_t alpha) {
  if (alpha == FPaintAlpha) return;
  FPaintAlpha = alpha;
  Invalidate();
}

void TControl::SetAlign(TAlign align) {
  if (align == FAlign) return;
  FAlign = align;
  RequestAlign();
}

void TControl::SetAnchors(TAnchors anchors) {
  if (anchors == FAnchors) return;
  FAnchors = anchors;
  // Measures again from the present position, so the new anchors start from where the control is
  // now.
  UpdateAnchorRules();
}

void TControl::SetAlignWithMargins(bool value) {
  if (value == FAlignWithMargins) return;
  FAlignWithMargins = value;
  RequestAlign();
}

// Records the baseline for anchoring: with a parent client area of 400 by 300 and a control at
// (10, 10) sized 100 by 20, the origin becomes (400, 300) and the bounds (10, 10, 110, 30). Moves
// made by the layout itself are skipped, or each pass would shift the baseline it works from.
void TControl::UpdateAnchorRules() {
  if (!FParent || AnchorMove || (FControlState & csAligning)) return;
  const TRect client = FParent->GetClientRect();
  FAnchorOrigin = {client.Width(), client.Height()};
  FAnchorBounds = BoundsRect();
}

void TControl::Notification(TComponent* component, TOperation operation) {
  if (operation == TOperation::opRemove && component == FPopupMenu) FPopupMenu = nullptr;
  TComponent::Notification(component, operation);
}

// Marks the control's rectangle in the parent's window, in the parent's client coordinates. A
// hidden control still counts while a designer holds it. An opaque control covers what lies behind
// it, hence the negated last argument.
void TControl::InvalidateControl(bool isVisible, bool isOpaque) {
  if (!(isVisible || IsDesigning()) || !FParent || !FParent->HandleAllocated()) return;
  const TRect bounds = BoundsRect();
  Platform::InvalidateWindowRect(FParent->FHandle, &bounds, !isOpaque);
}

void TControl::SetZOrderPosition(int position) {
  if (!FParent) return;
  auto& siblings = FParent->FControls;
  const auto it = std::find(siblings.begin(), siblings.end(), this);
  if (it == siblings.end()) return;
  // The list holds at least this control, so the upper bound cannot drop below 0.
  position = std::clamp(position, 0, static_cast<int>(siblings.size()) - 1);
  const int current = static_cast<int>(it - siblings.begin());
  if (position == current) return;
  // Removing first makes position the final index: moving A to 2 in A, B, C, D leaves B, C, D and
  // then gives B, C, A, D. The iterator is invalid after the erase, which is why current is
  // computed earlier.
  siblings.erase(it);
  siblings.insert(siblings.begin() + position, this);
  InvalidateControl(FVisible, true);
}

void TControl::SetZOrder(bool topMost) {
  // The end of FControls is the top of the order and index 0 the bottom.
  if (FParent) SetZOrderPosition(topMost ? FParent->ControlCount() - 1 : 0);
}

TRect TControl::GetClientRect() const { return {0, 0, FWidth, FHeight}; }

void TControl::RequestAlign() {
  if (FParent) FParent->AlignControl(this);
}

void TControl::Invalidate() { InvalidateControl(FVisible, (FControlStyle & csOpaque) != 0); }

void TControl::Repaint() {
  Invalidate();
  Update();
}

void TControl::Update() {
  if (FParent) FParent->Update();
}

// The central path for moves and size changes; the position and size setters end here. Limits are
// applied before the comparison, so a request cut back to the present size and place does nothing.
void TControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  FConstraints->Constrain(width, height);
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
  const bool resized = width != FWidth || height != FHeight;
  // The old rectangle must be marked before the fields change and the new one after, or the place
  // the control left would keep its old picture.
  InvalidateControl(FVisible, false);
  FLeft = left, FTop = top, FWidth = width, FHeight = height;
  // Comes before RequestAlign, so a layout that it starts finds the new baseline.
  UpdateAnchorRules();
  // Lives on the stack and travels as a pointer in LParam. That works because Perform returns
  // after handling is done; a handler must not keep the pointer.
  Platform::TWindowPlacement placement{0, 0, BoundsRect(), 0};
  Perform(Platform::msgWindowPositionChanged, 0, reinterpret_cast<int64_t>(&placement));
  RequestAlign();
  InvalidateControl(FVisible, false);
  if (resized && !IsLoading()) Resize();
}

// Keeps the difference between outer and client size: with a width of 120 and a client width of
// 110, asking for 200 gives an outer width of 210.
void TControl::SetClientSize(int32_t width, int32_t height) {
  const TRect client = ClientRect();
  SetBounds(FLeft, FTop, width + FWidth - client.Width(), height + FHeight - client.Height());
}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

// Reports the whole control when it is opaque in style and has a paint alpha of at least 256;
// otherwise the rectangle is empty.
TRect TControl::GetRect_Opacity() const {
  return (FControlStyle & csOpaque) && FPaintAlpha >= 256 ? TRect{0, 0, FWidth, FHeight} : TRect{};
}

TRect TControl::GetRect_Outside() const { return {0, 0, FWidth, FHeight}; }

Platform::TRegion TControl::GetRgn_BaseClip() const { return Platform::TRegion(GetRect_Outside()); }

void TControl::ChangeScale(int32_t m, int32_t d) {
  if (m == d || d == 0) return;
  const int32_t x = MulDiv(FLeft, m, d), y = MulDiv(FTop, m, d);
  // Sizes come from the scaled edges, so neighbours that touch stay touching. At 4/3, rounding to
  // nearest, left 1 and width 1 give edges 1 and 3, and a neighbour at 2 also moves to 3; scaling
  // the width alone would give 1 and leave a gap.
  const int32_t w = MulDiv(FLeft + FWidth, m, d) - x, h = MulDiv(FTop + FHeight, m, d) - y;
  FMargins->SetMargins(MulDiv(FMargins->Left(), m, d), MulDiv(FMargins->Top(), m, d), MulDiv(FMargins->Right(), m, d),
                       MulDiv(FMargins->Bottom(), m, d));
  // Limits of 0 or less are kept as they are. Scaling must precede SetBounds: doubling a width of
  // 100 under an unscaled maximum of 100 would be cut back to 100.
  auto scaleLimit = [&](int32_t limit) { return limit > 0 ? MulDiv(limit, m, d) : limit; };
  FConstraints->MinWidth = scaleLimit(FConstraints->MinWidth);
  FConstraints->MinHeight = scaleLimit(FConstraints->MinHeight);
  FConstraints->MaxWidth = scaleLimit(FConstraints->MaxWidth);
  FConstraints->MaxHeight = scaleLimit(FConstraints->MaxHeight);
  // A followed font comes from the parent; changing it here would also clear FParentFont through
  // FontChanged.
  if (!FParentFont) FFont->SetHeight(MulDiv(FFont->Height(), m, d));
  SetBounds(x, y, w, h);
}

// Holds back the parent's layout while margins and bounds change, so it does not work with
// half-scaled values.
void TControl::ScaleBy(int32_t m, int32_t d) {
  if (FParent) FParent->DisableAlign();
  ChangeScale(m, d);
  if (FParent) FParent->EnableAlign();
}

// Delivers a message to this control directly, without a queue, and returns the Result its handler
// left, 0 if none set it. The window in the message may be 0.
int64_t TControl::Perform(uint32_t id, int64_t wParam, int64_t lParam) {
  TMessage message{ShowingWindow(), id, wParam, lParam, 0};
  WndProc(message);
  return message.Result;
}

void TControl::WndProc(TMessage& message) { Dispatch(message); }

void TControl::DefaultHandler(TMessage&) {}

// Handlers are virtual, so a derived class changes a reaction by overriding its handler. An
// identifier without a case here ends in DefaultHandler.
void TControl::Dispatch(TMessage& message) {
  switch (message.Id) {
    case cmEnabledChanged:
      return CMEnabledChanged(message);
    case cmVisibleChanged:
      return CMVisibleChanged(message);
    case cmColorChanged:
      return CMColorChanged(message);
    case cmFontChanged:
      return CMFontChanged(message);
    case cmCursorChanged:
      return CMCursorChanged(message);
    case cmTextChanged:
      return CMTextChanged(message);
    case cmMouseEnter:
      return CMMouseEnter(message);
    case cmMouseLeave:
      return CMMouseLeave(message);
    case cmHitTest:
      return CMHitTest(message);
    case cmParentColorChanged:
      return CMParentColorChanged(message);
    case cmParentFontChanged:
      return CMParentFontChanged(message);
    case cmShowHintChanged:
      return CMShowHintChanged(message);
    case cmParentShowHintChanged:
      return CMParentShowHintChanged(message);
    case cmMouseWheel:
      return CMMouseWheel(message);
    case cmGesture:
      return CMGesture(message);
    case cmContextPopup:
      return CMContextPopup(message);
    case cmParentTabletOptionsChanged:
      return CMParentTabletOptionsChanged(message);
    case cmCaptureChanged:
      return CMCaptureChanged(message);
    case Platform::msgWindowPositionChanged:
      return WMWindowPosChanged(message);
    case Platform::msgPaint:
      return WMPaint(message);
    default:
      return DefaultHandler(message);
  }
}

void TControl::CMEnabledChanged(TMessage&) { Invalidate(); }
// Passes true for visibility because FVisible already holds the new value: a control just hidden
// must still have its area repainted.
void TControl::CMVisibleChanged(TMessage&) { InvalidateControl(true, FVisible && (FControlStyle & csOpaque)); }
void TControl::CMColorChanged(TMessage&) { Invalidate(); }
void TControl::CMFontChanged(TMessage&) { Invalidate(); }
void TControl::CMTextChanged(TMessage&) { Invalidate(); }
void TControl::CMShowHintChanged(TMessage&) {}
void TControl::WMWindowPosChanged(TMessage&) {}

// A nonzero WParam means the colour is in LParam; otherwise the parent's is read, or the present
// one kept without a parent.
void TControl::CMParentColorChanged(TMessage& message) {
  if (!FParentColor) return;
  const TColor color = message.WParam ? static_cast<TColor>(message.LParam) : (FParent ? FParent->Color() : FColor);
  SetColor(color);
  // SetColor clears the flag when the colour changes, so it is set again to keep following.
  FParentColor = true;
}

void TControl::CMParentFontChanged(TMessage& message) {
  if (!FParentFont) return;
  const TFont* font =
      message.WParam ? reinterpret_cast<const TFont*>(message.LParam) : (FParent ? FParent->Font() : nullptr);
  // Assigning can fire the font's OnChange, and FontChanged then clears FParentFont; the next line
  // restores it.
  if (font) FFont->Assign(font);
  FParentFont = true;
}

void TControl::CMParentShowHintChanged(TMessage&) {
  if (!FParentShowHint || !FParent) return;
  SetShowHint(FParent->ShowHint());
  // SetShowHint has just cleared the flag, even for an equal value.
  FParentShowHint = true;
}

// WParam is the drawing context; without one, or while the control is being destroyed, nothing is
// painted. The canvas holds the context just for Paint and gives it up before unlocking, so later
// drawing cannot land on a context that belongs to the sender.
void TControl::WMPaint(TMessage& message) {
  if (!message.WParam || IsDestroying()) return;
  FCanvas->Lock();
  FCanvas->SetHandle(message.WParam);
  Paint();
  FCanvas->SetHandle(0);
  FCanvas->Unlock();
}

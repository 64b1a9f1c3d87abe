/*
 * The window of an open popup menu: it lays out the rows, takes the mouse capture and the focus,
 * and turns pointer and key messages into a hot row or a chosen item. Place fixes the geometry
 * once, in the constructor; Open then shows the need for a handle, capture and focus. WndProc
 * passes messages through HandleInput, and SetHot and Open start the timer callback that moves the
 * levels until they settle. FClosing is the shared guard: once set, moves and keys no longer act
 * and a lost capture no longer closes the menu.
 */
#include "src/menus/QuickMenuWindow.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Input.h"
#include "platform/core/NativeWindows.h"
#include "platform/core/Windows.h"
#include "platform/vcl/ControlMessages.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/KeyCodes.h"
#include "platform/vcl/MenuWindow.h"
#include "src/controls/QuickAnimation.h"
#include "src/controls/QuickControls.h"
#include "src/controls/QuickDispMetrics.h"
#include "src/graphics/FontCacheLibrary.h"
#include "src/menus/QuickPopupMenu.h"

using Platform::TPoint;
using Platform::TRect;

namespace {

// Milliseconds after which 1 % of the way is left: the opening, and the hot row's highlight.
constexpr double OpenPeriod = 180;
constexpr double HotPeriod = 120;
// Within a step of 256 of its end an animation ends there.
constexpr double SettleDistance = 1.0 / 256;

// Default metrics stand in while PopupMetrics() gives null, so the sizes can be computed either
// way.
const TDispMetrics& MenuMetrics() {
  static const TDispMetrics fallback;
  return PopupMetrics() ? *PopupMetrics() : fallback;
}

TAnimTimer* Timer() { return FontCacheLibrary::SharedAnimTimer(); }

// From `level` towards `target`, with 1 % of the way left after `period` milliseconds.
float Approach(float level, float target, double period, int32_t elapsed) {
  const double next = target + (level - target) * QuickAnimation::AnimDecay(period, elapsed);
  // Landing on the target exactly is what lets Settled compare with equality. From 0 to 1, one
  // period leaves 0.01, still more than 1/256, so the animation runs on a little longer.
  return std::fabs(next - target) <= SettleDistance ? target : static_cast<float>(next);
}

}  // namespace

// Members are initialised in the order the class declares them, so FStyle must be declared before
// FSizes, and FRows before FHotLevels.
TQuickMenuWindow::TQuickMenuWindow(TComponent* owner, TQuickPopupMenu& menu, TPoint at)
    : TQuickCustomControl(owner),
      FMenu(menu),
      FStyle(PopupStyle()),
      FSizes(FStyle.SizesFor(MenuMetrics())),
      FRows(MenuRows(*menu.Items(), ReducesLines(menu), AssignsHotkeys(menu))),
      FHotLevels(FRows.size(), 0.0f),
      FRounded(Platform::TranslucentWindowsAvailable()) {
  SetPaintRoot(this, true);
  if (PopupMetrics()) SetDispMetrics(this, PopupMetrics());
  FFont.SetName(FStyle.FontName);
  FFont.SetHeight(FSizes.FontHeight);
  // Must come before Place, which builds the shadow margin into the row tops and the window
  // bounds. The font is set earlier for the same reason: Place measures with it.
  if (!FRounded) FSizes.Shadow = 0;
  Place(at);
}

void TQuickMenuWindow::Place(TPoint at) {
  int32_t width = FSizes.MinWidth;
  int32_t height = FSizes.Padding;
  for (const TMenuRow& row : FRows) {
    // Tops are in window coordinates: with shadow 8, padding 4 and row height 20, the first two
    // rows start at 12 and 32.
    FRowTops.push_back(FSizes.Shadow + height);
    height += row.Line ? FSizes.LineHeight : FSizes.RowHeight;
    if (!row.Line) width = std::max(width, FSizes.TextLeft + FFont.MeasureText(row.Text, 0).Width + FSizes.TextRight);
  }
  height += FSizes.Padding;
  // The panel opens to the right of and below the point, else to its left or above it, else against the
  // work area's far edge.
  const TRect area = Screen().MonitorFromPoint(at).WorkareaRect;
  // For the range 0 to 1000, point 900 and extent 200 give 700, since 1100 is too far. An extent
  // of 1200 fits neither way and starts at 0, so its beginning stays visible.
  auto start = [](int32_t point, int32_t extent, int32_t low, int32_t high) {
    if (point + extent <= high) return point;
    if (point - extent >= low) return point - extent;
    return std::max(low, high - extent);
  };
  const TPoint panel{start(at.X, width, area.Left, area.Right), start(at.Y, height, area.Top, area.Bottom)};
  FPanel = TRect::FromSize({FSizes.Shadow, FSizes.Shadow}, {width, height});
  // The window is larger than the panel by the shadow on each side and moved back by it, so the
  // panel itself lands on the computed point.
  SetBounds(panel.X - FSizes.Shadow, panel.Y - FSizes.Shadow, width + 2 * FSizes.Shadow, height + 2 * FSizes.Shadow);
}

void TQuickMenuWindow::CreateParams(TCreateParams& params) {
  TQuickCustomControl::CreateParams(params);
  params.WndParent = 0;
  params.Owner = Application().MainFormHandle();
  params.Style |= Platform::wsPopup | (FRounded ? uint32_t{Platform::wsTranslucent} : 0u);
}

bool TQuickMenuWindow::FadesIn() const { return FRounded && FStyle.EffectMode != 0; }

void TQuickMenuWindow::Open() {
  if (FadesIn() || FSizes.Slide > 0) {
    FOpenLevel = 0;
    StartAnimation();
  }
  HandleNeeded();
  SetCaptureControl(this);
  // The window that had the focus is kept so that BeforeDestruction can give it back.
  FPreviousFocus = Platform::SetFocusWindow(Handle());
}

void TQuickMenuWindow::BeforeDestruction() {
  if (DestructionStarted()) return;
  // Set before the capture is released, because the capture change would otherwise make WndProc
  // call CloseMenu again.
  FClosing = true;
  if (GetCaptureControl() == this) SetCaptureControl(nullptr);
  // Focus that has already moved to another window is left there.
  if (HandleAllocated() && Platform::FocusWindow() == FHandle)
    Platform::SetFocusWindow(Platform::IsWindowHandleValid(FPreviousFocus) ? FPreviousFocus : 0);
  TQuickCustomControl::BeforeDestruction();
}

TRect TQuickMenuWindow::RowRect(int row) const {
  const int32_t height = FRows[row].Line ? FSizes.LineHeight : FSizes.RowHeight;
  return {FPanel.Left, FRowTops[row], FPanel.Right, FRowTops[row] + height};
}

int TQuickMenuWindow::RowAt(TPoint screen) const {
  const TPoint client = ScreenToClient(screen);
  for (int row = 0; row < static_cast<int>(FRows.size()); ++row) {
    if (Platform::PtInRect(RowRect(row), client)) return row;
  }
  return -1;
}

// Accepts -1, so the results of RowAt and FHot can be passed in unchecked.
bool TQuickMenuWindow::Choosable(int row) const { return row >= 0 && !FRows[row].Line && FRows[row].Item->Enabled; }

// ---- animation: the opening and the hot row's highlight, on the shared animation timer ----

void TQuickMenuWindow::AnimationTick(void* object, TAnimTimer* timer) {
  // The callback is registered with a TControl pointer, so the void pointer must go back through
  // TControl before the downcast.
  static_cast<TQuickMenuWindow*>(static_cast<TControl*>(object))
      ->Animate(timer->Operations->ElapsedMilliseconds(timer));
}

void TQuickMenuWindow::StartAnimation() {
  // Keeps the callback registered once, however often SetHot asks; Animate clears the flag when it
  // removes it.
  if (FAnimating) return;
  FAnimating = true;
  Timer()->Operations->AddCallback(Timer(), static_cast<TControl*>(this), &AnimationTick);
}

bool TQuickMenuWindow::Settled() const {
  for (size_t row = 0; row < FRows.size(); ++row) {
    if (FHotLevels[row] != (static_cast<int>(row) == FHot ? 1.0f : 0.0f)) return false;
  }
  return FOpenLevel == 1;
}

void TQuickMenuWindow::Animate(int32_t elapsed) {
  FOpenLevel = Approach(FOpenLevel, 1, OpenPeriod, elapsed);
  for (size_t row = 0; row < FRows.size(); ++row)
    FHotLevels[row] = Approach(FHotLevels[row], static_cast<int>(row) == FHot ? 1.0f : 0.0f, HotPeriod, elapsed);
  if (Settled()) {
    FAnimating = false;
    Timer()->Operations->RemoveCallback(Timer(), static_cast<TControl*>(this), &AnimationTick);
  }
  Invalidate();
}

void TQuickMenuWindow::SetHot(int row) {
  if (row == FHot) return;
  // Without the fancy effect a level jumps straight to its end, leaving nothing to animate for
  // that row.
  if (FHot >= 0 && FStyle.HotFadeOut != peFancy) FHotLevels[FHot] = 0;
  FHot = row;
  if (row >= 0 && FStyle.HotFadeIn != peFancy) FHotLevels[row] = 1;
  if (!Settled()) StartAnimation();
  Invalidate();
}

// ---- input ----

void TQuickMenuWindow::MoveHot(int step) {
  const int row =
      StepToChoosableRow(FHot, step, static_cast<int>(FRows.size()), [this](int r) { return Choosable(r); });
  if (row >= 0) SetHot(row);
}

void TQuickMenuWindow::NavigateKey(uint16_t key) {
  switch (key) {
    case vkUp:
      return MoveHot(-1);
    case vkDown:
      return MoveHot(1);
    case vkHome:
      // Dropping the hot row makes the step start from -1 instead of the current row.
      SetHot(-1);
      return MoveHot(1);
    case vkEnd:
      SetHot(-1);
      return MoveHot(-1);
    case vkReturn:
    case vkSpace:
      if (Choosable(FHot)) Choose(FHot);
      return;
    case vkEscape:
      return FMenu.CloseMenu();
    default:
      return;
  }
}

void TQuickMenuWindow::ChooseHotKey(char16_t character) {
  const char16_t key = UpperCaseOf(character);
  for (int row = 0; row < static_cast<int>(FRows.size()); ++row) {
    // A disabled row with the same key is passed over in favour of a later one that can be chosen.
    if (FRows[row].HotKey == key && Choosable(row)) return Choose(row);
  }
}

void TQuickMenuWindow::Choose(int row) {
  // The item is fetched first and no member is used after CloseMenu, so the click does not depend
  // on this window still existing.
  TMenuItem* item = FRows[row].Item;
  FMenu.CloseMenu();
  item->Click();
}

void TQuickMenuWindow::PointerButton(bool press, TPoint screen) {
  const bool inside = Platform::PtInRect(BoundsRect(), screen);
  if (press) {
    if (!inside) {
      // Set before hiding, so that losing the capture does not close the menu early; the button's
      // release then closes it. A press inside does nothing, as rows are chosen on release.
      FClosing = true;
      Hide();
    }
    return;
  }
  if (FClosing) return FMenu.CloseMenu();
  const int row = RowAt(screen);
  if (Choosable(row)) Choose(row);
}

bool TQuickMenuWindow::HandleInput(TMessage& message) {
  // Evaluated on demand, for the messages whose LParam is read as a point in the window.
  auto screen = [&] { return ClientToScreen(Platform::UnpackPoint(message.LParam)); };
  Platform::TPointerButton button;
  Platform::TMouseAction action;
  if (Platform::ReadMouseButtonMessage(message.Id, button, action)) {
    PointerButton(action != Platform::maUp, screen());
    return true;
  }
  switch (message.Id) {
    case Platform::msgMouseMove: {
      const int row = RowAt(screen());
      // Pointing at a separator, a disabled row or the margin clears the highlight.
      if (!FClosing) SetHot(Choosable(row) ? row : -1);
      return true;
    }
    case Platform::msgMouseWheel:
    case Platform::msgMouseHorizontalWheel:
    case Platform::msgContextMenu:
    case Platform::msgKeyUp:
    case Platform::msgSystemKeyUp:
      return true;
    case Platform::msgMouseActivate:
      // The window the menu was opened from stays the active one.
      message.Result = Platform::acNoActivate;
      return true;
    // Every key of the process comes to the open menu first and stays with it.
    case cnKeyDown:
    // Keys are marked as handled even while closing, so they do not pass on to other controls.
    case cnSysKeyDown:
    case Platform::msgKeyDown:
    case Platform::msgSystemKeyDown:
      message.Result = 1;
      if (!FClosing) NavigateKey(KeyCodeOfPlatformKey(static_cast<uint32_t>(message.WParam)));
      return true;
    case cnChar:
    case cnSysChar:
    case Platform::msgChar:
    case Platform::msgSystemChar:
      message.Result = 1;
      if (!FClosing) ChooseHotKey(static_cast<char16_t>(message.WParam));
      return true;
    case cnKeyUp:
    case cnSysKeyUp:
    case cnDeadChar:
    case cnSysDeadChar:
    case cnUniChar:
      message.Result = 1;
      return true;
    default:
      return false;
  }
}

void TQuickMenuWindow::WndProc(TMessage& message) {
  // The handle is being destroyed without BeforeDestruction having run. The flag goes up first so
  // that messages during the teardown cannot call CloseMenu, and the menu is told after the
  // inherited handling.
  if (message.Id == Platform::msgDestroy && !FClosing) {
    FClosing = true;
    TQuickCustomControl::WndProc(message);
    return FMenu.WindowGone();
  }
  if (message.Id == Platform::msgCaptureChanged) {
    TQuickCustomControl::WndProc(message);
    if (!FClosing) FMenu.CloseMenu();
    return;
  }
  if (!HandleInput(message)) TQuickCustomControl::WndProc(message);
}

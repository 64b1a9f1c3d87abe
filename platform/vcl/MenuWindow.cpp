/*
 * Lays a popup menu's visible items out as rows once, when the window is built, and then turns
 * platform messages into selection, choice or closing. WindowProcedure deals with painting and
 * activation itself and passes the rest to HandleInput, which calls SelectRowAt, KeyDown or
 * ClickAt. Rows are kept in screen coordinates, so mouse points are converted before they are
 * tested, and painting shifts the rows back. Closing goes through the menu, which destroys this
 * object, so code that closes must return without using a member afterwards.
 */
#include "platform/vcl/MenuWindow.h"

#include <algorithm>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Painting.h"
#include "platform/core/Platform.h"
#include "platform/core/Windows.h"
#include "platform/vcl/Colors.h"
#include "platform/vcl/KeyCodes.h"
#include "platform/vcl/PopupMenu.h"

namespace {

// Separators at either end and runs of them show as nothing, or as one.
std::vector<TMenuItem*> ReduceLines(std::vector<TMenuItem*> rows) {
  // With "-" for a line, the rows "-", A, "-", "-", B, "-" become A, "-", B: the loop drops a
  // leading line and repeats, and the last step drops what is left at the end.
  std::vector<TMenuItem*> reduced;
  for (TMenuItem* item : rows) {
    if (item->IsLine() && (reduced.empty() || reduced.back()->IsLine())) continue;
    reduced.push_back(item);
  }
  while (!reduced.empty() && reduced.back()->IsLine()) reduced.pop_back();
  return reduced;
}

// The root item's setting wins unless it is maParent. If the menu's own is maParent as well, the
// result is not maAutomatic and the lines stay as designed.
TMenuAutoFlag LineReductionOf(const TPopupMenu& menu) {
  const TMenuAutoFlag own = menu.Items()->AutoLineReduction;
  return own == maParent ? menu.AutoLineReduction : own;
}

}  // namespace

// FRows is a snapshot: changing an item's Visible or Caption later adds or removes no row until
// the menu is opened again.
TMenuWindow::TMenuWindow(TPopupMenu& menu, Platform::TPoint at) : FMenu(menu) {
  TMenuItem* root = menu.Items();
  for (int i = 0; i < root->Count(); ++i) {
    if (root->Items(i)->Visible) FRows.push_back(root->Items(i));
  }
  if (LineReductionOf(menu) == maAutomatic) FRows = ReduceLines(std::move(FRows));
  int32_t height = 0;
  // Two items with a line between them give 20 + 8 + 20 = 48.
  for (const TMenuItem* item : FRows) height += item->IsLine() ? LineHeight : RowHeight;
  FBounds = Platform::TRect::FromSize(at, {Width, height});
  // Without a platform the rows and bounds are complete and FHandle stays 0, so keys and clicks
  // can still be driven by direct calls.
  if (!Platform::PlatformStarted()) return;
  Platform::TWindowParams params;
  params.Bounds = FBounds;
  params.Style = Platform::wsVisible | Platform::wsPopup;
  params.Procedure = &TMenuWindow::WindowProcedure;
  params.Context = this;
  params.BackgroundColor = ColorToRGB(clMenu);
  FHandle = Platform::CreateWindowHandle(params);
  if (!FHandle) return;
  Platform::SetMouseCapture(FHandle);
  FPreviousFocus = Platform::SetFocusWindow(FHandle);
}

// The window hears nothing more of its own closing (the capture and focus it gives up).
TMenuWindow::~TMenuWindow() {
  if (!FHandle) return;
  // Detaching comes first: giving up the capture would otherwise bring msgCaptureChanged to an
  // object that is being destroyed.
  Platform::SetWindowProcedure(FHandle, nullptr, nullptr);
  if (Platform::MouseCaptureWindow() == FHandle) Platform::ReleaseMouseCapture();
  // Focus that has already moved to another window is left there. The remembered window may have
  // been destroyed in the meantime, hence the handle check.
  if (Platform::FocusWindow() == FHandle)
    Platform::SetFocusWindow(Platform::IsWindowHandleValid(FPreviousFocus) ? FPreviousFocus : 0);
  Platform::DestroyWindowHandle(FHandle);
}

bool TMenuWindow::Holds(const TMenuItem* item) const {
  return std::find(FRows.begin(), FRows.end(), item) != FRows.end() || item == FMenu.Items();
}

// Heights differ, so the top is summed over the rows before it: with the window at 100, an item
// and a line put the third row at 128. The row must be a valid index.
Platform::TRect TMenuWindow::RowBounds(int row) const {
  int32_t top = FBounds.Top;
  for (int i = 0; i < row; ++i) top += FRows[i]->IsLine() ? LineHeight : RowHeight;
  return Platform::TRect::FromSize({FBounds.Left, top}, {Width, FRows[row]->IsLine() ? LineHeight : RowHeight});
}

bool TMenuWindow::Choosable(int row) const { return !FRows[row]->IsLine() && FRows[row]->Enabled; }

int StepToChoosableRow(int from, int step, int count, const std::function<bool(int row)>& choosable) {
  int row = from;
  for (int tries = 0; tries < count; ++tries) {
    // Adding count keeps the dividend from going negative: of 4 rows, up from 0 gives (0 - 1 + 4)
    // % 4 = 3 and down from 3 gives 8 % 4 = 0. The last of the count tries comes back to the
    // starting row, so a sole choosable row stays selected. With no rows the loop does not run and
    // nothing is divided by zero.
    row = row < 0 ? (step > 0 ? 0 : count - 1) : (row + step + count) % count;
    if (choosable(row)) return row;
  }
  return -1;
}

void TMenuWindow::MoveSelection(int step) {
  const int row =
      StepToChoosableRow(FSelected, step, static_cast<int>(FRows.size()), [this](int r) { return Choosable(r); });
  if (row < 0) return;
  FSelected = row;
  if (FHandle) Platform::InvalidateWindowRect(FHandle, nullptr, true);
}

bool TMenuWindow::KeyDown(uint16_t key) {
  switch (key) {
    case vkUp:
      MoveSelection(-1);
      return true;
    case vkDown:
      MoveSelection(1);
      return true;
    // There is no submenu to enter, but the keys are still reported as the menu's own.
    case vkLeft:
    case vkRight:
      return true;
    case vkReturn:
      if (FSelected >= 0) Choose(FSelected);
      return true;
    case vkEscape:
      FMenu.CloseMenu();
      return true;
    default:
      return false;
  }
}

TMenuItem* TMenuWindow::ItemAt(Platform::TPoint screen) const {
  for (int row = 0; row < static_cast<int>(FRows.size()); ++row) {
    if (Platform::PtInRect(RowBounds(row), screen)) return FRows[row];
  }
  return nullptr;
}

void TMenuWindow::ClickAt(Platform::TPoint screen) {
  // KeyDown and this method may both end with the object destroyed, so closing is the last thing
  // done here.
  if (!Platform::PtInRect(FBounds, screen)) return FMenu.CloseMenu();
  TMenuItem* item = ItemAt(screen);
  const int row = item ? static_cast<int>(std::find(FRows.begin(), FRows.end(), item) - FRows.begin()) : -1;
  // A click on a line or a disabled item leaves the menu open.
  if (row >= 0 && Choosable(row)) Choose(row);
}

// The menu closes before the item runs, so that the handler may open another one.
void TMenuWindow::Choose(int row) {
  // The pointer is copied out first, because FRows is gone once the menu has closed.
  TMenuItem* item = FRows[row];
  FMenu.CloseMenu();
  item->Click();
}

void TMenuWindow::SelectRowAt(Platform::TPoint screen) {
  TMenuItem* item = ItemAt(screen);
  // Off the rows, item is null and row equals the number of rows; testing item first below keeps
  // Choosable from indexing past the end.
  const auto row = static_cast<int>(std::find(FRows.begin(), FRows.end(), item) - FRows.begin());
  const int selected = item && Choosable(row) ? row : -1;
  if (selected == FSelected) return;
  FSelected = selected;
  Platform::InvalidateWindowRect(FHandle, nullptr, true);
}

// Choosing or closing destroys this object: nothing of it is touched after ClickAt or KeyDown.
bool TMenuWindow::HandleInput(const Platform::TMessage& message) {
  Platform::TPointerButton button;
  Platform::TMouseAction action;
  const Platform::TPoint screen = Platform::ClientPointToScreen(FHandle, Platform::UnpackPoint(message.LParam));
  // A release outside with no press outside before it does nothing, so a button that was down when
  // the menu opened can be let go elsewhere.
  if (Platform::ReadMouseButtonMessage(message.Id, button, action)) {
    if (action != Platform::maUp) {
      // A press outside hides the menu; it closes at the release, which is the menu's too, so that the
      // release does not reach the control under the pointer.
      if (!Platform::PtInRect(FBounds, screen)) {
        // From here until the release, pointer moves and keys are ignored.
        FClosing = true;
        Platform::SetWindowVisible(FHandle, false);
      }
    } else if (FClosing) {
      FMenu.CloseMenu();
    } else if (Platform::PtInRect(FBounds, screen)) {
      ClickAt(screen);
    }
    return true;
  }
  switch (message.Id) {
    case Platform::msgMouseMove:
      if (!FClosing) SelectRowAt(screen);
      return true;
    case Platform::msgKeyDown:
    case Platform::msgSystemKeyDown:
      if (!FClosing) KeyDown(KeyCodeOfPlatformKey(static_cast<uint32_t>(message.WParam)));
      return true;
    // Without the capture, clicks outside would no longer arrive, so losing it to another window
    // closes the menu.
    case Platform::msgCaptureChanged:
      FMenu.CloseMenu();
      return true;
    default:
      return false;
  }
}

void TMenuWindow::WindowProcedure(void* context, Platform::TMessage& message) {
  auto* window = static_cast<TMenuWindow*>(context);
  // Messages that arrive while the window is still being created find no handle stored yet and
  // take the default path.
  if (!window->FHandle) return Platform::DefaultWindowProcedure(message);
  if (message.Id == Platform::msgPaint) return window->Paint();
  // A menu never activates its window: the window it was opened from stays the active one.
  if (message.Id == Platform::msgMouseActivate) {
    message.Result = Platform::acNoActivate;
    return;
  }
  if (!window->HandleInput(message)) Platform::DefaultWindowProcedure(message);
}

// Rows as blocks: the selection highlighted, lines as a thin bar, disabled rows greyed.
void TMenuWindow::Paint() {
  Platform::TPaintSession paint = Platform::BeginWindowPaint(FHandle);
  if (paint.DC) {
    for (int row = 0; row < static_cast<int>(FRows.size()); ++row) {
      // Painting works from the window's own corner, so the screen position is subtracted.
      Platform::TRect r = Platform::OffsetRect(RowBounds(row), -FBounds.Left, -FBounds.Top);
      if (FRows[row]->IsLine()) {
        // The bar is one unit high, from 3 to 4 within the line's height of 8.
        paint.DC->FillSolidRect({r.Left + 4, r.Top + 3, r.Right - 4, r.Top + 4}, ColorToRGB(clGrayText));
        continue;
      }
      const TColor face = row == FSelected ? clHighlight : clMenu;
      paint.DC->FillSolidRect(r, ColorToRGB(face));
      if (!FRows[row]->Enabled) paint.DC->FrameSolidRect(Platform::InflateRect(r, -2, -2), ColorToRGB(clGrayText));
    }
  }
  // The paint session is ended even when it gave no drawing surface.
  Platform::EndWindowPaint(FHandle, paint);
}

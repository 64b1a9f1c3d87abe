/*
 * Opens, closes and answers for one menu window, with a filled FWindow as the sign that the menu
 * is open. A window leaves that field in two ways: CloseMenu destroys it at once, while WindowGone
 * parks it in FGoneWindow until the next opening or the end of the menu.
 */
#include "src/menus/QuickPopupMenu.h"

#include "platform/core/Input.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Touch.h"
#include "platform/core/Windows.h"
#include "src/menus/QuickMenuWindow.h"

TQuickPopupMenu::TQuickPopupMenu(TComponent* owner) : TPopupMenu(owner) {}

TQuickPopupMenu::~TQuickPopupMenu() = default;

void TQuickPopupMenu::OpenMenuWindow(Platform::TPoint at) {
  FGoneWindow.reset();
  auto window = NewRootComponent<TQuickMenuWindow>(*this, at);
  if (window->Rows().empty()) return;
  FWindow = std::move(window);
  MarkOpen(true);
  FWindow->Open();
}

bool TQuickPopupMenu::IsOpen() const { return FWindow != nullptr; }

// The menu counts as closed before its window goes, so that whatever the going reaches finds it closed.
void TQuickPopupMenu::CloseMenu() {
  if (!FWindow) return;
  MarkOpen(false);
  TOwned<TQuickMenuWindow> closing = std::move(FWindow);
}

void TQuickPopupMenu::WindowGone() {
  MarkOpen(false);
  FGoneWindow = std::move(FWindow);
}

bool TQuickPopupMenu::ShowsItem(const TMenuItem* item) const {
  if (!FWindow) return false;
  // The root item has no row of its own, so it is answered before the rows are searched.
  if (item == Items()) return true;
  for (const TMenuRow& row : FWindow->Rows()) {
    if (row.Item == item) return true;
  }
  return false;
}

bool TQuickPopupMenu::SendKey(uint32_t platformKey) {
  if (!FWindow || !FWindow->HandleAllocated()) return false;
  Platform::SendWindowMessage(FWindow->Handle(), Platform::msgKeyDown, platformKey, Platform::PackKeyInfo({}));
  return true;
}

TQuickPopupMenu* ActiveQuickPopupMenu() { return dynamic_cast<TQuickPopupMenu*>(OpenPopupMenu()); }

TMenuGestureAnswer GestureWhileMenuOpen(Platform::TWindowHandle window) {
  TQuickPopupMenu* menu = ActiveQuickPopupMenu();
  if (!menu || !menu->MenuWindow()->HandleAllocated()) return mgNone;
  const Platform::TWindowHandle own = menu->MenuWindow()->Handle();
  // The walk up the parents makes a child of the menu's window count as the menu's own; a window
  // whose chain ends without meeting it lies outside.
  for (Platform::TWindowHandle inside = window; inside; inside = Platform::WindowParent(inside)) {
    if (inside == own) return mgNone;
  }
  if (menu->CloseOnGesture) {
    menu->CloseMenu();
    return mgClosed;
  }
  Platform::SetGestureConfig(window, {{0, false, true}});
  return mgBlocked;
}

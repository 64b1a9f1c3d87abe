/*
 * Keeps the one open popup menu of the process in two function-local statics: the menu marked
 * open, of any class, and the plain window, if that is what shows it. The two are set and cleared
 * together here, while a menu class with its own window uses only the mark.
 */
#include "platform/vcl/PopupMenu.h"

#include <memory>

#include "platform/vcl/MenuWindow.h"

namespace {

std::unique_ptr<TMenuWindow>& OpenWindow() {
  static std::unique_ptr<TMenuWindow> window;
  return window;
}

TPopupMenu*& OpenMenu() {
  static TPopupMenu* menu = nullptr;
  return menu;
}

}  // namespace

TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner) {}

void TPopupMenu::BeforeDestruction() {
  if (DestructionStarted()) return;
  // The window holds a reference to this menu, so it has to go before the menu does.
  CloseMenu();
  TMenu::BeforeDestruction();
}

void TPopupMenu::SetPopupComponent(TComponent* component) {
  if (component == FPopupComponent) return;
  // The notification ties this menu to one component at a time, so the old tie is undone before
  // the new one is made.
  if (FPopupComponent) FPopupComponent->RemoveFreeNotification(this);
  FPopupComponent = component;
  if (component) component->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* component, TOperation operation) {
  if (operation == TOperation::opRemove && component == FPopupComponent) FPopupComponent = nullptr;
  TMenu::Notification(component, operation);
}

void TPopupMenu::DoPopup(TObject* sender) {
  if (OnPopup) OnPopup(sender);
}

void TPopupMenu::Popup(int32_t x, int32_t y) {
  if (TPopupMenu* open = OpenPopupMenu()) open->CloseMenu();
  FPopupPoint = {x, y};
  DoPopup(this);
  OpenMenuWindow(FPopupPoint);
}

void TPopupMenu::OpenMenuWindow(Platform::TPoint at) {
  OpenWindow() = std::make_unique<TMenuWindow>(*this, at);
  MarkOpen(true);
}

void TPopupMenu::MarkOpen(bool open) {
  if (open) {
    OpenMenu() = this;
  } else if (OpenMenu() == this) {
    OpenMenu() = nullptr;
  }
}

bool TPopupMenu::IsOpen() const { return OpenWindow() && &OpenWindow()->Menu() == this; }

void TPopupMenu::CloseMenu() {
  if (!IsOpen()) return;
  MarkOpen(false);
  // The stored pointer is already null while the window is being destroyed, so a nested CloseMenu
  // returns at once.
  OpenWindow().reset();
}

bool TPopupMenu::ShowsItem(const TMenuItem* item) const { return IsOpen() && OpenWindow()->Holds(item); }

TPopupMenu* OpenPopupMenu() { return OpenMenu(); }

TMenuWindow* ActiveMenuWindow() { return OpenWindow().get(); }

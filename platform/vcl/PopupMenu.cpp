#include "platform/vcl/PopupMenu.h"

#include <memory>

#include "platform/vcl/MenuWindow.h"

namespace {

std::unique_ptr<TMenuWindow>& OpenWindow() {
  static std::unique_ptr<TMenuWindow> window;
  return window;
}

}  // namespace

TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner) {}

void TPopupMenu::BeforeDestruction() {
  if (DestructionStarted()) return;
  CloseMenu();
  TMenu::BeforeDestruction();
}

void TPopupMenu::SetPopupComponent(TComponent* component) {
  if (component == FPopupComponent) return;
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
  if (OpenWindow()) OpenWindow()->Menu().CloseMenu();
  FPopupPoint = {x, y};
  DoPopup(this);
  OpenWindow() = std::make_unique<TMenuWindow>(*this, FPopupPoint);
}

bool TPopupMenu::IsOpen() const { return OpenWindow() && &OpenWindow()->Menu() == this; }

void TPopupMenu::CloseMenu() {
  if (IsOpen()) OpenWindow().reset();
}

TMenuWindow* ActiveMenuWindow() { return OpenWindow().get(); }

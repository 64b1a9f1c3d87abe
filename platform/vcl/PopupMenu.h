#pragma once

#include <cstdint>

#include "platform/core/Geometry.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Menu.h"
#include "platform/vcl/Method.h"

class TMenuWindow;

// A menu opened at a point, for a component: OnPopup runs first, then the window opens.
class TPopupMenu : public TMenu {
 public:
  explicit TPopupMenu(TComponent* owner);
  void BeforeDestruction() override;

  TNotifyEvent OnPopup;
  bool AutoPopup = true;
  int32_t Alignment = 0;

  // The component the menu was opened for (a right-clicked control); cleared when it goes.
  TComponent* PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent* component);
  Platform::TPoint PopupPoint() const { return FPopupPoint; }

  // Opens the menu at a screen point; another open menu closes first.
  virtual void Popup(int32_t x, int32_t y);
  bool IsOpen() const;
  void CloseMenu();

 protected:
  virtual void DoPopup(TObject* sender);
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TComponent* FPopupComponent = nullptr;
  Platform::TPoint FPopupPoint;
};

// The open popup menu's window, or nullptr: one menu is open at a time in the process.
TMenuWindow* ActiveMenuWindow();

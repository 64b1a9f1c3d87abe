#pragma once

#include <cstdint>

#include "platform/core/Geometry.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Menu.h"
#include "platform/vcl/Method.h"

class TMenuWindow;

// A menu opened at a point, for a component: OnPopup runs first, then the window opens. One popup menu
// is open at a time in the process, whichever kind of window shows it: this class's plain window, or the
// window of a menu class that draws its own.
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

  // Opens the menu at a screen point: the open menu closes first, OnPopup runs, then the window opens.
  virtual void Popup(int32_t x, int32_t y);
  // Whether this menu's window is open; closing a menu that is not open does nothing.
  virtual bool IsOpen() const;
  virtual void CloseMenu();
  // Whether the open window shows the item, or the item is the menu's root: an item going away while it
  // is shown closes the menu.
  virtual bool ShowsItem(const TMenuItem* item) const;

 protected:
  virtual void DoPopup(TObject* sender);
  // Opens the window at the screen point, once OnPopup has run: here the class library's plain window.
  virtual void OpenMenuWindow(Platform::TPoint at);
  // A class that shows its own window says when it opens and when it closes.
  void MarkOpen(bool open);
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TComponent* FPopupComponent = nullptr;
  Platform::TPoint FPopupPoint;
};

// The popup menu that is open, of any kind, or nullptr.
TPopupMenu* OpenPopupMenu();
// The plain window of the open popup menu, or nullptr (also while a menu of another kind is open).
TMenuWindow* ActiveMenuWindow();

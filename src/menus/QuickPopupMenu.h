#pragma once

#include <cstdint>

#include "platform/core/Geometry.h"
#include "platform/core/Messages.h"
#include "platform/vcl/PopupMenu.h"

class TQuickMenuWindow;

// The library's popup menu: a popup menu of the class library (a control's PopupMenu opens it at the
// pointer, with the control as its popup component) that shows its items in a window of its own, drawn in
// the shared popup style. OnPopup runs before the window opens and may change the items; a chosen item's
// OnClick runs once the menu has closed. A menu with no visible row opens nothing.
class TQuickPopupMenu : public TPopupMenu {
 public:
  explicit TQuickPopupMenu(TComponent* owner);
  ~TQuickPopupMenu() override;

  bool IsOpen() const override;
  void CloseMenu() override;
  bool ShowsItem(const TMenuItem* item) const override;

  // The window while the menu is open, else nullptr.
  TQuickMenuWindow* MenuWindow() const { return FWindow.get(); }
  // A key for the open menu (the platform's key code), given to its window as a key-down message, as a
  // host's navigation commands come. False when the menu is not open.
  bool SendKey(uint32_t platformKey);

  // A gesture beginning over another window while the menu is open closes it; without this, such a
  // gesture is blocked for that window.
  bool CloseOnGesture = false;

 protected:
  void OpenMenuWindow(Platform::TPoint at) override;

 private:
  friend class TQuickMenuWindow;
  // The window system destroyed the window (its owner went): the menu is closed, and the window object,
  // still being told, is freed later.
  void WindowGone();

  TOwned<TQuickMenuWindow> FWindow;
  TOwned<TQuickMenuWindow> FGoneWindow;
};

// The library's popup menu that is open, or nullptr.
TQuickPopupMenu* ActiveQuickPopupMenu();

// What a gesture beginning over a window asks of the open menu.
enum TMenuGestureAnswer {
  mgNone,     // no quick menu is open, or the window is the menu's own
  mgClosed,   // the menu closed, its CloseOnGesture set
  mgBlocked,  // the menu stays open and the window takes no gestures
};
// The open menu's part in a window's gesture notification: a window outside the menu's closes it when the
// menu asks for that, else every gesture is blocked for it (one configuration entry: all gestures, none
// wanted, all blocked).
TMenuGestureAnswer GestureWhileMenuOpen(Platform::TWindowHandle window);

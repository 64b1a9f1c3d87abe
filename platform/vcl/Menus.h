#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Messages.h"
#include "platform/vcl/Classes.h"

class EMenuError : public Exception {
 public:
  using Exception::Exception;
};

// How a menu decides hot keys and separator lines: by itself, as designed, or as its parent does.
enum TMenuAutoFlag { maAutomatic, maManual, maParent };

class TMenu;

// An entry of a menu, holding the entries of its submenu. A parent item frees its items with itself,
// whoever owns them; deleting an item from its parent frees it.
class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* owner);
  ~TMenuItem() override;
  void BeforeDestruction() override;

  std::u16string Caption;
  bool Checked = false;
  bool Enabled = true;
  bool Visible = true;
  bool Default = false;
  bool RadioItem = false;
  uint8_t GroupIndex = 0;
  std::u16string Hint;
  uint16_t ShortCut = 0;
  int32_t ImageIndex = -1;
  TMenuAutoFlag AutoHotkeys = maParent;
  TMenuAutoFlag AutoLineReduction = maParent;
  TNotifyEvent OnClick;

  // A separator line.
  bool IsLine() const { return Caption == u"-"; }
  virtual void Click();

  int Count() const { return static_cast<int>(FItems.size()); }
  // EMenuError for an index outside 0..Count-1.
  TMenuItem* Items(int index) const;
  TMenuItem* Parent() const { return FParent; }
  int IndexOf(const TMenuItem* item) const;
  int MenuIndex() const { return FParent ? FParent->IndexOf(this) : -1; }
  // EMenuError when the item has a parent already.
  void Add(TMenuItem* item);
  void Insert(int index, TMenuItem* item);
  // Frees the item.
  void Delete(int index);
  // Takes the item out without freeing it.
  void Remove(TMenuItem* item);
  void Clear();
  // The menu this item belongs to, through its parents.
  TMenu* GetParentMenu() const;

  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* parent) override;

 private:
  friend class TMenu;
  TMenuItem* FParent = nullptr;
  TMenu* FMenu = nullptr;  // set on a menu's root item
  std::vector<TMenuItem*> FItems;
};

class TMenu : public TComponent {
 public:
  explicit TMenu(TComponent* owner);
  // The root item: the menu's entries are its items.
  TMenuItem* Items() const { return FItems; }
  TMenuAutoFlag AutoHotkeys = maAutomatic;
  TMenuAutoFlag AutoLineReduction = maAutomatic;

 private:
  TMenuItem* FItems;
};

class TPopupMenu;

// The window of an open popup menu: the visible items in rows, one of them selected, driven by keys
// and clicks. Choosing an item closes the menu, then calls the item's OnClick.
//
// While it is open the window holds the mouse capture and the keyboard focus, so that the pointer
// selects the row under it, a release over an item chooses it, a click outside closes the menu, and
// the keys reach it; the focus goes back to the window that had it when the menu closes. The platform
// has no windows owned by others, so the window is a top-level window of its own.
class TMenuWindow {
 public:
  static constexpr int32_t Width = 160;
  static constexpr int32_t RowHeight = 20;
  static constexpr int32_t LineHeight = 8;

  TMenuWindow(TPopupMenu& menu, Platform::TPoint at);
  ~TMenuWindow();
  TMenuWindow(const TMenuWindow&) = delete;
  TMenuWindow& operator=(const TMenuWindow&) = delete;

  TPopupMenu& Menu() const { return FMenu; }
  Platform::TWindowHandle Handle() const { return FHandle; }
  // Screen bounds of the window.
  Platform::TRect Bounds() const { return FBounds; }
  const std::vector<TMenuItem*>& Rows() const { return FRows; }
  int Selected() const { return FSelected; }
  TMenuItem* SelectedItem() const { return FSelected >= 0 ? FRows[FSelected] : nullptr; }
  bool Holds(const TMenuItem* item) const;

  // Up and down move the selection over the items that can be chosen, Enter chooses, Escape closes.
  // True when the key means something to the menu.
  bool KeyDown(uint16_t key);
  // A click at a screen point: an item that can be chosen is; outside the window the menu closes.
  void ClickAt(Platform::TPoint screen);
  TMenuItem* ItemAt(Platform::TPoint screen) const;
  Platform::TRect RowBounds(int row) const;

 private:
  static void WindowProcedure(void* context, Platform::TMessage& message);
  // Handles the window's input; false for messages it leaves to the platform.
  bool HandleInput(const Platform::TMessage& message);
  void SelectRowAt(Platform::TPoint screen);
  void Paint();
  bool Choosable(int row) const;
  void MoveSelection(int step);
  void Choose(int row);

  TPopupMenu& FMenu;
  std::vector<TMenuItem*> FRows;
  Platform::TRect FBounds;
  Platform::TWindowHandle FHandle = 0;
  Platform::TWindowHandle FPreviousFocus = 0;
  int FSelected = -1;
  bool FClosing = false;
};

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

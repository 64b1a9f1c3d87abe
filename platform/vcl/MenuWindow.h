#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Messages.h"
#include "platform/vcl/MenuItem.h"

class TPopupMenu;

// Where a step of the keys (-1 up, 1 down) leads among `count` rows of a menu from row `from` (-1: none
// yet, so the first or the last): round at the ends, over the rows that cannot be chosen. -1 when none
// can be.
int StepToChoosableRow(int from, int step, int count, const std::function<bool(int row)>& choosable);

// The window of an open popup menu: the visible items in rows, one of them selected, driven by keys
// and clicks. Choosing an item closes the menu, then calls the item's OnClick.
//
// While it is open the window holds the mouse capture and the keyboard focus, so that the pointer
// selects the row under it, a release over an item chooses it, a click outside closes the menu, and
// the keys reach it; the focus goes back to the window that had it when the menu closes. The window is a
// top-level window of its own, owned by no other.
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

#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Geometry.h"
#include "src/controls/QuickCustomControl.h"
#include "src/graphics/QuickFont.h"
#include "src/menus/QuickMenuRows.h"
#include "src/menus/QuickPopupStyle.h"

class TQuickPopupMenu;

// The window of an open quick popup menu: a popup over everything, owned by the application's main
// window (closing the menu when that window goes), a paint root that draws its rows
// into its bitmap in the shared style, sized for the popup density. Where the window system composites
// translucent windows the panel is rounded, with a fade-in and a shadow as the style's effects ask;
// elsewhere it is a plain opaque rectangle.
//
// While it is open the window holds the mouse capture and the keyboard focus, and the keys of the
// process reach it first: the pointer makes the row under it the hot row, a release over an item chooses
// it, a press outside closes the menu at its release (which so never reaches the control beneath), and
// losing the capture closes it too. Choosing closes the menu before the item's OnClick runs; closing frees
// this window, so nothing of it is touched once a choice or a close has begun.
class TQuickMenuWindow : public TQuickCustomControl {
 public:
  // The rows of the menu, laid out for the popup density, with the panel's top-left at the screen point
  // or moved back inside the work area of the point's monitor.
  TQuickMenuWindow(TComponent* owner, TQuickPopupMenu& menu, Platform::TPoint at);
  void BeforeDestruction() override;

  // Shows the window and takes the capture and the focus; the fade-in starts from here.
  void Open();

  TQuickPopupMenu& Menu() const { return FMenu; }
  const std::vector<TMenuRow>& Rows() const { return FRows; }
  const TPopupMenuSizes& Sizes() const { return FSizes; }
  // Where the panel lies, in client coordinates; the rest of the window is its shadow.
  TRect PanelRect() const { return FPanel; }
  // A row's rectangle in client coordinates, once the menu has opened.
  TRect RowRect(int row) const;
  // The row under a screen point; -1 for none.
  int RowAt(TPoint screen) const;
  // Whether the row is an item that can be chosen: visible rows that are not lines and are enabled.
  bool Choosable(int row) const;
  // The row the pointer or the keys made hot; -1 for none.
  int HotRow() const { return FHot; }
  // How much of a row's highlight shows, 0..1.
  float HotLevel(int row) const { return FHotLevels[row]; }
  // How far the opening has come: 0 just opened, 1 open.
  float OpenLevel() const { return FOpenLevel; }
  bool Rounded() const { return FRounded; }
  // Whether the window fades in as it opens: translucent, with the style's effect mode on.
  bool FadesIn() const;

  // A key of the class library: up and down move the hot row over the items that can be chosen (round
  // from the ends), Home and End go to the first and the last, Enter and Space choose the hot item,
  // Escape closes; other keys (left and right among them) change nothing.
  void NavigateKey(uint16_t key);
  // A character chooses the first item that can be chosen whose hot key it is.
  void ChooseHotKey(char16_t character);

  void Paint() override;

 protected:
  bool CanBeTopLevel() const override { return true; }
  void CreateParams(TCreateParams& params) override;
  // Input, capture and activation are the menu's; everything else takes the quick window's way.
  void WndProc(TMessage& message) override;

 private:
  static void AnimationTick(void* object, TAnimTimer* timer);
  void Animate(int32_t elapsed);
  void StartAnimation();
  bool Settled() const;

  void Place(Platform::TPoint at);
  bool HandleInput(TMessage& message);
  void PointerButton(bool press, TPoint screen);
  void SetHot(int row);
  void MoveHot(int step);
  void Choose(int row);

  // Painting (QuickMenuWindow_Paint.cpp).
  void PaintShadow(TDIB& dib, const TRect& panel) const;
  void PaintRow(TDIB& dib, int row, int32_t shift);
  void PaintCheck(TDIB& dib, const TMenuItem& item, const TRect& row, uint32_t colour) const;
  void PaintHotKeyMark(TDIB& dib, const TMenuRow& row, const TRect& text, uint32_t colour);

  TQuickPopupMenu& FMenu;
  // The style as it was when the menu opened.
  TQuickPopupStyle FStyle;
  TPopupMenuSizes FSizes;
  TQuickFont FFont;
  std::vector<TMenuRow> FRows;
  std::vector<int32_t> FRowTops;  // client coordinates
  std::vector<float> FHotLevels;
  TRect FPanel;
  bool FRounded = false;
  int FHot = -1;
  float FOpenLevel = 1;
  bool FAnimating = false;
  Platform::TWindowHandle FPreviousFocus = 0;
  // The menu is ending: a press outside hid the window (its release closes the menu), or the window is
  // going; input and the loss of the capture change nothing then.
  bool FClosing = false;
};

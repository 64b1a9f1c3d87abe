#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/vcl/Menus.h"
#include "src/controls/QuickControls.h"
#include "src/menus/QuickPopup.h"
#include "tests/support/SettingsFile.h"

namespace menustest {

// The editor's panel, as the host shows it behind the menu.
constexpr uint32_t PanelPixel = 0xFF3C4346;

// A windowless quick control filling itself with a colour: a knob's stand-in, which right clicks open
// its popup menu on.
class TKnobStandIn : public TQuickGraphicControl {
 public:
  using TQuickGraphicControl::TQuickGraphicControl;
  uint32_t Colour = 0xFF444D53;
  void Paint() override;
};

// A windowed quick control that fills itself: the editor panel, a paint root in the host's window.
class TPanelStandIn : public TExtraQuickCustomControl {
 public:
  using TExtraQuickCustomControl::TExtraQuickCustomControl;
  void Paint() override;
};

// A fresh headless platform with the class library and the menus unit, the shared settings of the test's
// own (menus without transparency, so that they open at once, unless a test reads others), a host window
// at (100, 100) on the screen holding the editor's panel at (10, 10), and on it a knob whose popup menu is
// Menu. Components are owned by Owner and go before the units do.
class TMenusFixture : public testing::Test {
 protected:
  TMenusFixture();
  ~TMenusFixture() override;

  // Replaces the shared settings with these lines of their key and reads them again.
  void ReadSettings(const std::string& lines);

  // An item appended to the menu's root, whose OnClick writes its caption into Clicks.
  TMenuItem* Item(const std::u16string& caption, bool enabled = true, bool checked = false, bool visible = true);
  // The open menu's window (a failure when none is open).
  TQuickMenuWindow& Window() const;
  std::vector<std::u16string> RowTexts() const;
  // A point of the knob on the screen, and of a row of the open menu (its left part, where the text is).
  Platform::TPoint KnobPoint(int32_t x, int32_t y) const { return Knob->ClientToScreen({x, y}); }
  Platform::TPoint RowPoint(int row) const;

  // Delivers what is waiting: input, paints, presents, a frame when one is due.
  static void Pump();
  // The clock moved on by a display frame or more, then what is due delivered.
  void Advance(uint64_t milliseconds);
  void RightClick(Platform::TPoint screen);
  void Click(Platform::TPoint screen);
  void MoveTo(Platform::TPoint screen);
  void Key(uint32_t key, char16_t character = 0);

  supporttest::TSettingsFile Settings;
  Platform::Headless::THeadlessBackend* Backend;
  TOwned<TComponent> Owner;
  Platform::TWindowHandle Host = 0;
  TPanelStandIn* Panel = nullptr;
  TKnobStandIn* Knob = nullptr;
  TQuickPopupMenu* Menu = nullptr;
  std::vector<std::u16string> Clicks;
  // For each click: whether a popup menu was still open when the item's handler ran.
  std::vector<bool> OpenAtClick;

 private:
  void Clicked(TObject* sender);
};

}  // namespace menustest

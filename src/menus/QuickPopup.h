#pragma once

// The library's popup menus: the custom-drawn popup menu, its window and rows, the shared style, and the
// host's navigation commands for the open menu.
#include "src/menus/MenuNavigation.h"
#include "src/menus/QuickMenuRows.h"
#include "src/menus/QuickMenuWindow.h"
#include "src/menus/QuickPopupMenu.h"
#include "src/menus/QuickPopupStyle.h"

// The unit's start-up and shutdown (counted): the control framework the menus draw with, the shared
// style (its defaults, then refreshed from the shared settings at once and whenever the display metrics
// are applied again), and the popup menu's entry in the class registry.
namespace QuickPopup {
void Initialization();
void Finalization();
}  // namespace QuickPopup

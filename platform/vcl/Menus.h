#pragma once

// The menus unit: menu items, menus, popup menus and the window of an open popup menu, each in its
// own header.
#include "platform/vcl/Menu.h"
#include "platform/vcl/MenuItem.h"
#include "platform/vcl/MenuWindow.h"
#include "platform/vcl/PopupMenu.h"

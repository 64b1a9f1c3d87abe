#pragma once

#include <cstdint>

// A host's navigation commands for the open popup menu: each command with its direction becomes a key
// press for the menu.

// The platform key code a command gives for its direction (Value read as a signed 32-bit number), 0 when
// the direction asks for none; false for a command that is not one of them.
bool NavigationCommandKey(int64_t command, int64_t value, uint32_t& key);

// The command for the library's open popup menu: its key, when the direction gives one, reaches the menu
// as a key-down message. 1 for the navigation commands, 0 for any other and whenever no such menu is open.
int64_t HandleNavigationCommand(int64_t command, int64_t value);

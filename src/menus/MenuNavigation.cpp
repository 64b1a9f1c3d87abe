/*
 * Translates a command number and a signed direction into a key code and sends that key to the
 * open popup menu. A known command whose direction gives no key still returns 1, but nothing is
 * sent.
 */
#include "src/menus/MenuNavigation.h"

#include "platform/core/Input.h"
#include "src/menus/QuickPopupMenu.h"

bool NavigationCommandKey(int64_t command, int64_t value, uint32_t& key) {
  // Keeps the low 32 bits, so 0xFFFFFFFF counts as -1.
  const auto direction = static_cast<int32_t>(value);
  // A zero or negative direction gives no key here, unlike the up-and-down commands, where the
  // sign picks the key.
  auto whenForward = [&](uint32_t code) { key = direction > 0 ? code : 0; };
  switch (command) {
    case 0:
    case 1:
    case 3:
    case 7:
      key = direction < 0 ? uint32_t{Platform::kcUp} : direction > 0 ? uint32_t{Platform::kcDown} : 0u;
      return true;
    case 10:
      whenForward(Platform::kcEnter);
      return true;
    case 11:
      whenForward(Platform::kcEscape);
      return true;
    case 13:
    case 40:
      whenForward(Platform::kcUp);
      return true;
    case 14:
    case 41:
      whenForward(Platform::kcDown);
      return true;
    case 42:
      whenForward(Platform::kcLeft);
      return true;
    case 43:
      whenForward(Platform::kcRight);
      return true;
    default:
      return false;
  }
}

int64_t HandleNavigationCommand(int64_t command, int64_t value) {
  TQuickPopupMenu* menu = ActiveQuickPopupMenu();
  uint32_t key = 0;
  if (!menu || !NavigationCommandKey(command, value, key)) return 0;
  if (key != 0) menu->SendKey(key);
  return 1;
}

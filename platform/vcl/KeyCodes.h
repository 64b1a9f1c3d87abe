#pragma once

#include <cstdint>

// Key codes: letters and digits are their upper-case characters.
enum TKeyCode : uint16_t {
  vkBack = 0x08,
  vkTab = 0x09,
  vkReturn = 0x0D,
  vkShift = 0x10,
  vkControl = 0x11,
  vkAlt = 0x12,
  vkEscape = 0x1B,
  vkSpace = 0x20,
  vkPageUp = 0x21,
  vkPageDown = 0x22,
  vkEnd = 0x23,
  vkHome = 0x24,
  vkLeft = 0x25,
  vkUp = 0x26,
  vkRight = 0x27,
  vkDown = 0x28,
  vkInsert = 0x2D,
  vkDelete = 0x2E,
  vkCommand = 0x5B,
  vkContextMenu = 0x5D,
  vkF1 = 0x70,  // to vkF1 + 11
};

// The key code of a key as the platform names it in its key messages; 0 for keys without one.
uint16_t KeyCodeOfPlatformKey(uint32_t key);

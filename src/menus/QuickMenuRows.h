#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TMenu;
class TMenuItem;

// A row of an open menu: an item it shows, its caption as drawn and the character that chooses it.
struct TMenuRow {
  TMenuItem* Item = nullptr;
  bool Line = false;         // a separator
  std::u16string Text;       // the caption without its hot-key marks
  int32_t HotKeyIndex = -1;  // the underlined character of Text; -1 for none
  char16_t HotKey = 0;       // that character in upper case; 0 for none

  friend bool operator==(const TMenuRow&, const TMenuRow&) = default;
};

// The row of an item: "&" marks the character after it as the hot key (the first mark counts) and "&&"
// stands for "&" itself.
TMenuRow RowOfItem(TMenuItem* item);

// The rows of a menu's items: the visible ones in order. With line reduction, separators at either end
// and every separator right after another are left out; with automatic hot keys, an item without one
// takes the first letter or digit of its text that no other row has taken.
std::vector<TMenuRow> MenuRows(const TMenuItem& root, bool reduceLines, bool autoHotkeys);

// What the menu's root item chooses, else what the menu does.
bool ReducesLines(const TMenu& menu);
bool AssignsHotkeys(const TMenu& menu);

// The character in upper case, where it has one of its own.
char16_t UpperCaseOf(char16_t character);

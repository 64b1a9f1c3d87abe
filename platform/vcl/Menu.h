#pragma once

#include "platform/vcl/Component.h"
#include "platform/vcl/MenuItem.h"

// A menu of items, and the rules its items follow for hot keys and separator lines.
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

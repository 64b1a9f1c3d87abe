/*
 * Keeps menu items in a tree in which a parent lists its items and each item points back to its
 * parent. Insert and Remove change both sides together, and the other methods that move or free
 * items go through them. Only the topmost item's link to a menu is used to find the menu.
 */
#include "platform/vcl/MenuItem.h"

#include <algorithm>

#include "platform/vcl/Menu.h"
#include "platform/vcl/PopupMenu.h"

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem() {
  // After BeforeDestruction has run, the list is empty and the parent null, so both steps do
  // nothing.
  Clear();
  if (FParent) FParent->Remove(this);
}

void TMenuItem::BeforeDestruction() {
  if (DestructionStarted()) return;
  // An open popup menu showing this item is closed while the item and its sub-items still exist.
  if (TPopupMenu* open = OpenPopupMenu(); open && open->ShowsItem(this)) open->CloseMenu();
  Destroying();
  Clear();
  if (FParent) FParent->Remove(this);
  TComponent::BeforeDestruction();
}

void TMenuItem::Click() {
  if (Enabled && OnClick) OnClick(this);
}

TMenuItem* TMenuItem::Items(int index) const {
  if (index < 0 || index >= Count()) throw EMenuError(u"Menu index out of range (" + IntToStr(index) + u")");
  return FItems[index];
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
  const auto it = std::find(FItems.begin(), FItems.end(), item);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
  if (item->FParent) throw EMenuError(u"Menu inserted twice");
  // An index equal to Count() is allowed and appends: with 3 items, 0 to 3 are valid. Both checks
  // come before any change.
  if (index < 0 || index > Count()) throw EMenuError(u"Menu index out of range (" + IntToStr(index) + u")");
  FItems.insert(FItems.begin() + index, item);
  item->FParent = this;
}

void TMenuItem::Delete(int index) {
  TMenuItem* item = Items(index);
  // Detached before it is freed, so that the item's own destruction finds no parent to leave.
  Remove(item);
  TComponentDeleter()(item);
}

// Only detaches the item; it is not freed.
void TMenuItem::Remove(TMenuItem* item) {
  const auto it = std::find(FItems.begin(), FItems.end(), item);
  if (it == FItems.end()) throw EMenuError(u"Sub-menu is not in menu");
  FItems.erase(it);
  item->FParent = nullptr;
}

void TMenuItem::Clear() {
  while (!FItems.empty()) Delete(Count() - 1);
}

TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* item = this;
  while (item->FParent) item = item->FParent;
  return item->FMenu;
}

// The root item is skipped: a top-level entry names the menu itself as its parent, a deeper one
// its item.
TComponent* TMenuItem::GetParentComponent() const {
  if (FParent && FParent->FMenu) return FParent->FMenu;
  return FParent;
}

void TMenuItem::SetParentComponent(TComponent* parent) {
  // The old parent must be left first, because Insert refuses an item that still has one. A null
  // parent just detaches the item.
  if (FParent) FParent->Remove(this);
  if (auto* menu = dynamic_cast<TMenu*>(parent)) {
    menu->Items()->Add(this);
  } else if (auto* item = dynamic_cast<TMenuItem*>(parent)) {
    item->Add(this);
  } else if (parent) {
    throw EMenuError(u"Menu item '" + Name() + u"' needs a menu or an item as its parent");
  }
}

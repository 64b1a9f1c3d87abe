#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/vcl/Component.h"
#include "platform/vcl/Method.h"
#include "platform/vcl/SysUtils.h"

class EMenuError : public Exception {
 public:
  using Exception::Exception;
};

// How a menu decides hot keys and separator lines: by itself, as designed, or as its parent does.
enum TMenuAutoFlag { maAutomatic, maManual, maParent };

class TMenu;

// An entry of a menu, holding the entries of its submenu. A parent item frees its items with itself,
// whoever owns them; deleting an item from its parent frees it.
class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* owner);
  ~TMenuItem() override;
  void BeforeDestruction() override;

  std::u16string Caption;
  bool Checked = false;
  bool Enabled = true;
  bool Visible = true;
  bool Default = false;
  bool RadioItem = false;
  uint8_t GroupIndex = 0;
  std::u16string Hint;
  uint16_t ShortCut = 0;
  int32_t ImageIndex = -1;
  TMenuAutoFlag AutoHotkeys = maParent;
  TMenuAutoFlag AutoLineReduction = maParent;
  TNotifyEvent OnClick;

  // A separator line.
  bool IsLine() const { return Caption == u"-"; }
  virtual void Click();

  int Count() const { return static_cast<int>(FItems.size()); }
  // EMenuError for an index outside 0..Count-1.
  TMenuItem* Items(int index) const;
  TMenuItem* Parent() const { return FParent; }
  int IndexOf(const TMenuItem* item) const;
  int MenuIndex() const { return FParent ? FParent->IndexOf(this) : -1; }
  // EMenuError when the item has a parent already.
  void Add(TMenuItem* item);
  void Insert(int index, TMenuItem* item);
  // Frees the item.
  void Delete(int index);
  // Takes the item out without freeing it.
  void Remove(TMenuItem* item);
  void Clear();
  // The menu this item belongs to, through its parents.
  TMenu* GetParentMenu() const;

  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* parent) override;

 private:
  friend class TMenu;
  TMenuItem* FParent = nullptr;
  TMenu* FMenu = nullptr;  // set on a menu's root item
  std::vector<TMenuItem*> FItems;
};

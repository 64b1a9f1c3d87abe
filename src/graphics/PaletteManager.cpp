/*
 * Keeps a process-wide table of palette handles and, on top of it, a counted cache that gives
 * equal colour tables one handle. A lease gets its item from Acquire, holds one reference and
 * returns it through Release. Nothing here locks, so calls must not overlap across threads.
 */
#include "src/graphics/PaletteManager.h"

#include <algorithm>
#include <map>

namespace {

struct TPaletteObjects {
  std::map<TPaletteHandle, std::vector<uint32_t>> Entries;
  TPaletteHandle Next = 1;
};

TPaletteObjects& PaletteObjects() {
  static TPaletteObjects objects;
  return objects;
}

bool SameTable(const TPaletteItem& item, std::span<const uint32_t> colourTable) {
  return std::equal(item.ColourTable.begin(), item.ColourTable.end(), colourTable.begin(), colourTable.end());
}

}  // namespace

TPaletteHandle CreatePaletteHandle(std::span<const uint32_t> entries) {
  TPaletteObjects& objects = PaletteObjects();
  // Numbers count upwards and are not given out again after a delete, so a stale handle finds no
  // entries instead of another palette's.
  const TPaletteHandle palette = objects.Next++;
  objects.Entries[palette].assign(entries.begin(), entries.end());
  return palette;
}

std::vector<uint32_t> PaletteHandleEntries(TPaletteHandle palette) {
  const auto found = PaletteObjects().Entries.find(palette);
  return found == PaletteObjects().Entries.end() ? std::vector<uint32_t>{} : found->second;
}

void DeletePaletteHandle(TPaletteHandle palette) { PaletteObjects().Entries.erase(palette); }

size_t LivePaletteHandleCount() { return PaletteObjects().Entries.size(); }

TPaletteManager::~TPaletteManager() {
  for (const auto& item : FItems) DeletePaletteHandle(item->Palette);
}

uint32_t TPaletteManager::KeyOf(std::span<const uint32_t> colourTable) {
  // The table 0x00FF0000, 0x00000102 gives 2 + 255 + (2 + 1) = 260. Order does not change the key
  // and the top byte is left out, so equal keys prove nothing: SameTable must still compare the
  // entries.
  uint32_t key = static_cast<uint32_t>(colourTable.size());
  for (uint32_t colour : colourTable) key += (colour & 0xFF) + ((colour >> 8) & 0xFF) + ((colour >> 16) & 0xFF);
  return key;
}

TPaletteItem* TPaletteManager::Acquire(std::span<const uint32_t> colourTable) {
  const uint32_t key = KeyOf(colourTable);
  for (const auto& item : FItems) {
    if (item->Key == key && SameTable(*item, colourTable)) {
      ++item->RefCount;
      return item.get();
    }
  }
  auto item = std::make_unique<TPaletteItem>();
  item->Palette = CreatePaletteHandle(colourTable);
  item->ColourTable.assign(colourTable.begin(), colourTable.end());
  item->ColourCount = static_cast<int32_t>(colourTable.size());
  item->Key = key;
  item->RefCount = 1;
  FItems.push_back(std::move(item));
  // The vector holds pointers, so its growth does not move the items and earlier results of
  // Acquire stay valid.
  return FItems.back().get();
}

void TPaletteManager::Release(TPaletteItem* item) {
  // Null is ignored. Once the count reaches 0 the item is destroyed, so the caller must drop its
  // pointer.
  if (!item || --item->RefCount > 0) return;
  DeletePaletteHandle(item->Palette);
  std::erase_if(FItems, [item](const std::unique_ptr<TPaletteItem>& held) { return held.get() == item; });
}

TPaletteManager& PaletteManager() {
  // The palettes outlive the cache that deletes its own at the end.
  PaletteObjects();
  static TPaletteManager manager;
  return manager;
}

TPaletteHandle TPaletteLease::For(std::span<const uint32_t> colourTable) {
  if (FItem && FItem->Key == TPaletteManager::KeyOf(colourTable) && SameTable(*FItem, colourTable)) {
    return FItem->Palette;
  }
  // Acquire comes before Reset so that a throw while making the new palette leaves the lease with
  // its old one.
  TPaletteItem* item = PaletteManager().Acquire(colourTable);
  Reset();
  FItem = item;
  return FItem->Palette;
}

void TPaletteLease::Reset() {
  if (FItem) PaletteManager().Release(FItem);
  FItem = nullptr;
}

#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// Platform palettes: colour tables the platform keeps under a handle until they are deleted. Entries are
// colours 0x00RRGGBB. Handle 0 is no palette.
using TPaletteHandle = intptr_t;

TPaletteHandle CreatePaletteHandle(std::span<const uint32_t> entries);
// The entries of a live palette; none for 0 or a deleted one.
std::vector<uint32_t> PaletteHandleEntries(TPaletteHandle palette);
void DeletePaletteHandle(TPaletteHandle palette);
// Palettes not yet deleted, so that leaks show.
size_t LivePaletteHandleCount();

// One palette of the cache: made from a colour table, shared by every bitmap with that table.
struct TPaletteItem {
  TPaletteHandle Palette = 0;
  std::vector<uint32_t> ColourTable;
  int32_t ColourCount = 0;
  // The number of colours plus the sum of all colour bytes: items with other keys need no comparison.
  uint32_t Key = 0;
  int32_t RefCount = 0;
};

// The process's palettes, one per distinct colour table in use: bitmaps with equal tables share one
// platform palette. An item goes when the last bitmap lets it go.
class TPaletteManager {
 public:
  ~TPaletteManager();

  // The item for this table, its count raised.
  TPaletteItem* Acquire(std::span<const uint32_t> colourTable);
  // Lowers the count; at 0 the item and its palette are freed.
  void Release(TPaletteItem* item);
  size_t Count() const { return FItems.size(); }

  static uint32_t KeyOf(std::span<const uint32_t> colourTable);

 private:
  std::vector<std::unique_ptr<TPaletteItem>> FItems;
};

TPaletteManager& PaletteManager();

// One bitmap's hold on a cache item, let go when the lease is dropped or replaced.
class TPaletteLease {
 public:
  TPaletteLease() = default;
  TPaletteLease(const TPaletteLease&) = delete;
  TPaletteLease& operator=(const TPaletteLease&) = delete;
  ~TPaletteLease() { Reset(); }

  // The palette of this table, keeping the current item when it was made from the same table.
  TPaletteHandle For(std::span<const uint32_t> colourTable);
  void Reset();

 private:
  TPaletteItem* FItem = nullptr;
};

#pragma once

#include <cstdint>
#include <vector>

// A list of fixed-size records stored inline, one after another. Clearing destroys the records but keeps
// the storage, so a list that is emptied and filled again (once per layout change, say) settles at its
// largest size and then allocates nothing.
template <typename TRecord>
class TBufList {
 public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  bool IsEmpty() const { return FItems.empty(); }

  TRecord& operator[](int32_t index) { return FItems[static_cast<size_t>(index)]; }
  const TRecord& operator[](int32_t index) const { return FItems[static_cast<size_t>(index)]; }

  // A new record at the end, value-initialised.
  TRecord& Add() { return FItems.emplace_back(); }
  void Clear() { FItems.clear(); }

  auto begin() { return FItems.begin(); }
  auto end() { return FItems.end(); }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  std::vector<TRecord> FItems;
};

// Feeds arbitrary bytes to a bitmap's stream reader. Whatever loads must write and read back as the same
// colours, also after a conversion to the depth the last byte picks, and a small strip must rescale.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "src/graphics/BmpLists.h"

namespace {

// Colours, not stored bytes: a colour table may hold one colour twice, and reading takes the first index.
std::vector<uint32_t> Colours(const TDIB& dib) {
  std::vector<uint32_t> colours;
  for (int32_t y = 0; y < dib.Height(); ++y)
    for (int32_t x = 0; x < dib.Width(); ++x) colours.push_back(dib.GetPixel(x, y));
  return colours;
}

void ExpectRoundTrip(const TDIB& dib) {
  TDIB loaded;
  loaded.ReadData(dib.WriteData());
  if (loaded.BitCount() != dib.BitCount() || Colours(loaded) != Colours(dib)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t choice = size > 0 ? data[size - 1] : 0;
  TDIBmp dib;
  try {
    dib.ReadData(std::span<const uint8_t>(data, size));
  } catch (const Exception&) {
    return 0;
  }
  if (dib.Empty()) return 0;
  ExpectRoundTrip(dib);
  constexpr int32_t Depths[] = {1, 4, 8, 16, 24, 32};
  dib.SetBitCount(Depths[choice % 6]);
  ExpectRoundTrip(dib);
  if (int64_t{dib.Width()} * dib.Height() <= 4096) {
    dib.SetILCount(1 + choice % 3);
    dib.Rescale(0.5 + (choice >> 4) * 0.25, 1.25, (choice >> 2) & 3);
    ExpectRoundTrip(dib);
  }
  return 0;
}

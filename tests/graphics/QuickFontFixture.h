#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "src/graphics/DIBmp.h"
#include "src/graphics/QuickFont.h"

namespace graphicstest {

// Fonts the machine has (scripts/setup installs them).
inline const std::u16string OpenSansRegular = u"/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf";
inline const std::u16string LiberationSans = u"/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

// The vector-font unit started for one test, with the font-cache library beside the test program.
class TQuickFontFixture : public testing::Test {
 protected:
  TQuickFontFixture() { QuickFont::Initialization(); }
  ~TQuickFontFixture() override { QuickFont::Finalization(); }
};

// The box of the pixels that differ from the sentinel; Right and Bottom exclusive, empty when none do.
inline Platform::TRect ChangedBox(const TDIB& dib, uint32_t sentinel) {
  Platform::TRect box{dib.Width(), dib.Height(), 0, 0};
  for (int32_t y = 0; y < dib.Height(); ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(dib.StoreBits() + y * dib.Stride());
    for (int32_t x = 0; x < dib.Width(); ++x) {
      if (row[x] == sentinel) continue;
      box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1), std::max(box.Bottom, y + 1)};
    }
  }
  return box.Right <= box.Left ? Platform::TRect{} : box;
}

inline void Fill(TDIB& dib, uint32_t colour) {
  Platform::TRect whole;
  dib.GetBoundsRect(whole);
  dib.FillRect(whole, colour, 256);
}

}  // namespace graphicstest

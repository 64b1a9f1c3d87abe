/*
 * Compares the fast glyph blender with the scalar one on random input, then checks that the scalar
 * one leaves valid premultiplied pixels. The generators have fixed seeds, so a failing round comes
 * back on the next run.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "hostlibs/fontcache/GlyphBlender.h"

namespace fonttest {
namespace {

uint32_t Next(std::mt19937& random) { return static_cast<uint32_t>(random()); }

uint32_t RandomPremultiplied(std::mt19937& random) {
  const uint32_t alpha = Next(random) & 0xFF;
  uint32_t pixel = alpha << 24;
  // The remainder keeps each colour byte within 0 to alpha: alpha 128 gives 0 to 128. Alpha 0
  // forces all three to 0.
  for (int shift = 0; shift < 24; shift += 8) pixel |= (alpha ? Next(random) % (alpha + 1) : 0) << shift;
  return pixel;
}

// Coverage as glyphs have it: empty runs, full runs and edges.
TCoverage RandomCoverage(std::mt19937& random) {
  TCoverage coverage;
  coverage.Left = static_cast<int32_t>(Next(random) % 21) - 10;
  coverage.Top = static_cast<int32_t>(Next(random) % 21) - 10;
  // Widths run from 1 to 37, so many are no multiple of four and some exceed the 24-pixel
  // destination.
  coverage.Width = 1 + static_cast<int32_t>(Next(random) % 37);
  coverage.Height = 1 + static_cast<int32_t>(Next(random) % 9);
  coverage.Values.resize(static_cast<size_t>(coverage.Width) * static_cast<size_t>(coverage.Height));
  for (uint8_t& value : coverage.Values) {
    const uint32_t kind = Next(random) % 4;
    value = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<uint8_t>(Next(random));
  }
  return coverage;
}

// The blender that works four pixels at a time changes exactly the bytes the one-pixel reference changes,
// over seeded random glyphs, clips, colours (premultiplied or not) and opacities.
TEST(GlyphBlender, FourAtATimeMatchesTheReferenceByteForByte) {
  std::mt19937 random(20261222);
  constexpr int32_t width = 24, height = 12;
  for (int round = 0; round < 5000; ++round) {
    std::vector<uint32_t> destination(width * height);
    for (uint32_t& pixel : destination) pixel = RandomPremultiplied(random);
    std::vector<uint32_t> reference = destination;
    const TCoverage coverage = RandomCoverage(random);
    // Every third round takes a raw colour whose channels may exceed its alpha; the others are
    // opaque. Opacity runs from -20 to 1079, past both ends of the 0 to 256 range.
    const TPaint paint{round % 3 == 0 ? Next(random) : RandomPremultiplied(random) | 0xFF000000u,
                       static_cast<int32_t>(Next(random) % 1100) - 20};
    // Offsets from -8 to 31 and -6 to 17, added to the coverage's own Left and Top, push glyphs
    // partly or wholly over each edge.
    const int64_t x = static_cast<int64_t>(Next(random) % 40) - 8;
    const int64_t y = static_cast<int64_t>(Next(random) % 24) - 6;
    BlendCoverage({reinterpret_cast<uint8_t*>(destination.data()), width * 4, width, height}, coverage, x, y, paint);
    BlendCoverageScalar({reinterpret_cast<uint8_t*>(reference.data()), width * 4, width, height}, coverage, x, y,
                        paint);
    ASSERT_EQ(destination, reference) << "round " << round;
  }
}

TEST(GlyphBlender, TheReferenceKeepsPixelsPremultiplied) {
  std::mt19937 random(7);
  std::vector<uint32_t> pixels(16 * 16);
  for (uint32_t& pixel : pixels) pixel = RandomPremultiplied(random);
  // All rounds blend into the same pixels, so a small rounding excess in one round is carried into
  // the next instead of being lost.
  for (int round = 0; round < 200; ++round)
    BlendCoverageScalar({reinterpret_cast<uint8_t*>(pixels.data()), 16 * 4, 16, 16}, RandomCoverage(random), 4, 4,
                        {Next(random), static_cast<int32_t>(Next(random) % 1025)});
  for (uint32_t pixel : pixels) {
    const uint32_t alpha = pixel >> 24;
    EXPECT_LE((pixel >> 16) & 0xFF, alpha);
    EXPECT_LE((pixel >> 8) & 0xFF, alpha);
    EXPECT_LE(pixel & 0xFF, alpha);
  }
}

}  // namespace
}  // namespace fonttest

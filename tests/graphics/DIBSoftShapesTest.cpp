#include <gtest/gtest.h>

#include "src/graphics/DIBmp.h"
#include "tests/common/Colours.h"
#include "tests/graphics/DIBFixture.h"

namespace graphicstest {
namespace {

using testcommon::White;

uint32_t Covered(int32_t coverage) { return static_cast<uint32_t>((255 * coverage) >> 8) * 0x01010101u; }

struct TPixel {
  int32_t X, Y;
  uint32_t Value;
};

void ExpectPixels(const TDIB& dib, std::initializer_list<TPixel> pixels) {
  for (const TPixel& p : pixels) EXPECT_EQ(dib.GetPixel(p.X, p.Y), p.Value) << "(" << p.X << ", " << p.Y << ")";
}

// Four lobes from the start angle: straight below the centre a lobe edge (1), on the diagonal the middle of a
// lobe, where the triangle wave is 0.
TEST(DIBSoftShapes, AngularRingFollowsTheTriangleWave) {
  TDIB dib(40, 40, 32);
  dib.AngularRingF(20, 20, 0, 9.5f, White, 1, 4, arLinearWave, 0, 0, 0, 0);
  ExpectPixels(dib, {{20, 23, White}, {23, 23, 0}, {20, 29, Covered(128)}, {17, 17, 0}, {20, 30, 0}});

  TDIB bright(40, 40, 32);
  bright.SetPixelMode(TPixelMode::Add);
  bright.AngularRingF(20, 20, 0, 9.5f, White, 1, 4, arLinearWave, 0, 0, 0, 0);
  EXPECT_EQ(bright.GetPixel(20, 29), 0x80808080u) << "the add mode adds the coverage itself";

  // Horizontal: (2 / pi) atan((dx / dy)^2), nothing on the vertical axis, half on the diagonals.
  TDIB fixed(40, 40, 32);
  fixed.AngularRingF(20, 20, 0, 9.5f, White, 1, 0, arHorizontal, 0, 0, 0, 0);
  ExpectPixels(fixed, {{20, 23, 0}, {23, 23, Covered(128)}, {17, 23, Covered(128)}});

  // A ring, the bias lifting the wave by a half: pixels inside the inner radius are not evaluated; (24, 24)
  // lies 5.657 out, 0.657 over the inner edge: 0.657 of 256 times 0.5 is 84.
  TDIB ring(40, 40, 32);
  ring.FillRect({0, 0, 40, 40}, 0xFF000000, 256);
  ring.AngularRingF(20, 20, 6, 9.5f, White, 1, 4, arLinearWave, 0, 0, 0, 0.5f);
  ExpectPixels(ring, {{20, 23, 0xFF000000}, {20, 27, White}, {24, 24, Covered(84) | 0xFF000000}});
}

TEST(DIBSoftShapes, GlowRingFadesExponentially) {
  TDIB dib(40, 40, 32);
  dib.GlowRingF(20, 20, 5, 15, White, 1, 1);
  // Falloff 1: (2^(1 - t) - 1) of full, t the way from radius 5 to 15; at 10, sqrt 2 - 1 of 256 is 106.
  ExpectPixels(dib, {{25, 20, White}, {30, 20, Covered(106)}, {24, 20, 0}, {35, 20, 0}, {20, 20, 0}});
}

TEST(DIBSoftShapes, VignetteRisesTowardsTheEdge) {
  TDIB dib(40, 40, 32);
  dib.VignetteF(20, 20, 0, 10, White, 1, false);
  ExpectPixels(dib, {{20, 20, 0}, {25, 20, Covered(128)}, {29, 20, Covered(230)}, {31, 20, 0}});
  TDIB steep(40, 40, 32);
  steep.VignetteF(20, 20, 0, 10, White, 1, true);
  ExpectPixels(steep, {{25, 20, Covered(16)}});
  TDIB hollow(40, 40, 32);
  hollow.VignetteF(20, 20, 5, 10, White, 1, true);
  ExpectPixels(hollow, {{20, 20, 0}, {22, 20, 0}, {25, 20, 0}, {28, 20, Covered(33)}});  // (3/5)^4 of 256
}

TEST(DIBSoftShapes, SoftEllipseFadesOverItsRadii) {
  TDIB dib(40, 40, 32);
  dib.SoftEllipseF(20, 20, 10, 0.5f, White, 1, 0);
  ExpectPixels(dib, {{20, 20, White}, {25, 20, Covered(128)}, {20, 22, Covered(154)}, {20, 25, 0}, {31, 20, 0}});
  TDIB exponential(40, 40, 32);
  exponential.SoftEllipseF(20, 20, 10, 0.5f, White, 1, 1);
  ExpectPixels(exponential, {{25, 20, Covered(106)}});
  TDIB added(40, 40, 32);
  added.SetPixelMode(TPixelMode::Add);
  added.SoftEllipseF(20, 20, 10, 0.5f, 0x40404040, 1, 0);
  ExpectPixels(added, {{20, 20, 0x40404040}, {25, 20, 0x20202020}, {0, 0, 0}});
}

}  // namespace
}  // namespace graphicstest

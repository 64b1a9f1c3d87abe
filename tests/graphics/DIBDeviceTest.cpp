/*
 * Draws bitmaps onto a window's device context and reads the headless screen back to see what
 * arrived. The fixture paints the window opaque white first, so a pixel the draw left alone reads
 * 0xFFFFFFFF. Each test then sets pixels in a bitmap, draws through the shared context, and
 * compares screen pixels inside and just outside the target. The cases separate plain copying,
 * which may carry alpha bytes to the screen, from blending, which mixes with the white.
 */
#include <gtest/gtest.h>

#include "platform/core/DeviceContexts.h"
#include "src/graphics/DIBmp.h"
#include "tests/graphics/DIBFixture.h"
#include "tests/platform/PlatformFixture.h"

namespace graphicstest {
namespace {

using namespace Platform;

// A window at (100, 50) of the headless screen, its client area painted opaque white.
class DIBDeviceTest : public platformtest::TPlatformFixture {
 protected:
  DIBDeviceTest() {
    Window = Log.Create(0, {100, 50, 140, 80});
    ProcessMessages();
    DC = TDeviceContext::ForWindow(Window);
    DC->FillSolidRect({0, 0, 40, 30}, 0xFFFFFF);
  }

  // Takes client coordinates: the window's corner is at (100, 50), so (3, 2) reads screen pixel
  // (103, 52).
  uint32_t WindowPixel(int32_t x, int32_t y) const { return Backend->ScreenPixel(100 + x, 50 + y); }

  platformtest::TMessageRecorder Log;
  TWindowHandle Window;
  std::unique_ptr<TDeviceContext> DC;
};

TEST_F(DIBDeviceTest, DrawToDCCopiesThePixelsAsTheyAre) {
  for (const bool memoryOnly : {false, true}) {
    TDIB dib(6, 4, 32, memoryOnly);
    for (int32_t y = 0; y < 4; ++y)
      for (int32_t x = 0; x < 6; ++x) dib.SetPixel(x, y, 0x80000000u | static_cast<uint32_t>(y * 16 + x));
    dib.MoveOrigin(1, 1);
    // Logical (-1, -1) is the first stored pixel; the rectangle reaches one column past the bitmap.
    dib.DrawToDC(*DC, 3, 2, {-1, -1, 6, 2});
    EXPECT_EQ(WindowPixel(3, 2), 0x80000000u) << "memory only: " << memoryOnly;
    // Stored pixel (5, 2): 5 + 3 across, 2 + 2 down, holding 2 * 16 + 5 = 0x25.
    EXPECT_EQ(WindowPixel(8, 4), 0x80000025u);
    EXPECT_EQ(WindowPixel(9, 2), 0xFFFFFFFFu) << "nothing past the bitmap";
    // Stored row 3 exists, but the rectangle ends after stored row 2.
    EXPECT_EQ(WindowPixel(3, 5), 0xFFFFFFFFu);
  }
}

TEST_F(DIBDeviceTest, A24BitBitmapArrivesOpaque) {
  TDIB dib(2, 1, 24);
  dib.SetPixel(1, 0, 0x00123456);
  dib.DrawToDC(*DC, 0, 0, {0, 0, 2, 1});
  EXPECT_EQ(WindowPixel(0, 0), 0xFF000000u);
  EXPECT_EQ(WindowPixel(1, 0), 0xFF123456u);
}

TEST_F(DIBDeviceTest, AlphaBlendToDCComposites) {
  TDIB dib(1, 1, 32);
  dib.SetPixel(0, 0, 0x80404040);
  dib.AlphaBlendToDC(*DC, 0, 0, {0, 0, 1, 1}, 255);
  EXPECT_EQ(WindowPixel(0, 0), 0xFFBFBFBFu) << "by the pixel's own alpha: 64 + 255 * 127 / 255";
  dib.AlphaBlendToDC(*DC, 1, 0, {0, 0, 1, 1}, 128);
  EXPECT_EQ(WindowPixel(1, 0), 0xFFDFDFDFu) << "scaled to 32 and 64 first";
  // The size of the constant is capped at 255, so nothing of the white remains and the pixel lands
  // with its alpha byte unchanged.
  dib.AlphaBlendToDC(*DC, 2, 0, {0, 0, 1, 1}, -300);
  EXPECT_EQ(WindowPixel(2, 0), 0x80404040u) << "negative: the constant alone, at most 255";
  dib.AlphaBlendToDC(*DC, 3, 0, {0, 0, 1, 1}, 0);
  EXPECT_EQ(WindowPixel(3, 0), 0xFFFFFFFFu);
}

TEST_F(DIBDeviceTest, DrawTakesTheTopLeftPartWhateverTheOrigin) {
  TDIB dib(3, 3, 32);
  dib.SetPixel(0, 0, 0xFF000001);
  dib.SetPixel(1, 1, 0xFF000002);
  dib.MoveOrigin(2, 2);
  // Logical (0, 0) is now stored pixel (2, 2), yet the copy still starts at stored (0, 0); the 2 x
  // 2 target leaves out the third row and column.
  dib.Draw(*DC, {10, 10, 12, 12});
  EXPECT_EQ(WindowPixel(10, 10), 0xFF000001u);
  EXPECT_EQ(WindowPixel(11, 11), 0xFF000002u);
  EXPECT_EQ(WindowPixel(12, 12), 0xFFFFFFFFu);
  TDIB().Draw(*DC, {0, 0, 5, 5});
  EXPECT_EQ(WindowPixel(0, 0), 0xFFFFFFFFu) << "an empty bitmap draws nothing";
}

}  // namespace
}  // namespace graphicstest

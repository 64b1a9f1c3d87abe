/*
 * Checks that what is drawn into a TX11Surface reaches a window unchanged, over both ways of
 * presenting. A test writes to the memory that Pixels returns, presents a rectangle of it, and
 * reads the window back through a second connection to compare colours. Finish has to come between
 * presenting and reading. Other tests cover resizing, empty and oversized surfaces, and a window
 * destroyed before the present.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/backends/x11/X11Surface.h"
#include "platform/backends/x11/X11Windows.h"
#include "tests/x11/X11ConnectionFixture.h"

namespace x11test {
namespace {

using Platform::TRect;
using Platform::X11::ppPutImage;
using Platform::X11::ppSharedMemory;
using Platform::X11::TPresentPath;
using Platform::X11::TX11Surface;

// Each case runs once through shared memory and once through XPutImage.
class X11Surface : public TX11DisplayFixture, public testing::WithParamInterface<TPresentPath> {
 protected:
  void SetUp() override {
    TX11DisplayFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Target = Platform::X11::CreateNativeWindow(*Display, Display->Root(), {0, 0, Width, Height}, true);
    XMapWindow(Display->Handle(), Target);
    XSync(Display->Handle(), False);
    // The test parameter decides whether shared memory is asked for.
    Surface = std::make_unique<TX11Surface>(*Display, GetParam() == ppSharedMemory);
    Surface->Resize({Width, Height});
  }
  void TearDown() override {
    Surface.reset();
    TX11DisplayFixture::TearDown();
  }

  // Seeded noise, alpha included: the server must show the colour whatever the padding byte holds.
  void FillWithNoise(uint32_t seed) {
    // A fixed seed gives the same picture on each run, so a failure can be repeated.
    std::mt19937 random(seed);
    const Platform::TPixelView pixels = Surface->Pixels();
    for (int32_t y = 0; y < pixels.Height; ++y)
      for (int32_t x = 0; x < pixels.Width; ++x) pixels.Row(y)[x] = static_cast<uint32_t>(random());
  }
  // Masks off the top byte, which FillWithNoise also fills but which is no part of the colour.
  std::vector<uint32_t> Expected() {
    const Platform::TPixelView pixels = Surface->Pixels();
    std::vector<uint32_t> colours;
    for (int32_t y = 0; y < pixels.Height; ++y)
      for (int32_t x = 0; x < pixels.Width; ++x) colours.push_back(pixels.Row(y)[x] & 0xFFFFFF);
    return colours;
  }
  std::vector<uint32_t> Shown() {
    // The window is read over another connection, which the server does not order after the
    // surface's requests, so those have to be finished first.
    Surface->Finish();
    return WindowPixels(Connection, Target, Width, Height);
  }

  static constexpr int32_t Width = 335;
  static constexpr int32_t Height = 55;
  Window Target = 0;
  std::unique_ptr<TX11Surface> Surface;
};

// Without this check a fallback to XPutImage would go unnoticed, and the shared memory cases would
// test the same path twice.
TEST_P(X11Surface, TakesThePathAsked) { EXPECT_EQ(Surface->Path(), GetParam()); }

TEST_P(X11Surface, StartsBlackAndPresentsEveryPixel) {
  const std::vector<uint32_t> black(size_t(Width) * Height, 0);
  EXPECT_EQ(Expected(), black);
  FillWithNoise(7);
  Surface->Present(Target, {0, 0, Width, Height});
  EXPECT_EQ(Shown(), Expected());
}

// A present of a rectangle leaves the rest of the window as it was.
TEST_P(X11Surface, PresentsOnlyTheRectangle) {
  // Presenting the black surface first gives the window known contents, so each pixel outside the
  // later rectangle must read 0.
  Surface->Present(Target, {0, 0, Width, Height});
  FillWithNoise(11);
  // Right and bottom are exclusive, so this covers 101 by 31 pixels, from (30, 10) to (130, 40).
  const TRect changed{30, 10, 131, 41};
  Surface->Present(Target, changed);
  const std::vector<uint32_t> noise = Expected();
  const std::vector<uint32_t> shown = Shown();
  ASSERT_EQ(shown.size(), noise.size());
  for (int32_t y = 0; y < Height; ++y) {
    for (int32_t x = 0; x < Width; ++x) {
      // Rows follow each other without gaps: (30, 10) is entry 10 * 335 + 30 = 3380.
      const size_t at = size_t(y) * Width + x;
      const uint32_t expected = Platform::PtInRect(changed, {x, y}) ? noise[at] : 0u;
      ASSERT_EQ(shown[at], expected) << "at " << x << ", " << y;
    }
  }
}

TEST_P(X11Surface, CutsTheRectangleToTheSurface) {
  FillWithNoise(13);
  // Reaches 100 pixels past the surface on each side; uncut, it would address pixels outside the
  // surface's memory.
  Surface->Present(Target, {-100, -100, Width + 100, Height + 100});
  Surface->Present(Target, {Width, 0, Width + 10, Height});  // nothing of it is inside
  EXPECT_EQ(Shown(), Expected());
}

// Drawing right after a present must not change what that present showed: over a full-HD surface the
// server takes long enough to read it that drawing at once, without waiting, would reach the memory
// before the server does.
TEST_P(X11Surface, DrawingRightAfterALargePresentKeepsWhatItShowed) {
  const Window large = Platform::X11::CreateNativeWindow(*Display, Display->Root(), {0, 0, 1920, 1080}, true);
  XMapWindow(Display->Handle(), large);
  TX11Surface surface(*Display, GetParam() == ppSharedMemory);
  surface.Resize({1920, 1080});
  Platform::TPixelView pixels = surface.Pixels();
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 1920; ++x) pixels.Row(y)[x] = 0x00123456;
  surface.Present(large, {0, 0, 1920, 1080});
  // The view is fetched again instead of reusing the old one, because this call lets the surface
  // wait for the server or hand out other memory before new drawing starts.
  pixels = surface.Pixels();
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 1920; ++x) pixels.Row(y)[x] = 0x00ABCDEF;
  surface.Finish();
  // Only the first 8 rows were drawn twice, so only they are read back, and they must show the
  // first colour.
  EXPECT_EQ(WindowPixels(Connection, large, 1920, 8), std::vector<uint32_t>(1920 * 8, 0x123456));
}

TEST_P(X11Surface, ResizingKeepsTheSharedPartAndThePath) {
  FillWithNoise(23);
  const Platform::TPixelView before = Surface->Pixels();
  std::vector<uint32_t> old;
  // The rows are copied out because the view may not outlive the resize.
  for (int32_t y = 0; y < Height; ++y) old.insert(old.end(), before.Row(y), before.Row(y) + Width);
  Surface->Resize({Width - 100, Height + 10});
  EXPECT_EQ(Surface->Size(), (Platform::TSize{Width - 100, Height + 10}));
  EXPECT_EQ(Surface->Path(), GetParam());
  const Platform::TPixelView pixels = Surface->Pixels();
  // The surface shrinks to 235 by 65. The copy keeps the old row length, so pixel (2, 1) is
  // old[337], and the ten new rows from 55 on must be black.
  for (int32_t y = 0; y < pixels.Height; ++y)
    for (int32_t x = 0; x < pixels.Width; ++x)
      ASSERT_EQ(pixels.Row(y)[x], y < Height ? old[size_t(y) * Width + x] : 0u) << x << ", " << y;
}

TEST_P(X11Surface, AnEmptySizeHoldsNoPixels) {
  // One zero side empties the whole surface: the size becomes 0 by 0, not 0 by 20, and presenting
  // it must do nothing.
  Surface->Resize({0, 20});
  EXPECT_EQ(Surface->Pixels().Bits, nullptr);
  EXPECT_EQ(Surface->Size(), (Platform::TSize{}));
  Surface->Present(Target, {0, 0, 10, 10});
  // Each side is limited separately to 32767, the largest signed 16-bit coordinate in X, so the
  // height of 3 is kept.
  Surface->Resize({100000, 3});
  EXPECT_EQ(Surface->Size(), (Platform::TSize{32767, 3}));
}

// A window that is gone (its foreign parent destroyed it) takes presents without ending the process.
TEST_P(X11Surface, PresentingToAVanishedWindowIsHarmless) {
  // The destroy goes out on the same connection as the present, so the server handles it first and
  // the present meets a missing window.
  XDestroyWindow(Display->Handle(), Target);
  FillWithNoise(29);
  Surface->Present(Target, {0, 0, Width, Height});
  Surface->Finish();
  // The failure must arrive as a counted error, since Xlib's default handler would end the
  // process. How many requests fail may differ between the two paths, so only a minimum is
  // checked.
  EXPECT_GE(Display->ErrorCount(), 1u);
  EXPECT_NE(Surface->Pixels().Bits, nullptr);
}

std::string PathName(const testing::TestParamInfo<TPresentPath>& info) {
  return info.param == ppSharedMemory ? "SharedMemory" : "PutImage";
}

// Runs each TEST_P above once per path, with PathName supplying the readable ending of the test's
// name.
INSTANTIATE_TEST_SUITE_P(Paths, X11Surface, testing::Values(ppSharedMemory, ppPutImage), PathName);

}  // namespace
}  // namespace x11test

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <span>
#include <utility>
#include <vector>

#include "platform/core/DeviceContexts.h"
#include "tests/platform/GeometryPrint.h"
#include "tests/platform/PlatformFixture.h"

namespace platformtest {
namespace {

using namespace Platform;

// The pixels of a context as the slow reference sees them: the memory, where its (0, 0) lies in surface
// coordinates, and the part drawing reaches.
struct TPlane {
  TPixelView Pixels;
  TPoint Origin;
  TRegion Drawable;

  uint32_t* At(TPoint surface) const { return Pixels.Row(surface.Y - Origin.Y) + (surface.X - Origin.X); }
  bool Holds(TPoint surface) const { return PtInRect(OffsetRect(Pixels.Bounds(), Origin.X, Origin.Y), surface); }
};

// The block transfer pixel by pixel: every destination pixel that drawing reaches and whose source pixel
// exists takes that pixel as it was before the transfer.
std::vector<std::pair<uint32_t*, uint32_t>> ReferenceWrites(const TPlane& target, const TRect& destination,
                                                            const TPlane& source, TPoint sourceTopLeft) {
  std::vector<std::pair<uint32_t*, uint32_t>> writes;
  TRegion area(destination);
  area.Combine(area, target.Drawable, cmAnd);
  for (const TRect& piece : area.Rects()) {
    for (int32_t y = piece.Top; y < piece.Bottom; ++y) {
      for (int32_t x = piece.Left; x < piece.Right; ++x) {
        const TPoint from{sourceTopLeft.X + x - destination.Left, sourceTopLeft.Y + y - destination.Top};
        if (source.Holds(from)) writes.emplace_back(target.At({x, y}), *source.At(from));
      }
    }
  }
  return writes;
}

// Bitmaps over one block of memory, so that a source may overlap its target in any way: the same view,
// a view shifted by some pixels or rows, a view with another stride, a bottom-up view.
class TSharedMemory {
 public:
  explicit TSharedMemory(std::mt19937& random) : Words(4096) {
    for (uint32_t& word : Words) word = static_cast<uint32_t>(random());
  }
  TPixelView View(size_t offset, int32_t width, int32_t height, int64_t strideWords, bool bottomUp) {
    uint32_t* first = Words.data() + offset;
    if (bottomUp) first += size_t(height - 1) * size_t(strideWords);
    return {first, width, height, (bottomUp ? -strideWords : strideWords) * 4};
  }
  std::vector<uint32_t> Words;
};

class BlockTransfer : public TPlatformFixture {
 protected:
  std::mt19937 Random{20240611};
  int32_t Pick(int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(Random); }

  TPixelView RandomView(TSharedMemory& memory) {
    const int32_t width = Pick(1, 24), height = Pick(1, 24);
    const int64_t stride = width + Pick(0, 8);
    const size_t offset = size_t(Pick(0, 300));
    return memory.View(offset, width, height, stride, Pick(0, 3) == 0);
  }

  // A window origin and, at times, a clip region (device coordinates) on the context; the drawable part
  // of the plane narrows with the clip.
  void Dress(TDeviceContext& dc, TRegion& drawable) {
    dc.SetWindowOrigin({Pick(-12, 12), Pick(-12, 12)});
    if (Pick(0, 2) == 0) return;
    TRegion clip;
    for (int i = Pick(1, 3); i > 0; --i) {
      const int32_t left = Pick(-6, 20), top = Pick(-6, 20);
      clip.Combine(clip, TRegion(TRect{left, top, left + Pick(1, 16), top + Pick(1, 16)}), cmOr);
    }
    dc.SelectClipRegion(&clip);
    clip.Offset(dc.DeviceOrigin().X, dc.DeviceOrigin().Y);
    drawable.Combine(drawable, clip, cmAnd);
  }

  // Transfers a random block and compares every word of the memory blocks involved with what the
  // reference says they should hold. A source in pixel memory is at times given as the memory itself.
  void CheckOneTransfer(TDeviceContext& target, const TPlane& targetPlane, const TDeviceContext& source,
                        const TPlane& sourcePlane, const std::vector<std::span<uint32_t>>& memories, uint32_t round) {
    const TPoint destination{Pick(-20, 40), Pick(-20, 40)}, from{Pick(-20, 40), Pick(-20, 40)};
    const TSize size{Pick(-2, 40), Pick(-2, 40)};
    auto toSurface = [](const TDeviceContext& dc, TPoint logical) {
      return TPoint{logical.X - dc.WindowOrigin().X + dc.DeviceOrigin().X,
                    logical.Y - dc.WindowOrigin().Y + dc.DeviceOrigin().Y};
    };
    const auto writes = ReferenceWrites(targetPlane, TRect::FromSize(toSurface(target, destination), size), sourcePlane,
                                        toSurface(source, from));
    std::vector<std::vector<uint32_t>> expected;
    for (std::span<uint32_t> memory : memories) expected.emplace_back(memory.begin(), memory.end());
    for (const auto& [address, value] : writes) {
      for (size_t i = 0; i < memories.size(); ++i)
        if (address >= memories[i].data() && address < memories[i].data() + memories[i].size())
          expected[i][size_t(address - memories[i].data())] = value;
    }
    if (source.Window() == 0 && Pick(0, 1) == 0) {
      target.TransferBlock(destination, size, sourcePlane.Pixels, toSurface(source, from));
    } else {
      target.TransferBlock(destination, size, source, from);
    }
    for (size_t i = 0; i < memories.size(); ++i)
      ASSERT_EQ(std::vector<uint32_t>(memories[i].begin(), memories[i].end()), expected[i])
          << "round " << round << ", memory " << i;
  }
};

TEST_F(BlockTransfer, RowCopiesGiveWhatThePixelByPixelReferenceGives) {
  for (uint32_t round = 0; round < 3000; ++round) {
    TSharedMemory memory(Random), elsewhere(Random);
    const TPixelView targetView = RandomView(memory);
    const int kind = Pick(0, 3);  // 0: another view of the memory, 1: the same view, 2: the same context, 3: elsewhere
    const TPixelView sourceView = kind == 1 || kind == 2 ? targetView : RandomView(kind == 3 ? elsewhere : memory);
    auto target = TDeviceContext::ForPixels(targetView);
    auto other = TDeviceContext::ForPixels(sourceView);
    TDeviceContext& source = kind == 2 ? *target : *other;
    TPlane targetPlane{targetView, {}, TRegion(targetView.Bounds())};
    TPlane sourcePlane{sourceView, {}, TRegion(sourceView.Bounds())};
    Dress(*target, targetPlane.Drawable);
    if (kind != 2) Dress(source, sourcePlane.Drawable);  // the source's clip plays no part
    CheckOneTransfer(*target, targetPlane, source, sourcePlane, {memory.Words, elsewhere.Words}, round);
  }
}

// A context copying onto itself by a pixel in each direction, over top-down and bottom-up rows: the
// cases where copying row after row in place would read what it has just written.
TEST_F(BlockTransfer, ACopyOntoItselfReadsEverySourceBeforeWriting) {
  struct TCase {
    TPoint Shift;
    bool BottomUp;
  };
  const TCase cases[] = {{{0, 1}, false}, {{0, -1}, false}, {{1, 0}, false}, {{-1, 0}, false},
                         {{0, 1}, true},  {{0, -1}, true},  {{1, 0}, true},  {{-1, 0}, true}};
  for (const TCase& c : cases) {
    TSharedMemory memory(Random);
    const TPixelView view = memory.View(7, 9, 6, 11, c.BottomUp);
    auto dc = TDeviceContext::ForPixels(view);
    const TPlane plane{view, {}, TRegion(view.Bounds())};
    const auto writes = ReferenceWrites(plane, {1, 1, 8, 5}, plane, {1 + c.Shift.X, 1 + c.Shift.Y});
    std::vector<uint32_t> expected = memory.Words;
    for (const auto& [address, value] : writes) expected[size_t(address - memory.Words.data())] = value;
    dc->TransferBlock({1, 1}, {7, 4}, *dc, {1 + c.Shift.X, 1 + c.Shift.Y});
    EXPECT_EQ(memory.Words, expected) << c.Shift.X << "," << c.Shift.Y << (c.BottomUp ? " bottom-up" : "");
  }
}

// Windows draw into their native window's surface, where the screen shows them, limited by what of them
// shows (their children clip them here); a window copies from itself or from a bitmap.
TEST_F(BlockTransfer, WindowsGiveWhatTheReferenceGivesInTheirSurface) {
  for (uint32_t round = 0; round < 600; ++round) {
    const TRect bounds = TRect::FromSize({Pick(-10, 40), Pick(-10, 40)}, {Pick(1, 40), Pick(1, 40)});
    const TWindowHandle window = CreateWindowHandle({0, bounds, wsVisible | wsClipChildren, nullptr, nullptr});
    CreateWindowHandle({window, TRect::FromSize({Pick(-5, 30), Pick(-5, 30)}, {Pick(1, 15), Pick(1, 15)}), wsVisible,
                        nullptr, nullptr});
    const TPixelView surface = Backend->NativeSurface(window);
    ASSERT_EQ(surface.Stride, int64_t{surface.Width} * 4) << "rows one after the other";
    const std::span<uint32_t> surfaceWords(surface.Bits, size_t(surface.Width) * size_t(surface.Height));
    for (uint32_t& word : surfaceWords) word = static_cast<uint32_t>(Random());
    TSharedMemory memory(Random);
    const TPixelView bitmap = RandomView(memory);
    auto target = TDeviceContext::ForWindow(window);
    auto bitmapContext = TDeviceContext::ForPixels(bitmap);
    TPlane targetPlane{surface, bounds.TopLeft(), {}};
    target->ReadSystemRegion(targetPlane.Drawable);
    const bool fromItself = Pick(0, 1) == 0;
    TPlane sourcePlane = fromItself ? targetPlane : TPlane{bitmap, {}, TRegion(bitmap.Bounds())};
    Dress(*target, targetPlane.Drawable);
    if (!fromItself) Dress(*bitmapContext, sourcePlane.Drawable);
    CheckOneTransfer(*target, targetPlane, fromItself ? *target : *bitmapContext, sourcePlane,
                     {surfaceWords, memory.Words}, round);
    DestroyWindowHandle(window);
  }
}

}  // namespace
}  // namespace platformtest

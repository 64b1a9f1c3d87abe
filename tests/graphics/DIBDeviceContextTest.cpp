#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/core/DeviceContexts.h"
#include "platform/core/Regions.h"
#include "src/graphics/DIBmp.h"

namespace graphicstest {
namespace {

using Platform::TDeviceContext;
using Platform::TPoint;
using Platform::TRect;
using Platform::TRegion;

constexpr int32_t Red = 0x0000FF;  // a platform colour
constexpr uint32_t OpaqueRed = 0xFFFF0000u;

// The clip region a context holds, as its rectangles; none when it holds no region.
std::vector<TRect> ClipOf(const TDeviceContext& dc) {
  TRegion clip;
  if (!dc.ReadClipRegion(clip)) return {};
  return clip.Rects();
}

// Paint code sets the bitmap's context's window origin and clip in one step and draws through it in the
// next, the drawing origin of the bitmap apart.
TEST(DIBDeviceContext, DrawsIntoTheStoreAndKeepsItsOriginAndClipBetweenRequests) {
  TDIB dib(20, 10);
  dib.MoveOrigin(3, 2);
  TDeviceContext* dc = dib.DC();
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(TDeviceContext::FromHandle(dc->Handle()), dc);
  dc->SetWindowOrigin({-4, -1});
  dc->IntersectClipRect({0, 0, 10, 5});
  EXPECT_EQ(dib.DC(), dc) << "the same context, asked again";
  EXPECT_EQ(dib.DC()->WindowOrigin(), (TPoint{-4, -1}));
  dib.DC()->FillSolidRect({-4, -1, 100, 100}, Red);
  // Logical (0, 0) of the context is store pixel (4, 1), the bitmap's logical (1, -1).
  EXPECT_EQ(dib.GetPixel(1, -1), OpaqueRed);
  EXPECT_EQ(dib.GetPixel(10, 3), OpaqueRed) << "store pixel (13, 5), the clip's last";
  EXPECT_EQ(dib.GetPixel(11, 3), 0u) << "outside the clip";
  EXPECT_EQ(dib.GetPixel(0, -1), 0u);
  EXPECT_EQ(dib.GetPixel(1, -2), 0u);
}

TEST(DIBDeviceContext, FollowsTheBitmapToANewStoreWithItsOriginAndClip) {
  TDIB dib(8, 8);
  dib.DC()->SetWindowOrigin({1, 1});
  const TRegion clip(TRect{0, 0, 30, 30});
  dib.DC()->SelectClipRegion(&clip);
  dib.SetSize(40, 40, 32);
  ASSERT_TRUE(dib.HasDC());
  EXPECT_EQ(dib.DC()->WindowOrigin(), (TPoint{1, 1}));
  EXPECT_EQ(ClipOf(*dib.DC()), (std::vector<TRect>{{0, 0, 30, 30}}));
  dib.DC()->FillSolidRect({25, 25, 26, 26}, Red);
  EXPECT_EQ(dib.GetPixel(24, 24), OpaqueRed) << "in the new, larger pixels";

  struct TCase {
    const char* What;
    void (*Change)(TDIB&);
  };
  const TCase gone[] = {
      {"cleared", [](TDIB& d) { d.Clear(); }},
      {"made 24-bit", [](TDIB& d) { d.SetBitCount(24); }},
  };
  for (const TCase& c : gone) {
    TDIB changing(4, 4);
    changing.DC();
    c.Change(changing);
    EXPECT_FALSE(changing.HasDC()) << c.What;
    EXPECT_EQ(changing.DC(), nullptr) << c.What;
  }
}

// Scratch bitmaps go from paint to paint: each user finds the context as a new one, over the pixels of
// the size it asked for.
TEST(DIBDeviceContext, AScratchBitmapsContextComesFreshAndFollowsItsResize) {
  DIBmp::Initialization();
  TDIB* first = GetScratchDIB(50, 50, false);
  TDeviceContext* dc = first->DC();
  dc->SetWindowOrigin({7, 7});
  dc->IntersectClipRect({0, 0, 8, 8});
  ReleaseScratchDIB(first);
  TDIB* reused = GetScratchDIB(10, 10, false);
  ASSERT_EQ(reused, first);
  EXPECT_EQ(reused->DC(), dc) << "the same bitmap keeps its context";
  EXPECT_EQ(dc->WindowOrigin(), (TPoint{0, 0}));
  EXPECT_TRUE(ClipOf(*dc).empty());
  ReleaseScratchDIB(reused);

  TDIB* grown = GetScratchDIB(80, 60, false);
  ASSERT_EQ(grown, first);
  grown->DC()->FillSolidRect({79, 59, 80, 60}, Red);
  EXPECT_EQ(grown->GetPixel(79, 59), OpaqueRed) << "the context reaches the grown pixels";
  ReleaseScratchDIB(grown);
  DIBmp::Finalization();
}

TEST(DIBDeviceContext, DrawingThroughItChangesNoBitmapSharingTheStore) {
  TDIB original(4, 4);
  TDIB shared;
  shared.Assign(&original);
  shared.MoveOrigin(1, 1);
  shared.SetClipRect({0, 0, 2, 2});
  shared.DC()->FillSolidRect({0, 0, 4, 4}, Red);
  EXPECT_EQ(shared.GetPixel(-1, -1), OpaqueRed);
  EXPECT_EQ(original.GetPixel(0, 0), 0u);
  EXPECT_EQ(shared.ClipRect(), (TRect{0, 0, 2, 2})) << "its own copy, nothing else changed";
  EXPECT_EQ(shared.OriginX(), 1);
}

TEST(DIBDeviceContext, ABitmapOverCallersMemoryDrawsThere) {
  std::vector<uint32_t> memory(6 * 3, 0);
  auto dib = TDIB::CreateOnMemory(memory.data(), 6, 3, 6 * 4, 32);
  dib->DC()->FillSolidRect({5, 2, 6, 3}, Red);
  EXPECT_EQ(memory.back(), OpaqueRed);
  EXPECT_EQ(TDIB().DC(), nullptr) << "an empty bitmap has none";
}

}  // namespace
}  // namespace graphicstest

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>

#include "platform/core/Geometry.h"
#include "tests/platform/GeometryPrint.h"

namespace {

using namespace Platform;

constexpr int32_t Min = std::numeric_limits<int32_t>::min();
constexpr int32_t Max = std::numeric_limits<int32_t>::max();
// What an invalidation of "everything" passes.
constexpr TRect Everything{-2147483647, -2147483647, 2147483647, 2147483647};

struct TPairCase {
  const char* Name;
  TRect A, B, Expected;
};

TEST(RectOperations, IntersectionKeepsTheCommonPixelsAndZeroesEmptyResults) {
  const TPairCase cases[] = {
      {"overlap", {0, 0, 10, 10}, {5, 3, 15, 8}, {5, 3, 10, 8}},
      {"containment", {0, 0, 10, 10}, {2, 2, 4, 4}, {2, 2, 4, 4}},
      {"edges touch", {0, 0, 10, 10}, {10, 0, 20, 10}, {}},
      {"disjoint", {0, 0, 10, 10}, {20, 20, 30, 30}, {}},
      {"empty input", {0, 0, 10, 10}, {3, 3, 3, 8}, {}},
      {"inverted input", {0, 0, 10, 10}, {8, 8, 2, 2}, {}},
      {"everything", Everything, {-5, 7, 40, 9}, {-5, 7, 40, 9}},
  };
  for (const TPairCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(IntersectRect(c.A, c.B), c.Expected);
    EXPECT_EQ(IntersectRect(c.B, c.A), c.Expected);
  }
}

TEST(RectOperations, UnionIgnoresEmptyInputs) {
  const TPairCase cases[] = {
      {"disjoint", {0, 0, 2, 2}, {5, 6, 7, 8}, {0, 0, 7, 8}},
      {"containment", {0, 0, 10, 10}, {2, 2, 4, 4}, {0, 0, 10, 10}},
      {"empty far away", {0, 0, 2, 2}, {-100, -100, -100, 50}, {0, 0, 2, 2}},
      {"inverted far away", {0, 0, 2, 2}, {100, 100, 50, 50}, {0, 0, 2, 2}},
      {"children's extents start", {Max, Max, 0, 0}, {3, 4, 5, 6}, {3, 4, 5, 6}},
      {"both empty", {4, 4, 4, 9}, {1, 1, 0, 0}, {}},
  };
  for (const TPairCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(UnionRect(c.A, c.B), c.Expected);
    EXPECT_EQ(UnionRect(c.B, c.A), c.Expected);
  }
}

TEST(RectOperations, PointsOnTheRightAndBottomEdgesAreOutside) {
  struct TCase {
    TRect Rect;
    TPoint Point;
    bool Inside;
  };
  const TCase cases[] = {
      {{0, 0, 10, 5}, {0, 0}, true},           {{0, 0, 10, 5}, {9, 4}, true},
      {{0, 0, 10, 5}, {10, 4}, false},         {{0, 0, 10, 5}, {9, 5}, false},
      {{0, 0, 10, 5}, {-1, 2}, false},         {{0, 0, 10, 5}, {3, -1}, false},
      {{4, 4, 4, 9}, {4, 5}, false},           {{Min, Min, Max, Max}, {Min, Min}, true},
      {{Min, Min, Max, Max}, {Max, 0}, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Rect) + " " + testing::PrintToString(c.Point));
    EXPECT_EQ(PtInRect(c.Rect, c.Point), c.Inside);
  }
}

TEST(RectOperations, MovingAndGrowingStopAtTheCoordinateLimits) {
  struct TCase {
    const char* Name;
    TRect Rect;
    int32_t DX, DY;
    TRect Offset, Inflated;
  };
  const TCase cases[] = {
      {"ordinary", {0, 0, 10, 10}, 3, -2, {3, -2, 13, 8}, {-3, 2, 13, 8}},
      {"shrink past itself", {0, 0, 10, 10}, -6, 0, {-6, 0, 4, 10}, {6, 0, 4, 10}},
      {"near the top", {Max - 4, 0, Max - 1, 1}, 10, 0, {Max, 0, Max, 1}, {Max - 14, 0, Max, 1}},
      {"near the bottom", {Min + 1, 0, Min + 4, 1}, -10, 0, {Min, 0, Min, 1}, {Min + 11, 0, Min, 1}},
      {"everything", Everything, 1, -1, {-2147483646, Min, Max, 2147483646}, {Min, -2147483646, Max, 2147483646}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(OffsetRect(c.Rect, c.DX, c.DY), c.Offset);
    EXPECT_EQ(InflateRect(c.Rect, c.DX, c.DY), c.Inflated);
  }
}

TEST(RectOperations, SizesAndOrigins) {
  EXPECT_EQ(TRect::FromSize({-3, 4}, {10, 20}), (TRect{-3, 4, 7, 24}));
  EXPECT_EQ(TRect::FromSize({Max - 1, 0}, {5, 1}), (TRect{Max - 1, 0, Max, 1}));
  EXPECT_EQ((TRect{-3, 4, 7, 24}).TopLeft(), (TPoint{-3, 4}));

  struct TCase {
    TRect Rect;
    int32_t Width, Height;
  };
  const TCase cases[] = {{{-3, 4, 7, 24}, 10, 20}, {{5, 5, 2, 1}, -3, -4}, {Everything, Max, Max}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Rect));
    EXPECT_EQ(c.Rect.Width(), c.Width);
    EXPECT_EQ(c.Rect.Height(), c.Height);
    EXPECT_EQ(IsRectEmpty(c.Rect), c.Width <= 0 || c.Height <= 0);
  }
}

// Small rectangles, empty and inverted ones included, checked pixel by pixel against what the set
// operations mean: the intersection holds the pixels of both, the union is the tightest rectangle around
// the pixels of either, and one rectangle contains another when it holds every pixel of it.
TEST(RectOperations, AgreeWithPixelSetsOnRandomRectangles) {
  constexpr int32_t Low = -2, High = 12;
  std::mt19937 random(20240611);
  const auto coordinate = [&] { return Low + static_cast<int32_t>(random() % (High - Low + 1)); };
  const auto randomRect = [&] { return TRect{coordinate(), coordinate(), coordinate(), coordinate()}; };
  for (int round = 0; round < 2000; ++round) {
    const TRect a = randomRect(), b = randomRect();
    const TRect both = IntersectRect(a, b), either = UnionRect(a, b);
    bool anyInA = false, anyInB = false, bInA = true;
    TRect tightest{Max, Max, Min, Min};
    for (int32_t y = Low; y <= High; ++y) {
      for (int32_t x = Low; x <= High; ++x) {
        const bool inA = PtInRect(a, {x, y}), inB = PtInRect(b, {x, y});
        ASSERT_EQ(PtInRect(both, {x, y}), inA && inB) << testing::PrintToString(a) << testing::PrintToString(b);
        anyInA |= inA;
        anyInB |= inB;
        bInA &= !inB || inA;
        if (inA || inB)
          tightest = {std::min(tightest.Left, x), std::min(tightest.Top, y), std::max(tightest.Right, x + 1),
                      std::max(tightest.Bottom, y + 1)};
      }
    }
    ASSERT_EQ(IsRectEmpty(a), !anyInA) << testing::PrintToString(a);
    ASSERT_EQ(either, anyInA || anyInB ? tightest : TRect{}) << testing::PrintToString(a) << testing::PrintToString(b);
    ASSERT_EQ(ContainsRect(a, b), bInA) << testing::PrintToString(a) << testing::PrintToString(b);
  }
}

}  // namespace

/*
 * Tests region arithmetic in three ways: fixed shapes with their rectangles written out, set
 * identities on coordinates near the 32-bit limits, and random operations compared with a bitmap
 * of 64 by 64 pixels. IsCanonical is the shared check that a result has the one permitted list of
 * rectangles, which is why many tests can compare Rects() exactly. In the random tests a TRegion
 * and a TPixels go through the same operations side by side, and ExpectSamePixels then compares
 * them through queries, rebuilding and moving. The random numbers come from fixed seeds, so the
 * sequence of draws is part of each test: an added or removed draw changes the shapes after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Regions.h"
#include "tests/platform/GeometryPrint.h"

namespace {

using namespace Platform;

// Both ends of the coordinate range, where adding even 1 in 32 bits can overflow.
constexpr int32_t Min = std::numeric_limits<int32_t>::min();
constexpr int32_t Max = std::numeric_limits<int32_t>::max();

// Writes into a new region, so neither source is the target. Tests of overlapping source and
// target call Combine directly instead.
TRegion Combined(const TRegion& a, const TRegion& b, TCombineMode mode) {
  TRegion result;
  result.Combine(a, b, mode);
  return result;
}

// In 64 bits from the edges, since a region may be wider than a 32-bit width can say.
int64_t Area(const TRegion& region) {
  int64_t area = 0;
  // The left operand is widened before the subtraction. From Min to Max the width is 4294967295,
  // which would overflow in 32 bits.
  for (const TRect& r : region.Rects()) area += (int64_t{r.Right} - r.Left) * (int64_t{r.Bottom} - r.Top);
  return area;
}

// Starts a new band whenever Top changes, so it depends on the rectangles of a band standing next
// to each other, as they do in a region's list.
std::vector<std::vector<TRect>> Bands(const std::vector<TRect>& rects) {
  std::vector<std::vector<TRect>> bands;
  for (const TRect& r : rects) {
    if (bands.empty() || bands.back().front().Top != r.Top) bands.emplace_back();
    bands.back().push_back(r);
  }
  return bands;
}

bool SameSpans(const std::vector<TRect>& upper, const std::vector<TRect>& lower) {
  // The form of std::equal with four iterators returns false when the counts differ, so bands with
  // different numbers of pieces are never read past their end.
  return std::equal(upper.begin(), upper.end(), lower.begin(), lower.end(),
                    [](const TRect& u, const TRect& l) { return u.Left == l.Left && u.Right == l.Right; });
}

// The form the header promises: non-empty, non-overlapping rectangles inside the bounding box, in bands
// from top to bottom, left to right within a band, with no two pieces of a band touching and no two
// touching bands alike (either would have been merged). The kind follows from the count.
testing::AssertionResult IsCanonical(const TRegion& region) {
  const std::vector<TRect> rects = region.Rects();
  const std::string shown = testing::PrintToString(rects);
  const TRegionKind kind = rects.empty() ? rkNull : rects.size() == 1 ? rkSimple : rkComplex;
  if (region.Kind() != kind || region.IsEmpty() != rects.empty())
    return testing::AssertionFailure() << "kind of " << shown;
  // Starts as an empty rectangle that must not count towards the union; otherwise the hull would
  // be stretched to (0, 0).
  TRect hull{};
  for (size_t i = 0; i < rects.size(); ++i) {
    if (IsRectEmpty(rects[i])) return testing::AssertionFailure() << "empty piece in " << shown;
    // A rectangle cut to the bounding box stays the same only if it lay wholly inside.
    if (IntersectRect(rects[i], region.BoundingBox()) != rects[i])
      return testing::AssertionFailure() << "piece outside the bounding box in " << shown;
    // Compares each piece with those before it, so each pair is checked once.
    for (size_t j = 0; j < i; ++j) {
      if (!IsRectEmpty(IntersectRect(rects[i], rects[j]))) return testing::AssertionFailure() << "overlap in " << shown;
    }
    hull = UnionRect(hull, rects[i]);
  }
  // The pieces were already found inside the box. Equality with their hull adds that the box is no
  // larger than needed.
  if (hull != region.BoundingBox()) return testing::AssertionFailure() << "loose bounding box for " << shown;
  const auto bands = Bands(rects);
  for (size_t b = 0; b < bands.size(); ++b) {
    const std::vector<TRect>& band = bands[b];
    for (size_t i = 1; i < band.size(); ++i) {
      // Using <= also rejects pieces that merely touch: {0, 0, 5, 5} followed by {5, 0, 10, 5}
      // should have been the single piece {0, 0, 10, 5}.
      if (band[i].Bottom != band[0].Bottom || band[i].Left <= band[i - 1].Right)
        return testing::AssertionFailure() << "band out of order or unmerged in " << shown;
    }
    if (b == 0) continue;
    const std::vector<TRect>& above = bands[b - 1];
    if (band[0].Top < above[0].Bottom) return testing::AssertionFailure() << "bands overlap in " << shown;
    // Alike bands are allowed when a gap of rows lies between them; only touching ones could have
    // been merged.
    if (band[0].Top == above[0].Bottom && SameSpans(above, band))
      return testing::AssertionFailure() << "alike bands not merged in " << shown;
  }
  return testing::AssertionSuccess();
}

TEST(RegionConstruction, EmptyAndInvertedRectanglesHoldNothing) {
  for (const TRegion& region : {TRegion(), TRegion(TRect{4, 4, 4, 9}), TRegion(TRect{9, 9, 2, 2}), RegionOf({}),
                                RegionOf({{1, 1, 1, 5}, {6, 6, 3, 3}})}) {
    EXPECT_TRUE(region.IsEmpty());
    EXPECT_EQ(region.Kind(), rkNull);
    EXPECT_EQ(region.BoundingBox(), TRect{});
    EXPECT_TRUE(region.Rects().empty());
    EXPECT_EQ(region, TRegion());
  }
}

TEST(RegionConstruction, ListOfRectanglesIsTheirUnion) {
  const TRegion listed = RegionOf({{0, 0, 4, 4}, {2, 2, 6, 6}, {5, 5, 5, 9}, {2, 2, 3, 3}});
  EXPECT_EQ(listed, Combined(TRegion(TRect{0, 0, 4, 4}), TRegion(TRect{2, 2, 6, 6}), cmOr));
  // The squares share rows 2 to 4, which gives three bands: 0 to 4 wide, then 0 to 6, then 2 to 6.
  // The empty rectangle and the one already covered leave no trace.
  EXPECT_EQ(listed.Rects(), (std::vector<TRect>{{0, 0, 4, 2}, {0, 2, 6, 4}, {2, 4, 6, 6}}));
  EXPECT_TRUE(IsCanonical(listed));
}

// Pieces are given as lists of rectangles so that the second operand can itself be complex.
struct TShapeCase {
  const char* Name;
  std::vector<TRect> A, B;
  TCombineMode Mode;
  // Compared with Rects() as a list, so the order matters: top to bottom, then left to right.
  std::vector<TRect> Expected;
};

TEST(RegionShapes, CombinationsGiveTheirCanonicalRectangles) {
  const TRect square{0, 0, 10, 10};
  // A square of 10 with the pixels 3 to 6 cut out both ways: a full band, a band split around the
  // hole, and another full band.
  const std::vector<TRect> holed{{0, 0, 10, 3}, {0, 3, 3, 6}, {6, 3, 10, 6}, {0, 6, 10, 10}};
  // Bands are cut wherever the spans of a row change. In "bar beside a taller bar" the second bar
  // covers only rows 2 to 4, so the first one comes out in three pieces: rows 0 to 2, 2 to 4 and 4
  // to 6.
  const TShapeCase cases[] = {
      {"rectangle with a hole", {square}, {{3, 3, 6, 6}}, cmDiff, holed},
      {"hole filled again", holed, {{3, 3, 6, 6}}, cmOr, {square}},
      {"side by side merge", {{0, 0, 5, 5}}, {{5, 0, 10, 5}}, cmOr, {{0, 0, 10, 5}}},
      {"stacked merge", {{0, 0, 5, 5}}, {{0, 5, 5, 10}}, cmOr, {{0, 0, 5, 10}}},
      {"corners touch", {{0, 0, 5, 5}}, {{5, 5, 10, 10}}, cmOr, {{0, 0, 5, 5}, {5, 5, 10, 10}}},
      {"L shape", {{0, 0, 10, 4}}, {{0, 0, 4, 10}}, cmOr, {{0, 0, 10, 4}, {0, 4, 4, 10}}},
      {"bar beside a taller bar",
       {{0, 0, 3, 6}},
       {{6, 2, 9, 4}},
       cmOr,
       {{0, 0, 3, 2}, {0, 2, 3, 4}, {6, 2, 9, 4}, {0, 4, 3, 6}}},
      {"cut in two", {{0, 0, 10, 3}}, {{4, -1, 6, 9}}, cmDiff, {{0, 0, 4, 3}, {6, 0, 10, 3}}},
      {"frame and its inside", holed, {{2, 2, 7, 7}}, cmAnd, {{2, 2, 7, 3}, {2, 3, 3, 6}, {6, 3, 7, 6}, {2, 6, 7, 7}}},
      {"disjoint intersection", {square}, {{20, 0, 30, 10}}, cmAnd, {}},
      {"touching intersection", {square}, {{10, 0, 30, 10}}, cmAnd, {}},
      {"covered difference", {square}, {{-1, -1, 11, 11}}, cmDiff, {}},
      {"hole against the hole", {{3, 3, 6, 6}}, holed, cmAnd, {}},
      {"copy ignores the second", holed, {square}, cmCopy, holed},
  };
  for (const TShapeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TRegion result;
    const TRegionKind kind = result.Combine(TRegion(c.A), TRegion(c.B), c.Mode);
    EXPECT_EQ(result.Rects(), c.Expected);
    EXPECT_EQ(kind, result.Kind());
    EXPECT_TRUE(IsCanonical(result));
  }
}

TEST(RegionShapes, SamePixelsCompareEqualWhateverTheOrderOfConstruction) {
  std::vector<TRect> pieces{{0, 0, 6, 2}, {4, 1, 9, 7}, {0, 5, 3, 9}, {2, 2, 5, 6}};
  const TRegion first(pieces);
  // std::next_permutation stops after the last order, so it has to start from the sorted one. Two
  // pieces share Left 0 and count as equal here, which leaves 12 orders to try instead of 24.
  std::sort(pieces.begin(), pieces.end(), [](const TRect& a, const TRect& b) { return a.Left < b.Left; });
  do {
    TRegion unioned;
    for (const TRect& piece : pieces) unioned.Combine(unioned, TRegion(piece), cmOr);
    EXPECT_EQ(unioned, first);
    EXPECT_EQ(unioned.Rects(), first.Rects());
  } while (std::next_permutation(pieces.begin(), pieces.end(),
                                 [](const TRect& a, const TRect& b) { return a.Left < b.Left; }));

  const TRegion cutter(TRect{1, 1, 5, 8});
  TRegion rejoined = Combined(first, cutter, cmDiff);
  // What the cutter removed is added back: (first - cutter) or (first and cutter) has to be first
  // again, although its pieces were cut along new edges.
  rejoined.Combine(rejoined, Combined(first, cutter, cmAnd), cmOr);
  EXPECT_EQ(rejoined, first);
  // A single missing pixel, (8, 6), is enough to make regions unequal.
  EXPECT_NE(Combined(first, TRegion(TRect{8, 6, 9, 7}), cmDiff), first);
}

TEST(RegionShapes, CombineMayWriteOverEitherSource) {
  const TRegion a = RegionOf({{0, 0, 10, 10}, {12, 0, 14, 4}});
  const TRegion b(TRect{5, 5, 20, 20});
  TRegion target = a;
  // The target is the region being subtracted, so its old contents must be read completely before
  // the result replaces them.
  target.Combine(b, target, cmDiff);
  EXPECT_EQ(target, Combined(b, a, cmDiff));
  target = a;
  EXPECT_EQ(target.Combine(target, target, cmOr), rkComplex);
  EXPECT_EQ(target, a);
  // Here all three regions are the same object: the union above keeps it as it was, the difference
  // empties it.
  EXPECT_EQ(target.Combine(target, target, cmDiff), rkNull);
}

TEST(RegionValue, CopiesAreIndependentAndMovedFromRegionsAreEmpty) {
  const TRegion holed = Combined(TRegion(TRect{0, 0, 10, 10}), TRegion(TRect{3, 3, 6, 6}), cmDiff);
  TRegion copy = holed;
  copy.Offset(1, 1);
  EXPECT_NE(copy, holed);
  EXPECT_EQ(holed.BoundingBox(), (TRect{0, 0, 10, 10}));

  TRegion moved = std::move(copy);
  EXPECT_EQ(moved.BoundingBox(), (TRect{1, 1, 11, 11}));
  EXPECT_TRUE(copy.IsEmpty());
  // A moved-from region is an ordinary empty one and can be used again, even as source and target
  // at once.
  copy.Combine(copy, holed, cmOr);
  EXPECT_EQ(copy, holed);

  copy = moved;
  EXPECT_EQ(copy, moved);
  // Through this alias the next two lines assign the region to itself, once by copy and once by
  // move. Both must keep its value.
  TRegion& self = copy;
  copy = self;
  copy = std::move(self);
  EXPECT_EQ(copy, moved);
}

TEST(RegionQueries, PointsAndRectanglesAgainstARegionWithAHole) {
  const TRegion holed = Combined(TRegion(TRect{0, 0, 10, 10}), TRegion(TRect{3, 3, 6, 6}), cmDiff);
  struct TPointCase {
    TPoint Point;
    bool Inside;
  };
  // Left and top edges belong to a region, right and bottom edges do not: (9, 9) is inside and
  // (10, 5) is not. The hole follows the same rule, so (3, 3) is out and (6, 5) is in again.
  for (const TPointCase& c :
       {TPointCase{{0, 0}, true}, TPointCase{{9, 9}, true}, TPointCase{{10, 5}, false}, TPointCase{{3, 3}, false},
        TPointCase{{5, 5}, false}, TPointCase{{6, 5}, true}, TPointCase{{2, 5}, true}, TPointCase{{-1, 0}, false}}) {
    SCOPED_TRACE(testing::PrintToString(c.Point));
    EXPECT_EQ(holed.Contains(c.Point), c.Inside);
  }

  struct TRectCase {
    const char* Name;
    TRect Rect;
    bool Intersects, Contains;
  };
  // Rectangles without pixels, inverted ones included, intersect nothing yet count as contained,
  // as the empty set is part of every set. That holds for the empty region too.
  const TRectCase cases[] = {
      {"in the hole", {3, 3, 6, 6}, false, false}, {"across the hole", {2, 2, 7, 7}, true, false},
      {"in the frame", {0, 0, 10, 3}, true, true}, {"frame corner", {6, 6, 10, 10}, true, true},
      {"overhanging", {8, 0, 12, 3}, true, false}, {"beside", {10, 0, 12, 10}, false, false},
      {"empty inside", {1, 1, 1, 5}, false, true}, {"inverted", {9, 9, 0, 0}, false, true},
  };
  for (const TRectCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(holed.Intersects(c.Rect), c.Intersects);
    EXPECT_EQ(holed.ContainsRect(c.Rect), c.Contains);
  }
  EXPECT_TRUE(TRegion().ContainsRect({5, 5, 5, 5}));
  EXPECT_FALSE(TRegion().Intersects({0, 0, 1, 1}));
}

TEST(RegionOffset, MovingBackRestoresTheRegion) {
  const TRegion shape = RegionOf({{0, 0, 10, 3}, {0, 3, 3, 6}, {6, 3, 10, 6}, {-4, 6, 10, 10}});
  // The offsets are large but keep the shape within the limits: its right edge 10 goes to Max - 10
  // and its top 0 to Min + 20. Nothing is cut off, so moving back can restore it, and both offsets
  // can be negated in 32 bits.
  for (const auto& [dx, dy] :
       {std::pair{0, 0}, std::pair{5, -7}, std::pair{-1000000, 1000000}, std::pair{Max - 20, Min + 20}}) {
    SCOPED_TRACE(std::to_string(dx) + ", " + std::to_string(dy));
    TRegion moved = shape;
    EXPECT_EQ(moved.Offset(dx, dy), rkComplex);
    EXPECT_EQ(moved.BoundingBox(), OffsetRect(shape.BoundingBox(), dx, dy));
    EXPECT_EQ(Area(moved), Area(shape));
    moved.Offset(-dx, -dy);
    EXPECT_EQ(moved, shape);
  }
}

TEST(RegionOffset, PixelsPushedPastTheCoordinateLimitsAreDropped) {
  struct TCase {
    const char* Name;
    TRect Start;
    int32_t DX, DY;
    TRect Expected;
  };
  // Edges that leave the range are cut at its limit, not wrapped. Moving {Max - 10, 0, Max, 10} by
  // 5 puts the left edge at Max - 5 while the right stays at Max, so half the width is left;
  // moving it by 20 leaves nothing.
  const TCase cases[] = {
      {"partly past the right", {Max - 10, 0, Max, 10}, 5, 0, {Max - 5, 0, Max, 10}},
      {"wholly past the right", {Max - 10, 0, Max, 10}, 20, 0, {}},
      {"partly past the top", {0, Min, 10, Min + 10}, 0, -4, {0, Min, 10, Min + 6}},
      {"everything moved right", {Min, Min, Max, Max}, 1, 0, {Min + 1, Min, Max, Max}},
      {"everything moved up", {Min, Min, Max, Max}, 0, -1, {Min, Min, Max, Max - 1}},
      {"by the lowest offset", {0, 0, 10, 10}, Min, 0, {Min, 0, Min + 10, 10}},
      {"by the highest offset", {-10, 0, 10, 10}, Max, 0, {Max - 10, 0, Max, 10}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TRegion region(c.Start);
    region.Offset(c.DX, c.DY);
    EXPECT_EQ(region.BoundingBox(), c.Expected);
    EXPECT_EQ(region.Kind(), IsRectEmpty(c.Expected) ? rkNull : rkSimple);
  }
}

// Plain `random() % n` rather than the standard distributions, whose results differ between libraries:
// a seed gives the same shapes everywhere.
class TRandom {
 public:
  explicit TRandom(uint32_t seed) : FEngine(seed) {}
  int32_t Between(int32_t low, int32_t high) {
    // Both ends are included, hence the + 1. For -3 to 24 the remainder runs over 28 values, 0 to
    // 27, and is added to -3. The span is taken in 64 bits because it may exceed what 32 bits
    // hold.
    return static_cast<int32_t>(low + int64_t(FEngine() % (uint64_t(int64_t{high} - low) + 1)));
  }

 private:
  std::mt19937 FEngine;
};

// Regions far apart from each other and near the coordinate limits, where no bitmap can follow: the
// invariants hold whatever the coordinates.
TEST(RegionInvariants, AreasAddUpAndPiecesPartitionTheWhole) {
  TRandom random(7);
  // A third of the coordinates lie near the lower limit, a third in the wide middle and a third
  // near the upper limit.
  const auto coordinate = [&] {
    switch (random.Between(0, 2)) {
      case 0:
        return random.Between(Min, Min + 1000);
      case 1:
        return random.Between(-1000000000, 1000000000);
      default:
        return random.Between(Max - 1000, Max);
    }
  };
  const auto randomRegion = [&] {
    std::vector<TRect> rects(static_cast<size_t>(random.Between(1, 6)));
    for (TRect& r : rects) {
      const int32_t x = coordinate(), y = coordinate();
      // Sums past the limit are cut to it, so a rectangle starting near Max can be thin or empty.
      // Braced values are evaluated left to right, which fixes the order of the two draws.
      r = {x, y, SaturateToInt32(int64_t{x} + random.Between(0, 1 << 30)),
           SaturateToInt32(int64_t{y} + random.Between(0, 1 << 30))};
    }
    return TRegion(rects);
  };
  for (int round = 0; round < 300; ++round) {
    const TRegion a = randomRegion(), b = randomRegion();
    const TRegion both = Combined(a, b, cmAnd), either = Combined(a, b, cmOr), onlyA = Combined(a, b, cmDiff);
    for (const TRegion* result : {&a, &both, &either, &onlyA}) ASSERT_TRUE(IsCanonical(*result));
    // Pixels in both regions are counted twice on the right, and once in each term on the left.
    EXPECT_EQ(Area(either) + Area(both), Area(a) + Area(b));
    EXPECT_TRUE(Combined(onlyA, both, cmAnd).IsEmpty());
    // Together with the empty intersection above, this shows that the difference and the
    // intersection split a into two parts without loss or overlap.
    EXPECT_EQ(Combined(onlyA, both, cmOr), a);
    EXPECT_EQ(Area(onlyA) + Area(both), Area(a));
  }
}

// The reference: one boolean per pixel of a small grid, with the set operations spelled out.
constexpr int32_t Grid = 64;

struct TPixels {
  std::bitset<Grid * Grid> Bits;

  // Pixels outside the grid read as clear instead of indexing out of range. The loops that look
  // one pixel past an edge count on it.
  bool At(TPoint p) const { return p.X >= 0 && p.X < Grid && p.Y >= 0 && p.Y < Grid && Bits[p.Y * Grid + p.X]; }

  void Fill(const TRect& rect) {
    // The limits are cut to the grid, and an empty or inverted rectangle never enters the loops.
    for (int32_t y = std::max(rect.Top, 0); y < std::min(rect.Bottom, Grid); ++y) {
      for (int32_t x = std::max(rect.Left, 0); x < std::min(rect.Right, Grid); ++x) Bits[y * Grid + x] = true;
    }
  }

  static TPixels Combined(const TPixels& a, const TPixels& b, TCombineMode mode) {
    switch (mode) {
      case cmAnd:
        return {a.Bits & b.Bits};
      case cmOr:
        return {a.Bits | b.Bits};
      case cmDiff:
        return {a.Bits & ~b.Bits};
      case cmCopy:
        break;
    }
    // Reached for cmCopy, which takes the first operand and ignores the second.
    return a;
  }

  TRect BoundingBox() const {
    TRect box{};
    for (int32_t y = 0; y < Grid; ++y) {
      for (int32_t x = 0; x < Grid; ++x) {
        if (At({x, y})) box = UnionRect(box, {x, y, x + 1, y + 1});
      }
    }
    return box;
  }

  // Any pixel of the rectangle, or all of them (true for none at all).
  bool AnyIn(const TRect& rect) const { return CountIn(rect) > 0; }
  bool AllIn(const TRect& rect) const {
    return IsRectEmpty(rect) || CountIn(rect) == int64_t{rect.Width()} * rect.Height();
  }

  // Counts pixel by pixel, and those off the grid add nothing. A rectangle that sticks out
  // therefore falls short of its own area and fails AllIn.
  int64_t CountIn(const TRect& rect) const {
    int64_t count = 0;
    for (int32_t y = rect.Top; y < rect.Bottom; ++y) {
      for (int32_t x = rect.Left; x < rect.Right; ++x) count += At({x, y});
    }
    return count;
  }

  // One rectangle per run of set pixels in a row: a construction history nothing like the operations'.
  std::vector<TRect> RowRuns() const {
    std::vector<TRect> runs;
    for (int32_t y = 0; y < Grid; ++y) {
      for (int32_t x = 0; x < Grid; ++x) {
        if (!At({x, y})) continue;
        // With pixels 3 to 5 set, start is 3 and x stops at 6, giving {3, y, 6, y + 1}. A run up
        // to the grid's edge ends there because At is false outside. The outer loop then skips the
        // pixel that ended the run, already known to be clear.
        const int32_t start = x;
        while (At({x, y})) ++x;
        runs.push_back({start, y, x, y + 1});
      }
    }
    return runs;
  }
};

TRect RandomGridRect(TRandom& random, int32_t margin) {
  const int32_t left = random.Between(-margin, Grid - 1 + margin), top = random.Between(-margin, Grid - 1 + margin);
  // Sizes run from -3 to 24, so some rectangles are empty or inverted on purpose.
  return {left, top, left + random.Between(-3, 24), top + random.Between(-3, 24)};
}

std::pair<TRegion, TPixels> RandomGridRegion(TRandom& random) {
  std::vector<TRect> rects(static_cast<size_t>(random.Between(1, 5)));
  TPixels pixels;
  for (TRect& rect : rects) {
    // Cut to the grid because the bitmap cannot hold pixels outside it, while the region would
    // keep them and the two would differ.
    rect = IntersectRect(RandomGridRect(random, 0), {0, 0, Grid, Grid});
    pixels.Fill(rect);
  }
  return {TRegion(rects), pixels};
}

// Its ASSERT checks only leave this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
// stop as well. It also draws from the caller's generator, which moves the sequence on for the
// next step.
void ExpectSamePixels(const TRegion& region, const TPixels& reference, TRandom& random) {
  // Goes one pixel beyond the grid on each side, where the region must hold nothing.
  for (int32_t y = -1; y <= Grid; ++y) {
    for (int32_t x = -1; x <= Grid; ++x) ASSERT_EQ(region.Contains({x, y}), reference.At({x, y})) << x << ", " << y;
  }
  ASSERT_TRUE(IsCanonical(region));
  TPixels drawn;
  for (const TRect& rect : region.Rects()) drawn.Fill(rect);
  EXPECT_EQ(drawn.Bits, reference.Bits);
  // Drawing hides a pixel that two pieces share, but the sum of the areas would count it twice.
  EXPECT_EQ(Area(region), static_cast<int64_t>(reference.Bits.count()));

  const TRect box = reference.BoundingBox();
  EXPECT_EQ(region.BoundingBox(), box);
  TPixels filledBox;
  filledBox.Fill(box);
  // A shape is a single rectangle exactly when filling its bounding box gives the same pixels.
  EXPECT_EQ(region.Kind(), reference.Bits.none() ? rkNull : filledBox.Bits == reference.Bits ? rkSimple : rkComplex);

  // The same pixels built up from strips one row high must give an equal region with the same list
  // of rectangles, whatever operations led to the original.
  const TRegion rebuilt(reference.RowRuns());
  EXPECT_EQ(region, rebuilt);
  EXPECT_EQ(region.Rects(), rebuilt.Rects());

  for (int query = 0; query < 24; ++query) {
    const TRect rect = RandomGridRect(random, 4);
    EXPECT_EQ(region.Intersects(rect), reference.AnyIn(rect)) << testing::PrintToString(rect);
    EXPECT_EQ(region.ContainsRect(rect), reference.AllIn(rect)) << testing::PrintToString(rect);
  }

  // Offsets up to 80 exceed the grid's 64, so the moved region can lie wholly clear of its old
  // place and at negative coordinates.
  const int32_t dx = random.Between(-80, 80), dy = random.Between(-80, 80);
  TRegion moved = region;
  moved.Offset(dx, dy);
  for (int32_t y = 0; y < Grid; ++y) {
    for (int32_t x = 0; x < Grid; ++x) ASSERT_EQ(moved.Contains({x + dx, y + dy}), reference.At({x, y}));
  }
  EXPECT_EQ(Area(moved), Area(region));
  // Moving an empty region must leave its box at zero instead of shifting it.
  EXPECT_EQ(moved.BoundingBox(), IsRectEmpty(box) ? TRect{} : OffsetRect(box, dx, dy));
}

TEST(RegionDifferential, EveryOperationMatchesAPixelBitmap) {
  constexpr TCombineMode Modes[] = {cmAnd, cmOr, cmDiff, cmCopy};
  for (uint32_t seed = 1; seed <= 16; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TRandom random(seed);
    TRegion region;
    TPixels reference;
    // The result of one step is an operand of the next, so shapes become more complex than a
    // single random region would be.
    for (int step = 0; step < 40; ++step) {
      auto [operand, operandPixels] = RandomGridRegion(random);
      const TCombineMode mode = Modes[random.Between(0, 3)];
      // Half of the steps put the running region second, so that it is also the subtrahend of a difference.
      const bool runningFirst = random.Between(0, 1) == 0;
      // The running region is source and target at once, in either position. The bitmap below
      // takes its operands in the same order, which matters for a difference and a copy.
      const TRegionKind kind =
          runningFirst ? region.Combine(region, operand, mode) : region.Combine(operand, region, mode);
      reference = runningFirst ? TPixels::Combined(reference, operandPixels, mode)
                               : TPixels::Combined(operandPixels, reference, mode);
      EXPECT_EQ(kind, region.Kind());
      ASSERT_NO_FATAL_FAILURE(ExpectSamePixels(region, reference, random)) << "step " << step;
    }
  }
}

// Operands of at most one rectangle, which regions answer without the library where the answer is again at
// most one rectangle: empty, touching, nested, overlapping and apart, each against the same bitmap.
TEST(RegionDifferential, RectangleOperandsMatchAPixelBitmap) {
  constexpr TCombineMode Modes[] = {cmAnd, cmOr, cmDiff, cmCopy};
  TRandom random(29);
  const auto operand = [&] {
    const TRect rect =
        random.Between(0, 5) == 0 ? TRect{} : IntersectRect(RandomGridRect(random, 0), {0, 0, Grid, Grid});
    TPixels pixels;
    pixels.Fill(rect);
    return std::pair{TRegion(rect), pixels};
  };
  for (int round = 0; round < 4000; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const auto [a, aPixels] = operand();
    const auto [b, bPixels] = operand();
    const TCombineMode mode = Modes[random.Between(0, 3)];
    // The target is a region of its own, or one of the sources.
    const int target = random.Between(0, 2);
    // Target 0 is a separate region that already holds a, so old contents must be replaced.
    // Targets 1 and 2 stand in for the first and the second source. In all three cases the answer
    // expected is a combined with b.
    TRegion result = target == 2 ? b : a;
    const TRegionKind kind = target == 0   ? result.Combine(a, b, mode)
                             : target == 1 ? result.Combine(result, b, mode)
                                           : result.Combine(a, result, mode);
    EXPECT_EQ(kind, result.Kind());
    ASSERT_NO_FATAL_FAILURE(ExpectSamePixels(result, TPixels::Combined(aPixels, bPixels, mode), random));
    // The target started as a copy of a source, so a change to it that reached a would show here.
    ASSERT_NO_FATAL_FAILURE(ExpectSamePixels(a, aPixels, random));
  }
}

}  // namespace

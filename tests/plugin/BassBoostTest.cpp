// The filter's own arithmetic, where the host's view through whole blocks cannot reach.

#include <gtest/gtest.h>

#include <cstdint>

#include "src/plugin/BassBoost.h"

namespace {

// Blocks of 2^31 frames or more hold samples beyond 32-bit positions; such a block needs 16 GB, so the
// positions are checked where the render loop takes them from.
TEST(BassBoost, SamplePositionsReachBeyondThirtyTwoBits) {
  struct TCase {
    uint32_t Frame;
    size_t Left;
  };
  for (const TCase& c : {TCase{0, 0}, TCase{1, 2}, TCase{0x7FFFFFFF, 0xFFFFFFFE}, TCase{0x80000000, size_t{1} << 32},
                         TCase{0xFFFFFFFF, 0x1FFFFFFFE}})
    EXPECT_EQ(LeftSampleIndex(c.Frame), c.Left) << c.Frame;
}

}  // namespace

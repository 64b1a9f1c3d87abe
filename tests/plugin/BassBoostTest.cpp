// The filter's own arithmetic, where the host's view through whole blocks cannot reach.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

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

// One channel of the filter as its recurrence is written, a sample at a time, in double precision: the
// block's result must be this, bit for bit, whatever form the render loop takes.
struct TReferenceChannel {
  double Pos = 0, Vel = 0;

  float Step(float c1, float c2, float gain, float sample) {
    const double s = sample;
    const double d = double{c1} * (s - Pos);
    Vel = Vel + d;
    Pos = Pos + Vel;
    const auto output = static_cast<float>(s + double{gain} * Pos);
    Vel = double{c2} * Vel;
    return output;
  }
};

std::vector<float> Noise(size_t samples, uint32_t seed) {
  std::mt19937 generator(seed);
  std::uniform_real_distribution<float> amplitude(-1.0f, 1.0f);
  std::vector<float> noise(samples);
  for (float& sample : noise) sample = amplitude(generator);
  return noise;
}

// Three blocks at the corners the coefficients' own tests fix (60, 20 and 100 Hz at 44100 Hz), each
// carrying the state of the one before, at the editor's gain and at the largest.
TEST(BassBoost, BlocksFollowTheRecurrenceBitForBit) {
  TBassFilter filter{};
  TReferenceChannel left, right;
  const struct {
    int32_t Hz;
    float Gain;
    uint32_t Frames;
  } blocks[] = {{60, BassGain(0.75f), 4096}, {20, BassGain(1.0f), 1}, {100, BassGain(0.75f), 777}};
  uint32_t seed = 1;
  for (const auto& block : blocks) {
    const TBassCoefficients c = BassCoefficients(block.Hz, 44100);
    filter.C1 = c.C1;
    filter.C2 = c.C2;
    const std::vector<float> source = Noise(2 * size_t{block.Frames}, seed++);
    std::vector<float> dest(source.size());
    RenderBassBoost(filter, block.Gain, source.data(), dest.data(), block.Frames);
    for (uint32_t frame = 0; frame < block.Frames; ++frame) {
      const size_t at = LeftSampleIndex(frame);
      ASSERT_EQ(dest[at], left.Step(c.C1, c.C2, block.Gain, source[at])) << block.Hz << " Hz, frame " << frame;
      ASSERT_EQ(dest[at + 1], right.Step(c.C1, c.C2, block.Gain, source[at + 1])) << block.Hz << " Hz, frame " << frame;
    }
    EXPECT_EQ(filter.State.LeftPos, left.Pos);
    EXPECT_EQ(filter.State.LeftVel, left.Vel);
    EXPECT_EQ(filter.State.RightPos, right.Pos);
    EXPECT_EQ(filter.State.RightVel, right.Vel);
  }
}

}  // namespace

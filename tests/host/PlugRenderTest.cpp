/*
 * Sends signals through the plug-in's Render and checks the output, by bits or by level, and the
 * filter state left behind. A test makes a TPlug, sets raw parameters or state values, passes
 * interleaved stereo blocks through it and compares the result with the input, with another run or
 * with fixed numbers. The filter state lives in the plug-in and carries over from block to block,
 * so tests that need a known start write the state before they render. The long sweeps towards the
 * end look for NaN and infinity.
 */
#include <cfenv>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>

#include "PlugFixture.h"

namespace plugtest {
namespace {

// A frame is one left and one right sample, so the frame count is half the vector's size. A second
// call on the same plug continues from the filter state the first one left.
std::vector<float> Render(TPlug& plug, const std::vector<float>& input) {
  std::vector<float> output(input.size());
  plug->Render(input.data(), output.data(), static_cast<uint32_t>(input.size() / 2));
  return output;
}

// Stricter than ==, which takes 0.0 and -0.0 for equal and a NaN for different from itself.
bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// The count is in samples, twice the number of frames.
bool AllFinite(const float* samples, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (!std::isfinite(samples[i])) return false;
  return true;
}

TEST(PlugRender, NoAmountLeavesTheInputBitForBit) {
  TPlug plug;
  const auto warmUp = TestSignal(1000, 3);
  Render(plug, warmUp);  // a running filter state must not leak into the output either
  plug.SetRaw(1, 0);
  auto input = TestSignal(4096, 4);
  input[10] = 1e-40f;  // a denormal and extremes pass unchanged
  // Close to the largest float, about 3.4028e38, so a boost added to it would soon overflow.
  input[11] = -3.4e38f;
  EXPECT_TRUE(SameBits(Render(plug, input), input));
}

TEST(PlugRender, InPlaceEqualsSeparateBuffers) {
  TPlug separate, inPlace;
  // Neither plug-in is reset between seeds, so from the second round on the states left by the
  // earlier rounds must agree too.
  for (uint32_t seed : {1u, 2u, 3u}) {
    const auto input = TestSignal(3000, seed);
    const auto expected = Render(separate, input);
    auto buffer = input;
    inPlace->Render(buffer.data(), buffer.data(), 3000);
    EXPECT_TRUE(SameBits(buffer, expected)) << seed;
  }
}

// The level of a settled tone after the boost, relative to before.
double ToneGain(double hz) {
  TPlug plug;
  std::vector<float> input(2 * 44100);
  for (size_t i = 0; i < 44100; ++i)
    input[2 * i] = input[2 * i + 1] =
        static_cast<float>(0.1 * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / 44100.0));
  const auto output = Render(plug, input);
  double in = 0, out = 0;
  // The first half second, 22050 frames of two samples, is skipped while the filter settles. Both
  // sums cover the same samples, so their number cancels in the ratio. Half a second of 5 Hz is
  // 2.5 periods, and a squared sine repeats every half period, so the cut does not skew the level.
  for (size_t i = 2 * 22050; i < input.size(); ++i) in += input[i] * input[i], out += output[i] * output[i];
  return std::sqrt(out / in);
}

TEST(PlugRender, BoostsTheLowEndAndLeavesTheHighEnd) {
  EXPECT_NEAR(ToneGain(5), 1 + 2.5200527, 0.05) << "far below the corner the whole gain adds to the dry tone";
  EXPECT_GT(ToneGain(30), 2.5);
  EXPECT_GT(ToneGain(60), 1.5);
  EXPECT_NEAR(ToneGain(5000), 1.0, 1e-3);
}

// With the pull and the damping switched off the state stands still, so the values at the end of the block
// are the ones given here.
TEST(PlugRender, TinyAndNotANumberStateIsClearedAfterTheBlock) {
  const double tiny = 0x1p-24, nan = std::nan("");
  struct TCase {
    double Pos, Vel, ExpectedPos, ExpectedVel;
  };
  // The cases bracket the threshold: 2^-24 is cleared and 2^-23 stays. In the last one the frame
  // first moves the position by the velocity, from 1 to 1 - 2^-30, and then only the velocity is
  // cleared. A NaN in either value ends with both at zero.
  for (const TCase& c :
       {TCase{tiny, 0, 0, 0}, TCase{-tiny, 0, 0, 0}, TCase{0x1p-23, 0, 0x1p-23, 0}, TCase{nan, 0, 0, 0},
        TCase{0, nan, 0, 0}, TCase{0, 0x1p-25, 0, 0}, TCase{1, -0x1p-30, 1 - 0x1p-30, 0}}) {
    TPlug plug;
    plug->WriteField(ofC1, 0.0f);
    plug->WriteField(ofC2, 1.0f);
    plug.SetFilterState(c.Pos, c.Vel, c.Pos, c.Vel);
    // Two samples are one frame, so the velocity is added to the position just once.
    const std::vector<float> silence(2, 0.0f);
    Render(plug, silence);
    const std::vector<double> expected{c.ExpectedPos, c.ExpectedVel, c.ExpectedPos, c.ExpectedVel};
    EXPECT_EQ(plug.FilterState(), expected) << c.Pos << " " << c.Vel;
  }
}

TEST(PlugRender, SilenceAfterALoudBlockSettlesToExactZero) {
  TPlug plug;
  Render(plug, TestSignal(4096));
  const std::vector<float> silence(2 * 512, 0.0f);
  int blocks = 0;
  // The state is looked at between blocks because the clean-up at the end of a block is what turns
  // a tiny remainder into exact zero. The limit ends the loop if the state does not settle.
  while (plug.FilterState() != std::vector<double>(4, 0.0) && blocks < 1000) {
    Render(plug, silence);
    ++blocks;
  }
  EXPECT_LT(blocks, 1000);
  EXPECT_GT(blocks, 1) << "the tail rings on for a while";
  EXPECT_TRUE(SameBits(Render(plug, silence), silence));
}

TEST(PlugRender, EmptyBlockReturnsAtOnce) {
  TPlug plug;
  // A block with frames would clean these up: 1e-9 and 2e-9 lie below 2^-24, about 6e-8, and the
  // third value is a NaN. An unchanged snapshot shows that the clean-up did not run.
  plug.SetFilterState(1e-9, 2e-9, std::nan(""), 3);
  const auto before = plug.Snapshot();
  float sentinel[2] = {7, 8};
  plug->Render(sentinel, sentinel, 0);
  plug->Render(nullptr, nullptr, 0);
  EXPECT_EQ(plug.Snapshot(), before);
  EXPECT_EQ(sentinel[0], 7);
}

TEST(PlugRender, ClearsPendingFloatingPointFlags) {
  TPlug plug;
  const auto input = TestSignal(64);
  std::vector<float> output(input.size());
  // volatile keeps the multiplication at run time, since a product folded by the compiler would
  // raise no flag. 1e-60 is far below the smallest float denormal, about 1.4e-45.
  volatile float tiny = 1e-30f;
  volatile float underflow = tiny * tiny;  // raises underflow and inexact
  (void)underflow;
  ASSERT_NE(std::fetestexcept(FE_UNDERFLOW | FE_INEXACT), 0);
  plug->Render(input.data(), output.data(), 64);
  // This also covers flags that the rendering itself raises, not just the two pending before it.
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
}

// A slow ramp on each channel, started from the filter's own steady state, keeps every state value far from
// the end-of-block clean-up; so any split of the signal into blocks must give the same bits.
class BlockSplitting : public ::testing::Test {
 protected:
  static constexpr size_t Frames = 24000;

  void SetUp() override {
    std::mt19937 random(99);
    std::uniform_real_distribution<float> ripple(-1e-4f, 1e-4f);
    Input.resize(2 * Frames);
    for (size_t i = 0; i < Frames; ++i) {
      const float rise = Slope * static_cast<float>(i);
      Input[2 * i] = 0.1f + rise + ripple(random);
      Input[2 * i + 1] = 0.9f - rise + ripple(random);
    }
    Reference = RenderInBlocks([](size_t) { return Frames; });
  }

  // nextSize gets the position in frames and must return at least 1, or the loop would not
  // advance. The last block is cut to the frames that remain.
  template <class NextSize>
  std::vector<float> RenderInBlocks(NextSize nextSize) {
    // All runs of a test share one plug-in, so the state has to be put back before each of them.
    Start();
    std::vector<float> output(Input.size());
    for (size_t at = 0; at < Frames;) {
      const size_t frames = std::min(nextSize(at), Frames - at);
      Plug->Render(Input.data() + 2 * at, output.data() + 2 * at, static_cast<uint32_t>(frames));
      at += frames;
    }
    return output;
  }

  // The state a long ramp leaves behind: the velocity is the damped slope, the position lags the input.
  void Start() {
    const double c1 = Plug.C1(), c2 = Plug.C2();
    // Damping takes (1 - c2) * Slope off the velocity in each frame, and the pull c1 * lag must
    // make up for it. The state belongs to the frame before the first, hence the extra Slope
    // below, and the right channel falls, so its signs are reversed.
    const double lag = Slope * (1 - c2) / c1;
    Plug.SetFilterState(0.1 - Slope - lag, c2 * Slope, 0.9 + Slope + lag, -c2 * Slope);
  }

  // Takes the left channel from 0.1 to 0.9 and the right one back. That is about 3.3e-5 per frame,
  // over 500 times the clean-up threshold of 2^-24.
  static constexpr float Slope = 0.8f / Frames;
  TPlug Plug;
  std::vector<float> Input, Reference;
};

TEST_F(BlockSplitting, EveryFixedBlockSizeGivesTheSameOutput) {
  // Even the largest size splits the signal, into 16384 and 7616 frames.
  for (size_t size = 1; size <= 16384; ++size) {
    const auto output = RenderInBlocks([size](size_t) { return size; });
    ASSERT_TRUE(SameBits(output, Reference)) << "block size " << size;
  }
}

TEST_F(BlockSplitting, RandomBlockSequencesGiveTheSameOutput) {
  std::mt19937 random(4711);
  for (int round = 0; round < 300; ++round) {
    // A power of two from 1 to 16384, so rounds of tiny blocks are as likely as rounds of long
    // ones.
    const size_t largest = size_t{1} << (random() % 15);
    const auto output = RenderInBlocks([&](size_t) { return 1 + random() % largest; });
    ASSERT_TRUE(SameBits(output, Reference)) << "round " << round;
  }
}

TEST(PlugRender, EverySampleRateAndSettingGivesFiniteOutput) {
  std::mt19937 random(8000);
  std::uniform_real_distribution<float> loud(-1.0f, 1.0f);
  std::vector<float> input(2 * 2048);
  for (float& sample : input) sample = loud(random);
  std::vector<float> output(input.size());
  TPlug plug;
  for (int32_t rate :
       {8000, 11025, 16000, 22050, 32000, 44100, 48000, 88200, 96000, 176400, 192000, 352800, 384000, 705600, 768000}) {
    plug->HandleMessage(pmSampleRate, 0, rate);
    for (int32_t amount : {0, 512, 1024}) {
      plug.SetRaw(1, amount);
      for (int32_t frequency = 0; frequency <= 1024; ++frequency) {
        plug.SetRaw(0, frequency);
        // Each setting starts from rest, so a failure belongs to the setting named in the message.
        plug.SetFilterState(0, 0, 0, 0);
        plug->Render(input.data(), output.data(), 2048);
        ASSERT_TRUE(AllFinite(output.data(), output.size())) << rate << " Hz, raw " << frequency << ", " << amount;
      }
    }
  }
}

TEST(PlugRender, LowestCornerAtTheHighestRateTakesTheLimitOfTheDamping) {
  TPlug plug;
  plug->HandleMessage(pmSampleRate, 0, 768000);
  plug.SetRaw(0, 0);
  // Raw 0 is 20 Hz, and the cosine of 2 pi * 20 / 768000 is about 1 - 1.3e-8. The next float below
  // 1 is 1 - 6e-8, so 1 is nearer.
  EXPECT_EQ(plug.C1(), 0.0f) << "the single cosine rounds to 1";
  EXPECT_EQ(plug.C2(), 1.0f);
}

TEST(PlugRender, ParameterChangesBetweenBlocksNeverGiveNaNOrInfinity) {
  std::mt19937 random(1234);
  std::uniform_real_distribution<float> loud(-1.0f, 1.0f);
  std::vector<float> input(2 * 2048), output(input.size());
  for (float& sample : input) sample = loud(random);
  const int32_t rates[] = {8000, 44100, 96000, 192000, 768000};
  TPlug plug;
  // The filter state is not reset here, so each round starts from what the earlier settings left
  // in it.
  for (int round = 0; round < 20000; ++round) {
    switch (random() % 4) {
      case 0:
        plug->HandleMessage(pmSampleRate, 0, rates[random() % 5]);
        // Stores the frequency it has just read, so that a store follows the new rate while the
        // value stays the same.
        plug->ParamOperation(0, plug->ParamOperation(0, 0, pfRead), pfStore);
        break;
      case 1:
        plug->ParamOperation(1, static_cast<int32_t>(random() % (ExternalScaleMax + 1)), pfExternalScale | pfStore);
        break;
      default:
        plug->ParamOperation(random() % 2, static_cast<int32_t>(random() % 1025), pfStore | pfUpdateControl | pfHint);
    }
    const uint32_t frames = 1 + random() % 2048;
    plug->Render(input.data(), output.data(), frames);
    // Samples past this block are left over from earlier rounds.
    ASSERT_TRUE(AllFinite(output.data(), 2 * frames)) << "round " << round;
  }
}

}  // namespace
}  // namespace plugtest

/*
 * Drives the two parameters through ParamOperation and compares the returned value with what the
 * object then holds: raw value, frequency, gain, coefficients and hint text. The flags choose
 * whether a call maps, stores, reads or shows a hint, and they combine in one call. Storing
 * parameter 0 also recomputes the coefficients, using the sample rate last accepted by
 * HandleMessage. Tests that change the rate must therefore store the frequency again before they
 * look at the coefficients.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "PlugFixture.h"

namespace plugtest {
namespace {

TEST(PlugParams, ExternalScaleMapsIntoTheControlRange) {
  TPlug plug;
  const auto before = plug.Snapshot();
  // Negative input is mapped with its sign rather than clamped at 0, and the small values 16, 32
  // and 96 pin the rounding near zero.
  for (auto [external, raw] : {std::pair{ExternalScaleMax, 1024},
                               {ExternalScaleMax / 2, 512},
                               {0, 0},
                               {16, 0},
                               {32, 0},
                               {96, 2},
                               {-ExternalScaleMax, -1024}})
    EXPECT_EQ(plug->ParamOperation(0, external, pfExternalScale), raw) << external;
  EXPECT_EQ(plug.Snapshot(), before) << "mapping alone stores nothing";
  // Mapping comes before storing, so the object receives 1024 and not the external number.
  EXPECT_EQ(plug->ParamOperation(1, ExternalScaleMax, pfExternalScale | pfStore), 1024);
  EXPECT_EQ(plug.Raw(1), 1024);
}

TEST(PlugParams, FlagCombinations) {
  TPlug plug;
  // The result is the new 300, not the 512 the parameter held before.
  EXPECT_EQ(plug->ParamOperation(0, 300, pfStore | pfRead), 300) << "store wins over read";
  EXPECT_EQ(plug.Raw(0), 300);

  auto before = plug.Snapshot();
  EXPECT_EQ(plug->ParamOperation(0, 999, pfRead), 300);
  EXPECT_EQ(plug->ParamOperation(1, 999, 0), 999) << "no flag: the value comes back";
  EXPECT_EQ(plug.Snapshot(), before);

  // Index 1 << 30 catches a missing range check: times 4 bytes it is 2^32, which wraps to 0 in 32
  // bits and would hit parameter 0. Flags of -1 set every bit at once.
  for (int32_t index : {2, -1, 1 << 30})
    for (int32_t flags : {0, +pfStore, +pfRead, +pfHint, +pfUpdateControl, +pfExternalScale,
                          pfStore | pfRead | pfHint | pfUpdateControl | pfExternalScale, -1}) {
      EXPECT_EQ(plug->ParamOperation(index, 4321, flags), 4321) << index << " " << flags;
      EXPECT_EQ(plug.Snapshot(), before);
    }
  EXPECT_TRUE(plug.Host.Hints.empty());
  EXPECT_TRUE(plug.Host.ParamChanges.empty());
}

TEST(PlugParams, FrequencyFollowsTheRawValue) {
  TPlug plug;
  // The pairs fit 20 + 80 * raw / 1024, rounded to the nearest whole number: 6 gives 20.47 and so
  // 20, 7 gives 20.55 and so 21. Nothing is clamped, so 2048 gives 180 and -512 gives -20.
  for (auto [raw, hz] : {std::pair{1024, 100}, {0, 20}, {512, 60}, {6, 20}, {7, 21}, {2048, 180}, {-512, -20}}) {
    plug->ParamOperation(0, raw, pfStore);
    EXPECT_EQ(plug.FrequencyHz(), hz) << raw;
  }
}

TEST(PlugParams, CoefficientsAt44100AsSingles) {
  struct TCase {
    int32_t Raw;
    float C1, C2;
  };
  TPlug plug;
  // The raw values stand for 60, 20 and 100 Hz. The comparison is exact, so even a change in where
  // the calculation rounds to single precision fails here.
  for (const TCase& c : {TCase{512, 7.30752945e-05f, 0.98290318f}, TCase{0, 8.10623169e-06f, 0.99430573f},
                         TCase{1024, 2.0301342e-04f, 0.97150344f}}) {
    plug->ParamOperation(0, c.Raw, pfStore);
    EXPECT_EQ(plug.C1(), c.C1) << c.Raw;
    EXPECT_EQ(plug.C2(), c.C2) << c.Raw;
  }
}

TEST(PlugParams, GainFollowsTheAmount) {
  TPlug plug;
  for (auto [raw, gain] : {std::pair{0, 0.0f}, {1024, 5.0f}, {768, 2.5200527f}}) {
    plug->ParamOperation(1, raw, pfStore);
    EXPECT_EQ(plug.Gain(), gain) << raw;
  }
}

TEST(PlugParams, DisplayTexts) {
  struct TCase {
    int Index;
    int32_t Raw;
    std::string Text;
  };
  TPlug plug;
  // The bar lengths fit raw * 19 / 1024 rounded to nearest and held between 0 and 19: 768 gives
  // 14.25 and so 14 bars, 26 gives 0.48 and so none, 27 gives 0.501 and so one.
  for (const TCase& c :
       {TCase{0, 512, "60 Hz"}, TCase{0, 1024, "100 Hz"}, TCase{0, 0, "20 Hz"},
        TCase{1, 768, "Amount: " + std::string(14, '|')}, TCase{1, 512, "Amount: " + std::string(10, '|')},
        TCase{1, 1024, "Amount: " + std::string(19, '|')}, TCase{1, 26, "Amount: "}, TCase{1, 27, "Amount: |"},
        TCase{1, 0, "Amount: "}, TCase{1, -300, "Amount: "},
        // beyond the range (from a state or a host) the bar stays full
        TCase{1, 2000, "Amount: " + std::string(19, '|')}, TCase{1, INT32_MAX, "Amount: " + std::string(19, '|')}}) {
    plug->ParamOperation(c.Index, c.Raw, pfStore);
    EXPECT_EQ(plug.DisplayText(c.Index), c.Text) << c.Raw;
  }
}

TEST(PlugParams, HintOnlyWhenAsked) {
  TPlug plug;
  plug->ParamOperation(0, 1024, pfStore | pfUpdateControl);
  EXPECT_TRUE(plug.Host.Hints.empty());
  // The hint must show the value stored by the same call, 60 Hz, and not the 100 Hz from the call
  // before.
  plug->ParamOperation(0, 512, pfStore | pfUpdateControl | pfHint);
  EXPECT_EQ(plug.Host.Hints, std::vector<std::string>{"60 Hz"});
  EXPECT_TRUE(plug.Host.ParamChanges.empty()) << "the plug-in's own operation never echoes to the host";
}

TEST(PlugParams, SampleRateReachesTheCoefficientsWithTheNextFrequencyUpdate) {
  TPlug plug;
  const float c1 = plug.C1(), c2 = plug.C2();
  EXPECT_EQ(plug->HandleMessage(pmSampleRate, 0, 48000), 0);
  EXPECT_EQ(plug.C1(), c1);
  EXPECT_EQ(plug.C2(), c2);
  // Reads the raw value and stores it back unchanged. A store must recompute even when the value
  // is the same, or the new rate would never reach the coefficients.
  plug->ParamOperation(0, plug->ParamOperation(0, 0, pfRead), pfStore);
  // The closed form of the damping, 1 - 2 sqrt(2) sqrt(1 - cos w), checks the rate that was used.
  const float cw = static_cast<float>(std::cos(60 * 2 * std::numbers::pi / 48000));
  // This one can be compared exactly because the cosine is narrowed to single first, as the
  // expected value requires; the next is worked out in double and needs a tolerance.
  EXPECT_EQ(plug.C1(), 2.0f - cw * 2.0f);
  EXPECT_NEAR(plug.C2(), 1 - 2 * std::numbers::sqrt2 * std::sqrt(1.0 - cw), 2e-7);
  EXPECT_NE(plug.C1(), c1);
}

// A rate of 0 or less is no rate: the plug-in keeps the one it had, so the next coefficients and the sound
// stay finite. The rate is 32 bits wide, so 2^32 arrives as 0.
TEST(PlugParams, ARateOfZeroOrLessKeepsThePreviousRate) {
  // The reference gets only the valid rate, so equal coefficients below mean the refused rate left
  // no trace.
  TPlug reference;
  reference->HandleMessage(pmSampleRate, 0, 48000);
  reference.SetRaw(0, 512);
  const auto input = TestSignal(512);
  std::vector<float> output(input.size());
  for (int64_t rate : {int64_t{0}, int64_t{-1}, int64_t{-48000}, int64_t{INT32_MIN}, int64_t{1} << 32}) {
    TPlug plug;
    plug->HandleMessage(pmSampleRate, 0, 48000);
    EXPECT_EQ(plug->HandleMessage(pmSampleRate, 0, rate), 0);
    plug.SetRaw(0, 512);
    EXPECT_EQ(plug.C1(), reference.C1()) << rate;
    EXPECT_EQ(plug.C2(), reference.C2()) << rate;
    // The count is in stereo frames: 512 frames fill the 1024 floats of each buffer.
    plug->Render(input.data(), output.data(), 512);
    EXPECT_TRUE(std::all_of(output.begin(), output.end(), [](float sample) { return std::isfinite(sample); })) << rate;
  }
}

}  // namespace
}  // namespace plugtest

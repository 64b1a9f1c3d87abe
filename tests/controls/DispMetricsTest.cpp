/*
 * Tests how settings, screen and monitor densities turn into the shared display metrics, and how
 * the other shared settings, animation smoothing and scratch bitmaps behave around them. A test
 * usually gives ReadSettings the lines of a settings store and then asks the global getters for
 * the result. The monitor is measured when the metrics are made, so tests of the true density call
 * DoneDispMetrics, change the backend and then call InitDispMetrics, in that order. Settings left
 * out of a store fall back in different ways: a density goes to another density or the screen's,
 * while the smoothing time and the animation level keep their current values.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "src/controls/QuickAnimation.h"
#include "src/controls/QuickDispMetrics.h"
#include "src/graphics/DIBmp.h"
#include "tests/controls/ControlsFixture.h"

namespace controlstest {
namespace {

// By the formula in TheDesktopHeightLimitsTheDensities the constructor's desktop gives a limit of
// 2160 * 96 / 512 = 405, just above the 400 that ends the quantisation table.
class DispMetricsTest : public TControlsFixture {
 protected:
  // A desktop tall enough that no density is limited by it.
  DispMetricsTest() { Backend->SetScreenSize({3840, 2160}); }

  // The metrics set up again for the main density, with or without full line scaling.
  const TDispMetrics& MainAt(int32_t ppi, bool fullLineScaling) {
    ReadSettings("Main PPI=" + std::to_string(ppi) + "\nPPI flags=" + (fullLineScaling ? "1" : "0") + "\n");
    return *MainMetrics();
  }
};

// One row is one requested density. PixelsPerInch and WholeScale are checked under both flag
// settings, and the Full and Half fields hold what depends on the flag.
struct TQuantisation {
  int32_t Density;
  int32_t PixelsPerInch;
  float Scale;
  // The whole part of Scale, so 3.5 gives 3.
  int32_t WholeScale;
  // With full line scaling, then without: LineScale, LineUnit, ThinUnit, StrokeScale.
  float FullLineScale;
  // The line unit is the whole part of the line scale, and the thin unit is half the line unit
  // without its fraction but at least 1: a unit of 3 gives 1, a unit of 4 gives 2.
  int32_t FullLineUnit, FullThinUnit;
  // Half the line scale but at least 1: 2.5 gives 1.25, while 1.5 stays at 1.
  float FullStrokeScale;
  // Without full line scaling, lines grow at half the rate of everything else and do not go below
  // 1: a Scale of 3 gives 1.5, and 1.75 gives 1.
  float HalfLineScale;
  int32_t HalfLineUnit, HalfThinUnit;
  float HalfStrokeScale;
};

// Quarter steps below twice 96, half steps from there; ties go to the even step (180, 216, 264, 108).
const TQuantisation Quantisations[] = {
    {50, 96, 1.0f, 1, 1.0f, 1, 1, 1.0f, 1.0f, 1, 1, 1.0f},
    {96, 96, 1.0f, 1, 1.0f, 1, 1, 1.0f, 1.0f, 1, 1, 1.0f},
    {108, 96, 1.0f, 1, 1.0f, 1, 1, 1.0f, 1.0f, 1, 1, 1.0f},
    {110, 120, 1.25f, 1, 1.25f, 1, 1, 1.0f, 1.0f, 1, 1, 1.0f},
    {120, 120, 1.25f, 1, 1.25f, 1, 1, 1.0f, 1.0f, 1, 1, 1.0f},
    {132, 144, 1.5f, 1, 1.5f, 1, 1, 1.0f, 1.0f, 1, 1, 1.0f},
    {144, 144, 1.5f, 1, 1.5f, 1, 1, 1.0f, 1.0f, 1, 1, 1.0f},
    {168, 168, 1.75f, 1, 1.75f, 1, 1, 1.0f, 1.0f, 1, 1, 1.0f},
    {180, 192, 2.0f, 2, 2.0f, 2, 1, 1.0f, 1.0f, 1, 1, 1.0f},
    {192, 192, 2.0f, 2, 2.0f, 2, 1, 1.0f, 1.0f, 1, 1, 1.0f},
    {202, 192, 2.0f, 2, 2.0f, 2, 1, 1.0f, 1.0f, 1, 1, 1.0f},
    {216, 192, 2.0f, 2, 2.0f, 2, 1, 1.0f, 1.0f, 1, 1, 1.0f},
    {240, 240, 2.5f, 2, 2.5f, 2, 1, 1.25f, 1.25f, 1, 1, 1.0f},
    {264, 288, 3.0f, 3, 3.0f, 3, 1, 1.5f, 1.5f, 1, 1, 1.0f},
    {288, 288, 3.0f, 3, 3.0f, 3, 1, 1.5f, 1.5f, 1, 1, 1.0f},
    {336, 336, 3.5f, 3, 3.5f, 3, 1, 1.75f, 1.75f, 1, 1, 1.0f},
    {384, 384, 4.0f, 4, 4.0f, 4, 2, 2.0f, 2.0f, 2, 1, 1.0f},
    {400, 384, 4.0f, 4, 4.0f, 4, 2, 2.0f, 2.0f, 2, 1, 1.0f},
};

TEST_F(DispMetricsTest, DensitiesAreQuantisedWithLinesThatFollowThePPIFlags) {
  for (const TQuantisation& q : Quantisations) {
    SCOPED_TRACE("density " + std::to_string(q.Density));
    const TDispMetrics& full = MainAt(q.Density, true);
    // For 110 the ratio to 96 is 1.146, or 4.58 quarter steps, so 5 steps and 120. For 132 it is
    // 5.5 steps, a tie that goes to the even 6 and so to 144. Densities below 96 are raised to it.
    EXPECT_EQ(full.PixelsPerInch(), q.PixelsPerInch);
    EXPECT_EQ(full.Scale(), q.Scale);
    EXPECT_EQ(full.InvScale(), 1 / q.Scale);
    EXPECT_EQ(full.WholeScale(), q.WholeScale);
    EXPECT_EQ(full.LineScale(), q.FullLineScale);
    EXPECT_EQ(full.LineUnit(), q.FullLineUnit);
    EXPECT_EQ(full.ThinUnit(), q.FullThinUnit);
    EXPECT_EQ(full.LU(), static_cast<float>(q.FullLineUnit));
    EXPECT_EQ(full.TU(), static_cast<float>(q.FullThinUnit));
    EXPECT_EQ(full.StrokeScale(), q.FullStrokeScale);

    // The main metrics are set up again here, so `full` may now show the new values and must not
    // be read below.
    const TDispMetrics& half = MainAt(q.Density, false);
    EXPECT_EQ(half.PixelsPerInch(), q.PixelsPerInch);
    EXPECT_EQ(half.WholeScale(), q.WholeScale);
    EXPECT_EQ(half.LineScale(), q.HalfLineScale);
    EXPECT_EQ(half.LineUnit(), q.HalfLineUnit);
    EXPECT_EQ(half.ThinUnit(), q.HalfThinUnit);
    EXPECT_EQ(half.StrokeScale(), q.HalfStrokeScale);
  }
}

// Rounding after taking just under a half away keeps the whole part, and whole numbers as they are; in
// single precision the bias would vanish at 1 and round 1 down to 0.
TEST_F(DispMetricsTest, ScaleRoundKeepsTheWholePart) {
  EXPECT_EQ(MainAt(96, true).ScaleRound(1.0f), 1);
  EXPECT_EQ(MainAt(96, true).ScaleRound(1.5f), 1);
  EXPECT_EQ(MainAt(96, true).ScaleRound(2.99f), 2);
  EXPECT_EQ(MainAt(120, true).ScaleRound(1.5f), 1) << "1.875";
  // The scale is applied first, giving 5. Just under a half less is a little over 4.5, which
  // rounds back to 5, while the 1.875 above becomes about 1.375 and rounds to 1.
  EXPECT_EQ(MainAt(120, true).ScaleRound(4.0f), 5) << "exactly 5";
  EXPECT_EQ(MainAt(192, true).ScaleRound(10.25f), 20) << "20.5";
  // Negative values go down rather than towards zero: about -2 after the bias, where dropping the
  // fraction of -1.5 would give -1.
  EXPECT_EQ(MainAt(144, true).ScaleRound(-1.0f), -2) << "-1.5 less the bias";
}

TEST_F(DispMetricsTest, TheDesktopHeightLimitsTheDensities) {
  Backend->SetScreenSize({1920, 1080});
  ReadSettings("Main PPI=288\nPopups PPI=300\nToolbars PPI=150\n");
  // 1080 * 96 / 512 is 202.5, cut to 202. That is 4.2 half steps of 48, so 4 steps and 192.
  EXPECT_EQ(MainMetrics()->PixelsPerInch(), 192) << "202 (integer 1080 * 96 / 512), quantised";
  EXPECT_EQ(PopupMetrics()->PixelsPerInch(), 192);
  EXPECT_EQ(ToolbarMetrics()->PixelsPerInch(), 144) << "150 is within the limit";
  EXPECT_EQ(RoundedMetrics()->PixelsPerInch(), 192) << "(202 + 48) / 96 * 96, in integers";
}

TEST_F(DispMetricsTest, MissingDensitiesComeFromTheScreen) {
  Backend->SetScreenPixelsPerInch(120);
  // A density of 0 counts as missing, so the screen's 120 is used for the main density and for
  // those that follow it.
  ReadSettings("Main PPI=0\n");
  EXPECT_EQ(MainMetrics()->PixelsPerInch(), 120);
  EXPECT_EQ(PopupMetrics()->PixelsPerInch(), 120);
  EXPECT_EQ(ToolbarMetrics()->PixelsPerInch(), 120);
  EXPECT_EQ(RoundedMetrics()->PixelsPerInch(), 96) << "(120 + 48) / 96 * 96, in integers";
  EXPECT_EQ(BaseMetrics()->PixelsPerInch(), 96) << "never changed";

  ReadSettings("Main PPI=144\n");
  EXPECT_EQ(PopupMetrics()->PixelsPerInch(), 144) << "popups follow the main density";
  EXPECT_EQ(ToolbarMetrics()->PixelsPerInch(), 144);
}

TEST_F(DispMetricsTest, TheRoundedDensityIsAWholeMultipleOf96) {
  ReadSettings("Rounded PPI=150\n");
  EXPECT_EQ(RoundedMetrics()->PixelsPerInch(), 192) << "(150 + 48) / 96 = 2, in integers";
  ReadSettings("Rounded PPI=143\n");
  // 143 + 48 = 191 is still below 2 * 96, so this is the last density that gives 96; 144 would
  // give 192.
  EXPECT_EQ(RoundedMetrics()->PixelsPerInch(), 96);
  // Adding 48 to this value would overflow an int32_t, so the limit has to come first: (405 + 48)
  // / 96 = 4, which is 384.
  ReadSettings("Rounded PPI=2147483647\n");
  EXPECT_EQ(RoundedMetrics()->PixelsPerInch(), 384) << "no overflow on the way to the limit";
}

// The monitor is measured once, when the metrics are made.
TEST_F(DispMetricsTest, TheTrueDensityIsTheMonitorsRawMeanWithin96And400) {
  struct {
    Platform::TSize Raw;
    int32_t TruePPI;
  } const cases[] = {{{120, 120}, 120}, {{97, 96}, 96}, {{500, 500}, 400}, {{0, 0}, 96}, {{401, 400}, 400}};
  // The mean loses its fraction before or at the limits: 97 and 96 average 96.5 and give 96. A raw
  // density of 0 x 0 is raised to 96.
  for (const auto& c : cases) {
    DoneDispMetrics();
    Backend->SetMonitors({{{0, 0, 3840, 2160}, {0, 0, 3840, 2160}, c.Raw, {96, 96}}});
    InitDispMetrics();
    EXPECT_EQ(TruePPI(), c.TruePPI) << c.Raw.Width << " x " << c.Raw.Height;
  }
  DoneDispMetrics();
  Backend->SetSystemFacts({.MonitorDensityAvailable = false});
  InitDispMetrics();
  // The limits do not apply here: 0 marks a density that was not measured, which differs from a
  // measured 0 x 0 giving 96.
  EXPECT_EQ(TruePPI(), 0) << "not measured";
}

// The text density is "True PPI", else the measured one, else the main density; the drag threshold
// follows it.
TEST_F(DispMetricsTest, TheTextDensitySetsTheDragThreshold) {
  DoneDispMetrics();
  Backend->SetMonitors({{{0, 0, 3840, 2160}, {0, 0, 3840, 2160}, {144, 144}, {96, 96}}});
  InitDispMetrics();
  EXPECT_EQ(MainMetrics()->TextPixelsPerInch(), 144);
  EXPECT_EQ(DragThreshold(), 3) << "2 * 1.5";

  ReadSettings("True PPI=120\n");
  EXPECT_EQ(RoundedMetrics()->TextPixelsPerInch(), 120);
  EXPECT_EQ(DragThreshold(), 2) << "2.5 keeps its whole part";

  DoneDispMetrics();
  Backend->SetSystemFacts({.MonitorDensityAvailable = false});
  InitDispMetrics();
  // This store has no "True PPI" and nothing was measured, so the third choice, the main density,
  // decides.
  ReadSettings("Main PPI=192\n");
  EXPECT_EQ(MainMetrics()->TextPixelsPerInch(), 192) << "the main density, with nothing measured";
  EXPECT_EQ(DragThreshold(), 4);
}

TEST_F(DispMetricsTest, TheOtherSharedSettingsAreReadAndKept) {
  ReadSettings(
      "Input device type=1\nFancy animations=3\nSmoothing factor=64\nMenu transparency=0\n"
      "High Visibility=1\n");
  EXPECT_EQ(InputDeviceType(), 1);
  EXPECT_EQ(DefaultCursorGlyph(), 117);
  EXPECT_EQ(QuickAnimation::AnimationLevel(), 3);
  EXPECT_EQ(PopupStyleEffects(), 2);
  EXPECT_EQ(PopupEffectMode(), 0) << "menus are not transparent";
  EXPECT_EQ(QuickAnimation::SmoothTime(), 64);
  EXPECT_TRUE(HighVisibility());

  ReadSettings("Fancy animations=0\n");
  EXPECT_EQ(PopupEffectMode(), 0) << "no animations";
  EXPECT_EQ(PopupStyleEffects(), 0);
  EXPECT_EQ(QuickAnimation::SmoothTime(), 64) << "a missing value keeps the current one";
}

TEST_F(DispMetricsTest, AMissingStoreIsEveryDefault) {
  ReadSettings("Main PPI=192\nFancy animations=3\n");
  // The variable names the settings store, and the last argument replaces its present value. The
  // first read has left other values behind, so the checks below tell a setting that returns to
  // its default from one that stays.
  setenv("CORVANE_REGISTRY", Settings.Folder().File("no such file.ini").c_str(), 1);
  ReadSharedSettings();
  EXPECT_EQ(MainMetrics()->PixelsPerInch(), 96) << "the screen's";
  EXPECT_EQ(InputDeviceType(), 0);
  EXPECT_EQ(DefaultCursorGlyph(), 90);
  EXPECT_TRUE(MenuTransparency());
  EXPECT_FALSE(HighVisibility());
  EXPECT_TRUE(FullLineScaling());
  EXPECT_EQ(QuickAnimation::AnimationLevel(), 3) << "the current level stays";
  EXPECT_EQ(PopupEffectMode(), 1);
}

// Values of the wrong kind, negative or huge give the defaults or the limits, and never divide by zero.
TEST_F(DispMetricsTest, OutsideValuesGiveTheDefaultsOrTheLimits) {
  struct {
    const char* Lines;
    int32_t MainPPI;
    int32_t PopupPPI;
    float SmoothFactor;
  } const cases[] = {
      {"Main PPI=\"high\"\n", 96, 96, 0},
      {"Main PPI=-144\nPopups PPI=-1\n", 96, 96, 0},
      {"Main PPI=2147483647\n", 384, 384, 0},
      {"Main PPI=0x7FFFFFFF\nPopups PPI=144\n", 384, 144, 0},
      {"Main PPI=abc\nPopups PPI=192\n", 96, 192, 0},
      {"Smoothing factor=0\n", 96, 96, 1.0f},
      {"Smoothing factor=-100\n", 96, 96, 1.0f},
      {"Smoothing factor=\"slow\"\n", 96, 96, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Lines);
    // A missing smoothing factor keeps the current one, so the time is put back here to stop one
    // row from affecting the next.
    QuickAnimation::SetSmoothTime(128);
    ReadSettings(c.Lines);
    EXPECT_EQ(MainMetrics()->PixelsPerInch(), c.MainPPI);
    EXPECT_EQ(PopupMetrics()->PixelsPerInch(), c.PopupPPI);
    // A 0 in the table means that the row expects nothing of the smoothing; the factors that are
    // checked are above 0.
    if (c.SmoothFactor != 0) {
      EXPECT_EQ(QuickAnimation::SmoothFactor(), c.SmoothFactor);
    }
  }
  ReadSettings("Smoothing factor=2147483647\nFancy animations=-2147483648\nPPI flags=\"x\"\nTrue PPI=-7\n");
  // A huge smoothing time must leave a tiny step above 0, or an animation would never move.
  EXPECT_GT(QuickAnimation::SmoothFactor(), 0.0f);
  EXPECT_LT(QuickAnimation::SmoothFactor(), 1e-6f);
  EXPECT_EQ(PopupEffectMode(), 0);
  EXPECT_TRUE(FullLineScaling()) << "a flag word that is no number is the default";
  EXPECT_EQ(MainMetrics()->TextPixelsPerInch(), 96);
}

TEST_F(DispMetricsTest, SmoothingCoversNinetyNinePercentOfAJumpIn137Milliseconds) {
  ReadSettings("Smoothing factor=128\n");
  EXPECT_NEAR(QuickAnimation::SmoothFactor(), 0.4148, 0.0001);
  // With equal arguments 1 % of the jump is left. A first argument of 0 leaves nothing, so the
  // jump is finished at once instead of dividing by zero.
  EXPECT_NEAR(QuickAnimation::AnimDecay(600, 600), 0.01, 1e-12);
  EXPECT_EQ(QuickAnimation::AnimDecay(0, 16), 0);
}

TEST_F(DispMetricsTest, ANewDensityLetsTheScratchBitmapsGo) {
  // Taken and given back first, so that there is a larger bitmap which the later request could be
  // handed if the density change did not let it go.
  ReleaseScratchDIB(GetScratchDIB(200, 100, false));
  ApplyDensities(144, 0, 0, 0, 0);
  TDIB* dib = GetScratchDIB(10, 10, false);
  EXPECT_EQ(dib->Width(), 10) << "not the 200 x 100 one from before";
  ReleaseScratchDIB(dib);
}

TEST_F(DispMetricsTest, TheMetricsAreMadeOnceAndFreedTogether) {
  TDispMetrics* main = MainMetrics();
  InitDispMetrics();
  EXPECT_EQ(MainMetrics(), main) << "made once";
  ASSERT_NE(MonitorMetrics(), nullptr);
  // The container exists as soon as the metrics are made but starts without entries.
  EXPECT_TRUE(MonitorMetrics()->empty());
  DoneDispMetrics();
  EXPECT_EQ(MainMetrics(), nullptr);
  EXPECT_EQ(BaseMetrics(), nullptr);
  EXPECT_EQ(MonitorMetrics(), nullptr);
  // The metrics are global and the getters return null after DoneDispMetrics, so they are made
  // again before the fixture is torn down.
  InitDispMetrics();
}

}  // namespace
}  // namespace controlstest

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/core/Monitors.h"
#include "tests/platform/GeometryPrint.h"
#include "tests/platform/PlatformFixture.h"

namespace platformtest {
namespace {

using namespace Platform;

class Monitors : public TPlatformFixture {};

TEST_F(Monitors, OneMonitorCoversTheScreenAtItsDensity) {
  Backend->SetScreenSize({1280, 800});
  Backend->SetScreenPixelsPerInch(120);
  EXPECT_EQ(MonitorCount(), 1);
  EXPECT_EQ(MonitorBounds(MonitorAt(0)), (TRect{0, 0, 1280, 800}));
  EXPECT_EQ(MonitorWorkArea(MonitorAt(0)), (TRect{0, 0, 1280, 800}));
  EXPECT_EQ(MonitorAt(1), 0);
  uint32_t x = 0, y = 0;
  ASSERT_TRUE(MonitorDensity(MonitorAt(0), dkRaw, x, y));
  EXPECT_EQ(x, 120u);
  EXPECT_EQ(y, 120u);
  EXPECT_EQ(ScreenPixelsPerInch(), 120);
  EXPECT_EQ(DesktopSize(), (TSize{1280, 800}));
  EXPECT_EQ(SystemMetric(smScreenWidth), 1280);
}

// A main display and a second one to its right, lower down.
class TwoMonitors : public TPlatformFixture {
 protected:
  TwoMonitors() {
    Backend->SetMonitors({{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, {96, 96}, {96, 96}},
                          {{1920, 200, 3200, 1000}, {1920, 200, 3200, 1000}, {97, 96}, {144, 144}}});
  }
};

TEST_F(TwoMonitors, APointBelongsToTheMonitorHoldingItOrTheNearestOne) {
  struct TCase {
    TPoint Point;
    bool Nearest;
    TMonitorHandle Monitor;
  };
  const TCase cases[] = {
      {{0, 0}, false, 1},      {{1919, 1079}, false, 1}, {{1920, 200}, false, 2},
      {{1920, 199}, false, 0}, {{1950, 199}, true, 2},   {{3300, 500}, true, 2},
      {{-50, 2000}, true, 1},  {{1900, 1100}, true, 1},  {{3199, 999}, false, 2},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(MonitorFromPoint(c.Point, c.Nearest), c.Monitor) << c.Point.X << ", " << c.Point.Y << " " << c.Nearest;
  EXPECT_EQ(MonitorWorkArea(1), (TRect{0, 0, 1920, 1040}));
  EXPECT_EQ(MonitorBounds(3), (TRect{}));
}

TEST_F(TwoMonitors, AWindowBelongsToTheMonitorItSharesMostWith) {
  const TWindowHandle mostlyLeft = CreateWindowHandle({0, {1800, 300, 2000, 400}, 0, nullptr, nullptr});
  const TWindowHandle mostlyRight = CreateWindowHandle({0, {1880, 300, 2000, 400}, 0, nullptr, nullptr});
  const TWindowHandle offScreen = CreateWindowHandle({0, {4000, 500, 4100, 600}, 0, nullptr, nullptr});
  const TWindowHandle child = CreateWindowHandle({mostlyRight, {50, 0, 60, 10}, 0, nullptr, nullptr});
  EXPECT_EQ(MonitorFromWindow(mostlyLeft), 1);
  EXPECT_EQ(MonitorFromWindow(mostlyRight), 2);
  EXPECT_EQ(MonitorFromWindow(offScreen), 2) << "the nearest";
  EXPECT_EQ(MonitorFromWindow(child), 2);
  EXPECT_EQ(MonitorFromWindow(child + 100), 0);
}

TEST_F(TwoMonitors, EachMonitorReportsItsDensitiesWhileTheQueryIsAvailable) {
  uint32_t x = 0, y = 0;
  ASSERT_TRUE(MonitorDensityAvailable());
  ASSERT_TRUE(MonitorDensity(2, dkRaw, x, y));
  EXPECT_EQ(x, 97u);
  EXPECT_EQ(y, 96u);
  ASSERT_TRUE(MonitorDensity(2, dkEffective, x, y));
  EXPECT_EQ(x, 144u);
  EXPECT_FALSE(MonitorDensity(3, dkRaw, x, y));
  TSystemFacts facts;
  facts.MonitorDensityAvailable = false;
  Backend->SetSystemFacts(facts);
  EXPECT_FALSE(MonitorDensityAvailable());
  EXPECT_FALSE(MonitorDensity(1, dkRaw, x, y));
}

TEST_F(Monitors, TheDensityAwarenessQueryMayBeMissingOrSayUnaware) {
  struct TCase {
    bool Available, Aware;
    bool Answer;
  };
  for (const TCase& c : {TCase{true, true, true}, TCase{true, false, false}, TCase{false, true, false}}) {
    TSystemFacts facts;
    facts.DpiAwarenessQueryAvailable = c.Available;
    facts.ProcessDpiAware = c.Aware;
    Backend->SetSystemFacts(facts);
    EXPECT_EQ(DpiAwarenessQueryAvailable(), c.Available);
    EXPECT_EQ(IsProcessDpiAware(), c.Answer);
  }
}

TEST_F(Monitors, SystemMetricsReportTheDigitizerAndTheSlateMode) {
  EXPECT_EQ(SystemMetric(smDigitizer), 0);
  EXPECT_EQ(SystemMetric(smConvertibleSlateMode), 1) << "not a slate";
  EXPECT_EQ(SystemMetric(smDoubleClickTime), 500);
  TSystemFacts facts;
  facts.Digitizer = dfIntegratedTouch | dfMultiInput | dfReady;
  facts.MaximumTouches = 10;
  facts.SlateMode = true;
  facts.TabletPC = true;
  Backend->SetSystemFacts(facts);
  EXPECT_EQ(SystemMetric(smDigitizer), 0xC1);
  EXPECT_EQ(SystemMetric(smMaximumTouches), 10);
  EXPECT_EQ(SystemMetric(smConvertibleSlateMode), 0);
  EXPECT_EQ(SystemMetric(smTabletPC), 1);
}

TEST_F(Monitors, TheSystemTellsItsVersion) {
  EXPECT_EQ(SystemVersion(), (TSize{6, 2}));
  TSystemFacts facts;
  facts.Version = {6, 1};
  Backend->SetSystemFacts(facts);
  EXPECT_EQ(SystemVersion(), (TSize{6, 1}));
}

}  // namespace
}  // namespace platformtest

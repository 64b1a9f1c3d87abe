#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/backends/x11/X11Display.h"
#include "tests/x11/X11ConnectionFixture.h"

namespace x11test {
namespace {

using Platform::TRect;
using Platform::X11::TX11Display;
using Platform::X11::TX11ErrorTrap;

class X11Display : public TX11ConnectionFixture {
 protected:
  std::unique_ptr<TX11Display> Open() {
    std::string whyNot;
    auto display = TX11Display::Open(DisplayName(), &whyNot);
    EXPECT_TRUE(display) << whyNot;
    return display;
  }

  // What a desktop's settings daemon leaves on the root window; read by clients when they connect.
  void SetResources(const std::string& resources) {
    XChangeProperty(Connection, DefaultRootWindow(Connection), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources.data()), static_cast<int>(resources.size()));
    XSync(Connection, False);
  }
};

TEST_F(X11Display, FindsWhatXvfbOffers) {
  auto display = Open();
  ASSERT_TRUE(display);
  const auto& extensions = display->Extensions();
  EXPECT_TRUE(extensions.SharedMemory);
  EXPECT_TRUE(extensions.Fixes);
  EXPECT_TRUE(extensions.Input2);
  EXPECT_NE(extensions.Input2Opcode, 0);
  EXPECT_TRUE(extensions.RandR);
  EXPECT_EQ(display->Depth(), 24);
  EXPECT_GE(display->FileDescriptor(), 0);
  EXPECT_EQ(display->ScreenSize(), (Platform::TSize{1920, 1080}));
}

TEST(X11DisplayOpen, NamesWhyNoServerAnswers) {
  std::string whyNot;
  EXPECT_FALSE(TX11Display::Open(":65000", &whyNot));
  EXPECT_NE(whyNot.find(":65000"), std::string::npos) << whyNot;
}

TEST_F(X11Display, ReadsTheDensitySettingOfTheResourceString) {
  struct TCase {
    const char* Resources;
    int32_t Density;
  };
  const TCase cases[] = {
      {"Xft.dpi:\t144\n", 144},  {"Xft.antialias:\t1\nXft.dpi:\t120.4\nXft.hinting:\t1\n", 120},
      {"Xft.dpi: 96.5\n", 96},  // half to even
      {"Xft.dpi:\tlarge\n", 0},  {"Xft.dpi:\t-10\n", 0},
      {"Xcursor.size: 24\n", 0},
  };
  for (const TCase& test : cases) {
    SetResources(test.Resources);
    auto display = Open();
    ASSERT_TRUE(display);
    EXPECT_EQ(display->ResourceDensity(), test.Density) << test.Resources;
  }
}

TEST_F(X11Display, NoResourceStringMeansNoDensitySetting) {
  auto display = Open();
  ASSERT_TRUE(display);
  EXPECT_EQ(display->ResourceDensity(), 0);
}

TEST_F(X11Display, OneMonitorCoversTheScreen) {
  auto display = Open();
  ASSERT_TRUE(display);
  const auto monitors = display->Monitors();
  ASSERT_EQ(monitors.size(), 1u);
  EXPECT_EQ(monitors[0].Bounds, (TRect{0, 0, 1920, 1080}));
  // Xvfb's RandR monitor is 96 pixels per inch (its core screen says 100).
  EXPECT_EQ(Platform::X11::DensityOf(monitors[0].Bounds.Width(), monitors[0].Millimetres.Width), 96);
}

// Two monitors side by side, as a user's arrangement names them; the one at the origin comes first
// although the server lists it second.
TEST_F(X11Display, MonitorsAreTheUsersArrangement) {
  const Window root = DefaultRootWindow(Connection);
  XRRMonitorInfo right{};
  right.name = XInternAtom(Connection, "RIGHT", False);
  right.x = 1000;
  right.width = 920;
  right.height = 1080;
  right.mwidth = 234;
  right.mheight = 274;
  XRRMonitorInfo left = right;
  left.name = XInternAtom(Connection, "LEFT", False);
  left.x = 0;
  left.width = 1000;
  left.mwidth = 254;
  XRRSetMonitor(Connection, root, &right);
  XRRSetMonitor(Connection, root, &left);
  XSync(Connection, False);

  auto display = Open();
  ASSERT_TRUE(display);
  const auto monitors = display->Monitors();
  ASSERT_GE(monitors.size(), 2u);
  EXPECT_EQ(monitors[0].Bounds, (TRect{0, 0, 1000, 1080}));
  EXPECT_EQ(monitors[0].Millimetres, (Platform::TSize{254, 274}));
  bool foundRight = false;
  for (const auto& monitor : monitors) foundRight = foundRight || monitor.Bounds == TRect{1000, 0, 1920, 1080};
  EXPECT_TRUE(foundRight);
}

// A request on a window that does not exist fails without ending the process, as Xlib's own handler
// would; the trap sees it, a trap set after it does not.
TEST_F(X11Display, ErrorsAreRecordedNotFatal) {
  auto display = Open();
  ASSERT_TRUE(display);
  TX11ErrorTrap trap(*display);
  XMapWindow(display->Handle(), 0x7FFFFF);
  EXPECT_TRUE(trap.Failed());
  EXPECT_EQ(display->LastErrorCode(), BadWindow);
  TX11ErrorTrap later(*display);
  XMapWindow(display->Handle(), DefaultRootWindow(display->Handle()));
  EXPECT_FALSE(later.Failed());
}

// Another connection of the process keeps the handler it had: its errors go there, not to ours.
TEST_F(X11Display, OtherConnectionsKeepTheirHandler) {
  static int othersErrors = 0;
  const XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) {
    ++othersErrors;
    return 0;
  });
  {
    auto display = Open();
    ASSERT_TRUE(display);
    XMapWindow(Connection, 0x7FFFFF);
    XSync(Connection, False);
    EXPECT_EQ(othersErrors, 1);
    EXPECT_EQ(display->ErrorCount(), 0u);
  }
  XMapWindow(Connection, 0x7FFFFF);
  XSync(Connection, False);
  EXPECT_EQ(othersErrors, 2) << "the handler is back once the last connection of ours is closed";
  XSetErrorHandler(previous);
}

TEST(X11DisplayUnits, DensityOfPixelsOverMillimetres) {
  EXPECT_EQ(Platform::X11::DensityOf(1920, 488), 100);
  EXPECT_EQ(Platform::X11::DensityOf(3840, 344), 284);
  EXPECT_EQ(Platform::X11::DensityOf(1920, 0), 0);
  EXPECT_EQ(Platform::X11::DensityOf(0, 300), 0);
}

TEST(X11DisplayUnits, RefreshOfAMode) {
  // 1920 x 1080 at 60 Hz (CEA timing) and at 144 Hz; a mode without a clock tells nothing.
  EXPECT_EQ(Platform::X11::RefreshMillihertzOf(148500000, 2200, 1125), 60000);
  EXPECT_EQ(Platform::X11::RefreshMillihertzOf(325080000, 2080, 1085), 144045);
  EXPECT_EQ(Platform::X11::RefreshMillihertzOf(0, 2200, 1125), 0);
  EXPECT_EQ(Platform::X11::RefreshMillihertzOf(148500000, 0, 1125), 0);
}

}  // namespace
}  // namespace x11test

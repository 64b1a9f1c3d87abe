// What the X11 back end tells of the display, and the choice of back end at start-up.

#include <X11/Xatom.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/backends/BackendChoice.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/backends/x11/X11Backend.h"
#include "platform/core/Windows.h"
#include "tests/x11/X11ConnectionFixture.h"

namespace x11test {
namespace {

using Platform::X11::TX11Backend;

// Opens the back end against a live X server and checks what it reports of density, monitors,
// refresh rate, touch input and waiting. The fixture's own Connection plays another client: it
// prepares the server first, then a back end is opened on the same display name, so the order
// within a test matters. The second fixture works through environment variables instead, and tells
// which back end was chosen by the dynamic type of the object returned.
class X11Backend : public TX11ConnectionFixture {
 protected:
  // A failed open is recorded here but does not end the test, as a fatal assertion cannot be used
  // in a function that returns a value. The caller gets null and must assert on it before use.
  std::unique_ptr<TX11Backend> Open() {
    std::string failure;
    auto backend = TX11Backend::Open(DisplayName(), failure);
    EXPECT_TRUE(backend) << failure;
    return backend;
  }
};

TEST_F(X11Backend, TheUsersDensityIsTheEffectiveOne) {
  const std::string resources = "Xft.dpi:\t144\n";
  XChangeProperty(Connection, DefaultRootWindow(Connection), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(resources.data()), static_cast<int>(resources.size()));
  // Xlib buffers requests. The round trip makes sure the server holds the property before the back
  // end connects on a different connection.
  XSync(Connection, False);
  auto backend = Open();
  ASSERT_TRUE(backend);
  EXPECT_EQ(backend->ScreenPixelsPerInch(), 144);
  const auto monitors = backend->Monitors();
  ASSERT_EQ(monitors.size(), 1u);
  EXPECT_EQ(monitors[0].Bounds, (Platform::TRect{0, 0, 1920, 1080}));
  EXPECT_EQ(monitors[0].EffectiveDensity, (Platform::TSize{144, 144}));
  // The 144 of the resource string changes the effective density only; the raw one stays at the
  // monitor's measure.
  EXPECT_EQ(monitors[0].RawDensity, (Platform::TSize{96, 96})) << "Xvfb's monitor measures 96 pixels per inch";
}

TEST_F(X11Backend, WithoutADensitySettingTheStandardOne) {
  auto backend = Open();
  ASSERT_TRUE(backend);
  EXPECT_EQ(backend->ScreenPixelsPerInch(), 96);
  EXPECT_EQ(backend->ScreenSize(), (Platform::TSize{1920, 1080}));
  EXPECT_EQ(backend->Monitors().at(0).EffectiveDensity, (Platform::TSize{96, 96}));
}

// Xvfb's own mode has no timing; a mode with a pixel clock and totals, shown on its output, tells the
// refresh rate.
TEST_F(X11Backend, TheRefreshRateIsThatOfTheModeShown) {
  auto unknown = Open();
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->DisplayTiming().RefreshRateMilliHertz, 0u);
  // 1920 x 1080 at 144 Hz.
  ASSERT_TRUE(ShowTimedMode(Connection, {1920, 1080}, 325080000, 2080, 1085));
  auto backend = Open();
  ASSERT_TRUE(backend);
  // The pixel clock over the totals: 325080000 / (2080 * 1085) = 144.0447 Hz, which rounds to
  // 144045 millihertz.
  EXPECT_EQ(backend->DisplayTiming().RefreshRateMilliHertz, 144045u);
  EXPECT_EQ(backend->DisplayTiming().CompositorPeriodMicroseconds, 0u);
}

TEST_F(X11Backend, XvfbHasTouchInputButNoDigitizer) {
  auto backend = Open();
  ASSERT_TRUE(backend);
  const Platform::TSystemFacts facts = backend->SystemFacts();
  EXPECT_TRUE(facts.TouchAvailable);
  EXPECT_EQ(facts.Digitizer, 0u);
  EXPECT_EQ(facts.MaximumTouches, 0);
}

// The wait ends at the deadline when nothing happens, and at once when the server sent something.
TEST_F(X11Backend, WaitsUntilTheDeadlineOrAnEvent) {
  auto backend = Open();
  ASSERT_TRUE(backend);
  const uint64_t start = backend->ClockMilliseconds();
  // The argument is a point on the back end's own clock, not a duration.
  backend->WaitForEvents(start + 50);
  EXPECT_GE(backend->ClockMilliseconds(), start + 50);
  backend->WaitForEvents(start);  // past already
  const uint64_t before = backend->ClockMilliseconds();
  Platform::TNativeWindowParams popup;
  popup.Role = Platform::nrPopup;
  popup.Bounds = {0, 0, 50, 50};
  ASSERT_TRUE(backend->CreateNativeWindow(Platform::FirstOwnWindowHandle, popup));
  backend->ShowNativeWindow(Platform::FirstOwnWindowHandle, true);  // the server answers with events
  // The deadline is far off, so returning before it shows that an event ended the wait.
  backend->WaitForEvents(before + 5000);
  EXPECT_LT(backend->ClockMilliseconds(), before + 5000);
  backend->DestroyNativeWindow(Platform::FirstOwnWindowHandle);
}

// The choice reads VANTOR_BACKEND and DISPLAY; each case sets them and puts them back.
class X11BackendChoice : public TX11ConnectionFixture {
 protected:
  void TearDown() override {
    Restore("DISPLAY", FDisplay);
    Restore("VANTOR_BACKEND", FForced);
    TX11ConnectionFixture::TearDown();
  }
  // A null argument unsets the variable. A test may call this repeatedly, since only the first
  // call saves the values to put back.
  void Set(const char* display, const char* forced) {
    Keep("DISPLAY", FDisplay);
    Keep("VANTOR_BACKEND", FForced);
    Put("DISPLAY", display);
    Put("VANTOR_BACKEND", forced);
  }

 private:
  static void Keep(const char* name, std::optional<std::optional<std::string>>& kept) {
    if (kept) return;
    const char* value = std::getenv(name);
    // The conditional yields an inner optional, so an unset variable is stored as a filled outer
    // optional with an empty inner one: saved, and was unset. Assigning a bare nullopt would empty
    // the outer one and read as never saved.
    kept = value ? std::optional<std::string>(value) : std::nullopt;
  }
  static void Put(const char* name, const char* value) {
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  static void Restore(const char* name, const std::optional<std::optional<std::string>>& kept) {
    // Nothing is touched when nothing was saved; an empty inner value unsets the variable again.
    if (kept) Put(name, *kept ? (*kept)->c_str() : nullptr);
  }
  std::optional<std::optional<std::string>> FDisplay;
  std::optional<std::optional<std::string>> FForced;
};

TEST_F(X11BackendChoice, X11WhereTheDisplayAnswers) {
  Set(DisplayName().c_str(), nullptr);
  const auto backend = Platform::CreateChosenBackend();
  EXPECT_NE(dynamic_cast<TX11Backend*>(backend.get()), nullptr);
}

TEST_F(X11BackendChoice, HeadlessWhereNoDisplayAnswersOrIsNamed) {
  Set(":65000", nullptr);
  EXPECT_NE(dynamic_cast<Platform::Headless::THeadlessBackend*>(Platform::CreateChosenBackend().get()), nullptr);
  Set(nullptr, nullptr);
  EXPECT_NE(dynamic_cast<Platform::Headless::THeadlessBackend*>(Platform::CreateChosenBackend().get()), nullptr);
}

TEST_F(X11BackendChoice, TheSettingForcesEither) {
  // This display answers, so only the setting can lead to the headless back end.
  Set(DisplayName().c_str(), "headless");
  EXPECT_NE(dynamic_cast<Platform::Headless::THeadlessBackend*>(Platform::CreateChosenBackend().get()), nullptr);
  Set(":65000", "x11");
  EXPECT_THROW(Platform::CreateChosenBackend(), std::runtime_error) << "no quiet fall-back when x11 is forced";
}

}  // namespace
}  // namespace x11test

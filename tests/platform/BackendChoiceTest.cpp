/*
 * Tests the choice of a backend at two levels. ChooseBackendKind decides from its three arguments
 * alone, so a table can cover it without touching the process. CreateChosenBackend takes its
 * choice from the environment, so those tests set variables through a guard that puts the old
 * values back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/backends/BackendChoice.h"
#include "platform/backends/headless/HeadlessBackend.h"

namespace {

using namespace Platform;

TEST(BackendChoice, TheDisplayDecidesUnlessTheSettingForcesAChoice) {
  struct TCase {
    const char* Forced;
    const char* Display;
    bool X11Built;
    std::optional<TBackendKind> Chosen;  // none: refused
  };
  // An empty string counts as unset for both the setting and the display. A forced name must match
  // exactly, so "X11" is refused, and forcing x11 needs it built but does not ask for a display.
  const TCase cases[] = {
      {nullptr, nullptr, true, bkHeadless},
      {nullptr, "", true, bkHeadless},
      {nullptr, ":0", true, bkX11},
      {nullptr, ":0", false, bkHeadless},
      {"", ":0", true, bkX11},
      {"headless", ":0", true, bkHeadless},
      {"headless", nullptr, false, bkHeadless},
      {"x11", nullptr, true, bkX11},
      {"x11", ":0", false, std::nullopt},
      {"X11", ":0", true, std::nullopt},
      {"wayland", ":0", true, std::nullopt},
  };
  for (const TCase& c : cases) {
    // A null pointer must not reach std::string, hence the "(unset)" text, which also tells null
    // from empty in a failure message.
    const std::string what = std::string(c.Forced ? c.Forced : "(unset)") + " / " +
                             (c.Display ? c.Display : "(unset)") + (c.X11Built ? " / built" : " / not built");
    if (c.Chosen) {
      EXPECT_EQ(ChooseBackendKind(c.Forced, c.Display, c.X11Built), *c.Chosen) << what;
    } else {
      EXPECT_THROW(ChooseBackendKind(c.Forced, c.Display, c.X11Built), std::invalid_argument) << what;
    }
  }
}

// Sets an environment variable for the test's lifetime.
class TEnvironment {
 public:
  TEnvironment(const char* name, const char* value) : FName(name) {
    // Copied at once, because setenv may invalidate the pointer that getenv returned.
    if (const char* old = std::getenv(name)) FOld = old;
    setenv(name, value, 1);
  }
  ~TEnvironment() {
    if (FOld) {
      setenv(FName, FOld->c_str(), 1);
    } else {
      unsetenv(FName);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
  const char* FName;
  // Empty when the variable did not exist, which is not the same as existing with an empty value:
  // the destructor then removes it.
  std::optional<std::string> FOld;
};

TEST(BackendChoice, ForcingHeadlessGivesItWhateverTheDisplay) {
  TEnvironment forced("VANTOR_BACKEND", "headless"), display("DISPLAY", ":0");
  const std::unique_ptr<TBackend> backend = CreateChosenBackend();
  EXPECT_NE(dynamic_cast<Headless::THeadlessBackend*>(backend.get()), nullptr);
}

TEST(BackendChoice, AForcedChoiceThatCannotBeMetIsAnError) {
  TEnvironment forced("VANTOR_BACKEND", "nonesuch");
  EXPECT_THROW(CreateChosenBackend(), std::invalid_argument);
}

}  // namespace

#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/backends/x11/X11Display.h"
#include "tests/x11/ServerLook.h"
#include "tests/x11/X11Fixture.h"

namespace x11test {

// The X server of the test and a plain connection of the test's own (Connection), to look at what the
// code under test did as another client would, and to do what another client would.
class TX11ConnectionFixture : public TX11Fixture {
 protected:
  void SetUp() override {
    TX11Fixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Connection = XOpenDisplay(DisplayName().c_str());
    ASSERT_NE(Connection, nullptr);
    // The test's questions may name windows that are gone: their errors answer the question, they do
    // not end the test program.
    PreviousHandler = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }
  void TearDown() override {
    if (Connection) {
      XCloseDisplay(Connection);
      XSetErrorHandler(PreviousHandler);
    }
    TX11Fixture::TearDown();
  }

  Display* Connection = nullptr;
  XErrorHandler PreviousHandler = nullptr;
};

// Also the back end's connection to the server (Display), for tests of the pieces made on it.
class TX11DisplayFixture : public TX11ConnectionFixture {
 protected:
  void SetUp() override {
    TX11ConnectionFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    std::string whyNot;
    Display = Platform::X11::TX11Display::Open(DisplayName(), &whyNot);
    ASSERT_TRUE(Display) << whyNot;
  }
  void TearDown() override {
    Display.reset();
    TX11ConnectionFixture::TearDown();
  }

  std::unique_ptr<Platform::X11::TX11Display> Display;
};

}  // namespace x11test

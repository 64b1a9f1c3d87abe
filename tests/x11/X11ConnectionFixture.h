#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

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

// The pixels of a window as the server holds them, 0x00RRGGBB, rows top-down.
inline std::vector<uint32_t> WindowPixels(Display* display, Window window, int width, int height) {
  XImage* image =
      XGetImage(display, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
  std::vector<uint32_t> pixels;
  if (!image) return pixels;
  pixels.reserve(size_t(width) * size_t(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
  XDestroyImage(image);
  return pixels;
}

}  // namespace x11test

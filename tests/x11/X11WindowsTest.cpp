/*
 * Creates and places native windows through Display, then reads the results back from the server
 * through Connection. Each test that creates a window calls XSync between the two, so the
 * attributes describe handled requests. Bounds are given as left, top, right and bottom, while the
 * server reports position and size.
 */
#include <gtest/gtest.h>

#include "platform/backends/x11/X11Windows.h"
#include "tests/x11/X11ConnectionFixture.h"

namespace x11test {
namespace {

class X11Windows : public TX11DisplayFixture {
 protected:
  uint64_t ParentOf(Window window) { return ParentWindowOf(Connection, window); }
};

// The host program's window is another client's; ours goes inside it, at the bounds asked.
TEST_F(X11Windows, ChildOfAForeignWindow) {
  auto host = StartHost();
  const Window hostWindow = HostWindowOf(*host);
  ASSERT_NE(hostWindow, 0u);
  ASSERT_TRUE(Platform::X11::WatchForeignWindow(*Display, hostWindow));
  // The size is the difference of the edges: 345 - 10 = 335 wide and 75 - 20 = 55 high.
  const Window child = Platform::X11::CreateNativeWindow(*Display, hostWindow, {10, 20, 345, 75}, false);
  XMapWindow(Display->Handle(), child);
  // Requests may still wait in this handle's buffer; without the sync, the reads through
  // Connection could miss the new window or its mapping.
  XSync(Display->Handle(), False);
  EXPECT_EQ(ParentOf(child), hostWindow);
  XWindowAttributes attributes{};
  ASSERT_TRUE(XGetWindowAttributes(Connection, child, &attributes));
  EXPECT_EQ(attributes.x, 10);
  EXPECT_EQ(attributes.y, 20);
  EXPECT_EQ(attributes.width, 335);
  EXPECT_EQ(attributes.height, 55);
  EXPECT_FALSE(attributes.override_redirect);
  // IsViewable needs every ancestor mapped too, so this also proves that the host's window is
  // showing.
  EXPECT_EQ(attributes.map_state, IsViewable);
  EXPECT_TRUE(host->WaitForLine("child " + std::to_string(child) + " created", 5s));
}

TEST_F(X11Windows, OnlyExistingWindowsCanBeParents) {
  EXPECT_FALSE(Platform::X11::WatchForeignWindow(*Display, 0));
  EXPECT_FALSE(Platform::X11::WatchForeignWindow(*Display, 0x7FFFFF));
  EXPECT_TRUE(Platform::X11::WatchForeignWindow(*Display, Display->Root()));
}

// A popup is top-level and no window manager may move or frame it.
TEST_F(X11Windows, PopupsAreOverrideRedirect) {
  const Window popup = Platform::X11::CreateNativeWindow(*Display, Display->Root(), {400, 300, 400, 300}, true);
  XSync(Display->Handle(), False);
  XWindowAttributes attributes{};
  ASSERT_TRUE(XGetWindowAttributes(Connection, popup, &attributes));
  EXPECT_TRUE(attributes.override_redirect);
  EXPECT_EQ(ParentOf(popup), Display->Root());
  // Here right equals left, so the width is 400 - 400 = 0, which X refuses with BadValue when
  // creating a window.
  EXPECT_EQ(attributes.width, 1) << "an empty size makes the least window the server allows";
}

TEST_F(X11Windows, PlacingMovesAndSizes) {
  const Window window = Platform::X11::CreateNativeWindow(*Display, Display->Root(), {0, 0, 10, 10}, true);
  // Both position and size differ from the creation bounds, so a call that only moved or only
  // resized would fail below.
  Platform::X11::PlaceNativeWindow(*Display, window, {50, 60, 250, 160});
  XSync(Display->Handle(), False);
  XWindowAttributes attributes{};
  ASSERT_TRUE(XGetWindowAttributes(Connection, window, &attributes));
  EXPECT_EQ(attributes.x, 50);
  EXPECT_EQ(attributes.y, 60);
  EXPECT_EQ(attributes.width, 200);
  EXPECT_EQ(attributes.height, 100);
}

}  // namespace
}  // namespace x11test

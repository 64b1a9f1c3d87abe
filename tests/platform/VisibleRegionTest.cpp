#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/core/DeviceContexts.h"
#include "tests/platform/GeometryPrint.h"
#include "tests/platform/PlatformFixture.h"

namespace platformtest {
namespace {

using namespace Platform;

// Window trees drawn at random (fixed seeds): frames of 0 to 2 pixels, bounds reaching past their parents,
// hidden windows, windows that clip their children. What a window's context may draw on is checked pixel
// by pixel against hit testing, an independent way of saying who owns a pixel: a pixel belongs to a
// window's visible region when it is in the window's client area and the hit test there passes through
// the window (ends at it, when it clips its children).
class VisibleRegion : public TPlatformFixture {
 protected:
  static constexpr TSize Screen{96, 64};
  TMessageRecorder Log;
  std::vector<TWindowHandle> Windows;

  VisibleRegion() {
    Backend->SetScreenSize(Screen);
    Log.OnMessage = [](TMessage& message) {
      if (message.Id != msgNonClientCalcSize) return false;
      const auto border = static_cast<int32_t>(message.Window % 3);
      auto* rect = reinterpret_cast<TRect*>(message.LParam);
      *rect = InflateRect(*rect, -border, -border);
      return true;
    };
  }

  void GrowRandomTree(std::mt19937& random) {
    auto pick = [&](int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(random); };
    for (int i = 0; i < 14; ++i) {
      const TWindowHandle parent =
          Windows.empty() || pick(0, 4) == 0 ? 0 : Windows[size_t(pick(0, int32_t(Windows.size()) - 1))];
      const TRect area = parent ? WindowClientRect(parent) : TRect{0, 0, Screen.Width, Screen.Height};
      const int32_t left = pick(area.Left - 5, area.Right), top = pick(area.Top - 5, area.Bottom);
      const TRect bounds{left, top, left + pick(1, 50), top + pick(1, 40)};
      const uint32_t style =
          (pick(0, 5) > 0 ? uint32_t{wsVisible} : 0u) | (pick(0, 2) == 0 ? uint32_t{wsClipChildren} : 0u);
      Windows.push_back(Log.Create(parent, bounds, style));
    }
  }

  bool PassesThrough(TWindowHandle hit, TWindowHandle window) {
    for (; hit; hit = WindowParent(hit))
      if (hit == window) return true;
    return false;
  }

  TRegion Reference(TWindowHandle window, const std::vector<TWindowHandle>& hits) {
    const TRect client = WindowScreenRect(window);
    const TPoint origin = ClientPointToScreen(window, {0, 0});
    const TRect clientOnScreen = OffsetRect(WindowClientRect(window), origin.X, origin.Y);
    std::vector<TRect> pixels;
    for (int32_t y = 0; y < Screen.Height; ++y) {
      for (int32_t x = 0; x < Screen.Width; ++x) {
        const TWindowHandle hit = hits[size_t(y) * Screen.Width + x];
        const bool owned = WindowStyle(window) & wsClipChildren ? hit == window : PassesThrough(hit, window);
        if (owned && PtInRect(clientOnScreen, {x, y}) && PtInRect(client, {x, y}))
          pixels.push_back({x, y, x + 1, y + 1});
      }
    }
    return TRegion(std::span<const TRect>(pixels));
  }
};

TEST_F(VisibleRegion, AgreesWithHitTestingOnRandomTrees) {
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    std::mt19937 random(seed);
    GrowRandomTree(random);
    std::vector<TWindowHandle> hits;
    for (int32_t y = 0; y < Screen.Height; ++y)
      for (int32_t x = 0; x < Screen.Width; ++x) hits.push_back(WindowAtScreenPoint({x, y}));
    for (TWindowHandle window : Windows) {
      TRegion system;
      TDeviceContext::ForWindow(window)->ReadSystemRegion(system);
      ASSERT_EQ(system, Reference(window, hits)) << "seed " << seed << ", window " << window;
    }
    for (TWindowHandle window : WindowChildren(0)) DestroyWindowHandle(window);
    Windows.clear();
  }
}

}  // namespace
}  // namespace platformtest

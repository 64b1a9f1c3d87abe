#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "src/controls/QuickDispMetrics.h"
#include "src/graphics/DecodedImage.h"
#include "tests/common/ReviewedPicture.h"
#include "tests/menus/MenusFixture.h"

namespace menustest {
namespace {

using Platform::TPoint;
using Platform::TRect;

// The host's panel shows this far around the menu in the picture.
constexpr int32_t Margin = 8;
constexpr int32_t Gap = 4;

class MenuPictureTest : public TMenusFixture {
 protected:
  // The menu opened over the panel with the pointer over its second host entry, and the screen around it.
  TDecodedImage OpenWithHover() {
    const TPoint at = Panel->ClientToScreen({120, 20});
    Menu->Popup(at.X, at.Y);
    MoveTo(RowPoint(3));
    EXPECT_EQ(Window().HotRow(), 3);
    const TRect screen = Platform::InflateRect(Window().BoundsRect(), Margin, Margin);
    TDecodedImage shown;
    shown.Width = screen.Width();
    shown.Height = screen.Height();
    for (int32_t y = screen.Top; y < screen.Bottom; ++y)
      for (int32_t x = screen.Left; x < screen.Right; ++x) shown.Pixels.push_back(Backend->ScreenPixel(x, y));
    Menu->CloseMenu();
    return shown;
  }
};

void Place(TDecodedImage& picture, const TDecodedImage& part, int32_t left) {
  for (int32_t y = 0; y < part.Height; ++y)
    std::copy_n(part.Pixels.begin() + static_cast<ptrdiff_t>(y) * part.Width, part.Width,
                picture.Pixels.begin() + static_cast<ptrdiff_t>(y) * picture.Width + left);
}

// The knob menu's own settings with host entries: one checked, one disabled, after the separator; the
// pointer over the second. At 96 pixels per inch on the left and at 192 on the right, over the editor's
// panel.
TEST_F(MenuPictureTest, TheOpenMenuMatchesTheReviewedPicture) {
  Menu->AutoHotkeys = maManual;
  Menu->AutoLineReduction = maManual;
  Item(u"&Reset");
  Item(u"-");
  Item(u"Automate &volume", true, true);
  Item(u"Edit &events...");
  Item(u"Follow a controller", false);
  const TDecodedImage small = OpenWithHover();
  ReadSettings("Popups PPI=192\nMenu transparency=0\n");
  ASSERT_EQ(PopupMetrics()->PixelsPerInch(), 192);
  const TDecodedImage large = OpenWithHover();

  TDecodedImage picture;
  picture.Width = small.Width + Gap + large.Width;
  picture.Height = std::max(small.Height, large.Height);
  picture.BitCount = 24;
  picture.Pixels.assign(static_cast<size_t>(picture.Width) * picture.Height, 0xFF000000u);
  Place(picture, small, 0);
  Place(picture, large, small.Width + Gap);

  testcommon::ExpectReviewedPicture(picture, MENUS_TEST_OUTPUT_DIR, MENUS_TEST_DATA_DIR, "QuickPopupMenu.png");
}

}  // namespace
}  // namespace menustest

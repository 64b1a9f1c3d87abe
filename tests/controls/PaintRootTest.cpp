#include <gtest/gtest.h>

#include "tests/controls/ControlsFixture.h"

namespace controlstest {
namespace {

using Platform::TRect;

class PaintRootTest : public TControlsFixture {};

TEST_F(PaintRootTest, ARootPaintsItsChildrenOverItselfInTheHostsWindow) {
  TFillPanel* root = MakeRootPanel(100, 50);
  auto* a = Make<TFillControl>(root, {10, 10, 30, 30});
  a->Colour = Red;
  auto* b = Make<TFillControl>(root, {20, 20, 40, 40});
  b->Colour = Blue;
  Pump();
  EXPECT_EQ(PixelAt(root, 0, 0), Grey);
  EXPECT_EQ(PixelAt(root, 12, 12), Red);
  EXPECT_EQ(PixelAt(root, 25, 25), Blue);
  EXPECT_EQ(root->OwnWindowPaints, 1);
}

}  // namespace
}  // namespace controlstest

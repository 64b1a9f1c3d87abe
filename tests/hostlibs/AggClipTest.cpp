/*
 * Draws a list of named operations through the renderer's table onto a 32 × 32 bitmap of sentinel
 * pixels and looks at which pixels changed. DrawingOperations supplies the list as closures, and
 * two tests run it against ordinary and empty clip boxes, with a fresh bitmap and renderer for
 * each pairing. The other two tests attach by hand, to see the box reset and the row stride
 * respected. A clip box has to be set after attaching, since attaching widens it to the whole
 * bitmap.
 */
#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "tests/hostlibs/AggFixture.h"

namespace aggtest {
namespace {

using Ops = TAggRendererOperations;
// AllPremultiplied also reads the untouched pixels, so the sentinel's colour bytes 0x30, 0x20 and
// 0x10 have to stay at or below its alpha 0x40.
constexpr uint32_t Sentinel = 0x40302010;  // a premultiplied pixel no operation below produces

struct TOperation {
  std::string Name;
  std::function<void(TRenderer&)> Draw;
};

// Every drawing operation, each reaching well past the clip box on all sides.
std::vector<TOperation> DrawingOperations() {
  // The outer ellipse spans -14 to 46; the inner one turns the other way and leaves a hole from 12
  // to 20. The closures capture this local by copy because they outlive the function.
  const auto bigRing = [](TRenderer& r) {
    r(&Ops::ResetPath);
    r(&Ops::AddEllipse, 16.0, 16.0, 30.0, 30.0, 1);
    r(&Ops::AddEllipse, 16.0, 16.0, 4.0, 4.0, 0);
  };
  return {
      {"Rectangle", [](TRenderer& r) { r(&Ops::Rectangle, -5.0, -5.0, 40.0, 40.0); }},
      {"RoundedRect", [](TRenderer& r) { r(&Ops::RoundedRect, -2.0, -2.0, 34.0, 34.0, 6.0); }},
      {"Ellipse", [](TRenderer& r) { r(&Ops::Ellipse, 16.0, 16.0, 20.0, 20.0); }},
      {"Arc", [](TRenderer& r) { r(&Ops::Arc, 16.0, 16.0, 12.0, 12.0, 0.0, 2 * std::numbers::pi); }},
      {"Line", [](TRenderer& r) { r(&Ops::Line, -10.0, -10.0, 40.0, 40.0); }},
      {"DrawPath fill",
       [=](TRenderer& r) {
         bigRing(r);
         r(&Ops::DrawPath, 0);
       }},
      {"DrawPath stroke",
       [=](TRenderer& r) {
         bigRing(r);
         r(&Ops::DrawPath, 1);
       }},
      {"DrawPath fill and stroke",
       [=](TRenderer& r) {
         bigRing(r);
         r(&Ops::DrawPath, 2);
       }},
      {"DrawPath rim and face with gradients",
       [=](TRenderer& r) {
         r.FillRampTable(1);
         r.FillRampTable(0);
         r(&Ops::LinearGradient, 0.0, 0.0, 32.0, 32.0, 1);
         r(&Ops::RadialGradient, 16.0, 16.0, 20.0, 0);
         bigRing(r);
         // Mode 3 paints with the flag 1 gradient and the mode 0 draw after it with the flag 0
         // one, so both tables meet the clip box.
         r(&Ops::DrawPath, 3);
         r(&Ops::DrawPath, 0);
       }},
      {"Width pair outline",
       [=](TRenderer& r) {
         bigRing(r);
         r(&Ops::SetWidthPair, 2.0, 3.0);
         r(&Ops::DrawPath, 1);
       }},
      {"Elliptic gradient in screen mode",
       [](TRenderer& r) {
         r.FillRampTable(1);
         r(&Ops::SetBlendMode, 15);
         r(&Ops::RadialGradientEx, 16.0, 16.0, 10.0, 0.5, 2.0, 1);
         r(&Ops::Rectangle, -5.0, -5.0, 40.0, 40.0);
       }},
      {"Hard light",
       [](TRenderer& r) {
         r(&Ops::SetBlendMode, 21);
         r(&Ops::Ellipse, 16.0, 16.0, 20.0, 20.0);
       }},
  };
}

// The right and bottom limits are exclusive: a box from 8 to 20 holds columns 8 to 19.
bool Inside(const std::pair<int32_t, int32_t>& pixel, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return pixel.first >= x1 && pixel.first < x2 && pixel.second >= y1 && pixel.second < y2;
}

TEST(AggClip, NoOperationChangesAPixelOutsideTheClipBox) {
  struct TBox {
    int32_t X1, Y1, X2, Y2;
  };
  for (const TBox& box : {TBox{8, 6, 20, 26}, TBox{0, 0, 12, 32}, TBox{18, 18, 32, 32}}) {
    for (const TOperation& operation : DrawingOperations()) {
      TBitmap bitmap(32, 32, Sentinel);
      TRenderer renderer(bitmap);
      renderer(&Ops::SetFillColour, 0xFF2080C0u);
      renderer(&Ops::SetLineColour, 0xC0C0A080u);
      renderer(&Ops::SetLineWidth, 5.0);
      renderer(&Ops::ClipBox, box.X1, box.Y1, box.X2, box.Y2);
      operation.Draw(renderer);
      const auto changed = bitmap.Changed();
      // Without this an operation that drew nothing would pass, as the loop below would have no
      // pixels to check.
      EXPECT_FALSE(changed.empty()) << operation.Name << " draws inside the box";
      for (const auto& pixel : changed) {
        EXPECT_TRUE(Inside(pixel, box.X1, box.Y1, box.X2, box.Y2))
            << operation.Name << " changed " << pixel.first << "," << pixel.second;
      }
      EXPECT_TRUE(bitmap.AllPremultiplied()) << operation.Name;
    }
  }
}

TEST(AggClip, AnEmptyClipBoxKeepsEveryPixel) {
  struct TBox {
    int32_t X1, Y1, X2, Y2;
  };
  // In turn: no width, a bottom above the top, wholly past the right and bottom edges, and ending
  // exactly at the exclusive corner 0, 0.
  for (const TBox& box : {TBox{10, 10, 10, 20}, TBox{10, 10, 20, 5}, TBox{40, 40, 50, 50}, TBox{-9, -9, 0, 0}}) {
    for (const TOperation& operation : DrawingOperations()) {
      TBitmap bitmap(32, 32, Sentinel);
      TRenderer renderer(bitmap);
      renderer(&Ops::ClipBox, box.X1, box.Y1, box.X2, box.Y2);
      operation.Draw(renderer);
      EXPECT_TRUE(bitmap.Changed().empty()) << operation.Name << " in " << box.X1 << "," << box.Y1;
    }
  }
}

TEST(AggClip, AttachingResetsTheClipBoxToTheWholeBitmap) {
  TBitmap bitmap(32, 32, Sentinel);
  TRenderer renderer(bitmap);
  renderer(&Ops::ClipBox, 0, 0, 2, 2);
  renderer(&Ops::Attach, bitmap.Bits(), bitmap.Width, bitmap.Height, bitmap.Stride());
  renderer(&Ops::Rectangle, 0.0, 0.0, 32.0, 32.0);
  EXPECT_EQ(bitmap.Changed().size(), 32u * 32u);
}

TEST(AggClip, AStrideWiderThanTheRowsLeavesThePaddingAlone) {
  // A 10 × 4 bitmap drawn into the left of rows 16 pixels apart.
  TBitmap memory(16, 4, Sentinel);
  TRenderer renderer(memory);
  // The constructor attached the full 16 columns; this narrows the width to 10 but keeps the
  // 64-byte stride, so 10 × 4 = 40 pixels may change.
  renderer(&Ops::Attach, memory.Bits(), 10, 4, memory.Stride());
  renderer(&Ops::Rectangle, -5.0, -5.0, 40.0, 40.0);
  for (const auto& pixel : memory.Changed()) EXPECT_LT(pixel.first, 10);
  EXPECT_EQ(memory.Changed().size(), 40u);
}

}  // namespace
}  // namespace aggtest

/*
 * Paints the editor's bevelled knob straight through TVectorWheelPainter, from a look and a frame
 * filled in by hand with no control behind them, and saves an enlarged sheet to look at. Draw goes
 * through two densities and four states, prints the geometry of each, and passes the small picture
 * to Magnify, which copies it onto the sheet. It asserts nothing about the result.
 */
#include <gtest/gtest.h>

#include "src/controls/VectorWheel.h"
#include "src/graphics/DIBmp.h"
#include "src/support/ColorHelpers.h"
#include "tests/controls/ControlsFixture.h"

namespace controlstest {
namespace {
class Scratch : public TControlsFixture {};
void Magnify(const TDIB& src, TDIB& dst, int x0, int y0, int m) {
  for (int y = 0; y < src.Height(); ++y)
    for (int x = 0; x < src.Width(); ++x) {
      uint32_t c = src.GetPixel(x, y);
      dst.FillRect({x0 + x * m, y0 + y * m, x0 + x * m + m, y0 + y * m + m}, c | 0xFF000000, 256);
    }
}
TEST_F(Scratch, Draw) {
  TDIB sheet(46 * 8 * 4 + 40, 40 * 8 * 3 + 40, 32, true);
  TVectorWheelLook look;
  look.CapStyle = VWC_Bevelled;
  look.PointerStyle = VWP_LongLine;
  look.GearSize = 0.8f;
  look.FillColor = look.FillPressedColor = 0xB7B3E5;
  look.GearColor = (TColor)0xFF4D483F;
  look.CapColor = 0x4D483F;
  look.StartAngle = 4.263589859008789f;
  look.EndAngle = 5.161188125610352f;
  for (int scale : {1, 2})
    for (int k = 0; k < 4; ++k) {
      TVectorWheelFrame f;
      f.Width = 46 * scale;
      f.Height = 40 * scale;
      f.LU = f.TU = f.LS = (float)scale;
      f.Max = 1024;
      f.PositionScale = 1.0 / 1024;
      // k = 0, 1, 2 give positions 0, 0.5 and 1; k = 3 returns to 0.5, this time with full
      // highlight.
      f.ShownPosition = k == 3 ? 0.5 : k * 0.5;
      f.FXLevel = k == 3 ? 1.0f : 0.0f;
      f.RailColor = 0x514E46;
      f.RailRingColor = clNone;
      f.GearOutColor = (TColor)(0xFF000000u | (uint32_t)AddToChannels(0x514E46, Lum(0x514E46, -80)));
      TDIB dib(f.Width, f.Height, 32, true);
      dib.FillRect({0, 0, f.Width, f.Height}, 0xFF3C4346, 256);
      TVectorWheelPainter p(dib, look, f);
      p.Paint(nullptr);
      const auto& g = p.Geometry();
      printf("s%d k%d R0 %g c(%g,%g) Rg %g Rgear %g Rc %g rim %g..%g E %g Rb %g ptr %g..%g w %g\n", scale, k, g.R0,
             g.CX, g.CY, g.Rg, g.Rgear, g.Rc, g.RimInner, g.RimOuter, g.ShadowDepth, g.Rb, g.PointerInner,
             g.PointerOuter, g.PointerHalfWidth);
      // Enlarging by 8 / scale makes cells of both densities 368 x 320: 46 * 8 equals 92 * 4.
      // Steps of 378 and 330 leave ten pixels between them.
      Magnify(dib, sheet, k * (46 * 8 + 10), scale == 1 ? 0 : 40 * 8 + 10, 8 / scale);
    }
  sheet.SaveToFile(u"/tmp/knobscratch/sheet.png");
}
}  // namespace
}  // namespace controlstest

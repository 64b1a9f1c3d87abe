/*
 * Tests what a vector slider paints: rail, value fill, pause marks, ruler ticks, handle and
 * pointer. Most pictures are taken by painting a slider straight into a bitmap with a margin
 * around it, while tests that need input or the real paint path show it on a plate, pump and read
 * the screen. Many checks take a plain picture first, change one style and compare, so the other
 * settings must stay the same between the two. Styles that reach beyond the bounds need
 * UpdateOutsideRect before they are shown or measured. At the end come the comparison with
 * reviewed pictures and a contact sheet for viewing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/core/Cursor.h"
#include "platform/core/Input.h"
#include "src/graphics/DecodedImage.h"
#include "src/graphics/QuickFont.h"
#include "tests/common/DibPicture.h"
#include "tests/controls/VectorSliderFixture.h"

namespace controlstest {
namespace {

using Platform::TRect;

// The rail $514E46 of the code-made sliders, lowered by its RD step, in the bitmap's order; their fill.
constexpr uint32_t SliderRD = 0xFF2F373A;
// The TColor 0x30A8FF read from its low byte: red FF, green A8, blue 30. SliderRD above is the
// rail swapped the same way, 46 4E 51, less 23 in each channel.
constexpr uint32_t SliderFill = 0xFFFFA830;

class VectorSliderPaintTest : public TVectorSliderFixture {
 protected:
  // Alpha is forced to opaque, so screen pixels compare with the constants by colour alone.
  uint32_t Pixel(const TControl* control, int32_t x, int32_t y) const { return PixelAt(control, x, y) | 0xFF000000; }
  // A vertical slider with pauses at 256, 512 and 768, drawn with nothing but the pause marks and the rail.
  TVectorSlider* PausedSlider() {
    // Of the range 0..1024, four big steps give pauses 256 apart. The value stays at the 640 of
    // MakeSlider, which is on no pause, so no mark is lit until a test moves it.
    TVectorSlider* slider = MakeSlider(false);
    slider->SetOptions(wwRulerPauses);
    slider->SetRulerBigSteps(4);
    slider->SetRulerStyle(VSRU_None);
    slider->SetHandleStyle(VSH_None);
    slider->UpdateOutsideRect();
    return slider;
  }
  // The rows of a column that differ from the background: the first and one past the last.
  static std::pair<int32_t, int32_t> RowsDrawn(const TSliderPicture& picture, int32_t x, int32_t height) {
    // Starting values outside the scan's result: if nothing is drawn, the function returns
    // {height, 0}, whose start lies after its end.
    int32_t first = height, last = -1;
    // The margin is scanned too, because shadows and marks may reach outside the slider's bounds.
    for (int32_t y = -picture.Margin; y < height + picture.Margin; ++y) {
      if (picture.At(x, y) == BevelColour) continue;
      first = std::min(first, y);
      last = std::max(last, y);
    }
    return {first, last + 1};
  }
};

// ---- the level bar ----

TEST_F(VectorSliderPaintTest, TheLevelBarsOutlineBodyAndFillHaveTheDesignedColours) {
  TVectorSlider* bar = LevelBarOnPlate();
  struct Case {
    int32_t X, Y;
    uint32_t Colour;
  } const cases[] = {
      {50, 4, LevelOutline}, {50, 10, BevelColour}, {50, 3, BevelColour},    // the outline across the bar, 4..10
      {50, 9, LevelOutline}, {6, 4, LevelOutline},  {101, 4, LevelOutline},  // and along it, 6..102
      {90, 7, LevelBody},    {100, 5, LevelBody},   {90, 8, LevelBody},      // the body beyond the value
      {40, 7, LevelFill},    {8, 5, LevelFill},     {76, 8, LevelFill},      // the fill up to 77.75
      {110, 7, BevelColour}, {2, 7, BevelColour},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Pixel(bar, c.X, c.Y), c.Colour) << std::hex << c.Colour << " at " << std::dec << c.X << ", " << c.Y;
}

TEST_F(VectorSliderPaintTest, AnEmptyFillStillDrawsOnePixelAtPositionZero) {
  TVectorSlider* bar = LevelBarOnPlate();
  // Show sets value and highlight without animation, so a single Pump brings the final picture to
  // the screen.
  Show(bar, 0, false);
  Pump();
  EXPECT_EQ(Pixel(bar, 7, 7), LevelFill) << "position 0's column";
  // Two columns on, the body is back: the fill at value 0 is a sliver and not a rounded block.
  EXPECT_EQ(Pixel(bar, 9, 7), LevelBody);
  EXPECT_EQ(Pixel(bar, 50, 7), LevelBody);
  Show(bar, 1024, false);
  Pump();
  EXPECT_EQ(Pixel(bar, 7, 7), LevelFill);
  EXPECT_EQ(Pixel(bar, 100, 7), LevelFill) << "position 1's column";
}

TEST_F(VectorSliderPaintTest, TheHighlightChangesNothingInTheLevelBar) {
  TVectorSlider* bar = EditorLevelBar();
  const std::vector<uint32_t> resting = TSliderPicture(*bar, 4).Pixels();
  Show(bar, 768, true);
  // Without this check the comparison below would also succeed if the highlight had never come on.
  ASSERT_EQ(bar->FXLevel(), 1);
  EXPECT_EQ(TSliderPicture(*bar, 4).Pixels(), resting) << "its pressed colour and size are its own";
  // The resource gives the rail the same size at rest and pressed, 4. A different pressed size
  // shows that the highlight does reach the painting.
  bar->SetRailPressedSize(8);
  EXPECT_NE(TSliderPicture(*bar, 4).Pixels(), resting) << "a pressed size widens the rail";
}

// ---- the value fill ----

TEST_F(VectorSliderPaintTest, AnEmptyBoxFromOnAdjustFillingTakesTheLineRailsFillAway) {
  TVectorSlider* slider = MakeSlider(false);
  slider->SetHandleStyle(VSH_None);
  slider->SetRulerStyle(VSRU_None);
  // The fill runs from the value at y 47.75 (snapped 48) to 105; the rail (rows 14..105) is RD beside it.
  EXPECT_EQ(TSliderPicture(*slider, 2).At(18, 80), SliderFill);
  // A value v stands at y = 104 - 90 * v / 1024 on this slider: 640 gives 47.75, 512 gives 59, 256
  // gives 81.5 and 0 gives 104. The y values in the tests below follow from this.
  EXPECT_EQ(TSliderPicture(*slider, 2).At(18, 30), SliderRD);

  struct TFilling {
    int32_t Top, Bottom;
    TRect Seen;
    TColor Pressed = 0;
    void Adjust(TObject*, TColor&, TColor& pressed, TRect& r) {
      Seen = r;
      Pressed = pressed;
      r.Top = Top;
      r.Bottom = Bottom;
    }
  } filling{60, 60, {}};
  // The handler works on the local object, so changing filling later changes the next painting
  // without attaching the handler again.
  slider->OnAdjustFilling = TOnAdjustFilling::Of<&TFilling::Adjust>(&filling);
  const TSliderPicture emptied(*slider, 2);
  // Columns 17 and 18 are the rail around the middle of a slider 36 wide; right and bottom are
  // exclusive.
  EXPECT_EQ(filling.Seen, (TRect{17, 48, 19, 105})) << "the box in working space, truncated";
  EXPECT_EQ(filling.Pressed, 0x30A8FF);
  // Top equals Bottom, which makes the box empty. The rail then shows along its whole length, even
  // at row 60 where the empty box stands.
  EXPECT_EQ(emptied.At(18, 80), SliderRD);
  EXPECT_EQ(emptied.At(18, 60), SliderRD);

  // The handler leaves Left and Right alone, so the fill keeps the rail's width and covers rows 70
  // to 89.
  filling.Top = 70;
  filling.Bottom = 90;
  const TSliderPicture moved(*slider, 2);
  EXPECT_EQ(moved.At(18, 60), SliderRD);
  EXPECT_EQ(moved.At(18, 80), SliderFill);
  EXPECT_EQ(moved.At(18, 100), SliderRD);
}

TEST_F(VectorSliderPaintTest, OnAdjustParamsChangesTheFillBeforeItIsDrawn) {
  TVectorSlider* slider = MakeSlider(false);
  slider->SetHandleStyle(VSH_None);
  slider->SetRulerStyle(VSRU_None);
  // Keeps a copy of the parameters as they arrive and then changes two of them. The copy has to be
  // taken first, or the checks below would see the handler's own values.
  struct TParams {
    TParams_VectorSlider Seen;
    void Adjust(TObject*, TParams_VectorSlider& params) {
      Seen = params;
      params.FillColor = 0xFF0000FF;  // red
      params.FillStart = 90;
    }
  } adjusting;
  slider->OnAdjustParams = TOnAdjustParams_VectorSlider::Of<&TParams::Adjust>(&adjusting);
  const TSliderPicture picture(*slider, 2);
  // The colour arrives with its alpha byte already set, still in TColor order. That is why
  // 0xFF0000FF, written by the handler, comes out as the bitmap's red 0xFFFF0000.
  EXPECT_EQ(adjusting.Seen.FillColor, static_cast<TColor>(0xFF30A8FF));
  EXPECT_EQ(adjusting.Seen.FillStart, 48);
  EXPECT_EQ(adjusting.Seen.FillEnd, 105);
  EXPECT_EQ(adjusting.Seen.ShadowExtent, 6);
  // FillStart moved from 48 to 90, so row 80 lies outside the fill and row 95 within it.
  EXPECT_EQ(picture.At(18, 80), SliderRD);
  EXPECT_EQ(picture.At(18, 95), 0xFFFF0000u);
}

// ---- pause marks ----

TEST_F(VectorSliderPaintTest, PauseMarksStandBesideTheRulerBandBySidesOfTheRulerPan) {
  TVectorSlider* slider = PausedSlider();
  struct Case {
    float Pan;
    bool Near, Far;
  } const cases[] = {{0, true, true}, {0.5f, true, false}, {-0.5f, false, true}};
  for (const Case& c : cases) {
    // The pan moves the ruler band, so the outside rectangle is brought up to date and the columns
    // are read from RulerFrom and RulerTo again in each round.
    slider->SetRulerPan(c.Pan);
    slider->UpdateOutsideRect();
    slider->SetPauseStepStyle(VSPS_None);
    const TSliderPicture plain(*slider, 6);
    slider->SetPauseStepStyle(VSPS_Dot);
    const TSliderPicture marked(*slider, 6);
    // The pause at 512 is drawn at y 59, 3 pixels before RulerFrom and 2 after RulerTo.
    const auto from = static_cast<int32_t>(slider->RulerFrom()), to = static_cast<int32_t>(slider->RulerTo());
    // Compared with the picture without marks rather than with a fixed colour, so the case doesn't
    // depend on what else is drawn there.
    EXPECT_EQ(marked.At(from - 3, 59) != plain.At(from - 3, 59), c.Near) << c.Pan;
    EXPECT_EQ(marked.At(to + 2, 59) != plain.At(to + 2, 59), c.Far) << c.Pan;
  }
}

TEST_F(VectorSliderPaintTest, DotsHaveARadiusOfTwoAtNinetySixPixelsPerInch) {
  TVectorSlider* slider = PausedSlider();
  const TSliderPicture picture(*slider, 6);
  // The band is columns 0 to 35 here, so the marks' centres are at 0 - 3 and 36 + 2.
  for (const int32_t x : {-3, 38}) {
    EXPECT_EQ(picture.At(x, 59), SliderRD) << "the centre, " << x;
    // The coverage falls with the square of the distance: at 1 pixel from the centre (4 - 1) / 4
    // of 256 is 192, at 2 pixels (4 - 4) / 4 is nothing.
    EXPECT_EQ(picture.At(x, 58), Blended(BevelColour, SliderRD, 192)) << "a pixel away: (4 - 1) / 4";
    EXPECT_EQ(picture.At(x + 1, 59), Blended(BevelColour, SliderRD, 192));
    EXPECT_EQ(picture.At(x, 61), BevelColour) << "two away: nothing";
    EXPECT_EQ(picture.At(x - 2, 59), BevelColour);
  }
  // The pause the value is on takes the fill colour.
  slider->SetValue(512);
  EXPECT_EQ(TSliderPicture(*slider, 6).At(-3, 59), SliderFill);
  // This pause stands at 81.5 and is drawn at row 82. It keeps the rail's colour, since the value
  // isn't on it.
  EXPECT_EQ(TSliderPicture(*slider, 6).At(-3, 82), SliderRD) << "the pause at 256";
  slider->SetOptions(slider->Options() | wwShowDisabled);
  EXPECT_EQ(TSliderPicture(*slider, 6).At(-3, 59), SliderRD) << "disabled, every mark is dark";
}

TEST_F(VectorSliderPaintTest, NoPauseMarksWhilePausesAreBypassed) {
  TFillPanel* plate = Plate(80, 150);
  TVectorSlider* slider = PausedSlider();
  // Twenty pixels from the plate's left edge, so that the marks at x -3, outside the slider's
  // bounds, still fall on the plate, at its x 17.
  slider->SetBounds(20, 10, slider->Width(), slider->Height());
  slider->SetParent(plate);
  EmbedShown(plate, 80, 150);
  ASSERT_EQ(Pixel(slider, -3, 59), SliderRD);
  Backend->InjectKeyDown(Platform::kcControl);
  // A press on the rail near the value's position, y 47.75. Control has to be down before the
  // button for the press to start with the pauses bypassed.
  Backend->InjectMouseDown(Platform::pbLeft, slider->ClientToScreen({18, 48}));
  Pump();
  ASSERT_TRUE(slider->BypassPauses());
  EXPECT_EQ(slider->PauseMarkMode(), 1);
  EXPECT_EQ(Pixel(slider, -3, 59), BevelColour) << "bypassed: no marks";
  // The button goes up before the key, so the drag ends while Control is still held, and the marks
  // are looked at after both.
  Backend->InjectMouseUp(Platform::pbLeft, Platform::CursorPosition());
  Backend->InjectKeyUp(Platform::kcControl);
  Pump();
  EXPECT_EQ(Pixel(slider, -3, 59), SliderRD) << "back after the release";
}

TEST_F(VectorSliderPaintTest, BarsRulersAndHorseShoesMarkPausesBesideTheBand) {
  TVectorSlider* slider = PausedSlider();
  slider->SetPauseStepStyle(VSPS_None);
  const TSliderPicture plain(*slider, 6);
  // A Colour of 0 means that just a difference from the plain picture is asked for: a half ellipse
  // gives no full colour to rely on at that point.
  struct Case {
    TVectorSliderPauseStepStyle Style;
    int32_t NearX, FarX;
    uint32_t Colour;
  } const cases[] = {
      {VSPS_Bar, -2, 37, SliderRD},    // a bar one pixel thick, one away from the band
      {VSPS_Ruler, -3, 38, SliderRD},  // two thick
      {VSPS_HorseShoe, -3, 38, 0},     // half ellipses opening towards the rail
  };
  for (const Case& c : cases) {
    slider->SetPauseStepStyle(c.Style);
    const TSliderPicture marked(*slider, 6);
    // One column stays free beside the band, -1 on the near side and 36 on the far one. A bar
    // takes the next column, -2 and 37; the ruler style also takes -3 and 38, and those outer
    // columns are checked.
    EXPECT_NE(marked.At(c.NearX, 59), plain.At(c.NearX, 59)) << c.Style;
    EXPECT_NE(marked.At(c.FarX, 59), plain.At(c.FarX, 59)) << c.Style;
    if (c.Colour) {
      EXPECT_EQ(marked.At(c.NearX, 59), c.Colour) << c.Style;
    }
    // Six rows from the pause nothing may change, which a line drawn along the whole band would
    // fail.
    EXPECT_EQ(marked.At(c.NearX, 65), plain.At(c.NearX, 65)) << "only at the pause, " << c.Style;
  }
}

// ---- the ruler ----

TEST_F(VectorSliderPaintTest, RulerTicksGrowFromTheRailOrFromTheBandsEdges) {
  TVectorSlider* slider = MakeSlider(false);
  slider->SetHandleStyle(VSH_None);
  // The rail at 17..19, the ticks 2 away: a big tick of 15 pixels each side at y 104, a small one at y 98.
  const uint32_t transparentSmall = Blended(BevelColour, SliderRD, 96);
  // Near ticks end before column 15 and far ones begin at 21. A big tick then takes 0 to 14 and 21
  // to 35, a small one of 10 pixels takes 5 to 14 and 21 to 30. Growing from the band's edge, a
  // small tick covers half of the 15 pixels, so 6 is drawn and 8 is not. The transparent style
  // draws small ticks at full length with 96 of 256 strength.
  struct Case {
    TVectorSliderRulerStyle Style;
    int32_t X, Y;
    uint32_t Colour;
  } const cases[] = {
      {VSRU_RulerOut, 0, 104, SliderRD},
      {VSRU_RulerOut, 14, 104, SliderRD},
      {VSRU_RulerOut, 15, 104, BevelColour},
      {VSRU_RulerOut, 35, 104, SliderRD},
      {VSRU_RulerOut, 5, 98, SliderRD},
      {VSRU_RulerOut, 4, 98, BevelColour},  // 10 pixels: two thirds
      {VSRU_RulerOut, 30, 98, SliderRD},
      {VSRU_RulerOut, 31, 98, BevelColour},
      {VSRU_RulerOut, 5, 99, BevelColour},
      {VSRU_RulerOut, 5, 97, BevelColour},  // one pixel thick
      {VSRU_RulerIn, 0, 98, SliderRD},
      {VSRU_RulerIn, 6, 98, SliderRD},  // from the edge, halfway
      {VSRU_RulerIn, 8, 98, BevelColour},
      {VSRU_RulerIn, 14, 104, SliderRD},
      {VSRU_Transparent, 0, 98, transparentSmall},
      {VSRU_Transparent, 0, 104, SliderRD},
      {VSRU_None, 0, 104, BevelColour},
  };
  for (const Case& c : cases) {
    slider->SetRulerStyle(c.Style);
    EXPECT_EQ(TSliderPicture(*slider, 2).At(c.X, c.Y), c.Colour) << c.Style << " at " << c.X << ", " << c.Y;
  }
}

TEST_F(VectorSliderPaintTest, TheFillingStylesShadeBetweenTheTicks) {
  TVectorSlider* slider = MakeSlider(false);
  slider->SetHandleStyle(VSH_None);
  slider->SetRulerStyle(VSRU_RulerOut);
  const TSliderPicture plain(*slider, 2);
  slider->SetRulerStyle(VSRU_InterFill);
  const TSliderPicture filled(*slider, 2);
  // Between the ticks at 104 and 98, out to the small ticks' length (5..15).
  EXPECT_EQ(plain.At(10, 101), BevelColour);
  // Two checks, because the shade must differ from the background and from the ticks' own colour.
  EXPECT_NE(filled.At(10, 101), BevelColour);
  EXPECT_NE(filled.At(10, 101), SliderRD);
  EXPECT_EQ(filled.At(2, 101), BevelColour) << "beyond the small ticks' ends";
  EXPECT_EQ(filled.At(10, 104), SliderRD) << "the ticks themselves";
}

TEST_F(VectorSliderPaintTest, ATickIsLitOnlyByTheFillOrByThePauseTheValueIsOn) {
  TVectorSlider* slider = MakeSlider(false);
  slider->SetHandleStyle(VSH_None);
  // 512 puts the value exactly on a big tick, which is also a pause once pauses are switched on.
  slider->SetValue(512);
  // The big tick at the value's position, y 59, one at position 0, y 104, and a small one above the value.
  // A tick one pixel high covers its row to 255 of 256.
  const uint32_t lit = Blended(BevelColour, SliderFill, 255);
  EXPECT_EQ(TSliderPicture(*slider, 2).At(2, 59), SliderRD) << "nothing lit";
  // With this flag the ticks between position 0 and the value take the fill's colour, and the one
  // at y 53, just above the value, doesn't.
  slider->SetVectorOptions(slider->VectorOptions() | vwFillRuler);
  EXPECT_EQ(TSliderPicture(*slider, 2).At(2, 59), lit) << "the fill's range";
  EXPECT_EQ(TSliderPicture(*slider, 2).At(2, 104), lit);
  EXPECT_EQ(TSliderPicture(*slider, 2).At(7, 53), SliderRD) << "above the value";
  slider->SetVectorOptions(slider->VectorOptions() & ~vwFillRuler);
  // Marks in the ruler need both the style and the pauses. The style alone lights nothing, as the
  // next check shows.
  slider->SetPauseStepStyle(VSPS_InRuler);
  EXPECT_EQ(TSliderPicture(*slider, 2).At(2, 59), SliderRD) << "no pauses";
  slider->SetOptions(wwRulerPauses);
  slider->SetRulerBigSteps(4);
  EXPECT_EQ(TSliderPicture(*slider, 2).At(2, 59), lit) << "its pause";
  // Position 0 is a big tick but the value isn't on it, so it stays dark, unlike with vwFillRuler.
  EXPECT_EQ(TSliderPicture(*slider, 2).At(2, 104), SliderRD);
}

TEST_F(VectorSliderPaintTest, TicksWithoutRoomDrawNothing) {
  // A rail whose ticks start at the band's edge on the one side and beyond it on the other.
  TVectorSlider* slider = MakeSlider(false, 120, 6);
  slider->SetHandleStyle(VSH_None);
  slider->SetHandleSize(1);
  // Makes sure the layout is the one wanted: a near tick runs from RulerFrom to two pixels before
  // the rail, here a length of 0.
  ASSERT_EQ(slider->RailLeft() - 2, slider->RulerFrom());
  slider->SetRulerStyle(VSRU_None);
  const std::vector<uint32_t> plain = TSliderPicture(*slider, 2).Pixels();
  for (const TVectorSliderRulerStyle style : {VSRU_RulerOut, VSRU_InterFill, VSRU_InterFillIn}) {
    slider->SetRulerStyle(style);
    EXPECT_EQ(TSliderPicture(*slider, 2).Pixels(), plain) << style;
  }
}

// ---- handles ----

TEST_F(VectorSliderPaintTest, AnEmptyRangeDrawsNoHandleAndNoPointer) {
  TVectorSlider* slider = MakeSlider(false);
  slider->SetHandleStyle(VSH_None);
  const std::vector<uint32_t> bare = TSliderPicture(*slider, 8).Pixels();
  slider->SetHandleStyle(VSH_Classic);
  // Shows that a handle is visible with the range 0..1024, so the equal pictures below are due to
  // the empty range.
  ASSERT_NE(TSliderPicture(*slider, 8).Pixels(), bare);
  slider->SetMax(0);
  slider->SetHandleStyle(VSH_None);
  // Taken again after SetMax, since the rail and fill of an empty range may look different from
  // those in bare.
  const std::vector<uint32_t> empty = TSliderPicture(*slider, 8).Pixels();
  for (const TVectorSliderHandleStyle style : {VSH_Classic, VSH_Mixer, VSH_ChromeKnob, VSH_PointUp}) {
    slider->SetHandleStyle(style);
    slider->SetPointerStyle(VSP_ColorLine);
    EXPECT_EQ(TSliderPicture(*slider, 8).Pixels(), empty) << style;
  }
}

TEST_F(VectorSliderPaintTest, NoHandleMeansNoPointer) {
  TVectorSlider* slider = MakeSlider(false);
  slider->SetHandleStyle(VSH_None);
  slider->SetPointerStyle(VSP_None);
  const std::vector<uint32_t> bare = TSliderPicture(*slider, 8).Pixels();
  // Relies on the pointer styles being numbered without gaps from VSP_None to VSP_ColorDots.
  for (int32_t style = VSP_None; style <= VSP_ColorDots; ++style) {
    slider->SetPointerStyle(static_cast<TVectorSliderPointerStyle>(style));
    EXPECT_EQ(TSliderPicture(*slider, 8).Pixels(), bare) << style;
  }
}

TEST_F(VectorSliderPaintTest, AClassicHandleIsTwoPixelsShorterAtEachEndAtFullHighlight) {
  TVectorSlider* slider = MakeSlider(false);
  // With rail, ruler and pointer gone, column 18 holds just the handle and its shadow, so
  // RowsDrawn measures those alone.
  slider->SetRailStyle(VSR_None);
  slider->SetRulerStyle(VSRU_None);
  slider->SetPointerStyle(VSP_None);
  for (const TVectorSliderHandleStyle style : {VSH_Classic, VSH_ClassicAlt, VSH_ClassicChromed}) {
    slider->SetHandleStyle(style);
    Show(slider, 512, false);
    const auto [top, bottom] = RowsDrawn(TSliderPicture(*slider, 8), 18, slider->Height());
    Show(slider, 512, true);
    const auto [lit, litBottom] = RowsDrawn(TSliderPicture(*slider, 8), 18, slider->Height());
    // At 512 the handle's top goes from row 45 to 47 under the highlight, and its lower end,
    // shadow included, moves up by as much.
    EXPECT_EQ(lit, top + 2) << style;
    EXPECT_EQ(litBottom, bottom - 2) << style;
    // The handle runs from y 59 - 14 (its shadow 6 further down).
    EXPECT_EQ(top, 45) << style;
  }
}

TEST_F(VectorSliderPaintTest, PointersDrawOnlyOnTheHandlesThatCarryThem) {
  struct Case {
    TVectorSliderHandleStyle Handle;
    TVectorSliderPointerStyle Pointer;
    bool Horizontal;
    bool Draws;
  } const cases[] = {
      {VSH_Classic, VSP_ColorDots, false, false},
      {VSH_Classic, VSP_CarvedLine, false, true},
      {VSH_ClassicAlt, VSP_Holes, false, true},
      {VSH_Classic, VSP_Grid, false, true},
      {VSH_SoftBumpKnob, VSP_Opening, false, false},
      {VSH_SoftBumpKnob, VSP_Opening2, false, false},
      {VSH_SoftBumpKnob, VSP_Holes, false, false},
      {VSH_SoftBumpKnob, VSP_Grid, false, false},
      {VSH_SoftBumpKnob, VSP_ColorDots, false, true},
      {VSH_ChromeKnob, VSP_CarvedLine, false, true},
      {VSH_SoftBumpKnob, VSP_CarvedLine, true, false},
      {VSH_ChromeKnob2, VSP_Band, true, false},
      {VSH_SimpleEqKnob, VSP_ColorDots, true, false},
      {VSH_SoftBumpKnob, VSP_ColorLine, true, true},
      {VSH_Mixer, VSP_Holes, false, false},
      {VSH_Mixer, VSP_Band, false, false},
      {VSH_Flat, VSP_Opening, false, false},
      {VSH_Mixer, VSP_SideDots, false, true},
      {VSH_Flat, VSP_ColorLine, true, false},
      {VSH_Mixer, VSP_ColorLine, true, true},
      {VSH_Flat, VSP_CarvedLine, true, false},
      {VSH_Flat, VSP_FullCarvedLine, true, true},
      {VSH_PointUp, VSP_ColorLine, true, true},
      {VSH_PointUp, VSP_CarvedLine, false, true},
  };
  // A new slider for each case, so that neither orientation nor style is left over from the one
  // before. Draws is true where the pointer changes at least one pixel of the handle's picture.
  for (const Case& c : cases) {
    TVectorSlider* slider = MakeSlider(c.Horizontal);
    slider->SetHandleStyle(c.Handle);
    slider->SetPointerStyle(VSP_None);
    const std::vector<uint32_t> plain = TSliderPicture(*slider, 8).Pixels();
    slider->SetPointerStyle(c.Pointer);
    EXPECT_EQ(TSliderPicture(*slider, 8).Pixels() != plain, c.Draws)
        << c.Handle << " " << c.Pointer << (c.Horizontal ? " horizontal" : " vertical");
  }
}

// A bitmap without pixels (the scratch pool's empty one, or no renderer) takes every style and draws nothing.
TEST_F(VectorSliderPaintTest, AnEmptyBitmapTakesEveryStyle) {
  TDIB empty;
  for (const bool horizontal : {false, true}) {
    TVectorSlider* slider = MakeSlider(horizontal);
    slider->SetOptions(wwRulerPauses);
    slider->SetRulerBigSteps(4);
    // One loop drives five style lists. The shorter ones wrap round: handle 8 comes with rail 8 %
    // 7 = 1 and with ruler and pause style 8 % 6 = 2.
    for (int32_t handle = VSH_None; handle <= VSH_PointUp; ++handle) {
      slider->SetHandleStyle(static_cast<TVectorSliderHandleStyle>(handle));
      slider->SetRailStyle(static_cast<TVectorSliderRailStyle>(handle % (VSR_GaugeDarkCenterAlt + 1)));
      slider->SetRulerStyle(static_cast<TVectorSliderRulerStyle>(handle % (VSRU_InterFill + 1)));
      slider->SetPauseStepStyle(static_cast<TVectorSliderPauseStepStyle>(handle % (VSPS_HorseShoe + 1)));
      slider->SetPointerStyle(static_cast<TVectorSliderPointerStyle>(handle));
      slider->QuickCanvas()->SetDIB(&empty);
      slider->Paint();
      // The bitmap is a local object, so the canvas must let go of it before the test ends.
      slider->QuickCanvas()->SetDIB(nullptr);
    }
  }
  EXPECT_TRUE(empty.Empty());
  EXPECT_FALSE(empty.HasAgg()) << "no renderer for a bitmap without pixels";
}

// Every style draws inside the outside rectangle: what the paint lists give the slider to paint in.
TEST_F(VectorSliderPaintTest, EveryStyleDrawsInsideTheOutsideRectangle) {
  for (const bool horizontal : {false, true}) {
    for (int32_t handle = VSH_None; handle <= VSH_PointUp; ++handle) {
      for (int32_t rail = VSR_None; rail <= VSR_GaugeDarkCenterAlt; ++rail) {
        // Eleven handles, seven rails and two orientations make 154 sliders, each painted at rest
        // and highlighted.
        TVectorSlider* slider = MakeSlider(horizontal);
        slider->SetOptions(wwRulerPauses);
        slider->SetRulerBigSteps(4);
        slider->SetHandleStyle(static_cast<TVectorSliderHandleStyle>(handle));
        slider->SetRailStyle(static_cast<TVectorSliderRailStyle>(rail));
        // Steps through the four styles that draw marks beside the band, from VSPS_Dot to
        // VSPS_HorseShoe; rail 4 starts again with the dots.
        slider->SetPauseStepStyle(static_cast<TVectorSliderPauseStepStyle>(VSPS_Dot + rail % 4));
        slider->SetPointerStyle(VSP_Opening2);
        slider->UpdateOutsideRect();
        for (const bool lit : {false, true}) {
          // At value 0 the handle stands at the end of its travel, where it reaches furthest
          // towards the slider's edge.
          Show(slider, 0, lit);
          const TSliderPicture picture(*slider, 12);
          const TRect outside = slider->OutsideRect();
          int32_t outsidePixels = 0;
          for (int32_t y = -12; y < slider->Height() + 12; ++y) {
            for (int32_t x = -12; x < slider->Width() + 12; ++x) {
              const bool in = x >= outside.Left && x < outside.Right && y >= outside.Top && y < outside.Bottom;
              // Counted here and checked once per picture, so a style that strays gives one
              // message and not one for each pixel.
              outsidePixels += !in && picture.At(x, y) != BevelColour;
            }
          }
          EXPECT_EQ(outsidePixels, 0) << "handle " << handle << " rail " << rail << (lit ? " lit" : "")
                                      << (horizontal ? " horizontal" : " vertical");
        }
      }
    }
  }
}

// ---- reviewed pictures ----

// The level bar at 0, 768 and 1024 of 1024 and at full highlight, one below the other, as the screen shows
// it on the bevel's plate, with its outside and two pixels around.
class VectorSliderReferenceTest : public VectorSliderPaintTest, public testing::WithParamInterface<int32_t> {};

TEST_P(VectorSliderReferenceTest, TheLevelBarMatchesTheReviewedPicture) {
  const int32_t ppi = GetParam();
  // The settings must be read before the bar is made, because the plate and bar are scaled by the
  // metrics that come from them.
  ReadSettings("Main PPI=" + std::to_string(ppi) + "\n");
  TVectorSlider* bar = LevelBarOnPlate(MainMetrics());
  // 108 pixels at 96 per inch and 216 at 192; a bar left unscaled would stop the test here, before
  // any picture is compared.
  ASSERT_EQ(bar->Width(), 108 * ppi / 96);
  const TRect outside = bar->OutsideRect();
  // Two pixels on each side of the outside rectangle, hence 4 more in both directions.
  const int32_t width = outside.Right - outside.Left + 4, height = outside.Bottom - outside.Top + 4;
  TDecodedImage picture;
  picture.Width = width;
  picture.Height = 4 * height;
  picture.BitCount = 24;
  const struct {
    int32_t Value;
    bool Lit;
  } states[] = {{0, false}, {768, false}, {1024, false}, {768, true}};
  for (const auto& state : states) {
    Show(bar, state.Value, state.Lit);
    Pump();
    // Pixels are appended row by row and state by state, which stacks the four states in the
    // picture. Another loop order would scramble it, as nothing else records where a pixel
    // belongs.
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x)
        picture.Pixels.push_back(Pixel(bar, outside.Left - 2 + x, outside.Top - 2 + y));
  }
  ExpectReviewedPicture(picture, "LevelBar" + std::to_string(ppi) + ".png");
}

INSTANTIATE_TEST_SUITE_P(Densities, VectorSliderReferenceTest, testing::Values(96, 192),
                         [](const auto& test) { return std::to_string(test.param); });

// ---- the contact sheet ----

constexpr uint32_t SheetColour = 0xFF62666A;
constexpr uint32_t LabelColour = 0xFFF0ECE4;
// A vertical slider is 36 x 120: centred in its cell it begins 41 pixels in, and with 8 above and
// 12 below it leaves 36 rows for the label.
constexpr int32_t VerticalCell = 118, VerticalRow = 176;
// A horizontal slider of 120 x 36 begins 19 pixels in and leaves 28 rows for the label.
constexpr int32_t HorizontalCell = 158, HorizontalRow = 84;

// One row of the sheet: what its cells are called and how each cell's slider is styled.
struct TSheetRow {
  bool Horizontal;
  std::vector<std::u16string> Names;
  // Gets the cell's column, which is also the index of its name in Names.
  std::function<void(TVectorSlider&, int32_t)> Style;
};

std::vector<std::u16string> NamesOf(std::initializer_list<const char16_t*> names) {
  return {names.begin(), names.end()};
}

// The order has to be that of the enumeration: the sheet casts a name's index to the style, so a
// name out of place would label the wrong picture. The same holds for the four lists below.
const std::vector<std::u16string>& RailNames() {
  static const auto names = NamesOf({u"VSR_None", u"VSR_Line", u"VSR_Gauge", u"VSR_AltGauge", u"VSR_Carved",
                                     u"VSR_GaugeDarkCenter", u"VSR_GaugeDarkCenterAlt"});
  return names;
}
const std::vector<std::u16string>& PauseNames() {
  static const auto names =
      NamesOf({u"VSPS_InRuler", u"VSPS_None", u"VSPS_Dot", u"VSPS_Bar", u"VSPS_Ruler", u"VSPS_HorseShoe"});
  return names;
}
const std::vector<std::u16string>& RulerNames() {
  static const auto names = NamesOf(
      {u"VSRU_None", u"VSRU_Transparent", u"VSRU_RulerIn", u"VSRU_RulerOut", u"VSRU_InterFillIn", u"VSRU_InterFill"});
  return names;
}
const std::vector<std::u16string>& HandleNames() {
  static const auto names =
      NamesOf({u"VSH_None", u"VSH_Classic", u"VSH_ClassicAlt", u"VSH_ClassicChromed", u"VSH_Mixer", u"VSH_Flat",
               u"VSH_SoftBumpKnob", u"VSH_ChromeKnob", u"VSH_ChromeKnob2", u"VSH_SimpleEqKnob", u"VSH_PointUp"});
  return names;
}
const std::vector<std::u16string>& PointerNames() {
  static const auto names = NamesOf({u"VSP_None", u"VSP_CarvedLine", u"VSP_FullCarvedLine", u"VSP_CarvedLine2",
                                     u"VSP_Band", u"VSP_FullBand", u"VSP_Opening", u"VSP_Opening2", u"VSP_SideDots",
                                     u"VSP_Grid", u"VSP_Holes", u"VSP_ColorLine", u"VSP_ColorDots"});
  return names;
}

// Every rail, pause mark, ruler, handle and pointer style on vertical and horizontal sliders, each cell
// otherwise plain, with its name below; the pointers on one handle of each family, and a row of states.
// Written for a person to look at, not compared.
TEST_F(VectorSliderPaintTest, AContactSheetShowsEveryStyle) {
  std::vector<TSheetRow> rows;
  for (const bool horizontal : {false, true}) {
    rows.push_back({horizontal, RailNames(),
                    [](TVectorSlider& s, int32_t i) { s.SetRailStyle(static_cast<TVectorSliderRailStyle>(i)); }});
  }
  for (const bool horizontal : {false, true}) {
    // The value is put on the pause at 512, so the row shows a lit mark beside dark ones.
    rows.push_back({horizontal, PauseNames(), [](TVectorSlider& s, int32_t i) {
                      s.SetOptions(wwRulerPauses);
                      s.SetRulerBigSteps(4);
                      s.SetValue(512);
                      s.SetPauseStepStyle(static_cast<TVectorSliderPauseStepStyle>(i));
                    }});
  }
  for (const bool horizontal : {false, true}) {
    rows.push_back({horizontal, RulerNames(), [](TVectorSlider& s, int32_t i) {
                      s.SetRulerStyle(static_cast<TVectorSliderRulerStyle>(i));
                      s.SetVectorOptions(s.VectorOptions() | vwFillRuler);
                    }});
  }
  for (const bool horizontal : {false, true}) {
    rows.push_back({horizontal, HandleNames(),
                    [](TVectorSlider& s, int32_t i) { s.SetHandleStyle(static_cast<TVectorSliderHandleStyle>(i)); }});
  }
  for (const TVectorSliderHandleStyle handle : {VSH_Classic, VSH_SoftBumpKnob, VSH_Mixer}) {
    for (const bool horizontal : {false, true}) {
      // The handle is captured by value because the function runs later, when the loop variable is
      // gone.
      rows.push_back({horizontal, PointerNames(), [handle](TVectorSlider& s, int32_t i) {
                        s.SetHandleStyle(handle);
                        s.SetHandlePinch(handle == VSH_Mixer ? 0.15f : 0);
                        s.SetHandleBorder(handle == VSH_Mixer ? 0.5f : 0);
                        s.SetPointerStyle(static_cast<TVectorSliderPointerStyle>(i));
                      }});
    }
  }
  const auto states = NamesOf({u"lit classic", u"lit Opening2", u"lit knob", u"lit mixer", u"disabled", u"wwCentered",
                               u"wwRight", u"reflection", u"rounded", u"pan 1", u"pan -1"});
  // The index follows the names in states, and case 0 needs no change of its own. The pressed
  // colours and size are set for the whole row but show just in the highlighted cells.
  const auto state = [](TVectorSlider& s, int32_t i) {
    s.SetFillPressedColor(0x40D0FF);
    s.SetHandlePressedColor(0xB0B8C0);
    s.SetRailPressedSize(6);
    switch (i) {
      case 1:
        s.SetPointerStyle(VSP_Opening2);
        break;
      case 2:
        s.SetHandleStyle(VSH_ChromeKnob2);
        break;
      case 3:
        s.SetHandleStyle(VSH_Mixer);
        s.SetHandlePinch(0.15f);
        break;
      case 4:
        s.SetOptions(wwShowDisabled);
        break;
      case 5:
        s.SetOptions(wwCentered);
        s.SetValue(900);
        break;
      case 6:
        s.SetOptions(wwRight);
        s.SetValue(300);
        break;
      case 7:
        s.SetHandleStyle(VSH_Mixer);
        s.SetHandlePinch(0.15f);
        s.SetVectorOptions(s.VectorOptions() | vwReflection);
        s.SetRailSize(6);
        break;
      case 8:
        s.SetHandleCornerSize(0.3f);
        s.SetHandleBorder(0.1f);
        break;
      case 9:
        s.SetRulerPan(1);
        break;
      case 10:
        s.SetRulerPan(-1);
        break;
      default:
        break;
    }
    // Comes last, so that it shows the value set in the switch, such as 900, without smoothing.
    // The first four states are the highlighted ones.
    Show(&s, s.Value(), i < 4);
  };
  rows.push_back({false, states, state});
  rows.push_back({true, states, state});

  int32_t width = 0, height = 8;
  for (const TSheetRow& row : rows) {
    // The widest row decides: 13 pointer names in horizontal cells, 13 * 158 = 2054.
    width = std::max(width, static_cast<int32_t>(row.Names.size()) * (row.Horizontal ? HorizontalCell : VerticalCell));
    height += row.Horizontal ? HorizontalRow : VerticalRow;
  }
  TDIB sheet(width + 8, height);
  sheet.FillRect({0, 0, sheet.Width(), sheet.Height()}, SheetColour, 256);
  TQuickFont font;
  font.SetName(u"P_Small");
  int32_t y = 4;
  for (const TSheetRow& row : rows) {
    const int32_t cell = row.Horizontal ? HorizontalCell : VerticalCell;
    const int32_t rowHeight = row.Horizontal ? HorizontalRow : VerticalRow;
    for (size_t column = 0; column < row.Names.size(); ++column) {
      TVectorSlider* slider = MakeSlider(row.Horizontal);
      // Common settings come before the row's own, so that a style can replace them, as the
      // reflection state does with a rail of 6.
      slider->SetRailSize(4);
      slider->SetRailPressedSize(4);
      row.Style(*slider, static_cast<int32_t>(column));
      // Done after the styles are set, since they decide how far the slider reaches outside its
      // bounds.
      slider->UpdateOutsideRect();
      const int32_t x = 4 + static_cast<int32_t>(column) * cell;
      PaintOnSheet(sheet, *slider, x + (cell - slider->Width()) / 2, y + 8);
      // The 12 pixels under the slider leave room for handles and shadows that hang below its
      // bounds, so they don't run into the name.
      TRect label{x, y + 8 + slider->Height() + 12, x + cell, y + rowHeight};
      std::u16string text = row.Names[column];
      sheet.TextOut(font, text, label, FontAlignHCenter | FontAlignVCenter, LabelColour, 256);
    }
    y += rowHeight;
  }
  // Checks no pixel, just that the picture was written to the path that WritePicture returns.
  EXPECT_TRUE(std::filesystem::exists(WritePicture(testcommon::OpaquePictureOf(sheet), "VectorSliderStyles.png")));
}

}  // namespace
}  // namespace controlstest

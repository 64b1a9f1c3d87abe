/*
 * Exercises the TQuickLabel control through its properties and through the pixels it paints.
 * MakeLabel builds a configured label on a root panel; a test then reads back its bounds, flags
 * and outside rectangle, or looks at pixels. There are two ways to the pixels: PaintAlone draws
 * just the label into a fresh bitmap at a fixed offset, while Pump followed by PixelAt shows what
 * the root composed, neighbours and repainting included. Both grounds share one backdrop colour,
 * so a pixel that differs from it was painted. Expected caption sizes come from the font's own
 * measurement, not from fixed pixel counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/TypInfo.h"
#include "src/controls/CommonQuickControls.h"
#include "src/controls/ControlColours.h"
#include "src/controls/QuickDispMetrics.h"
#include "src/graphics/QuickFont.h"
#include "tests/controls/ControlsFixture.h"

namespace controlstest {
namespace {

using Platform::TRect;

// Each colour is given twice because the byte orders differ: a TColor is blue, green, red from the
// top, a bitmap pixel alpha, red, green, blue. So $534D44 (blue 53, green 4D, red 44) is read back
// as FF 44 4D 53. Change both of a pair together.
constexpr uint32_t Plate = 0xFF444D53;  // the editor's caption plate, $534D44
constexpr TColor PlateColour = 0x534D44;
constexpr uint32_t Ink = 0xFFE5B3B7;  // the read-out's $B7B3E5
constexpr TColor InkColour = 0xB7B3E5;
// Has to stay different from the plate, the ink and the engraved colours, since a pixel equal to
// it counts as not painted.
constexpr uint32_t Backdrop = 0xFF202830;

class QuickLabelTest : public TFormsFixture {
 protected:
  // The offset leaves a margin on the left and above, so that paint falling outside the label's
  // bounds still lands in the bitmap and can be measured.
  static constexpr Platform::TPoint Where{40, 30};  // where PaintAlone puts the label's top-left

  // Initialization runs before a test body creates its labels; the destructor makes the matching
  // Finalization call after the body has ended.
  QuickLabelTest() {
    CommonQuickControls::Initialization();
    Root = MakeRootPanel(240, 120);
    // The same colour PaintAlone fills with, so tests can compare with Backdrop whether they read
    // the root's picture or a bitmap.
    Root->Colour = Backdrop;
  }
  ~QuickLabelTest() override { CommonQuickControls::Finalization(); }

  // A label on the root with the read-out's font, its options set.
  TQuickLabel* MakeLabel(const TRect& bounds, const std::u16string& caption, TQuickLabelOptions options,
                         TAlignment alignment = taLeftJustify) {
    // The caption is set last, after the font has its name, because a label whose font has no name
    // does not size itself. A self-sizing label therefore comes back already fitted to its
    // caption, and the bounds passed in then fix its position more than its size.
    auto* label = Make<TQuickLabel>(Root, bounds);
    label->SetOptions(options);
    label->SetAlignment(alignment);
    label->SetColor(PlateColour);
    label->QuickFont()->SetColor(InkColour);
    label->QuickFont()->SetName(u"P_Normal");
    label->SetCaption(caption);
    return label;
  }

  // The label's own painting on the backdrop, its top-left at Where.
  static std::unique_ptr<TDIB> PaintAlone(TQuickLabel& label) {
    auto dib = std::make_unique<TDIB>(240, 120);
    // Filled before the label paints, so that a transparent label has a known ground to blend with
    // and untouched pixels can be recognised.
    dib->FillRect({0, 0, 240, 120}, Backdrop, 256);
    PaintControlToDIB(label, *dib, Where.X, Where.Y);
    return dib;
  }

  // Asks the label's current font for the size of its current caption, without looking at the
  // label's bounds. Call it again after a change of caption or font; an earlier result describes
  // the old state.
  static Platform::TSize Measured(TQuickLabel& label) {
    return label.QuickFont()->MeasureText(label.Caption(), 0x308000);
  }

  // Set by the constructor and not deleted here; the labels made by MakeLabel are placed on it.
  TFillPanel* Root;
};

// --- construction and the layout flags

TEST_F(QuickLabelTest, ANewLabelIsSixtyFourBySixteenSizedToItsCaptionWithNoLayoutFlagsYet) {
  // Read before any setter is called. The flags are worked out when options or alignment are
  // applied, so a new label still has 0 although loAutoSize is already among its options; even
  // SetOptions(0) would turn that into 0x8000.
  auto* label = NewComponent<TQuickLabel>(Owner.get());
  EXPECT_EQ(label->Width(), 64);
  EXPECT_EQ(label->Height(), 16);
  EXPECT_EQ(label->Options(), TQuickLabelOptions{loAutoSize});
  EXPECT_EQ(label->TextFlags(), 0u) << "until the options are first set";
  EXPECT_EQ(label->TextAlpha(), 272);
  EXPECT_EQ(label->Style(), QL_Square);
  EXPECT_EQ(label->Alignment(), taLeftJustify);
  EXPECT_EQ(label->Layout(), tlTop);
  EXPECT_TRUE(label->QuickFlags() & qfNoFlicker);
  EXPECT_TRUE(label->QuickFlags() & qfSolid);
  EXPECT_FALSE(label->QuickFlags() & qfTransparent);
  ASSERT_NE(label->QuickFont(), nullptr);
  EXPECT_TRUE(label->QuickFont()->Name().empty()) << "it follows the platform font until it is named";
  EXPECT_EQ(label->OutsideRect(), (TRect{-1, 0, 65, 16})) << "no caption: a pixel wider on each side";
}

// One row: the options and alignment to apply, and the complete flag word expected from them. Name
// becomes the last part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct TFlagsCase {
  const char* Name;
  TQuickLabelOptions Options;
  TAlignment Alignment;
  uint32_t TextFlags;
};

class LabelTextFlags : public QuickLabelTest, public testing::WithParamInterface<TFlagsCase> {};

TEST_P(LabelTextFlags, FollowTheOptionsAndTheAlignment) {
  auto* label = NewComponent<TQuickLabel>(Owner.get());
  // The alignment goes first so that the options have the last word: with loHCenter, a label
  // aligned left or right must still end up centred.
  label->SetAlignment(GetParam().Alignment);
  label->SetOptions(GetParam().Options);
  EXPECT_EQ(label->TextFlags(), GetParam().TextFlags);
}

// The options that leave the text flags alone. With right alignment they must give 0x8001, the
// same as the row with no options at all.
constexpr TQuickLabelOptions NoLayoutOptions =
    loAutoSize | loAutoWidth | loTransparent | loNoFlicker | loNoClicks | loShowDisabled | loNoMoveUp;

// The rows show how a word is put together: 0x8000 is in every one, right alignment adds 1 and
// centring 2. Word wrap adds 0x800, the path ellipsis 0x100, the end ellipsis 0x40, vertical
// centring 0x18 or, for the upper variant, 0x20 in its place, and keeping inside 0x2000000 unless
// centred. So AllLayoutOptions is 0x2000000 + 0x8000 + 0x800 + 0x100 + 0x40 + 0x18 = 0x2008958.
INSTANTIATE_TEST_SUITE_P(
    QuickLabel, LabelTextFlags,
    testing::Values(
        TFlagsCase{"Left", 0, taLeftJustify, 0x8000}, TFlagsCase{"Right", 0, taRightJustify, 0x8001},
        TFlagsCase{"Centred", 0, taCenter, 0x8002}, TFlagsCase{"HCenter", loHCenter, taLeftJustify, 0x8002},
        TFlagsCase{"WordWrap", loWordWrap, taLeftJustify, 0x8800},
        TFlagsCase{"EndEllipsis", loEndEllipsis, taLeftJustify, 0x8040},
        TFlagsCase{"PathEllipsis", loPathEllipsis, taLeftJustify, 0x8100},
        TFlagsCase{"VCenter", loVCenter, taLeftJustify, 0x8018},
        TFlagsCase{"VCenterUpper", loVCenterUpper, taRightJustify, 0x8021},
        TFlagsCase{"UpperWinsOverVCenter", loVCenter | loVCenterUpper, taLeftJustify, 0x8020},
        TFlagsCase{"KeepInsideLeft", loKeepInside, taLeftJustify, 0x2008000},
        TFlagsCase{"KeepInsideRight", loKeepInside, taRightJustify, 0x2008001},
        TFlagsCase{"KeepInsideCentredAddsNothing", loKeepInside, taCenter, 0x8002},
        TFlagsCase{"KeepInsideWithHCenterAddsNothing", loKeepInside | loHCenter, taRightJustify, 0x8002},
        TFlagsCase{"AllLayoutOptions", loWordWrap | loEndEllipsis | loPathEllipsis | loVCenter | loKeepInside,
                   taLeftJustify, 0x2008958},
        TFlagsCase{"EditorCaption", loVCenter | loNoFlicker | loNoClicks | loNoMoveUp | loHCenter, taCenter, 0x801A},
        TFlagsCase{"EditorReadOut", loTransparent | loNoFlicker | loNoClicks | loNoMoveUp, taLeftJustify, 0x8000},
        TFlagsCase{"OtherOptionsAddNothing", NoLayoutOptions, taRightJustify, 0x8001}),
    [](const auto& test) { return std::string(test.param.Name); });

// loHCenter writes to the Alignment property itself instead of overriding it while set, so nothing
// remembers the earlier alignment. Only a new SetAlignment brings the label back to the left.
TEST_F(QuickLabelTest, HCenterCentresALeftAlignedLabelForGood) {
  auto* label = NewComponent<TQuickLabel>(Owner.get());
  label->SetOptions(loHCenter);
  EXPECT_EQ(label->Alignment(), taCenter);
  label->SetOptions(0);
  EXPECT_EQ(label->Alignment(), taCenter) << "removing the option leaves the label centred";
  EXPECT_EQ(label->TextFlags(), 0x8002u);
  label->SetAlignment(taLeftJustify);
  EXPECT_EQ(label->TextFlags(), 0x8000u);
}

// SetAlignment has to rebuild the whole flag word, not just swap the alignment bits. Right gives
// 0x2000000 + 0x8000 + 0x18 + 1 = 0x2008019; centred, the keep-inside bit must go as well, leaving
// 0x8000 + 0x18 + 2 = 0x801A.
TEST_F(QuickLabelTest, AChangeOfAlignmentReappliesTheOptions) {
  auto* label = NewComponent<TQuickLabel>(Owner.get());
  label->SetOptions(loKeepInside | loVCenter);
  label->SetAlignment(taRightJustify);
  EXPECT_EQ(label->TextFlags(), 0x2008019u);
  label->SetAlignment(taCenter);
  EXPECT_EQ(label->TextFlags(), 0x801Au) << "keeping inside means nothing to a centred caption";
}

// --- hit testing and transparency

TEST_F(QuickLabelTest, WithNoClicksTheMousePassesToWhatLiesBehind) {
  // Both controls report to this one recorder, so the order of its entries tells which control got
  // which press.
  TPressRecorder presses;
  // Made before the label and larger than it on all sides, so the point pressed, (15, 15) on the
  // root, lies within both controls.
  auto* behind = Make<TFillControl>(Root, {0, 0, 100, 40});
  behind->OnMouseDown = presses.Handler();
  auto* label = MakeLabel({10, 10, 60, 26}, u"Caption", 0);
  label->OnMouseDown = presses.Handler();
  Pump();
  Press(label, 5, 5);
  // The same point is pressed again; with qfSolid gone the label no longer takes the hit and the
  // control behind receives it.
  label->SetOptions(loNoClicks);
  EXPECT_FALSE(label->QuickFlags() & qfSolid);
  Press(label, 5, 5);
  EXPECT_EQ(presses.Pressed, (std::vector<const TObject*>{label, behind}));
}

TEST_F(QuickLabelTest, ATransparentLabelWithoutAutoSizeIsAPixelWiderOnEachSideAndPaintsNoBackground) {
  auto* label = MakeLabel({10, 10, 90, 26}, u"Read-out", loTransparent);
  // The label is 80 by 16, so a pixel more on the left and right gives -1 to 81; top and bottom
  // stay as they are.
  EXPECT_EQ(label->OutsideRect(), (TRect{-1, 0, 81, 16}));
  EXPECT_TRUE(label->ControlStyle() & csQuickTransparent);
  EXPECT_FALSE(label->ControlStyle() & csOpaque);
  const auto alone = PaintAlone(*label);
  EXPECT_FALSE(HasPixel(*alone, Plate)) << "no background";
  EXPECT_TRUE(HasPixel(*alone, Ink)) << "but the caption";
  // The last pixel inside the bounds, beyond the end of the caption, where a background would have
  // shown.
  EXPECT_EQ(alone->GetPixel(Where.X + 79, Where.Y + 15), Backdrop);
}

TEST_F(QuickLabelTest, BecomingTransparentShowsWhatTheLabelHid) {
  // Lies wholly inside the label's bounds, so while the label is opaque none of it can be seen.
  auto* behind = Make<TFillControl>(Root, {20, 20, 40, 30});
  behind->Colour = Red;
  auto* label = MakeLabel({10, 10, 90, 40}, u"", 0);
  Pump();
  // Drops the paints recorded so far; any entry found later was caused by the change to
  // transparent.
  behind->Paints.clear();
  label->SetOptions(loTransparent);
  Pump();
  EXPECT_FALSE(behind->Paints.empty());
  EXPECT_EQ(PixelAt(behind, 5, 5), Red);
  // Back again: the plate has to return without the test asking for a repaint.
  label->SetOptions(0);
  Pump();
  EXPECT_EQ(PixelAt(behind, 5, 5), Plate);
}

TEST_F(QuickLabelTest, NoFlickerChangesNothing) {
  // The two labels sit at different heights on the root, which does not matter to the pixel
  // comparison because PaintAlone draws each at Where.
  auto* plain = MakeLabel({10, 10, 90, 26}, u"Caption", loVCenter);
  auto* flagged = MakeLabel({10, 50, 90, 66}, u"Caption", loVCenter | loNoFlicker);
  EXPECT_EQ(plain->TextFlags(), flagged->TextFlags());
  EXPECT_EQ(plain->QuickFlags(), flagged->QuickFlags());
  EXPECT_EQ(plain->OutsideRect(), flagged->OutsideRect());
  EXPECT_EQ(plain->BoundsRect().Width(), flagged->BoundsRect().Width());
  const auto a = PaintAlone(*plain);
  const auto b = PaintAlone(*flagged);
  for (int32_t y = 0; y < a->Height(); ++y) {
    // An ASSERT, so that the first differing pixel ends the test instead of reporting thousands.
    for (int32_t x = 0; x < a->Width(); ++x) ASSERT_EQ(a->GetPixel(x, y), b->GetPixel(x, y)) << x << ", " << y;
  }
}

// --- the outside rectangle

TEST_F(QuickLabelTest, WithoutACaptionTheOutsideRectangleIsTheBoundsAPixelWiderWhateverTheOptions) {
  for (const TQuickLabelOptions options :
       {TQuickLabelOptions{0}, TQuickLabelOptions{loTransparent}, TQuickLabelOptions{loAutoWidth | loTransparent},
        TQuickLabelOptions{loAutoSize | loShowDisabled}, TQuickLabelOptions{loAutoWidth | loHCenter | loVCenter}}) {
    auto* label = MakeLabel({10, 10, 50, 24}, u"", options);
    // The width is read from the label, not taken as the 40 passed in, because loAutoWidth may
    // have changed it.
    EXPECT_EQ(label->OutsideRect(), (TRect{-1, 0, label->Width() + 1, label->Height()})) << options;
  }
}

// The caption of a self-sizing label is measured where it is drawn: every pixel it paints lies inside the
// outside rectangle, and the pixels come within a pixel of each of its edges (the faintest edge of a
// glyph may round to no change at all).
TEST_F(QuickLabelTest, TheOutsideRectangleHoldsEveryPixelTheCaptionPaints) {
  struct TCase {
    TQuickLabelOptions Options;
    TAlignment Alignment;
  };
  for (const TCase c : {TCase{loAutoWidth | loTransparent, taLeftJustify},
                        TCase{loAutoWidth | loTransparent | loVCenter, taRightJustify},
                        TCase{loAutoWidth | loTransparent | loVCenterUpper, taCenter},
                        TCase{loAutoWidth | loTransparent | loNoMoveUp, taLeftJustify}}) {
    // Just 4 pixels high. loAutoWidth adapts the width but not the height, so the caption at font
    // height 22 must reach beyond the bounds.
    auto* label = MakeLabel({60, 10, 100, 14}, u"Quality", c.Options, c.Alignment);
    label->QuickFont()->SetHeight(22);
    // The box around all pixels that differ from the backdrop, moved back by Where into the
    // label's own coordinates, in which OutsideRect is given.
    const TRect painted = Platform::OffsetRect(ChangedBox(*PaintAlone(*label), Backdrop), -Where.X, -Where.Y);
    const TRect outside = label->OutsideRect();
    // The union equals the outside rectangle exactly when the painted box lies within it. The four
    // checks that follow bound the slack on each side, so a rectangle that is merely too large
    // fails too.
    EXPECT_EQ(Platform::UnionRect(outside, painted), outside) << c.Options << " " << int{c.Alignment};
    EXPECT_LE(painted.Left - outside.Left, 1);
    EXPECT_LE(painted.Top - outside.Top, 1);
    EXPECT_LE(outside.Right - painted.Right, 1);
    EXPECT_LE(outside.Bottom - painted.Bottom, 1);
    EXPECT_GT(label->OutsideRect().Bottom - label->OutsideRect().Top, label->Height())
        << "the caption is taller than the label";
  }
}

TEST_F(QuickLabelTest, TheRootPaintsTheCaptionBeyondTheBounds) {
  auto* label = MakeLabel({10, 10, 100, 14}, u"Quality", loAutoWidth | loTransparent);
  label->QuickFont()->SetHeight(22);
  // Goes through the root's painting, not PaintAlone: the root must give the label its outside
  // rectangle and not clip it to its bounds.
  Pump();
  const TRect outside = label->OutsideRect();
  ASSERT_GT(outside.Bottom, label->Height());
  bool below = false;
  // Starts at the first row below the bounds; PixelAt takes coordinates relative to the label,
  // also beyond its edges.
  for (int32_t y = label->Height(); y < outside.Bottom; ++y) {
    for (int32_t x = outside.Left; x < outside.Right; ++x) below |= PixelAt(label, x, y) != Backdrop;
  }
  EXPECT_TRUE(below) << "the descender shows below the label";
}

// A label that sizes itself leaves its text box open on the side away from its alignment, so a caption
// wider than the label (its width held by constraints) runs on past the bounds instead of being cut.
TEST_F(QuickLabelTest, ASelfSizingLabelHeldNarrowerThanItsCaptionPaintsItOnPastItsEdge) {
  // Starts with no caption so that the width limit is in place before the first real caption is
  // measured.
  auto* label = MakeLabel({10, 10, 30, 26}, u"", loAutoSize);
  label->Constraints()->MaxWidth = 20;
  label->SetCaption(u"Frequency");
  Pump();
  ASSERT_EQ(label->Width(), 20);
  EXPECT_GT(label->OutsideRect().Right, 40);
  bool beyond = false;
  for (int32_t y = 0; y < label->Height(); ++y) {
    // Looks for the full ink colour from the first column past the held width of 20; a blended
    // edge pixel does not count.
    for (int32_t x = 20; x < label->OutsideRect().Right; ++x) beyond |= PixelAt(label, x, y) == Ink;
  }
  EXPECT_TRUE(beyond);
}

// --- sizing

TEST_F(QuickLabelTest, AutoSizeFollowsTheCaption) {
  // The 10 by 2 starting size must give way to the measured size in both directions, with the
  // top-left corner staying at (10, 10).
  auto* label = MakeLabel({10, 10, 20, 12}, u"Hz", loAutoSize);
  const Platform::TSize small = Measured(*label);
  EXPECT_EQ(label->BoundsRect(), (TRect{10, 10, 10 + small.Width, 10 + small.Height}));
  label->SetCaption(u"Frequency");
  const Platform::TSize large = Measured(*label);
  EXPECT_GT(large.Width, small.Width);
  EXPECT_EQ(label->BoundsRect(), (TRect{10, 10, 10 + large.Width, 10 + large.Height}));
  // Changing the font alone has to size the label again; the caption is not set a second time.
  label->QuickFont()->SetHeight(20);
  EXPECT_EQ(label->Width(), Measured(*label).Width) << "and the font";
  EXPECT_GT(label->Width(), large.Width);
}

TEST_F(QuickLabelTest, AnEngravedCaptionIsOnePixelTaller) {
  auto* label = MakeLabel({10, 10, 20, 12}, u"Hz", loAutoSize | loShowDisabled);
  EXPECT_EQ(label->Height(), Measured(*label).Height + 1);
  // The extra pixel must be added to the measured height. Added to the label's current height, it
  // would grow by one with each new caption.
  label->SetCaption(u"Frequency");
  EXPECT_EQ(label->Height(), Measured(*label).Height + 1) << "once, however often it is sized";
}

TEST_F(QuickLabelTest, AutoWidthKeepsTheHeightWhateverTheCaptions) {
  for (const TQuickLabelOptions options :
       {TQuickLabelOptions{loAutoWidth}, TQuickLabelOptions{loAutoWidth | loShowDisabled}}) {
    auto* label = MakeLabel({10, 10, 20, 30}, u"Hz", options);
    for (const char16_t* caption : {u"Frequency", u"60 Hz", u"100 Hz"}) {
      // The height stays at 20 (30 - 10) as captions grow and shrink, and loShowDisabled adds its
      // extra pixel to automatic size only, not here.
      label->SetCaption(caption);
      EXPECT_EQ(label->Width(), Measured(*label).Width) << options;
      EXPECT_EQ(label->Height(), 20) << options;
    }
  }
}

// A change of caption under one alignment; From is applied first and its bounds are the reference
// for To.
struct TGrowthCase {
  TAlignment Alignment;
  const char16_t* From;
  const char16_t* To;
};

// The edge the alignment holds stays: the left one, the right one, or the middle, an odd change of width
// moving the left edge by the truncated half. (Unhinted advances give the odd widths: "i" is 3 pixels
// wide, "ii" 6.)
TEST_F(QuickLabelTest, AutoWidthKeepsTheEdgeTheAlignmentHolds) {
  bool oddGrowth = false, oddShrink = false;
  for (const TGrowthCase c :
       {TGrowthCase{taLeftJustify, u"Hz", u"Frequency"}, TGrowthCase{taRightJustify, u"Hz", u"Frequency"},
        TGrowthCase{taRightJustify, u"Frequency", u"Hz"}, TGrowthCase{taCenter, u"Hz", u"Frequency"},
        TGrowthCase{taCenter, u"Frequency", u"Hz"}, TGrowthCase{taCenter, u"i", u"ii"},
        TGrowthCase{taCenter, u"ii", u"i"}}) {
    auto* label = MakeLabel({100, 10, 120, 26}, u"", loAutoWidth, c.Alignment);
    // Set before the first caption, so both widths are measured unhinted and the odd widths the
    // centred cases rely on come about.
    label->QuickFont()->SetHinting(QFH_None);
    label->SetCaption(c.From);
    const TRect before = label->BoundsRect();
    label->SetCaption(c.To);
    const TRect after = label->BoundsRect();
    const int32_t growth = after.Width() - before.Width();
    ASSERT_NE(growth, 0);
    switch (c.Alignment) {
      case taLeftJustify:
        EXPECT_EQ(after.Left, before.Left);
        break;
      case taRightJustify:
        EXPECT_EQ(after.Right, before.Right);
        break;
      case taCenter:
        // Integer division truncates towards zero. From "i" to "ii" the growth is 3 and the left
        // edge moves 3 / 2 = 1 to the left; back again it is -3, and -3 / 2 = -1 moves it 1 to the
        // right, so the two changes cancel out. Rounding down would give -2 and let the label
        // drift.
        EXPECT_EQ(after.Left, before.Left - growth / 2) << "growth " << growth;
        oddGrowth |= growth > 0 && growth % 2 != 0;
        oddShrink |= growth < 0 && growth % 2 != 0;
        break;
    }
    EXPECT_EQ(after.Top, before.Top);
  }
  // Guards the test itself: if other font metrics made every change even, the truncation would go
  // untested.
  EXPECT_TRUE(oddGrowth && oddShrink) << "the captions give an odd growth and an odd shrinking";
}

TEST_F(QuickLabelTest, NothingIsSizedWhileTheFontHasNoName) {
  // Does not use MakeLabel, which would name the font.
  auto* label = Make<TQuickLabel>(Root, {10, 10, 50, 26});
  label->SetOptions(loAutoSize);
  label->SetCaption(u"Frequency");
  EXPECT_EQ(label->BoundsRect(), (TRect{10, 10, 50, 26}));
}

TEST_F(QuickLabelTest, ScalingSizesTheLabelOnceAtTheNewFontHeight) {
  auto* label = MakeLabel({10, 10, 20, 12}, u"Frequency", loAutoSize);
  // Kept and set again after the renaming, so that the expected height after scaling is exactly
  // twice a known value.
  const float height = label->QuickFont()->Height();
  label->QuickFont()->SetName(u"Arial");  // a named font of its own, which scaling changes
  label->QuickFont()->SetHeight(height);
  label->SetParentFont(false);
  // A scale of 2 to 1 doubles the position from 10 to 20. The size is compared with a fresh
  // measurement at the doubled font height, since text need not grow by exactly the same factor as
  // its font. The options must come through unchanged.
  label->ChangeScale(2, 1);
  EXPECT_EQ(label->QuickFont()->Height(), 2 * height);
  EXPECT_EQ(label->Options(), TQuickLabelOptions{loAutoSize});
  EXPECT_EQ(label->Left(), 20);
  EXPECT_EQ(label->Top(), 20);
  EXPECT_EQ(label->Width(), Measured(*label).Width);
  EXPECT_EQ(label->Height(), Measured(*label).Height);
}

// --- painting

TEST_F(QuickLabelTest, TheCaptionIsLiftedByOnePixelUnlessNoMoveUp) {
  auto* lifted = MakeLabel({10, 10, 90, 26}, u"Caption", loTransparent);
  auto* kept = MakeLabel({10, 40, 90, 56}, u"Caption", loTransparent | loNoMoveUp);
  const auto up = PaintAlone(*lifted);
  const auto down = PaintAlone(*kept);
  // Two blank pictures would also match, so first make sure that something was painted.
  ASSERT_FALSE(Platform::IsRectEmpty(ChangedBox(*down, Backdrop)));
  EXPECT_EQ(Platform::OffsetRect(ChangedBox(*down, Backdrop), 0, -1), ChangedBox(*up, Backdrop));
  // Row y of the lifted picture must equal row y + 1 of the other; the loop stops one row early to
  // keep y + 1 inside the bitmap.
  for (int32_t y = 0; y + 1 < up->Height(); ++y) {
    for (int32_t x = 0; x < up->Width(); ++x) ASSERT_EQ(up->GetPixel(x, y), down->GetPixel(x, y + 1)) << x << ", " << y;
  }
}

// The engraved look takes its colours from the plate $534D44 (luminance 0.2929): the light copy 18 above
// it in every channel, the caption 25 below; the font's own colour is not used.
TEST_F(QuickLabelTest, AnEngravedCaptionIsDarkerThanThePlateOverALightCopyBelowIt) {
  // Worked from the plate's bytes 44 4D 53: adding hex 12 (18) to each gives 56 5F 65, taking away
  // hex 19 (25) gives 2B 34 3A.
  constexpr uint32_t Light = 0xFF565F65;
  constexpr uint32_t Dark = 0xFF2B343A;
  auto* label = MakeLabel({10, 10, 140, 40}, u"HIH", loShowDisabled | loNoMoveUp);
  label->QuickFont()->SetHeight(24);
  label->QuickFont()->SetColor(clWhite);
  const auto alone = PaintAlone(*label);
  // Both boxes start inside out, left and top at the far ends and right and bottom at 0. The first
  // matching pixel then sets all four sides, and a colour that is not found leaves a box that
  // tests as empty.
  TRect light{alone->Width(), alone->Height(), 0, 0}, dark = light;
  for (int32_t y = 0; y < alone->Height(); ++y) {
    for (int32_t x = 0; x < alone->Width(); ++x) {
      const uint32_t pixel = alone->GetPixel(x, y);
      // The font is white, so a single white pixel would show that its colour had been used.
      EXPECT_NE(pixel, 0xFFFFFFFFu);
      // Takes exact matches; blended pixels at the edges of the strokes belong to neither box.
      TRect* box = pixel == Light ? &light : pixel == Dark ? &dark : nullptr;
      if (box)
        *box = {std::min(box->Left, x), std::min(box->Top, y), std::max(box->Right, x + 1),
                std::max(box->Bottom, y + 1)};
    }
  }
  ASSERT_FALSE(Platform::IsRectEmpty(dark)) << "solid strokes in the dark colour";
  ASSERT_FALSE(Platform::IsRectEmpty(light)) << "the light copy shows along the lower edges";
  // The copy sits one pixel lower, so its last row sticks out below the caption, while its top is
  // painted over.
  EXPECT_EQ(light.Bottom, dark.Bottom + 1);
  EXPECT_GT(light.Top, dark.Top) << "the caption covers the light copy's top";
}

// The plate takes the label's colour resolved (a system colour becomes the palette's), the caption the
// font's colour as it stands.
TEST_F(QuickLabelTest, APlatesSystemColourIsResolvedAndTheCaptionsTakenAsItStands) {
  auto* label = MakeLabel({10, 10, 140, 40}, u"HIH", loNoMoveUp);
  // The same system colour goes to the plate and to the font, so any difference in the picture
  // comes from how each one is treated.
  label->SetColor(clBtnFace);
  label->QuickFont()->SetHeight(24);
  label->QuickFont()->SetColor(clBtnFace);
  const auto alone = PaintAlone(*label);
  EXPECT_EQ(alone->GetPixel(Where.X + 1, Where.Y + 1), PlainColorToDIB(ColorToRGB(clBtnFace)));
  // Without its top byte the value is $00000F; the lowest byte of a TColor is red, hence 0F in the
  // red place of the pixel.
  EXPECT_TRUE(HasPixel(*alone, 0xFF0F0000)) << "the caption in $FF00000F less its top byte";
}

TEST_F(QuickLabelTest, TheLayoutIsKeptAndRepaintsButPlacesNothing) {
  auto* label = MakeLabel({10, 10, 90, 30}, u"Caption", loVCenter);
  const auto before = PaintAlone(*label);
  // Carries out the repaints left from creating the label, so that what is pending afterwards
  // comes from SetLayout.
  Pump();
  label->SetLayout(tlBottom);
  EXPECT_EQ(label->Layout(), tlBottom);
  EXPECT_FALSE(PendingIn(Root).IsEmpty());
  const auto after = PaintAlone(*label);
  EXPECT_EQ(ChangedBox(*after, Backdrop), ChangedBox(*before, Backdrop));
  EXPECT_EQ(after->GetPixel(Where.X + 40, Where.Y + 10), before->GetPixel(Where.X + 40, Where.Y + 10));
}

// A style with the plate expected of it. The radius is in line units and is multiplied by the
// metrics' unit, so 4 means 4 pixels at unit 1 and 8 at unit 2.
struct TStyleCase {
  const char* Name;
  TQuickLabelStyle Style;
  int32_t Radius;  // in line units; 0 for a square plate
  TCorners Rounded;
};

class LabelStyles : public QuickLabelTest, public testing::WithParamInterface<TStyleCase> {};

// Each style's plate at 96 and at 192 pixels per inch (line unit 2): the rounded corners' radius grows
// with the line unit, the corners left square are filled, and only the band between rounded corners
// hides what lies behind.
TEST_P(LabelStyles, PaintThePlateOfTheirShape) {
  const TStyleCase& c = GetParam();
  TDispMetrics large;
  large.Setup(192, 192);
  ASSERT_EQ(large.LineUnit(), 2);
  for (TDispMetrics* metrics : {BaseMetrics(), &large}) {
    // The empty caption leaves the plate as the sole thing painted, so every pixel can be compared
    // with the expected drawing.
    auto* label = MakeLabel({10, 10, 90, 40}, u"", 0);
    label->SetStyle(c.Style);
    SetDispMetrics(label, metrics);
    const int32_t radius = c.Radius * metrics->LineUnit();
    TDIB expected(240, 120);
    expected.FillRect({0, 0, 240, 120}, Backdrop, 256);
    const TRect plate = Platform::OffsetRect({0, 0, 80, 30}, Where.X, Where.Y);
    if (radius == 0) {
      expected.FillRect(plate, Plate, 256);
    } else {
      expected.FillRoundRect(plate, radius, Plate, 256, c.Rounded);
    }
    const auto alone = PaintAlone(*label);
    for (int32_t y = 0; y < alone->Height(); ++y) {
      for (int32_t x = 0; x < alone->Width(); ++x) {
        ASSERT_EQ(alone->GetPixel(x, y), expected.GetPixel(x, y)) << x << ", " << y << " at " << metrics->LineUnit();
      }
    }
    // Testing the left corners is enough, because each style rounds the two corners of an edge
    // together. With radius 4 at line unit 2, QL_Rounded gives the opaque band 8 to 22 and
    // QL_RoundedTop 8 to 30.
    const int32_t top = c.Rounded.Contains(TCorners::TopLeft) ? radius : 0;
    const int32_t bottom = c.Rounded.Contains(TCorners::BottomLeft) ? radius : 0;
    EXPECT_EQ(label->GetRect_Opacity(), (TRect{0, top, 80, 30 - bottom}));
    // The outermost corner pixel has the plate's colour exactly when that corner is square.
    EXPECT_EQ(alone->GetPixel(Where.X, Where.Y) != Plate, c.Rounded.Contains(TCorners::TopLeft));
    EXPECT_EQ(alone->GetPixel(Where.X + 79, Where.Y + 29) != Plate, c.Rounded.Contains(TCorners::BottomRight));
  }
}

INSTANTIATE_TEST_SUITE_P(
    QuickLabel, LabelStyles,
    testing::Values(TStyleCase{"Square", QL_Square, 0, TCorners::None},
                    TStyleCase{"Rounded", QL_Rounded, 4, TCorners::All},
                    TStyleCase{"RoundedTop", QL_RoundedTop, 4, TCorners::TopLeft | TCorners::TopRight},
                    TStyleCase{"RoundedBottom", QL_RoundedBottom, 4, TCorners::BottomLeft | TCorners::BottomRight},
                    TStyleCase{"RoundedSubtle", QL_RoundedSubtle, 2, TCorners::All}),
    [](const auto& test) { return std::string(test.param.Name); });

// The rounded plate's corners blend into what lies behind it, which the root therefore still paints
// there, even where the plate covers the whole width of the control behind.
TEST_F(QuickLabelTest, ARoundedPlatesCornersShowWhatLiesBehindIt) {
  // Same left and right edges as the label but taller. Were the label's whole bounds taken as
  // opaque, the root could leave out the red under its rows and the corners would blend with
  // something else.
  auto* behind = Make<TFillControl>(Root, {10, 10, 90, 60});
  behind->Colour = Red;
  auto* label = MakeLabel({10, 10, 90, 40}, u"", 0);
  label->SetStyle(QL_Rounded);
  Pump();
  TDIB expected(80, 30);
  expected.FillRect({0, 0, 80, 30}, Red, 256);
  // Drawn over red with the bitmap's own routine, which gives the blended corner values to expect.
  expected.FillRoundRect({0, 0, 80, 30}, 4, Plate, 256, TCorners::All);
  // Points at or near all four corners, some cut away and some possibly blended.
  for (const Platform::TPoint p : {Platform::TPoint{0, 0}, {1, 1}, {2, 0}, {79, 29}, {78, 1}, {0, 28}}) {
    EXPECT_EQ(PixelAt(label, p.X, p.Y), expected.GetPixel(p.X, p.Y)) << p.X << ", " << p.Y;
  }
  EXPECT_EQ(PixelAt(label, 0, 0), Red);
}

// --- form files

TEST_F(QuickLabelTest, StreamDefaultsLeaveOutTheUsualValuesButAlwaysWriteTheOptions) {
  auto* label = NewComponent<TQuickLabel>(Owner.get());
  EXPECT_TRUE(IsDefaultPropValue(*label, u"Style"));
  EXPECT_TRUE(IsDefaultPropValue(*label, u"Alignment"));
  EXPECT_TRUE(IsDefaultPropValue(*label, u"Layout"));
  // Options count as not default even on a new label, so they are written to the form file
  // whatever their value.
  EXPECT_FALSE(IsDefaultPropValue(*label, u"Options"));
  // Each property is moved off its initial value, which is what makes it count as one to be
  // written.
  label->SetStyle(QL_RoundedSubtle);
  label->SetAlignment(taCenter);
  label->SetLayout(tlCenter);
  EXPECT_FALSE(IsDefaultPropValue(*label, u"Style"));
  EXPECT_FALSE(IsDefaultPropValue(*label, u"Alignment"));
  EXPECT_FALSE(IsDefaultPropValue(*label, u"Layout"));
  EXPECT_EQ(GetPropValue(*label, u"Style").Text, u"QL_RoundedSubtle");
  label->SetOptions(loVCenter | loNoClicks);
  EXPECT_EQ(GetPropValue(*label, u"Options").Members, (std::vector<std::u16string>{u"loVCenter", u"loNoClicks"}));
}

TEST_F(QuickLabelTest, TheVectorFontIsWrittenUnlessItFollowsAQuickParents) {
  TQuickFont font;
  font.SetName(u"P_Small");
  // The root gets its font before the label is made, so the label starts out following a parent
  // font and has nothing of its own to write.
  Root->SetQuickFont(&font);
  auto* label = Make<TQuickLabel>(Root, {10, 10, 50, 26});
  EXPECT_FALSE(label->QuickFontStored());
  EXPECT_TRUE(IsDefaultPropValue(*label, u"QuickFont"));
  // Naming the label's own font cuts the link to the parent: ParentFont turns false without being
  // set, and from then on the font is written.
  label->QuickFont()->SetName(u"P_Normal");
  EXPECT_FALSE(label->ParentFont());
  EXPECT_FALSE(IsDefaultPropValue(*label, u"QuickFont"));
}

}  // namespace
}  // namespace controlstest

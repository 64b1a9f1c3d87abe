/*
 * Draws a sheet of label and bevel samples, captures it into a picture and writes that to a file.
 * The fixture sets up the control library and a sheet in a host window, and its helpers add labels
 * with shared colours and font. The test fills the left column with labels and the right side with
 * bevels, processes the waiting messages and only then captures. Apart from the file's existence
 * nothing is asserted, so how the samples look is for a person to judge.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "src/controls/CommonQuickControls.h"
#include "src/controls/ControlColours.h"
#include "src/graphics/QuickFont.h"
#include "tests/controls/ControlsFixture.h"

namespace controlstest {
namespace {

using Platform::TRect;

constexpr TColor SheetColour = 0x3B3731;  // the editor's panel
constexpr TColor PlateColour = 0x8C8478;  // lighter than the editor's plates, so that every edge shows
constexpr TColor InkColour = 0xF0E8E0;
constexpr TColor NameColour = 0xB7B0A2;

// Every label style and every bevel style on one sheet, each named, for a person to review.
class LabelBevelSheetTest : public TControlsFixture {
 protected:
  LabelBevelSheetTest() {
    CommonQuickControls::Initialization();
    Sheet = NewComponent<TFillPanel>(Owner.get());
    Sheet->SetBounds(0, 0, 820, 420);
    Sheet->Colour = PlainColorToDIB(SheetColour);
    SetPaintRoot(Sheet, true);
    Sheet->SetParentWindow(Backend->CreateForeignWindow({0, 0, 820, 420}, HostPixel));
  }
  // A derived destructor runs before the base fixture's, so this undoes the Initialization call
  // while the base part still exists.
  ~LabelBevelSheetTest() override { CommonQuickControls::Finalization(); }

  TQuickLabel* AddLabel(const TRect& bounds, const std::u16string& caption, TQuickLabelOptions options,
                        TQuickLabelStyle style = QL_Square, TColor ink = InkColour) {
    auto* label = Make<TQuickLabel>(Sheet, bounds);
    label->SetOptions(options);
    label->SetStyle(style);
    label->SetColor(PlateColour);
    label->QuickFont()->SetColor(ink);
    label->QuickFont()->SetName(u"P_Normal");
    label->SetCaption(caption);
    return label;
  }
  // A name under a sample, on the sheet itself.
  void AddName(int32_t left, int32_t top, const std::u16string& name) {
    // Transparent, so no plate is painted behind the name; at 190 pixels wide it reaches past the
    // 150-pixel step of the bevel grid.
    AddLabel({left, top, left + 190, top + 14}, name, loTransparent | loNoMoveUp, QL_Square, NameColour);
  }

  // Created with the fixture's Owner as its owner; this is a plain pointer for the helpers and is
  // not deleted here.
  TFillPanel* Sheet;
};

TEST_F(LabelBevelSheetTest, EveryLabelAndBevelStyleIsPicturedForReview) {
  // Left column: the five label styles, each named by its caption, then the looks the options give.
  const std::vector<std::u16string>& styles = QuickLabelStyleNames();
  // The index serves as both name and enum value, so the list of names must keep the order of
  // TQuickLabelStyle.
  for (size_t i = 0; i < styles.size(); ++i) {
    const int32_t top = 10 + static_cast<int32_t>(i) * 30;
    AddLabel({10, top, 190, top + 22}, styles[i], loHCenter | loVCenter | loNoMoveUp, static_cast<TQuickLabelStyle>(i));
  }
  struct TLook {
    const char16_t* Caption;
    TQuickLabelOptions Options;
    TAlignment Alignment;
  };
  const TLook looks[] = {
      {u"loShowDisabled (engraved)", loShowDisabled | loHCenter | loVCenter | loNoMoveUp, taCenter},
      {u"loTransparent", loTransparent | loHCenter | loVCenter | loNoMoveUp, taCenter},
      {u"taLeftJustify, lifted", loVCenter, taLeftJustify},
      {u"taRightJustify", loVCenter | loNoMoveUp, taRightJustify},
      {u"loVCenterUpper", loVCenterUpper | loHCenter | loNoMoveUp, taCenter},
      {u"loEndEllipsis: a caption far too long", loEndEllipsis | loVCenter | loNoMoveUp, taLeftJustify},
      {u"loAutoWidth", loAutoWidth | loVCenter | loNoMoveUp, taLeftJustify},
  };
  for (size_t i = 0; i < std::size(looks); ++i) {
    // The five styles above end at 152, so the looks start at 170; the seventh has its top at 170
    // + 6 * 30 = 350 and ends at 372, within the sheet's 420.
    const int32_t top = 170 + static_cast<int32_t>(i) * 30;
    TQuickLabel* label = AddLabel({10, top, 190, top + 22}, looks[i].Caption, looks[i].Options, QL_Rounded);
    // AddLabel does not set the alignment, so each look applies its own here.
    label->SetAlignment(looks[i].Alignment);
  }

  // Right: the twelve bevel styles in a grid of four, each named below its sample.
  const std::vector<std::u16string>& bevels = VectorBevelStyleNames();
  for (size_t i = 0; i < bevels.size(); ++i) {
    // Columns are 150 apart and rows 135. Bevel 5 is in column 1 and row 1, at (370, 145), with
    // its name at 145 + 104 = 249.
    const int32_t left = 220 + static_cast<int32_t>(i % 4) * 150;
    const int32_t top = 10 + static_cast<int32_t>(i / 4) * 135;
    auto* bevel = Make<TVectorBevel>(Sheet, {left, top, left + 130, top + 100});
    bevel->SetStyle(static_cast<TVectorBevelStyle>(i));
    bevel->SetColor(PlateColour);
    AddName(left, top + 104, bevels[i]);
  }
  Platform::ProcessMessages();

  TDecodedImage picture;
  picture.Width = Sheet->Width();
  picture.Height = Sheet->Height();
  picture.BitCount = 24;
  // One element for each pixel, zeroed, even though the picture is declared with 24 bits; the size
  // must match Width and Height before Capture fills it.
  picture.Pixels.assign(static_cast<size_t>(picture.Width) * picture.Height, 0);
  Capture(Sheet, picture, {0, 0});
  const std::filesystem::path written = WritePicture(picture, "LabelAndBevelStyles.png");
  EXPECT_TRUE(std::filesystem::exists(written)) << written;
}

}  // namespace
}  // namespace controlstest

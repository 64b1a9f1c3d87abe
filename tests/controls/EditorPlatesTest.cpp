#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/FormResources.h"
#include "platform/vcl/TypInfo.h"
#include "src/controls/CommonQuickControls.h"
#include "src/controls/PluginSupportForm.h"
#include "src/controls/QuickDispMetrics.h"
#include "src/controls/WPControlForm.h"
#include "src/graphics/QuickFont.h"
#include "tests/controls/ControlsFixture.h"

namespace controlstest {
namespace {

using Platform::TPoint;
using Platform::TRect;

// The editor's colours as the bitmaps hold them.
constexpr uint32_t PanelPixel = 0xFF31373B;    // $3B3731
constexpr uint32_t BevelPixel = 0xFF3C4346;    // $46433C
constexpr uint32_t CaptionPlate = 0xFF444D53;  // $534D44
constexpr uint32_t CaptionInk = 0xFFA2B0B7;    // $B7B0A2
constexpr uint32_t ReadOutInk = 0xFFE5B3B7;    // $B7B3E5

// The editor's panel with its plates, captions and read-out, as designed (the knobs and the level bar
// left out).
class TPlatesForm : public TPluginSupportForm {
 public:
  using TPluginSupportForm::TPluginSupportForm;
  TWPControlForm* SynthPanel = nullptr;
  TVectorBevel* FrequencyBevel = nullptr;
  TVectorBevel* AmountBevel = nullptr;
  TQuickLabel* FreqLabel = nullptr;
  TQuickLabel* AmountLabel = nullptr;
  TQuickLabel* FreqValueLabel = nullptr;
};

constexpr char PlatesResource[] = R"(object Plates: TPlatesForm
  BorderStyle = bsNone
  ClientWidth = 335
  ClientHeight = 55
  Color = clBlack
  Scaled = False
  PixelsPerInch = 96
  object SynthPanel: TWPControlForm
    Left = 0
    Top = 0
    Width = 335
    Height = 55
    NoFlicker = True
    Transparent = False
    Color = $003B3731
    ParentColor = False
    ParentShowHint = True
    object FrequencyBevel: TVectorBevel
      Left = 5
      Top = 5
      Width = 160
      Height = 45
      Style = VB_PlainRounded
      Color = $0046433C
    end
    object AmountBevel: TVectorBevel
      Left = 170
      Top = 5
      Width = 160
      Height = 45
      Style = VB_PlainRounded
      Color = $0046433C
    end
    object FreqLabel: TQuickLabel
      Left = 59
      Top = 5
      Width = 106
      Height = 16
      Style = QL_RoundedSubtle
      Alignment = taCenter
      Options = [loVCenter, loNoFlicker, loNoClicks, loNoMoveUp, loHCenter]
      QuickFont.Name = 'Arial'
      QuickFont.Height = 9.0
      QuickFont.Aspect = 1.0
      QuickFont.Weight = 0.5
      QuickFont.Sharpness = 1.0
      QuickFont.XSpacing = 0.65
      QuickFont.YSpacing = 1.0
      QuickFont.MaxXSpacing = 8.0
      QuickFont.Color = $00B7B0A2
      Caption = 'FREQ'
      Color = $00534D44
      Enabled = False
      ParentColor = False
      ParentFont = False
    end
    object AmountLabel: TQuickLabel
      Tag = 1
      Left = 224
      Top = 5
      Width = 106
      Height = 16
      Style = QL_RoundedSubtle
      Alignment = taCenter
      Options = [loVCenter, loNoFlicker, loNoClicks, loNoMoveUp, loHCenter]
      QuickFont.Name = 'Arial'
      QuickFont.Height = 9.0
      QuickFont.Aspect = 1.0
      QuickFont.Weight = 0.5
      QuickFont.Sharpness = 1.0
      QuickFont.XSpacing = 0.65
      QuickFont.YSpacing = 1.0
      QuickFont.MaxXSpacing = 8.0
      QuickFont.Color = $00B7B0A2
      Caption = 'AMOUNT'
      Color = $00534D44
      Enabled = False
      ParentColor = False
      ParentFont = False
    end
    object FreqValueLabel: TQuickLabel
      Left = 60
      Top = 31
      Width = 102
      Height = 14
      Options = [loTransparent, loNoFlicker, loNoClicks, loNoMoveUp]
      QuickFont.Name = 'P_Normal'
      QuickFont.Color = $00B7B3E5
      Caption = 'FREQ'
      Color = $00B7B3E5
      Enabled = False
      ParentColor = False
      ParentFont = False
    end
  end
end
)";

class EditorPlatesTest : public TFormsFixture {
 protected:
  EditorPlatesTest() {
    CommonQuickControls::Initialization();
    if (!IsClassRegistered<TPlatesForm>()) {
      RegisterClass<TPlatesForm, TPluginSupportForm>(u"TPlatesForm")
          .Field<&TPlatesForm::SynthPanel>(u"SynthPanel")
          .Field<&TPlatesForm::FrequencyBevel>(u"FrequencyBevel")
          .Field<&TPlatesForm::AmountBevel>(u"AmountBevel")
          .Field<&TPlatesForm::FreqLabel>(u"FreqLabel")
          .Field<&TPlatesForm::AmountLabel>(u"AmountLabel")
          .Field<&TPlatesForm::FreqValueLabel>(u"FreqValueLabel");
    }
    RegisterFormResource(u"TPlatesForm", PlatesResource);
  }
  ~EditorPlatesTest() override {
    UnregisterFormResource(u"TPlatesForm");
    CommonQuickControls::Finalization();
  }

  // The plates as the editor shows them: read from the resource, scaled to the main metrics when asked (at
  // 96 pixels per inch they equal the base metrics the form starts with), the read-out showing the
  // frequency, the panel in a window of another program at `screen`.
  TPlatesForm* ShowPlates(TPoint screen, bool scaled) {
    // Each form has an owner of its own: both are named as their resource names them.
    auto* form = NewComponent<TPlatesForm>(FormOwners.emplace_back(NewRootComponent<TComponent>()).get());
    if (scaled) form->ScaleToMainMetrics();
    form->FreqValueLabel->SetCaption(u"60 Hz");
    TWPControlForm* panel = form->SynthPanel;
    const Platform::TWindowHandle window = Backend->CreateForeignWindow(
        {screen.X, screen.Y, screen.X + panel->Width(), screen.Y + panel->Height()}, HostPixel);
    panel->SetParent(nullptr);
    panel->SetParentWindow(window);
    panel->Show();
    Pump();
    return form;
  }

  std::vector<TOwned<TComponent>> FormOwners;
};

TEST_F(EditorPlatesTest, ThePlatesAreReadWithTheirDesignedValues) {
  TPlatesForm* form = ShowPlates({0, 500}, false);
  for (const TVectorBevel* bevel : {form->FrequencyBevel, form->AmountBevel}) {
    EXPECT_EQ(bevel->Parent(), form->SynthPanel);
    EXPECT_EQ(bevel->Style(), VB_PlainRounded);
    EXPECT_EQ(bevel->Color(), 4604732);
    EXPECT_TRUE(bevel->QuickFlags() & qfTransparent);
  }
  EXPECT_EQ(form->FrequencyBevel->BoundsRect(), (TRect{5, 5, 165, 50}));
  EXPECT_EQ(form->AmountBevel->BoundsRect(), (TRect{170, 5, 330, 50}));

  EXPECT_EQ(form->FreqLabel->BoundsRect(), (TRect{59, 5, 165, 21}));
  EXPECT_EQ(form->AmountLabel->BoundsRect(), (TRect{224, 5, 330, 21}));
  for (TQuickLabel* label : {form->FreqLabel, form->AmountLabel}) {
    EXPECT_EQ(label->Style(), QL_RoundedSubtle);
    EXPECT_EQ(label->Alignment(), taCenter);
    EXPECT_EQ(label->Options(), loVCenter | loNoFlicker | loNoClicks | loNoMoveUp | loHCenter);
    EXPECT_EQ(label->TextFlags(), 0x801Au) << "centred both ways";
    EXPECT_EQ(label->Color(), 5459268);
    EXPECT_FALSE(label->Enabled());
    EXPECT_FALSE(label->ParentColor());
    EXPECT_FALSE(label->ParentFont());
    const TQuickFont& font = *label->QuickFont();
    EXPECT_EQ(font.Name(), u"Arial");
    EXPECT_EQ(font.Height(), 9.0f);
    EXPECT_EQ(font.Weight(), 0.5f);
    EXPECT_EQ(font.XSpacing(), 0.65);
    EXPECT_EQ(font.Color(), 12038306);
    EXPECT_EQ(label->OutsideRect(), (TRect{-1, 0, 107, 16}));
  }
  EXPECT_EQ(form->FreqLabel->Caption(), u"FREQ");
  EXPECT_EQ(form->AmountLabel->Caption(), u"AMOUNT");
  EXPECT_EQ(form->AmountLabel->Tag, 1);

  const TQuickLabel& value = *form->FreqValueLabel;
  EXPECT_EQ(value.BoundsRect(), (TRect{60, 31, 162, 45}));
  EXPECT_EQ(value.Options(), loTransparent | loNoFlicker | loNoClicks | loNoMoveUp);
  EXPECT_EQ(value.Alignment(), taLeftJustify);
  EXPECT_EQ(value.TextFlags(), 0x8000u) << "left and top";
  EXPECT_EQ(value.QuickFont()->Name(), u"P_Normal");
  EXPECT_EQ(value.QuickFont()->Color(), 12039141);
  EXPECT_EQ(value.OutsideRect(), (TRect{-1, 0, 103, 14})) << "transparent, a pixel wider on each side";
  EXPECT_TRUE(value.QuickFlags() & qfTransparent);
}

// The plates at 100 %: rounded by 4 pixels, their corner pixels leaving the panel's colour; the caption
// plates by 2, their corners blending into the plates beneath.
TEST_F(EditorPlatesTest, TheBevelPlatesAndCaptionPlatesHaveTheirCorners) {
  TPlatesForm* form = ShowPlates({0, 500}, false);
  const TWPControlForm* panel = form->SynthPanel;
  for (const int32_t left : {5, 170}) {
    EXPECT_EQ(PixelAt(panel, left, 5), PanelPixel);
    EXPECT_EQ(PixelAt(panel, left + 4, 5), BevelPixel);
    EXPECT_EQ(PixelAt(panel, left, 9), BevelPixel);
    EXPECT_EQ(PixelAt(panel, left + 159, 49), PanelPixel);
    EXPECT_EQ(PixelAt(panel, left + 80, 25), BevelPixel);
    EXPECT_NE(PixelAt(panel, left + 1, 6), BevelPixel);
  }
  // The caption plates end where the plates do: their right corners lie over the plates' corners.
  TDIB designed(335, 55);
  designed.FillRect({0, 0, 335, 55}, PanelPixel, 256);
  for (const TControl* control : std::vector<const TControl*>{form->FrequencyBevel, form->AmountBevel}) {
    designed.FillRoundRect(control->BoundsRect(), 4, BevelPixel, 256, TCorners::All);
  }
  for (const TQuickLabel* label : {form->FreqLabel, form->AmountLabel}) {
    designed.FillRoundRect(label->BoundsRect(), 2, CaptionPlate, 256, TCorners::All);
    for (const TPoint p : {TPoint{0, 0}, {105, 0}, {0, 15}, {105, 15}, {1, 0}, {2, 0}, {0, 2}, {104, 1}}) {
      EXPECT_EQ(PixelAt(label, p.X, p.Y), designed.GetPixel(label->Left() + p.X, label->Top() + p.Y))
          << p.X << ", " << p.Y;
    }
    EXPECT_EQ(PixelAt(label, 2, 0), CaptionPlate);
    EXPECT_NE(PixelAt(label, 0, 0), CaptionPlate);
    EXPECT_NE(PixelAt(label, 0, 0), BevelPixel);
  }
}

// The captions in their colour, centred across their plates and, for the capitals of "AMOUNT", up and down;
// they are not lifted: the same label without loNoMoveUp draws them a pixel higher.
TEST_F(EditorPlatesTest, TheCaptionsAreCentredOnTheirPlatesAndNotLifted) {
  TPlatesForm* form = ShowPlates({0, 500}, false);
  for (TQuickLabel* label : {form->FreqLabel, form->AmountLabel}) {
    const auto screen = ScreenImage(label);
    const TRect ink = ChangedBox(*screen, CaptionPlate);
    ASSERT_FALSE(Platform::IsRectEmpty(ink));
    EXPECT_TRUE(HasPixel(*screen, CaptionInk)) << "solid strokes";
    EXPECT_LE(std::abs(ink.Left - (106 - ink.Right)), 1) << ink.Left << " " << ink.Right;
    if (label == form->AmountLabel) {
      EXPECT_LE(std::abs(ink.Top - (16 - ink.Bottom)), 1) << ink.Top << " " << ink.Bottom;
    }

    auto drawn = std::make_unique<TDIB>(106, 16);
    PaintControlToDIB(*label, *drawn, 0, 0);
    label->SetOptions(label->Options() & ~loNoMoveUp);
    auto lifted = std::make_unique<TDIB>(106, 16);
    PaintControlToDIB(*label, *lifted, 0, 0);
    const TRect inside{2, 2, 104, 14};  // clear of the corners
    EXPECT_EQ(ChangedBox(*lifted, CaptionPlate, inside).Top + 1, ChangedBox(*drawn, CaptionPlate, inside).Top);
  }
}

// The read-out has no background: each of its pixels is the plate beneath or a mix of it and the
// read-out's colour. Its line starts at the label's left and top edges (the capitals begin a few rows
// down, below the line's ascent).
TEST_F(EditorPlatesTest, TheReadOutIsALeftAlignedLineOnThePlate) {
  TPlatesForm* form = ShowPlates({0, 500}, false);
  const TQuickLabel* value = form->FreqValueLabel;
  const auto screen = ScreenImage(value);
  for (int32_t y = 0; y < screen->Height(); ++y) {
    for (int32_t x = 0; x < screen->Width(); ++x) {
      const uint32_t pixel = screen->GetPixel(x, y);
      for (const int32_t shift : {0, 8, 16}) {
        const auto channel = [shift](uint32_t colour) { return static_cast<int32_t>((colour >> shift) & 0xFF); };
        ASSERT_GE(channel(pixel), std::min(channel(BevelPixel), channel(ReadOutInk))) << x << ", " << y;
        ASSERT_LE(channel(pixel), std::max(channel(BevelPixel), channel(ReadOutInk))) << x << ", " << y;
      }
    }
  }
  const TRect ink = ChangedBox(*screen, BevelPixel);
  EXPECT_LE(ink.Left, 1);
  EXPECT_LE(ink.Top, 4);
  EXPECT_LT(ink.Right, 40) << "\"60 Hz\" is short";
  EXPECT_EQ(PixelAt(value, 80, 7), BevelPixel);
}

TEST_F(EditorPlatesTest, ClicksOnCaptionsAndPlatesReachThePanel) {
  TPlatesForm* form = ShowPlates({0, 500}, false);
  TPressRecorder presses;
  form->SynthPanel->OnMouseDown = presses.Handler();
  for (const TControl* control :
       std::vector<const TControl*>{form->FreqLabel, form->FreqValueLabel, form->FrequencyBevel, form->AmountLabel}) {
    Press(control, 10, 8);
  }
  EXPECT_EQ(presses.Pressed, (std::vector<const TObject*>(4, form->SynthPanel)));
}

// At 192 pixels per inch the form doubles, lines are 2 units wide: the plates' radius is 8, the caption
// plates' 4, and the fonts twice as high.
TEST_F(EditorPlatesTest, At192PixelsPerInchEverythingDoublesAndTheCornersWithTheLineUnit) {
  ReadSettings("Main PPI=192\n");
  TPlatesForm* form = ShowPlates({0, 500}, true);
  ASSERT_EQ(DispMetricsOf(form->FreqLabel)->LineUnit(), 2);
  const TWPControlForm* panel = form->SynthPanel;
  EXPECT_EQ(panel->Width(), 670);
  EXPECT_EQ(form->FrequencyBevel->BoundsRect(), (TRect{10, 10, 330, 100}));
  EXPECT_EQ(form->FreqLabel->BoundsRect(), (TRect{118, 10, 330, 42}));
  EXPECT_EQ(form->FreqValueLabel->BoundsRect(), (TRect{120, 62, 324, 90}));
  EXPECT_EQ(form->FreqLabel->QuickFont()->Height(), 18.0f);
  EXPECT_EQ(form->FreqValueLabel->QuickFont()->Height(), 22.0f);
  EXPECT_EQ(form->FreqLabel->OutsideRect(), (TRect{-1, 0, 213, 32}));

  TDIB plates(320, 90);
  plates.FillRect({0, 0, 320, 90}, PanelPixel, 256);
  plates.FillRoundRect({0, 0, 320, 90}, 8, BevelPixel, 256, TCorners::All);
  for (const TPoint p : {TPoint{0, 0}, {3, 0}, {8, 0}, {0, 8}, {2, 2}, {319, 89}, {160, 45}}) {
    EXPECT_EQ(PixelAt(form->FrequencyBevel, p.X, p.Y), plates.GetPixel(p.X, p.Y)) << p.X << ", " << p.Y;
  }
  EXPECT_EQ(PixelAt(form->FrequencyBevel, 3, 0), PanelPixel) << "beyond a radius of 4";
  EXPECT_EQ(PixelAt(form->FreqLabel, 4, 0), CaptionPlate);
  EXPECT_NE(PixelAt(form->FreqLabel, 1, 0), CaptionPlate);
}

// The editor's plates, captions and read-out at 96 pixels per inch above the same at 192.
TEST_F(EditorPlatesTest, ThePlatesMatchTheReviewedPictureAt96And192PixelsPerInch) {
  ReadSettings("Main PPI=192\n");
  const TPlatesForm* small = ShowPlates({0, 500}, false);
  const TPlatesForm* large = ShowPlates({0, 600}, true);
  TDecodedImage picture;
  picture.Width = 670;
  picture.Height = 55 + 110;
  picture.BitCount = 24;
  picture.Pixels.assign(static_cast<size_t>(picture.Width) * picture.Height, 0xFF000000);
  Capture(small->SynthPanel, picture, {0, 0});
  Capture(large->SynthPanel, picture, {0, 55});
  ExpectReviewedPicture(picture, "EditorPlates.png");
}

}  // namespace
}  // namespace controlstest

/*
 * Tests the vector font class from its defaults and setters through presets, name lookup, form
 * streaming and mapping from platform fonts to measuring and drawing. Most tests run on a fixture
 * that starts the font unit before the test body and finalises it afterwards, so a preset replaced
 * in one test is back to its own settings in the next. Expected paths name fonts installed on the
 * machine. Drawing is judged by which pixels differ from the background, not by the shape of the
 * letters. The last fixture starts the unit itself, because its folder and settings must exist
 * first.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/vcl/FormResources.h"
#include "platform/vcl/TypInfo.h"
#include "src/graphics/QuickFont_Util.h"
#include "tests/common/Colours.h"
#include "tests/graphics/QuickFontFixture.h"

namespace graphicstest {
namespace {

using testcommon::White;

class QuickFontTest : public TQuickFontFixture {
 public:
  // Public because the tests are derived classes that form the pointer &QuickFontTest::Count,
  // which C++ does not allow them to do for a protected member of the base.
  void Count(TObject*) { ++Changes; }

 protected:
  TQuickFont Font;
  int Changes = 0;
};

TEST_F(QuickFontTest, ConstructionGivesTheDefaults) {
  EXPECT_EQ(Font.Name(), u"arial");
  EXPECT_EQ(Font.Height(), 16.0f);
  // Size and height are one figure in two units, points and pixels at 96 per inch: 16 * 72 / 96 =
  // 12.
  EXPECT_EQ(Font.Size(), 12.0f);
  EXPECT_EQ(Font.Aspect(), 1.0f);
  EXPECT_EQ(Font.Weight(), 0.0f);
  EXPECT_EQ(Font.Sharpness(), 1.0f);
  EXPECT_EQ(Font.Filter(), QFF_Default);
  EXPECT_EQ(Font.Hinting(), QFH_Default);
  EXPECT_EQ(Font.XSpacing(), 0.0);
  EXPECT_EQ(Font.YSpacing(), 1.0);
  EXPECT_EQ(Font.MaxXSpacing(), 8.0);
  EXPECT_EQ(Font.Color(), -1);
  EXPECT_EQ(Font.FontFlags(), 0u);
  // A new font has no font object yet; asking for FontObject clears this state, which the setter
  // tests depend on.
  EXPECT_TRUE(Font.Dirty());
  EXPECT_EQ(Font.FilePath(), LiberationSans) << "the face arial, as the font configuration stands it in";
  // A null argument gives a font without a name, unlike the default constructor, which gives
  // arial. SyncWithFont treats such a font differently.
  EXPECT_EQ(TQuickFont(nullptr).Name(), u"");
}

TEST_F(QuickFontTest, AttributeBlockIsTheLibrarysLayout) {
  Font.SetWeight(0.5f);
  Font.SetFilter(QFF_Glow);
  const TFontAttributes& block = Font.Attributes();
  EXPECT_EQ(block.Reserved, 0);
  EXPECT_EQ(block.Height, 16.0f);
  EXPECT_EQ(block.Weight, 0.5f);
  EXPECT_EQ(block.Filter, QFF_Glow);
  EXPECT_EQ(block.Hinting, QFH_Default);
}

struct THeightCase {
  const char* Name;
  // Chooses the setter that Value goes through, SetSize when true and SetHeight when false. Height
  // below is the expected pixel height in both cases.
  bool BySize;
  float Value;
  float Height;
};

class HeightFigures : public TQuickFontFixture, public testing::WithParamInterface<THeightCase> {};

TEST_P(HeightFigures, AreKeptInRange) {
  TQuickFont font;
  if (GetParam().BySize) {
    font.SetSize(GetParam().Value);
  } else {
    font.SetHeight(GetParam().Value);
  }
  EXPECT_EQ(font.Height(), GetParam().Height);
}

// Sizes are scaled by 96 / 72, so 9 becomes 12, and a minus sign is dropped. The result is held
// between 1 and 1000: size 900 would be 1200 and ends at 1000, while 0 ends at 1. A value that is
// not a number leaves the default of 16 in place.
INSTANTIATE_TEST_SUITE_P(QuickFont, HeightFigures,
                         testing::Values(THeightCase{"Size9", true, 9, 12}, THeightCase{"SizeMinus9", true, -9, 12},
                                         THeightCase{"HeightMinus14", false, -14, 14},
                                         THeightCase{"Height0", false, 0, 1},
                                         THeightCase{"Height5000", false, 5000, 1000}, THeightCase{"Size0", true, 0, 1},
                                         THeightCase{"Size900", true, 900, 1000},
                                         THeightCase{"NotANumber", false, std::nanf(""), 16}),
                         [](const auto& test) { return std::string(test.param.Name); });

TEST_F(QuickFontTest, WeightAspectNeverGoesBelowZero) {
  Font.SetWeightAspect(-1);
  EXPECT_EQ(Font.WeightAspect(), 0.0f);
  Font.SetWeightAspect(0.25f);
  EXPECT_EQ(Font.WeightAspect(), 0.25f);
}

// Each setter once with a new value calls OnChange once; again with the same value, not at all.
struct TSetterCase {
  const char* Name;
  void (*Set)(TQuickFont&);
  // True when a font object already built stays valid after the change. In the table below this
  // holds for the colour alone; the other setters make the font dirty.
  bool KeepsFontObject;
};

class Setters : public QuickFontTest, public testing::WithParamInterface<TSetterCase> {};

TEST_P(Setters, CallOnChangeOnlyForANewValue) {
  Font.OnChange = TNotifyEvent::Of<&QuickFontTest::Count>(static_cast<QuickFontTest*>(this));
  // Building the font object clears the dirty state left by construction. Without this step the
  // check after the setter could not tell whether the setter had caused it.
  Font.FontObject();
  ASSERT_FALSE(Font.Dirty());
  GetParam().Set(Font);
  // One call is expected even where a setter changes several attributes, as choosing a preset
  // does.
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(Font.Dirty(), !GetParam().KeepsFontObject);
  GetParam().Set(Font);
  EXPECT_EQ(Changes, 1);
}

// Each value must differ from the default of a new font, otherwise the first call changes nothing
// and the count stays at 0. For instance, size 8 gives a height of about 10.7 against the default
// 16. The lambdas capture nothing, so they convert to the plain function pointer in the case.
INSTANTIATE_TEST_SUITE_P(QuickFont, Setters,
                         testing::Values(TSetterCase{"Name", [](TQuickFont& f) { f.SetName(u"Open Sans"); }, false},
                                         TSetterCase{"Preset", [](TQuickFont& f) { f.SetName(u"P_Normal"); }, false},
                                         TSetterCase{"Height", [](TQuickFont& f) { f.SetHeight(20); }, false},
                                         TSetterCase{"Size", [](TQuickFont& f) { f.SetSize(8); }, false},
                                         TSetterCase{"Aspect", [](TQuickFont& f) { f.SetAspect(0.9f); }, false},
                                         TSetterCase{"Weight", [](TQuickFont& f) { f.SetWeight(0.4f); }, false},
                                         TSetterCase{"WeightAspect", [](TQuickFont& f) { f.SetWeightAspect(1); },
                                                     false},
                                         TSetterCase{"Italic", [](TQuickFont& f) { f.SetItalic(0.5f); }, false},
                                         TSetterCase{"Sharpness", [](TQuickFont& f) { f.SetSharpness(2); }, false},
                                         TSetterCase{"Filter", [](TQuickFont& f) { f.SetFilter(QFF_Blur); }, false},
                                         TSetterCase{"Hinting", [](TQuickFont& f) { f.SetHinting(QFH_LCD); }, false},
                                         TSetterCase{"FontFlags", [](TQuickFont& f) { f.SetFontFlags(0x20); }, false},
                                         TSetterCase{"XSpacing", [](TQuickFont& f) { f.SetXSpacing(1); }, false},
                                         TSetterCase{"YSpacing", [](TQuickFont& f) { f.SetYSpacing(1.5); }, false},
                                         TSetterCase{"MaxXSpacing", [](TQuickFont& f) { f.SetMaxXSpacing(2); }, false},
                                         TSetterCase{"YOffset", [](TQuickFont& f) { f.SetYOffset(2); }, false},
                                         TSetterCase{"Color", [](TQuickFont& f) { f.SetColor(0x00A0B0C0); }, true}),
                         [](const auto& test) { return std::string(test.param.Name); });

TEST_F(QuickFontTest, APresetNameCopiesThePresetInItsOwnSpelling) {
  // Set before the name, so that the later check shows the preset leaving an existing colour
  // alone.
  Font.SetColor(0x123456);
  Font.SetName(u"p_normal");
  const TQuickFont& preset = *FindPreset(u"P_Normal");
  // The lookup ignores case, and the font takes over the spelling the preset was registered with
  // instead of the one passed in.
  EXPECT_EQ(Font.Name(), u"P_Normal");
  EXPECT_EQ(Font.FilePath(), preset.FilePath());
  EXPECT_EQ(Font.Height(), 11.0f);
  EXPECT_EQ(Font.Weight(), preset.Weight());
  EXPECT_EQ(Font.Aspect(), preset.Aspect());
  EXPECT_EQ(Font.Color(), 0x123456) << "the colour is the font's own";
  EXPECT_TRUE(Font.IsPreset());
}

TEST_F(QuickFontTest, APresetFontStoresOnlyNameAndColor) {
  const TClassInfo* info = ClassInfoOf(typeid(TQuickFont));
  ASSERT_NE(info, nullptr);
  std::vector<std::u16string> names, stored;
  Font.SetName(u"P_Normal");
  for (const TPropInfo* prop : info->AllProperties()) {
    names.push_back(prop->Name);
    // An event has no value to compare with a default, so OnChange appears among the names but is
    // left out of the stored ones.
    if (prop->Kind != tkMethod && !prop->IsDefault(&Font)) stored.push_back(prop->Name);
  }
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Name", u"Height", u"Size", u"Aspect", u"Weight", u"WeightAspect",
                                                u"Italic", u"Sharpness", u"Filter", u"Hinting", u"XSpacing",
                                                u"YSpacing", u"MaxXSpacing", u"YOffset", u"Color", u"OnChange"}));
  // The colour was not set in this test and still counts as stored. The other attributes follow
  // from the preset's name, so writing them too would be redundant.
  EXPECT_EQ(stored, (std::vector<std::u16string>{u"Name", u"Color"}));
  // With a name that is not a preset, the attributes have to be stored again to survive. Size
  // stays out because Height already carries the same figure.
  Font.SetName(u"Open Sans");
  EXPECT_FALSE(IsDefaultPropValue(Font, u"Height"));
  EXPECT_TRUE(IsDefaultPropValue(Font, u"Size")) << "never stored";
  EXPECT_TRUE(IsDefaultPropValue(Font, u"Filter"));
  Font.SetFilter(QFF_Glow);
  // Filter is stored only once it leaves its default, whereas Height is stored as soon as the name
  // is no preset.
  EXPECT_FALSE(IsDefaultPropValue(Font, u"Filter"));
  EXPECT_EQ(GetPropValue(Font, u"Filter").Text, u"QFF_Glow");
}

// A reading context that resolves nothing. The values written below are a string, an integer and
// an identifier, which need neither a method lookup nor a reference to another component, so the
// callback can be dropped.
class NoReferences : public TReadContext {
 public:
  const std::any* FindMethod(std::u16string_view) override { return nullptr; }
  void ReferComponent(std::u16string_view, std::function<void(TComponent*)>) override {}
};

TEST_F(QuickFontTest, FormResourcesSetPropertiesByName) {
  const TClassInfo* info = ClassInfoOf(typeid(TQuickFont));
  ASSERT_NE(info, nullptr);
  NoReferences context;
  TStreamValue name;
  name.Kind = TStreamValue::vkString;
  name.Text = u"P_Small";
  // The name is written first because choosing a preset copies that preset's attributes into the
  // font. Hinting then changes one of them without losing the preset's height of 9.
  info->FindProperty(u"Name")->Write(&Font, name, context);
  TStreamValue colour;
  colour.Kind = TStreamValue::vkInteger;
  colour.Integer = 0xB7B3E5;
  info->FindProperty(u"Color")->Write(&Font, colour, context);
  TStreamValue hinting;
  hinting.Kind = TStreamValue::vkIdent;
  hinting.Text = u"QFH_Light";
  // Property names are matched without regard to case: the property is registered as Hinting.
  info->FindProperty(u"hinting")->Write(&Font, hinting, context);
  EXPECT_EQ(Font.Name(), u"P_Small");
  EXPECT_EQ(Font.Height(), 9.0f);
  EXPECT_EQ(Font.Color(), 0xB7B3E5);
  EXPECT_EQ(Font.Hinting(), QFH_Light);
}

// A component with a vector font, as the system's labels have one.
class TFontHolder : public TComponent {
 public:
  using TComponent::TComponent;
  TQuickFont QuickFont{nullptr};
};

TEST_F(QuickFontTest, AFormResourceSetsTheFontOfAComponent) {
  // The class registry lasts for the whole process, so the check lets this test run again in the
  // same process, as with gtest's repeat option.
  if (!IsClassRegistered<TFontHolder>())
    RegisterClass<TFontHolder, TComponent>(u"TFontHolder").Object(u"QuickFont", [](TFontHolder* holder) {
      // Returns the address of the holder's own font, so dotted names such as QuickFont.Height are
      // set directly on that object.
      return &holder->QuickFont;
    });
  constexpr std::string_view Resource = R"(object Holder: TFontHolder
  QuickFont.Name = 'Arial'
  QuickFont.Height = 9.0
  QuickFont.Weight = 0.5
  QuickFont.XSpacing = 0.65
  QuickFont.Filter = QFF_Glow
  QuickFont.Color = $00B7B0A2
end
)";
  auto holder = NewRootComponent<TFontHolder>();
  ReadComponentText(*holder, u"TFontHolder", Resource);
  const TQuickFont& font = holder->QuickFont;
  EXPECT_EQ(font.Name(), u"Arial");
  EXPECT_EQ(font.FilePath(), LiberationSans);
  EXPECT_EQ(font.Height(), 9.0f);
  EXPECT_EQ(font.Weight(), 0.5f);
  EXPECT_EQ(font.XSpacing(), 0.65);
  EXPECT_EQ(font.Filter(), QFF_Glow);
  EXPECT_EQ(font.Color(), 0x00B7B0A2);
}

TEST_F(QuickFontTest, PresetsAreRegisteredInTheirOrder) {
  std::vector<std::u16string> names;
  for (const TQuickFont* preset : Presets()) names.push_back(preset->Name());
  EXPECT_EQ(names, (std::vector<std::u16string>{u"P_SmallBold", u"P_Small", u"P_Tiny", u"P_Tiny2", u"P_Normal",
                                                u"P_NormalLight", u"P_NormalBold", u"P_Large", u"P_LargeBold",
                                                u"P_TitleBar", u"P_LargeTitleBar", u"P_DigitWheel", u"P_Monospaced",
                                                u"P_VNGlyphs", u"P_WebSymbols"}));
}

// Without the system font "segoeui" the presets fall back on Open Sans.
TEST_F(QuickFontTest, PresetsCarryTheirSettings) {
  const TQuickFont& smallBold = *FindPreset(u"P_SmallBold");
  EXPECT_EQ(smallBold.FilePath(), OpenSansRegular);
  EXPECT_EQ(smallBold.Height(), 9.0f);
  EXPECT_EQ(smallBold.Weight(), 0.65f);
  // The spacing is a double that was given a float constant. Widened, 0.65f is about 0.64999998
  // and does not equal the double 0.65, so the expected value is widened the same way. The
  // spacings 0.3 and 1.7 are double constants and compare directly.
  EXPECT_EQ(smallBold.XSpacing(), double{0.65f});
  EXPECT_EQ(FindPreset(u"P_Small")->XSpacing(), 0.3);
  const TQuickFont& tiny2 = *FindPreset(u"P_Tiny2");
  EXPECT_EQ(tiny2.Height(), 7.0f);
  EXPECT_EQ(tiny2.Aspect(), 0.9f);
  EXPECT_EQ(tiny2.Sharpness(), 1.5f);
  EXPECT_EQ(tiny2.Weight(), 0.7f);
  EXPECT_EQ(tiny2.XSpacing(), 1.7);
  const TQuickFont& normal = *FindPreset(u"P_Normal");
  EXPECT_EQ(normal.Weight(), -0.075f);
  EXPECT_EQ(normal.Aspect(), 0.96f);
  EXPECT_EQ(FindPreset(u"P_NormalLight")->Weight(), -0.2f);
  const TQuickFont& large = *FindPreset(u"P_Large");
  EXPECT_EQ(large.Height(), 13.0f);
  EXPECT_EQ(large.Weight(), -0.075f);
  EXPECT_EQ(FindPreset(u"P_LargeBold")->Weight(), 0.5f);
  EXPECT_EQ(FindPreset(u"P_LargeTitleBar")->Height(), 13.0f);
  EXPECT_EQ(FindPreset(u"P_DigitWheel")->FilePath(), u"/usr/share/fonts/truetype/open-sans/OpenSans-CondLight.ttf");
  const TQuickFont& symbols = *FindPreset(u"P_WebSymbols");
  EXPECT_EQ(symbols.FontFlags(), 0x120u);
  EXPECT_EQ(symbols.Filter(), QFF_Sharper);
  EXPECT_EQ(symbols.Hinting(), QFH_Internal);
  EXPECT_EQ(symbols.Height(), 16.0f);
}

struct TPresetInkCase {
  const char16_t* Preset;
  // Marks the presets whose pictures come from a symbol font and for which no ink is expected.
  bool Symbols;
};

class PresetInk : public TQuickFontFixture, public testing::WithParamInterface<TPresetInkCase> {};

// Every preset draws its letters whether or not the machine has the preset's own file: the font
// configuration's match for its face stands in. The symbol fonts' pictures have no stand-in: without their
// files they draw nothing.
TEST_P(PresetInk, DrawsLettersUnlessItIsAMissingSymbolFont) {
  TQuickFont font;
  font.SetName(GetParam().Preset);
  const bool present = std::filesystem::exists(UTF8Encode(font.FilePath()));
  // With the symbol font installed the text may leave ink, so the expectation of an empty drawing
  // would no longer apply.
  if (GetParam().Symbols && present)
    GTEST_SKIP() << "the symbol font is installed here: " << UTF8Encode(font.FilePath());
  TDIB dib(160, 40);
  // Gives the background a known value, the same 0 that ChangedBox later takes as the sentinel.
  Fill(dib, 0);
  TRectD rect{0, 0, 160, 40};
  dib.TextOutF(font, u"FREQ 60 Hz", rect, 0, White, 256);
  EXPECT_EQ(Platform::IsRectEmpty(ChangedBox(dib, 0)), GetParam().Symbols) << UTF8Encode(font.FilePath());
  // After the skip above, a symbol preset gets here only without its file. For the letter presets
  // this also requires that the path they resolved to exists, not just that something was drawn.
  EXPECT_EQ(present, !GetParam().Symbols) << UTF8Encode(font.FilePath());
}

INSTANTIATE_TEST_SUITE_P(QuickFont, PresetInk,
                         testing::Values(TPresetInkCase{u"P_SmallBold", false}, TPresetInkCase{u"P_Small", false},
                                         TPresetInkCase{u"P_Tiny", false}, TPresetInkCase{u"P_Tiny2", false},
                                         TPresetInkCase{u"P_Normal", false}, TPresetInkCase{u"P_NormalLight", false},
                                         TPresetInkCase{u"P_NormalBold", false}, TPresetInkCase{u"P_Large", false},
                                         TPresetInkCase{u"P_LargeBold", false}, TPresetInkCase{u"P_TitleBar", false},
                                         TPresetInkCase{u"P_LargeTitleBar", false},
                                         TPresetInkCase{u"P_DigitWheel", false}, TPresetInkCase{u"P_Monospaced", false},
                                         TPresetInkCase{u"P_VNGlyphs", true}, TPresetInkCase{u"P_WebSymbols", true}),
                         [](const auto& test) { return UTF8Encode(test.param.Preset); });

TEST_F(QuickFontTest, TheMonospacedPresetKeepsEveryCharacterOneWidth) {
  Font.SetName(u"P_Monospaced");
  const int32_t narrow = Font.MeasureText(u"iiiiiiii", 0).Width;
  // Guards the comparison below: a font that failed to load measures 0 for both texts, and the
  // widths would then agree without proving anything.
  EXPECT_GT(narrow, 0);
  EXPECT_EQ(Font.MeasureText(u"WWWWWWWW", 0).Width, narrow) << UTF8Encode(Font.FilePath());
}

TEST_F(QuickFontTest, RegisteringAPresetOfTheSameNameReplacesIt) {
  auto font = std::make_unique<TQuickFont>();
  font->SetHeight(30);
  // The registry takes ownership of the font and finds the existing preset without regard to case.
  // The new one takes the old one's place at index 1, so the count stays at 15 and the order of
  // the others is kept.
  RegisterPreset(std::move(font), u"p_small");
  EXPECT_EQ(Presets().size(), 15u);
  EXPECT_EQ(FindPreset(u"P_Small")->Height(), 30.0f);
  EXPECT_EQ(Presets()[1], FindPreset(u"P_Small"));
}

struct TNameCase {
  const char16_t* Name;
  std::u16string File;
};

class NameResolution : public TQuickFontFixture, public testing::WithParamInterface<TNameCase> {};

TEST_P(NameResolution, FindsTheFile) {
  TQuickFont font;
  font.SetName(GetParam().Name);
  EXPECT_EQ(font.Name(), GetParam().Name);
  EXPECT_EQ(font.FilePath(), GetParam().File);
}

INSTANTIATE_TEST_SUITE_P(
    QuickFont, NameResolution,
    testing::Values(TNameCase{u"Arial", LiberationSans}, TNameCase{u"Liberation Sans", LiberationSans},
                    TNameCase{u"open sans", OpenSansRegular}, TNameCase{u"OpenSans-Regular", OpenSansRegular},
                    TNameCase{u"opensans-regular.TTF", OpenSansRegular},
                    TNameCase{OpenSansRegular.c_str(), OpenSansRegular},
                    TNameCase{u"/nowhere/OpenSans-Regular.ttf", OpenSansRegular},
                    TNameCase{u"NoSuchFont", u"/usr/share/fonts/NoSuchFont.ttf"},
                    TNameCase{u"NoSuchFont.otf", u"/usr/share/fonts/NoSuchFont.otf"}),
    [](const auto& test) {
      // gtest accepts just letters, digits and underscores in a case name, so other characters
      // become underscores: "open sans" turns into open_sans. Names must also be unique, so a new
      // case must not match an existing one after this replacement.
      std::string name;
      for (const char16_t c : std::u16string(test.param.Name)) {
        const bool letterOrDigit = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        name += letterOrDigit ? static_cast<char>(c) : '_';
      }
      return name;
    });

TEST_F(QuickFontTest, AFontFileThatExistsNowhereDrawsNothing) {
  Font.SetName(u"NoSuchFont");
  TDIB dib(60, 20);
  TRectD rect{0, 0, 60, 20};
  dib.TextOutF(Font, u"FREQ", rect, 0, White, 256);
  EXPECT_TRUE(Platform::IsRectEmpty(ChangedBox(dib, 0)));
}

TEST_F(QuickFontTest, FirstFontFolderIsTheSystems) {
  ASSERT_FALSE(QuickFontUtil::FontFolders().empty());
  // The order matters, because the path made up for an unknown font name lies in the first folder.
  EXPECT_EQ(QuickFontUtil::FontFolders().front(), u"/usr/share/fonts/");
}

TEST_F(QuickFontTest, InstalledFontTableNamesFacesWithTheirStyles) {
  const TFontArray& table = QuickFontUtil::FontTable();
  // Compares whole records, so a face listed with the wrong file or style counts as absent.
  const auto has = [&](const TFontRecord& record) {
    return std::find(table.begin(), table.end(), record) != table.end();
  };
  EXPECT_TRUE(has({u"Liberation Sans", LiberationSans, 0}));
  EXPECT_TRUE(has({u"Liberation Sans", u"/usr/share/fonts/truetype/liberation/LiberationSans-BoldItalic.ttf",
                   frsBold | frsItalic}));
  // The light cut is listed as a face of its own with no style bits, because the style covers just
  // bold and italic here.
  EXPECT_TRUE(has({u"Open Sans Light", u"/usr/share/fonts/truetype/open-sans/OpenSans-Light.ttf", 0}));
  EXPECT_EQ(QuickFontUtil::FindFontRecord(u"LIBERATION SANS", frsItalic)->FileName,
            u"/usr/share/fonts/truetype/liberation/LiberationSans-Italic.ttf");
  // Only a bold face of this name is installed: the nearest style is taken.
  EXPECT_EQ(QuickFontUtil::FindFontRecord(u"Open Sans Condensed", 0)->FileName,
            u"/usr/share/fonts/truetype/open-sans/OpenSans-CondBold.ttf");
  // The table holds installed faces only and does no substitution. Arial resolves to a file
  // because name lookup also asks SubstituteFaces, tested below.
  EXPECT_FALSE(QuickFontUtil::FindFontRecord(u"Arial", 0).has_value());
}

TEST_F(QuickFontTest, SubstitutesAreTheConfigurationsMetricStandIns) {
  const std::vector<std::u16string> arial = QuickFontUtil::SubstituteFaces(u"Arial");
  EXPECT_NE(std::find(arial.begin(), arial.end(), u"Liberation Sans"), arial.end());
  EXPECT_TRUE(QuickFontUtil::SubstituteFaces(u"Tahoma").empty()) << "generic fall-backs are not stand-ins";
}

struct TMappingCase {
  const char* Name;
  std::u16string Face;
  // Given to the platform font as it is, positive or negative. ExpectedHeight is the pixel height
  // after mapping and can differ, since a preset brings its own height.
  int32_t Height;
  TFontStyles Style;
  std::u16string Expected;
  float ExpectedHeight;
};

class PlatformFontMapping : public TQuickFontFixture, public testing::WithParamInterface<TMappingCase> {};

TEST_P(PlatformFontMapping, FollowsTheSystemsTypography) {
  TFont platformFont;
  platformFont.SetName(GetParam().Face);
  platformFont.SetHeight(GetParam().Height);
  platformFont.SetStyle(GetParam().Style);
  platformFont.SetColor(0x00332211);
  TQuickFont font;
  font.AssignFromFont(platformFont);
  EXPECT_EQ(font.Name(), GetParam().Expected);
  EXPECT_EQ(font.Height(), GetParam().ExpectedHeight);
  EXPECT_EQ(font.Color(), 0x00332211);
}

// Small Tahoma maps to the small presets, where bold selects P_SmallBold; at 12 even bold Tahoma
// becomes plain P_Normal. MS Sans Serif at 20 also ends at 11, the height of the preset, not the
// font's own. Arial at 11 in bold becomes P_NormalBold, while at 10 and 12 it keeps its name and
// is moved to 9 and 13. Tahoma at 16 stays unmapped.
INSTANTIATE_TEST_SUITE_P(QuickFont, PlatformFontMapping,
                         testing::Values(TMappingCase{"TahomaSmallBold", u"Tahoma", 9, fsBold, u"P_SmallBold", 9},
                                         TMappingCase{"TahomaSmall", u"Tahoma", -10, 0, u"P_Small", 9},
                                         TMappingCase{"TahomaNineRegular", u"tahoma", 9, 0, u"P_Small", 9},
                                         TMappingCase{"TahomaNormal", u"Tahoma", -12, fsBold, u"P_Normal", 11},
                                         TMappingCase{"MSSansSerif", u"MS Sans Serif", -20, 0, u"P_Normal", 11},
                                         TMappingCase{"ArialBold", u"Arial", -11, fsBold, u"P_NormalBold", 11},
                                         TMappingCase{"ArialTenBecomesNine", u"Arial", -10, 0, u"Arial", 9},
                                         TMappingCase{"ArialTwelveBecomesThirteen", u"Arial", -12, 0, u"Arial", 13},
                                         TMappingCase{"TahomaLarge", u"Tahoma", -16, 0, u"Tahoma", 16},
                                         TMappingCase{"SegoeUI", u"Segoe UI", -14, 0, u"segoeui", 14}),
                         [](const auto& test) { return std::string(test.param.Name); });

TEST_F(QuickFontTest, AFontThatStaysUnmappedTakesBoldAndItalic) {
  TFont platformFont;
  platformFont.SetName(u"Arial");
  platformFont.SetHeight(-20);
  TQuickFont font;
  font.AssignFromFont(platformFont);
  // A regular Arial is narrowed to 0.96. In bold it goes back to 1.0, so the second assignment
  // must overwrite the aspect left by the first.
  EXPECT_EQ(font.Aspect(), 0.96f);
  EXPECT_EQ(font.Weight(), 0.0f);
  EXPECT_EQ(font.FilePath(), LiberationSans);
  platformFont.SetStyle(fsBold | fsItalic);
  font.AssignFromFont(platformFont);
  EXPECT_EQ(font.Aspect(), 1.0f);
  // The float nearest to one third. Bold is expressed as added weight and italic as a slant, in
  // attributes of the font.
  EXPECT_EQ(font.Weight(), 0.33333334f);
  EXPECT_EQ(font.Italic(), 0.5f);
}

TEST_F(QuickFontTest, SyncWithFontFillsANamelessFontAndFollowsTheColour) {
  TFont platformFont;
  platformFont.SetName(u"Tahoma");
  platformFont.SetHeight(-11);
  platformFont.SetColor(0x00445566);
  // Without a name the font takes over everything from the platform font, here Tahoma at 11, which
  // maps to P_Normal.
  TQuickFont owned(nullptr);
  owned.SyncWithFont(platformFont);
  EXPECT_EQ(owned.Name(), u"P_Normal");
  EXPECT_EQ(owned.Color(), 0x00445566);

  Font.SetName(u"P_Small");
  // A font that has a name keeps it and takes just the colour, and this only while its own colour
  // is still the default of -1.
  Font.SyncWithFont(platformFont);
  EXPECT_EQ(Font.Name(), u"P_Small");
  EXPECT_EQ(Font.Color(), 0x00445566);
  platformFont.SetColor(0x00778899);
  // The colour taken by the previous call now counts as the font's own, so a later change of the
  // platform font's colour is not followed.
  Font.SyncWithFont(platformFont);
  EXPECT_EQ(Font.Color(), 0x00445566) << "a font with a colour of its own keeps it";
}

TEST_F(QuickFontTest, AssignCopiesColourAndAttributes) {
  TQuickFont source;
  source.SetName(u"P_Tiny");
  source.SetColor(0x0000FF);
  // Set after the name, so the offset is a change on top of the preset. The copy has to carry it
  // along with the name.
  source.SetYOffset(1.5);
  Font.OnChange = TNotifyEvent::Of<&QuickFontTest::Count>(static_cast<QuickFontTest*>(this));
  Font.Assign(&source);
  EXPECT_EQ(Font.Name(), u"P_Tiny");
  EXPECT_EQ(Font.FilePath(), source.FilePath());
  EXPECT_EQ(Font.Color(), 0x0000FF);
  EXPECT_EQ(Font.YOffset(), 1.5);
  EXPECT_EQ(Font.Attributes().Sharpness, 1.5f);
  // The whole copy is reported as one change, although name, colour and several attributes differ.
  EXPECT_EQ(Changes, 1);
  // The platform colour keeps red in its lowest byte, the DIB keeps it in bits 16 to 23 below an
  // opaque alpha: 0x0000FF becomes 0xFFFF0000.
  EXPECT_EQ(Font.ColorAsDIB(), 0xFFFF0000u);
}

TEST_F(QuickFontTest, RowHeightIsTheCapitalsHeightAndAnOddStep) {
  Font.SetName(u"P_Normal");
  const float capitals = Font.HeightMetric();
  // The capitals take 0.714 of the font height, so 11 pixels give about 7.85. The tolerance of
  // half a pixel allows for hinting.
  EXPECT_NEAR(capitals, 11 * 0.714, 0.5) << "Open Sans's capitals at 11 pixels";
  const int32_t h = static_cast<int32_t>(std::nearbyint(capitals));
  for (double factor : {0.5, 1.0, 1.3, 2.0}) {
    const int32_t step = Font.RowHeight(factor) - h;
    // The step is what remains of the row beyond the capitals. In C++ an odd negative number
    // leaves -1, so this also requires the step to be positive.
    EXPECT_EQ(step % 2, 1) << factor;
    // With capitals of 8 pixels and factor 1 the target is 20, which would leave an even step of
    // 12. A row of 19 or 21 gives an odd step, and the tolerance of one pixel admits both.
    EXPECT_NEAR(Font.RowHeight(factor), h * 2.5 * factor, 1.0) << factor;
  }
}

// A second font folder, "Artwork/Fonts" in the installation's shared library folder, found through the
// settings store.
class SharedFontFolder : public testing::Test {
 protected:
  SharedFontFolder() {
    // The process id keeps test programs that run at the same time out of each other's folders.
    Root = std::filesystem::path(testing::TempDir()) / ("quickfont-" + std::to_string(getpid()));
    std::filesystem::create_directories(Root / "Artwork/Fonts");
    // The copy still contains the face Open Sans, so the name PanelFace can match by file name
    // alone.
    std::filesystem::copy_file(UTF8Encode(OpenSansRegular), Root / "Artwork/Fonts/PanelFace.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    const std::filesystem::path store = Root / "registry.ini";
    // The stream is a temporary that closes at the end of the statement, so the store is
    // completely written before the font unit starts and reads it.
    std::ofstream(store) << "[HKEY_CURRENT_USER\\Software\\Corvane\\Shared\\Paths]\nShared DLLs=\"" << Root.string()
                         << "\"\n";
    const char* previous = getenv("CORVANE_REGISTRY");
    // Copied at once, since the pointer from getenv may become invalid when setenv changes the
    // same variable.
    if (previous) Previous = previous;
    setenv("CORVANE_REGISTRY", store.c_str(), 1);
    // Comes last, once the folder, the font file, the store and the variable are in place. A
    // fixture derived from TQuickFontFixture would start the unit too early, in the base
    // constructor.
    QuickFont::Initialization();
  }
  ~SharedFontFolder() override {
    // The unit is shut down while the folder and its font file still exist; the files are removed
    // as the last step.
    QuickFont::Finalization();
    // An earlier value that was empty is treated like none, and the variable is then removed.
    if (Previous.empty()) {
      unsetenv("CORVANE_REGISTRY");
    } else {
      setenv("CORVANE_REGISTRY", Previous.c_str(), 1);
    }
    std::filesystem::remove_all(Root);
  }

  std::filesystem::path Root;
  std::string Previous;
};

TEST_F(SharedFontFolder, IsTheSecondFontFolder) {
  // Font folders end with a slash, so a file name can be appended directly, as the last check
  // does.
  const std::u16string folder = UTF8ToString(Root.string()) + u"/Artwork/Fonts/";
  EXPECT_EQ(QuickFontUtil::FontFolders(), (std::vector<std::u16string>{u"/usr/share/fonts/", folder}));
  TQuickFont font;
  font.SetName(u"PanelFace");
  // The name has no extension and no path; the search reaches the second folder and finds the file
  // there.
  EXPECT_EQ(font.FilePath(), folder + u"PanelFace.ttf");
}

}  // namespace
}  // namespace graphicstest

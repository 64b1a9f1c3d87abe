/*
 * Turns menu items into rows and checks the result as data, with no platform started and no window
 * opened. RowOfItem is tried with single captions, MenuRows with whole menus, where invisible
 * items, surplus separators and automatic hot keys come in. The last test settles whose choice
 * counts when a menu and its root item disagree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vcl/Menus.h"
#include "src/menus/QuickMenuRows.h"

namespace menustest {
namespace {

// HotKeyIndex counts in Text, after the ampersand has been taken out, and is -1 without a hot key.
// HotKey is the upper-case form whatever the caption has.
struct TCaptionCase {
  const char* Name;
  std::u16string Caption;
  std::u16string Text;
  int32_t HotKeyIndex;
  char16_t HotKey;
};

class CaptionRows : public testing::TestWithParam<TCaptionCase> {};

TEST_P(CaptionRows, MarkTheCharacterAfterTheFirstAmpersand) {
  auto menu = NewRootComponent<TMenu>();
  // The item belongs to the root item but is not added to it, as a row is made from the item
  // alone.
  auto* item = NewComponent<TMenuItem>(menu->Items());
  item->Caption = GetParam().Caption;
  const TMenuRow row = RowOfItem(item);
  EXPECT_EQ(row.Text, GetParam().Text);
  EXPECT_EQ(row.HotKeyIndex, GetParam().HotKeyIndex);
  EXPECT_EQ(row.HotKey, GetParam().HotKey);
  EXPECT_FALSE(row.Line);
}

// In "Automate &volume" nine characters precede the mark, so the index is 9 and v is reported as
// V. In "Cut && &paste" the doubled ampersand shrinks to one before counting, which puts p at 6.
INSTANTIATE_TEST_SUITE_P(
    QuickMenuRows, CaptionRows,
    testing::Values(TCaptionCase{"Plain", u"Reset", u"Reset", -1, 0},
                    TCaptionCase{"First", u"&Reset", u"Reset", 0, u'R'},
                    TCaptionCase{"LowerCaseInside", u"Automate &volume", u"Automate volume", 9, u'V'},
                    TCaptionCase{"DoubledIsAnAmpersand", u"Cut && &paste", u"Cut & paste", 6, u'P'},
                    TCaptionCase{"OnlyTheFirstMarkCounts", u"&One &two", u"One two", 0, u'O'},
                    TCaptionCase{"TrailingAmpersandStays", u"Rock &", u"Rock &", -1, 0},
                    TCaptionCase{"Digit", u"Preset &2", u"Preset 2", 7, u'2'}),
    [](const auto& test) { return std::string(test.param.Name); });

class MenuRowsTest : public testing::Test {
 protected:
  TOwned<TMenu> Menu = NewRootComponent<TMenu>();

  TMenuItem* Add(const std::u16string& caption, bool visible = true) {
    auto* item = NewComponent<TMenuItem>(Menu->Items());
    item->Caption = caption;
    item->Visible = visible;
    Menu->Items()->Add(item);
    return item;
  }

  // Gives the rows as text with an underscore before the hot key's character, so that one
  // comparison covers text, order and keys: "Solo" with index 2 reads "So_lo".
  std::vector<std::u16string> Texts(bool reduceLines, bool autoHotkeys) const {
    std::vector<std::u16string> texts;
    for (const TMenuRow& row : MenuRows(*Menu->Items(), reduceLines, autoHotkeys)) {
      const std::u16string text = row.Line ? u"-" : row.Text;
      // Without a hot key the mark is the end of the text, so the second part is empty and the
      // text stays whole.
      const size_t mark = row.HotKeyIndex >= 0 ? static_cast<size_t>(row.HotKeyIndex) : text.size();
      texts.push_back(text.substr(0, mark) + (row.HotKeyIndex >= 0 ? u"_" : u"") + text.substr(mark));
    }
    return texts;
  }
};

// Reducing drops the separators at both ends and joins the two in the middle, which become
// neighbours once the invisible one between them is left out. Unreduced, the six visible items all
// remain.
TEST_F(MenuRowsTest, InvisibleItemsAreLeftOutAndLinesReducedWhenAsked) {
  Add(u"-");
  Add(u"One");
  Add(u"Hidden", false);
  Add(u"-");
  Add(u"-", false);
  Add(u"-");
  Add(u"Two");
  Add(u"-");
  EXPECT_EQ(Texts(true, false), (std::vector<std::u16string>{u"One", u"-", u"Two"}));
  EXPECT_EQ(Texts(false, false), (std::vector<std::u16string>{u"-", u"One", u"-", u"-", u"Two", u"-"}));
}

// The knob menu: "&Reset" and a separator the host's entries follow; with no entries the separator is
// made invisible and "Reset" stands alone.
TEST_F(MenuRowsTest, TheKnobMenuWithoutHostEntriesIsResetAlone) {
  Add(u"&Reset");
  Add(u"-", false);
  EXPECT_EQ(Texts(false, false), std::vector<std::u16string>{u"_Reset"});
}

// Letters are compared without regard to case: the o of "Solo" counts as the O that "Open" has
// taken. An item that finds nothing free, as "OSC" does, stays without a key.
TEST_F(MenuRowsTest, AutomaticHotKeysTakeTheFirstFreeLetterOrDigit) {
  Add(u"Open");
  Add(u"&Save");
  Add(u"Solo");   // S and O are taken: l
  Add(u"Oscar");  // O and s are taken: c
  Add(u"- 2 -");  // the dash is no key
  Add(u"-");
  Add(u"OSC");  // every character taken
  EXPECT_EQ(Texts(false, true),
            (std::vector<std::u16string>{u"_Open", u"_Save", u"So_lo", u"Os_car", u"- _2 -", u"-", u"OSC"}));
  // With assignment off, the key marked in the caption itself is still there.
  EXPECT_EQ(Texts(false, false),
            (std::vector<std::u16string>{u"Open", u"_Save", u"Solo", u"Oscar", u"- 2 -", u"-", u"OSC"}));
}

TEST_F(MenuRowsTest, TheRootItemsChoiceWinsOverTheMenus) {
  Menu->AutoLineReduction = maManual;
  Menu->AutoHotkeys = maAutomatic;
  // The root item has made no choice yet, so the menu's own settings decide. Both are then
  // contradicted at the root, and both answers turn round.
  EXPECT_FALSE(ReducesLines(*Menu));
  EXPECT_TRUE(AssignsHotkeys(*Menu));
  Menu->Items()->AutoLineReduction = maAutomatic;
  Menu->Items()->AutoHotkeys = maManual;
  EXPECT_TRUE(ReducesLines(*Menu));
  EXPECT_FALSE(AssignsHotkeys(*Menu));
}

}  // namespace
}  // namespace menustest

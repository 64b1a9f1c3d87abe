/*
 * Pins down the string list's behaviour: sorting and duplicates, case, line splitting, name and
 * value pairs, index checks, change events and attached objects. Most tests fill a list and
 * compare its joined contents with one expected text, so order and content are checked at once.
 */
#include <gtest/gtest.h>

#include "platform/vcl/Classes.h"

namespace {

// The comma goes before each string but the first, so an empty string shows as two commas in a
// row.
std::u16string Joined(const TStringList& list) {
  std::u16string all;
  for (int i = 0; i < list.Count(); ++i) all += (i ? u"," : u"") + list.Strings(i);
  return all;
}

TEST(StringList, SortedListsHonourDuplicates) {
  struct TCase {
    TDuplicates Duplicates;
    std::u16string Expected;
  };
  // Here b and B count as equal. With dupIgnore the later b is dropped and B stays; with dupAccept
  // b goes in ahead of the equal B.
  for (const TCase& c : {TCase{dupIgnore, u"a,B,c"}, TCase{dupAccept, u"a,b,B,c"}}) {
    TStringList list;
    list.SetSorted(true);
    list.Duplicates = c.Duplicates;
    for (const char16_t* s : {u"c", u"B", u"a", u"b"}) list.Add(s);
    EXPECT_EQ(Joined(list), c.Expected);
    EXPECT_EQ(list.IndexOf(u"C"), list.Count() - 1);
  }
  TStringList strict;
  strict.SetSorted(true);
  strict.Duplicates = dupError;
  strict.Add(u"x");
  EXPECT_THROW(strict.Add(u"X"), EStringListError);
  // The string is no duplicate: inserting at a chosen position is itself refused on a sorted list.
  EXPECT_THROW(strict.Insert(0, u"y"), EStringListError);
}

TEST(StringList, CaseSensitiveOrder) {
  TStringList list;
  list.SetCaseSensitive(true);
  list.SetSorted(true);
  for (const char16_t* s : {u"b", u"B", u"a"}) list.Add(s);
  // Capitals come first, as B is 0x42 and a is 0x61.
  EXPECT_EQ(Joined(list), u"B,a,b");
  EXPECT_EQ(list.IndexOf(u"A"), -1);
}

TEST(StringList, TextSplitsAtEveryKindOfLineBreak) {
  TStringList list;
  list.SetText(u"one\r\ntwo\nthree\rfour\r\n\r\nsix");
  // The pair \r\n is one break, so two in a row leave one empty string between four and six.
  EXPECT_EQ(Joined(list), u"one,two,three,four,,six");
  // Text ends each string with \r\n, the last one too, although the input had no break there.
  EXPECT_EQ(list.Text(), u"one\r\ntwo\r\nthree\r\nfour\r\n\r\nsix\r\n");
}

TEST(StringList, NamesAndValues) {
  TStringList list;
  // A line splits at its first equals sign, so Path has the value a=b. A line without one has an
  // empty name.
  list.SetText(u"Main PPI=144\nplain\nPath=a=b");
  EXPECT_EQ(list.Names(0), u"Main PPI");
  EXPECT_EQ(list.Names(1), u"");
  EXPECT_EQ(list.Values(u"main ppi"), u"144");
  EXPECT_EQ(list.Values(u"path"), u"a=b");
  EXPECT_EQ(list.Values(u"missing"), u"");
}

TEST(StringList, IndexesOutsideTheListRaise) {
  TStringList list;
  list.Add(u"only");
  EXPECT_THROW(list.Strings(1), EStringListError);
  EXPECT_THROW(list.Delete(-1), EStringListError);
  EXPECT_THROW(list.Insert(2, u"x"), EStringListError);
  // An index equal to the count is allowed and appends; one more raises.
  list.Insert(1, u"end");
  EXPECT_EQ(Joined(list), u"only,end");
}

TEST(StringList, ChangeEventsAreHeldDuringAnUpdate) {
  struct TCounter {
    int Changes = 0;
    void Changed(TObject*) { ++Changes; }
  } counter;
  TStringList list;
  list.OnChange = TNotifyEvent::Of<&TCounter::Changed>(&counter);
  list.Add(u"a");
  list.BeginUpdate();
  list.Add(u"b");
  list.Delete(0);
  // Still the event of the first Add. The two changes inside the update are reported as one when
  // it ends.
  EXPECT_EQ(counter.Changes, 1);
  list.EndUpdate();
  EXPECT_EQ(counter.Changes, 2);
}

TEST(StringList, ObjectsTravelWithTheirStrings) {
  TStringList list, copy;
  TStringList marker;
  list.Add(u"b", &marker);
  list.Add(u"a");
  list.CustomSort([](const TStringList& l, int x, int y) { return l.Strings(x).compare(l.Strings(y)); });
  // The sort moves b from index 0 to 1, and its object must move with it.
  EXPECT_EQ(list.IndexOfObject(&marker), 1);
  copy.Assign(&list);
  EXPECT_EQ(copy.Objects(1), &marker);
}

}  // namespace

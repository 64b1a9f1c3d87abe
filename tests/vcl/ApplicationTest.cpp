#include <gtest/gtest.h>

#include "platform/core/MessageLoop.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/SysUtils.h"

namespace {

struct TListener : TObject {
  int Hints = 0;
  int Idles = 0;
  void Hinted(TObject*) { ++Hints; }
  void Other(TObject*) {}
  void Idle(TObject*, bool&) { ++Idles; }
};

TEST(Method, EqualWhenSameMemberOfSameObject) {
  TListener one, two;
  const auto hinted = TNotifyEvent::Of<&TListener::Hinted>(&one);
  EXPECT_EQ(hinted, TNotifyEvent::Of<&TListener::Hinted>(&one));
  EXPECT_NE(hinted, TNotifyEvent::Of<&TListener::Hinted>(&two));
  EXPECT_NE(hinted, TNotifyEvent::Of<&TListener::Other>(&one));
  EXPECT_FALSE(TNotifyEvent{});
  hinted(nullptr);
  EXPECT_EQ(one.Hints, 1);
}

TEST(Hints, ShortAndLongParts) {
  struct TCase {
    std::u16string Hint, Short, Long;
  };
  for (const TCase& c : {TCase{u"|^b^aFrequency", u"", u"^b^aFrequency"}, TCase{u"Knob|Turns", u"Knob", u"Turns"},
                         TCase{u"Whole", u"Whole", u"Whole"}, TCase{u"a|b|c", u"a", u"b|c"}, TCase{u"", u"", u""}}) {
    EXPECT_EQ(GetShortHint(c.Hint), c.Short);
    EXPECT_EQ(GetLongHint(c.Hint), c.Long);
  }
}

TEST(Utf8, RoundTripsAndReplacesMalformedInput) {
  const std::u16string text = u"Zuri \u00e9\u20ac \U0001F3B5";
  EXPECT_EQ(UTF8Encode(text), "Zuri \xc3\xa9\xe2\x82\xac \xf0\x9f\x8e\xb5");
  EXPECT_EQ(UTF8ToString(UTF8Encode(text)), text);
  EXPECT_EQ(UTF8Encode(std::u16string(1, char16_t(0xD800)) + u"x"), "\xef\xbf\xbdx");
  struct TCase {
    std::string Bytes;
    std::u16string Text;
  };
  for (const TCase& c :
       {TCase{"\xff", u"\uFFFD"}, TCase{"\xc3", u"\uFFFD"}, TCase{"\xc0\x80", u"\uFFFD"},
        TCase{"\xed\xa0\x80", u"\uFFFD"}, TCase{"\xf4\x90\x80\x80", u"\uFFFD"}, TCase{"a\xe2\x82", u"a\uFFFD"}}) {
    EXPECT_EQ(UTF8ToString(c.Bytes), c.Text) << c.Bytes.size();
  }
}

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override { Forms::Initialization(); }
  void TearDown() override { Forms::Finalization(); }
};

TEST_F(ApplicationTest, HintEventOnlyWhenTheTextChanges) {
  TListener listener;
  Application().OnHint = TNotifyEvent::Of<&TListener::Hinted>(&listener);
  Application().SetHint(u"one");
  Application().SetHint(u"one");
  Application().SetHint(u"");
  EXPECT_EQ(listener.Hints, 2);
  Application().OnHint = {};
}

TEST_F(ApplicationTest, IdleEventRunsFromTheMessageLoopUntilFinalisation) {
  TListener listener;
  Application().OnIdle = TApplication::TIdleEvent::Of<&TListener::Idle>(&listener);
  Platform::ProcessMessages();
  EXPECT_EQ(listener.Idles, 1);
  Forms::Initialization();  // a second start-up of the unit shares the same application object
  Forms::Finalization();
  Platform::ProcessMessages();
  EXPECT_EQ(listener.Idles, 2);
  Forms::Finalization();
  Platform::ProcessMessages();
  EXPECT_EQ(listener.Idles, 2);
  Forms::Initialization();
}

TEST_F(ApplicationTest, MainFormHandleComesFromTheQuery) {
  EXPECT_EQ(Application().MainFormHandle(), 0);
  struct TAnswer {
    void Query(intptr_t& handle) { handle = 0x1234; }
  } answer;
  Application().OnGetMainFormHandle = TApplication::TGetHandleEvent::Of<&TAnswer::Query>(&answer);
  EXPECT_EQ(Application().MainFormHandle(), 0x1234);
}

}  // namespace

/*
 * Exercises the event type, the hint and UTF-8 helpers, and the shared Application and Screen
 * objects. ApplicationTest starts and stops the Forms unit around each test, while ScreenTest uses
 * the common fixture, whose Backend supplies the screen's measures and collects debug output. Idle
 * work such as hint tracking happens inside Platform::ProcessMessages, so tests set up state, call
 * it, and only then look at the result.
 */
#include <gtest/gtest.h>

#include "platform/core/Cursor.h"
#include "platform/core/MessageLoop.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/SysUtils.h"
#include "tests/vcl/VclFixture.h"

namespace {

// Counts the calls it receives. Other does nothing and is there as a second member with the
// signature of Hinted, for the comparison of events.
struct TListener : TObject {
  int Hints = 0;
  int Idles = 0;
  void Hinted(TObject*) { ++Hints; }
  void Other(TObject*) {}
  void Idle(TObject*, bool&) { ++Idles; }
};

TEST(Method, EqualWhenSameMemberOfSameObject) {
  TListener one, two;
  // An event pairs an object with a member function, and two events are equal only when both parts
  // agree. A default-made event tests as false.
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
  // The text is split at the first bar only, so "a|b|c" gives "a" and "b|c". Without a bar the
  // whole text serves as both parts, and a leading bar leaves the short part empty.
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
  // A surrogate without its partner becomes the three bytes of U+FFFD, and the character after it
  // is kept.
  EXPECT_EQ(UTF8Encode(std::u16string(1, char16_t(0xD800)) + u"x"), "\xef\xbf\xbdx");
  struct TCase {
    std::string Bytes;
    std::u16string Text;
  };
  // Each malformed sequence yields a single U+FFFD, however many bytes it has. The cases are a
  // byte that never occurs in UTF-8, a missing continuation byte, an overlong form, an encoded
  // surrogate, a value above U+10FFFF and a sequence cut short after a good character.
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
  // Two events for three calls: the repeated "one" changes nothing, while clearing the text counts
  // as a change.
  EXPECT_EQ(listener.Hints, 2);
  // The listener ends with this test and the event refers to it, so the handler is taken off
  // first.
  Application().OnHint = {};
}

TEST_F(ApplicationTest, IdleEventRunsFromTheMessageLoopUntilFinalisation) {
  TListener listener;
  Application().OnIdle = TApplication::TIdleEvent::Of<&TListener::Idle>(&listener);
  Platform::ProcessMessages();
  EXPECT_EQ(listener.Idles, 1);
  Forms::Initialization();  // a second start-up of the unit shares the same application object
  // Start-ups are counted: this call undoes only the second one, so the idle event still fires
  // below. The next Finalization ends the last start-up, and the count stays at 2.
  Forms::Finalization();
  Platform::ProcessMessages();
  EXPECT_EQ(listener.Idles, 2);
  Forms::Finalization();
  Platform::ProcessMessages();
  EXPECT_EQ(listener.Idles, 2);
  // Restores the start-up that TearDown is going to undo.
  Forms::Initialization();
}

TEST_F(ApplicationTest, MainFormHandleComesFromTheQuery) {
  // With no handler set the handle is 0; a handler supplies it by writing through its reference
  // parameter.
  EXPECT_EQ(Application().MainFormHandle(), 0);
  struct TAnswer {
    void Query(intptr_t& handle) { handle = 0x1234; }
  } answer;
  Application().OnGetMainFormHandle = TApplication::TGetHandleEvent::Of<&TAnswer::Query>(&answer);
  EXPECT_EQ(Application().MainFormHandle(), 0x1234);
}

class ScreenTest : public vcltest::TVclFixture {};

TEST_F(ScreenTest, HintControlIsForgottenWithItsControl) {
  auto form = NewRootComponent<TForm>();
  auto* label = NewComponent<TGraphicControl>(form.get());
  Application().SetHintControl(label);
  EXPECT_EQ(Application().HintControl(), label);
  // Destroys the label before the form that owns it. The application must drop its pointer at this
  // moment, or it would be left pointing at freed memory.
  TComponentDeleter()(label);
  EXPECT_EQ(Application().HintControl(), nullptr);
}

TEST_F(ScreenTest, DensitySizeAndMonitorsComeFromTheBackEnd) {
  Backend->SetScreenSize({1280, 720});
  Backend->SetScreenPixelsPerInch(144);
  EXPECT_EQ(Screen().PixelsPerInch(), 144);
  EXPECT_EQ(Screen().DesktopHeight(), 720);
  EXPECT_EQ(Screen().DesktopWidth(), 1280);
  ASSERT_EQ(Screen().MonitorCount(), 1);
  EXPECT_EQ(Screen().Monitors()[0].BoundsRect, (Platform::TRect{0, 0, 1280, 720}));
  // A point beyond every monitor still yields one, here the primary.
  EXPECT_TRUE(Screen().MonitorFromPoint({5000, 5000}).Primary);
  // A form made now is designed at the screen's density.
  auto form = NewRootComponent<TForm>();
  EXPECT_EQ(form->PixelsPerInch, 144);
}

TEST_F(ScreenTest, CursorTableHoldsOwnCursorsBesideTheStandardShapes) {
  // Without an entry of its own a standard number stands for itself, and an unknown number such as
  // 5 gives crDefault. An entry takes precedence even over a standard number, and setting it to 0
  // removes it again.
  EXPECT_EQ(Screen().Cursors(crHandPoint), crHandPoint);
  EXPECT_EQ(Screen().Cursors(5), crDefault);
  Screen().SetCursors(5, 0x5150);
  Screen().SetCursors(crArrow, 0x4242);
  EXPECT_EQ(Screen().Cursors(5), 0x5150);
  EXPECT_EQ(Screen().Cursors(crArrow), 0x4242);
  Screen().SetCursors(crArrow, 0);
  EXPECT_EQ(Screen().Cursors(crArrow), crArrow);
}

TEST_F(ScreenTest, CursorNumbersBecomeThePlatformsShapes) {
  const uint32_t pixel = 0xFF000000;
  const Platform::TCursorHandle own = Platform::CreateCursorFromPixels(&pixel, 1, 1, {0, 0});
  Screen().SetCursors(7, own);
  // The default cursor and the unknown number 8 both end up as the arrow, crNone gives the null
  // handle, and 7 returns the handle registered above.
  const std::pair<TCursor, Platform::TCursorHandle> cases[] = {
      {crDefault, Platform::scArrow},
      {crArrow, Platform::scArrow},
      {crNone, 0},
      {crSizeNS, Platform::scSizeNorthSouth},
      {crHandPoint, Platform::scHand},
      {crNo, Platform::scNo},
      {7, own},
      {8, Platform::scArrow},
  };
  for (const auto& [cursor, shape] : cases) EXPECT_EQ(Screen().CursorShape(cursor), shape) << cursor;
}

TEST_F(ScreenTest, TheFirstFormCreatedIsTheMainForm) {
  auto* first = Application().CreateForm<TForm>();
  Application().CreateForm<TForm>();
  EXPECT_EQ(Application().MainForm(), first);
  EXPECT_EQ(Screen().FormCount(), 2);
  TComponentDeleter()(first);
  // The role of main form does not pass to the second form, although that one is still counted by
  // the screen.
  EXPECT_EQ(Application().MainForm(), nullptr);
  EXPECT_EQ(Screen().FormCount(), 1);
}

TEST_F(ScreenTest, ExceptionsReachTheHandlerOrTheDebugOutput) {
  Application().HandleException(EConvertError(u"bad value"));
  Application().HandleException(EAbort(u"quiet"));
  // EAbort is handled without a message, so only the first exception leaves a line.
  EXPECT_EQ(Backend->DebugOutput(), std::vector<std::u16string>{u"bad value"});
}

TEST_F(ScreenTest, IdleHintTrackingFollowsTheControlUnderTheMouse) {
  TListener listener;
  Application().OnHint = TNotifyEvent::Of<&TListener::Hinted>(&listener);
  auto form = NewRootComponent<TForm>();
  auto* knob = NewComponent<TGraphicControl>(form.get());
  knob->SetBounds(0, 0, 10, 10);
  knob->SetHint(u"Knob|Turns the knob");
  knob->SetParent(form.get());
  form->MouseEventAt(TMouseEventKind::Move, mbLeft, 0, {5, 5});
  // The idle pass run here finds the control under the mouse and takes the long part of its hint.
  Platform::ProcessMessages();
  EXPECT_EQ(Application().HintControl(), knob);
  EXPECT_EQ(Application().Hint(), u"Turns the knob");
  // Pressing the button makes the knob hold the mouse, so the move to (50, 50), outside its 10 x
  // 10 bounds, does not change the hinted control.
  form->MouseEventAt(TMouseEventKind::Down, mbLeft, ssLeft, {5, 5});
  form->MouseEventAt(TMouseEventKind::Move, mbLeft, ssLeft, {50, 50});
  Platform::ProcessMessages();  // held by the knob: the hint stays
  EXPECT_EQ(Application().HintControl(), knob);
  form->MouseEventAt(TMouseEventKind::Up, mbLeft, 0, {50, 50});
  form->MouseEventAt(TMouseEventKind::Move, mbLeft, 0, {50, 50});
  // The mouse is now free and off the knob, but with tracking switched off the idle pass leaves
  // the old hint control in place.
  Application().IdleHintTracking = false;
  Platform::ProcessMessages();
  EXPECT_EQ(Application().HintControl(), knob);
  Application().IdleHintTracking = true;
  Platform::ProcessMessages();
  // Once tracking is on again the form itself is found at (50, 50), and its empty hint replaces
  // the knob's.
  EXPECT_EQ(Application().HintControl(), form.get());
  EXPECT_EQ(Application().Hint(), u"");
  // One event for the knob's text and one for its clearing; the idle passes in between left the
  // text as it was.
  EXPECT_EQ(listener.Hints, 2);
  Application().OnHint = {};
}

}  // namespace

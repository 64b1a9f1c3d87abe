// The editor's messages as a host sends them to the plug-in, and the machinery behind them: message 0 with
// the shown editors and their per-frame callbacks, the hint poll and the hint router across instances, the
// idle message, the main window, the menu keys of message 23, the picture of message 35; and hosts that
// misbehave.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Timers.h"
#include "platform/core/Windows.h"
#include "platform/vcl/Forms.h"
#include "src/graphics/FontCacheLibrary.h"
#include "src/menus/QuickPopup.h"
#include "src/plugin/EditorPicture.h"
#include "tests/common/ReviewedPicture.h"
#include "tests/plugin/EditorFixture.h"

namespace plugintest {
namespace {

using Platform::TPoint;
using Platform::TRect;
using Platform::TWindowHandle;
using TLines = std::vector<std::string>;
using TPlugs = std::vector<TVantorPlugBase*>;

// The fill of each host window made here. It differs from the panel's colour, so reading it back
// from the screen shows that the editor no longer covers that spot.
constexpr uint32_t HostPixel = 0xFF202020;

// A host whose answer to message 46 is a window of its own.
struct TMainWindowHost : TPlugHost {
  // The base keeps the address of Table, which is static and therefore outlives the host objects.
  // MainWindow starts at 0, so a test sets it before it creates the instance that will ask for it.
  TMainWindowHost() : TPlugHost{&Table, {}, 0} {}
  TWindowHandle MainWindow = 0;

  static int64_t Dispatch(TPlugHost* host, int64_t, int32_t id, int64_t, int64_t) {
    return id == hmMainWindowHandle ? static_cast<TMainWindowHost*>(host)->MainWindow : 0;
  }
  static void ParamChanged(TPlugHost*, int64_t, int32_t, int32_t) {}
  static void Hint(TPlugHost*, int64_t, const char*) {}
  static constexpr TPlugHostOperations Table{&Dispatch, &ParamChanged, &Hint};
};

// Plays the host's side of the editor. Messages go through the instance's operations table, Show
// and Hide wrap message 0, and PointAt and NextFrame drive the clock on which the hint poll
// depends. What the instance sent back is then read from its recorder's log.
class EditorMessagesTest : public TEditorFixture {
 protected:
  // A window of the host, at `place` on the screen, big enough for the editor at any density here.
  TWindowHandle MakeHostWindow(TPoint place) {
    // The editor measures 335 x 55 in the tests below that use the default density; twice that is
    // 670 x 110, which still fits into 700 x 120.
    return Backend->CreateForeignWindow({place.X, place.Y, place.X + 700, place.Y + 120}, HostPixel);
  }
  static int64_t Send(TTestPlug& plug, int32_t id, int64_t index, int64_t value) {
    return plug.Operations->HandleMessage(&plug, id, index, value);
  }
  // Message 0 with a new host window at `place`; answers the window.
  TWindowHandle Show(TTestPlug& plug, TPoint place = EditorPlace) {
    // Each call makes a new window, so showing an instance again moves its panel into a different
    // one. The window is returned for tests that compare it with the panel's parent or destroy it.
    const TWindowHandle window = MakeHostWindow(place);
    EXPECT_EQ(Send(plug, pmEditor, 0, window), 0);
    Pump();
    return window;
  }
  // Nothing is pumped here, unlike in Show; a test that looks at screen pixels after hiding has to
  // call Pump itself.
  static void Hide(TTestPlug& plug) { EXPECT_EQ(Send(plug, pmEditor, 0, 0), 0); }

  // The clock run on to the next display frame, whose animation timer callbacks run.
  void NextFrame() {
    const uint64_t rate = Platform::FrameClockMilliHertz();
    const uint64_t now = Platform::ClockMilliseconds();
    const uint64_t frame = now * rate / 1'000'000 + 1;
    // The start of the frame is rounded up to a whole millisecond and lies at least 1 ms ahead. At
    // 60000 mHz and a clock of 20 ms, frame is 20 * 60000 / 1000000 + 1 = 2, which begins at 34
    // ms, so the clock advances by 14.
    Advance((frame * 1'000'000 + rate - 1) / rate - now);
  }
  // The pointer moved to the point, then one frame.
  void PointAt(TPoint screen) {
    MoveTo(screen);
    // Moving the pointer is not enough for a hint: the poll that looks for the control under it
    // runs as a frame callback.
    NextFrame();
  }
  static TPoint InsideOf(const TControl* control) { return control->ClientToScreen({3, 3}); }

  // The hints the instance's host got since the last call, without the "hint " of the log.
  TLines TakeHints(TTestPlug& plug) const {
    TLines hints;
    // The prefix is five characters long, so \"hint ^b^aAmount\" becomes \"^b^aAmount\" and an
    // empty hint, logged as the prefix alone, becomes an empty string.
    for (const std::string& line : HostOf(plug).Lines("hint ")) hints.push_back(line.substr(5));
    // This drops the whole log, not just the hints, so messages that a test wants to check must be
    // read before the hints are taken.
    HostOf(plug).Log.clear();
    return hints;
  }
  // How many per-frame callbacks the shared animation timer had for the object (an instance, or the helper
  // for its hint poll); they are gone afterwards.
  static int32_t TakeFrameCallbacks(void* object) {
    TAnimTimer* timer = FontCacheLibrary::SharedAnimTimer();
    // Counting works by removal. After a non-zero answer the object gets no more frames until it
    // registers again, so a test asks this only when it no longer needs those callbacks.
    return timer->Operations->RemoveObject(timer, object);
  }
};

// --- message 0

TEST_F(EditorMessagesTest, ThePanelGoesIntoTheHostWindowShownAndBackOntoTheFormsWindow) {
  TTestPlug& plug = CreatePlug();
  TSynthEditorForm& form = *plug.Form();
  TWPControlForm& panel = *form.SynthPanel;
  const TWindowHandle window = Show(plug);
  // Two parents are involved: the control's Parent becomes null, while the platform window behind
  // it becomes a child of the host's window. The checks below follow both.
  EXPECT_EQ(panel.Parent(), nullptr) << "detached from the form";
  EXPECT_EQ(plug.EditorHandle, panel.Handle());
  EXPECT_EQ(Platform::WindowParent(plug.EditorHandle), window);
  EXPECT_TRUE(panel.Showing());
  EXPECT_EQ(Backend->ScreenPixel(EditorPlace.X + 2, EditorPlace.Y + 2), 0xFF31373Bu) << "the panel's colour";
  EXPECT_EQ(PlugHelper().ShownEditors, TPlugs{&plug});

  Hide(plug);
  // The host window has to repaint the uncovered area before its pixel can be read below.
  Pump();
  EXPECT_EQ(plug.EditorHandle, panel.Handle());
  EXPECT_EQ(Platform::WindowParent(plug.EditorHandle), form.Handle()) << "on the form's own window";
  EXPECT_FALSE(form.Visible());
  EXPECT_FALSE(panel.Showing());
  EXPECT_EQ(Backend->ScreenPixel(EditorPlace.X + 2, EditorPlace.Y + 2), HostPixel);
  EXPECT_TRUE(PlugHelper().ShownEditors.empty());
}

TEST_F(EditorMessagesTest, ShowingTwiceKeepsOneEntryAndEditorIdleIsOnTheTimerWhileShown) {
  TTestPlug& plug = CreatePlug();
  const TWindowHandle window = Show(plug);
  // Sent directly, because Show would make another window and this is about the same window
  // arriving a second time.
  EXPECT_EQ(Send(plug, pmEditor, 0, window), 0);
  EXPECT_EQ(PlugHelper().ShownEditors, TPlugs{&plug});
  Hide(plug);
  EXPECT_EQ(TakeFrameCallbacks(&plug), 0) << "hidden: EditorIdle is off the timer";
  Show(plug);
  EXPECT_EQ(TakeFrameCallbacks(&plug), 1) << "shown: EditorIdle is on it once";
}

TEST_F(EditorMessagesTest, HidingTwiceOrBeforeShowingChangesNothing) {
  TTestPlug& plug = CreatePlug();
  // Hiding an editor that was never shown still has an effect: it creates the panel's window on
  // the form's own, so EditorHandle is no longer 0. Later hides must leave that state as it is.
  Hide(plug);
  EXPECT_EQ(Platform::WindowParent(plug.EditorHandle), plug.Form()->Handle()) << "EditorHandle exists now";
  Show(plug);
  Hide(plug);
  Hide(plug);
  EXPECT_TRUE(PlugHelper().ShownEditors.empty());
  EXPECT_EQ(Platform::WindowParent(plug.EditorHandle), plug.Form()->Handle());
}

// --- hints

TEST_F(EditorMessagesTest, MovingFromTheFrequencyKnobOntoTheFreqCaptionSendsItsHintThenAnEmptyOne) {
  TTestPlug& plug = CreatePlug();
  Show(plug);
  TSynthEditorForm& form = *plug.Form();
  PointAt(Middle(form.FrequencyWheel));
  EXPECT_EQ(TakeHints(plug), TLines{"^b^aFrequency"});
  // Another point of the same knob: the control and its text stay the same, so the frame passes
  // without a hint.
  PointAt(InsideOf(form.FrequencyWheel));
  EXPECT_EQ(TakeHints(plug), TLines{}) << "the hint event comes only when the text changes";
  PointAt(Middle(form.FreqLabel));
  EXPECT_EQ(TakeHints(plug), TLines{""});
  PointAt(Middle(form.AmountSlider));
  // The slider's hint is the prefix without a text. That still differs from the empty hint sent
  // for the caption, so it counts as a change and is sent.
  EXPECT_EQ(TakeHints(plug), TLines{"^b^a"}) << "the disabled level bar has its hint too";
}

TEST_F(EditorMessagesTest, TheHintStaysWhileAKnobHoldsTheMouse) {
  TTestPlug& plug = CreatePlug();
  Show(plug);
  TSynthEditorForm& form = *plug.Form();
  PointAt(Middle(form.FrequencyWheel));
  // Throws away the knob's own hint, so that the checks below see only what happens during and
  // after the capture.
  TakeHints(plug);
  SetCaptureControl(form.FrequencyWheel);
  PointAt(Middle(form.FreqLabel));
  EXPECT_EQ(Application().HintControl(), form.FrequencyWheel);
  EXPECT_EQ(TakeHints(plug), TLines{});
  SetCaptureControl(nullptr);
  // The pointer has not moved since the capture ended. One frame is enough, because the poll looks
  // at where the pointer is and does not wait for a move.
  NextFrame();
  EXPECT_EQ(TakeHints(plug), TLines{""}) << "without the capture the poll finds the caption";
}

// Two instances with their editors shown, the first above the second.
class TwoEditorsTest : public EditorMessagesTest {
 protected:
  TwoEditorsTest() : First(CreatePlug()), Second(CreatePlug()) {
    // The order of these two calls decides the routing of hints: the editor shown last is asked
    // first, and the one shown first gets what belongs to no editor.
    Show(First);
    Show(Second, {100, 300});
  }

  // Members are initialized in the order of declaration, so First is also the older instance.
  TTestPlug& First;
  TTestPlug& Second;
};

// The second instance is shown last, so it is asked first; a point over no editor goes to the first shown.
TEST_F(TwoEditorsTest, HintsGoToTheInstanceUnderTheMouse) {
  PointAt(Middle(Second.Form()->AmountWheel));
  EXPECT_EQ(TakeHints(Second), TLines{"^b^aAmount"});
  EXPECT_EQ(TakeHints(First), TLines{});
  // Two moves, each with a frame of its own, so both hints are in the log when it is read once
  // below.
  PointAt(Middle(First.Form()->FrequencyWheel));
  PointAt(Middle(First.Form()->FreqLabel));
  EXPECT_EQ(TakeHints(First), (TLines{"^b^aFrequency", ""}));
  EXPECT_EQ(TakeHints(Second), TLines{});
  PointAt(Middle(Second.Form()->AmountWheel));
  // This point lies right of the second host window, which ends at x = 800. First was last sent an
  // empty hint and now gets another one: the change is measured against the text shown last, which
  // was Second's, not for each instance separately.
  PointAt({900, 50});
  EXPECT_EQ(TakeHints(Second), TLines{"^b^aAmount"});
  EXPECT_EQ(TakeHints(First), TLines{""}) << "over no control: the first shown";
}

TEST_F(TwoEditorsTest, HidingTheFirstKeepsThePollAndHidingBothStopsIt) {
  Hide(First);
  PointAt(Middle(Second.Form()->AmountWheel));
  EXPECT_EQ(TakeHints(Second), TLines{"^b^aAmount"});
  Hide(Second);
  // Read after the last editor is hidden and before the pointer moves. A poll still running would
  // replace it with the control under the new position.
  const TControl* last = Application().HintControl();
  PointAt(Middle(Second.Form()->AmountLabel));
  EXPECT_EQ(Application().HintControl(), last) << "nothing polls any more";
  EXPECT_EQ(TakeHints(First), TLines{});
  EXPECT_EQ(TakeHints(Second), TLines{});
}

// --- idle and the main window

TEST_F(EditorMessagesTest, IdleGoesThroughTheOldestLiveInstance) {
  TTestPlug& first = CreatePlug();
  TTestPlug& second = CreatePlug();
  TEditorHostRecorder& firstHost = HostOf(first);
  TEditorHostRecorder& secondHost = HostOf(second);
  // Idle messages reach the log only with this switched on. Both logs are then cleared, so that
  // what was sent during creation does not count.
  firstHost.RecordIdle = secondHost.RecordIdle = true;
  firstHost.Log.clear(), secondHost.Log.clear();
  Pump();
  EXPECT_EQ(firstHost.Log, TLines{"message 59 0 0"});
  EXPECT_EQ(secondHost.Log, TLines{});
  // Erasing the owning pointer destroys the oldest instance, which passes the idle message on to
  // the second. The reference first must not be used after this.
  Plugs.erase(Plugs.begin());
  secondHost.Log.clear();
  Pump();
  EXPECT_EQ(secondHost.Log, TLines{"message 59 0 0"});
  bool done = false;
  // Called directly with done set to false, since only a call made here lets the test see whether
  // the handler changes the flag.
  PlugHelper().ApplicationIdle(&Application(), done);
  EXPECT_FALSE(done) << "the platform's idle result is left as it was";
}

// The knob menu's window belongs to the window the host answered message 46 with.
TEST_F(EditorMessagesTest, TheKnobMenusWindowIsOwnedByTheHostsMainWindow) {
  TMainWindowHost host;
  host.MainWindow = Backend->CreateForeignWindow({0, 0, 40, 40}, HostPixel);
  // Created by hand, because CreatePlug would not use this host. The main window is set first, so
  // that the answer is right from the first question on.
  Plugs.emplace_back(TTestPlug::Create(&host, 1));
  TTestPlug& plug = *Plugs.back();
  Show(plug);
  Click(Middle(plug.Form()->FrequencyWheel), Platform::pbRight);
  TQuickPopupMenu* menu = ActiveQuickPopupMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Platform::WindowOwner(menu->MenuWindow()->Handle()), host.MainWindow);
  menu->CloseMenu();
  // The host is a local variable, while Plugs belongs to the fixture and lives on after the test
  // body. The instance has to be destroyed here, before its host goes out of scope.
  Plugs.clear();
}

// --- message 23

class NavigationTest : public EditorMessagesTest {
 protected:
  NavigationTest() : Plug(CreatePlug()) {
    // These entries belong to the host and appear in the knob's menu after a row of its own, which
    // is why the first of them is row 1 in the test of the commands.
    HostOf(Plug).MenuEntries = {{"Automate", 0}, {"Edit events", 0}};
    Show(Plug);
  }
  void OpenKnobMenu() {
    Click(Middle(Plug.Form()->AmountWheel), Platform::pbRight);
    ASSERT_NE(ActiveQuickPopupMenu(), nullptr);
    // Opening the menu may talk to the host; cleared here, the log holds only what the commands
    // cause.
    HostOf(Plug).Log.clear();
  }

  TTestPlug& Plug;
};

TEST_F(NavigationTest, WithoutAnOpenMenuEveryCommandAnswersZero) {
  // Commands 10, 11 and 14 are answered with 1 once a menu is open, so the zero here comes from
  // the missing menu and not from the command.
  for (const int64_t command : {0, 10, 11, 14, 43, 99}) EXPECT_EQ(Send(Plug, pmNavigate, command, 1), 0) << command;
}

TEST_F(NavigationTest, ACommandWithoutItsDirectionSendsNothingAndAnUnknownOneAnswersZero) {
  OpenKnobMenu();
  // Commands 10 and 11 are Enter and Escape and act only on a positive value. With 0 or -1 they
  // are still recognized and answer 1, but the menu gets no key; 99 is unknown and answers 0 even
  // with a menu open.
  EXPECT_EQ(Send(Plug, pmNavigate, 10, 0), 1);
  EXPECT_EQ(Send(Plug, pmNavigate, 11, -1), 1);
  EXPECT_EQ(Send(Plug, pmNavigate, 99, 1), 0);
  EXPECT_NE(ActiveQuickPopupMenu(), nullptr) << "neither Enter nor Escape reached the menu";
  EXPECT_EQ(ActiveQuickPopupMenu()->MenuWindow()->HotRow(), -1);
  EXPECT_EQ(HostOf(Plug).Log, TLines{});
}

TEST_F(NavigationTest, TheCommandsMoveThroughTheOpenKnobMenuAndEnterChooses) {
  OpenKnobMenu();
  EXPECT_EQ(Send(Plug, pmNavigate, 14, 1), 1);
  // The value gives a direction, not a distance: 5 moves by one row just as 1 does. From no row
  // (-1) the first two steps reach rows 0 and 1, the third goes past row 1, and the step up
  // returns to it.
  EXPECT_EQ(Send(Plug, pmNavigate, 1, 5), 1);
  EXPECT_EQ(Send(Plug, pmNavigate, 41, 1), 1);
  EXPECT_EQ(Send(Plug, pmNavigate, 13, 1), 1);
  EXPECT_EQ(ActiveQuickPopupMenu()->MenuWindow()->HotRow(), 1) << "down three times, up once, from none";
  EXPECT_EQ(Send(Plug, pmNavigate, 10, 1), 1);
  EXPECT_EQ(ActiveQuickPopupMenu(), nullptr);
  EXPECT_EQ(HostOf(Plug).Log, TLines{"message 0 1 0"}) << "the host's first entry, for the Amount";
}

TEST_F(NavigationTest, EscapeClosesTheMenuWithoutAChoice) {
  OpenKnobMenu();
  // A row is made hot first, so that Escape has a possible choice to discard.
  EXPECT_EQ(Send(Plug, pmNavigate, 14, 1), 1);
  EXPECT_EQ(Send(Plug, pmNavigate, 11, 1), 1);
  EXPECT_EQ(ActiveQuickPopupMenu(), nullptr);
  EXPECT_EQ(HostOf(Plug).Log, TLines{});
}

// --- message 35

class EditorPictureMessageTest : public EditorMessagesTest {
 protected:
  // Marks bytes that the plug-in has not written. The check is made on the bytes after the
  // picture, or on all of them where no picture is expected.
  static constexpr uint8_t Untouched = 0xA5;

  // Message 35 with a buffer for MaxWidth x MaxHeight pixels (and a few bytes more), filled with Untouched.
  TEditorPictureRecord Ask(TTestPlug& plug, int32_t maxWidth, int32_t maxHeight, int32_t outWidth = 0) {
    // Negative maxima count as 0 here, since converting them to size_t would give a huge size. The
    // 16 extra bytes catch writes past the last row and keep the buffer from being empty when a
    // side is 0.
    Pixels.assign(size_t(std::max(0, maxWidth)) * size_t(std::max(0, maxHeight)) * 3 + 16, Untouched);
    // The message acts only on a record whose OutWidth is 0, hence the default. The -7 in
    // OutHeight is a marker: if it is still there, the record was not filled in.
    TEditorPictureRecord record{Pixels.data(), maxWidth, maxHeight, 0, outWidth, -7};
    EXPECT_EQ(Send(plug, pmEditorPicture, 0, reinterpret_cast<intptr_t>(&record)), 0);
    return record;
  }
  bool UntouchedFrom(size_t from = 0) const {
    return std::all_of(Pixels.begin() + static_cast<std::ptrdiff_t>(from), Pixels.end(),
                       [](uint8_t byte) { return byte == Untouched; });
  }
  // The host's bytes as a picture: rows bottom-up, blue, green, red.
  TDecodedImage Picture(int32_t width, int32_t height) const {
    TDecodedImage picture;
    picture.Width = width;
    picture.Height = height;
    picture.BitCount = 24;
    for (int32_t y = 0; y < height; ++y) {
      // Rows follow each other without padding, 335 * 3 = 1005 bytes for the full width. With a
      // height of 55, the top row y = 0 is the last one in the buffer, at byte 54 * 1005 = 54270.
      const uint8_t* row = Pixels.data() + size_t(height - 1 - y) * size_t(width) * 3;
      for (int32_t x = 0; x < width; ++x)
        picture.Pixels.push_back(0xFF000000u | row[3 * x] | (row[3 * x + 1] << 8) | (row[3 * x + 2] << 16));
    }
    return picture;
  }
  // The picture against the screen's pixels of the panel.
  void ExpectTheScreen(const TTestPlug& plug, const TDecodedImage& picture) const {
    // Differences are counted and checked once, so a wrong picture gives one failure and not one
    // for each pixel. The panel must be shown, as the comparison reads the screen. A clipped
    // picture is compared from the panel's top-left corner.
    int differences = 0;
    for (int32_t y = 0; y < picture.Height; ++y) {
      for (int32_t x = 0; x < picture.Width; ++x) {
        const TPoint screen = plug.Form()->SynthPanel->ClientToScreen({x, y});
        differences +=
            picture.Pixels[size_t(y) * size_t(picture.Width) + x] != Backend->ScreenPixel(screen.X, screen.Y);
      }
    }
    EXPECT_EQ(differences, 0);
  }

  std::vector<uint8_t> Pixels;
};

TEST_F(EditorPictureMessageTest, ThePictureIsWhatTheScreenShowsInBlueGreenRedRowsBottomUp) {
  TTestPlug& plug = CreatePlug();
  Show(plug);
  // The maxima are larger than the panel on both sides, so the reported size is the panel's own.
  const TEditorPictureRecord record = Ask(plug, 1000, 1000);
  EXPECT_EQ(record.OutWidth, 335);
  EXPECT_EQ(record.OutHeight, 55);
  ExpectTheScreen(plug, Picture(335, 55));
  EXPECT_TRUE(UntouchedFrom(335 * 55 * 3)) << "nothing beyond the rows";
  EXPECT_EQ(std::vector<uint8_t>(Pixels.begin(), Pixels.begin() + 3), (std::vector<uint8_t>{0x3B, 0x37, 0x31}))
      << "the bottom-left pixel first, in the panel's colour $3B3731";
}

TEST_F(EditorPictureMessageTest, TheMaximaClipToTheLeftColumnsAndTheTopRows) {
  TTestPlug& plug = CreatePlug();
  Show(plug);
  struct TCase {
    int32_t MaxWidth, MaxHeight, Width, Height;
  };
  // A clipped picture is packed to its own width: with a maximum of 100 a row takes 300 bytes, and
  // the 55 rows end at byte 16500, from where the buffer must be untouched. With 20 rows allowed,
  // the first row in the buffer is the panel's row 19.
  for (const TCase& c : {TCase{100, 1000, 100, 55}, TCase{1000, 20, 335, 20}, TCase{1, 1, 1, 1}}) {
    const TEditorPictureRecord record = Ask(plug, c.MaxWidth, c.MaxHeight);
    EXPECT_EQ(record.OutWidth, c.Width);
    EXPECT_EQ(record.OutHeight, c.Height);
    ExpectTheScreen(plug, Picture(c.Width, c.Height));
    EXPECT_TRUE(UntouchedFrom(size_t(c.Width) * size_t(c.Height) * 3)) << c.MaxWidth << " x " << c.MaxHeight;
  }
}

TEST_F(EditorPictureMessageTest, NothingHappensWithOutWidthSetWithoutAnEditorWindowOrWithoutMemory) {
  TTestPlug& plug = CreatePlug();
  // OutWidth was 0 before the message as well, so it proves little by itself; the marker in
  // OutHeight and the unchanged buffer show that nothing was done.
  TEditorPictureRecord record = Ask(plug, 1000, 1000);
  EXPECT_EQ(record.OutWidth, 0) << "EditorHandle is 0 until the editor is first shown or hidden";
  EXPECT_EQ(record.OutHeight, -7);
  EXPECT_TRUE(UntouchedFrom());

  Show(plug);
  // The editor has a window now, so the 33 in OutWidth is the only thing left that can stop the
  // picture.
  record = Ask(plug, 1000, 1000, 33);
  EXPECT_EQ(record.OutWidth, 33);
  EXPECT_EQ(record.OutHeight, -7);
  EXPECT_TRUE(UntouchedFrom());

  record = {nullptr, 1000, 1000, 0, 0, -7};
  EXPECT_EQ(Send(plug, pmEditorPicture, 0, reinterpret_cast<intptr_t>(&record)), 0);
  EXPECT_EQ(record.OutWidth, 0) << "no memory, no picture, and no size that claims one";
  EXPECT_EQ(Send(plug, pmEditorPicture, 0, 0), 0) << "no record at all";
}

// A maximum of 0 or less makes that side 0 (never negative), and nothing is written.
TEST_F(EditorPictureMessageTest, ZeroOrNegativeMaximaPaintNothing) {
  TTestPlug& plug = CreatePlug();
  Show(plug);
  struct TCase {
    int32_t MaxWidth, MaxHeight, Width, Height;
  };
  // In each case one side counts as 0, so Ask allocates just its 16 extra bytes and a single
  // written pixel would be noticed. A side with a usable maximum is still reported, as in 335 x 0.
  for (const TCase& c : {TCase{0, 55, 0, 55}, TCase{-5, 55, 0, 55}, TCase{335, 0, 335, 0}, TCase{335, -1, 335, 0},
                         TCase{INT32_MIN, INT32_MIN, 0, 0}}) {
    const TEditorPictureRecord record = Ask(plug, c.MaxWidth, c.MaxHeight);
    EXPECT_EQ(record.OutWidth, c.Width) << c.MaxWidth << " x " << c.MaxHeight;
    EXPECT_EQ(record.OutHeight, c.Height) << c.MaxWidth << " x " << c.MaxHeight;
    EXPECT_TRUE(UntouchedFrom());
  }
}

// The hidden editor is pictured as well: what its panel would show.
TEST_F(EditorPictureMessageTest, TheHiddenEditorIsPicturedFromTheFormsWindow) {
  TTestPlug& plug = CreatePlug();
  // The editor was never shown; hiding it is what gives it a window to picture. The screen does
  // not show the panel, so the result is compared with EditorPicture instead.
  Hide(plug);
  const TEditorPictureRecord record = Ask(plug, 1000, 1000);
  EXPECT_EQ(record.OutWidth, 335);
  EXPECT_EQ(record.OutHeight, 55);
  EXPECT_EQ(Picture(335, 55).Pixels, EditorPicture(plug).Pixels);
}

// When the editor's window belongs to a control that is not a windowed quick one, its first child that is
// one is pictured.
TEST_F(EditorPictureMessageTest, APlainWindowIsPicturedByItsFirstQuickChild) {
  TTestPlug& plug = CreatePlug();
  TSynthEditorForm& form = *plug.Form();
  // Set by hand to the form's window. The editor has not been shown, so the panel is still the
  // form's child and can be found there; the size reported is the panel's.
  plug.EditorHandle = form.Handle();
  const TEditorPictureRecord record = Ask(plug, 1000, 1000);
  EXPECT_EQ(form.SynthPanel->Parent(), &form);
  EXPECT_EQ(record.OutWidth, 335);
  EXPECT_EQ(record.OutHeight, 55);
}

// The bytes of message 35 are the reviewed pictures of the editor, after construction and after the drag
// (EditorFixture.h), at both densities.
class EditorPictureFileTest : public EditorPictureMessageTest, public testing::WithParamInterface<int32_t> {
 protected:
  void ExpectReviewed(TTestPlug& plug, const std::string& name) {
    const int32_t width = plug.Form()->SynthPanel->Width();
    const int32_t height = plug.Form()->SynthPanel->Height();
    const TEditorPictureRecord record = Ask(plug, width, height);
    // These stop the test before a picture of the wrong size, or one made of bytes never written,
    // is compared with the file.
    ASSERT_EQ(record.OutWidth, width);
    ASSERT_EQ(record.OutHeight, height);
    testcommon::ExpectReviewedPicture(Picture(width, height), PLUGIN_TEST_OUTPUT_DIR, PLUGIN_TEST_DATA_DIR, name);
  }
  TTestPlug& ShownAtDensity() {
    // The density is set before the instance is created, so that the editor is built at it and not
    // rescaled afterwards.
    SetMainDensity(GetParam());
    TTestPlug& plug = CreatePlug();
    Show(plug);
    return plug;
  }
};

TEST_P(EditorPictureFileTest, AfterConstruction) {
  // The density is part of the name, so the two runs use Editor96.png and Editor192.png; the test
  // after the drag adds \"Dragged\" to them.
  ExpectReviewed(ShownAtDensity(), "Editor" + std::to_string(GetParam()) + ".png");
}

TEST_P(EditorPictureFileTest, AfterTheDrag) {
  TTestPlug& plug = ShownAtDensity();
  DragAmountKnob(plug);
  ExpectReviewed(plug, "Editor" + std::to_string(GetParam()) + "Dragged.png");
}

INSTANTIATE_TEST_SUITE_P(Densities, EditorPictureFileTest, testing::Values(96, 192));

// --- hosts that misbehave

TEST_F(EditorMessagesTest, AWindowThePlatformDoesNotKnowLeavesTheEditorHidden) {
  TTestPlug& plug = CreatePlug();
  constexpr intptr_t Unknown = 0x7FFF0001;
  EXPECT_EQ(Send(plug, pmEditor, 0, Unknown), 0);
  EXPECT_EQ(Backend->DebugOutput().size(), 1u) << "the failure is reported";
  EXPECT_TRUE(PlugHelper().ShownEditors.empty());
  EXPECT_EQ(TakeFrameCallbacks(&plug), 0);
  // The failed attempt leaves the same state as hiding: the panel has a window on the form's own
  // and the instance is not listed.
  EXPECT_EQ(Platform::WindowParent(plug.EditorHandle), plug.Form()->Handle());
  const TWindowHandle window = Show(plug);
  EXPECT_EQ(Platform::WindowParent(plug.EditorHandle), window) << "a real window afterwards works";
  EXPECT_EQ(PlugHelper().ShownEditors, TPlugs{&plug});
}

// The host's window goes with the panel's window inside: hints, pictures, hiding and showing again go on.
TEST_F(EditorMessagesTest, AHostWindowThatDisappearsTakesNothingWithIt) {
  TTestPlug& plug = CreatePlug();
  const TWindowHandle window = Show(plug);
  PointAt(Middle(plug.Form()->FrequencyWheel));
  Backend->DestroyForeignWindow(window);
  // The same position as before, but the knob's window went with the host's. The instance is still
  // listed as shown, so the empty hint goes to it.
  PointAt(Middle(plug.Form()->FrequencyWheel));
  EXPECT_EQ(TakeHints(plug), (TLines{"^b^aFrequency", ""})) << "over nothing of the editor now";
  std::vector<uint8_t> pixels(335 * 55 * 3);
  // One record serves two messages. The first leaves OutWidth at 0, which is what the second needs
  // in order to paint.
  TEditorPictureRecord record{pixels.data(), 335, 55, 0, 0, 0};
  Send(plug, pmEditorPicture, 0, reinterpret_cast<intptr_t>(&record));
  EXPECT_EQ(record.OutWidth, 0) << "the editor's window is gone";
  // Hiding gives the panel a window on the form again in place of the lost one, and from there it
  // can be shown in another host window.
  Hide(plug);
  EXPECT_TRUE(PlugHelper().ShownEditors.empty());
  EXPECT_EQ(Platform::WindowParent(plug.EditorHandle), plug.Form()->Handle());
  Show(plug, {100, 300});
  Send(plug, pmEditorPicture, 0, reinterpret_cast<intptr_t>(&record));
  EXPECT_EQ(record.OutWidth, 335);
}

// A host may destroy instances whose editors are still shown, in any order: none stays listed or on the
// animation timer, hints keep finding the right instance, and the poll ends with the last.
TEST_F(EditorMessagesTest, InstancesDestroyedInAnyOrderWhileShownLeaveNothingBehind) {
  // All six orders of three instances, so each one is destroyed first, second and last, whatever
  // its place in the list of shown editors.
  for (const std::vector<int>& order :
       std::vector<std::vector<int>>{{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}}) {
    TTestPlug* plugs[3];
    TWindowHandle windows[3];
    for (int i = 0; i < 3; ++i) {
      plugs[i] = &CreatePlug();
      // The windows are 120 high and start at y = 100, 230 and 360, so they do not overlap and
      // each point belongs to one editor.
      windows[i] = Show(*plugs[i], {100, 100 + 130 * i});
    }
    std::vector<int> alive{0, 1, 2};
    for (const int victim : order) {
      // After the erase below this is only an address to look for in the list and on the timer; it
      // must not be dereferenced. The entries of plugs are used only for the indexes still in
      // alive.
      TVantorPlugBase* gone = plugs[victim];
      std::erase_if(Plugs, [&](const TPlugPtr& plug) { return plug.get() == gone; });
      std::erase(alive, victim);
      EXPECT_EQ(std::count(PlugHelper().ShownEditors.begin(), PlugHelper().ShownEditors.end(), gone), 0);
      EXPECT_EQ(TakeFrameCallbacks(gone), 0);
      for (const int i : alive) {
        PointAt(Middle(plugs[i]->Form()->AmountWheel));
        // Ending on the caption leaves the hint empty, so the next instance's Amount text is a
        // change again.
        PointAt(Middle(plugs[i]->Form()->AmountLabel));
        EXPECT_EQ(TakeHints(*plugs[i]), (TLines{"^b^aAmount", ""})) << "instance " << i;
      }
    }
    EXPECT_TRUE(PlugHelper().ShownEditors.empty());
    EXPECT_TRUE(PlugHelper().Instances.empty());
    EXPECT_EQ(TakeFrameCallbacks(&PlugHelper()), 0) << "the hint poll ended with the last editor";
    for (const TWindowHandle window : windows) Backend->DestroyForeignWindow(window);
  }
}

}  // namespace
}  // namespace plugintest

// The editor's messages and the machinery behind them, on editors of the test's own (a panel with a knob
// and a caption), placed by the plug-in's own part of message 0: the shown editors and their per-frame
// callbacks, the hint poll and the hint router across instances, the idle message, the main window, the
// menu keys of message 23 and the picture of message 35; and a host that misbehaves.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/Windows.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/MenuItem.h"
#include "src/controls/PluginSupportForm.h"
#include "src/controls/QuickLabel.h"
#include "src/controls/WPControlForm.h"
#include "src/graphics/FontCacheLibrary.h"
#include "src/menus/QuickPopup.h"
#include "src/plugin/EditorPicture.h"
#include "tests/plugin/EditorHostFixture.h"

namespace plugintest {
namespace {

using Platform::TPoint;
using Platform::TRect;
using TPlugs = std::vector<TVantorPlugBase*>;
using THints = std::vector<std::string>;

constexpr int32_t PanelColour = 0x3B3731;
constexpr int32_t KnobColour = 0xB7B3E5;

// A small editor: a hidden form whose panel (120 x 40) holds a knob stand-in with a knob's hint at
// (10, 10) and a disabled caption without one at (60, 10).
struct TSmallEditor {
  TPluginSupportForm* Form;
  TWPControlForm* Panel;
  TQuickLabel* Knob;
  TQuickLabel* Caption;
};

TQuickLabel* MakeLabel(TWPControlForm* panel, TRect bounds, int32_t colour) {
  auto* label = NewComponent<TQuickLabel>(panel->Owner());
  label->SetOptions(0);
  label->SetBoundsRect(bounds);
  label->SetColor(colour);
  label->SetParent(panel);
  return label;
}

class EditorMessagesTest : public TEditorHostFixture {
 protected:
  TSmallEditor MakeEditor(const std::u16string& knobHint = u"|^b^aFrequency") {
    auto* form = NewComponent<TPluginSupportForm>(Owner.get());
    auto* panel = NewComponent<TWPControlForm>(form);
    panel->SetBounds(0, 0, 120, 40);
    panel->SetColor(PanelColour);
    panel->SetParent(form);
    TQuickLabel* knob = MakeLabel(panel, {10, 10, 30, 30}, KnobColour);
    knob->SetHint(knobHint);
    TQuickLabel* caption = MakeLabel(panel, {60, 10, 100, 26}, 0x534D44);
    caption->SetEnabled(false);
    return {form, panel, knob, caption};
  }

  // Message 0 as the plug-in answers it: the base's part, then the panel placed.
  static void Show(TTestPlug& plug, const TSmallEditor& editor, intptr_t window) {
    EXPECT_EQ(ShowEditor(plug, window), 0);
    plug.PlaceEditorPanel(*editor.Panel, *editor.Form, window);
  }

  static TPoint ScreenPoint(const TControl* control, int32_t x, int32_t y) { return control->ClientToScreen({x, y}); }

  // How many per-frame callbacks of the instance the shared animation timer had; they are gone afterwards.
  static int32_t TakeFrameCallbacks(TVantorPlugBase* plug) {
    TAnimTimer* timer = FontCacheLibrary::SharedAnimTimer();
    return timer->Operations->RemoveObject(timer, plug);
  }
};

// --- message 0

TEST_F(EditorMessagesTest, ThePanelGoesIntoTheHostWindowAndBackOntoTheForm) {
  THostRecorder host;
  TPlugPtr plug = Create(host);
  TSmallEditor editor = MakeEditor();
  Show(*plug, editor, HostWindow);
  EXPECT_EQ(editor.Panel->Parent(), nullptr) << "detached from the form";
  EXPECT_EQ(plug->EditorHandle, editor.Panel->Handle());
  EXPECT_EQ(Platform::WindowParent(plug->EditorHandle), HostWindow);
  EXPECT_TRUE(editor.Panel->Showing());
  Pump();
  EXPECT_EQ(Backend->ScreenPixel(150, 101), 0xFF31373Bu) << "the panel shows at the host window's top-left";

  Show(*plug, editor, 0);
  EXPECT_EQ(plug->EditorHandle, editor.Panel->Handle());
  EXPECT_EQ(Platform::WindowParent(plug->EditorHandle), editor.Form->Handle()) << "on the form's own window";
  EXPECT_FALSE(editor.Panel->Showing()) << "the form is never shown";
  Pump();
  EXPECT_EQ(Backend->ScreenPixel(150, 101), HostPixel);
}

TEST_F(EditorMessagesTest, ShowingTwiceKeepsOneEntryAndTheIdleCallbackRunsWhileShown) {
  THostRecorder host;
  TPlugPtr plug = Create(host);
  TSmallEditor editor = MakeEditor();
  Show(*plug, editor, HostWindow);
  Show(*plug, editor, HostWindow);
  EXPECT_EQ(PlugHelper().ShownEditors, TPlugs{plug.get()});
  Show(*plug, editor, 0);
  EXPECT_TRUE(PlugHelper().ShownEditors.empty());
  EXPECT_EQ(TakeFrameCallbacks(plug.get()), 0) << "hidden, the instance's EditorIdle is off the timer";
  Show(*plug, editor, HostWindow);
  EXPECT_EQ(TakeFrameCallbacks(plug.get()), 1) << "shown, EditorIdle is on it once";
}

TEST_F(EditorMessagesTest, HidingTwiceOrWithoutShowingChangesNothing) {
  THostRecorder host;
  TPlugPtr plug = Create(host);
  TSmallEditor editor = MakeEditor();
  Show(*plug, editor, 0);
  Show(*plug, editor, HostWindow);
  Show(*plug, editor, 0);
  Show(*plug, editor, 0);
  EXPECT_TRUE(PlugHelper().ShownEditors.empty());
  EXPECT_EQ(Platform::WindowParent(plug->EditorHandle), editor.Form->Handle());
}

// --- hints

TEST_F(EditorMessagesTest, MovingFromTheKnobOntoTheCaptionSendsItsHintThenAnEmptyOne) {
  THostRecorder host;
  TPlugPtr plug = Create(host);
  TSmallEditor editor = MakeEditor();
  Show(*plug, editor, HostWindow);
  MoveMouseTo(ScreenPoint(editor.Knob, 5, 5));
  EXPECT_EQ(host.TakeHints(), THints{"^b^aFrequency"});
  EXPECT_EQ(Application().HintControl(), editor.Knob);
  MoveMouseTo(ScreenPoint(editor.Knob, 8, 8));
  EXPECT_EQ(host.TakeHints(), THints{}) << "the hint event comes only when the text changes";
  MoveMouseTo(ScreenPoint(editor.Caption, 5, 5));
  EXPECT_EQ(host.TakeHints(), THints{""});
}

TEST_F(EditorMessagesTest, TheHintStaysWhileAControlHoldsTheMouse) {
  THostRecorder host;
  TPlugPtr plug = Create(host);
  TSmallEditor editor = MakeEditor();
  Show(*plug, editor, HostWindow);
  MoveMouseTo(ScreenPoint(editor.Knob, 5, 5));
  host.TakeHints();
  SetCaptureControl(editor.Knob);
  MoveMouseTo(ScreenPoint(editor.Caption, 5, 5));
  EXPECT_EQ(host.TakeHints(), THints{});
  EXPECT_EQ(Application().HintControl(), editor.Knob);
  SetCaptureControl(nullptr);
  NextFrame();
  EXPECT_EQ(host.TakeHints(), THints{""});
}

// The second instance is shown last, so it is asked first; a point over no editor goes to the first shown.
TEST_F(EditorMessagesTest, HintsGoToTheInstanceWhoseEditorShowsTheControl) {
  THostRecorder firstHost, secondHost;
  TPlugPtr first = Create(firstHost);
  TPlugPtr second = Create(secondHost);
  TSmallEditor firstEditor = MakeEditor();
  TSmallEditor secondEditor = MakeEditor(u"|^b^aAmount");
  const Platform::TWindowHandle secondWindow = MakeHostWindow({100, 400, 600, 500});
  Show(*first, firstEditor, HostWindow);
  Show(*second, secondEditor, secondWindow);

  MoveMouseTo(ScreenPoint(secondEditor.Knob, 5, 5));
  EXPECT_EQ(secondHost.TakeHints(), THints{"^b^aAmount"});
  EXPECT_EQ(firstHost.TakeHints(), THints{});
  MoveMouseTo(ScreenPoint(firstEditor.Knob, 5, 5));
  MoveMouseTo(ScreenPoint(firstEditor.Caption, 5, 5));
  EXPECT_EQ(firstHost.TakeHints(), (THints{"^b^aFrequency", ""}));
  EXPECT_EQ(secondHost.TakeHints(), THints{});
  MoveMouseTo(ScreenPoint(secondEditor.Knob, 5, 5));
  MoveMouseTo({700, 50});
  EXPECT_EQ(secondHost.TakeHints(), THints{"^b^aAmount"});
  EXPECT_EQ(firstHost.TakeHints(), THints{""}) << "over no control: the first shown";
}

TEST_F(EditorMessagesTest, HidingTheFirstKeepsThePollHidingBothStopsIt) {
  THostRecorder firstHost, secondHost;
  TPlugPtr first = Create(firstHost);
  TPlugPtr second = Create(secondHost);
  TSmallEditor firstEditor = MakeEditor();
  TSmallEditor secondEditor = MakeEditor();
  const Platform::TWindowHandle secondWindow = MakeHostWindow({100, 400, 600, 500});
  Show(*first, firstEditor, HostWindow);
  Show(*second, secondEditor, secondWindow);
  Show(*first, firstEditor, 0);
  EXPECT_EQ(PlugHelper().ShownEditors, TPlugs{second.get()});
  MoveMouseTo(ScreenPoint(secondEditor.Knob, 5, 5));
  EXPECT_EQ(secondHost.TakeHints(), THints{"^b^aFrequency"});

  Show(*second, secondEditor, 0);
  MoveMouseTo({700, 50});
  EXPECT_EQ(Application().HintControl(), secondEditor.Knob) << "nothing polls any more";
  EXPECT_EQ(firstHost.TakeHints(), THints{});
  EXPECT_EQ(secondHost.TakeHints(), THints{});
}

// --- idle and the main window

TEST_F(EditorMessagesTest, IdleGoesThroughTheOldestLiveInstance) {
  THostRecorder firstHost, secondHost;
  TPlugPtr first = Create(firstHost);
  TPlugPtr second = Create(secondHost);
  firstHost.Dispatches.clear(), secondHost.Dispatches.clear();
  Pump();
  EXPECT_EQ(firstHost.TakeMessageIds(), std::vector<int32_t>{hmIdle});
  EXPECT_EQ(secondHost.TakeMessageIds(), std::vector<int32_t>{});
  first.reset();
  firstHost.Dispatches.clear();
  Pump();
  EXPECT_EQ(firstHost.TakeMessageIds(), std::vector<int32_t>{});
  EXPECT_EQ(secondHost.TakeMessageIds(), std::vector<int32_t>{hmIdle});
  bool done = false;
  PlugHelper().ApplicationIdle(&Application(), done);
  EXPECT_FALSE(done) << "the platform's idle result is left as it was";
}

TEST_F(EditorMessagesTest, PopupWindowsAreOwnedByTheHostsMainWindow) {
  THostRecorder host;
  TPlugPtr plug = Create(host);
  auto* menu = NewComponent<TQuickPopupMenu>(Owner.get());
  auto* item = NewComponent<TMenuItem>(menu->Items());
  item->Caption = u"&Reset";
  menu->Items()->Add(item);
  menu->Popup(200, 150);
  ASSERT_TRUE(menu->IsOpen());
  EXPECT_EQ(Platform::WindowOwner(menu->MenuWindow()->Handle()), MainWindow);
  menu->CloseMenu();
}

// --- message 23

class NavigationTest : public EditorMessagesTest {
 protected:
  NavigationTest() {
    Menu = NewComponent<TQuickPopupMenu>(Owner.get());
    for (const char16_t* caption : {u"&Reset", u"Automate", u"Link"}) {
      auto* item = NewComponent<TMenuItem>(Menu->Items());
      item->Caption = caption;
      item->OnClick = TNotifyEvent::Of<&NavigationTest::Clicked>(this);
      Menu->Items()->Add(item);
    }
  }
  void Clicked(TObject* sender) { Chosen.push_back(static_cast<TMenuItem*>(sender)->Caption); }

  TQuickPopupMenu* Menu;
  std::vector<std::u16string> Chosen;
};

TEST_F(NavigationTest, WithoutAnOpenMenuEveryCommandAnswersZero) {
  THostRecorder host;
  TPlugPtr plug = Create(host);
  for (const int64_t command : {0, 10, 14, 43, 99}) EXPECT_EQ(SendMessage(*plug, pmNavigate, command, 1), 0) << command;
}

TEST_F(NavigationTest, TheCommandsMoveThroughTheOpenMenuAndEnterChooses) {
  THostRecorder host;
  TPlugPtr plug = Create(host);
  Menu->Popup(200, 150);
  ASSERT_TRUE(Menu->IsOpen());
  EXPECT_EQ(SendMessage(*plug, pmNavigate, 10, 0), 1) << "a command, but no key for its direction";
  EXPECT_TRUE(Menu->IsOpen());
  EXPECT_EQ(SendMessage(*plug, pmNavigate, 99, 1), 0);
  EXPECT_EQ(SendMessage(*plug, pmNavigate, 14, 1), 1);
  EXPECT_EQ(SendMessage(*plug, pmNavigate, 1, 5), 1);
  EXPECT_EQ(Menu->MenuWindow()->HotRow(), 1);
  EXPECT_EQ(SendMessage(*plug, pmNavigate, 10, 1), 1);
  EXPECT_FALSE(Menu->IsOpen());
  EXPECT_EQ(Chosen, std::vector<std::u16string>{u"Automate"});
  EXPECT_TRUE(host.Hints.empty());
}

// --- a host that misbehaves

TEST_F(EditorMessagesTest, AWindowThePlatformDoesNotKnowLeavesTheEditorHidden) {
  THostRecorder host;
  TPlugPtr plug = Create(host);
  TSmallEditor editor = MakeEditor();
  constexpr intptr_t Unknown = 0x7FFF0001;
  EXPECT_EQ(ShowEditor(*plug, Unknown), 0);
  EXPECT_ANY_THROW(plug->PlaceEditorPanel(*editor.Panel, *editor.Form, Unknown));
  EXPECT_TRUE(PlugHelper().ShownEditors.empty());
  EXPECT_EQ(TakeFrameCallbacks(plug.get()), 0);
  EXPECT_EQ(Platform::WindowParent(plug->EditorHandle), editor.Form->Handle());
  Show(*plug, editor, HostWindow);
  EXPECT_EQ(Platform::WindowParent(plug->EditorHandle), HostWindow) << "a real window afterwards works";
}

// The host's window goes with the panel's window in it: hints, pictures and hiding go on without it.
TEST_F(EditorMessagesTest, AHostWindowThatDisappearsTakesNothingWithIt) {
  THostRecorder host;
  TPlugPtr plug = Create(host);
  TSmallEditor editor = MakeEditor();
  Show(*plug, editor, HostWindow);
  MoveMouseTo(ScreenPoint(editor.Knob, 5, 5));
  Backend->DestroyForeignWindow(HostWindow);
  MoveMouseTo({150, 120});
  EXPECT_EQ(host.TakeHints(), (THints{"^b^aFrequency", ""}));
  std::vector<uint8_t> pixels(120 * 40 * 3);
  TEditorPictureRecord record{pixels.data(), 120, 40, 0, 0, 0};
  SendMessage(*plug, pmEditorPicture, 0, reinterpret_cast<intptr_t>(&record));
  EXPECT_EQ(record.OutWidth, 0) << "the editor's window is gone";
  Show(*plug, editor, 0);
  EXPECT_TRUE(PlugHelper().ShownEditors.empty());
  EXPECT_EQ(Platform::WindowParent(plug->EditorHandle), editor.Form->Handle());
  const Platform::TWindowHandle another = MakeHostWindow({100, 400, 600, 500});
  Show(*plug, editor, another);
  SendMessage(*plug, pmEditorPicture, 0, reinterpret_cast<intptr_t>(&record));
  EXPECT_EQ(record.OutWidth, 120);
}

// A host may destroy instances whose editors are still shown, in any order: none stays listed or on the
// animation timer, hints keep finding the right instance, and the poll ends with the last.
TEST_F(EditorMessagesTest, InstancesDestroyedInAnyOrderWhileShownLeaveNothingBehind) {
  for (const std::vector<int>& order :
       std::vector<std::vector<int>>{{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}}) {
    THostRecorder hosts[3];
    TPlugPtr plugs[3];
    TSmallEditor editors[3];
    Platform::TWindowHandle windows[3];
    for (int i = 0; i < 3; ++i) {
      plugs[i] = Create(hosts[i]);
      editors[i] = MakeEditor(u"|^b^a" + std::u16string(1, char16_t(u'A' + i)));
      windows[i] = MakeHostWindow({700, 100 + 60 * i, 900, 150 + 60 * i});
      Show(*plugs[i], editors[i], windows[i]);
    }
    std::vector<int> alive{0, 1, 2};
    for (const int victim : order) {
      TVantorPlugBase* gone = plugs[victim].get();
      plugs[victim].reset();
      std::erase(alive, victim);
      EXPECT_EQ(std::count(PlugHelper().ShownEditors.begin(), PlugHelper().ShownEditors.end(), gone), 0);
      EXPECT_EQ(TakeFrameCallbacks(gone), 0);
      for (const int i : alive) {
        hosts[i].TakeHints();
        MoveMouseTo(ScreenPoint(editors[i].Knob, 5, 5));
        EXPECT_EQ(hosts[i].TakeHints(), THints{"^b^a" + std::string(1, char('A' + i))});
        MoveMouseTo(ScreenPoint(editors[i].Caption, 5, 5));
      }
    }
    EXPECT_TRUE(PlugHelper().ShownEditors.empty());
    TControl* last = Application().HintControl();
    MoveMouseTo(ScreenPoint(editors[order.front()].Knob, 5, 5));
    EXPECT_EQ(Application().HintControl(), last) << "no editor shown, no poll";
    for (const Platform::TWindowHandle window : windows) Backend->DestroyForeignWindow(window);
  }
}

// --- message 35

class EditorPictureMessageTest : public EditorMessagesTest {
 protected:
  static constexpr uint8_t Untouched = 0xA5;

  void SetUp() override {
    Plug = Create(Host);
    Editor = MakeEditor();
    Show(*Plug, Editor, HostWindow);
    Pump();
  }

  // Message 35 with a buffer for MaxWidth x MaxHeight pixels, filled with Untouched beforehand.
  TEditorPictureRecord Ask(int32_t maxWidth, int32_t maxHeight, int32_t outWidth = 0) {
    Pixels.assign(size_t(std::max(0, maxWidth)) * size_t(std::max(0, maxHeight)) * 3 + 16, Untouched);
    TEditorPictureRecord record{Pixels.data(), maxWidth, maxHeight, 0, outWidth, -7};
    EXPECT_EQ(SendMessage(*Plug, pmEditorPicture, 0, reinterpret_cast<intptr_t>(&record)), 0);
    return record;
  }
  bool BufferUntouched() const {
    return std::all_of(Pixels.begin(), Pixels.end(), [](uint8_t byte) { return byte == Untouched; });
  }
  // Every pixel of the picture against the screen's pixel of the panel, blue, green and red bytes, rows
  // bottom-up; nothing written beyond them.
  void ExpectScreenInPicture(int32_t width, int32_t height) const {
    for (int32_t y = 0; y < height; ++y) {
      const uint8_t* row = Pixels.data() + size_t(height - 1 - y) * size_t(width) * 3;
      for (int32_t x = 0; x < width; ++x) {
        const TPoint screen = ScreenPoint(Editor.Panel, x, y);
        const uint32_t pixel = Backend->ScreenPixel(screen.X, screen.Y);
        const uint32_t bytes = row[3 * x] | (row[3 * x + 1] << 8) | (row[3 * x + 2] << 16);
        ASSERT_EQ(bytes, pixel & 0xFFFFFF) << x << ", " << y;
      }
    }
    const size_t used = size_t(width) * size_t(height) * 3;
    EXPECT_TRUE(std::all_of(Pixels.begin() + used, Pixels.end(), [](uint8_t byte) { return byte == Untouched; }));
  }

  THostRecorder Host;
  TPlugPtr Plug;
  TSmallEditor Editor;
  std::vector<uint8_t> Pixels;
};

TEST_F(EditorPictureMessageTest, ThePictureIsWhatTheScreenShowsBottomUpInBlueGreenRed) {
  const TEditorPictureRecord record = Ask(500, 500);
  EXPECT_EQ(record.OutWidth, 120);
  EXPECT_EQ(record.OutHeight, 40);
  ExpectScreenInPicture(120, 40);
  EXPECT_EQ(Pixels[0], 0x3B) << "the bottom row comes first: blue";
  EXPECT_EQ(Pixels[1], 0x37);
  EXPECT_EQ(Pixels[2], 0x31);
}

TEST_F(EditorPictureMessageTest, TheMaximumClipsToTheLeftColumnsAndTopRows) {
  struct TCase {
    int32_t MaxWidth, MaxHeight, Width, Height;
  };
  for (const TCase& c : {TCase{100, 500, 100, 40}, TCase{500, 25, 120, 25}, TCase{15, 12, 15, 12}}) {
    const TEditorPictureRecord record = Ask(c.MaxWidth, c.MaxHeight);
    EXPECT_EQ(record.OutWidth, c.Width);
    EXPECT_EQ(record.OutHeight, c.Height);
    ExpectScreenInPicture(c.Width, c.Height);
  }
}

TEST_F(EditorPictureMessageTest, NothingHappensWhenThePictureIsThereOrThereIsNoEditorWindow) {
  TEditorPictureRecord record = Ask(500, 500, 33);
  EXPECT_EQ(record.OutWidth, 33);
  EXPECT_EQ(record.OutHeight, -7);
  EXPECT_TRUE(BufferUntouched());

  Plug->EditorHandle = 0;
  record = Ask(500, 500);
  EXPECT_EQ(record.OutWidth, 0);
  EXPECT_EQ(record.OutHeight, -7);
  EXPECT_TRUE(BufferUntouched());

  record = {nullptr, 500, 500, 0, 0, -7};
  Plug->EditorHandle = Editor.Panel->Handle();
  EXPECT_EQ(SendMessage(*Plug, pmEditorPicture, 0, reinterpret_cast<intptr_t>(&record)), 0);
  EXPECT_EQ(record.OutWidth, 0) << "without memory nothing is painted, and no size claims a picture";
  EXPECT_EQ(SendMessage(*Plug, pmEditorPicture, 0, 0), 0) << "no record at all";
}

// A maximum of 0 or less makes that side 0 (never negative) and nothing is written.
TEST_F(EditorPictureMessageTest, ZeroOrNegativeMaximaPaintNothing) {
  struct TCase {
    int32_t MaxWidth, MaxHeight, Width, Height;
  };
  for (const TCase& c : {TCase{0, 40, 0, 40}, TCase{-5, 40, 0, 40}, TCase{120, 0, 120, 0}, TCase{120, -1, 120, 0},
                         TCase{INT32_MIN, INT32_MIN, 0, 0}}) {
    const TEditorPictureRecord record = Ask(c.MaxWidth, c.MaxHeight);
    EXPECT_EQ(record.OutWidth, c.Width) << c.MaxWidth << " x " << c.MaxHeight;
    EXPECT_EQ(record.OutHeight, c.Height) << c.MaxWidth << " x " << c.MaxHeight;
    EXPECT_TRUE(BufferUntouched());
  }
}

// The editor's window may belong to a control that is not a quick one: its first windowed quick child is
// pictured then.
TEST_F(EditorPictureMessageTest, ThePictureOfAPlainWindowIsItsFirstQuickChild) {
  Plug->EditorHandle = Editor.Form->Handle();
  Editor.Panel->SetParentWindow(0);
  Editor.Panel->SetParent(Editor.Form);
  const TEditorPictureRecord record = Ask(500, 500);
  EXPECT_EQ(record.OutWidth, 120);
  EXPECT_EQ(record.OutHeight, 40);
}

}  // namespace
}  // namespace plugintest

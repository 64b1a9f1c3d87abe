/*
 * Plays pointer, key, touch and gesture input into a test backend and checks which control gets
 * it, in what order and with which shift state. A test injects events, lets ProcessMessages
 * deliver them, and then reads what the controls noted, often in the Log that the fixture shares
 * between them. The base fixture places a panel of a hidden form inside a host window, with two
 * overlapping windowless controls on it, and a derived one adds a popup menu. Tests advance the
 * backend's clock by hand, which decides what counts as a double click or a press-and-hold.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Cursor.h"
#include "platform/core/Input.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Touch.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "tests/platform/InputRecorder.h"
#include "tests/vcl/RecordingControl.h"
#include "tests/vcl/VclFixture.h"

namespace {

using Platform::TPoint;
using Platform::TPointerButton;
using Platform::TRect;
using vcltest::TRecordingControl;

// A panel that passes the key-downs it does not use on to its parent window, unchanged, as an embedded
// editor does with its host.
class TEmbeddedPanel : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  std::vector<uint16_t> KeysDown;
  std::u16string Typed;

 protected:
  void KeyDown(uint16_t& key, TShiftState shift) override {
    KeysDown.push_back(key);
    // Zero marks the key as used. WMKeyDown below sees it as a zero WParam and then keeps the
    // message from the parent window.
    if (key == vkReturn) key = 0;
    TCustomControl::KeyDown(key, shift);
  }
  void KeyPress(char16_t& key) override {
    Typed += key;
    TCustomControl::KeyPress(key);
  }
  void WMKeyDown(TMessage& message) override {
    // Handling may rewrite the message (a used key leaves a zero WParam), and the host must get
    // the platform's own codes, so the untouched copy is what goes on: kcLeft, where the panel saw
    // vkLeft.
    const TMessage original = message;
    TCustomControl::WMKeyDown(message);
    if (message.WParam != 0 && ParentWindow())
      Platform::SendWindowMessage(ParentWindow(), original.Id, original.WParam, original.LParam);
  }
};

// A windowed child whose hit test lets the pointer through to what lies beneath, or not.
class TGlass : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  bool Transparent = true;
  // Counts releases as well as presses, because WMMouseButton handles both; one click adds 2.
  int Presses = 0;

 protected:
  void WMHitTest(TMessage& message) override {
    if (Transparent) {
      message.Result = Platform::htTransparent;
    } else {
      TCustomControl::WMHitTest(message);
    }
  }
  void WMMouseButton(TMessage& message) override {
    ++Presses;
    TCustomControl::WMMouseButton(message);
  }
};

// The editor's situation: a hidden form whose panel lives in a window of another program, at
// (110, 110) on the screen, with two overlapping windowless controls, B in front of A.
class InputRoutingTest : public vcltest::TVclFixture {
 protected:
  InputRoutingTest() {
    Host.Watched = {Platform::msgKeyDown, Platform::msgKeyUp, Platform::msgChar};
    HostWindow = Host.Create(0, {100, 100, 500, 400});
    // The host begins at (100, 100) on the screen and the panel at (10, 10) within it, so panel
    // points are screen points less (110, 110).
    Panel->SetBounds(10, 10, 300, 200);
    Panel->SetParent(Form.get());
    // The panel is detached from the form before it gets the foreign parent window. The form stays
    // its owner, so the panel still goes with the form.
    Panel->SetParent(nullptr);
    Panel->SetParentWindow(HostWindow);
    // The two share the square from (20, 20) to (40, 40). B is added later and is therefore in
    // front there; its local (5, 5) is (25, 25) for A.
    A = Probe(u"A", {0, 0, 40, 40});
    B = Probe(u"B", {20, 20, 60, 60});
  }

  TRecordingControl* Probe(const char16_t* name, TRect bounds) {
    auto* probe = NewComponent<TRecordingControl>(Form.get(), &Log);
    probe->SetName(name);
    probe->SetBoundsRect(bounds);
    probe->SetParent(Panel);
    return probe;
  }
  // A point of a control on the screen.
  static TPoint At(const TControl* control, TPoint local) { return control->ClientToScreen(local); }
  void Click(TPointerButton button, TPoint screen) {
    Backend->InjectClick(button, screen);
    Platform::ProcessMessages();
    // The next press is not a double click.
    Backend->AdvanceClock(1000);
  }
  void Move(TPoint screen) {
    Backend->InjectMouseMove(screen);
    Platform::ProcessMessages();
  }

  // Declared before Form, so it is destroyed after the form and the panel inside the host window.
  platformtest::TInputRecorder Host;
  Platform::TWindowHandle HostWindow = 0;
  TOwned<TForm> Form = NewRootComponent<TForm>();
  // Initialised after Form, whose pointer it takes as owner; the order of these members matters.
  TEmbeddedPanel* Panel = NewComponent<TEmbeddedPanel>(Form.get());
  std::vector<std::u16string> Log;
  TRecordingControl* A = nullptr;
  TRecordingControl* B = nullptr;
};

TEST_F(InputRoutingTest, APressAtAScreenPointReachesTheFrontMostControlUnderIt) {
  ASSERT_EQ(Platform::WindowParent(Panel->Handle()), HostWindow);
  Click(Platform::pbLeft, At(B, {5, 5}));
  // The pointer moves there first.
  EXPECT_EQ(Log, (std::vector<std::u16string>{u"B enter", u"B move 5,5", u"B down 5,5", u"B up 5,5", u"B click"}));
  EXPECT_EQ(B->LastShift, 0u);
}

TEST_F(InputRoutingTest, WhatTheHitTestPassesThroughLetsThePressReachTheControlBehind) {
  auto* glass = NewComponent<TGlass>(Form.get());
  // Covers the panel's (20, 20) to (50, 50), so it lies over the tested point, B's (5, 5).
  glass->SetBounds(20, 20, 30, 30);
  glass->SetVisible(false);
  glass->SetParent(Panel);
  struct TCase {
    const char* Name;
    std::function<void()> Setup;
    const char16_t* Pressed;  // null: the glass took the press
  };
  // The click is at the panel's (25, 25) in each case. With B disabled or not solid it falls
  // through to A, whose local point is (25, 25) since A starts at the panel's origin.
  const TCase cases[] = {
      {"B in front", [] {}, u"B down 5,5"},
      {"B disabled", [&] { B->SetEnabled(false); }, u"A down 25,25"},
      {"B not solid", [&] { B->Solid = false; }, u"A down 25,25"},
      {"transparent window over B", [&] { glass->SetVisible(true); }, u"B down 5,5"},
      {"solid window over B",
       [&] {
         glass->Transparent = false;
         glass->SetVisible(true);
       },
       nullptr},
  };
  for (const TCase& c : cases) {
    // Back to the starting state, so that no case inherits what the one before it changed.
    B->SetEnabled(true);
    B->Solid = true;
    glass->Transparent = true;
    glass->SetVisible(false);
    c.Setup();
    Log.clear();
    glass->Presses = 0;
    Click(Platform::pbLeft, At(B, {5, 5}));
    if (c.Pressed) {
      EXPECT_NE(std::find(Log.begin(), Log.end(), c.Pressed), Log.end()) << c.Name;
      EXPECT_EQ(glass->Presses, 0) << c.Name;
    } else {
      EXPECT_EQ(glass->Presses, 2) << c.Name;
    }
  }
}

TEST_F(InputRoutingTest, EveryButtonReachesTheControlAsItsMouseButton) {
  const std::pair<TPointerButton, TMouseButton> cases[] = {{Platform::pbLeft, mbLeft},
                                                           {Platform::pbRight, mbRight},
                                                           {Platform::pbMiddle, mbMiddle},
                                                           {Platform::pbExtra1, mbX1},
                                                           {Platform::pbExtra2, mbX2}};
  for (const auto& [pointer, button] : cases) {
    B->DownButtons.clear();
    Click(pointer, At(B, {5, 5}));
    EXPECT_EQ(B->DownButtons, (std::vector<TMouseButton>{button})) << pointer;
    EXPECT_EQ(GetCaptureControl(), nullptr) << pointer;
  }
}

TEST_F(InputRoutingTest, TheControlUnderAPressDecidesWhetherItActivatesTheWindow) {
  struct TActivation {
    TMouseActivate Answer;
    void Ask(TObject*, TMouseButton, TShiftState, int32_t, int32_t, int32_t, TMouseActivate& answer) {
      answer = Answer;
    }
  } activation{maNoActivateAndEat};
  B->OnMouseActivate = TMouseActivateEvent::Of<&TActivation::Ask>(&activation);
  Click(Platform::pbLeft, At(B, {5, 5}));
  EXPECT_EQ(Platform::ActiveWindow(), 0);
  EXPECT_TRUE(B->DownButtons.empty()) << "the press was eaten";
  activation.Answer = maDefault;
  Click(Platform::pbLeft, At(B, {5, 5}));
  // The window activated is the top-level host, not the panel's own window in it.
  EXPECT_EQ(Platform::ActiveWindow(), HostWindow);
  EXPECT_EQ(B->DownButtons.size(), 1u);
}

TEST_F(InputRoutingTest, TheCaptureKeepsThePressedControlWhenThePointerLeavesIt) {
  Backend->InjectMouseDown(Platform::pbLeft, At(A, {5, 5}));
  Platform::ProcessMessages();
  EXPECT_EQ(GetCaptureControl(), A);
  // A and B have no windows of their own, so the platform's capture is held by the panel's window
  // while the class library remembers the control.
  EXPECT_EQ(Platform::MouseCaptureWindow(), Panel->Handle());
  Move({700, 600});  // outside the panel and the host
  // The screen point (700, 600) less the panel's origin (110, 110) gives (590, 490), and A starts
  // at the panel's origin.
  EXPECT_EQ(Log.back(), u"A move 590,490");
  EXPECT_EQ(A->LastShift, uint32_t{ssLeft});
  Backend->InjectMouseUp(Platform::pbLeft, {700, 600});
  Platform::ProcessMessages();
  EXPECT_EQ(GetCaptureControl(), nullptr);
  EXPECT_EQ(Platform::MouseCaptureWindow(), 0);
  // Released outside: no click, and only now is A left.
  EXPECT_EQ(Log, (std::vector<std::u16string>{u"A enter", u"A move 5,5", u"A down 5,5", u"A move 590,490",
                                              u"A up 590,490", u"A leave"}));
}

TEST_F(InputRoutingTest, ThePlatformTakingTheCaptureAwayEndsTheControlsCapture) {
  Backend->InjectMouseDown(Platform::pbLeft, At(A, {5, 5}));
  Platform::ProcessMessages();
  // The platform's capture is moved without going through the class library, which has to notice
  // the loss itself. The release that follows is not A's any more, which leaves the press as its
  // last entry.
  Platform::SetMouseCapture(HostWindow);
  EXPECT_EQ(GetCaptureControl(), nullptr);
  Backend->InjectMouseUp(Platform::pbLeft, At(A, {5, 5}));
  Platform::ProcessMessages();
  EXPECT_EQ(Log.back(), u"A down 5,5");
}

TEST_F(InputRoutingTest, MovingAcrossControlsGivesEnterAndLeaveInOrder) {
  Move(At(A, {5, 5}));
  // The panel's (30, 30) lies in both controls, and the front one, B, gets the move.
  Move(At(B, {10, 10}));
  Move(At(Panel, {100, 100}));
  Move(At(A, {1, 1}));
  Move({50, 50});  // off the host
  EXPECT_EQ(Log, (std::vector<std::u16string>{u"A enter", u"A move 5,5", u"A leave", u"B enter", u"B move 10,10",
                                              u"B leave", u"A enter", u"A move 1,1", u"A leave"}));
  EXPECT_EQ(GetMouseControl(), nullptr);
}

// A fresh control takes double clicks without asking; the cases run in order on the same control.
TEST_F(InputRoutingTest, ADoubleClickReachesOnlyAControlThatTakesDoubleClicks) {
  struct TCase {
    const char* Style;
    std::function<TControlStyle(TControlStyle)> Change;
    bool Takes;
  };
  const TCase cases[] = {
      {"as made", [](TControlStyle style) { return style; }, true},
      {"without csDoubleClicks", [](TControlStyle style) { return style & ~csDoubleClicks; }, false},
      {"with csDoubleClicks", [](TControlStyle style) { return style | csDoubleClicks; }, true},
  };
  for (const TCase& c : cases) {
    Log.clear();
    B->DownShifts.clear();
    B->SetControlStyle(c.Change(B->ControlStyle()));
    // The clock is not advanced between the two clicks, so the second press comes soon enough to
    // be a double click.
    Backend->InjectClick(Platform::pbLeft, At(B, {5, 5}));
    Backend->InjectClick(Platform::pbLeft, At(B, {5, 5}));
    Platform::ProcessMessages();
    // Keeps the next case's first press from being joined to this pair.
    Backend->AdvanceClock(1000);
    const bool doubled = std::find(Log.begin(), Log.end(), u"B double click") != Log.end();
    EXPECT_EQ(doubled, c.Takes) << c.Style;
    // The second press arrives either way; ssDouble is added to it only for a control that takes
    // double clicks.
    const TShiftState second = c.Takes ? ssLeft | ssDouble : ssLeft;
    EXPECT_EQ(B->DownShifts, (std::vector<TShiftState>{ssLeft, second})) << c.Style;
  }
}

TEST_F(InputRoutingTest, TheCursorOfTheControlUnderThePointerIsShownAndFollowsItsChanges) {
  B->SetCursor(crHandPoint);
  Move(At(B, {5, 5}));
  EXPECT_EQ(Platform::CursorShape(), Platform::scHand);
  Move(At(A, {2, 2}));
  EXPECT_EQ(Platform::CursorShape(), Platform::scArrow);
  A->SetCursor(crIBeam);
  EXPECT_EQ(Platform::CursorShape(), Platform::scIBeam) << "at once, under the pointer";
  B->SetCursor(crCross);
  EXPECT_EQ(Platform::CursorShape(), Platform::scIBeam) << "not under the pointer";
  // The control holding the capture shows its cursor wherever the pointer is.
  Backend->InjectMouseDown(Platform::pbLeft, At(B, {5, 5}));
  // The press injected above is still waiting; Move delivers it first, so B has the capture by the
  // time the pointer is outside.
  Move({700, 600});
  B->SetCursor(crSizeAll);
  EXPECT_EQ(Platform::CursorShape(), Platform::scSizeAll);
  A->SetCursor(crNo);
  EXPECT_EQ(Platform::CursorShape(), Platform::scSizeAll);
  Backend->InjectMouseUp(Platform::pbLeft, {700, 600});
  Platform::ProcessMessages();
  // The screen's cursor overrides the controls' own: A still has crNo, yet scWait is shown.
  Screen().Cursor = crHourGlass;
  Move(At(A, {3, 3}));
  EXPECT_EQ(Platform::CursorShape(), Platform::scWait);
}

class TMenuHost : public TObject {
 public:
  std::vector<std::u16string> Log;
  TPopupMenu* Menu = nullptr;
  // The name of the control the menu opened for is read from the menu, so Menu must be set before
  // a popup; the question mark stands for no control.
  void Popped(TObject*) {
    const TComponent* component = Menu->PopupComponent();
    Log.push_back(u"popup for " + (component ? component->Name() : u"?"));
  }
  void Clicked(TObject* sender) { Log.push_back(u"click " + static_cast<TMenuItem*>(sender)->Caption); }
};

class PopupRoutingTest : public InputRoutingTest {
 protected:
  // The base constructor has run by now, so Panel and B exist. The separator between Reset and
  // Learn gives the keyboard something to skip.
  PopupRoutingTest() {
    Host.Menu = Menu;
    Menu->OnPopup = TNotifyEvent::Of<&TMenuHost::Popped>(&Host);
    for (const char16_t* caption : {u"&Reset", u"-", u"Learn"}) {
      auto* item = NewComponent<TMenuItem>(Menu->Items());
      item->Caption = caption;
      item->OnClick = TNotifyEvent::Of<&TMenuHost::Clicked>(&Host);
      Menu->Items()->Add(item);
    }
    B->SetPopupMenu(Menu);
  }
  void Key(uint32_t key) {
    Backend->InjectKeyDown(key);
    Backend->InjectKeyUp(key);
    Platform::ProcessMessages();
  }

  // Hides the base fixture's Host, the input recorder; in this class and its tests Host means the
  // menu's log.
  TMenuHost Host;
  TPopupMenu* Menu = NewComponent<TPopupMenu>(Form.get());
};

TEST_F(PopupRoutingTest, ARightClickOpensTheMenuAndKeysChooseAnItem) {
  // Gives the focus a known place to return to once the menu has closed.
  Panel->SetFocus();
  Click(Platform::pbRight, At(B, {5, 5}));
  ASSERT_TRUE(Menu->IsOpen());
  EXPECT_EQ(Menu->PopupComponent(), B);
  EXPECT_EQ(Menu->PopupPoint(), At(B, {5, 5}));
  EXPECT_EQ(Platform::FocusWindow(), ActiveMenuWindow()->Handle());
  // Nothing is selected when the menu opens, so the first Down lands on &Reset.
  Key(Platform::kcDown);
  Key(Platform::kcDown);  // over the separator
  Key(Platform::kcEnter);
  EXPECT_FALSE(Menu->IsOpen());
  EXPECT_EQ(Host.Log, (std::vector<std::u16string>{u"popup for B", u"click Learn"}));
  EXPECT_EQ(Platform::FocusWindow(), Panel->Handle()) << "the focus comes back";
  EXPECT_EQ(Platform::MouseCaptureWindow(), 0);
}

TEST_F(PopupRoutingTest, AClickOnTheMenuChoosesTheItemUnderItAndAClickOutsideClosesIt) {
  Click(Platform::pbRight, At(B, {5, 5}));
  ASSERT_TRUE(Menu->IsOpen());
  // Row bounds are screen coordinates, so the click five pixels inside the corner can use them as
  // they are.
  const TRect reset = ActiveMenuWindow()->RowBounds(0);
  Click(Platform::pbLeft, {reset.Left + 5, reset.Top + 5});
  EXPECT_FALSE(Menu->IsOpen());
  Click(Platform::pbRight, At(B, {5, 5}));
  ASSERT_TRUE(Menu->IsOpen());
  Log.clear();
  // The closing click, right on B again, is the menu's: it neither reaches B nor opens the menu again.
  Backend->InjectMouseDown(Platform::pbRight, At(B, {2, 2}));
  Platform::ProcessMessages();
  // Press and release are sent separately to see the state between them: the menu's window is
  // already hidden though the release is still to come.
  EXPECT_FALSE(Platform::IsWindowShowing(ActiveMenuWindow()->Handle())) << "hidden at the press";
  Backend->InjectMouseUp(Platform::pbRight, At(B, {2, 2}));
  Platform::ProcessMessages();
  EXPECT_FALSE(Menu->IsOpen());
  // A third popup entry would mean that the closing click had opened the menu again.
  EXPECT_EQ(Host.Log, (std::vector<std::u16string>{u"popup for B", u"click &Reset", u"popup for B"}));
  EXPECT_EQ(std::count(Log.begin(), Log.end(), u"B down 2,2"), 0);
  EXPECT_EQ(std::count(Log.begin(), Log.end(), u"B up 2,2"), 0);
}

TEST_F(PopupRoutingTest, TheContextMenuKeyOpensTheMenuOfTheFocusedControl) {
  Panel->SetPopupMenu(Menu);
  Panel->SetFocus();
  Key(Platform::kcMenu);
  ASSERT_TRUE(Menu->IsOpen());
  // The key has no pointer position of its own, so the menu opens at the middle of the focused
  // control: 300 by 200 gives (150, 100).
  EXPECT_EQ(Menu->PopupComponent(), Panel);
  EXPECT_EQ(Menu->PopupPoint(), At(Panel, {150, 100}));
}

TEST_F(InputRoutingTest, KeysReachTheFocusedControlAndUnusedOnesGoOnToTheParentWindow) {
  Panel->SetFocus();
  EXPECT_TRUE(Panel->Focused());
  EXPECT_EQ(Platform::FocusWindow(), Panel->Handle());
  Backend->InjectKeyDown('Q', u'q');
  Backend->InjectKeyDown(Platform::kcEnter);
  Backend->InjectKeyDown(Platform::kcLeft);
  Platform::ProcessMessages();
  EXPECT_EQ(Panel->KeysDown, (std::vector<uint16_t>{'Q', vkReturn, vkLeft}));
  EXPECT_EQ(Panel->Typed, u"q");
  // Enter was used; the others reach the host as the platform sent them.
  const std::vector<Platform::TMessage> forwarded = Host.Of(Platform::msgKeyDown);
  ASSERT_EQ(forwarded.size(), 2u);
  EXPECT_EQ(forwarded[0].WParam, 'Q');
  EXPECT_EQ(forwarded[1].WParam, Platform::kcLeft);
  EXPECT_EQ(Platform::UnpackKeyInfo(forwarded[1].LParam), (Platform::TKeyInfo{1, false, false, false}));
}

// Digits keep their value, the function keys keep their offset from the first one up to the
// twelfth, and keys without a counterpart, such as the one after that or a mouse button, give 0.
TEST(KeyCodes, PlatformKeysMapToTheClassLibrarysCodes) {
  const std::pair<uint32_t, uint16_t> cases[] = {
      {'7', '7'},
      {Platform::kcEscape, vkEscape},
      {Platform::kcPageDown, vkPageDown},
      {Platform::kcF1 + 4, vkF1 + 4},
      {Platform::kcF1 + 11, vkF1 + 11},
      {Platform::kcMenu, vkContextMenu},
      {Platform::kcControl, vkControl},
      {Platform::kcF1 + 12, 0},
      {Platform::kcLeftButton, 0},
  };
  for (const auto& [platform, code] : cases) EXPECT_EQ(KeyCodeOfPlatformKey(platform), code) << platform;
}

// A form that takes Tab for its navigation and previews the keys of its controls.
class TNavigatingForm : public TForm {
 public:
  using TForm::TForm;
  std::vector<uint16_t> Previewed;
  int DialogKeys = 0;

  // Called for keys of the form's controls when KeyPreview is on. Zeroing P here uses it up before
  // the control with the focus can see it.
  void KeyDown(uint16_t& key, TShiftState shift) override {
    Previewed.push_back(key);
    if (key == 'P') key = 0;
    TForm::KeyDown(key, shift);
  }

 protected:
  void CMDialogKey(TMessage& message) override {
    // A nonzero Result tells the sender that the form took the key. Leaving it untouched lets P
    // and Q go on as ordinary keys.
    if (message.WParam != vkTab) return;
    ++DialogKeys;
    message.Result = 1;
  }
};

TEST_F(InputRoutingTest, TheFormTakesDialogKeysFirstAndPreviewsTheOthers) {
  auto form = NewRootComponent<TNavigatingForm>();
  form->KeyPreview = true;
  auto* edit = NewComponent<TEmbeddedPanel>(form.get());
  edit->SetBounds(0, 0, 50, 50);
  edit->SetParent(form.get());
  form->Show();
  edit->SetFocus();
  for (uint32_t key : {uint32_t{Platform::kcTab}, uint32_t{'P'}, uint32_t{'Q'}}) Backend->InjectKeyDown(key);
  Platform::ProcessMessages();
  EXPECT_EQ(form->DialogKeys, 1);
  EXPECT_EQ(form->Previewed, (std::vector<uint16_t>{'P', 'Q'}));
  EXPECT_EQ(edit->KeysDown, (std::vector<uint16_t>{'Q'}));
}

// Takes the cn key messages as one unbroken range, from cnKeyDown to cnUniChar.
bool IsReflectedKey(uint32_t id) { return id >= cnKeyDown && id <= cnUniChar; }

// A key and what its window learnt of it: the message, its parameters and where the focus was.
struct TKeyNote {
  Platform::TWindowHandle Window;
  uint32_t Id;
  int64_t WParam, LParam;
  Platform::TWindowHandle Focus;
  friend bool operator==(const TKeyNote&, const TKeyNote&) = default;
  // GoogleTest finds this by argument-dependent lookup and prints notes readably when two logs
  // differ.
  friend void PrintTo(const TKeyNote& n, std::ostream* out) {
    *out << "{window " << n.Window << ", id 0x" << std::hex << n.Id << std::dec << ", w " << n.WParam << ", l "
         << n.LParam << ", focus " << n.Focus << "}";
  }
};

void NoteKey(std::vector<TKeyNote>& log, const Platform::TMessage& m) {
  // Notes a key message whether it is reflected or delivered directly, and reads the focus at that
  // moment, since it may have moved before the test looks.
  if (IsReflectedKey(m.Id) || ReflectedKeyMessage(m.Id))
    log.push_back({m.Window, m.Id, m.WParam, m.LParam, Platform::FocusWindow()});
}

// A windowed control that notes the keys and reflected keys its window gets.
class TKeyLog : public TCustomControl {
 public:
  TKeyLog(TComponent* owner, std::vector<TKeyNote>* log) : TCustomControl(owner), Log(log) {}
  // Not owned. In the capture test the form and the control write to the same log, which makes the
  // order between their windows visible.
  std::vector<TKeyNote>* Log;

  void WndProc(TMessage& message) override {
    NoteKey(*Log, message);
    TCustomControl::WndProc(message);
  }
};

// A form that hands the reflected keys it gets to the platform control that has the focus, when that is
// not the form itself, as an editor's form does; it navigates with Tab.
class THandingForm : public TForm {
 public:
  THandingForm(TComponent* owner, std::vector<TKeyNote>* log) : TForm(owner), Log(log) {}
  std::vector<TKeyNote>* Log;

  void WndProc(TMessage& message) override {
    NoteKey(*Log, message);
    const Platform::TWindowHandle focus = Platform::FocusWindow();
    // Three conditions: a reflected key, a focus outside the form's own window, since sending to
    // itself would come back here without end, and a focus window that belongs to a control of the
    // class library.
    if (IsReflectedKey(message.Id) && focus != Handle() && FindControl(focus)) {
      message.Result = Platform::SendWindowMessage(focus, message.Id, message.WParam, message.LParam);
      // A nonzero result means the control took the key; otherwise the form handles it as usual.
      if (message.Result != 0) return;
    }
    TForm::WndProc(message);
  }

 protected:
  void CMDialogKey(TMessage& message) override { message.Result = message.WParam == vkTab ? 1 : 0; }
};

// While the form holds the mouse capture a key is reflected to the form, though another of its controls has
// the focus; the form hands it there, and that control sees the key first.
TEST_F(InputRoutingTest, AKeyIsReflectedToTheWindowHoldingTheCaptureAndHandedToTheFocusedControl) {
  std::vector<TKeyNote> log;
  auto form = NewRootComponent<THandingForm>(&log);
  auto* edit = NewComponent<TKeyLog>(form.get(), &log);
  edit->SetBounds(0, 0, 50, 50);
  edit->SetParent(form.get());
  form->Show();
  edit->SetFocus();
  SetCaptureControl(form.get());
  ASSERT_EQ(Platform::MouseCaptureWindow(), form->Handle());
  Backend->InjectKeyDown('Q', u'q');
  Backend->InjectKeyDown(Platform::kcTab);
  Platform::ProcessMessages();
  // Ends the capture before the form that holds it is destroyed.
  SetCaptureControl(nullptr);
  const Platform::TWindowHandle f = form->Handle(), e = edit->Handle();
  const int64_t press = Platform::PackKeyInfo({});
  // Q takes three steps: reflected to the form, handed to edit, then delivered to edit, since
  // neither took it. Its character does the same, and Tab ends after the first two.
  EXPECT_EQ(log, (std::vector<TKeyNote>{{f, cnKeyDown, 'Q', press, e},
                                        {e, cnKeyDown, 'Q', press, e},
                                        {e, Platform::msgKeyDown, 'Q', press, e},
                                        {f, cnChar, u'q', press, e},
                                        {e, cnChar, u'q', press, e},
                                        {e, Platform::msgChar, u'q', press, e},
                                        {f, cnKeyDown, Platform::kcTab, press, e},
                                        {e, cnKeyDown, Platform::kcTab, press, e}}))
      << "Tab, taken by the form's navigation through the control, is never delivered";
}

// Without a capture a key is reflected to the focused control's window; from a window of no control, to the
// nearest control's window above it. Dead characters and input-method characters are reflected as well.
TEST_F(InputRoutingTest, AKeyIsReflectedFromTheWindowItIsForToTheNearestControlsWindow) {
  std::vector<TKeyNote> log;
  auto* edit = NewComponent<TKeyLog>(Form.get(), &log);
  edit->SetBounds(100, 100, 50, 50);
  edit->SetParent(Panel);
  platformtest::TInputRecorder plain;
  // A window made by the recorder inside edit's window, with no control behind it, so a key for it
  // has to look upward to find one.
  const Platform::TWindowHandle plainWindow = plain.Create(edit->Handle(), {0, 0, 10, 10});
  const Platform::TWindowHandle e = edit->Handle();
  const int64_t press = Platform::PackKeyInfo({});
  edit->SetFocus();
  Backend->InjectDeadKeyDown('6', u'^');
  // A character without a key press, so no key-down is noted for it.
  Backend->InjectUnicodeCharacter(U'\U0001F3B8');
  Platform::ProcessMessages();
  // Moved through the platform, since no control stands for this window that could take SetFocus.
  Platform::SetFocusWindow(plainWindow);
  Backend->InjectKeyDown('W');
  Platform::ProcessMessages();
  EXPECT_EQ(log, (std::vector<TKeyNote>{{e, cnKeyDown, '6', press, e},
                                        {e, Platform::msgKeyDown, '6', press, e},
                                        {e, cnDeadChar, u'^', press, e},
                                        {e, Platform::msgDeadChar, u'^', press, e},
                                        {e, cnUniChar, 0x1F3B8, press, e},
                                        {e, Platform::msgUnicodeChar, 0x1F3B8, press, e},
                                        {e, cnKeyDown, 'W', press, plainWindow}}));
  EXPECT_EQ(plain.Of(Platform::msgKeyDown).size(), 1u) << "the key itself goes where it was for";
  Platform::DestroyWindowHandle(plainWindow);
}

TEST_F(InputRoutingTest, TheShiftStateOfAKeyComesWithIt) {
  TShiftState seen = 0;
  struct TWatcher {
    TShiftState* Seen;
    void KeyDown(TObject*, uint16_t&, TShiftState shift) { *Seen = shift; }
  } watcher{&seen};
  Panel->OnKeyDown = TKeyEvent::Of<&TWatcher::KeyDown>(&watcher);
  Panel->SetFocus();
  // Neither key is released, so both still count as held when X comes.
  Backend->InjectKeyDown(Platform::kcShift);
  Backend->InjectKeyDown(Platform::kcAlt);
  Platform::ProcessMessages();
  Backend->InjectKeyDown('X');
  Platform::ProcessMessages();
  EXPECT_EQ(seen, uint32_t{ssShift | ssAlt});
  EXPECT_EQ(Panel->KeysDown, (std::vector<uint16_t>{vkShift, vkAlt, 'X'}));
}

TEST_F(InputRoutingTest, TheFocusMovesBetweenWindowsWithEnterAndExit) {
  struct TFocusLog {
    std::vector<std::u16string> Log;
    void Entered(TObject* sender) { Log.push_back(u"enter " + static_cast<TComponent*>(sender)->Name()); }
    void Left(TObject* sender) { Log.push_back(u"exit " + static_cast<TComponent*>(sender)->Name()); }
  } focus;
  auto* inner = NewComponent<TCustomControl>(Form.get());
  inner->SetName(u"Inner");
  inner->SetBounds(200, 100, 50, 50);
  inner->SetParent(Panel);
  Panel->SetName(u"Panel");
  for (TWinControl* control : {static_cast<TWinControl*>(Panel), static_cast<TWinControl*>(inner)}) {
    control->OnEnter = TNotifyEvent::Of<&TFocusLog::Entered>(&focus);
    control->OnExit = TNotifyEvent::Of<&TFocusLog::Left>(&focus);
  }
  Panel->SetFocus();
  inner->SetFocus();
  EXPECT_TRUE(inner->Focused());
  EXPECT_FALSE(Panel->Focused());
  EXPECT_EQ(focus.Log, (std::vector<std::u16string>{u"enter Panel", u"exit Panel", u"enter Inner"}));
}

TEST_F(InputRoutingTest, TheWheelReachesTheControlUnderThePointerAndClimbsWhenUnused) {
  bool panelTook = false;
  struct TWheel {
    bool* Took;
    std::vector<int32_t> Deltas;
    void Wheel(TObject*, TShiftState, int32_t delta, TPoint, bool& handled) {
      Deltas.push_back(delta);
      *Took = handled = true;
    }
  } wheel{&panelTook, {}};
  Panel->OnMouseWheel = TMouseWheelEvent::Of<&TWheel::Wheel>(&wheel);
  Move(At(B, {5, 5}));
  // One notch is 120. B takes the wheel as made, so the turn stops there and the panel hears
  // nothing.
  Backend->InjectWheel(Platform::WheelNotch);
  Platform::ProcessMessages();
  EXPECT_EQ(Log.back(), u"B wheel 120");
  EXPECT_FALSE(panelTook);
  // Now B sees the turn but does not use it, so it climbs to the panel. The second turn is also
  // backwards and horizontal, which the sign and ssHorizontal show.
  B->TakesWheel = false;
  Backend->InjectWheel(-Platform::WheelNotch, true);
  Platform::ProcessMessages();
  EXPECT_EQ(Log.back(), u"B wheel -120");
  EXPECT_EQ(B->LastShift & ssHorizontal, uint32_t{ssHorizontal});
  EXPECT_EQ(wheel.Deltas, (std::vector<int32_t>{-120}));
}

TEST_F(InputRoutingTest, TouchContactsReachTheControlThatTakesTouchesAsDoTouch) {
  // The style alone makes the panel's window a touch window, B having none of its own, and taking
  // it away at the end undoes that.
  B->SetControlStyle(B->ControlStyle() | csTouch);
  EXPECT_TRUE(Platform::IsTouchWindow(Panel->Handle()));
  const TPoint onB = At(B, {30, 30});
  const TPoint onA = At(A, {5, 5});
  // Contacts are given in hundredths of a pixel. The extra 50 is half a pixel across, so 160
  // becomes 16050 and must still arrive as 160.
  auto hundredths = [](TPoint p) { return TPoint{p.X * 100 + 50, p.Y * 100}; };
  // Contact 2 lands on A, which does not take touches, so nothing about it appears in the log.
  Backend->InjectTouch({{1, hundredths(onB), Platform::tfDown, {}}, {2, hundredths(onA), Platform::tfDown, {}}});
  Platform::ProcessMessages();
  Backend->InjectTouch({{1, hundredths({onB.X + 100, onB.Y}), Platform::tfMove, {}}});  // off B: still B's
  Backend->InjectTouch({{1, hundredths({onB.X + 100, onB.Y}), Platform::tfUp, {}}});
  Platform::ProcessMessages();
  // The first finger acts as the mouse too, after each touch message, marked as touch input: a control that
  // takes touches itself tells those mouse events by ssTouch and can leave them alone.
  EXPECT_EQ(Log, (std::vector<std::u16string>{u"B touch 1", u"B enter", u"B move 30,30", u"B touch 1", u"B down 30,30",
                                              u"B move 130,30", u"B touch 1", u"B up 130,30"}));
  EXPECT_EQ(B->DownShifts, (std::vector<TShiftState>{ssLeft | ssTouch}));
  EXPECT_EQ(B->LastShift, uint32_t{ssTouch});
  ASSERT_EQ(B->Touches.size(), 3u);
  EXPECT_EQ(B->Touches[0].Location, onB);
  EXPECT_EQ(B->Touches[0].Flags, uint32_t{Platform::tfDown | Platform::tfPrimary});
  EXPECT_EQ(B->Touches[2].Location, (TPoint{onB.X + 100, onB.Y}));
  EXPECT_EQ(B->Touches[2].Flags & Platform::tfUp, uint32_t{Platform::tfUp});
  B->SetControlStyle(B->ControlStyle() & ~csTouch);
  EXPECT_FALSE(Platform::IsTouchWindow(Panel->Handle()));
}

// A finger resting on a control for the press-and-hold time reaches it, when lifted, as a right press marked
// as touch input, whether or not the control takes touches itself, and the popup is asked for there.
TEST_F(InputRoutingTest, PressAndHoldReachesAControlAsATouchMarkedRightPress) {
  // B alone takes touches, so the loop covers a control of either kind.
  B->SetControlStyle(B->ControlStyle() | csTouch);
  struct TPopups {
    std::vector<std::u16string>* Log;
    void Asked(TObject* sender, TPoint, bool&) { Log->push_back(static_cast<TComponent*>(sender)->Name() + u" popup"); }
  } popups{&Log};
  for (TRecordingControl* control : {A, B}) {
    control->OnContextPopup = TContextPopupEvent::Of<&TPopups::Asked>(&popups);
    const TPoint at = At(control, {10, 10});
    Backend->InjectTouch({{7, {at.X * 100, at.Y * 100}, Platform::tfDown, {}}});
    // The clock is moved by exactly the hold time the system reports, between finger down and
    // finger up.
    Backend->AdvanceClock(Backend->SystemFacts().PressAndHoldTime);
    Backend->InjectTouch({{7, {at.X * 100, at.Y * 100}, Platform::tfUp, {}}});
    Platform::ProcessMessages();
    Backend->AdvanceClock(1000);
    ASSERT_EQ(control->DownButtons, (std::vector<TMouseButton>{mbRight})) << (control == A ? "A" : "B");
    EXPECT_EQ(control->DownShifts[0], ssRight | ssTouch) << (control == A ? "A" : "B");
    EXPECT_EQ(control->DownExtraInfo[0] & 0xFFFFFF80, 0xFF515780u) << (control == A ? "A" : "B");
    EXPECT_EQ(Log.back(), control->Name() + u" popup");
  }
}

// Stands for a touch engine: it claims the window it is told to and notes every window it is asked about.
struct TTouchEngineStandIn {
  TWinControl* Handled = nullptr;
  std::vector<TWinControl*> Asked;
  bool HandlesWindow(TWinControl* window) {
    Asked.push_back(window);
    return window == Handled;
  }
};

TEST_F(InputRoutingTest, AWindowATouchEngineHandlesGetsNoContactsFromTheClassLibrary) {
  B->SetControlStyle(B->ControlStyle() | csTouch);
  TTouchEngineStandIn engine;
  SetTouchEngineHook(TTouchEngineHook::Of<&TTouchEngineStandIn::HandlesWindow>(&engine));
  // Takes the hook away even if the test ends early. Without that it would go on pointing at
  // engine, a local that is gone by then.
  struct TTakenBack {
    ~TTakenBack() { SetTouchEngineHook({}); }
  } takenBack;
  const TPoint onB = At(B, {30, 30});
  auto tap = [&](uint32_t id) {
    for (const uint32_t flags : {uint32_t{Platform::tfDown}, uint32_t{Platform::tfUp}}) {
      Backend->InjectTouch({{id, {onB.X * 100, onB.Y * 100}, flags, {}}});
      Platform::ProcessMessages();
    }
  };
  // Hook set but nothing claimed, then the panel claimed, then no hook: contacts 1 and 3 reach B
  // with a down and an up, 2 does not.
  tap(1);
  engine.Handled = Panel;
  tap(2);
  SetTouchEngineHook({});
  tap(3);
  std::vector<uint32_t> ids;
  for (const TTouchPoint& point : B->Touches) ids.push_back(point.Id);
  EXPECT_EQ(ids, (std::vector<uint32_t>{1, 1, 3, 3})) << "the engine's window is left to the engine";
  // Asked once per touch message: a down and an up for taps 1 and 2, none after the hook was
  // removed.
  EXPECT_EQ(engine.Asked, (std::vector<TWinControl*>(4, Panel)));
  EXPECT_TRUE(DispatchedTouchPoints().empty()) << "outside a DoTouch";
}

TEST_F(InputRoutingTest, AGestureReachesTheControlThatAsksForIt) {
  B->Touch()->InteractiveGestures = igZoom;
  const TPoint onB = At(B, {30, 30});
  Backend->InjectGesture({Platform::giZoom, Platform::gfBegin, onB, 10, 0});
  Backend->InjectGesture({Platform::giZoom, Platform::gfEnd, onB, 40, 0});
  Platform::ProcessMessages();
  ASSERT_EQ(B->Gestures.size(), 2u);
  // The injected location is a screen point; the control gets it in its own coordinates.
  EXPECT_EQ(B->Gestures[0].Location, (TPoint{30, 30}));
  EXPECT_EQ(B->Gestures[1].Distance, 40);
  EXPECT_EQ(B->Gestures[1].Flags, uint32_t{Platform::gfEnd});
  // The window asked for zoom only, so a rotation never comes.
  EXPECT_FALSE(Platform::IsGestureWanted(Panel->Handle(), Platform::giRotate));
  Backend->InjectGesture({Platform::giRotate, Platform::gfBegin, onB, 0, 0.5});
  Platform::ProcessMessages();
  EXPECT_EQ(B->Gestures.size(), 2u);
}

TEST_F(InputRoutingTest, ScreenMonitorsAreThePlatformsMonitors) {
  Backend->SetScreenPixelsPerInch(120);
  // For each monitor: bounds, work area, raw density and the density reported as PixelsPerInch.
  // The second starts above the first, at -200, and its raw 110 differs from its 96, so a mix-up
  // would show.
  Backend->SetMonitors({{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, {96, 96}, {144, 144}},
                        {{1920, -200, 3200, 824}, {1920, -200, 3200, 824}, {110, 110}, {96, 96}}});
  const std::vector<TMonitor> monitors = Screen().Monitors();
  ASSERT_EQ(monitors.size(), 2u);
  EXPECT_TRUE(monitors[0].Primary);
  EXPECT_FALSE(monitors[1].Primary);
  EXPECT_EQ(monitors[1].MonitorNum, 1);
  EXPECT_EQ(monitors[1].BoundsRect, (TRect{1920, -200, 3200, 824}));
  EXPECT_EQ(monitors[0].WorkareaRect, (TRect{0, 0, 1920, 1040}));
  EXPECT_EQ(monitors[0].PixelsPerInch, 144);
  EXPECT_EQ(monitors[1].PixelsPerInch, 96);
  uint32_t x = 0, y = 0;
  ASSERT_TRUE(Platform::MonitorDensity(monitors[1].Handle, Platform::dkRaw, x, y));
  EXPECT_EQ(x, 110u);
  // The union of both monitors: the top comes from the second, -200, and the bottom from the
  // first, 1080.
  EXPECT_EQ(Screen().DesktopRect(), (TRect{0, -200, 3200, 1080}));
  EXPECT_EQ(Screen().WorkAreaRect(), (TRect{0, 0, 1920, 1040}));
  EXPECT_EQ(Screen().MonitorFromPoint({2000, 700}).MonitorNum, 1);
  EXPECT_EQ(Screen().MonitorFromPoint({5000, 0}).MonitorNum, 1) << "the nearest one";
  Platform::TSystemFacts facts;
  // Without a density per monitor, PixelsPerInch falls back to the 120 set for the whole screen,
  // not the 144 above.
  facts.MonitorDensityAvailable = false;
  Backend->SetSystemFacts(facts);
  EXPECT_EQ(Screen().Monitors()[0].PixelsPerInch, 120) << "the screen's density";
}

}  // namespace

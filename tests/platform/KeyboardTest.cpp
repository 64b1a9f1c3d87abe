#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Input.h"
#include "tests/platform/InputRecorder.h"
#include "tests/platform/PlatformFixture.h"

namespace platformtest {
namespace {

using namespace Platform;

// A host window with an editor panel in it; the panel has the focus.
class Keyboard : public TPlatformFixture {
 protected:
  Keyboard() {
    HostWindow = Host.Create(0, {0, 0, 400, 300});
    PanelWindow = Panel.Create(HostWindow, {10, 10, 200, 100});
    SetFocusWindow(PanelWindow);
    Host.Deliveries.clear();
    Panel.Deliveries.clear();
  }

  TInputRecorder Host, Panel;
  TWindowHandle HostWindow = 0, PanelWindow = 0;
};

TEST_F(Keyboard, FocusChangesAreToldToBothWindowsLosingFirst) {
  EXPECT_EQ(FocusWindow(), PanelWindow);
  EXPECT_EQ(SetFocusWindow(HostWindow), PanelWindow);
  EXPECT_EQ(SetFocusWindow(HostWindow), HostWindow) << "no messages for no change";
  EXPECT_EQ(SetFocusWindow(HostWindow + 100), 0) << "not a window";
  EXPECT_EQ(SetFocusWindow(0), HostWindow);
  ASSERT_EQ(Panel.Ids(), (std::vector<uint32_t>{msgKillFocus}));
  EXPECT_EQ(Panel.Deliveries[0].Message.WParam, HostWindow);
  ASSERT_EQ(Host.Ids(), (std::vector<uint32_t>{msgSetFocus, msgKillFocus}));
  EXPECT_EQ(Host.Deliveries[0].Message.WParam, PanelWindow);
  EXPECT_EQ(Host.Deliveries[1].Message.WParam, 0);
  EXPECT_EQ(FocusWindow(), 0);
}

TEST_F(Keyboard, ADestroyedFocusWindowLeavesNoFocus) {
  DestroyWindowHandle(PanelWindow);
  EXPECT_EQ(FocusWindow(), 0);
}

TEST_F(Keyboard, KeysReachTheFocusWindowWithTheirRepeatsAndCharacters) {
  Backend->InjectKeyDown('A', u'a');
  Backend->InjectKeyDown('A', u'a');
  Backend->InjectKeyUp('A');
  ProcessMessages();
  EXPECT_TRUE(Host.Deliveries.empty());
  ASSERT_EQ(Panel.Ids(), (std::vector<uint32_t>{msgKeyDown, msgChar, msgKeyDown, msgChar, msgKeyUp}));
  EXPECT_EQ(Panel.Deliveries[0].Message.WParam, 'A');
  EXPECT_EQ(Panel.Deliveries[1].Message.WParam, u'a');
  EXPECT_EQ(UnpackKeyInfo(Panel.Deliveries[0].Message.LParam), (TKeyInfo{1, false, false, false}));
  EXPECT_EQ(UnpackKeyInfo(Panel.Deliveries[2].Message.LParam), (TKeyInfo{1, true, false, false})) << "a repeat";
  EXPECT_EQ(UnpackKeyInfo(Panel.Deliveries[4].Message.LParam), (TKeyInfo{1, true, true, false}));
}

TEST_F(Keyboard, AltMakesSystemKeysAndCharactersUnlessCtrlIsHeldToo) {
  Backend->InjectKeyDown(kcAlt);
  Backend->InjectKeyDown('F', u'f');
  Backend->InjectKeyUp('F');
  Backend->InjectKeyUp(kcAlt);
  Backend->InjectKeyDown(kcRightControl);
  Backend->InjectKeyDown(kcRightAlt);
  Backend->InjectKeyDown('E', u'\u20AC');
  ProcessMessages();
  EXPECT_EQ(Panel.Ids(), (std::vector<uint32_t>{msgSystemKeyDown, msgSystemKeyDown, msgSystemChar, msgSystemKeyUp,
                                                msgSystemKeyUp, msgKeyDown, msgKeyDown, msgKeyDown, msgChar}));
  EXPECT_EQ(Panel.Deliveries[0].Message.WParam, kcAlt);
  EXPECT_TRUE(UnpackKeyInfo(Panel.Deliveries[1].Message.LParam).AltDown);
  EXPECT_EQ(Panel.Deliveries[2].Message.WParam, u'f');
  EXPECT_TRUE(UnpackKeyInfo(Panel.Deliveries[4].Message.LParam).AltDown) << "Alt's own release";
  EXPECT_EQ(Panel.Deliveries[5].Message.WParam, kcControl) << "a side is named by its plain code";
  EXPECT_EQ(Panel.Deliveries[6].Message.WParam, kcAlt);
  EXPECT_EQ(Panel.Deliveries[8].Message.WParam, u'\u20AC');
}

TEST_F(Keyboard, DeadKeysAndInputMethodTextComeAsTheirOwnCharacters) {
  Backend->InjectDeadKeyDown('6', u'^');
  Backend->InjectKeyDown(kcAlt);
  Backend->InjectDeadKeyDown('6', u'^');
  Backend->InjectKeyUp(kcAlt);
  Backend->InjectUnicodeCharacter(U'\U0001F3B8');
  ProcessMessages();
  EXPECT_EQ(Panel.Ids(), (std::vector<uint32_t>{msgKeyDown, msgDeadChar, msgSystemKeyDown, msgSystemKeyDown,
                                                msgSystemDeadChar, msgSystemKeyUp, msgUnicodeChar}));
  EXPECT_EQ(Panel.Deliveries[1].Message.WParam, u'^');
  EXPECT_EQ(Panel.Deliveries[1].Message.LParam, Panel.Deliveries[0].Message.LParam);
  EXPECT_EQ(Panel.Deliveries[4].Message.WParam, u'^');
  EXPECT_EQ(Panel.Deliveries[6].Message.WParam, 0x1F3B8);
  EXPECT_EQ(UnpackKeyInfo(Panel.Deliveries[6].Message.LParam), (TKeyInfo{1, false, false, false}));
  SetFocusWindow(0);
  Backend->InjectUnicodeCharacter(U'x');
  ProcessMessages();
  EXPECT_EQ(Panel.Deliveries.size(), 8u) << "the kill-focus only: no focus window, no character";
}

// The panel handles no keys and passes each on to its parent, as an embedded editor hands unused keys to
// its host.
TEST_F(Keyboard, AKeySentOnToTheParentKeepsItsParameters) {
  Panel.OnMessage = [&](TMessage& message) {
    if (message.Id >= msgKeyDown && message.Id <= msgSystemKeyUp)
      message.Result = SendWindowMessage(WindowParent(message.Window), message.Id, message.WParam, message.LParam);
    return false;
  };
  Host.OnMessage = [](TMessage& message) {
    if (message.Id < msgKeyDown || message.Id > msgSystemKeyUp) return false;
    message.Result = 7;
    return true;
  };
  Backend->InjectKeyDown(kcDown);
  Backend->InjectKeyDown(kcLeftAlt);
  Backend->InjectKeyDown(kcF1 + 3);
  ProcessMessages();
  ASSERT_EQ(Host.Deliveries.size(), Panel.Deliveries.size());
  for (size_t i = 0; i < Host.Deliveries.size(); ++i) {
    const TMessage& sent = Host.Deliveries[i].Message;
    const TMessage& received = Panel.Deliveries[i].Message;
    EXPECT_EQ(sent.Window, HostWindow);
    EXPECT_EQ(sent.Id, received.Id);
    EXPECT_EQ(sent.WParam, received.WParam);
    EXPECT_EQ(sent.LParam, received.LParam);
  }
  EXPECT_EQ(Host.Ids(), (std::vector<uint32_t>{msgKeyDown, msgSystemKeyDown, msgSystemKeyDown}));
}

TEST_F(Keyboard, TheKeyStateKnowsBothSidesOfEachModifier) {
  struct TStep {
    uint32_t Key;
    bool Down;
    TShiftState Shift;
  };
  const TStep steps[] = {
      {kcLeftShift, true, shShift},   {kcRightShift, true, shShift},
      {kcLeftShift, false, shShift},  {kcRightShift, false, 0},
      {kcControl, true, shCtrl},      {kcRightAlt, true, shCtrl | shAlt},
      {kcControl, false, shAlt},      {kcRightCommand, true, shAlt | shCommand},
      {kcRightAlt, false, shCommand}, {kcRightCommand, false, 0},
  };
  for (const TStep& step : steps) {
    if (step.Down) {
      Backend->InjectKeyDown(step.Key);
    } else {
      Backend->InjectKeyUp(step.Key);
    }
    EXPECT_EQ(KeyboardShiftState(), step.Shift) << "after key 0x" << std::hex << step.Key << " " << step.Down;
  }
  Backend->InjectKeyDown(kcRightControl);
  EXPECT_TRUE(IsKeyDown(kcControl));
  EXPECT_TRUE(IsKeyDown(kcRightControl));
  EXPECT_FALSE(IsKeyDown(kcLeftControl));
  Backend->InjectKeyDown(kcControl);
  EXPECT_TRUE(IsKeyDown(kcLeftControl)) << "the plain code is the left key";
}

TEST_F(Keyboard, WithoutAFocusWindowKeysAreDroppedButStillHeld) {
  SetFocusWindow(0);
  Panel.Deliveries.clear();
  Backend->InjectKeyDown(kcEnter);
  ProcessMessages();
  EXPECT_TRUE(Panel.Deliveries.empty());
  EXPECT_TRUE(IsKeyDown(kcEnter));
}

}  // namespace
}  // namespace platformtest

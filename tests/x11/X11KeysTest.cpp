/*
 * Checks the translation between X keysyms, the platform's key codes and the characters that keys
 * type. The plain tests run the translation functions over tables and code ranges and need no X
 * server. The X11TextInput suite builds key events by hand on a real display and passes them
 * straight to TX11TextInput::Translate, once without an input method and once with one. No event
 * travels through the server's queue, so focus plays no part, but the keycodes come from the
 * server's keyboard mapping.
 */
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/backends/x11/X11Keys.h"
#include "platform/core/Input.h"
#include "tests/x11/X11ConnectionFixture.h"

namespace x11test {
namespace {

using namespace Platform;
using Platform::X11::CharacterOfKeysym;
using Platform::X11::KeyCodeOfKeysym;
using Platform::X11::KeysymOfKeyCode;
using Platform::X11::TX11TextInput;

// A Key of 0 means that the platform has no code for the keysym.
struct TKeyCase {
  KeySym Keysym;
  uint32_t Key;
};

// Several keysyms fold onto one code: both cases of a letter give the capital, XK_KP_7 gives the
// same '7' as the main row would, and XK_ISO_Left_Tab, which Shift+Tab commonly produces, still
// gives kcTab. Function keys count up from kcF1, so XK_F12 is kcF1 + 11, and XK_F13 already lies
// outside the range and gives 0.
TEST(X11Keys, KeysymsGiveThePlatformsCodes) {
  const TKeyCase cases[] = {
      {XK_a, 'A'},
      {XK_z, 'Z'},
      {XK_Q, 'Q'},
      {XK_0, '0'},
      {XK_9, '9'},
      {XK_KP_7, '7'},
      {XK_BackSpace, kcBackspace},
      {XK_Tab, kcTab},
      {XK_ISO_Left_Tab, kcTab},
      {XK_Return, kcEnter},
      {XK_KP_Enter, kcEnter},
      {XK_Escape, kcEscape},
      {XK_space, kcSpace},
      {XK_Left, kcLeft},
      {XK_KP_Up, kcUp},
      {XK_Right, kcRight},
      {XK_Down, kcDown},
      {XK_Prior, kcPageUp},
      {XK_Next, kcPageDown},
      {XK_Home, kcHome},
      {XK_End, kcEnd},
      {XK_Insert, kcInsert},
      {XK_Delete, kcDelete},
      {XK_KP_Delete, kcDelete},
      {XK_Menu, kcMenu},
      {XK_F1, kcF1},
      {XK_F12, kcF1 + 11},
      {XK_F13, 0},
      {XK_Shift_L, kcLeftShift},
      {XK_Shift_R, kcRightShift},
      {XK_Control_L, kcLeftControl},
      {XK_Control_R, kcRightControl},
      {XK_Alt_L, kcLeftAlt},
      {XK_Alt_R, kcRightAlt},
      {XK_ISO_Level3_Shift, kcRightAlt},
      {XK_Super_L, kcLeftCommand},
      {XK_Super_R, kcRightCommand},
      {XK_comma, 0},
      {XK_adiaeresis, 0},
      {NoSymbol, 0},
  };
  for (const TKeyCase& test : cases) EXPECT_EQ(KeyCodeOfKeysym(test.Keysym), test.Key) << std::hex << test.Keysym;
}

// Every code the platform names has a keysym that gives the code back, so a key sent on to a foreign
// window arrives as the key it was.
TEST(X11Keys, EveryPlatformCodeHasAKeysymThatGivesItBack) {
  std::vector<uint32_t> codes{kcBackspace, kcTab, kcEnter, kcEscape, kcSpace, kcMenu};
  // These loops rely on the codes between each pair of ends being contiguous. A code added inside
  // a range without a keysym of its own fails the ASSERT_NE below.
  for (uint32_t key = kcLeft; key <= kcDelete; ++key) codes.push_back(key);
  for (uint32_t key = kcF1; key < kcF1 + 12; ++key) codes.push_back(key);
  for (uint32_t key = kcLeftShift; key <= kcRightCommand; ++key) codes.push_back(key);
  for (uint32_t key = 'A'; key <= 'Z'; ++key) codes.push_back(key);
  for (uint32_t key = '0'; key <= '9'; ++key) codes.push_back(key);
  for (const uint32_t key : codes) {
    // The trip starts from the code because the other direction does not come back: XK_KP_Enter
    // gives kcEnter, for which XK_Return is an equally valid keysym.
    const KeySym keysym = KeysymOfKeyCode(key);
    ASSERT_NE(keysym, static_cast<KeySym>(NoSymbol)) << std::hex << key;
    EXPECT_EQ(KeyCodeOfKeysym(keysym), key) << std::hex << key;
  }
  // The plain modifier codes stand for their left-hand keys.
  EXPECT_EQ(KeysymOfKeyCode(kcShift), static_cast<KeySym>(XK_Shift_L));
  EXPECT_EQ(KeysymOfKeyCode(kcControl), static_cast<KeySym>(XK_Control_L));
  EXPECT_EQ(KeysymOfKeyCode(kcAlt), static_cast<KeySym>(XK_Alt_L));
  // Zero and an unassigned code both give NoSymbol, so callers have a single value to test for.
  EXPECT_EQ(KeysymOfKeyCode(0), static_cast<KeySym>(NoSymbol));
  EXPECT_EQ(KeysymOfKeyCode(0x7777), static_cast<KeySym>(NoSymbol));
}

// PlainKey drops the side of a modifier and passes everything else through unchanged, including a
// code that is already plain and 0.
TEST(X11Keys, KeyMessagesNameModifiersByTheirPlainCodes) {
  const std::pair<uint32_t, uint32_t> cases[] = {
      {kcLeftShift, kcShift},
      {kcRightShift, kcShift},
      {kcLeftControl, kcControl},
      {kcRightControl, kcControl},
      {kcLeftAlt, kcAlt},
      {kcRightAlt, kcAlt},
      {kcLeftCommand, kcCommand},
      {kcRightCommand, kcCommand},
      {kcShift, kcShift},
      {'A', 'A'},
      {kcF1, kcF1},
      {0, 0},
  };
  for (const auto& [key, plain] : cases) EXPECT_EQ(Platform::PlainKey(key), plain) << std::hex << key;
}

// A Character of 0 means that the keysym types nothing. Unicode keysyms are 0x01000000 plus the
// code point, so 0x010020AC gives 0x20AC, while 0x0101F600 stands for U+1F600, which does not fit
// one char16_t and gives 0. Delete types nothing although Backspace, Tab, Return and Escape give
// control characters.
TEST(X11Keys, KeysymsTypeTheirCharacters) {
  struct TCase {
    KeySym Keysym;
    char16_t Character;
  };
  const TCase cases[] = {
      {XK_a, u'a'},         {XK_A, u'A'},           {XK_asciitilde, u'~'},
      {XK_space, u' '},     {XK_adiaeresis, 0xE4},  {XK_nobreakspace, 0xA0},
      {0x010020AC, 0x20AC},  // the euro sign as a Unicode keysym
      {0x0101F600, 0},       // outside the basic plane
      {XK_KP_5, u'5'},      {XK_KP_Multiply, u'*'}, {XK_KP_Decimal, u'.'},
      {XK_KP_Equal, u'='},  {XK_BackSpace, u'\b'},  {XK_Tab, u'\t'},
      {XK_Return, u'\r'},   {XK_KP_Enter, u'\r'},   {XK_Escape, 0x1B},
      {XK_Left, 0},         {XK_Shift_L, 0},        {XK_F1, 0},
      {XK_Delete, 0},       {NoSymbol, 0},
  };
  // The casts to int make a failure print numbers instead of characters, several of which are
  // unprintable.
  for (const TCase& test : cases)
    EXPECT_EQ(int(CharacterOfKeysym(test.Keysym)), int(test.Character)) << std::hex << test.Keysym;
}

// Key events as the server would send them, translated with and without an input method.
class X11TextInput : public TX11DisplayFixture, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    TX11DisplayFixture::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function, so it has to be
    // checked here before Display is used.
    if (IsSkipped() || HasFatalFailure()) return;
    Input = std::make_unique<TX11TextInput>(*Display, GetParam());
    if (GetParam() && !Input->HasInputMethod()) GTEST_SKIP() << "Xlib opens no input method in this locale";
    // The window is never mapped; it only gives the events a valid window to name.
    Window = XCreateSimpleWindow(Display->Handle(), Display->Root(), 0, 0, 10, 10, 0, 0, 0);
  }
  void TearDown() override {
    // Input was built on the fixture's Display, so it goes before the base class tears down. It
    // may be null here, since TearDown also runs after a skipped SetUp.
    Input.reset();
    TX11DisplayFixture::TearDown();
  }

  // The event names a physical key, not a character: the keysym only serves to look up the
  // keycode, and the state decides what that key types. Fields not set here, such as serial and
  // time, stay zero.
  XKeyEvent Event(int type, KeySym keysym, unsigned int state) {
    XKeyEvent event{};
    event.type = type;
    event.display = Display->Handle();
    event.window = Window;
    event.root = Display->Root();
    event.state = state;
    event.keycode = XKeysymToKeycode(Display->Handle(), keysym);
    event.same_screen = True;
    return event;
  }

  std::unique_ptr<TX11TextInput> Input;
  ::Window Window = 0;
};

// Modifiers change the character but not the key: XK_a is 'A' throughout, while it types 'a'
// alone, 'A' with Shift or Caps Lock and 0x01 with Control. The comma shows the reverse case, a
// key without a platform code that still types. The '!' for Shift+1 needs a layout that places it
// there, as the US one does.
TEST_P(X11TextInput, PressesTypeWhatTheModifiersMake) {
  if (!GetParam()) {
    EXPECT_FALSE(Input->HasInputMethod());
  }
  struct TCase {
    KeySym Keysym;
    unsigned int State;
    uint32_t Key;
    char16_t Character;
  };
  const TCase cases[] = {
      {XK_a, 0, 'A', u'a'},
      {XK_a, ShiftMask, 'A', u'A'},
      {XK_a, LockMask, 'A', u'A'},
      {XK_a, ControlMask, 'A', 0x01},
      {XK_1, 0, '1', u'1'},
      {XK_1, ShiftMask, '1', u'!'},
      {XK_Return, 0, kcEnter, u'\r'},
      {XK_Escape, 0, kcEscape, 0x1B},
      {XK_BackSpace, 0, kcBackspace, u'\b'},
      {XK_Delete, 0, kcDelete, 0},
      {XK_Left, 0, kcLeft, 0},
      {XK_F5, 0, kcF1 + 4, 0},
      {XK_Shift_L, 0, kcLeftShift, 0},
      {XK_comma, 0, 0, u','},
  };
  for (const TCase& test : cases) {
    XKeyEvent press = Event(KeyPress, test.Keysym, test.State);
    const Platform::X11::TKeyStroke stroke = Input->Translate(press);
    EXPECT_FALSE(stroke.Filtered);
    EXPECT_EQ(stroke.Key, test.Key) << std::hex << test.Keysym << " state " << test.State;
    EXPECT_EQ(int(stroke.Character), int(test.Character)) << std::hex << test.Keysym << " state " << test.State;
    // The release repeats the keycode and state of the press, so the key must match while the
    // character must be 0.
    XKeyEvent release = Event(KeyRelease, test.Keysym, test.State);
    const Platform::X11::TKeyStroke up = Input->Translate(release);
    EXPECT_EQ(up.Key, test.Key);
    EXPECT_EQ(int(up.Character), 0) << "a release types nothing";
  }
}

// The returned text becomes part of the test's name, where googletest accepts only letters, digits
// and underscores.
std::string MethodName(const testing::TestParamInfo<bool>& info) {
  return info.param ? "InputMethod" : "NoInputMethod";
}

INSTANTIATE_TEST_SUITE_P(Methods, X11TextInput, testing::Values(false, true), MethodName);

}  // namespace
}  // namespace x11test

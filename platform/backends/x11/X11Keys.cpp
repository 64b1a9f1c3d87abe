/*
 * Turns X key events into platform key codes and UTF-16 characters, and maps codes back to
 * keysyms. Translate offers an event to the input method first; if it is not taken, the key comes
 * from the unshifted keysym and, for a press, the character from TypedCharacter. Both go through
 * ContextFor, which keeps a single input context and rebuilds it when another window takes keys.
 * The free functions hold no state, and NamedKeys serves both directions, so the order of its rows
 * matters.
 */
#include "platform/backends/x11/X11Keys.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <array>
#include <utility>

#include "platform/core/Input.h"

namespace Platform::X11 {
namespace {

// Keys whose platform code is not their character. Where several keysyms share a code, the first one is
// the keysym that stands for the code.
constexpr std::array<std::pair<KeySym, uint32_t>, 44> NamedKeys{{
    {XK_BackSpace, kcBackspace},
    {XK_Tab, kcTab},
    {XK_ISO_Left_Tab, kcTab},
    {XK_Return, kcEnter},
    {XK_KP_Enter, kcEnter},
    {XK_Escape, kcEscape},
    {XK_space, kcSpace},
    {XK_KP_Space, kcSpace},
    {XK_Left, kcLeft},
    {XK_KP_Left, kcLeft},
    {XK_Up, kcUp},
    {XK_KP_Up, kcUp},
    {XK_Right, kcRight},
    {XK_KP_Right, kcRight},
    {XK_Down, kcDown},
    {XK_KP_Down, kcDown},
    {XK_Prior, kcPageUp},
    {XK_KP_Prior, kcPageUp},
    {XK_Next, kcPageDown},
    {XK_KP_Next, kcPageDown},
    {XK_Home, kcHome},
    {XK_KP_Home, kcHome},
    {XK_End, kcEnd},
    {XK_KP_End, kcEnd},
    {XK_Insert, kcInsert},
    {XK_KP_Insert, kcInsert},
    {XK_Delete, kcDelete},
    {XK_KP_Delete, kcDelete},
    {XK_Menu, kcMenu},
    {XK_Shift_L, kcLeftShift},
    {XK_Shift_R, kcRightShift},
    {XK_Control_L, kcLeftControl},
    {XK_Control_R, kcRightControl},
    {XK_Alt_L, kcLeftAlt},
    {XK_Meta_L, kcLeftAlt},
    {XK_Alt_R, kcRightAlt},
    {XK_Meta_R, kcRightAlt},
    {XK_ISO_Level3_Shift, kcRightAlt},
    {XK_Super_L, kcLeftCommand},
    {XK_Super_R, kcRightCommand},
    // The plain modifier codes name their left-hand keys.
    {XK_Shift_L, kcShift},
    {XK_Control_L, kcControl},
    {XK_Alt_L, kcAlt},
    {XK_Super_L, kcCommand},
}};

// F1 to F12 are mapped by offset in both directions; F13 is out of range and ends as 0.
constexpr uint32_t FunctionKeys = 12;

// Keypad keys that type a character with Num Lock on, in keysym order from XK_KP_Multiply.
constexpr char16_t KeypadCharacters[] = u"*+,-./0123456789";

// Only the first character of the text is decoded. The bytes E2 82 AC give 0x2000 | 0x80 | 0x2C,
// which is 0x20AC.
char16_t FirstUtf16Unit(const char* utf8, int length) {
  // Without the cast, bytes from 0x80 up would be negative where char is signed and would pass the
  // ASCII test.
  const auto byte = [&](int i) { return static_cast<unsigned char>(utf8[i]); };
  if (length <= 0) return 0;
  if (byte(0) < 0x80) return byte(0);
  if ((byte(0) & 0xE0) == 0xC0 && length >= 2) return static_cast<char16_t>((byte(0) & 0x1F) << 6 | (byte(1) & 0x3F));
  if ((byte(0) & 0xF0) == 0xE0 && length >= 3)
    return static_cast<char16_t>((byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F));
  return 0;  // outside the basic plane, or not UTF-8
}

}  // namespace

uint32_t KeyCodeOfKeysym(KeySym keysym) {
  // Small letters fold to capitals, so XK_d gives 'D' (68).
  if (keysym >= XK_a && keysym <= XK_z) return static_cast<uint32_t>('A' + (keysym - XK_a));
  if (keysym >= XK_A && keysym <= XK_Z) return static_cast<uint32_t>(keysym);
  if (keysym >= XK_0 && keysym <= XK_9) return static_cast<uint32_t>(keysym);
  // Keypad digits share the codes of the main row, so KeysymOfKeyCode cannot give a keypad digit
  // back.
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return static_cast<uint32_t>('0' + (keysym - XK_KP_0));
  if (keysym >= XK_F1 && keysym < XK_F1 + FunctionKeys) return static_cast<uint32_t>(kcF1 + (keysym - XK_F1));
  // The first match wins: XK_Shift_L gives kcLeftShift, and its later row with kcShift serves only
  // the reverse lookup.
  for (const auto& [named, key] : NamedKeys)
    if (named == keysym) return key;
  return 0;
}

KeySym KeysymOfKeyCode(uint32_t key) {
  // The small letter is the unshifted keysym, the level from which Translate reads keys.
  if (key >= 'A' && key <= 'Z') return XK_a + (key - 'A');
  if (key >= '0' && key <= '9') return key;
  if (key >= kcF1 && key < kcF1 + FunctionKeys) return XK_F1 + (key - kcF1);
  if (key == 0) return NoSymbol;
  for (const auto& [keysym, named] : NamedKeys)
    if (named == key) return keysym;
  return NoSymbol;
}

char16_t CharacterOfKeysym(KeySym keysym) {
  // These keysyms equal their Latin-1 codes. The gap from 0x7F to 0x9F holds control codes.
  if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF)) return static_cast<char16_t>(keysym);
  // 0x010020AC gives 0x20AC. Higher planes are left out because they need two UTF-16 units.
  if (keysym >= 0x01000100 && keysym <= 0x0100FFFF) return static_cast<char16_t>(keysym - 0x01000000);
  // XK_KP_5 lies 11 past XK_KP_Multiply, and index 11 of the string is '5'. The string must cover
  // the whole range without gaps.
  if (keysym >= XK_KP_Multiply && keysym <= XK_KP_9) return KeypadCharacters[keysym - XK_KP_Multiply];
  switch (keysym) {
    case XK_BackSpace:
      return u'\b';
    case XK_Tab:
    case XK_KP_Tab:
    case XK_ISO_Left_Tab:
      return u'\t';
    case XK_Return:
    case XK_KP_Enter:
      return u'\r';
    case XK_Escape:
      return 0x1B;
    case XK_KP_Space:
      return u' ';
    case XK_KP_Equal:
      return u'=';
    default:
      return 0;
  }
}

// XOpenIM gives null on failure, which leaves the object working from keysyms just as with
// openMethod false.
TX11TextInput::TX11TextInput(TX11Display& display, bool openMethod)
    : FMethod(openMethod ? XOpenIM(display.Handle(), nullptr, nullptr, nullptr) : nullptr) {}

TX11TextInput::~TX11TextInput() {
  // The context belongs to the input method, so it has to go first.
  if (FContext) XDestroyIC(FContext);
  if (FMethod) XCloseIM(FMethod);
}

XIC TX11TextInput::ContextFor(Window window) {
  if (!FMethod) return nullptr;
  if (FContext && FContextWindow == window) return FContext;
  if (FContext) XDestroyIC(FContext);
  FContext = XCreateIC(FMethod, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, window,
                       XNFocusWindow, window, nullptr);
  // A failed creation records no window, so the next key event tries again.
  FContextWindow = FContext ? window : 0;
  return FContext;
}

// The server can reuse window ids, so a context left behind could be matched to a different, later
// window.
void TX11TextInput::ForgetWindow(Window window) {
  if (!FContext || FContextWindow != window) return;
  XDestroyIC(FContext);
  FContext = nullptr;
  FContextWindow = 0;
}

char16_t TX11TextInput::TypedCharacter(XKeyEvent& event) {
  char text[64];
  KeySym keysym = NoSymbol;
  if (XIC context = ContextFor(event.window)) {
    Status status = 0;
    const int length = Xutf8LookupString(context, &event, text, sizeof text, &keysym, &status);
    if (status == XLookupChars || status == XLookupBoth) return FirstUtf16Unit(text, length);
    // XLookupKeySym means there is a keysym but no text, so it goes on to CharacterOfKeysym. A
    // status such as XLookupNone types nothing.
    if (status != XLookupKeySym) return 0;
  } else {
    const int length = XLookupString(&event, text, sizeof text, &keysym, nullptr);
    // Control combinations type their control character (Ctrl+A types 1), which the keysym does not tell.
    if (length == 1 && static_cast<unsigned char>(text[0]) < 0x20) return static_cast<char16_t>(text[0]);
  }
  return CharacterOfKeysym(keysym);
}

TKeyStroke TX11TextInput::Translate(XKeyEvent& event) {
  // XFilterEvent takes a whole XEvent, which is larger than XKeyEvent, so the event is copied into
  // one instead of being cast.
  XEvent filtered{};
  filtered.xkey = event;
  // ContextFor runs before the filter so that the window already has its context when the input
  // method sees the event.
  if (FMethod && ContextFor(event.window) && XFilterEvent(&filtered, None)) return {0, 0, true};
  TKeyStroke stroke;
  // Index 0 ignores the modifiers, so a key has the same code on press and release even if Shift
  // changes between them.
  stroke.Key = KeyCodeOfKeysym(XLookupKeysym(&event, 0));
  // Xutf8LookupString is defined for key presses only.
  if (event.type == KeyPress) {
    stroke.Character = TypedCharacter(event);
    // Delete types nothing on the platform, though the server's table gives it a character.
    if (stroke.Character == 0x7F) stroke.Character = 0;
  }
  return stroke;
}

}  // namespace Platform::X11

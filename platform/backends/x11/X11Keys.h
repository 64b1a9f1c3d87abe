#pragma once

#include <X11/Xlib.h>

#include <cstdint>

#include "platform/backends/x11/X11Display.h"
#include "platform/core/PlatformApi.h"

// Keys as the server names them (keysyms of key codes) and as the platform names them (TKeyCode), and
// the characters keys type. A key's platform code is read from the unshifted keysym of its key, so that
// Shift+A is the key 'A' typing 'A', as the platform's key messages expect; the character comes from the
// input method where one is open (compose sequences, dead keys), else from the keysym with the
// modifiers applied.
namespace Platform::X11 {

// The platform's code for a keysym; 0 for keys it has no code for (their characters still come).
PLATFORM_API uint32_t KeyCodeOfKeysym(KeySym keysym);
// The keysym standing for a platform code, for key events sent on to a foreign window; NoSymbol for
// codes without one.
PLATFORM_API KeySym KeysymOfKeyCode(uint32_t key);
// The character a keysym types: Latin-1, the keypad, the control keys that type one (backspace, tab,
// enter, escape) and keysyms of Unicode characters of the basic plane; 0 for others.
PLATFORM_API char16_t CharacterOfKeysym(KeySym keysym);

struct TKeyStroke {
  uint32_t Key = 0;        // TKeyCode, 0 when the platform has none for the key
  char16_t Character = 0;  // what a press types; 0 for none and always for a release
  bool Filtered = false;   // the input method took the event (part of a compose sequence): nothing to route
};

// The input method of the connection, opened once, and an input context for the window that last took
// keys (made anew when keys go to another window; dropped with that window by ForgetWindow).
class PLATFORM_API TX11TextInput {
 public:
  // Without openMethod (for tests) characters always come from the keysyms.
  explicit TX11TextInput(TX11Display& display, bool openMethod = true);
  ~TX11TextInput();
  TX11TextInput(const TX11TextInput&) = delete;
  TX11TextInput& operator=(const TX11TextInput&) = delete;

  bool HasInputMethod() const { return FMethod != nullptr; }

  // What a key event of one of our windows means: every event goes through here, as the input method
  // must see them in order.
  TKeyStroke Translate(XKeyEvent& event);
  void ForgetWindow(Window window);

 private:
  XIC ContextFor(Window window);
  char16_t TypedCharacter(XKeyEvent& event);

  XIM FMethod = nullptr;
  Window FContextWindow = 0;
  XIC FContext = nullptr;
};

}  // namespace Platform::X11

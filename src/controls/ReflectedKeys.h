#pragma once

#include "platform/core/Messages.h"

// Whether the key message being reflected is delivered to the window after the reflection.
bool KeyComesToWindow(Platform::TWindowHandle window);

// A reflected key that the platform's handling left unused goes to the window's own key processing, unless
// the key message itself comes to the window next and is processed there (once).
template <class TOwnProcessing>
void UseReflectedKey(Platform::TMessage& message, Platform::TWindowHandle window, TOwnProcessing ownProcessing) {
  if (message.Result == 0 && !KeyComesToWindow(window)) message.Result = ownProcessing() ? 1 : 0;
}

#pragma once

#include <cstdint>

#include "hostlibs/fontcache/FontCache.h"

class TControl;

// The fade of a quick control's disabled look (ShowDisabled), run on the shared animation timer. The level
// v runs 0..1 with its sign giving the direction, and the control's opacity follows it as
// 256 - Round(|v| * 156): fully opaque at 0, 100 for the disabled look. Towards the disabled look the
// distance shrinks to 1 % in 600 ms, back in 300 ms; each end snaps once within a step of opacity of it.
class TDisabledFade {
 public:
  float Level() const { return FLevel; }
  bool Shown() const { return FLevel > 0; }

  // Starts the fade towards the disabled look (true) or back: `tick` is the control's animation callback,
  // registered for the control, and run once at once. A control that cannot be seen animating jumps.
  void Show(TControl& control, bool disabled, TAnimCallback tick);
  // One frame of the fade, with the milliseconds the timer reports since the previous one.
  void Tick(TControl& control, TAnimCallback tick);

  static int32_t PaintAlphaOf(float level);

 private:
  float FLevel = 0;
};

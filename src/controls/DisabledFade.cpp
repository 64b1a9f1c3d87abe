/*
 * Fades a control between full opacity and the disabled look on the shared animation timer. Show
 * turns the level's sign towards the wanted end and registers the control's callback; Tick then
 * moves the level by the reported time, writes the opacity and unregisters the callback once the
 * end is reached.
 */
#include "src/controls/DisabledFade.h"

#include <cmath>

#include "platform/vcl/Control.h"
#include "src/controls/QuickAnimation.h"
#include "src/controls/QuickControls.h"
#include "src/graphics/FontCacheLibrary.h"

namespace {

constexpr double FadeInPeriod = 600;
constexpr double FadeOutPeriod = 300;
constexpr float DisabledOpacitySpan = 156;
// Within one step of opacity of the disabled look (155/156), and of the plain look (-1/156).
constexpr double DisabledSnap = 0.9935897435897436;
constexpr double PlainSnap = -0.00641025641025641;

TAnimTimer* Timer() { return FontCacheLibrary::SharedAnimTimer(); }

}  // namespace

// Level 0.5, or -0.5 on the way back, gives 256 - 78 = 178.
int32_t TDisabledFade::PaintAlphaOf(float level) {
  return 256 - static_cast<int32_t>(std::nearbyint(std::fabs(level) * DisabledOpacitySpan));
}

void TDisabledFade::Show(TControl& control, bool disabled, TAnimCallback tick) {
  if (disabled == Shown()) return;
  TAnimTimer* timer = Timer();
  if (AnimationBlocked(&control)) {
    FLevel = disabled ? 1.0f : 0.0f;
    control.SetPaintAlpha(PaintAlphaOf(FLevel));
    timer->Operations->RemoveCallback(timer, &control, tick);
    return;
  }
  // Only the sign changes, so a fade reversed midway goes on from the opacity it had reached.
  FLevel = disabled ? std::fabs(FLevel) : -std::fabs(FLevel);
  if (timer->Operations->AddCallback(timer, &control, tick) != 0) Tick(control, tick);
}

void TDisabledFade::Tick(TControl& control, TAnimCallback tick) {
  TAnimTimer* timer = Timer();
  const int32_t elapsed = timer->Operations->ElapsedMilliseconds(timer);
  bool done;
  if (FLevel >= 0) {
    // Starting from 0, 300 ms leave a tenth of the distance: (0 - 1) * 0.1 + 1 = 0.9.
    FLevel = static_cast<float>((FLevel - 1) * QuickAnimation::AnimDecay(FadeInPeriod, elapsed) + 1);
    done = FLevel >= DisabledSnap;
    if (done) FLevel = 1;
  } else {
    FLevel = static_cast<float>(FLevel * QuickAnimation::AnimDecay(FadeOutPeriod, elapsed));
    done = FLevel >= PlainSnap;
    if (done) FLevel = 0;
  }
  if (done) timer->Operations->RemoveCallback(timer, &control, tick);
  control.SetPaintAlpha(PaintAlphaOf(FLevel));
}

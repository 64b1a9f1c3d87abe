/*
 * Holds a control's touch settings as three bit sets, each combined from the flags of one
 * enumeration. The sets are plain integers, so flags are joined and tested with bit operators, and
 * Assign copies them between managers.
 */
#pragma once

#include <cstdint>

#include "platform/vcl/Persistent.h"

// Touch: gestures the control asks for and how touch input reaches it.
enum TInteractiveGesture : uint32_t {
  igZoom = 1u << 0,
  igPan = 1u << 1,
  igRotate = 1u << 2,
  igTwoFingerTap = 1u << 3,
  igPressAndTap = 1u << 4,
};
enum TInteractiveGestureOption : uint32_t {
  igoPanSingleFingerHorizontal = 1u << 0,
  igoPanSingleFingerVertical = 1u << 1,
  igoPanInertia = 1u << 2,
  igoPanGutter = 1u << 3,
  igoParentPassthrough = 1u << 4,
};
enum TTabletOption : uint32_t {
  toPressAndHold = 1u << 0,
  toPenTapFeedback = 1u << 1,
  toPenBarrelFeedback = 1u << 2,
  toFlicks = 1u << 3,
  toSmoothScrolling = 1u << 4,
  toFlickFallbackKeys = 1u << 5,
  toTouchUIForceOn = 1u << 6,
  toTouchUIForceOff = 1u << 7,
};

class TTouchManager : public TPersistent {
 public:
  uint32_t InteractiveGestures = 0;
  uint32_t InteractiveGestureOptions =
      igoPanSingleFingerHorizontal | igoPanSingleFingerVertical | igoPanInertia | igoPanGutter | igoParentPassthrough;
  // Bits 0 to 4 start set, giving 31; the three higher flags start clear.
  uint32_t TabletOptions = toPressAndHold | toPenTapFeedback | toPenBarrelFeedback | toFlicks | toSmoothScrolling;
  void Assign(const TPersistent* source) override;
};

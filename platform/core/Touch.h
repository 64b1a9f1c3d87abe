#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Messages.h"
#include "platform/core/PlatformApi.h"

// Touch contacts and gestures, as messages. A window registered for touch gets msgTouch with a handle
// to the inputs of one report of the digitizer; every contact stays with the window it went down on
// until it comes up. Gestures (zoom, pan, rotate, two-finger tap, press and tap) come as msgGesture to
// the window under the point where they began, unless it configured them away; where a window takes the
// fingers as touch input (a window registered for touch, or a window inside one) there are no gestures.
// The first finger to come down while no other finger is on a touch window or acts so also acts as the
// mouse's left button, on touch windows too (after their touch message), its mouse messages marked as
// touch input (CurrentMessageExtraInfo, MouseMessageShiftState): the pointer follows it down, and its
// press waits until the finger moves beyond the press-and-hold tolerance or is lifted; a finger lifted
// after resting for the press-and-hold time gives a right click where it went down instead (TSystemFacts).
// The records behind a handle live until it is closed or the message has been delivered.
//
// The touch functions can be missing on a real system: when TouchFunctionsAvailable is false, no window
// can be registered and no input read (fingers still act as the mouse). Without a started platform everything answers
// false or 0.
namespace Platform {

enum TTouchFlags : uint32_t {
  tfMove = 0x01,
  tfDown = 0x02,
  tfUp = 0x04,
  tfInRange = 0x08,
  tfPrimary = 0x10,  // the contact that went down first while no other was down
};

enum TTouchMask : uint32_t {
  tmContactSize = 0x01,  // ContactWidth and ContactHeight are given
};

// One contact's part of a report. Positions and sizes are in hundredths of a physical screen pixel.
struct TTouchInput {
  int32_t X = 0;
  int32_t Y = 0;
  uint32_t Id = 0;
  uint32_t Flags = 0;  // TTouchFlags
  uint32_t Mask = 0;   // TTouchMask
  uint32_t Time = 0;   // the clock's milliseconds at the report
  uint32_t ContactWidth = 0;
  uint32_t ContactHeight = 0;
};

enum TTouchWindowFlags : uint32_t {
  twFineTouch = 0x01,  // no coalescing of moves (every report counts)
  twWantPalm = 0x02,
};

PLATFORM_API bool TouchFunctionsAvailable();
PLATFORM_API bool RegisterTouchWindow(TWindowHandle window, uint32_t flags);
PLATFORM_API bool UnregisterTouchWindow(TWindowHandle window);
// Whether the window is registered; its flags go to `flags` when given.
PLATFORM_API bool IsTouchWindow(TWindowHandle window, uint32_t* flags = nullptr);

// Copies up to `count` inputs of the handle into `inputs`; false for a closed or unknown handle, a
// count of 0, or when the touch functions are missing.
PLATFORM_API bool ReadTouchInputs(int64_t handle, uint32_t count, TTouchInput* inputs);
PLATFORM_API bool CloseTouchInputHandle(int64_t handle);

enum TGestureId : uint32_t { giZoom = 1, giPan, giRotate, giTwoFingerTap, giPressAndTap, giLast = giPressAndTap };

enum TGestureFlags : uint32_t {
  gfBegin = 0x01,
  gfInertia = 0x02,
  gfEnd = 0x04,
};

struct TGestureInfo {
  uint32_t Id = 0;     // TGestureId
  uint32_t Flags = 0;  // TGestureFlags
  TWindowHandle Window = 0;
  TPoint Location;          // screen coordinates: the centre between the fingers
  uint32_t InstanceId = 0;  // the same from the gesture's beginning to its end
  uint32_t SequenceId = 0;  // counts every event
  // Zoom and two-finger tap: the distance between the fingers in pixels. Pan: the distance too.
  int32_t Distance = 0;
  // Rotate: the angle turned since the beginning, in radians, counter-clockwise positive.
  double Angle = 0;
};

PLATFORM_API bool ReadGestureInfo(int64_t handle, TGestureInfo& info);
PLATFORM_API bool CloseGestureInfoHandle(int64_t handle);

// A window's choice of gestures: entries apply in order, each naming a gesture (0: all of them) and
// whether it is wanted or blocked. Without entries every gesture is wanted.
struct TGestureConfig {
  uint32_t Id = 0;
  bool Want = false;
  bool Block = false;
  friend bool operator==(const TGestureConfig&, const TGestureConfig&) = default;
};
PLATFORM_API bool SetGestureConfig(TWindowHandle window, const std::vector<TGestureConfig>& config);
PLATFORM_API std::vector<TGestureConfig> GestureConfig(TWindowHandle window);
PLATFORM_API bool IsGestureWanted(TWindowHandle window, uint32_t gestureId);

// Touch hit testing: when a finger comes down, the windows registered for it whose client area its
// contact area overlaps are asked how well the contact hits them (msgTouchHitTesting), and the contact
// lands at the adjusted point of the best answer. Scores run from 0 (the point is on the target) to
// FarthestProximity (the contact does not reach it).
constexpr uint16_t FarthestProximity = 4095;

struct TTouchHitTestInput {
  uint32_t PointerId = 0;
  TPoint Point;       // screen coordinates
  TRect ContactArea;  // screen coordinates
};

struct TProximityEvaluation {
  uint16_t Score = FarthestProximity;
  TPoint AdjustedPoint;  // screen coordinates: where the contact is taken to be for this target
  friend bool operator==(const TProximityEvaluation&, const TProximityEvaluation&) = default;
};

PLATFORM_API bool TouchHitTestingAvailable();
// Registers (or with `on` false, unregisters) the window; false when not available or not a window.
PLATFORM_API bool RegisterTouchHitTesting(TWindowHandle window, bool on);
PLATFORM_API bool IsTouchHitTestingRegistered(TWindowHandle window);
// How well the contact hits the rectangle (screen coordinates): score 0 with the point itself when the
// point is inside it; else, when the contact area overlaps it, the point's distance from it along the
// farther axis (at most FarthestProximity - 1) with the nearest point inside it; else the farthest
// score with the point itself.
PLATFORM_API TProximityEvaluation EvaluateProximityToRect(const TRect& rect, const TTouchHitTestInput& input);
// The score in the low 16 bits, the adjusted point's X and Y in the next two groups of 24 bits (signed).
PLATFORM_API int64_t PackProximityEvaluation(const TProximityEvaluation& evaluation);
PLATFORM_API TProximityEvaluation UnpackProximityEvaluation(int64_t packed);

// For back ends.
//
// One report of the digitizer: every contact that changed, with its id, its position on screen (in
// hundredths of a pixel), tfDown, tfMove or tfUp (tfInRange for a pen hovering) and its size when
// known. The primary flag is the platform's to set.
struct TTouchContact {
  uint32_t Id = 0;
  TPoint Position;
  uint32_t Flags = 0;
  TSize ContactSize;  // hundredths of a pixel; 0 x 0: not known
};
PLATFORM_API void RouteTouchReport(const std::vector<TTouchContact>& contacts);

// A step of a gesture the system recognised; the first step carries gfBegin, the last gfEnd.
struct TGestureEvent {
  uint32_t Id = 0;
  uint32_t Flags = 0;
  TPoint Location;
  int32_t Distance = 0;
  double Angle = 0;
};
PLATFORM_API void RouteGesture(const TGestureEvent& event);

}  // namespace Platform

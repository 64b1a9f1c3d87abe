#pragma once

#include <cstdint>

#include "platform/core/Geometry.h"

// A step of a gesture: the platform's gesture id and flags (Platform::TGestureId, TGestureFlags), the
// centre between the fingers in the receiving control's client coordinates, the fingers' distance in
// pixels and the angle turned since the beginning in radians.
struct TGestureEventInfo {
  int32_t GestureID = 0;
  Platform::TPoint Location;
  uint32_t Flags = 0;
  int32_t Distance = 0;
  double Angle = 0;
};

// One contact of a touch input message, in screen coordinates.
struct TTouchPoint {
  uint32_t Id = 0;
  Platform::TPoint Location;
  uint32_t Flags = 0;
};

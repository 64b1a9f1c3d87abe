#pragma once

#include <cstdint>

#include "platform/core/Touch.h"

class TControl;

// Bits of TouchPoint::Flags beyond the last input's event flags (bits 0..4, Platform::TTouchFlags).
enum TTouchPointFlag : uint32_t {
  tpEventFlags = Platform::tfMove | Platform::tfDown | Platform::tfUp | Platform::tfInRange | Platform::tfPrimary,
  tpClaimed = 1u << 29,    // the contact went down on a control that takes touches, as its first contact there
  tpKept = 1u << 30,       // the record was kept from an earlier message
  tpUnchanged = 1u << 31,  // nothing changed since the control last saw the record
};

// One contact as the touch engine keeps it, from its touch-down (or a pen's in-range report) to the
// message that reports it up. Positions are in the owning control's client coordinates, with the
// sub-pixel fraction the digitizer gave.
struct TouchPoint {
  TControl* Control = nullptr;  // the control that owns the contact, or nullptr
  float OriginX = 0;
  float OriginY = 0;
  int32_t OriginTime = 0;
  int32_t ResetTime = 0;
  int32_t ID = 0;  // the system's contact identifier
  int32_t Time = 0;
  uint32_t Flags = 0;  // TTouchPointFlag
  float X = 0;
  float Y = 0;
  float ContactWidth = -1;  // pixels; -1 when the system gives none
  float ContactHeight = -1;
  // The consumer's own: where it last took the contact to be, and two more of its choosing. All bits set
  // (not a number) until the consumer writes them.
  float LastX;
  float LastY;
  float Spare1;
  float Spare2;

  TouchPoint();

  bool IsClaimed() const { return (Flags & tpClaimed) != 0; }
  bool JustDown() const { return (Flags & Platform::tfDown) != 0; }
  bool JustUp() const { return (Flags & Platform::tfUp) != 0; }
  // On the touch-down only: the origin and its times become the present ones.
  void ResetOrigin();
  // When the last input moved, put down or lifted the contact: its offset from the origin in pixels at
  // 96 per inch (divided by the main display scale).
  bool OffsetFromOrigin(float& dx, float& dy) const;
};

#pragma once

#include <cstdint>

// The flag word of every quick control (QuickFlags): how it paints, whether it is hit, whether it composes
// its descendants. Bit 8 is reserved for design time.
enum TQuickFlag : uint32_t {
  qfNoFlicker = 1u << 0,        // standalone paints go through a temporary bitmap; windowed: buffered root paints
  qfRegionClip = 1u << 1,       // Paint once per rectangle of the clip region, the bitmap clipped to it
  qfDIBOnly = 1u << 2,          // the canvas handle is not attached while painting: only the bitmap is drawn into
  qfTransparent = 1u << 3,      // what lies behind shows through; the parent paints under it
  qfPaintRoot = 1u << 4,        // windowed: composes its quick descendants into one bitmap
  qfNoPaint = 1u << 5,          // its own Paint never runs and it is left out of paint lists
  qfPaintOverlay = 1u << 6,     // a container paints once more after its children
  qfEraseBackground = 1u << 7,  // windowed: the background erase gets the platform's handling
  qfSolid = 1u << 9,            // mouse tests hit it
  qfTouchTarget = 1u << 10,     // touch tests consider it
  qfPreciseHitTest = 1u << 11,  // kept for the controls that test their shape
  qfNoScroll = 1u << 12,        // stays put when its container scrolls and is not counted in its extents
  qfHotMargins = 1u << 13,      // the hit rectangle grows by the margins
};
using TQuickFlags = uint32_t;

constexpr TQuickFlags InitialGraphicQuickFlags = qfSolid | qfTouchTarget;
constexpr TQuickFlags InitialWinQuickFlags = qfSolid;

// Flags with one member switched on or off.
constexpr TQuickFlags WithQuickFlag(TQuickFlags flags, TQuickFlag flag, bool on) {
  return on ? flags | flag : flags & ~static_cast<TQuickFlags>(flag);
}

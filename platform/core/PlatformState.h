#pragma once

// The platform's own records, shared by its parts and never exported: what StartPlatform sets up and the
// last StopPlatform removes.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/Backend.h"
#include "platform/core/Messages.h"
#include "platform/core/Regions.h"
#include "platform/core/Timers.h"
#include "platform/core/Windows.h"

namespace Platform {

struct TWindowRecord {
  TWindowHandle Handle = 0;
  TWindowHandle Parent = 0;
  std::vector<TWindowHandle> Children;  // front to back
  TRect Bounds;                         // in the parent's client coordinates (screen for top-level)
  TRect ClientArea;                     // in window coordinates
  uint32_t Style = 0;
  TWindowProcedure Procedure = nullptr;
  void* Context = nullptr;
  int32_t BackgroundColor = -1;
  TRegion UpdateRegion;  // in client coordinates, within the client area
  bool ErasePending = false;
  bool Destroying = false;  // its msgDestroy is on the way; a second destroy of it does nothing
};

struct TTimerRecord {
  TWindowHandle Window = 0;
  uint64_t Id = 0;
  uint32_t Interval = 1;
  uint64_t Due = 0;
  uint64_t Sequence = 0;  // orders timers due at the same time by when they were set
  bool Pending = false;   // its tick is queued and not yet delivered
};

struct TFrameEntry {
  TFrameCallback Callback;
  void* Context;
  bool operator==(const TFrameEntry&) const = default;
};

struct TPlatformState {
  std::unique_ptr<TBackend> Backend;
  int StartCount = 0;

  std::map<TWindowHandle, std::unique_ptr<TWindowRecord>> Windows;
  std::vector<TWindowHandle> TopLevel;  // front to back
  TWindowHandle LastHandle = 0;

  std::deque<TMessage> Queue;

  std::vector<TTimerRecord> Timers;
  uint64_t TimerSequence = 0;

  std::vector<TFrameEntry> FrameCallbacks;
  uint64_t LastFrame = 0;
  uint64_t LastFrameTime = 0;
};

// The running platform's records, or nullptr when it is not started.
TPlatformState* RunningState();
// The same, for operations that cannot do without it: std::logic_error when not started.
TPlatformState& RequireState();

TWindowRecord* FindWindowRecord(TWindowHandle window);

// It and all its ancestors have the visible style.
bool IsShowing(const TWindowRecord& window);

// Where a window's client area (0, 0) lies on the screen.
TPoint ClientOriginOnScreen(const TWindowRecord& window);
TRect ScreenRectOf(const TWindowRecord& window);
TRect ClientRectOf(const TWindowRecord& window);  // (0, 0, width, height) of the client area
TRect ClientScreenRectOf(const TWindowRecord& window);

// What the window covers on screen: its window rectangle cut to its ancestors' client areas and the
// screen, without the visible siblings in front of it and of each ancestor. Empty when it is not showing.
TRegion OccupiedScreenRegion(const TWindowRecord& window);

// The part of the window that drawing reaches, in screen coordinates: its client area (or its whole
// window rectangle), cut to its ancestors' client areas and the screen, without the visible siblings in
// front of it and of each ancestor, and without its own visible children when it clips them. Empty for a
// window that is not showing.
TRegion VisibleScreenRegion(const TWindowRecord& window, bool wholeWindow);

// The window's descendants and itself, parents before children, each level front to back.
std::vector<TWindowRecord*> WindowSubtree(TWindowRecord& window);

// Adds (or with validate, removes) the region, in the window's client coordinates, to the update region,
// and hands it on to the children the flags ask for.
void ChangeUpdateRegion(TWindowRecord& window, const TRegion& region, uint32_t redrawFlags);

// Moves screen pixels: each destination region (screen coordinates) takes the pixels `delta` away from
// it. All sources are read before anything is written, so the pieces may overlap one another.
struct TPixelMove {
  TRegion Destination;
  TPoint Delta;
};
void MoveScreenPixels(const std::vector<TPixelMove>& moves);

// What a window that appeared, disappeared or moved leaves to repaint beneath it: the screen region is
// invalidated, with erasing, in the parent (or in the top-level windows, for a top-level one) and in the
// windows under the parent that it reaches.
void InvalidateUncovered(TWindowHandle parent, const TRegion& screenRegion);

// Paint bookkeeping of the message loop: the first showing window (parents before children) with a
// non-empty update region that is not in `painted`.
TWindowHandle NextWindowToPaint(const std::vector<TWindowHandle>& painted);

// Timer bookkeeping of the message loop.
void PostDueTimers(TPlatformState& state);
void MarkTimerDelivered(TPlatformState& state, const TMessage& message);
void RunFrameTick(TPlatformState& state);
void DropWindowTimers(TPlatformState& state, TWindowHandle window);

}  // namespace Platform

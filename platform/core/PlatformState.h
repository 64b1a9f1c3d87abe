#pragma once

// The platform's own records, shared by its parts and never exported: what StartPlatform sets up and the
// last StopPlatform removes.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Backend.h"
#include "platform/core/Cursor.h"
#include "platform/core/Input.h"
#include "platform/core/Messages.h"
#include "platform/core/Regions.h"
#include "platform/core/Timers.h"
#include "platform/core/Touch.h"
#include "platform/core/Windows.h"

namespace Platform {

struct TWindowRecord {
  TWindowHandle Handle = 0;
  TWindowHandle Parent = 0;
  TWindowHandle Owner = 0;              // a top-level window's, its own or foreign
  std::vector<TWindowHandle> Children;  // front to back
  TRect Bounds;                         // in the parent's client coordinates (screen for top-level)
  TRect ClientArea;                     // in window coordinates
  uint32_t Style = 0;
  TWindowProcedure Procedure = nullptr;
  void* Context = nullptr;
  int32_t BackgroundColor = -1;
  TCursorHandle Cursor = 0;
  TRegion UpdateRegion;  // in client coordinates, within the client area
  bool ErasePending = false;
  bool Destroying = false;  // its msgDestroy is on the way; a second destroy of it does nothing
  // Backed by a native window of the back end (a top-level window, or a child of a foreign window).
  bool Native = false;
  // A foreign window that windows of the program live in: its bounds are its client area on the screen,
  // it has no procedure, and it is never painted.
  bool Foreign = false;
  // For a native window: the window inside it that had the focus when the native window lost it.
  TWindowHandle LastFocus = 0;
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

// A posted message and the source marker of the input it came from.
struct TQueuedMessage {
  TMessage Message;
  uint32_t ExtraInfo = 0;
};

// The press that a next press may make a double click of.
struct TLastPress {
  TWindowHandle Window = 0;
  TPointerButton Button = pbLeft;
  TPoint Point;
  uint64_t Time = 0;
};

struct TDropRecord {
  std::vector<std::u16string> Files;
  TPoint ClientPoint;
};

struct TInputState {
  TWindowHandle Capture = 0;
  bool PointerAway = false;  // over a window that is not the program's
  TWindowHandle Focus = 0;
  TWindowHandle Active = 0;
  TWindowHandle LeaveTracked = 0;
  std::set<uint32_t> KeysDown;
  TLastPress LastPress;  // Window 0: none
  uint32_t DeliveredExtraInfo = 0;
  std::set<TWindowHandle> DropTargets;
  std::map<int64_t, TDropRecord> Drops;  // by handle, until finished or delivered
  int64_t LastDrop = 0;
};

struct TCursorState {
  TPoint Position;
  int32_t ShowCount = 0;
  TCursorHandle Shape = scArrow;
  bool Clipped = false;
  TRect Clip;
  std::map<TCursorHandle, TCursorImage> Images;
  TCursorHandle LastImage = 0;
};

struct TTouchState {
  std::map<TWindowHandle, uint32_t> Windows;   // registered for touch input, with their flags
  std::set<TWindowHandle> HitTestingWindows;   // registered for touch hit testing
  std::map<uint32_t, TWindowHandle> Contacts;  // contacts down or in range, and the window they are for
  uint32_t PrimaryContact = 0;                 // valid while HasPrimary
  bool HasPrimary = false;
  uint32_t MouseContact = 0;  // valid while HasMouseContact: the finger acting as the mouse
  bool HasMouseContact = false;
  TPoint MouseFingerDown;  // where and when that finger went down
  uint64_t MouseFingerDownTime = 0;
  bool MouseFingerPressed = false;                     // its left press was given
  std::map<int64_t, std::vector<TTouchInput>> Inputs;  // by handle, until closed or delivered
  std::map<int64_t, TGestureInfo> Gestures;            // by handle, until closed or delivered
  int64_t LastHandle = 0;
  std::map<TWindowHandle, std::vector<TGestureConfig>> GestureConfigs;
  TWindowHandle GestureWindow = 0;  // the target of the gesture in progress
  uint32_t GestureInstance = 0;
  uint32_t GestureSequence = 0;
};

struct TPendingPresent {
  TWindowHandle Native = 0;
  TRect Rect;
};

struct TPlatformState {
  std::unique_ptr<TBackend> Backend;
  int StartCount = 0;

  std::map<TWindowHandle, std::unique_ptr<TWindowRecord>> Windows;
  std::vector<TWindowHandle> TopLevel;      // front to back
  std::vector<TWindowHandle> ForeignRoots;  // foreign windows holding windows of the program
  TWindowHandle LastHandle = FirstOwnWindowHandle - 1;
  // Native windows and the part of their surface drawn since their last present (surface coordinates),
  // by handle. A list rather than a map, so that a pass's presents allocate nothing once it has grown.
  std::vector<TPendingPresent> PendingPresents;
  int PassDepth = 0;  // ProcessMessages calls running

  std::deque<TQueuedMessage> Queue;

  TInputState Input;
  TCursorState Cursor;
  TTouchState Touch;

  std::vector<TTimerRecord> Timers;
  uint64_t TimerSequence = 0;

  std::vector<TFrameEntry> FrameCallbacks;
  uint32_t FrameRateMilliHertz = 60000;  // of the frame clock, fixed when the platform starts
  uint64_t LastFrame = 0;
  uint64_t LastFrameTime = 0;
};

// Native windows (NativeWindows.cpp).
//
// The native window whose surface the window draws into: itself or its nearest native ancestor; null
// for a foreign window.
TWindowRecord* NativeAncestor(const TWindowRecord& window);
// Where the native window's surface pixel (0, 0) lies on the screen.
TPoint SurfaceOrigin(const TWindowRecord& native);
// The window needs a native window of its own: it is top-level or its parent is foreign.
bool NeedsNativeWindow(const TWindowRecord& window);
TNativeWindowParams NativeParamsOf(const TWindowRecord& window);
// The record of a foreign window that may become a parent: the one held already, or a new one when the
// back end vouches for the handle. Null for anything else (handles of the program's own range included).
TWindowRecord* AdoptForeignWindow(TPlatformState& state, TWindowHandle foreign);
// Forgets a foreign window that holds and owns no window of the program any more.
void ReleaseForeignWindowIfEmpty(TPlatformState& state, TWindowHandle foreign);
// The part of the native window's surface (surface coordinates) that drawing changed: presented at the
// end of the pass of the message loop, or at once when no pass is running (a program drawing before its
// loop runs).
void MarkForPresent(TPlatformState& state, TWindowHandle native, const TRect& surfaceRect);
// Forgets what a native window that goes away, or stops being native, had left to present.
void DropPendingPresent(TPlatformState& state, TWindowHandle native);
// One present per native window with something drawn.
void PresentPending(TPlatformState& state);
// Destroys the windows that the windows named own.
void DestroyOwnedWindows(const std::vector<TWindowHandle>& owners);
// The roots of the window tree: top-level windows, then the foreign windows holding windows.
std::vector<TWindowHandle> WindowRoots(const TPlatformState& state);
// A message delivered to a foreign window: keys go to the window system as its key events.
void ForwardToForeign(TPlatformState& state, const TMessage& message);
// The window system moved or sized a native window: told as PlaceWindow tells, without asking the back
// end to move it.
void PlaceWindowAsReported(TWindowRecord& window, const TRect& bounds);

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

// Moves pixels inside a native window's surface: each destination region (surface coordinates) takes
// the pixels `Delta` away from it. All sources are read before anything is written, so the pieces may
// overlap one another.
struct TPixelMove {
  TWindowHandle Native = 0;
  TRegion Destination;
  TPoint Delta;
};
void MoveSurfacePixels(const std::vector<TPixelMove>& moves);

// What a window that appeared, disappeared or moved leaves to repaint beneath it: the screen region is
// invalidated, with erasing, in the parent (or in the top-level windows, for a top-level one) and in the
// windows under the parent that it reaches.
void InvalidateUncovered(TWindowHandle parent, const TRegion& screenRegion);

// Paint bookkeeping of the message loop: the first showing window (parents before children) with a
// non-empty update region that is not in `painted`.
TWindowHandle NextWindowToPaint(std::span<const TWindowHandle> painted);

// Input bookkeeping: queues a message of input with its source marker; forgets a window that is going
// away as capture, focus, hover, touch or drop target; frees the input records that a touch, gesture or
// drop message's handle names once the message is delivered or dropped.
void PostInputMessage(TPlatformState& state, TWindowHandle window, uint32_t id, int64_t wParam, int64_t lParam,
                      uint32_t extraInfo = 0);
void ForgetInputWindow(TPlatformState& state, TWindowHandle window);
// Moves the focus (msgKillFocus, then msgSetFocus) and, when asked, the window system's input focus.
void ChangeFocus(TPlatformState& state, TWindowHandle window, bool moveInputFocus);
// The buttons and keys held, as mouse messages carry them (TMouseKeys).
uint32_t CurrentMouseKeys(const TPlatformState& state);
// Until the next move the pointer is over no window of the program; a window watching for the pointer's
// leave hears of it.
void PointerLeftTheWindows(TPlatformState& state);
void ReleaseInputRecords(TPlatformState& state, const TMessage& message);

// Keeps a point where the pointer may be: on the screen and inside the cursor clip rectangle.
TPoint ClipToCursorArea(const TPlatformState& state, TPoint point);
void ForgetTouchWindow(TPlatformState& state, TWindowHandle window);

// The default handling of input messages (DefaultWindowProcedure).
void DefaultHitTest(TMessage& message);
void DefaultSetCursor(TMessage& message);
void DefaultTouchHitTesting(TMessage& message);
// A right-button release and the menu key ask for a context menu; the context-menu request and the
// mouse-activation question climb to the parent.
void DefaultInputHandling(TMessage& message);

// Timer bookkeeping of the message loop.
//
// The frame clock's rate for the display's timing: the compositor's period, else the refresh rate (rates
// of 120 Hz and more halved until below), else FramesPerSecond.
uint32_t FrameRateFor(const TDisplayTiming& timing);
// When the next timer or (while frame callbacks are registered) the next display frame is due;
// NoDeadline when nothing is.
uint64_t NextClockDeadline(const TPlatformState& state);
void PostDueTimers(TPlatformState& state);
void MarkTimerDelivered(TPlatformState& state, const TMessage& message);
void RunFrameTick(TPlatformState& state);
void DropWindowTimers(TPlatformState& state, TWindowHandle window);

}  // namespace Platform

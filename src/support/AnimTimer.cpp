#include "src/support/AnimTimer.h"

#include <algorithm>
#include <limits>

#include "platform/core/Platform.h"
#include "src/support/BoundaryGuard.h"

namespace {

TSharedAnimTimer* Self(TAnimTimer* self) noexcept { return static_cast<TSharedAnimTimer*>(self); }

template <auto Member, auto Neutral = nullptr>
constexpr auto TimerSlot = GuardedSlot<Member, &Self, Neutral>;

constexpr TAnimTimerOperations AnimTimerTable = {
    .Release = TimerSlot<&TSharedAnimTimer::Release>,
    .AddCallback = TimerSlot<&TSharedAnimTimer::AddCallback>,
    .RemoveCallback = TimerSlot<&TSharedAnimTimer::RemoveCallback>,
    .RemoveObject = TimerSlot<&TSharedAnimTimer::RemoveObject>,
    // Before the first tick, and for a missing timer, one frame has passed.
    .ElapsedFrames = TimerSlot<&TSharedAnimTimer::ElapsedFrames, 1>,
    .ElapsedMilliseconds = TimerSlot<&TSharedAnimTimer::ElapsedMilliseconds>,
};

int32_t Limited(uint64_t value) {
  return static_cast<int32_t>(std::min<uint64_t>(value, std::numeric_limits<int32_t>::max()));
}

}  // namespace

TSharedAnimTimer& TSharedAnimTimer::Instance() {
  static TSharedAnimTimer timer;
  return timer;
}

TSharedAnimTimer::TSharedAnimTimer() { Operations = &AnimTimerTable; }

// The library is going away: the platform must not call into it any more.
TSharedAnimTimer::~TSharedAnimTimer() { Platform::RemoveFrameCallback(&OnFrame, this); }

int32_t TSharedAnimTimer::AddCallback(void* object, TAnimCallback callback) {
  if (!callback) return 0;
  const bool present = std::any_of(FEntries.begin(), FEntries.end(), [&](const TEntry& entry) {
    return entry.Live && entry.Object == object && entry.Callback == callback;
  });
  if (!present) FEntries.push_back({object, callback, true});
  Listen();
  return present ? 0 : 1;
}

int32_t TSharedAnimTimer::RemoveCallback(void* object, TAnimCallback callback) {
  bool present = false;
  for (TEntry& entry : FEntries) {
    if (entry.Live && entry.Object == object && entry.Callback == callback) {
      entry.Live = false;
      present = true;
    }
  }
  DropRemoved();
  return present ? 1 : 0;
}

int32_t TSharedAnimTimer::RemoveObject(void* object) {
  int32_t removed = 0;
  for (TEntry& entry : FEntries) {
    if (entry.Live && entry.Object == object) {
      entry.Live = false;
      ++removed;
    }
  }
  DropRemoved();
  return removed;
}

// The platform keeps one registration per callback and context, so asking again is harmless; asking at every
// addition also picks up a platform that was started (or restarted) after earlier additions.
void TSharedAnimTimer::Listen() {
  if (Platform::PlatformStarted()) Platform::AddFrameCallback(&OnFrame, this);
}

// Outside a tick removed entries go at once; during one they stay (dead) so that the tick's indices hold.
void TSharedAnimTimer::DropRemoved() {
  if (FTicking) return;
  std::erase_if(FEntries, [](const TEntry& entry) { return !entry.Live; });
  if (FEntries.empty()) Platform::RemoveFrameCallback(&OnFrame, this);
}

void TSharedAnimTimer::OnFrame(void* context, const Platform::TFrameTick& tick) {
  static_cast<TSharedAnimTimer*>(context)->Tick(tick);
}

// Callbacks added during the tick sit beyond `count` and wait for the next one. A tick that arrives while
// one runs (a callback running a message loop) is left out: the running tick covers that frame.
void TSharedAnimTimer::Tick(const Platform::TFrameTick& tick) {
  if (FTicking) return;
  FElapsedFrames = std::max(1, Limited(tick.ElapsedFrames));
  FElapsedMilliseconds = Limited(tick.ElapsedMs);
  FTicking = true;
  const size_t count = FEntries.size();
  for (size_t i = 0; i < count; ++i) {
    const TEntry entry = FEntries[i];
    // A callback's failure is its own; the others still get their frame.
    if (entry.Live) GuardBoundary("animation timer callback", [&] { entry.Callback(entry.Object, this); });
  }
  FTicking = false;
  DropRemoved();
}

#include "src/support/AnimTimer.h"

#include <algorithm>
#include <limits>

#include "platform/core/Platform.h"

namespace {

TSharedAnimTimer* Self(TAnimTimer* self) { return static_cast<TSharedAnimTimer*>(self); }

void Release(TAnimTimer*) noexcept {}

int32_t AddCallback(TAnimTimer* self, void* object, TAnimCallback callback) noexcept {
  try {
    return self && callback && Self(self)->Add(object, callback) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

int32_t RemoveCallback(TAnimTimer* self, void* object, TAnimCallback callback) noexcept {
  return self && Self(self)->Remove(object, callback) ? 1 : 0;
}

int32_t RemoveObject(TAnimTimer* self, void* object) noexcept { return self ? Self(self)->RemoveObject(object) : 0; }

int32_t ElapsedFrames(TAnimTimer* self) noexcept { return self ? Self(self)->ElapsedFrames() : 1; }

int32_t ElapsedMilliseconds(TAnimTimer* self) noexcept { return self ? Self(self)->ElapsedMilliseconds() : 0; }

constexpr TAnimTimerOperations AnimTimerTable = {&Release,      &AddCallback,   &RemoveCallback,
                                                 &RemoveObject, &ElapsedFrames, &ElapsedMilliseconds};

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

bool TSharedAnimTimer::Add(void* object, TAnimCallback callback) {
  const bool present = std::any_of(FEntries.begin(), FEntries.end(), [&](const TEntry& entry) {
    return entry.Live && entry.Object == object && entry.Callback == callback;
  });
  if (!present) FEntries.push_back({object, callback, true});
  Listen();
  return !present;
}

bool TSharedAnimTimer::Remove(void* object, TAnimCallback callback) {
  bool present = false;
  for (TEntry& entry : FEntries) {
    if (entry.Live && entry.Object == object && entry.Callback == callback) {
      entry.Live = false;
      present = true;
    }
  }
  DropRemoved();
  return present;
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
    if (!entry.Live) continue;
    try {
      entry.Callback(entry.Object, this);
    } catch (...) {
      // A callback's failure is its own; the others still get their frame.
    }
  }
  FTicking = false;
  DropRemoved();
}

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/Platform.h"
#include "platform/core/Timers.h"
#include "src/graphics/FontCacheLibrary.h"

namespace FontCacheLibrary {
namespace {

// Callbacks in the order they were added. Entries removed while a tick runs are only marked, so the
// tick can walk the list by index while callbacks change it; they are swept once the tick is over.
class TOwnAnimTimer final : public TAnimTimer {
 public:
  TOwnAnimTimer() { Operations = &Table; }
  ~TOwnAnimTimer() { Platform::RemoveFrameCallback(&OnFrame, this); }
  TOwnAnimTimer(const TOwnAnimTimer&) = delete;
  TOwnAnimTimer& operator=(const TOwnAnimTimer&) = delete;

 private:
  struct TEntry {
    void* Object;
    TAnimCallback Callback;
    bool Removed = false;
  };

  static TOwnAnimTimer& Of(TAnimTimer* self) { return *static_cast<TOwnAnimTimer*>(self); }

  static void Release(TAnimTimer*) noexcept {}

  static int32_t Add(TAnimTimer* self, void* object, TAnimCallback callback) noexcept {
    if (!callback) return 0;
    TOwnAnimTimer& timer = Of(self);
    const bool present =
        timer.Unmark([&](const TEntry& e) { return e.Object == object && e.Callback == callback; }, false) > 0;
    try {
      if (!present) timer.FEntries.push_back({object, callback});
      // Asked at every addition, so a platform started after earlier additions is listened to as well.
      if (Platform::PlatformStarted()) Platform::AddFrameCallback(&OnFrame, &timer);
    } catch (...) {
      return 0;
    }
    return present ? 0 : 1;
  }

  static int32_t Remove(TAnimTimer* self, void* object, TAnimCallback callback) noexcept {
    return Of(self).Unmark([&](const TEntry& e) { return e.Object == object && e.Callback == callback; }, true) > 0 ? 1
                                                                                                                    : 0;
  }

  static int32_t RemoveObject(TAnimTimer* self, void* object) noexcept {
    return Of(self).Unmark([&](const TEntry& e) { return e.Object == object; }, true);
  }

  static int32_t ElapsedFrames(TAnimTimer* self) noexcept { return Of(self).FElapsedFrames; }
  static int32_t ElapsedMilliseconds(TAnimTimer* self) noexcept { return Of(self).FElapsedMilliseconds; }

  // Counts the live entries that match; with `remove` they are taken out.
  template <typename TMatch>
  int32_t Unmark(TMatch matches, bool remove) {
    int32_t count = 0;
    for (TEntry& entry : FEntries) {
      if (entry.Removed || !matches(entry)) continue;
      ++count;
      if (remove) entry.Removed = true;
    }
    if (remove) Sweep();
    return count;
  }

  void Sweep() {
    if (FTicking) return;
    std::erase_if(FEntries, [](const TEntry& entry) { return entry.Removed; });
    if (FEntries.empty()) Platform::RemoveFrameCallback(&OnFrame, this);
  }

  static int32_t Limited(uint64_t value) {
    return static_cast<int32_t>(std::min<uint64_t>(value, std::numeric_limits<int32_t>::max()));
  }

  static void OnFrame(void* context, const Platform::TFrameTick& tick) {
    static_cast<TOwnAnimTimer*>(context)->Tick(tick);
  }

  // Entries added by a callback lie beyond `count` and wait for the next tick.
  void Tick(const Platform::TFrameTick& tick) {
    if (FTicking) return;
    FElapsedFrames = std::max(1, Limited(tick.ElapsedFrames));
    FElapsedMilliseconds = Limited(tick.ElapsedMs);
    FTicking = true;
    const size_t count = FEntries.size();
    for (size_t i = 0; i < count; ++i) {
      if (FEntries[i].Removed) continue;
      const TEntry entry = FEntries[i];
      try {
        entry.Callback(entry.Object, this);
      } catch (...) {
        // One control's failure must not stop the others' animation.
      }
    }
    FTicking = false;
    Sweep();
  }

  static constexpr TAnimTimerOperations Table = {&Release,      &Add,           &Remove,
                                                 &RemoveObject, &ElapsedFrames, &ElapsedMilliseconds};

  std::vector<TEntry> FEntries;
  bool FTicking = false;
  int32_t FElapsedFrames = 1;
  int32_t FElapsedMilliseconds = 0;
};

}  // namespace

TAnimTimer* FallbackAnimTimer() {
  static TOwnAnimTimer timer;
  return &timer;
}

}  // namespace FontCacheLibrary

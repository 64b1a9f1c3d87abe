#pragma once

#include <cstdint>
#include <vector>

#include "hostlibs/fontcache/FontCache.h"
#include "platform/core/Timers.h"

// The animation timer of the font-cache library's table: its callbacks run on the platform's display-frame
// tick, on the GUI thread, and are only ever touched there, so nothing is locked. The library hands out its
// instance as the process's shared timer; a module that finds no library uses its own instance, the same
// code, so that controls animate alike either way.
class TSharedAnimTimer final : public TAnimTimer {
 public:
  static TSharedAnimTimer& Instance();
  ~TSharedAnimTimer();
  TSharedAnimTimer(const TSharedAnimTimer&) = delete;
  TSharedAnimTimer& operator=(const TSharedAnimTimer&) = delete;

  // The operations of the table, with its results: 1 when added (0 when already there or without a function),
  // 1 when removed, the number of callbacks removed.
  void Release() {}
  int32_t AddCallback(void* object, TAnimCallback callback);
  int32_t RemoveCallback(void* object, TAnimCallback callback);
  int32_t RemoveObject(void* object);
  int32_t ElapsedFrames() const { return FElapsedFrames; }
  int32_t ElapsedMilliseconds() const { return FElapsedMilliseconds; }

 private:
  struct TEntry {
    void* Object;
    TAnimCallback Callback;
    bool Live;
  };

  TSharedAnimTimer();
  static void OnFrame(void* context, const Platform::TFrameTick& tick);
  void Tick(const Platform::TFrameTick& tick);
  void Listen();
  void DropRemoved();

  std::vector<TEntry> FEntries;  // in the order of adding; removed ones wait for the end of a tick
  bool FTicking = false;
  int32_t FElapsedFrames = 1;
  int32_t FElapsedMilliseconds = 0;
};

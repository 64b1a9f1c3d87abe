/*
 * Keeps file names in a fixed table that a signal handler can walk without locks or allocation. A
 * slot goes from ssFree through ssFilling to ssRecorded, and back to ssFree when its
 * TTemporaryName ends.
 */
#include "host/TemporaryFiles.h"

#include <limits.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>

#include "host/HostError.h"

namespace zorir {
namespace {

enum TSlotState : int { ssFree, ssFilling, ssRecorded };

// A signal handler may only read a slot whose state says it is complete; lock-free atomics are safe there.
struct TSlot {
  std::atomic<int> State{ssFree};
  char Path[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free);

std::array<TSlot, TTemporaryName::Capacity> Slots;

}  // namespace

TTemporaryName::TTemporaryName(const std::string& path) {
  if (path.size() >= PATH_MAX) throw THostError(path, "the name is too long");
  for (FSlot = 0; FSlot < Slots.size(); ++FSlot) {
    // Reset on each turn, because a failed exchange overwrites it with the state it found.
    int expected = ssFree;
    if (Slots[FSlot].State.compare_exchange_strong(expected, ssFilling)) break;
  }
  if (FSlot == Slots.size()) throw THostError(path, "too many temporary files at once");
  std::memcpy(Slots[FSlot].Path, path.c_str(), path.size() + 1);
  // Release order publishes the path before the state, so a reader that sees ssRecorded sees the
  // whole name.
  Slots[FSlot].State.store(ssRecorded, std::memory_order_release);
}

TTemporaryName::~TTemporaryName() { Slots[FSlot].State.store(ssFree, std::memory_order_release); }

void RemoveTemporaryFiles() noexcept {
  for (TSlot& slot : Slots)
    if (slot.State.load(std::memory_order_acquire) == ssRecorded) unlink(slot.Path);
}

}  // namespace zorir

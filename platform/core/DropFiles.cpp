/*
 * Pairs accepting windows with pending file drops, both held in the running platform's input
 * state. RouteFileDrop picks a target, stores the names and drop point under a new handle, and
 * queues msgDropFiles with that handle. The reading functions look the handle up again on each
 * call, so they answer empty once FinishDrop, or ReleaseInputRecords in Input.cpp, has erased the
 * record.
 */
#include "platform/core/DropFiles.h"

#include "platform/core/PlatformState.h"

namespace Platform {
namespace {

// The pointer leads into the table itself, so it is good only until that drop is erased.
const TDropRecord* FindDrop(int64_t drop) {
  const TPlatformState* state = RunningState();
  if (!state) return nullptr;
  auto found = state->Input.Drops.find(drop);
  return found == state->Input.Drops.end() ? nullptr : &found->second;
}

TWindowHandle DropTargetAt(const TPlatformState& state, TPoint screenPoint) {
  // The climb starts at the window that takes mouse input there, so a label inside an accepting
  // panel still delivers to the panel.
  for (TWindowHandle window = MouseTargetAt(screenPoint); window; window = WindowParent(window))
    if (state.Input.DropTargets.count(window)) return window;
  return 0;
}

}  // namespace

bool AcceptDroppedFiles(TWindowHandle window, bool accept) {
  TPlatformState* state = RunningState();
  if (!state || !FindWindowRecord(window)) return false;
  if (accept) {
    state->Input.DropTargets.insert(window);
  } else {
    state->Input.DropTargets.erase(window);
  }
  return true;
}

bool AcceptsDroppedFiles(TWindowHandle window) {
  const TPlatformState* state = RunningState();
  return state && state->Input.DropTargets.count(window) != 0;
}

uint32_t DroppedFileCount(int64_t drop) {
  const TDropRecord* record = FindDrop(drop);
  return record ? static_cast<uint32_t>(record->Files.size()) : 0;
}

std::u16string DroppedFileName(int64_t drop, uint32_t index) {
  const TDropRecord* record = FindDrop(drop);
  return record && index < record->Files.size() ? record->Files[index] : std::u16string{};
}

bool DropPoint(int64_t drop, TPoint& clientPoint) {
  const TDropRecord* record = FindDrop(drop);
  if (!record) return false;
  clientPoint = record->ClientPoint;
  return true;
}

bool FinishDrop(int64_t drop) {
  TPlatformState* state = RunningState();
  return state && state->Input.Drops.erase(drop) != 0;
}

void RouteFileDrop(TPoint screenPoint, const std::vector<std::u16string>& files) {
  TPlatformState* state = RunningState();
  if (!state) return;
  const TWindowHandle target = DropTargetAt(*state, screenPoint);
  if (!target) return;
  const int64_t drop = ++state->Input.LastDrop;
  state->Input.Drops[drop] = {files, ScreenPointToClient(target, screenPoint)};
  // The handle travels in wParam, where ReleaseInputRecords looks for it.
  PostInputMessage(*state, target, msgDropFiles, drop, 0);
}

}  // namespace Platform

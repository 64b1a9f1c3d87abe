#include "platform/core/MessageLoop.h"

#include <algorithm>
#include <vector>

namespace Platform {
namespace {

struct TIdleEntry {
  TIdleHandler Handler;
  void* Context;
  bool operator==(const TIdleEntry&) const = default;
};

std::vector<TIdleEntry>& IdleHandlers() {
  static std::vector<TIdleEntry> handlers;
  return handlers;
}

bool IsRegistered(const TIdleEntry& entry) {
  const auto& handlers = IdleHandlers();
  return std::find(handlers.begin(), handlers.end(), entry) != handlers.end();
}

void RunIdleHandlers() {
  // A copy, so that handlers may change the list; one removed during the round is not called after.
  const std::vector<TIdleEntry> round = IdleHandlers();
  for (const TIdleEntry& entry : round)
    if (IsRegistered(entry)) entry.Handler(entry.Context);
}

}  // namespace

void AddIdleHandler(TIdleHandler handler, void* context) {
  const TIdleEntry entry{handler, context};
  if (!IsRegistered(entry)) IdleHandlers().push_back(entry);
}

void RemoveIdleHandler(TIdleHandler handler, void* context) {
  auto& handlers = IdleHandlers();
  handlers.erase(std::remove(handlers.begin(), handlers.end(), TIdleEntry{handler, context}), handlers.end());
}

void ProcessMessages() { RunIdleHandlers(); }

}  // namespace Platform

/*
 * Takes the plug-in's calls into the host, records them in the host object and then tells the
 * listener, if one is set. They arrive through a constant table of plain functions, which turn the
 * host pointer back into the object and keep exceptions from unwinding into the plug-in; only
 * dispatched messages get a reply.
 */
#include "host/HostObject.h"

#include "host/HostError.h"

namespace zorir {
namespace {

// The plug-in passes back the host object it was given, which is the THostObject itself.
THostObject& Host(void* host) { return *static_cast<THostObject*>(host); }

int64_t HostDispatch(void* host, int64_t tag, int32_t id, int64_t index, int64_t value) {
  return Guarded(int64_t{0}, [&] { return Host(host).Dispatch(tag, id, index, value); });
}

void ParamChanged(void* host, int64_t tag, int32_t index, int32_t value) {
  Guarded([&] {
    THostObject& object = Host(host);
    object.ParamChanges.push_back({tag, index, value});
    if (object.Listener) object.Listener->ParamChangeHeard(object.ParamChanges.back());
  });
}

void HostHint(void* host, int64_t tag, const char* utf8) {
  Guarded([&] {
    THostObject& object = Host(host);
    // A null text is kept as an empty hint, so that Hints and HintTags still pair up by index.
    object.Hints.emplace_back(utf8 ? utf8 : "");
    object.HintTags.push_back(tag);
    if (object.Listener) object.Listener->HintHeard(tag, object.Hints.back());
  });
}

constexpr THostOperations HostTable{HostDispatch, ParamChanged, HostHint};

}  // namespace

THostObject::THostObject() : Operations(&HostTable) {}

void THostObject::Clear() {
  Messages.clear();
  Hints.clear();
  HintTags.clear();
  ParamChanges.clear();
}

int64_t THostObject::Dispatch(int64_t tag, int32_t id, int64_t index, int64_t value) {
  Messages.push_back({tag, id, index, value});
  if (Listener) Listener->MessageHeard(Messages.back());
  switch (id) {
    case hmMainWindowHandle:
      return MainWindowHandle;
    case hmMenuEntry: {
      // With two entries, values 0 and 1 get a record and 2 gets 0.
      if (value < 0 || static_cast<uint64_t>(value) >= MenuEntries.size()) return 0;
      const TMenuEntry& entry = MenuEntries[static_cast<size_t>(value)];
      // The caption pointer borrows from MenuEntries, so that entry must stay unchanged until the
      // plug-in has read it.
      MenuReply = {entry.Caption.c_str(), entry.Flags};
      return reinterpret_cast<intptr_t>(&MenuReply);
    }
    default:
      return 0;
  }
}

}  // namespace zorir

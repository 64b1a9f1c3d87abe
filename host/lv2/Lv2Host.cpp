#include "host/lv2/Lv2Host.h"

namespace zorir::lv2 {
namespace {

// No main window (message 46), no menu entries (message 18), nothing to do for the others.
int64_t HostDispatch(void*, int64_t, int32_t, int64_t, int64_t) { return 0; }

void HostHint(void*, int64_t, const char*) {}

}  // namespace

const THostOperations TLv2Host::Table{HostDispatch, TLv2Host::ParamChanged, HostHint};

TLv2Host::TLv2Host() : Operations(&Table) {}

void TLv2Host::ParamChanged(void* host, int64_t, int32_t index, int32_t value) {
  if (TLv2EditorListener* const listener = static_cast<TLv2Host*>(host)->Listener) listener->KnobTurned(index, value);
}

}  // namespace zorir::lv2

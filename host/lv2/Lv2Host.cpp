#include "host/lv2/Lv2Host.h"

namespace zorir::lv2 {
namespace {

// No main window (message 46), no menu entries (message 18), nothing to do for the others.
int64_t HostDispatch(void*, int64_t, int32_t, int64_t, int64_t) { return 0; }

// A knob turn in the editor; the editor is not shown by this host.
void ParamChanged(void*, int64_t, int32_t, int32_t) {}

// Hint texts go to a status line, which an LV2 host does not lend its plug-ins.
void HostHint(void*, int64_t, const char*) {}

constexpr THostOperations HostTable{HostDispatch, ParamChanged, HostHint};

}  // namespace

TLv2Host::TLv2Host() : Operations(&HostTable) {}

}  // namespace zorir::lv2

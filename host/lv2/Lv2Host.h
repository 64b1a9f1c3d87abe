#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "host/PlugAbi.h"

namespace zorir::lv2 {

// The host object one LV2 instance gives its plug-in instance. An LV2 host has no application window
// and no knob menu to offer, and without an interface of the adapter's own nobody takes the values the
// plug-in reports; so the object answers every message with 0 and keeps nothing. It never allocates:
// the plug-in may call it from whichever thread drives it.
class TLv2Host {
 public:
  TLv2Host();
  TLv2Host(const TLv2Host&) = delete;
  TLv2Host& operator=(const TLv2Host&) = delete;

  // The record the plug-in reads: the operation table at byte 0, the application window at byte 16.
  const THostOperations* const Operations;
  void* const Unused = nullptr;
  const intptr_t AppWindowHandle = 0;
};

static_assert(std::is_standard_layout_v<TLv2Host>);
static_assert(offsetof(TLv2Host, Operations) == 0);
static_assert(offsetof(TLv2Host, AppWindowHandle) == 16);

}  // namespace zorir::lv2

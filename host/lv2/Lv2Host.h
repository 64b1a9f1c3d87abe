#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "host/PlugAbi.h"

namespace zorir::lv2 {

// Who hears of an instance's editor: the interface that shows it.
class TLv2EditorListener {
 public:
  // A knob moved to the raw value, before the plug-in applies the value itself. On the host's interface
  // thread, inside a pass of the message loop.
  virtual void KnobTurned(int32_t index, int32_t rawValue) = 0;
  // The instance is being destroyed while the interface is still open (a host may clean up the plug-in
  // first): the interface must not reach it any more.
  virtual void InstanceGone() = 0;

 protected:
  ~TLv2EditorListener() = default;
};

// The host object one LV2 instance gives its plug-in instance. An LV2 host has no application window, no
// status line for hints and no menu entries to lend a plug-in's knobs (its only controls are the ports,
// which the plug-in's own "Reset" covers); so the object answers every message with 0. Knob turns go to
// the interface listening, when one is open. It never allocates: the plug-in may call it from whichever
// thread drives it.
class TLv2Host {
 public:
  TLv2Host();
  TLv2Host(const TLv2Host&) = delete;
  TLv2Host& operator=(const TLv2Host&) = delete;

  // The record the plug-in reads: the operation table at byte 0, the application window at byte 16.
  const THostOperations* const Operations;
  void* const Unused = nullptr;
  const intptr_t AppWindowHandle = 0;
  // After the record: the interface open on the instance, or null. Set and cleared on the interface
  // thread, where the knobs turn.
  TLv2EditorListener* Listener = nullptr;

 private:
  static void ParamChanged(void* host, int64_t tag, int32_t index, int32_t value);
  static const THostOperations Table;
};

static_assert(std::is_standard_layout_v<TLv2Host>);
static_assert(offsetof(TLv2Host, Operations) == 0);
static_assert(offsetof(TLv2Host, AppWindowHandle) == 16);

}  // namespace zorir::lv2

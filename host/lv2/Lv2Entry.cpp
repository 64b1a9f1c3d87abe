// The entry an LV2 host looks up in the adapter library, and the descriptor behind it.

#include <lv2/core/lv2.h>
#include <lv2/state/state.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <string_view>

#include "host/lv2/Lv2InstanceLock.h"
#include "host/lv2/Lv2Plugin.h"

namespace zorir::lv2 {
namespace {

TLv2Plugin& Plugin(LV2_Handle instance) { return *static_cast<TLv2Plugin*>(instance); }

void ReportFailure(const char* what) { std::fprintf(stderr, "zuri-zorir: %s\n", what); }

// The host calls this through a C interface, so no exception may leave it: a failure is printed
// and answered with null, LV2's sign that no instance was made.
LV2_Handle Instantiate(const LV2_Descriptor*, double sampleRate, const char* bundlePath,
                       const LV2_Feature* const* features) {
  try {
    const std::lock_guard lock(InstanceLock());
    // The host owns the instance from here until it cleans it up.
    return std::make_unique<TLv2Plugin>(bundlePath ? bundlePath : ".", sampleRate, features).release();
  } catch (const std::exception& error) {
    ReportFailure(error.what());
  } catch (...) {
    ReportFailure("the instance could not be made");
  }
  return nullptr;
}

void ConnectPort(LV2_Handle instance, uint32_t port, void* data) { Plugin(instance).ConnectPort(port, data); }

// Takes no lock, so that audio never waits for another thread that is making, restoring or
// destroying an instance.
void Run(LV2_Handle instance, uint32_t frames) { Plugin(instance).Run(frames); }

// The lock is held through the destructor, which may still notify an open interface and then
// destroys the plug-in instance.
void Cleanup(LV2_Handle instance) {
  const std::lock_guard lock(InstanceLock());
  delete &Plugin(instance);
}

LV2_State_Status Save(LV2_Handle instance, LV2_State_Store_Function store, LV2_State_Handle handle, uint32_t,
                      const LV2_Feature* const*) {
  try {
    return Plugin(instance).SaveState(store, handle);
  } catch (...) {
    return LV2_STATE_ERR_UNKNOWN;
  }
}

LV2_State_Status Restore(LV2_Handle instance, LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle, uint32_t,
                         const LV2_Feature* const*) {
  try {
    // LV2 does not let a host run this instance during a restore; the lock holds off work on the
    // others.
    const std::lock_guard lock(InstanceLock());
    return Plugin(instance).RestoreState(retrieve, handle);
  } catch (...) {
    return LV2_STATE_ERR_UNKNOWN;
  }
}

constexpr LV2_State_Interface StateInterface{Save, Restore};

const void* ExtensionData(const char* uri) {
  return uri && std::string_view(uri) == LV2_STATE__interface ? &StateInterface : nullptr;
}

// Matched by position: the two nulls are activate and deactivate, which LV2 lets a plug-in leave
// out.
constexpr LV2_Descriptor Descriptor{
    PluginUri, Instantiate, ConnectPort, nullptr, Run, nullptr, Cleanup, ExtensionData,
};

}  // namespace
}  // namespace zorir::lv2

// A host counts up from index 0 until it gets null, so this library offers one plug-in.
extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
  return index == 0 ? &zorir::lv2::Descriptor : nullptr;
}

// The entry an LV2 host looks up for the plug-in's interface, and the descriptor behind it. The
// interface lives in the adapter's library: it reaches the instance through instance access, so both
// must be one copy of the same code in the host's process.

#include <lv2/ui/ui.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <string_view>

#include "host/lv2/Lv2InstanceLock.h"
#include "host/lv2/Lv2Ui.h"

namespace zorir::lv2 {
namespace {

TLv2Ui& Ui(LV2UI_Handle ui) { return *static_cast<TLv2Ui*>(ui); }

void ReportFailure(const char* what) { std::fprintf(stderr, "zuri-zorir interface: %s\n", what); }

LV2UI_Handle Instantiate(const LV2UI_Descriptor*, const char*, const char*, LV2UI_Write_Function write,
                         LV2UI_Controller controller, LV2UI_Widget* widget, const LV2_Feature* const* features) {
  try {
    const std::lock_guard lock(InstanceLock());
    auto ui = std::make_unique<TLv2Ui>(TLv2UiFeatures::Read(features), write, controller);
    *widget = ui->Widget();
    // The host owns the interface from here until it cleans it up.
    return ui.release();
  } catch (const std::exception& error) {
    ReportFailure(error.what());
  } catch (...) {
    ReportFailure("the interface could not be made");
  }
  return nullptr;
}

void Cleanup(LV2UI_Handle ui) {
  const std::lock_guard lock(InstanceLock());
  delete &Ui(ui);
}

void PortEvent(LV2UI_Handle ui, uint32_t port, uint32_t bufferSize, uint32_t protocol, const void* buffer) {
  try {
    const std::lock_guard lock(InstanceLock());
    Ui(ui).PortEvent(port, bufferSize, protocol, buffer);
  } catch (...) {
    ReportFailure("a port event was lost");
  }
}

int Idle(LV2UI_Handle ui) {
  try {
    const std::lock_guard lock(InstanceLock());
    return Ui(ui).Idle();
  } catch (...) {
    ReportFailure("the editor stopped");
    return 1;
  }
}

int Resize(LV2UI_Feature_Handle ui, int width, int height) {
  try {
    const std::lock_guard lock(InstanceLock());
    return Ui(ui).Resize(width, height);
  } catch (...) {
    return 1;
  }
}

constexpr LV2UI_Idle_Interface IdleInterface{Idle};
constexpr LV2UI_Resize ResizeInterface{nullptr, Resize};

const void* ExtensionData(const char* uri) {
  if (!uri) return nullptr;
  if (std::string_view(uri) == LV2_UI__idleInterface) return &IdleInterface;
  if (std::string_view(uri) == LV2_UI__resize) return &ResizeInterface;
  return nullptr;
}

constexpr LV2UI_Descriptor Descriptor{UiUri, Instantiate, Cleanup, PortEvent, ExtensionData};

}  // namespace
}  // namespace zorir::lv2

extern "C" LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) {
  return index == 0 ? &zorir::lv2::Descriptor : nullptr;
}

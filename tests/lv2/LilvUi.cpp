/*
 * Loads the bundle's interface with dlopen, finds its descriptor and instantiates it against a
 * running instance, standing in for the host. The constructor does all of that and leaves either a
 * handle or a failure text. Calls from the interface come back through static functions, which get
 * this object as their handle and record what they are told. Writes to the two control ports also
 * go into the instance's public values, which its next block reads.
 */
#include "LilvUi.h"

#include <dlfcn.h>

#include <algorithm>

namespace lv2test {

// FTouch and FResize carry this object's address and FInstance is a reference, so neither object
// may move or go while the interface lives. Takes the first interface in the bundle's list;
// world.Plugin() must not be null.
TLilvUi::TLilvUi(TLilvWorld& world, TLilvInstance& instance, uint64_t parentWindow,
                 const std::vector<std::string>& withheld)
    : FInstance(instance), FTouch{this, Touch}, FResize{this, HostResize} {
  LilvUIs* uis = lilv_plugin_get_uis(world.Plugin());
  const LilvUI* ui = uis ? lilv_uis_get(uis, lilv_uis_begin(uis)) : nullptr;
  if (!ui) {
    FFailure = "the bundle describes no interface";
    lilv_uis_free(uis);
    return;
  }
  char* binary = lilv_file_uri_parse(lilv_node_as_uri(lilv_ui_get_binary_uri(ui)), nullptr);
  char* bundle = lilv_file_uri_parse(lilv_node_as_uri(lilv_ui_get_bundle_uri(ui)), nullptr);
  const std::string uri = lilv_node_as_uri(lilv_ui_get_uri(ui));
  FLibrary = dlopen(binary, RTLD_NOW | RTLD_LOCAL);
  using TEntry = const LV2UI_Descriptor* (*)(uint32_t);
  const auto entry = FLibrary ? reinterpret_cast<TEntry>(dlsym(FLibrary, "lv2ui_descriptor")) : nullptr;
  // The library lists its descriptors by index and ends with null. The loop stops there or at the
  // first URI match, so a missing entry point and an unknown URI both leave FDescriptor null.
  for (uint32_t index = 0; entry && !FDescriptor; ++index) {
    const LV2UI_Descriptor* descriptor = entry(index);
    if (!descriptor) break;
    if (uri == descriptor->URI) FDescriptor = descriptor;
  }
  if (!FDescriptor) {
    FFailure = FLibrary ? "the binary has no descriptor for " + uri : std::string("dlopen: ") + dlerror();
  } else {
    FInstanceFeature = {"http://lv2plug.in/ns/ext/instance-access", instance.Handle()};
    FParentFeature = {LV2_UI__parent, reinterpret_cast<void*>(parentWindow)};
    FIdleFeature = {LV2_UI__idleInterface, nullptr};
    FTouchFeature = {LV2_UI__touch, &FTouch};
    FResizeFeature = {LV2_UI__resize, &FResize};
    // Withheld features are matched by URI text. The array must end with null, and it and the
    // structs it points to are members, so they outlast the instantiate call.
    for (const LV2_Feature* feature :
         {&FInstanceFeature, &FParentFeature, &FIdleFeature, &FTouchFeature, &FResizeFeature})
      if (std::find(withheld.begin(), withheld.end(), feature->URI) == withheld.end()) FFeatures.push_back(feature);
    FFeatures.push_back(nullptr);
    LV2UI_Widget widget = nullptr;
    FHandle = FDescriptor->instantiate(FDescriptor, lilv_node_as_uri(lilv_plugin_get_uri(world.Plugin())), bundle,
                                       Write, this, &widget, FFeatures.data());
    FWidget = reinterpret_cast<uint64_t>(widget);
    if (!FHandle) FFailure = "the interface was not made (its reason is on standard error)";
  }
  lilv_free(binary);
  lilv_free(bundle);
  lilv_uis_free(uis);
}

// Cleanup code lives in the library, so the interface must be closed before dlclose unmaps it.
TLilvUi::~TLilvUi() {
  Close();
  if (FLibrary) dlclose(FLibrary);
}

void TLilvUi::Close() {
  if (FHandle) FDescriptor->cleanup(FHandle);
  // Clearing the handle makes a second Close, such as the destructor's after an explicit one, do
  // nothing.
  FHandle = nullptr;
}

int TLilvUi::Idle() {
  const auto* idle = static_cast<const LV2UI_Idle_Interface*>(FDescriptor->extension_data(LV2_UI__idleInterface));
  return idle->idle(FHandle);
}

void TLilvUi::PortEvent(uint32_t port, float value) { FDescriptor->port_event(FHandle, port, sizeof value, 0, &value); }

int TLilvUi::Resize(int width, int height) {
  const auto* resize = static_cast<const LV2UI_Resize*>(FDescriptor->extension_data(LV2_UI__resize));
  return resize->ui_resize(FHandle, width, height);
}

// As a host does: the value is what the instance reads from the port in its next block.
void TLilvUi::Write(LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t protocol, const void* buffer) {
  auto& ui = *static_cast<TLilvUi*>(controller);
  // Protocol 0 is LV2's plain float value; anything else is dropped before it is recorded.
  if (protocol != 0 || size != sizeof(float)) return;
  const float value = *static_cast<const float*>(buffer);
  ui.Events.push_back({TUiEvent::ueWrite, port, value});
  if (port == ptFrequency) ui.FInstance.Frequency = value;
  if (port == ptAmount) ui.FInstance.Amount = value;
}

void TLilvUi::Touch(LV2UI_Feature_Handle handle, uint32_t port, bool grabbed) {
  static_cast<TLilvUi*>(handle)->Events.push_back({grabbed ? TUiEvent::ueTouchOn : TUiEvent::ueTouchOff, port, 0});
}

int TLilvUi::HostResize(LV2UI_Feature_Handle handle, int width, int height) {
  static_cast<TLilvUi*>(handle)->AskedSize = std::make_pair(width, height);
  return 0;
}

}  // namespace lv2test

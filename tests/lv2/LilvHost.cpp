/*
 * Hosts the plug-in through lilv as an LV2 host would. TLilvWorld loads one bundle and finds the
 * plug-in in it; TLilvInstance then offers URI mapping and options as features, instantiates,
 * connects the controls and activates. Audio goes through Run, either directly or cut into blocks
 * by Render. State is saved and restored through callbacks that read and write the same control
 * fields the ports are connected to. The world must outlive its instances, because they keep a
 * reference to it and use its URI map.
 */
#include "LilvHost.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace lv2test {
namespace {

constexpr const char* PluginUri = "urn:vantor:zuri-zorir";
constexpr const char* StateUri = "urn:vantor:test-state";

}  // namespace

// Both features carry this object's address as their handle, so it must stay at that address while
// a plug-in or lilv can still call them.
TUriMap::TUriMap()
    : FMap{this, [](LV2_URID_Map_Handle self, const char* uri) { return static_cast<TUriMap*>(self)->Map(uri); }},
      FUnmap{this, [](LV2_URID_Unmap_Handle self, LV2_URID urid) { return static_cast<TUriMap*>(self)->Unmap(urid); }} {
}

// The number is the position in the list plus one, because LV2 reserves 0 for "no URID": the first
// URI gets 1, the second 2. A URI seen before gets its old number, so entries must never be
// removed or reordered.
LV2_URID TUriMap::Map(const char* uri) {
  const auto found = std::find(FUris.begin(), FUris.end(), uri);
  if (found != FUris.end()) return static_cast<LV2_URID>(found - FUris.begin() + 1);
  FUris.emplace_back(uri);
  return static_cast<LV2_URID>(FUris.size());
}

const char* TUriMap::Unmap(LV2_URID urid) const {
  return urid >= 1 && urid <= FUris.size() ? FUris[urid - 1].c_str() : nullptr;
}

TLilvWorld::TLilvWorld(const std::string& bundleDir) : FWorld(lilv_world_new()) {
  // A bundle URI has to end in a slash for lilv to take it as a directory.
  LilvNode* bundle = lilv_new_file_uri(FWorld, nullptr, (bundleDir + "/").c_str());
  lilv_world_load_bundle(FWorld, bundle);
  lilv_node_free(bundle);
  LilvNode* uri = lilv_new_uri(FWorld, PluginUri);
  // Null when the bundle does not hold the plug-in; this is reported only when an instance is
  // made.
  FPlugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(FWorld), uri);
  lilv_node_free(uri);
}

TLilvWorld::~TLilvWorld() { lilv_world_free(FWorld); }

// The features point into this object, at FMaxBlock, FOptions and the feature fields, so it must
// stay in place while the plug-in lives.
TLilvInstance::TLilvInstance(TLilvWorld& world, double sampleRate, uint32_t maxBlockFrames)
    : FWorld(world), FMaxBlock(static_cast<int32_t>(maxBlockFrames)) {
  TUriMap& uris = world.Uris();
  if (maxBlockFrames > 0)
    FOptions.push_back({LV2_OPTIONS_INSTANCE, 0, uris.Map(LV2_BUF_SIZE__maxBlockLength), sizeof FMaxBlock,
                        uris.Map(LV2_ATOM__Int), &FMaxBlock});
  // A zeroed entry ends the options. It has to be added before FOptions.data() is taken below,
  // since growing the vector can move its contents.
  FOptions.push_back({LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr});
  FMapFeature = {LV2_URID__map, uris.MapFeature()};
  FUnmapFeature = {LV2_URID__unmap, uris.UnmapFeature()};
  FOptionsFeature = {LV2_OPTIONS__options, FOptions.data()};
  FFeatures = {&FMapFeature, &FUnmapFeature, &FOptionsFeature, nullptr};
  if (!world.Plugin()) throw std::runtime_error("the bundle does not describe the plug-in");
  FInstance = lilv_plugin_instantiate(world.Plugin(), sampleRate, FFeatures.data());
  // A failed instantiation does not throw: FInstance stays null, and the destructor allows for
  // that.
  if (!FInstance) return;
  // The control ports point straight at the fields, so a value assigned to Frequency or Amount is
  // what the plug-in reads in its next run.
  lilv_instance_connect_port(FInstance, ptFrequency, &Frequency);
  lilv_instance_connect_port(FInstance, ptAmount, &Amount);
  lilv_instance_activate(FInstance);
}

TLilvInstance::~TLilvInstance() {
  if (!FInstance) return;
  lilv_instance_deactivate(FInstance);
  lilv_instance_free(FInstance);
}

// The audio ports are connected anew on every call, so each block may use other buffers. The
// const_cast is needed because lilv takes one non-const pointer for inputs and outputs alike.
void TLilvInstance::Run(const float* inLeft, const float* inRight, float* outLeft, float* outRight, uint32_t frames) {
  lilv_instance_connect_port(FInstance, ptInLeft, const_cast<float*>(inLeft));
  lilv_instance_connect_port(FInstance, ptInRight, const_cast<float*>(inRight));
  lilv_instance_connect_port(FInstance, ptOutLeft, outLeft);
  lilv_instance_connect_port(FInstance, ptOutRight, outRight);
  lilv_instance_run(FInstance, frames);
}

// Takes interleaved stereo and returns the same layout. Channels 0 and 1 hold the input, 2 and 3
// the output. blockFrames must be above zero, or the loop would not advance.
std::vector<float> TLilvInstance::Render(const std::vector<float>& stereo, uint32_t blockFrames) {
  const size_t frames = stereo.size() / 2;
  for (std::vector<float>& channel : FChannels) channel.resize(blockFrames);
  std::vector<float> rendered(stereo.size());
  for (size_t first = 0; first < frames; first += blockFrames) {
    // The last block may be shorter: 1000 frames in blocks of 256 run as 256, 256, 256 and 232.
    const auto count = static_cast<uint32_t>(std::min<size_t>(blockFrames, frames - first));
    for (uint32_t frame = 0; frame < count; ++frame) {
      FChannels[0][frame] = stereo[2 * (first + frame)];
      FChannels[1][frame] = stereo[2 * (first + frame) + 1];
    }
    Run(FChannels[0].data(), FChannels[1].data(), FChannels[2].data(), FChannels[3].data(), count);
    for (uint32_t frame = 0; frame < count; ++frame) {
      rendered[2 * (first + frame)] = FChannels[2][frame];
      rendered[2 * (first + frame) + 1] = FChannels[3][frame];
    }
  }
  return rendered;
}

float* TLilvInstance::ControlBySymbol(const char* symbol) {
  if (std::strcmp(symbol, "frequency") == 0) return &Frequency;
  if (std::strcmp(symbol, "amount") == 0) return &Amount;
  return nullptr;
}

// Called by lilv while saving. The result points at the live control field, or is null for a
// symbol that is not a control.
const void* TLilvInstance::PortValue(const char* symbol, void* self, uint32_t* size, uint32_t* type) {
  auto& instance = *static_cast<TLilvInstance*>(self);
  *size = sizeof(float);
  *type = instance.FWorld.Uris().Map(LV2_ATOM__Float);
  return instance.ControlBySymbol(symbol);
}

// Called by lilv while restoring. Unknown symbols and values that are not a single float are
// ignored, leaving the control as it was.
void TLilvInstance::SetPortValue(const char* symbol, void* self, const void* value, uint32_t size, uint32_t type) {
  auto& instance = *static_cast<TLilvInstance*>(self);
  float* control = instance.ControlBySymbol(symbol);
  if (control && size == sizeof(float) && type == instance.FWorld.Uris().Map(LV2_ATOM__Float))
    std::memcpy(control, value, sizeof(float));
}

std::string TLilvInstance::SaveState() {
  TUriMap& uris = FWorld.Uris();
  LilvState* state =
      lilv_state_new_from_instance(FWorld.Plugin(), FInstance, uris.MapFeature(), nullptr, nullptr, nullptr, nullptr,
                                   PortValue, this, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, FFeatures.data());
  // lilv allocates the text, so it is copied into a string and then given back with lilv_free. No
  // text gives an empty string.
  char* text = lilv_state_to_string(FWorld.World(), uris.MapFeature(), uris.UnmapFeature(), state, StateUri, nullptr);
  std::string saved = text ? text : "";
  lilv_free(text);
  lilv_state_free(state);
  return saved;
}

void TLilvInstance::RestoreState(const std::string& text) {
  LilvState* state = lilv_state_new_from_string(FWorld.World(), FWorld.Uris().MapFeature(), text.c_str());
  if (!state) throw std::runtime_error("lilv cannot read the state:\n" + text);
  // Control values come back through SetPortValue into the fields, while the plug-in's own state
  // goes to the instance.
  lilv_state_restore(state, FInstance, SetPortValue, this, 0, FFeatures.data());
  lilv_state_free(state);
}

const LV2_State_Interface* TLilvInstance::StateInterface() const {
  return static_cast<const LV2_State_Interface*>(lilv_instance_get_extension_data(FInstance, LV2_STATE__interface));
}

LV2_Handle TLilvInstance::Handle() const { return lilv_instance_get_handle(FInstance); }

}  // namespace lv2test

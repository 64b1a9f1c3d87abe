#pragma once

// A small LV2 host made with lilv, for the bundle in the build folder: it loads only that bundle, maps
// URIs itself, and runs instances on buffers of its own, as a sequencer's audio engine would.

#include <lilv/lilv.h>
#include <lv2/options/options.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace lv2test {

// URIs and the numbers the host gives them, for the plug-in's features and for lilv's state.
class TUriMap {
 public:
  TUriMap();
  TUriMap(const TUriMap&) = delete;
  TUriMap& operator=(const TUriMap&) = delete;

  LV2_URID Map(const char* uri);
  const char* Unmap(LV2_URID urid) const;

  LV2_URID_Map* MapFeature() { return &FMap; }
  LV2_URID_Unmap* UnmapFeature() { return &FUnmap; }

 private:
  // A deque, so that the texts Unmap hands out stay where they are as the map grows.
  std::deque<std::string> FUris;
  LV2_URID_Map FMap;
  LV2_URID_Unmap FUnmap;
};

// The lilv world with the bundle loaded, and the plug-in it describes.
class TLilvWorld {
 public:
  explicit TLilvWorld(const std::string& bundleDir);
  ~TLilvWorld();
  TLilvWorld(const TLilvWorld&) = delete;
  TLilvWorld& operator=(const TLilvWorld&) = delete;

  LilvWorld* World() const { return FWorld; }
  // Null when the bundle does not describe the plug-in.
  const LilvPlugin* Plugin() const { return FPlugin; }
  TUriMap& Uris() { return FUris; }

 private:
  LilvWorld* FWorld;
  const LilvPlugin* FPlugin = nullptr;
  TUriMap FUris;
};

// Ports of the plug-in, as its description numbers them.
enum TPort : uint32_t { ptInLeft, ptInRight, ptOutLeft, ptOutRight, ptFrequency, ptAmount };

// One instance with its buffers. The control values are the ports the instance reads; the host may set
// them between blocks.
class TLilvInstance {
 public:
  // `maxBlockFrames` is announced through the options feature; 0 announces no block length.
  TLilvInstance(TLilvWorld& world, double sampleRate, uint32_t maxBlockFrames = 0);
  ~TLilvInstance();
  TLilvInstance(const TLilvInstance&) = delete;
  TLilvInstance& operator=(const TLilvInstance&) = delete;

  // Whether lilv made the instance.
  explicit operator bool() const { return FInstance != nullptr; }

  float Frequency = 60;
  float Amount = 0.75f;

  // Renders interleaved stereo in host blocks of `blockFrames`, through separate channel buffers.
  std::vector<float> Render(const std::vector<float>& stereo, uint32_t blockFrames);
  // Connects the audio ports to the given channel buffers and runs one block; input and output may be
  // the same buffers.
  void Run(const float* inLeft, const float* inRight, float* outLeft, float* outRight, uint32_t frames);

  // The whole state as a host keeps it (port values and the plug-in's own), as Turtle text.
  std::string SaveState();
  // Restores a state made by SaveState: the plug-in's own part, then the port values.
  void RestoreState(const std::string& text);
  // The plug-in's state interface, for calling it directly.
  const LV2_State_Interface* StateInterface() const;
  LV2_Handle Handle() const;

 private:
  static const void* PortValue(const char* symbol, void* self, uint32_t* size, uint32_t* type);
  static void SetPortValue(const char* symbol, void* self, const void* value, uint32_t size, uint32_t type);
  float* ControlBySymbol(const char* symbol);

  TLilvWorld& FWorld;
  int32_t FMaxBlock = 0;
  std::vector<LV2_Options_Option> FOptions;
  LV2_Feature FMapFeature;
  LV2_Feature FUnmapFeature;
  LV2_Feature FOptionsFeature;
  std::vector<const LV2_Feature*> FFeatures;
  LilvInstance* FInstance = nullptr;
  std::vector<float> FChannels[4];
};

}  // namespace lv2test

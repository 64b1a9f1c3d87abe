#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "src/plugin/BassBoost.h"
#include "src/plugin/ParamSelectors.h"
#include "src/plugin/VP_PlugBase.h"

// Flags of ParamOperation.
enum TParamFlag : int32_t {
  pfStore = 0x01,
  pfRead = 0x02,
  pfHint = 0x04,
  pfUpdateControl = 0x10,
  pfExternalScale = 0x20,
};

// The bass boost plug-in: two parameters, Frequency and Amount, and the filter they drive.
class TTestPlug final : public TVantorPlugBase {
 public:
  static TTestPlug* Create(TPlugHost* host, int64_t tag);

  int32_t ParamValues[ParamCount];
  int32_t FrequencyHz = 0;
  float Amount = 0;
  std::atomic<float> Gain = 0;
  TBassFilter Filter;
  TParamSelectors Selectors;

  int64_t HandleMessage(int32_t id, int64_t index, int64_t value);
  void ExchangeState(Platform::IStream* stream, bool save);
  void GetNameText(int32_t section, int32_t index, char* buffer) const;
  int32_t ParamOperation(int32_t index, int32_t value, int32_t flags);
  void RenderEffect(const float* source, float* dest, uint32_t frames) noexcept;

  std::u16string DisplayText(int32_t index) const;

 private:
  TTestPlug(TPlugHost* host, int64_t tag);

  void UpdateSound(int32_t index, float x);
  void ApplyParamValues();
  void SaveState(Platform::IStream* stream) const;
  void LoadState(Platform::IStream* stream);
};

#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "src/plugin/BassBoost.h"
#include "src/plugin/SynthForm.h"
#include "src/plugin/VP_PlugBase.h"
#include "src/plugin/VP_PlugProtocol.h"

constexpr int32_t ParamCount = 2;

// The bass boost plug-in: two parameters, Frequency and Amount, and the filter they drive. Its editor form
// exists from construction to destruction; the form's knobs define each parameter's range, designed value
// and name.
class TTestPlug final : public TVantorPlugBase {
 public:
  static TTestPlug* Create(TPlugHost* host, int64_t tag);

  int32_t ParamValues[ParamCount];
  int32_t FrequencyHz = 0;
  float Amount = 0;
  std::atomic<float> Gain = 0;
  TBassFilter Filter;

  TSynthEditorForm* Form() const { return static_cast<TSynthEditorForm*>(EditorForm.get()); }
  // The form's control for the parameter, or null (no form, an index without one, or not a selector).
  TCustomSelector* Selector(int32_t index) const;

  // The operations of the host's table, in slot order, with its arguments.
  void DestroyInstance();
  int64_t HandleMessage(int32_t id, int64_t index, int64_t value);
  void Reserved2() {}
  void ExchangeState(Platform::IStream* stream, int32_t save);
  void GetNameText(int32_t section, int32_t index, int64_t value, char* buffer) const;
  int64_t HandleEvent(int32_t, int32_t) const { return 0; }
  int32_t ParamOperation(int32_t index, int32_t value, int32_t flags);
  void RenderEffect(const float* source, float* dest, uint32_t frames) noexcept;

  std::u16string DisplayText(int32_t index) const;

 private:
  TTestPlug(TPlugHost* host, int64_t tag);

  void CreateEditorForm();
  int32_t ToControlRange(int32_t index, int32_t external) const;
  void UpdateSound(int32_t index, float x);
  void UpdateDisplay(int32_t index, int32_t value);
  void ApplyParamValues();
  void SaveState(Platform::IStream* stream) const;
  void LoadState(Platform::IStream* stream);
};

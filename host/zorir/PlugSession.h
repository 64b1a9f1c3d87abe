#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Cli.h"
#include "host/HostObject.h"
#include "host/HostPlatform.h"
#include "host/PlugInstance.h"
#include "host/PlugModule.h"

namespace zorir {

// The bass boost's parameters, and the scales the command line gives them on.
constexpr int32_t FrequencyParam = 0;
constexpr int32_t AmountParam = 1;
constexpr double MinFrequencyHz = 20;
constexpr double MaxFrequencyHz = 100;

// How the plug-in shows one parameter.
struct TParamReading {
  int32_t Raw;
  std::string DisplayText;
};

// The raw values the control of a parameter runs through.
struct TParamRange {
  int32_t Min;
  int32_t Max;

  bool Contains(int64_t raw) const { return raw >= Min && raw <= Max; }
};

// One parameter to set: a raw value, or a value on the external scale the plug-in maps into the range.
struct TParamSetting {
  int32_t Index;
  int32_t Value;
  int32_t Flags;
};

// A value of `min` to `max` as a setting on the external scale.
TParamSetting ScaledSetting(int32_t index, double value, double min, double max);

// The plug-in library with one instance and its host, as each command uses them, on the windowing
// platform: started before the library is loaded (with the given back end, headless when none is given)
// and stopped after it is unloaded.
class TPlugSession {
 public:
  explicit TPlugSession(const std::string& pluginPath, std::unique_ptr<Platform::TBackend> backend = nullptr);

  TPlugInstance& Instance() { return FInstance; }
  THostObject& Host() { return FHost; }

  // The parameters the information record announces, within what a sane plug-in declares.
  int32_t ParamCount() const;
  // The stored value and its display text, which the plug-in sends as a hint.
  TParamReading ReadParam(int32_t index);
  // The range, as the plug-in maps the ends of the external scale (asked without storing anything).
  TParamRange Range(int32_t index);
  // The display text, and for the amount also the knob position, the gain and the boost it gives
  // ("Amount: |||||||||||||| 0.75 (gain 2.52, +10.9 dB)").
  std::string ParamText(int32_t index);
  // Every parameter's text, joined for one line of output.
  std::string SettingsText();

  // What the plug-in has made of its parameters: the corner in hertz, and the factor of the low-passed
  // copy, read from its documented fields.
  int32_t FrequencyHz() const;
  float Gain() const;
  // "the corner is 60 Hz and the gain 2.52 (+10.9 dB)"
  std::string BoostText() const;

  void Apply(const TParamSetting& setting);
  void AnnounceSampleRate(int32_t sampleRate);
  // The plug-in keeps its coefficients across a sample-rate change until the frequency is set again.
  void ReapplyFrequency();

  // Renders interleaved stereo in place, in host-sized blocks.
  void RenderInBlocks(float* stereo, size_t frames, uint32_t blockFrames);

 private:
  THostPlatform FPlatform;
  TPlugModule FModule;
  THostObject FHost;
  TPlugInstance FInstance;
};

// The plug-in a command line names, or the one beside the program.
std::string PluginPath(const TCommandLine& line);

// A change in decibels with its sign and one decimal ("+10.9 dB"); a change too small to show reads
// "+0.0 dB", never "-0.0 dB".
std::string DecibelText(double change, int decimals = 1);
// The boost a gain gives well below the corner, where the low-passed copy is the input itself.
double LowFrequencyBoostDb(float gain);
// A number with up to three decimals and no trailing zeros ("0.75", "1").
std::string ShortNumber(double value);

}  // namespace zorir

/*
 * Drives one plug-in instance for the commands: it sets and reads parameters, renders audio and
 * puts the results into words. Parameters go through ParamOperation, whose flags choose between
 * reading, storing and mapping, while display texts arrive separately in the host object's list of
 * hints. The corner and the gain are read from the instance's own fields, so they show what the
 * plug-in made of the last setting.
 */
#include "PlugSession.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zorir {
namespace {

constexpr int64_t SessionTag = 1;
constexpr int32_t MaxParamCount = 1024;

}  // namespace

TParamSetting ScaledSetting(int32_t index, double value, double min, double max) {
  // 60 Hz between 20 and 100 is 40 / 80 = 0.5, so half of ExternalScaleMax. max must differ from
  // min.
  const auto external = static_cast<int32_t>(std::nearbyint((value - min) / (max - min) * ExternalScaleMax));
  return {index, external, pfExternalScale | pfStore};
}

// Members are built in the order the class declares them, so FModule and FHost must stay declared
// before FInstance, which is built from both and destroyed before them.
TPlugSession::TPlugSession(const std::string& pluginPath, std::unique_ptr<Platform::TBackend> backend)
    : FPlatform(std::move(backend)), FModule(pluginPath), FInstance(FModule, FHost, SessionTag) {}

// A negative count becomes 0 and a huge one 1024, which bounds every loop over the parameters.
int32_t TPlugSession::ParamCount() const { return std::clamp(FInstance.Info().ParamCount, 0, MaxParamCount); }

TParamReading TPlugSession::ReadParam(int32_t index) {
  const size_t hintsBefore = FHost.Hints.size();
  const int32_t raw = FInstance.ParamOperation(index, 0, pfRead | pfHint);
  // Only a list that has grown holds a hint for this call; otherwise the last entry would be
  // another reading's text.
  const bool hinted = FHost.Hints.size() > hintsBefore;
  return {raw, hinted ? FHost.Hints.back() : std::string()};
}

TParamRange TPlugSession::Range(int32_t index) {
  return {FInstance.ParamOperation(index, 0, pfExternalScale),
          FInstance.ParamOperation(index, ExternalScaleMax, pfExternalScale)};
}

std::string TPlugSession::ParamText(int32_t index) {
  const TParamReading reading = ReadParam(index);
  if (index != AmountParam) return reading.DisplayText;
  const TParamRange range = Range(index);
  // A raw 75 in a range of 0 to 100 gives 0.75. An empty range gives 0 instead of a division by
  // zero.
  const double position =
      range.Max > range.Min ? (static_cast<double>(reading.Raw) - range.Min) / (range.Max - range.Min) : 0;
  const float gain = Gain();
  // No bars leave the text ending in its space.
  const std::string separator = reading.DisplayText.ends_with(' ') ? "" : " ";
  return reading.DisplayText + separator + ShortNumber(position) + " (gain " + ShortNumber(gain) + ", " +
         DecibelText(LowFrequencyBoostDb(gain)) + ")";
}

std::string TPlugSession::SettingsText() {
  std::string text;
  for (int32_t index = 0; index < ParamCount(); ++index) {
    if (index > 0) text += "; ";
    text += ParamText(index);
  }
  return text;
}

int32_t TPlugSession::FrequencyHz() const { return FInstance.ReadField<int32_t>(ofFrequencyHz); }

float TPlugSession::Gain() const { return FInstance.ReadField<float>(ofGain); }

std::string TPlugSession::BoostText() const {
  const float gain = Gain();
  return "the corner is " + std::to_string(FrequencyHz()) + " Hz and the gain " + ShortNumber(gain) + " (" +
         DecibelText(LowFrequencyBoostDb(gain)) + ")";
}

void TPlugSession::Apply(const TParamSetting& setting) {
  FInstance.ParamOperation(setting.Index, setting.Value, setting.Flags);
}

void TPlugSession::AnnounceSampleRate(int32_t sampleRate) { FInstance.HandleMessage(pmSampleRate, 0, sampleRate); }

// Stores the raw value it has just read, so the setting stays the same while the plug-in handles
// it as newly set.
void TPlugSession::ReapplyFrequency() {
  const int32_t raw = FInstance.ParamOperation(FrequencyParam, 0, pfRead);
  FInstance.ParamOperation(FrequencyParam, raw, pfStore | pfUpdateControl);
}

// The last block may be shorter: 1000 frames in blocks of 512 are rendered as 512 and 488.
// blockFrames must be at least 1, or the loop would not advance.
void TPlugSession::RenderInBlocks(float* stereo, size_t frames, uint32_t blockFrames) {
  for (size_t first = 0; first < frames; first += blockFrames) {
    const auto count = static_cast<uint32_t>(std::min<size_t>(blockFrames, frames - first));
    float* block = stereo + 2 * first;
    FInstance.Render(block, block, count);
  }
}

std::string PluginPath(const TCommandLine& line) { return line.Value("plugin").value_or(TPlugModule::DefaultPath()); }

std::string DecibelText(double change, int decimals) {
  const double scale = std::pow(10.0, decimals);
  // Rounding comes before formatting: -0.04 becomes a negative zero, which equals 0 and is
  // replaced, so that no minus sign is printed.
  const double rounded = std::nearbyint(change * scale) / scale;
  char text[64];
  std::snprintf(text, sizeof text, "%+.*f dB", decimals, rounded == 0 ? 0.0 : rounded);
  return text;
}

// A gain of 2.52 gives 20 * log10(3.52), about 10.9 dB. The result is finite only for gains above
// -1.
double LowFrequencyBoostDb(float gain) { return 20 * std::log10(1 + static_cast<double>(gain)); }

std::string ShortNumber(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", value);
  std::string number(text);
  // "2.520" becomes "2.52" and "1.000" becomes "1"; "inf" and "nan" have no point and stay whole.
  if (number.find('.') != std::string::npos) {
    while (number.back() == '0') number.pop_back();
    if (number.back() == '.') number.pop_back();
  }
  // -0.0001 is printed as "-0.000" and trimmed to "-0".
  return number == "-0" ? "0" : number;
}

}  // namespace zorir

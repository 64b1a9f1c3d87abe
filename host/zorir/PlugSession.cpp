#include "PlugSession.h"

#include <algorithm>

namespace zorir {
namespace {

constexpr int64_t SessionTag = 1;
constexpr int32_t MaxParamCount = 1024;

}  // namespace

TPlugSession::TPlugSession(const std::string& pluginPath)
    : FModule(pluginPath), FInstance(FModule, FHost, SessionTag) {}

int32_t TPlugSession::ParamCount() const { return std::clamp(FInstance.Info().ParamCount, 0, MaxParamCount); }

TParamReading TPlugSession::ReadParam(int32_t index) {
  const size_t hintsBefore = FHost.Hints.size();
  const int32_t raw = FInstance.ParamOperation(index, 0, pfRead | pfHint);
  const bool hinted = FHost.Hints.size() > hintsBefore;
  return {raw, hinted ? FHost.Hints.back() : std::string()};
}

std::string TPlugSession::SettingsText() {
  std::string text;
  for (int32_t index = 0; index < ParamCount(); ++index) {
    if (index > 0) text += "; ";
    text += ReadParam(index).DisplayText;
  }
  return text;
}

void TPlugSession::AnnounceSampleRate(int32_t sampleRate) { FInstance.HandleMessage(pmSampleRate, 0, sampleRate); }

void TPlugSession::ReapplyFrequency() {
  const int32_t raw = FInstance.ParamOperation(FrequencyParam, 0, pfRead);
  FInstance.ParamOperation(FrequencyParam, raw, pfStore | pfUpdateControl);
}

void TPlugSession::RenderInBlocks(float* stereo, size_t frames, uint32_t blockFrames) {
  for (size_t first = 0; first < frames; first += blockFrames) {
    const auto count = static_cast<uint32_t>(std::min<size_t>(blockFrames, frames - first));
    float* block = stereo + 2 * first;
    FInstance.Render(block, block, count);
  }
}

std::string PluginPath(const TCommandLine& line) { return line.Value("plugin").value_or(TPlugModule::DefaultPath()); }

}  // namespace zorir

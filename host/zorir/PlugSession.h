#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Cli.h"
#include "host/HostObject.h"
#include "host/PlugInstance.h"
#include "host/PlugModule.h"

namespace zorir {

// The bass boost's parameters.
constexpr int32_t FrequencyParam = 0;
constexpr int32_t AmountParam = 1;

// How the plug-in shows one parameter.
struct TParamReading {
  int32_t Raw;
  std::string DisplayText;
};

// The plug-in library with one instance and its host, as each command uses them.
class TPlugSession {
 public:
  explicit TPlugSession(const std::string& pluginPath);

  TPlugInstance& Instance() { return FInstance; }
  THostObject& Host() { return FHost; }

  // The parameters the information record announces, within what a sane plug-in declares.
  int32_t ParamCount() const;
  // The stored value and its display text, which the plug-in sends as a hint.
  TParamReading ReadParam(int32_t index);
  // Every parameter's display text, joined for one line of output.
  std::string SettingsText();

  void AnnounceSampleRate(int32_t sampleRate);
  // The plug-in keeps its coefficients across a sample-rate change until the frequency is set again.
  void ReapplyFrequency();

  // Renders interleaved stereo in place, in host-sized blocks.
  void RenderInBlocks(float* stereo, size_t frames, uint32_t blockFrames);

 private:
  TPlugModule FModule;
  THostObject FHost;
  TPlugInstance FInstance;
};

// The plug-in a command line names, or the one beside the program.
std::string PluginPath(const TCommandLine& line);

}  // namespace zorir

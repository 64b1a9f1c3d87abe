#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "Commands.h"
#include "DensitySetting.h"
#include "EditorImage.h"
#include "PlugSession.h"
#include "StateCheck.h"
#include "platform/backends/headless/HeadlessBackend.h"

namespace zorir {
namespace {

// The plug-in draws its artwork no larger than a desktop 512 pixels of artwork high allows; the picture's
// desktop is made as high as the asked density needs.
constexpr int32_t ArtworkRows = 512;

struct TSnapshotSettings {
  std::string Out;
  std::vector<TParamSetting> Params;
  std::optional<std::string> State;
  std::optional<int32_t> PixelsPerInch;
  bool Force = false;
};

// Set as a host sets them from its automation: stored, and the knob moved without a notification.
TParamSetting ControlSetting(int32_t index, double value, double min, double max) {
  TParamSetting setting = ScaledSetting(index, value, min, max);
  setting.Flags |= pfUpdateControl;
  return setting;
}

TSnapshotSettings ReadSettings(const TCommandLine& line) {
  TSnapshotSettings settings;
  settings.Out = line.Operands[0];
  if (line.Has("frequency"))
    settings.Params.push_back(ControlSetting(FrequencyParam,
                                             ParseNumber(line, "frequency", MinFrequencyHz, MaxFrequencyHz),
                                             MinFrequencyHz, MaxFrequencyHz));
  if (line.Has("amount"))
    settings.Params.push_back(ControlSetting(AmountParam, ParseNumber(line, "amount", 0, 1), 0, 1));
  settings.State = line.Value("state");
  if (line.Has("ppi"))
    settings.PixelsPerInch = static_cast<int32_t>(ParseInteger(line, "ppi", MinPixelsPerInch, MaxPixelsPerInch));
  settings.Force = line.Has("force");
  return settings;
}

// A desktop of the headless back end on which the plug-in scales its panel to the asked density.
std::unique_ptr<Platform::Headless::THeadlessBackend> PictureDesktop(std::optional<int32_t> pixelsPerInch) {
  auto desktop = std::make_unique<Platform::Headless::THeadlessBackend>();
  if (pixelsPerInch) {
    const Platform::TSize size = desktop->ScreenSize();
    const int32_t rows = (*pixelsPerInch * ArtworkRows + StandardPixelsPerInch - 1) / StandardPixelsPerInch;
    desktop->SetScreenSize({size.Width, std::max(size.Height, rows)});
  }
  return desktop;
}

}  // namespace

int RunSnapshot(const TCommandLine& line) {
  const TSnapshotSettings settings = ReadSettings(line);
  // Opened first, so that a picture that cannot be written fails before the plug-in is loaded.
  TOutputFile file(settings.Out);
  std::optional<TDensitySetting> density;
  if (settings.PixelsPerInch) density.emplace(*settings.PixelsPerInch);
  TPlugSession session(PluginPath(line), PictureDesktop(settings.PixelsPerInch));
  std::optional<std::string> forced;
  if (settings.State) forced = LoadStateFile(session, *settings.State, settings.Force);
  for (const TParamSetting& param : settings.Params) session.Apply(param);

  const TEditorSnapshot snapshot = HiddenEditorSnapshot(session);
  const int32_t pixelsPerInch = settings.PixelsPerInch.value_or(StandardPixelsPerInch);
  WritePicture(file, ImageOf(snapshot, pixelsPerInch));
  if (forced) std::cerr << "zorir: warning: " << *forced << ": " << session.BoostText() << "\n";
  // A picture on standard output leaves it to the picture alone.
  std::ostream& report = file.Straight() && settings.Out == TOutputFile::StandardStreamName ? std::cerr : std::cout;
  report << "Wrote " << file.Name() << ": the editor, " << snapshot.Width << " x " << snapshot.Height << " pixels";
  if (settings.PixelsPerInch) report << " at " << pixelsPerInch << " pixels per inch";
  report << "; " << session.SettingsText() << "\n";
  return 0;
}

}  // namespace zorir

#include <time.h>

#include <cmath>
#include <iomanip>
#include <iostream>
#include <optional>
#include <vector>

#include "AudioFile.h"
#include "Commands.h"
#include "PlugSession.h"
#include "Progress.h"
#include "host/HostError.h"
#include "host/Streams.h"

namespace zorir {
namespace {

constexpr size_t ChunkFrames = 65536;
constexpr int64_t DefaultBlockFrames = 512;
constexpr int64_t MaxBlockFrames = 1 << 20;
constexpr double MinFrequencyHz = 20;
constexpr double MaxFrequencyHz = 100;

struct TParamSetting {
  int32_t Index;
  int32_t Value;
  int32_t Flags;
};

struct TProcessSettings {
  std::string In;
  std::string Out;
  std::string Plugin;
  std::vector<TParamSetting> Params;
  std::optional<std::string> State;
  std::optional<std::string> SaveState;
  uint32_t BlockFrames = 0;
  bool AsFloat = false;
};

struct TRunTotals {
  uint64_t Frames = 0;
  uint64_t Clipped = 0;
  double RenderCpuSeconds = 0;
};

int32_t OnExternalScale(double part) { return static_cast<int32_t>(std::nearbyint(part * ExternalScaleMax)); }

// One parameter given as a number on its own scale (mapped by the plug-in through the external scale) or
// as a raw value; at most one of the two.
std::optional<TParamSetting> ParamFromOptions(const TCommandLine& line, int32_t index, std::string_view scaled,
                                              std::string_view raw, double min, double max) {
  if (line.Has(scaled) && line.Has(raw))
    throw TUsageError("--" + std::string(scaled) + " and --" + std::string(raw) + " set the same parameter",
                      line.Command);
  if (line.Has(scaled)) {
    const double value = ParseNumber(line, scaled, min, max);
    return TParamSetting{index, OnExternalScale((value - min) / (max - min)), pfExternalScale | pfStore};
  }
  if (line.Has(raw)) {
    const auto value = static_cast<int32_t>(ParseInteger(line, raw, INT32_MIN, INT32_MAX));
    return TParamSetting{index, value, pfStore};
  }
  return std::nullopt;
}

TProcessSettings ReadSettings(const TCommandLine& line) {
  TProcessSettings settings;
  settings.In = line.Operands[0];
  settings.Out = line.Operands[1];
  settings.Plugin = PluginPath(line);
  settings.State = line.Value("state");
  settings.SaveState = line.Value("save-state");
  settings.BlockFrames =
      static_cast<uint32_t>(line.Has("block") ? ParseInteger(line, "block", 1, MaxBlockFrames) : DefaultBlockFrames);
  settings.AsFloat = line.Has("float");
  const auto frequency =
      ParamFromOptions(line, FrequencyParam, "frequency", "raw-frequency", MinFrequencyHz, MaxFrequencyHz);
  const auto amount = ParamFromOptions(line, AmountParam, "amount", "raw-amount", 0, 1);
  for (const auto& param : {frequency, amount})
    if (param) settings.Params.push_back(*param);
  return settings;
}

void RequireMonoOrStereo(const TAudioReader& input, const std::string& path) {
  if (input.Channels() > 2)
    throw THostError(path, std::to_string(input.Channels()) + " channels; only mono and stereo are supported");
}

void LoadState(TPlugSession& session, const std::string& path) {
  TMemoryStream stream(TFileStream::ReadFile(path));
  session.Instance().ExchangeState(stream.Stream(), false);
}

void SaveState(TPlugSession& session, const std::string& path) {
  TMemoryStream stream;
  session.Instance().ExchangeState(stream.Stream(), true);
  TFileStream::WriteFileAtomically(path, stream.Bytes());
}

void Configure(TPlugSession& session, const TProcessSettings& settings, int32_t sampleRate) {
  if (settings.State) LoadState(session, *settings.State);
  session.AnnounceSampleRate(sampleRate);
  for (const TParamSetting& param : settings.Params)
    session.Instance().ParamOperation(param.Index, param.Value, param.Flags);
  session.ReapplyFrequency();
}

// Mono is rendered as stereo with both channels equal, and written back from the left one.
void ToStereo(const float* file, int channels, float* stereo, size_t frames) {
  for (size_t frame = 0; frame < frames; ++frame) {
    stereo[2 * frame] = file[channels * frame];
    stereo[2 * frame + 1] = file[channels * frame + channels - 1];
  }
}

void FromStereo(const float* stereo, int channels, float* file, size_t frames) {
  for (size_t frame = 0; frame < frames; ++frame)
    for (int channel = 0; channel < channels; ++channel) file[channels * frame + channel] = stereo[2 * frame + channel];
}

uint64_t CountBeyondFullScale(const float* samples, size_t count) {
  uint64_t beyond = 0;
  for (size_t i = 0; i < count; ++i) beyond += std::fabs(samples[i]) > 1.0f;
  return beyond;
}

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

uint64_t KnownFrames(const SF_INFO& info) { return info.frames > 0 && info.frames < SF_COUNT_MAX ? info.frames : 0; }

TRunTotals Stream(TAudioReader& input, TAudioWriter& output, TPlugSession& session, uint32_t blockFrames) {
  const int channels = input.Channels();
  std::vector<float> file(ChunkFrames * channels);
  std::vector<float> stereo(ChunkFrames * 2);
  TProgress progress(KnownFrames(input.Info()));
  TRunTotals totals;
  while (const size_t frames = input.ReadFrames(file.data(), ChunkFrames)) {
    ToStereo(file.data(), channels, stereo.data(), frames);
    const double started = CpuSeconds();
    session.RenderInBlocks(stereo.data(), frames, blockFrames);
    totals.RenderCpuSeconds += CpuSeconds() - started;
    FromStereo(stereo.data(), channels, file.data(), frames);
    if (output.Clips()) totals.Clipped += CountBeyondFullScale(file.data(), frames * channels);
    output.WriteFrames(file.data(), frames);
    totals.Frames += frames;
    progress.Update(totals.Frames);
  }
  progress.Finish();
  return totals;
}

void PrintSummary(const TRunTotals& totals, const TAudioReader& input, const std::string& settings) {
  std::cout << totals.Frames << " frames, " << input.SampleRate() << " Hz, " << input.Channels()
            << (input.Channels() == 1 ? " channel; " : " channels; ") << settings << "; ";
  if (totals.Frames == 0) {
    std::cout << "no audio rendered\n";
    return;
  }
  const double audioSeconds = static_cast<double>(totals.Frames) / input.SampleRate();
  std::cout << "render CPU " << std::fixed << std::setprecision(3) << 1000 * totals.RenderCpuSeconds / audioSeconds
            << " ms per audio second\n";
}

}  // namespace

int RunProcess(const TCommandLine& line) {
  const TProcessSettings settings = ReadSettings(line);
  TAudioReader input(settings.In);
  RequireMonoOrStereo(input, settings.In);
  TPlugSession session(settings.Plugin);
  Configure(session, settings, input.SampleRate());

  const int format = settings.AsFloat ? FloatFormatLike(input.Info().format) : input.Info().format;
  TAudioWriter output(settings.Out, format, input.Channels(), input.SampleRate());
  const TRunTotals totals = Stream(input, output, session, settings.BlockFrames);
  output.Commit();
  if (settings.SaveState) SaveState(session, *settings.SaveState);

  if (totals.Clipped > 0)
    std::cerr << "zorir: warning: " << settings.Out << ": " << totals.Clipped
              << " samples beyond full scale were clipped\n";
  PrintSummary(totals, input, session.SettingsText());
  return 0;
}

}  // namespace zorir

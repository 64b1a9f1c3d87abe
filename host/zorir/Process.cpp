/*
 * Runs an audio file through the plug-in and writes the result. RunProcess reads the settings,
 * opens the input, chooses the output format and configures the session, so that a bad option is
 * reported before the output is opened. Stream then moves the audio chunk by chunk: file samples
 * become interleaved stereo, are rendered in place and return to the input's channel count.
 * TRunTotals carries the counts from there to the failure message, the warnings and the summary.
 * The output is committed only when every rendered sample was finite, and the plug-in's state is
 * saved after that.
 */
#include <time.h>

#include <cmath>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>
#include <vector>

#include "AudioFile.h"
#include "AudioFormats.h"
#include "Commands.h"
#include "PlugSession.h"
#include "Progress.h"
#include "StateCheck.h"
#include "host/HostError.h"
#include "host/Streams.h"

namespace zorir {
namespace {

// Frames read and written at a time. Blocks do not reach across chunks: with 512 frames a block, a
// full chunk is 128 blocks.
constexpr size_t ChunkFrames = 65536;
constexpr int64_t DefaultBlockFrames = 512;
constexpr int64_t MaxBlockFrames = 1 << 20;

// A raw value as the command line gave it, for the check against the control's range.
struct TRawOption {
  // Holds the option with its dashes, as the messages show it.
  std::string Option;
  int32_t Index;
  int64_t Value;
};

struct TProcessSettings {
  std::string In;
  std::string Out;
  std::string Plugin;
  // Applied in this order, the frequency before the amount. A raw value stands here and in
  // RawValues.
  std::vector<TParamSetting> Params;
  std::vector<TRawOption> RawValues;
  std::optional<std::string> State;
  std::optional<std::string> SaveState;
  std::optional<std::string> Type;
  // ReadSettings sets at least 1, which the rendering loop relies on.
  uint32_t BlockFrames = 0;
  bool AsFloat = false;
  bool Force = false;
  bool Quiet = false;
};

// Frames counts frames, the other three counts single samples, so one stereo frame can add two to
// them.
struct TRunTotals {
  uint64_t Frames = 0;
  uint64_t Clipped = 0;
  uint64_t NotFiniteOut = 0;
  uint64_t NotFiniteIn = 0;
  double RenderCpuSeconds = 0;
};

// One parameter given as a number on its own scale (mapped by the plug-in through the external scale) or
// as a raw value; at most one of the two.
void ReadParamOptions(const TCommandLine& line, int32_t index, std::string_view scaled, std::string_view raw,
                      double min, double max, TProcessSettings& settings) {
  if (line.Has(scaled) && line.Has(raw))
    throw TUsageError("--" + std::string(scaled) + " and --" + std::string(raw) + " set the same parameter",
                      line.Command);
  if (line.Has(scaled)) settings.Params.push_back(ScaledSetting(index, ParseNumber(line, scaled, min, max), min, max));
  if (line.Has(raw)) {
    // The bounds are those of int32_t, so the cast keeps the value.
    const auto value = static_cast<int32_t>(ParseInteger(line, raw, INT32_MIN, INT32_MAX));
    settings.Params.push_back({index, value, pfStore});
    // Noted a second time because the control's range is known only once the plug-in is loaded.
    settings.RawValues.push_back({"--" + std::string(raw), index, value});
  }
}

TProcessSettings ReadSettings(const TCommandLine& line) {
  TProcessSettings settings;
  // Both operands must be present by now, as their number is not checked here.
  settings.In = line.Operands[0];
  settings.Out = line.Operands[1];
  settings.Plugin = PluginPath(line);
  settings.State = line.Value("state");
  settings.SaveState = line.Value("save-state");
  settings.Type = line.Value("type");
  settings.BlockFrames =
      static_cast<uint32_t>(line.Has("block") ? ParseInteger(line, "block", 1, MaxBlockFrames) : DefaultBlockFrames);
  settings.AsFloat = line.Has("float");
  settings.Force = line.Has("force");
  settings.Quiet = line.Has("quiet");
  ReadParamOptions(line, FrequencyParam, "frequency", "raw-frequency", MinFrequencyHz, MaxFrequencyHz, settings);
  ReadParamOptions(line, AmountParam, "amount", "raw-amount", 0, 1, settings);
  // An absent --save-state compares unequal to the name, so only an explicit request for standard
  // output clashes.
  if (settings.SaveState == TOutputFile::StandardStreamName && settings.Out == TOutputFile::StandardStreamName)
    throw TUsageError("OUT and --save-state cannot both be standard output", line.Command);
  return settings;
}

// "1 sample", "2 samples".
std::string Counted(uint64_t count, const std::string& thing) {
  return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

std::string Listed(const std::vector<std::string>& names) {
  std::string list;
  // Two names give "A and B", three give "A, B and C"; one stands alone and an empty list gives an
  // empty text.
  for (size_t i = 0; i < names.size(); ++i) list += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  return list;
}

// The format OUT is written in: the type --type names, else the one of OUT's extension; OUT without an
// extension keeps IN's format (in 32-bit float with --float).
int OutputFormatFor(const TProcessSettings& settings, const TAudioReader& input, const std::string& command) {
  const std::string subject = StreamName(settings.Out, "standard output");
  std::string name;
  if (settings.Type) {
    name = *settings.Type;
  } else if (settings.Out == TOutputFile::StandardStreamName) {
    throw TUsageError("standard output has no name to take a format from; --type NAME gives one", command);
  } else {
    name = std::filesystem::path(settings.Out).extension().string();
    // Without an extension the input's format is taken over directly, with no lookup of a type.
    if (name.empty()) return settings.AsFloat ? FloatFormatLike(input.Info().format) : input.Info().format;
    // extension() includes the dot, so ".wav" becomes "wav" for the lookup.
    name.erase(0, 1);
  }
  const TFileType* type = FindType(name);
  // A failed lookup is worded by where the name came from, the option or OUT's extension.
  if (!type && settings.Type)
    throw TUsageError("--type " + Quoted(name) + " is not a format zorir writes; it writes " + TypeNames(), command);
  if (!type)
    throw TUsageError(subject + ": zorir cannot write " + Quoted("." + name) + " files; it writes " + TypeNames(),
                      command);
  return OutputFormat(*type, input.Info().format, settings.AsFloat, input.Channels(), input.SampleRate(), subject);
}

void Warn(const std::string& text) { std::cerr << "zorir: warning: " << text << "\n"; }

// Raw values outside the control's range pass only with --force; returns what passing them means.
std::vector<std::string> CheckRawValues(TPlugSession& session, const TProcessSettings& settings) {
  std::vector<std::string> forced;
  for (const TRawOption& raw : settings.RawValues) {
    const TParamRange range = session.Range(raw.Index);
    if (range.Contains(raw.Value)) continue;
    const std::string problem = raw.Option + " " + Quoted(std::to_string(raw.Value)) +
                                " is outside the control's range, " + std::to_string(range.Min) + " to " +
                                std::to_string(range.Max);
    // Without --force the first value out of range ends the run, before any parameter has been
    // applied.
    if (!settings.Force) throw THostError(problem + "; --force passes it on as it is");
    forced.push_back(problem + ", passed on as it is (--force)");
  }
  return forced;
}

// The order matters. Raw values are checked before anything is changed, and the state is loaded
// before the parameters are applied, so that options on the command line have the last word. The
// frequency is set again last, with the new sample rate already announced, so that the
// coefficients fit it.
void Configure(TPlugSession& session, const TProcessSettings& settings, int32_t sampleRate) {
  std::vector<std::string> forced = CheckRawValues(session, settings);
  if (settings.State)
    if (std::optional<std::string> loaded = LoadStateFile(session, *settings.State, settings.Force))
      forced.insert(forced.begin(), std::move(*loaded));
  session.AnnounceSampleRate(sampleRate);
  for (const TParamSetting& param : settings.Params) session.Apply(param);
  session.ReapplyFrequency();
  // The warnings wait until here because BoostText reads the corner and gain that result from all
  // the settings.
  for (const std::string& text : forced) Warn(text + ": " + session.BoostText());
}

// The state goes to its file only after the audio is complete, but the file is opened first: a run must
// not end with the audio written and the state lost.
void SaveState(TPlugSession& session, TOutputFile& file) {
  // The state is gathered in memory first: if the exchange throws, nothing has been written or
  // committed.
  TMemoryStream stream;
  session.Instance().ExchangeState(stream.Stream(), true);
  file.Write(stream.Bytes().data(), stream.Bytes().size());
  file.Commit();
}

// Mono is written back from the left channel of the stereo rendered.
void FromStereo(const float* stereo, int channels, float* file, size_t frames) {
  // Stereo frame 3 lies at 6 and 7; for mono, sample 6 goes to file[3]. More than two channels
  // would read into the next frame, so the input must be mono or stereo.
  for (size_t frame = 0; frame < frames; ++frame)
    for (int channel = 0; channel < channels; ++channel) file[channels * frame + channel] = stereo[2 * frame + channel];
}

uint64_t CountBeyondFullScale(const float* samples, size_t count) {
  uint64_t beyond = 0;
  // Exactly 1.0 or -1.0 does not count, and neither does a NaN, for which the comparison is false.
  for (size_t i = 0; i < count; ++i) beyond += std::fabs(samples[i]) > 1.0f;
  return beyond;
}

uint64_t CountNotFinite(const float* samples, size_t count) {
  uint64_t notFinite = 0;
  for (size_t i = 0; i < count; ++i) notFinite += !std::isfinite(samples[i]);
  return notFinite;
}

// Processor time of the whole process, so waiting for the disk does not count. Only the difference
// of two readings is used.
double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Renders the whole input. Samples that are not finite are counted to the end, but from the first block
// that holds one nothing more is written.
TRunTotals Stream(TAudioReader& input, TAudioWriter& output, TPlugSession& session, const TProcessSettings& settings) {
  const int channels = input.Channels();
  const size_t chunkSamples = ChunkFrames * channels;
  std::vector<float> file(chunkSamples);
  std::vector<float> stereo(ChunkFrames * 2);
  // A length the input does not announce becomes 0, which the progress line takes as unknown.
  TProgress progress(input.AnnouncedFrames().value_or(0), !settings.Quiet && TProgress::Wanted());
  TRunTotals totals;
  // The buffers are sized for a full chunk and reused; a read of 0 frames ends the loop.
  while (const size_t frames = input.ReadFrames(file.data(), ChunkFrames)) {
    // Counted before rendering, because the output later overwrites this buffer.
    totals.NotFiniteIn += CountNotFinite(file.data(), frames * channels);
    ToStereo(file.data(), channels, stereo.data(), frames);
    // Only the rendering is timed; reading, converting and writing stay outside.
    const double started = CpuSeconds();
    session.RenderInBlocks(stereo.data(), frames, settings.BlockFrames);
    totals.RenderCpuSeconds += CpuSeconds() - started;
    FromStereo(stereo.data(), channels, file.data(), frames);
    totals.NotFiniteOut += CountNotFinite(file.data(), frames * channels);
    // Tests the running total, not this chunk's count, so one bad sample stops the writing for
    // good. Its chunk is dropped whole, including the samples before it.
    if (totals.NotFiniteOut == 0) {
      if (output.Clips()) totals.Clipped += CountBeyondFullScale(file.data(), frames * channels);
      output.WriteFrames(file.data(), frames);
    }
    totals.Frames += frames;
    progress.Update(totals.Frames);
  }
  progress.Finish(totals.Frames);
  return totals;
}

// Throws in every case, so RunProcess then reaches neither the commit nor the saving of the state.
[[noreturn]] void FailOnNotFinite(const TRunTotals& totals, const TAudioReader& input, const TAudioWriter& output) {
  std::ostringstream problem;
  problem << Counted(totals.NotFiniteOut, "output sample") << (totals.NotFiniteOut == 1 ? " is" : " are")
          << " not finite (infinite or not a number), ";
  // A filter can carry one bad input sample on into many outputs, so the input is named as the
  // cause whenever it holds any.
  if (totals.NotFiniteIn > 0)
    problem << "because " << input.Name() << " holds " << Counted(totals.NotFiniteIn, "such sample");
  else
    problem << "because the settings make the filter unstable";
  problem << (output.Straight() ? "; nothing was written from the first of them on" : "; nothing was written");
  throw THostError(output.Name(), problem.str());
}

void WarnAfterTheRun(const TRunTotals& totals, const TAudioReader& input, const TAudioWriter& output) {
  // An input that announces no length, or holds more than it announces, gives no warning.
  if (const auto announced = input.AnnouncedFrames(); announced && *announced > totals.Frames)
    Warn(input.Name() + ": the audio ends after " + std::to_string(totals.Frames) + " of the " +
         std::to_string(*announced) + " frames its header announces; what is there was processed");
  if (totals.Clipped > 0)
    Warn(output.Name() + ": " + Counted(totals.Clipped, "sample") + " beyond full scale " +
         (totals.Clipped == 1 ? "was" : "were") + " clipped");
}

// Goes to standard error, as standard output may be carrying the audio.
void PrintSummary(const TRunTotals& totals, const TAudioReader& input, const std::string& settings) {
  std::cerr << totals.Frames << " frames, " << input.SampleRate() << " Hz, " << input.Channels()
            << (input.Channels() == 1 ? " channel; " : " channels; ") << settings << "; ";
  if (totals.Frames == 0) {
    std::cerr << "no audio rendered\n";
    return;
  }
  // 441000 frames at 44100 Hz are 10 seconds, so 0.05 seconds of processor time print as 5.000 ms.
  // Zero frames have returned above, before the division.
  const double audioSeconds = static_cast<double>(totals.Frames) / input.SampleRate();
  std::cerr << "render CPU " << std::fixed << std::setprecision(3) << 1000 * totals.RenderCpuSeconds / audioSeconds
            << " ms per audio second\n";
}

}  // namespace

int RunProcess(const TCommandLine& line) {
  const TProcessSettings settings = ReadSettings(line);
  TAudioReader input(settings.In);
  // The conversions to and from stereo in Stream depend on this.
  RequireMonoOrStereo(input);
  const int format = OutputFormatFor(settings, input, line.Command);
  TPlugSession session(settings.Plugin);
  Configure(session, settings, input.SampleRate());
  std::optional<TOutputFile> stateFile;
  if (settings.SaveState) stateFile.emplace(*settings.SaveState);

  TAudioWriter output(settings.Out, format, input.Channels(), input.SampleRate());
  if (const std::vector<std::string> dropped = output.SetTags(input.Tags()); !dropped.empty())
    Warn(output.Name() + ": the format keeps no " + Listed(dropped) + "; those tags are not copied");
  const TRunTotals totals = Stream(input, output, session, settings);
  if (totals.NotFiniteOut > 0) FailOnNotFinite(totals, input, output);
  output.Commit();
  if (stateFile) SaveState(session, *stateFile);

  // Warnings appear even with --quiet, which silences just the progress line and the summary.
  WarnAfterTheRun(totals, input, output);
  if (!settings.Quiet) PrintSummary(totals, input, session.SettingsText());
  return 0;
}

}  // namespace zorir

#include <array>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>
#include <vector>

#include "Commands.h"
#include "PlugSession.h"
#include "ResponsePlot.h"
#include "host/HostError.h"
#include "host/ImpulseResponse.h"
#include "host/OutputFile.h"
#include "src/graphics/PngFiles.h"

namespace zorir {
namespace {

constexpr int64_t DefaultRate = 44100;
constexpr int64_t MinRate = 8000;
constexpr int64_t MaxRate = 384000;
constexpr uint32_t BlockFrames = 512;
// Far longer than any setting in range takes to die away.
constexpr size_t MaxResponseSeconds = 60;

// The nominal centres of the ISO third-octave bands from 10 Hz to 20 kHz.
constexpr std::array<double, 34> ThirdOctaveCentres{
    10,  12.5, 16,  20,   25,   31.5, 40,   50,   63,   80,   100,  125,  160,  200,   250,   315,   400,
    500, 630,  800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};

// A setting the command line gives, or the plug-in's own when it gives none.
std::vector<std::optional<double>> Choices(const TCommandLine& line, std::string_view option, double min, double max) {
  std::vector<std::optional<double>> choices;
  for (double value : ParseNumbers(line, option, min, max)) choices.emplace_back(value);
  if (choices.empty()) choices.emplace_back();
  return choices;
}

// The frequencies of --at, from 1 Hz to 1 Hz below half the rate, or the ISO centres below half the rate.
std::vector<double> Frequencies(const TCommandLine& line, int32_t sampleRate) {
  const double nyquist = sampleRate / 2.0;
  std::vector<double> frequencies = ParseNumbers(line, "at", 1, nyquist - 1);
  if (!frequencies.empty()) return frequencies;
  for (double centre : ThirdOctaveCentres)
    if (centre < nyquist) frequencies.push_back(centre);
  return frequencies;
}

TResponseCurve Measure(const std::string& plugin, int32_t sampleRate, std::optional<double> frequencyHz,
                       std::optional<double> amount) {
  TPlugSession session(plugin);
  session.AnnounceSampleRate(sampleRate);
  if (frequencyHz) session.Apply(ScaledSetting(FrequencyParam, *frequencyHz, MinFrequencyHz, MaxFrequencyHz));
  if (amount) session.Apply(ScaledSetting(AmountParam, *amount, 0, 1));
  session.ReapplyFrequency();
  const TParamRange range = session.Range(AmountParam);
  const double position =
      range.Max > range.Min ? (session.ReadParam(AmountParam).Raw - range.Min) / double(range.Max - range.Min) : 0;
  std::vector<float> response =
      RenderImpulseResponse(session.Instance(), BlockFrames, MaxResponseSeconds * static_cast<size_t>(sampleRate));
  return {session.ReadParam(FrequencyParam).DisplayText + ", amount " + ShortNumber(position), session.FrequencyHz(),
          std::move(response)};
}

std::string SignedGain(double db) {
  const std::string text = DecibelText(db, 2);
  return text.substr(0, text.size() - 3);  // without " dB": the heading says it once
}

void PrintTable(std::ostream& out, const std::vector<TResponseCurve>& curves, const std::vector<double>& frequencies,
                int32_t sampleRate) {
  out << "Magnitude response in dB at " << sampleRate << " Hz, from the plug-in's impulse response\n"
      << std::setw(8) << "Hz";
  std::vector<int> widths;
  for (const TResponseCurve& curve : curves) {
    widths.push_back(std::max<int>(8, static_cast<int>(curve.Label.size())));
    out << "  " << std::setw(widths.back()) << curve.Label;
  }
  out << "\n";
  for (double frequency : frequencies) {
    out << std::setw(8) << ShortNumber(frequency);
    for (size_t i = 0; i < curves.size(); ++i)
      out << "  " << std::setw(widths[i])
          << SignedGain(ResponseDecibels(curves[i].ImpulseResponse, frequency, sampleRate));
    out << "\n";
  }
}

void WritePlot(TOutputFile& file, const std::vector<TResponseCurve>& curves, int32_t sampleRate) {
  const std::vector<uint8_t> png = WritePng(DrawResponsePlot(curves, sampleRate), 0);
  file.Write(png.data(), png.size());
  file.Commit();
}

}  // namespace

int RunResponse(const TCommandLine& line) {
  const auto sampleRate =
      static_cast<int32_t>(line.Has("rate") ? ParseInteger(line, "rate", MinRate, MaxRate) : DefaultRate);
  const auto frequencies = Choices(line, "frequency", MinFrequencyHz, MaxFrequencyHz);
  const auto amounts = Choices(line, "amount", 0, 1);
  const std::vector<double> points = Frequencies(line, sampleRate);
  // Opened first, so that a picture that cannot be written fails before the measuring.
  std::optional<TOutputFile> plot;
  if (const auto path = line.Value("png")) plot.emplace(*path);

  std::vector<TResponseCurve> curves;
  for (const auto& frequency : frequencies)
    for (const auto& amount : amounts) curves.push_back(Measure(PluginPath(line), sampleRate, frequency, amount));
  // A picture on standard output leaves it to the picture alone.
  const bool pictureOnStandardOutput = line.Value("png") == TOutputFile::StandardStreamName;
  PrintTable(pictureOnStandardOutput ? std::cerr : std::cout, curves, points, sampleRate);
  if (plot) WritePlot(*plot, curves, sampleRate);
  return 0;
}

}  // namespace zorir

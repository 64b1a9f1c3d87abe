/*
 * Renders a built-in test signal through the plug-in, saves the sound before and after with a
 * picture of the editor, and prints how bass and treble levels changed. RunDemo uses one session
 * for both sound and picture, and renders first, so the editor is pictured after the audio has
 * run.
 */
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "AudioFile.h"
#include "Commands.h"
#include "EditorImage.h"
#include "PlugSession.h"
#include "host/DemoSignal.h"
#include "host/HostError.h"

namespace zorir {
namespace {

constexpr uint32_t DemoBlockFrames = 512;

void CreateFolder(const std::filesystem::path& folder) {
  // With an error code passed in, failures arrive as a value to be turned into THostError. A
  // folder that already exists is no error, so the demo can be repeated into the same one.
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw THostError(folder.string(), ErrorText(error.value()));
}

void WriteStereoFloatWav(const std::filesystem::path& path, const std::vector<float>& samples, int32_t sampleRate) {
  TAudioWriter writer(path.string(), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, sampleRate);
  // Samples are interleaved left and right, so 1000 floats are 500 frames.
  writer.WriteFrames(samples.data(), samples.size() / 2);
  writer.Commit();
}

std::string ToneList() {
  std::string list;
  // The cast drops fractions: a tone of 62.5 Hz would be listed as 62.
  for (const TDemoTone& tone : DemoTones())
    list += (list.empty() ? "" : ", ") + std::to_string(static_cast<int>(tone.FrequencyHz));
  return list;
}

}  // namespace

int RunDemo(const TCommandLine& line) {
  const std::filesystem::path folder = line.Value("out").value_or("demo");
  TPlugSession session(PluginPath(line));
  const TDemoSignal signal = MakeDemoSignal();
  session.AnnounceSampleRate(signal.SampleRate);
  session.ReapplyFrequency();
  // Rendering overwrites this copy in place; the untouched input is still needed for input.wav and
  // for the comparison.
  std::vector<float> output = signal.Samples;
  session.RenderInBlocks(output.data(), signal.Frames, DemoBlockFrames);

  CreateFolder(folder);
  WriteStereoFloatWav(folder / "input.wav", signal.Samples, signal.SampleRate);
  WriteStereoFloatWav(folder / "output.wav", output, signal.SampleRate);
  TOutputFile picture((folder / "editor.png").string());
  const TEditorSnapshot editor = HiddenEditorSnapshot(session);
  WritePicture(picture, ImageOf(editor, StandardPixelsPerInch));

  const TBandChange change = MeasureBandChange(signal.Samples, output);
  std::cout << "Wrote " << (folder / "input.wav").string() << " and " << (folder / "output.wav").string() << ": "
            << static_cast<double>(signal.Frames) / signal.SampleRate << " s of tones at " << ToneList() << " Hz, "
            << signal.SampleRate << " Hz stereo\n"
            << "Settings: " << session.SettingsText() << "\n"
            << "Below " << BassLimitHz << " Hz: " << DecibelText(change.BassDb) << "\n"
            << "Above " << TrebleLimitHz / 1000 << " kHz: " << DecibelText(change.TrebleDb) << "\n"
            << "Wrote " << picture.Name() << ": the editor, " << editor.Width << " x " << editor.Height << " pixels\n";
  return 0;
}

}  // namespace zorir

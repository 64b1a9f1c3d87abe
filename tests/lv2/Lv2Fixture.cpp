/*
 * Gives the LV2 tests their reference and their tools. TDirectPlug runs the plug-in through its
 * own host classes, without LV2, and DirectRender wraps it for a single rendering that tests
 * compare bit by bit with what the adapter produced. Around that stand a repeatable test signal,
 * picture and sample comparisons that describe the first mismatch, WAV reading and writing, and a
 * runner for external programs that captures their output. Audio is interleaved stereo throughout,
 * so frame n sits at samples 2n and 2n + 1.
 */
#include "Lv2Fixture.h"

#include <fcntl.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <sstream>

#include "host/HostObject.h"
#include "host/PlugInstance.h"
#include "host/PlugModule.h"
#include "platform/core/Geometry.h"
#include "tests/common/ReviewedPicture.h"
#include "tests/common/TempFolder.h"

extern char** environ;

namespace lv2test {
namespace {

int32_t OnExternalScale(double value, double min, double max) {
  return static_cast<int32_t>(std::nearbyint((value - min) / (max - min) * zorir::ExternalScaleMax));
}

std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

// The channels differ in pitch, level and phase, so swapped or mixed channels show up in a
// comparison. The generator is seeded per call and draws left before right, so equal arguments
// give equal samples; changing the order of the draws changes every signal.
std::vector<float> TestSignal(size_t frames, int32_t sampleRate, uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> noise(-0.1f, 0.1f);
  std::vector<float> signal(2 * frames);
  for (size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    signal[2 * i] = static_cast<float>(0.4 * std::sin(2 * std::numbers::pi * 45 * t)) + noise(random);
    signal[2 * i + 1] = static_cast<float>(0.3 * std::sin(2 * std::numbers::pi * 70 * t + 1)) + noise(random);
  }
  return signal;
}

// Plug is built from Module and Host, so they must be declared before it: members are made in this
// order and destroyed in reverse.
struct TDirectPlug::TParts {
  zorir::TPlugModule Module{BundlePlugin()};
  zorir::THostObject Host;
  zorir::TPlugInstance Plug{Module, Host, 1};
};

TDirectPlug::TDirectPlug(int32_t sampleRate, const TSettings& settings) : FParts(std::make_unique<TParts>()) {
  using namespace zorir;
  FParts->Plug.HandleMessage(pmSampleRate, 0, sampleRate);
  Apply(settings);
}

// Defined here because unique_ptr can only delete TParts where the type is complete.
TDirectPlug::~TDirectPlug() = default;

void TDirectPlug::Apply(const TSettings& settings) {
  using namespace zorir;
  TPlugInstance& plug = FParts->Plug;
  // Both settings arrive in the ports' units, 20 to 100 and 0 to 1, and are converted to the
  // external scale that pfExternalScale announces.
  plug.ParamOperation(0, OnExternalScale(settings.Frequency, 20, 100), pfExternalScale | pfStore);
  plug.ParamOperation(1, OnExternalScale(settings.Amount, 0, 1), pfExternalScale | pfStore);
  // The inner call reads back the value parameter 0 now holds; the outer one stores it again
  // unscaled, this time with pfUpdateControl.
  plug.ParamOperation(0, plug.ParamOperation(0, 0, pfRead), pfStore | pfUpdateControl);
}

void WriteForReview(const TPicture& picture, const std::string& name) {
  TDecodedImage image;
  image.Width = picture.Width;
  image.Height = picture.Height;
  // EditorPicture leaves the top byte zero, so alpha is set here to make the written image opaque.
  for (const uint32_t pixel : picture.Pixels) image.Pixels.push_back(pixel | 0xFF000000u);
  testcommon::WritePicture(image, LV2_TEST_OUTPUT_DIR, name + ".png");
}

testing::AssertionResult SamePicture(const TPicture& seen, const TPicture& expected, const std::string& name) {
  // Both pictures are written before the comparison, so they can be looked at after a pass as well
  // as after a failure.
  WriteForReview(seen, name + "-seen");
  WriteForReview(expected, name + "-expected");
  if (seen == expected) return testing::AssertionSuccess();
  std::ostringstream text;
  text << seen.Width << " x " << seen.Height << " against " << expected.Width << " x " << expected.Height;
  if (seen.Width == expected.Width && seen.Height == expected.Height) {
    int32_t count = 0;
    // The box starts inside out, so the first differing pixel sets all four sides. Right and
    // bottom are exclusive: a lone difference at (3, 5) gives (3, 5) to (4, 6).
    Platform::TRect box{seen.Width, seen.Height, 0, 0};
    for (int32_t y = 0; y < seen.Height; ++y)
      for (int32_t x = 0; x < seen.Width; ++x) {
        const size_t i = static_cast<size_t>(y) * seen.Width + x;
        if (seen.Pixels[i] == expected.Pixels[i]) continue;
        if (count++ == 0)
          text << ", first at (" << x << ", " << y << "): " << std::hex << seen.Pixels[i] << " against "
               << expected.Pixels[i] << std::dec;
        box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1), std::max(box.Bottom, y + 1)};
      }
    text << "; " << count << " pixels differ, within (" << box.Left << ", " << box.Top << ") to (" << box.Right << ", "
         << box.Bottom << ")";
  }
  return testing::AssertionFailure() << text.str();
}

TPicture TDirectPlug::EditorPicture(intptr_t window) {
  using namespace zorir;
  TPlugInstance& plug = FParts->Plug;
  // Passes each parameter's current value to its control before the editor opens, so that the
  // picture shows the settings in force.
  for (int32_t index = 0; index < 2; ++index)
    plug.ParamOperation(index, plug.ParamOperation(index, 0, pfRead), pfUpdateControl);
  plug.HandleMessage(pmEditor, 0, window);
  constexpr int32_t Largest = 4096;
  // Sized for the largest picture the record allows, at three bytes a pixel, because the real size
  // is known only once the plug-in has filled in OutWidth and OutHeight.
  std::vector<uint8_t> bottomUp(3 * static_cast<size_t>(Largest) * Largest);
  // The record of message 35: pixels, the largest size, a word not used, the size the plug-in gives.
  struct {
    uint8_t* Pixels;
    int32_t MaxWidth, MaxHeight, Unused, OutWidth, OutHeight;
  } record{bottomUp.data(), Largest, Largest, 0, 0, 0};
  plug.HandleMessage(pmEditorPicture, 0, reinterpret_cast<intptr_t>(&record));
  // Window 0 closes the editor again; the pixels are already in the buffer by then.
  plug.HandleMessage(pmEditor, 0, 0);
  TPicture picture{record.OutWidth, record.OutHeight, {}};
  for (int32_t y = 0; y < picture.Height; ++y)
    for (int32_t x = 0; x < picture.Width; ++x) {
      // Rows are stored bottom up and without padding, so with a height of 100 the top row, y = 0,
      // is read from row 99. Each pixel's bytes are blue, green, red, and are packed as
      // 0x00RRGGBB.
      const uint8_t* bgr = &bottomUp[3 * (static_cast<size_t>(picture.Height - 1 - y) * picture.Width + x)];
      picture.Pixels.push_back(uint32_t(bgr[2]) << 16 | uint32_t(bgr[1]) << 8 | bgr[0]);
    }
  return picture;
}

// Renders in place, with the last block cut to what is left: 10000 frames in blocks of 4096 run as
// 4096, 4096 and 1808. blockFrames must be above 0, or the loop would not advance.
void TDirectPlug::Render(float* stereo, size_t frames, uint32_t blockFrames) {
  for (size_t first = 0; first < frames; first += blockFrames) {
    const auto count = static_cast<uint32_t>(std::min<size_t>(blockFrames, frames - first));
    FParts->Plug.Render(stereo + 2 * first, stereo + 2 * first, count);
  }
}

std::vector<float> DirectRender(const std::vector<float>& stereo, int32_t sampleRate, const TSettings& settings,
                                uint32_t blockFrames) {
  std::vector<float> rendered = stereo;
  // A new plug-in for each call, so no filter state carries over from an earlier rendering.
  TDirectPlug(sampleRate, settings).Render(rendered.data(), rendered.size() / 2, blockFrames);
  return rendered;
}

bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
  // Compares bits, not values: 0 and -0 differ, while identical NaNs match.
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

std::string FirstDifference(const std::vector<float>& a, const std::vector<float>& b) {
  if (a.size() != b.size()) return std::to_string(a.size()) + " samples against " + std::to_string(b.size());
  for (size_t i = 0; i < a.size(); ++i)
    if (std::memcmp(&a[i], &b[i], sizeof(float)) != 0) {
      std::ostringstream text;
      // Nine significant digits tell any two different floats apart.
      text.precision(9);
      text << "frame " << i / 2 << (i % 2 ? " right: " : " left: ") << a[i] << " against " << b[i];
      return text.str();
    }
  return "no difference";
}

void WriteFloatWav(const std::string& path, const std::vector<float>& stereo, int32_t sampleRate) {
  SF_INFO info{};
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  info.channels = 2;
  info.samplerate = sampleRate;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  // No handle exists after a failed open, so libsndfile is asked for its last general error with
  // null.
  if (!file) throw std::runtime_error(path + ": " + sf_strerror(nullptr));
  sf_writef_float(file, stereo.data(), static_cast<sf_count_t>(stereo.size() / 2));
  sf_close(file);
}

std::vector<float> ReadStereo(const std::string& path) {
  // libsndfile wants the format field zero when it opens a file for reading.
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) throw std::runtime_error(path + ": " + sf_strerror(nullptr));
  if (info.channels != 2) {
    sf_close(file);
    throw std::runtime_error(path + ": " + std::to_string(info.channels) + " channels, not 2");
  }
  std::vector<float> stereo(static_cast<size_t>(2 * info.frames));
  sf_readf_float(file, stereo.data(), info.frames);
  sf_close(file);
  return stereo;
}

// Returns the first executable match in PATH order, or an empty string; empty PATH entries are
// skipped.
std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const std::string candidate = folder + "/" + name;
    if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// posix_spawn does not search PATH, so program must be a path, as FindProgram returns. Output goes
// to files, not pipes, so a talkative child cannot block while this process waits for it.
TRun RunProgram(const std::string& program, const std::vector<std::string>& arguments) {
  const testcommon::TTempFolder capture;
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // LV2_PATH points at the folder that holds the bundle; the inherited setting is left out below
  // so that the child sees only this one.
  std::vector<std::string> variables{"LV2_PATH=" + std::filesystem::path(BundleDir()).parent_path().string()};
  for (char** variable = environ; *variable; ++variable)
    if (std::strncmp(*variable, "LV2_PATH=", 9) != 0) variables.emplace_back(*variable);
  std::vector<char*> envp;
  // Pointers are taken only once the list is complete, since a growing vector could move the
  // strings.
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, capture.File("out").c_str(), O_WRONLY | O_CREAT, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, capture.File("err").c_str(), O_WRONLY | O_CREAT, 0600);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + program);
  int status = 0;
  waitpid(child, &status, 0);
  // The exit code is -1 when the child did not exit normally, for instance when a signal ended it.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(capture.File("out")), ReadText(capture.File("err"))};
}

}  // namespace lv2test

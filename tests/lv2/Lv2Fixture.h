#pragma once

// The bundle as LV2 hosts meet it, beside the plug-in driven directly as the substitute host drives it:
// paths of the build, a test signal, sound files, outside programs, and the reference rendering that
// every host of the bundle must reproduce bit for bit.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "LilvHost.h"

namespace lv2test {

inline std::string BundleDir() { return LV2_BUNDLE_DIR; }
// Programs of the machine cannot load a bundle built with a sanitizer, whose run time they do not carry.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool BundleNeedsSanitizerRunTime = true;
#else
constexpr bool BundleNeedsSanitizerRunTime = false;
#endif
inline std::string BinPath(const std::string& name) { return std::string(ZORIR_BIN_DIR) + "/" + name; }
// The plug-in library of the bundle: the very file the adapter loads, so that the direct references and
// the adapter's instances share one copy of the plug-in in the process.
inline std::string BundlePlugin() { return BundleDir() + "/VantorPlug_x64.so"; }

// A bass-rich stereo signal, interleaved, with different content on each channel.
std::vector<float> TestSignal(size_t frames, int32_t sampleRate, uint32_t seed = 1);

// The settings a host gives: the two control ports' values.
struct TSettings {
  float Frequency = 60;
  float Amount = 0.75f;
};

// A picture of the editor: 0x00RRGGBB words, rows top-down.
struct TPicture {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint32_t> Pixels;

  friend bool operator==(const TPicture&, const TPicture&) = default;
};

// Writes the picture into the tests' output folder as <name>.png, for review.
void WriteForReview(const TPicture& picture, const std::string& name);

// Whether two pictures are the same; else their sizes and the first pixel where they differ. Both are
// written for review into the tests' output folder, as <name>-seen.png and <name>-expected.png.
testing::AssertionResult SamePicture(const TPicture& seen, const TPicture& expected, const std::string& name);

// The plug-in driven directly, as `zorir process` drives it: the sample rate announced, the settings on
// the external scale, the frequency applied again for the rate. What every host of the bundle must
// reproduce bit for bit.
class TDirectPlug {
 public:
  TDirectPlug(int32_t sampleRate, const TSettings& settings);
  ~TDirectPlug();
  TDirectPlug(const TDirectPlug&) = delete;
  TDirectPlug& operator=(const TDirectPlug&) = delete;

  // Sets both parameters, as a host's control change does between two blocks.
  void Apply(const TSettings& settings);
  // Renders interleaved stereo in place, in blocks of `blockFrames`.
  void Render(float* stereo, size_t frames, uint32_t blockFrames);
  // The editor with its knobs at the settings, shown in the window (message 0) and pictured with message
  // 35, then hidden again.
  TPicture EditorPicture(intptr_t window);

 private:
  struct TParts;
  std::unique_ptr<TParts> FParts;
};

// The whole signal through a new TDirectPlug.
std::vector<float> DirectRender(const std::vector<float>& stereo, int32_t sampleRate, const TSettings& settings,
                                uint32_t blockFrames);

bool SameBits(const std::vector<float>& a, const std::vector<float>& b);
// The first frame where two renderings differ, for messages.
std::string FirstDifference(const std::vector<float>& a, const std::vector<float>& b);

void WriteFloatWav(const std::string& path, const std::vector<float>& stereo, int32_t sampleRate);
std::vector<float> ReadStereo(const std::string& path);

struct TRun {
  int Status = -1;
  std::string Out;
  std::string Err;
};

// The program's path on PATH, or empty.
std::string FindProgram(const std::string& name);
// Runs a program with LV2_PATH naming only the build's bundle folder, its output going to files so that
// neither stream can block the other.
TRun RunProgram(const std::string& program, const std::vector<std::string>& arguments);

// A lilv world with the bundle, for the tests that host the plug-in in this process.
class TLv2Fixture : public ::testing::Test {
 public:
  TLilvWorld World{BundleDir()};
};

}  // namespace lv2test

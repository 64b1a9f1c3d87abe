#pragma once

// zorir as its users meet it: the program run with its streams going to files (or to what a test gives
// it), and the sound files tests make and read back.

#include <sndfile.h>
#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <future>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "PlugFixture.h"
#include "tests/common/TempFolder.h"

namespace plugtest {

struct TRun {
  int Status;  // the exit status, or -1 when a signal ended the program
  std::string Out;
  std::string Err;
};

// Where the program's standard streams go; an empty Out or Err is captured into a file and read back.
struct TStreams {
  std::string In = "/dev/null";
  std::string Out;
  std::string Err;
};

// bin/zorir running with its output going to files, so that neither stream can block the other.
class TZorirRun {
 public:
  explicit TZorirRun(const std::vector<std::string>& arguments, const TStreams& streams = {});
  TZorirRun(const TZorirRun&) = delete;
  TZorirRun& operator=(const TZorirRun&) = delete;

  pid_t Pid() const { return FPid; }
  // Waits for the program to end; the captured streams come with the status.
  TRun Wait();

 private:
  testcommon::TTempFolder FCapture;
  TStreams FStreams;
  pid_t FPid = 0;
};

TRun RunZorir(const std::vector<std::string>& arguments, const TStreams& streams = {});

// The reading end of a named pipe, read to its end by a thread of its own. Finish waits for the end of
// what a writer sends, and gives up on a writer that never came, so a run that never opened the pipe
// cannot hang the test.
class TPipeReader {
 public:
  explicit TPipeReader(std::string path);
  ~TPipeReader() { Finish(); }
  TPipeReader(const TPipeReader&) = delete;
  TPipeReader& operator=(const TPipeReader&) = delete;

  const std::string& Finish();

 private:
  void ReadAll();

  std::string FPath;
  std::string FBytes;
  std::atomic<bool> FStop{false};
  std::thread FThread;
};

// The writing end of a named pipe, fed by a thread of its own: the first `heldAfter` bytes at once, the
// rest only once released (by Release or the destructor), so that a reader can be kept in the middle of
// a stream for as long as a test wants. A reader that goes away ends the writing.
class TPipeWriter {
 public:
  TPipeWriter(std::string path, std::string bytes, size_t heldAfter = std::numeric_limits<size_t>::max());
  ~TPipeWriter();
  TPipeWriter(const TPipeWriter&) = delete;
  TPipeWriter& operator=(const TPipeWriter&) = delete;

  // The bytes before the hold have gone into the pipe.
  bool FirstPartTaken() const { return FTaken; }
  void Release();

 private:
  void WriteAll();
  bool Put(int descriptor, size_t from, size_t to);

  std::string FPath;
  std::string FBytes;
  size_t FHeldAfter;
  std::atomic<bool> FTaken{false};
  std::promise<void> FRelease;
  bool FReleased = false;
  std::thread FThread;
};

std::string ReadText(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
std::vector<uint8_t> ReadBytes(const std::string& path);
size_t LineCount(const std::string& text);

struct TSound {
  SF_INFO Info{};
  std::vector<float> Samples;  // interleaved
  std::vector<std::pair<int, std::string>> Tags;
};

// Written with the sound library directly, clipping at full scale; tags are set before the audio.
void WriteSound(const std::string& path, int format, int channels, int rate, const std::vector<float>& samples,
                const std::vector<std::pair<int, std::string>>& tags = {});
TSound ReadSound(const std::string& path);

bool SameBits(const std::vector<float>& a, const std::vector<float>& b);
std::vector<float> LeftOf(const std::vector<float>& stereo);
std::vector<float> BothFrom(const std::vector<float>& mono);

// More than one chunk of the file reader, in a length no block size divides.
constexpr size_t TestFrames = 70001;
constexpr int FloatWav = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
constexpr int Pcm16Wav = SF_FORMAT_WAV | SF_FORMAT_PCM_16;

// A PNG file's pixels as red, green and blue bytes, rows top-down; no pixels when it cannot be read.
struct TPicture {
  uint32_t Width = 0, Height = 0;
  std::vector<uint8_t> Rgb;

  // The pixel at (x, y) as 0x00RRGGBB.
  uint32_t Pixel(uint32_t x, uint32_t y) const;
};
TPicture ReadPng(const std::string& path);
// Pixels as 0x00RRGGBB, rows top-down, into the tests' output folder as `name`, for review; the path.
std::string WriteReviewPng(const std::string& name, const std::vector<uint32_t>& pixels, uint32_t width);

// A state file's 12 bytes.
std::string StateBytes(int32_t version, int32_t frequency, int32_t amount);

// Low enough that the boosted signal stays within full scale.
std::vector<float> QuietSignal(size_t frames);

// The summary line of a run at the designed settings begins with this after the counts.
inline const std::string DesignedSettings = "60 Hz; Amount: |||||||||||||| 0.75 (gain 2.52, +10.9 dB)";

}  // namespace plugtest

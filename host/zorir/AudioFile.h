#pragma once

#include <sndfile.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/OutputFile.h"

namespace zorir {

// The texts a sound file may carry (title, artist, ...), by the sound library's string number.
using TTags = std::vector<std::pair<int, std::string>>;

// An audio file being read, in any format the sound library reads, as float frames; "-" reads standard
// input, which the sound library can read for the formats that need no seeking.
class TAudioReader {
 public:
  // Throws THostError naming the file when it cannot be opened as audio.
  explicit TAudioReader(const std::string& path);
  ~TAudioReader();
  TAudioReader(const TAudioReader&) = delete;
  TAudioReader& operator=(const TAudioReader&) = delete;

  // The path, or "standard input".
  const std::string& Name() const { return FName; }
  const SF_INFO& Info() const { return FInfo; }
  int Channels() const { return FInfo.channels; }
  int32_t SampleRate() const { return FInfo.samplerate; }
  // The frames the file's header announces, when it says; a WAV whose data ends early announces more
  // than it holds.
  std::optional<uint64_t> AnnouncedFrames() const { return FAnnouncedFrames; }
  TTags Tags() const;

  // Reads up to `frames` interleaved frames; returns how many, 0 at the end. Throws on a read error.
  size_t ReadFrames(float* interleaved, size_t frames);

 private:
  std::string FName;
  int FDescriptor = -1;
  bool FOwnsDescriptor = false;
  SNDFILE* FSound = nullptr;
  SF_INFO FInfo{};
  std::optional<uint64_t> FAnnouncedFrames;
};

// An audio file being written to a TOutputFile: a file appears under its name only when Commit succeeds.
class TAudioWriter {
 public:
  // Throws THostError naming the output when the format cannot be written (checked before anything is
  // created), the output cannot be opened, or the format cannot go into the pipe it is.
  TAudioWriter(const std::string& path, int format, int channels, int32_t sampleRate);
  ~TAudioWriter();
  TAudioWriter(const TAudioWriter&) = delete;
  TAudioWriter& operator=(const TAudioWriter&) = delete;

  const std::string& Name() const { return FFile.Name(); }
  // Written straight into a pipe, a device or standard output, where nothing can be taken back.
  bool Straight() const { return FFile.Straight(); }
  // Integer encodings clip samples beyond full scale; float encodings keep them.
  bool Clips() const { return FClips; }
  // Sets the texts before any audio; returns the names of those the format cannot hold.
  std::vector<std::string> SetTags(const TTags& tags);
  void WriteFrames(const float* interleaved, size_t frames);
  void Commit();

 private:
  TOutputFile FFile;
  SNDFILE* FSound = nullptr;
  bool FClips = false;
};

// Only these are rendered: the plug-in's audio is stereo, and mono becomes stereo with both channels equal.
// Throws THostError naming the file for more channels.
void RequireMonoOrStereo(const TAudioReader& input);
void ToStereo(const float* file, int channels, float* stereo, size_t frames);

// How messages name a tag ("title", "track number").
std::string TagName(int tag);

}  // namespace zorir

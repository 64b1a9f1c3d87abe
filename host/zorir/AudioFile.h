#pragma once

#include <sndfile.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "host/AtomicFile.h"

namespace zorir {

// An audio file being read, in any format the sound library reads, as float frames.
class TAudioReader {
 public:
  // Throws THostError naming the file when it cannot be opened as audio.
  explicit TAudioReader(const std::string& path);
  ~TAudioReader();
  TAudioReader(const TAudioReader&) = delete;
  TAudioReader& operator=(const TAudioReader&) = delete;

  const SF_INFO& Info() const { return FInfo; }
  int Channels() const { return FInfo.channels; }
  int32_t SampleRate() const { return FInfo.samplerate; }

  // Reads up to `frames` interleaved frames; returns how many, 0 at the end. Throws on a read error.
  size_t ReadFrames(float* interleaved, size_t frames);

 private:
  std::string FPath;
  int FDescriptor = -1;
  SNDFILE* FSound = nullptr;
  SF_INFO FInfo{};
};

// An audio file being written; it appears under its name only when Commit succeeds (see TAtomicFile).
class TAudioWriter {
 public:
  // Throws THostError naming the file when the format cannot be written or the file not created.
  TAudioWriter(const std::string& path, int format, int channels, int32_t sampleRate);
  ~TAudioWriter();
  TAudioWriter(const TAudioWriter&) = delete;
  TAudioWriter& operator=(const TAudioWriter&) = delete;

  // Integer encodings clip samples beyond full scale; float encodings keep them.
  bool Clips() const { return FClips; }
  void WriteFrames(const float* interleaved, size_t frames);
  void Commit();

 private:
  TAtomicFile FFile;
  SNDFILE* FSound = nullptr;
  bool FClips = false;
};

// The same container as `format` with 32-bit float samples, or float WAV when the container has none.
int FloatFormatLike(int format);

bool IsFloatEncoding(int format);

}  // namespace zorir

#include "AudioFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/HostError.h"

namespace zorir {
namespace {

std::string SoundProblem(SNDFILE* sound) { return sf_strerror(sound); }

// The file is opened here, not by the sound library, so that a name means that file and nothing else.
int OpenForReading(const std::string& path) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) throw THostError(path, ErrorText(errno));
  struct stat status {};
  if (fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
    close(descriptor);
    throw THostError(path, "is a folder, not a file");
  }
  return descriptor;
}

SF_INFO WriteInfo(int format, int channels, int32_t sampleRate) {
  SF_INFO info{};
  info.format = format;
  info.channels = channels;
  info.samplerate = sampleRate;
  return info;
}

// Checked before the temporary file exists, so that nothing is created for a format that cannot be written.
const std::string& WritablePath(const std::string& path, const SF_INFO& info) {
  if (!sf_format_check(&info))
    throw THostError(path, "cannot be written in the input's format; --float writes 32-bit float");
  return path;
}

}  // namespace

TAudioReader::TAudioReader(const std::string& path) : FPath(path), FDescriptor(OpenForReading(path)) {
  FSound = sf_open_fd(FDescriptor, SFM_READ, &FInfo, SF_FALSE);
  if (!FSound) {
    const std::string problem = SoundProblem(nullptr);
    close(FDescriptor);
    throw THostError(path, "cannot read it as audio: " + problem);
  }
}

TAudioReader::~TAudioReader() {
  sf_close(FSound);
  close(FDescriptor);
}

size_t TAudioReader::ReadFrames(float* interleaved, size_t frames) {
  const sf_count_t got = sf_readf_float(FSound, interleaved, static_cast<sf_count_t>(frames));
  if (sf_error(FSound) != SF_ERR_NO_ERROR) throw THostError(FPath, "cannot read: " + SoundProblem(FSound));
  return static_cast<size_t>(got);
}

TAudioWriter::TAudioWriter(const std::string& path, int format, int channels, int32_t sampleRate)
    : FFile(WritablePath(path, WriteInfo(format, channels, sampleRate))) {
  SF_INFO info = WriteInfo(format, channels, sampleRate);
  FSound = sf_open_fd(FFile.Descriptor(), SFM_WRITE, &info, SF_FALSE);
  if (!FSound) throw THostError(path, "cannot write audio: " + SoundProblem(nullptr));
  FClips = !IsFloatEncoding(format);
  // Boosted peaks of integer files are held at full scale instead of wrapping around.
  if (FClips) sf_command(FSound, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

TAudioWriter::~TAudioWriter() {
  if (FSound) sf_close(FSound);
}

void TAudioWriter::WriteFrames(const float* interleaved, size_t frames) {
  const sf_count_t written = sf_writef_float(FSound, interleaved, static_cast<sf_count_t>(frames));
  if (written != static_cast<sf_count_t>(frames))
    throw THostError(FFile.Path(), "cannot write: " + SoundProblem(FSound));
}

void TAudioWriter::Commit() {
  // Closing writes the header's final sizes; only then is the file complete.
  const int closed = sf_close(FSound);
  FSound = nullptr;
  if (closed != 0) throw THostError(FFile.Path(), std::string("cannot write: ") + sf_error_number(closed));
  FFile.Commit();
}

int FloatFormatLike(int format) {
  const int sameContainer = (format & SF_FORMAT_TYPEMASK) | SF_FORMAT_FLOAT;
  const SF_INFO probe = WriteInfo(sameContainer, 1, 44100);
  return sf_format_check(&probe) ? sameContainer : SF_FORMAT_WAV | SF_FORMAT_FLOAT;
}

bool IsFloatEncoding(int format) {
  const int encoding = format & SF_FORMAT_SUBMASK;
  return encoding == SF_FORMAT_FLOAT || encoding == SF_FORMAT_DOUBLE;
}

}  // namespace zorir

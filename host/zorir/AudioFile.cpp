#include "AudioFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "AudioFormats.h"
#include "host/HostError.h"

namespace zorir {
namespace {

struct TTagKind {
  int Tag;
  const char* Name;
};
constexpr std::array<TTagKind, 10> TagKinds{{
    {SF_STR_TITLE, "title"},
    {SF_STR_COPYRIGHT, "copyright"},
    {SF_STR_SOFTWARE, "software"},
    {SF_STR_ARTIST, "artist"},
    {SF_STR_COMMENT, "comment"},
    {SF_STR_DATE, "date"},
    {SF_STR_ALBUM, "album"},
    {SF_STR_LICENSE, "license"},
    {SF_STR_TRACKNUMBER, "track number"},
    {SF_STR_GENRE, "genre"},
}};

std::string SoundProblem(SNDFILE* sound) { return AsPartOfASentence(sf_strerror(sound)); }

// The file is opened here, not by the sound library, so that a name means that file and nothing else.
int OpenForReading(const std::string& path) {
  if (path == TOutputFile::StandardStreamName) return STDIN_FILENO;
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) throw THostError(path, ErrorText(errno));
  struct stat status {};
  if (fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
    close(descriptor);
    throw THostError(path, ErrorText(EISDIR));
  }
  return descriptor;
}

bool IsRegularFile(int descriptor) {
  struct stat status {};
  return fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

bool IsPipe(int descriptor) {
  struct stat status {};
  return fstat(descriptor, &status) == 0 && (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode));
}

uint32_t LittleEndian32(const uint8_t* bytes) {
  return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

// Bytes per sample of the encodings whose data size gives the frame count directly.
size_t SampleBytes(int encoding) {
  switch (encoding) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW:
      return 1;
    case SF_FORMAT_PCM_16:
      return 2;
    case SF_FORMAT_PCM_24:
      return 3;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
      return 4;
    case SF_FORMAT_DOUBLE:
      return 8;
    default:
      return 0;
  }
}

// The size the data chunk of a RIFF WAVE file declares, read without moving the descriptor's position.
// The sound library trims its frame count to what the file holds, so the header is asked itself.
std::optional<uint64_t> DeclaredWaveDataBytes(int descriptor) {
  uint8_t header[12];
  if (pread(descriptor, header, sizeof header, 0) != sizeof header || std::memcmp(header, "RIFF", 4) != 0 ||
      std::memcmp(header + 8, "WAVE", 4) != 0)
    return std::nullopt;
  for (off_t offset = sizeof header;;) {
    uint8_t chunk[8];
    if (pread(descriptor, chunk, sizeof chunk, offset) != sizeof chunk) return std::nullopt;
    const uint32_t size = LittleEndian32(chunk + 4);
    if (std::memcmp(chunk, "data", 4) == 0) return size;
    // Chunks are padded to an even size.
    offset += static_cast<off_t>(sizeof chunk) + size + (size & 1);
  }
}

std::optional<uint64_t> HeaderFrames(int descriptor, const SF_INFO& info) {
  const int major = info.format & SF_FORMAT_TYPEMASK;
  const size_t frameBytes = SampleBytes(info.format & SF_FORMAT_SUBMASK) * static_cast<size_t>(info.channels);
  if (IsRegularFile(descriptor) && (major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX) && frameBytes > 0)
    if (const auto bytes = DeclaredWaveDataBytes(descriptor)) return *bytes / frameBytes;
  // From a pipe the sound library cannot trim, so its count is the header's.
  if (info.frames > 0 && info.frames < SF_COUNT_MAX) return static_cast<uint64_t>(info.frames);
  return std::nullopt;
}

// The sound library closes the descriptor it was given when it cannot open the sound, whatever it is asked
// to do; it gets a copy of its own to keep or close, so that ours (standard input and output among them)
// stays open for the messages and the clean-up that follow.
SNDFILE* OpenSound(int descriptor, int mode, SF_INFO& info, const std::string& name) {
  const int copy = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) throw THostError(name, ErrorText(errno));
  return sf_open_fd(copy, mode, &info, SF_TRUE);
}

SF_INFO WriteInfo(int format, int channels, int32_t sampleRate) {
  SF_INFO info{};
  info.format = format;
  info.channels = channels;
  info.samplerate = sampleRate;
  return info;
}

// Checked before the output is opened, so that nothing is created for a format that cannot be written.
const std::string& WritablePath(const std::string& path, const SF_INFO& info) {
  if (!sf_format_check(&info))
    throw THostError(StreamName(path, "standard output"),
                     "cannot be written in the input's format; --type or --float chooses another");
  return path;
}

}  // namespace

std::string TagName(int tag) {
  for (const TTagKind& kind : TagKinds)
    if (kind.Tag == tag) return kind.Name;
  return "tag " + std::to_string(tag);
}

TAudioReader::TAudioReader(const std::string& path)
    : FName(StreamName(path, "standard input")), FDescriptor(OpenForReading(path)) {
  FOwnsDescriptor = FDescriptor != STDIN_FILENO;
  FSound = OpenSound(FDescriptor, SFM_READ, FInfo, FName);
  if (!FSound) {
    const std::string problem = SoundProblem(nullptr);
    if (FOwnsDescriptor) close(FDescriptor);
    throw THostError(FName, "cannot read it as audio: " + problem);
  }
  FAnnouncedFrames = HeaderFrames(FDescriptor, FInfo);
}

TAudioReader::~TAudioReader() {
  sf_close(FSound);
  if (FOwnsDescriptor) close(FDescriptor);
}

TTags TAudioReader::Tags() const {
  TTags tags;
  for (const TTagKind& kind : TagKinds)
    if (const char* text = sf_get_string(FSound, kind.Tag)) tags.emplace_back(kind.Tag, text);
  return tags;
}

size_t TAudioReader::ReadFrames(float* interleaved, size_t frames) {
  const sf_count_t got = sf_readf_float(FSound, interleaved, static_cast<sf_count_t>(frames));
  if (sf_error(FSound) != SF_ERR_NO_ERROR) throw THostError(FName, "cannot read: " + SoundProblem(FSound));
  return static_cast<size_t>(got);
}

TAudioWriter::TAudioWriter(const std::string& path, int format, int channels, int32_t sampleRate)
    : FFile(WritablePath(path, WriteInfo(format, channels, sampleRate))) {
  SF_INFO info = WriteInfo(format, channels, sampleRate);
  FSound = OpenSound(FFile.Descriptor(), SFM_WRITE, info, Name());
  if (!FSound) {
    const std::string problem = SoundProblem(nullptr);
    if (IsPipe(FFile.Descriptor()) && !WritesIntoAPipe(format & (SF_FORMAT_TYPEMASK | SF_FORMAT_SUBMASK)))
      throw THostError(Name(), "is a pipe, which this format cannot be written into; these can: " + PipeTypeNames());
    throw THostError(Name(), "cannot write audio: " + problem);
  }
  FClips = !IsFloatEncoding(format);
  // Boosted peaks of integer files are held at full scale instead of wrapping around.
  if (FClips) sf_command(FSound, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

TAudioWriter::~TAudioWriter() {
  if (FSound) sf_close(FSound);
}

std::vector<std::string> TAudioWriter::SetTags(const TTags& tags) {
  std::vector<std::string> dropped;
  for (const auto& [tag, text] : tags)
    if (sf_set_string(FSound, tag, text.c_str()) != 0) dropped.push_back(TagName(tag));
  return dropped;
}

void TAudioWriter::WriteFrames(const float* interleaved, size_t frames) {
  const sf_count_t written = sf_writef_float(FSound, interleaved, static_cast<sf_count_t>(frames));
  if (written != static_cast<sf_count_t>(frames)) throw THostError(Name(), "cannot write: " + SoundProblem(FSound));
}

void TAudioWriter::Commit() {
  // Closing writes the header's final sizes; only then is the file complete.
  const int closed = sf_close(FSound);
  FSound = nullptr;
  if (closed != 0) throw THostError(Name(), "cannot write: " + AsPartOfASentence(sf_error_number(closed)));
  FFile.Commit();
}

void RequireMonoOrStereo(const TAudioReader& input) {
  if (input.Channels() > 2)
    throw THostError(input.Name(), std::to_string(input.Channels()) + " channels; only mono and stereo are supported");
}

void ToStereo(const float* file, int channels, float* stereo, size_t frames) {
  for (size_t frame = 0; frame < frames; ++frame) {
    stereo[2 * frame] = file[channels * frame];
    stereo[2 * frame + 1] = file[channels * frame + channels - 1];
  }
}

}  // namespace zorir

#include "AudioFormats.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <optional>

#include "host/HostError.h"

namespace zorir {
namespace {

// Names a type is also known by, beside the sound library's own extensions.
struct TAlias {
  const char* Name;
  int Major;
  int Encoding;
};
constexpr std::array<TAlias, 4> Aliases{{
    {"aif", SF_FORMAT_AIFF, 0},
    {"ogg", SF_FORMAT_OGG, 0},
    {"opus", SF_FORMAT_OGG, SF_FORMAT_OPUS},
    {"mp3", SF_FORMAT_MPEG, SF_FORMAT_MPEG_LAYER_III},
}};

// Sound Designer II keeps part of itself in a second file, which needs a name; zorir writes descriptors.
constexpr int NeedsAFileName = SF_FORMAT_SD2;

// The rates and channel counts a type is tried with to see whether it is written at all.
constexpr std::array<int, 2> ProbeRates{44100, 48000};
constexpr std::array<int, 2> ProbeChannels{1, 2};

SF_FORMAT_INFO MajorInfo(int index) {
  SF_FORMAT_INFO info{};
  info.format = index;
  sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &info, sizeof info);
  return info;
}

const std::vector<SF_FORMAT_INFO>& EncodingInfos() {
  static const std::vector<SF_FORMAT_INFO> infos = [] {
    int count = 0;
    sf_command(nullptr, SFC_GET_FORMAT_SUBTYPE_COUNT, &count, sizeof count);
    std::vector<SF_FORMAT_INFO> found;
    for (int index = 0; index < count; ++index) {
      SF_FORMAT_INFO info{};
      info.format = index;
      sf_command(nullptr, SFC_GET_FORMAT_SUBTYPE, &info, sizeof info);
      found.push_back(info);
    }
    return found;
  }();
  return infos;
}

std::vector<int> AllEncodings() {
  std::vector<int> encodings;
  for (const SF_FORMAT_INFO& info : EncodingInfos()) encodings.push_back(info.format);
  return encodings;
}

// The sound library's name of an encoding.
std::string EncodingName(int encoding) {
  for (const SF_FORMAT_INFO& info : EncodingInfos())
    if (info.format == encoding) return info.name;
  return {};
}

bool Writable(int format, int channels, int sampleRate) {
  SF_INFO info{};
  info.format = format;
  info.channels = channels;
  info.samplerate = sampleRate;
  return sf_format_check(&info) != 0;
}

// The encodings the type writes for this input, in the sound library's order.
std::vector<int> EncodingsOf(const TFileType& type, int channels, int sampleRate) {
  std::vector<int> encodings;
  for (int encoding : AllEncodings())
    if ((type.Encoding == 0 || encoding == type.Encoding) && Writable(type.Major | encoding, channels, sampleRate))
      encodings.push_back(encoding);
  return encodings;
}

bool WrittenAtAll(const TFileType& type) {
  for (int rate : ProbeRates)
    for (int channels : ProbeChannels)
      if (!EncodingsOf(type, channels, rate).empty()) return true;
  return false;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// Bits of precision of the linear encodings; the others have none, so they are never the nearest.
std::optional<int> LinearBits(int encoding) {
  switch (encoding) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
      return 8;
    case SF_FORMAT_PCM_16:
      return 16;
    case SF_FORMAT_PCM_24:
      return 24;
    case SF_FORMAT_PCM_32:
      return 32;
    case SF_FORMAT_FLOAT:
      return 33;  // beside 32-bit integers: as wide, and with room above full scale
    case SF_FORMAT_DOUBLE:
      return 64;
    default:
      return std::nullopt;
  }
}

// What an encoding's samples carry, as linear bits: the codecs and companded encodings decode to about
// 16 bits, except the wide ALAC and DWVW kinds.
int PrecisionOf(int encoding) {
  if (const auto bits = LinearBits(encoding)) return *bits;
  switch (encoding) {
    case SF_FORMAT_ALAC_20:
    case SF_FORMAT_ALAC_24:
    case SF_FORMAT_DWVW_24:
      return 24;
    case SF_FORMAT_ALAC_32:
      return 32;
    case SF_FORMAT_DPCM_8:
      return 8;
    default:
      return 16;
  }
}

// The codec of a type that has no linear encoding for the input: the usual one of its container.
int CodecOf(const std::vector<int>& encodings) {
  for (int usual : {SF_FORMAT_VORBIS, SF_FORMAT_MPEG_LAYER_III})
    if (std::find(encodings.begin(), encodings.end(), usual) != encodings.end()) return usual;
  return encodings.front();
}

// Whether `bits` is nearer to `wanted` than `than` is; of two as near, the wider loses nothing.
bool Nearer(int bits, int than, int wanted) {
  const int distance = std::abs(bits - wanted), otherDistance = std::abs(than - wanted);
  return distance < otherDistance || (distance == otherDistance && bits > than);
}

int NearestEncoding(const std::vector<int>& encodings, int inputEncoding) {
  if (std::find(encodings.begin(), encodings.end(), inputEncoding) != encodings.end()) return inputEncoding;
  const int wanted = PrecisionOf(inputEncoding);
  std::optional<int> nearest;
  for (int encoding : encodings) {
    const auto bits = LinearBits(encoding);
    if (bits && (!nearest || Nearer(*bits, *LinearBits(*nearest), wanted))) nearest = encoding;
  }
  return nearest ? *nearest : CodecOf(encodings);
}

bool HasFloat(const TFileType& type) {
  for (int rate : ProbeRates)
    for (int channels : ProbeChannels) {
      const std::vector<int> encodings = EncodingsOf(type, channels, rate);
      if (std::find(encodings.begin(), encodings.end(), SF_FORMAT_FLOAT) != encodings.end()) return true;
    }
  return false;
}

// A mono stream at a rate every type takes is enough to tell whether the format goes into a pipe.
constexpr int PipeProbeRate = 48000;

bool TypeGoesIntoAPipe(const TFileType& type) {
  const std::vector<int> encodings = EncodingsOf(type, 1, PipeProbeRate);
  return !encodings.empty() && WritesIntoAPipe(type.Major | CodecOf(encodings));
}

std::string JoinNames(bool (*keep)(const TFileType&)) {
  std::string names;
  for (const TFileType& type : WritableTypes())
    if (keep(type)) names += (names.empty() ? "" : ", ") + type.Name;
  return names;
}

}  // namespace

const std::vector<TFileType>& WritableTypes() {
  static const std::vector<TFileType> types = [] {
    std::vector<TFileType> found;
    const auto add = [&](const std::string& name, int major, int encoding, const std::string& description) {
      const bool taken = std::any_of(found.begin(), found.end(), [&](const auto& t) { return t.Name == name; });
      TFileType type{name, major, encoding, description};
      if (!taken && major != NeedsAFileName && WrittenAtAll(type)) found.push_back(type);
    };
    int count = 0;
    sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &count, sizeof count);
    std::vector<SF_FORMAT_INFO> majors;
    for (int index = 0; index < count; ++index) majors.push_back(MajorInfo(index));
    for (const SF_FORMAT_INFO& major : majors) add(Lower(major.extension), major.format, 0, major.name);
    for (const TAlias& alias : Aliases)
      for (const SF_FORMAT_INFO& major : majors)
        if (major.format == alias.Major)
          add(alias.Name, alias.Major, alias.Encoding,
              std::string(major.name) + (alias.Encoding ? ", " + EncodingName(alias.Encoding) : ""));
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.Name < b.Name; });
    return found;
  }();
  return types;
}

const TFileType* FindType(std::string_view name) {
  const std::string lower = Lower(name);
  const auto& types = WritableTypes();
  const auto found = std::find_if(types.begin(), types.end(), [&](const auto& type) { return type.Name == lower; });
  return found == types.end() ? nullptr : &*found;
}

std::string TypeNames() {
  return JoinNames([](const TFileType&) { return true; });
}

std::string PipeTypeNames() { return JoinNames(TypeGoesIntoAPipe); }

bool WritesIntoAPipe(int format) {
  int ends[2];
  if (pipe(ends) != 0) return false;
  SF_INFO info{};
  info.format = format;
  info.channels = 1;
  info.samplerate = PipeProbeRate;
  SNDFILE* sound = sf_open_fd(ends[1], SFM_WRITE, &info, SF_FALSE);
  if (sound) sf_close(sound);
  close(ends[0]);
  close(ends[1]);
  return sound != nullptr;
}

int OutputFormat(const TFileType& type, int inputFormat, bool asFloat, int channels, int sampleRate,
                 const std::string& subject) {
  const std::vector<int> encodings = EncodingsOf(type, channels, sampleRate);
  if (encodings.empty())
    throw THostError(subject, type.Name + " files cannot hold " + std::to_string(channels) +
                                  (channels == 1 ? " channel" : " channels") + " at " + std::to_string(sampleRate) +
                                  " Hz");
  if (asFloat) {
    if (std::find(encodings.begin(), encodings.end(), SF_FORMAT_FLOAT) == encodings.end())
      throw THostError(subject,
                       type.Name + " files have no 32-bit float samples; --float works with " + JoinNames(HasFloat));
    return type.Major | SF_FORMAT_FLOAT;
  }
  return type.Major | NearestEncoding(encodings, inputFormat & SF_FORMAT_SUBMASK);
}

int FloatFormatLike(int format) {
  const int sameContainer = (format & SF_FORMAT_TYPEMASK) | SF_FORMAT_FLOAT;
  return Writable(sameContainer, 1, 44100) ? sameContainer : SF_FORMAT_WAV | SF_FORMAT_FLOAT;
}

bool IsFloatEncoding(int format) {
  const int encoding = format & SF_FORMAT_SUBMASK;
  return encoding == SF_FORMAT_FLOAT || encoding == SF_FORMAT_DOUBLE;
}

}  // namespace zorir

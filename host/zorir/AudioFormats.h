#pragma once

#include <sndfile.h>

#include <string>
#include <string_view>
#include <vector>

namespace zorir {

// A kind of file zorir writes, named as OUT's extension or --type names it: one of the sound library's
// major formats, with the encoding its name implies when it implies one (".opus" is Opus in Ogg).
struct TFileType {
  std::string Name;         // "wav", "flac", "opus", ...
  int Major;                // SF_FORMAT_WAV, ...
  int Encoding;             // an SF_FORMAT_ subtype the name fixes, or 0
  std::string Description;  // the sound library's name of the major format, and of the encoding it fixes
};

// Every type the sound library on this machine writes through a file descriptor, sorted by name.
const std::vector<TFileType>& WritableTypes();
// The type of a name (case ignored), or null.
const TFileType* FindType(std::string_view name);
// The names, sorted, separated by ", ".
std::string TypeNames();
// The names of the types that can be written into a pipe, found by trying each on one.
std::string PipeTypeNames();
// Whether the sound library writes the format (its container and encoding) into a pipe.
bool WritesIntoAPipe(int format);

// The format to write a type in, for input of `inputFormat`: the input's encoding where the type has it,
// else the nearest the type has (for a lossy or foreign encoding, 16 bits or the type's own codec); 32-bit
// float when asFloat. Throws THostError naming `subject` when the type cannot hold the channels, the rate
// or float samples.
int OutputFormat(const TFileType& type, int inputFormat, bool asFloat, int channels, int sampleRate,
                 const std::string& subject);

// The same container as `format` with 32-bit float samples, or float WAV when the container has none.
int FloatFormatLike(int format);

bool IsFloatEncoding(int format);

}  // namespace zorir

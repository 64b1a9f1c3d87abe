/*
 * Checks the bytes of a saved state against the ranges of the session's controls and hands them to
 * the plug-in instance. LoadStateFile reads the whole file and settles the verdict before the
 * instance is touched, so a refused state changes nothing there.
 */
#include "StateCheck.h"

#include <cstring>

#include "host/HostError.h"
#include "host/Streams.h"

namespace zorir {
namespace {

int32_t LittleEndianInt32(const uint8_t* bytes) {
  // Widening each byte before shifting keeps the top byte out of a sign bit. Bytes 2C 01 00 00
  // give 300, and four FF bytes give -1.
  const uint32_t value =
      uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
  int32_t signedValue;
  std::memcpy(&signedValue, &value, sizeof signedValue);
  return signedValue;
}

}  // namespace

std::optional<std::string> StateProblem(const std::vector<uint8_t>& bytes, TParamRange frequency, TParamRange amount) {
  // The length comes first because the reads at offsets 0, 4 and 8 need all 12 bytes.
  if (bytes.size() != StateBytes)
    return "is " + std::to_string(bytes.size()) + (bytes.size() == 1 ? " byte" : " bytes") +
           " long, not the 12 of a state (version, raw frequency, raw amount)";
  const int32_t version = LittleEndianInt32(bytes.data());
  if (version > StateVersion)
    return "is a state of version " + std::to_string(version) + ", which the plug-in ignores (it reads version 1)";
  struct TField {
    const char* Name;
    int32_t Value;
    TParamRange Range;
  };
  // Frequency is tested before amount, and only the first field out of range is reported.
  for (const TField& field : {TField{"frequency", LittleEndianInt32(bytes.data() + 4), frequency},
                              TField{"amount", LittleEndianInt32(bytes.data() + 8), amount}})
    if (!field.Range.Contains(field.Value))
      return std::string("holds the raw ") + field.Name + " " + std::to_string(field.Value) +
             ", outside the control's range, " + std::to_string(field.Range.Min) + " to " +
             std::to_string(field.Range.Max);
  return std::nullopt;
}

std::optional<std::string> LoadStateFile(TPlugSession& session, const std::string& path, bool force) {
  const std::vector<uint8_t> bytes = TFileStream::ReadFile(path);
  const std::optional<std::string> problem =
      StateProblem(bytes, session.Range(FrequencyParam), session.Range(AmountParam));
  if (problem && !force) throw THostError(path, *problem + "; --force loads it as the plug-in would");
  TMemoryStream stream(bytes);
  session.Instance().ExchangeState(stream.Stream(), false);
  if (!problem) return std::nullopt;
  return path + ": " + *problem + ", loaded as the plug-in loads it (--force)";
}

}  // namespace zorir

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "PlugSession.h"

namespace zorir {

// The bass boost's state: version 1, then the raw frequency and amount, 32-bit little-endian each.
constexpr size_t StateBytes = 12;
constexpr int32_t StateVersion = 1;

// What is wrong with a state file's bytes for the plug-in, in words that follow the file's name; nothing
// for a state it loads as it is meant to. The plug-in itself keeps its values when the file is short and
// ignores versions above 1, and it takes values outside the controls' ranges as they are.
std::optional<std::string> StateProblem(const std::vector<uint8_t>& bytes, TParamRange frequency, TParamRange amount);

// Loads the state file into the session's instance. A damaged state passes only with `force` (--force),
// and then the answer says what loading it meant; without it THostError names the file and the problem.
std::optional<std::string> LoadStateFile(TPlugSession& session, const std::string& path, bool force);

}  // namespace zorir

#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace testcommon {

// The bass boost's state as the plug-in writes it: version, raw Frequency, raw Amount, 32 bits each.
inline std::vector<uint8_t> StateBytes(int32_t version, int32_t frequency, int32_t amount) {
  std::vector<uint8_t> bytes(12);
  std::memcpy(bytes.data(), &version, 4);
  std::memcpy(bytes.data() + 4, &frequency, 4);
  std::memcpy(bytes.data() + 8, &amount, 4);
  return bytes;
}

}  // namespace testcommon

#include "platform/vcl/Colors.h"

#include <array>

namespace {

// The system colours of this platform, by index: one fixed light scheme, so that pictures do not
// depend on the machine.
constexpr std::array<int32_t, 31> SystemColors = {
    0xC8D0D4, 0xA56E3A, 0x6A240A, 0x808080, 0xF0F0F0, 0xFFFFFF, 0x000000, 0x000000, 0x000000, 0xFFFFFF, 0xC8D0D4,
    0xC8D0D4, 0x808080, 0xD77800, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000, 0x808080, 0xFFFFFF, 0x404040,
    0xE3E3E3, 0x000000, 0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xD77800, 0xF0F0F0};

}  // namespace

int32_t ColorToRGB(TColor color) {
  if (color == clNone || color == clDefault) return clBlack;
  if ((static_cast<uint32_t>(color) & 0xFF000000u) == 0xFF000000u) {
    const uint32_t index = static_cast<uint32_t>(color) & 0xFFu;
    return index < SystemColors.size() ? SystemColors[index] : clBlack;
  }
  return color & 0x00FFFFFF;
}

#include "platform/vcl/KeyCodes.h"

#include <array>
#include <utility>

#include "platform/core/Input.h"

namespace {

// Keys whose codes differ between the platform and the class library (key messages name modifiers by
// their plain codes); letters, digits and the control keys below the space are the same in both.
constexpr std::array<std::pair<uint32_t, uint16_t>, 15> RenamedKeys{{
    {Platform::kcLeft, vkLeft},
    {Platform::kcUp, vkUp},
    {Platform::kcRight, vkRight},
    {Platform::kcDown, vkDown},
    {Platform::kcPageUp, vkPageUp},
    {Platform::kcPageDown, vkPageDown},
    {Platform::kcHome, vkHome},
    {Platform::kcEnd, vkEnd},
    {Platform::kcInsert, vkInsert},
    {Platform::kcDelete, vkDelete},
    {Platform::kcMenu, vkContextMenu},
    {Platform::kcShift, vkShift},
    {Platform::kcControl, vkControl},
    {Platform::kcAlt, vkAlt},
    {Platform::kcCommand, vkCommand},
}};
constexpr uint32_t FunctionKeys = 12;

bool IsSharedCode(uint32_t key) {
  return key == vkBack || key == vkTab || key == vkReturn || key == vkEscape || key == vkSpace ||
         (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z');
}

}  // namespace

uint16_t KeyCodeOfPlatformKey(uint32_t key) {
  if (IsSharedCode(key)) return static_cast<uint16_t>(key);
  if (key >= Platform::kcF1 && key < Platform::kcF1 + FunctionKeys)
    return static_cast<uint16_t>(vkF1 + (key - Platform::kcF1));
  for (const auto& [platform, code] : RenamedKeys)
    if (platform == key) return code;
  return 0;
}

/*
 * Picks the URI map and the announced block length out of the host's feature list. Read finds both
 * by URI and looks into the options only when a usable map is there, since option keys and types
 * are numbers which that map hands out.
 */
#include "host/lv2/Lv2Features.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>

#include <cstring>

namespace zorir::lv2 {
namespace {

// The block length an option gives, or 0 when it is not a usable one.
uint32_t BlockLength(const LV2_Options_Option& option, LV2_URID intType) {
  if (option.context != LV2_OPTIONS_INSTANCE || option.type != intType || option.size != sizeof(int32_t) ||
      !option.value)
    return 0;
  int32_t frames = 0;
  // Copied because the option's value is an untyped pointer.
  std::memcpy(&frames, option.value, sizeof frames);
  return frames > 0 ? static_cast<uint32_t>(frames) : 0;
}

uint32_t AnnouncedBlockFrames(const LV2_Options_Option* options, LV2_URID_Map& map) {
  const LV2_URID intType = map.map(map.handle, LV2_ATOM__Int);
  const LV2_URID maxKey = map.map(map.handle, LV2_BUF_SIZE__maxBlockLength);
  const LV2_URID nominalKey = map.map(map.handle, LV2_BUF_SIZE__nominalBlockLength);
  uint32_t maximum = 0;
  uint32_t nominal = 0;
  // The list ends at an option whose key is 0. A malformed maximum counts as 0, so a usable
  // nominal length still takes its place.
  for (const LV2_Options_Option* option = options; option->key != 0; ++option) {
    if (option->key == maxKey) maximum = BlockLength(*option, intType);
    if (option->key == nominalKey) nominal = BlockLength(*option, intType);
  }
  return maximum > 0 ? maximum : nominal;
}

}  // namespace

// Null also comes back for a listed feature that carries no data, so a caller cannot tell the two
// apart.
const void* FeatureData(const LV2_Feature* const* features, const char* uri) {
  if (!features) return nullptr;
  for (const LV2_Feature* const* feature = features; *feature; ++feature)
    if ((*feature)->URI && std::strcmp((*feature)->URI, uri) == 0) return (*feature)->data;
  return nullptr;
}

TLv2Features TLv2Features::Read(const LV2_Feature* const* features) {
  TLv2Features found;
  found.Map = static_cast<LV2_URID_Map*>(const_cast<void*>(FeatureData(features, LV2_URID__map)));
  // A map without its function counts as absent, so later code need only test Map.
  if (found.Map && !found.Map->map) found.Map = nullptr;
  const auto* options = static_cast<const LV2_Options_Option*>(FeatureData(features, LV2_OPTIONS__options));
  if (found.Map && options) found.AnnouncedBlockFrames = zorir::lv2::AnnouncedBlockFrames(options, *found.Map);
  return found;
}

}  // namespace zorir::lv2

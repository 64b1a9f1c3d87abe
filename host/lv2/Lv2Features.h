#pragma once

#include <lv2/core/lv2.h>
#include <lv2/urid/urid.h>

#include <cstdint>

namespace zorir::lv2 {

// What an instance takes from the features its host passes: the URI map (for options and state) and the
// largest block the host will run.
struct TLv2Features {
  LV2_URID_Map* Map = nullptr;
  // The host's maximum block length, else its nominal one; 0 when it announces neither.
  uint32_t AnnouncedBlockFrames = 0;

  // Reads a null-terminated feature list (null itself is an empty list). Options without the URI map
  // cannot be read, and malformed ones (a wrong type or size, a length below 1) are ignored.
  static TLv2Features Read(const LV2_Feature* const* features);
};

// Looks a feature up by URI; null when the list lacks it.
const void* FeatureData(const LV2_Feature* const* features, const char* uri);

}  // namespace zorir::lv2

#pragma once

namespace zorir::lv2 {

// The windowing platform, held for as long as an instance lives. The plug-in's units expect it in the
// process, and an LV2 host starts none: the first holder starts it with the back end the environment
// chooses (X11 where a display can be reached, so that the interface can embed the editor in the
// host's window; headless otherwise, where the adapter only makes sound) and the last one stops it.
// Where the platform runs already, started by whoever came first, a holder only counts itself in.
// Callers serialise construction and destruction.
class TLv2PlatformUse {
 public:
  TLv2PlatformUse();
  ~TLv2PlatformUse();
  TLv2PlatformUse(const TLv2PlatformUse&) = delete;
  TLv2PlatformUse& operator=(const TLv2PlatformUse&) = delete;
};

}  // namespace zorir::lv2

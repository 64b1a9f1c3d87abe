/*
 * Selects touch begin, update and end events on a window, then turns each such event into a
 * contact with flags and a position in hundredths of a pixel.
 */
#include "platform/backends/x11/X11Touch.h"

#include <cmath>

namespace Platform::X11 {
namespace {

// Rounded before the cast, which alone would cut off the fraction: 10.256 becomes 1026, not 1025.
int32_t Hundredths(double position) { return SaturateToInt32(static_cast<int64_t>(std::nearbyint(position * 100))); }

}  // namespace

bool SelectTouchEvents(TX11Display& display, Window window) {
  if (!display.Extensions().Input2) return false;
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(bits, XI_TouchBegin);
  XISetMask(bits, XI_TouchUpdate);
  XISetMask(bits, XI_TouchEnd);
  XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
  // Catches a refusal by the server, so that it comes back as false.
  TX11ErrorTrap trap(display);
  XISelectEvents(display.Handle(), window, &mask, 1);
  return !trap.Failed();
}

std::optional<TTouchContact> TouchContactOf(int eventType, const XIDeviceEvent& event) {
  uint32_t flags = 0;
  switch (eventType) {
    case XI_TouchBegin:
      flags = tfDown | tfInRange;
      break;
    case XI_TouchUpdate:
      flags = tfMove | tfInRange;
      break;
    case XI_TouchEnd:
      flags = tfUp;
      break;
    default:
      return {};
  }
  return TTouchContact{
      static_cast<uint32_t>(event.detail), {Hundredths(event.root_x), Hundredths(event.root_y)}, flags, {}};
}

}  // namespace Platform::X11

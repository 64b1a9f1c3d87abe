#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Windows.h"

namespace platformtest {

// What a window learnt from one input message, read while it was delivered.
struct TInputDelivery {
  Platform::TMessage Message;
  uint32_t ExtraInfo = 0;
  Platform::TShiftState Shift = 0;
};

// A window procedure that writes down the input messages it gets (the ids it is told to watch, or every
// id but the hit test and the cursor request), lets a test answer one, and leaves the rest to the
// default handling.
class TInputRecorder {
 public:
  std::vector<TInputDelivery> Deliveries;
  std::vector<uint32_t> Watched;
  std::function<bool(Platform::TMessage&)> OnMessage;

  static void Procedure(void* context, Platform::TMessage& message) {
    auto& log = *static_cast<TInputRecorder*>(context);
    if (log.Watches(message.Id))
      log.Deliveries.push_back(
          {message, Platform::CurrentMessageExtraInfo(), Platform::MouseMessageShiftState(message)});
    if (log.OnMessage && log.OnMessage(message)) return;
    Platform::DefaultWindowProcedure(message);
  }

  Platform::TWindowHandle Create(Platform::TWindowHandle parent, Platform::TRect bounds,
                                 uint32_t style = Platform::wsVisible) {
    return Platform::CreateWindowHandle({parent, bounds, style, &Procedure, this});
  }

  std::vector<uint32_t> Ids() const {
    std::vector<uint32_t> ids;
    for (const TInputDelivery& delivery : Deliveries) ids.push_back(delivery.Message.Id);
    return ids;
  }

  // The deliveries of one id.
  std::vector<Platform::TMessage> Of(uint32_t id) const {
    std::vector<Platform::TMessage> messages;
    for (const TInputDelivery& delivery : Deliveries)
      if (delivery.Message.Id == id) messages.push_back(delivery.Message);
    return messages;
  }

 private:
  bool Watches(uint32_t id) const {
    if (Watched.empty())
      return id >= Platform::msgSetFocus && id != Platform::msgHitTest && id != Platform::msgSetCursor;
    return std::find(Watched.begin(), Watched.end(), id) != Watched.end();
  }
};

}  // namespace platformtest

#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Painting.h"
#include "platform/core/Platform.h"
#include "platform/core/Windows.h"

namespace platformtest {

// Runs every test on a fresh headless platform, its debug output kept off the test log.
class TPlatformFixture : public testing::Test {
 protected:
  TPlatformFixture() {
    auto backend = std::make_unique<Platform::Headless::THeadlessBackend>();
    Backend = backend.get();
    Backend->SetDebugEcho(false);
    Platform::StartPlatform(std::move(backend));
  }
  ~TPlatformFixture() override { Platform::StopPlatform(); }

  Platform::Headless::THeadlessBackend* Backend;
};

inline Platform::TRegion UpdateRegionOf(Platform::TWindowHandle window) {
  Platform::TRegion region;
  Platform::WindowUpdateRegion(window, region);
  return region;
}

struct TDelivery {
  Platform::TWindowHandle Window;
  uint32_t Id;
  int64_t WParam = 0;

  friend bool operator==(const TDelivery&, const TDelivery&) = default;
  friend void PrintTo(const TDelivery& d, std::ostream* out) {
    *out << "{window " << d.Window << ", id 0x" << std::hex << d.Id << std::dec << ", w " << d.WParam << "}";
  }
};

// A window procedure that writes down what it gets (the ids it is told to watch, or all of them), lets a
// test react to a message, then leaves the message to the default handling unless the reaction handled it.
class TMessageRecorder {
 public:
  std::vector<TDelivery> Deliveries;
  std::vector<uint32_t> Watched;  // empty: every id
  std::function<bool(Platform::TMessage&)> OnMessage;

  static void Procedure(void* context, Platform::TMessage& message) {
    auto& log = *static_cast<TMessageRecorder*>(context);
    if (log.Watched.empty() || std::find(log.Watched.begin(), log.Watched.end(), message.Id) != log.Watched.end())
      log.Deliveries.push_back({message.Window, message.Id, message.WParam});
    if (log.OnMessage && log.OnMessage(message)) return;
    Platform::DefaultWindowProcedure(message);
  }

  Platform::TWindowHandle Create(Platform::TWindowHandle parent, Platform::TRect bounds,
                                 uint32_t style = Platform::wsVisible, int32_t background = -1) {
    return Platform::CreateWindowHandle({parent, bounds, style, &Procedure, this, background});
  }
};

}  // namespace platformtest

#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Platform.h"
#include "platform/vcl/Forms.h"

namespace vcltest {

// A fresh headless platform with the class library's application and screen objects.
class TVclFixture : public testing::Test {
 protected:
  TVclFixture() {
    auto backend = std::make_unique<Platform::Headless::THeadlessBackend>();
    Backend = backend.get();
    Backend->SetDebugEcho(false);
    Platform::StartPlatform(std::move(backend));
    Forms::Initialization();
  }
  ~TVclFixture() override {
    Forms::Finalization();
    Platform::StopPlatform();
  }

  Platform::Headless::THeadlessBackend* Backend;
};

}  // namespace vcltest

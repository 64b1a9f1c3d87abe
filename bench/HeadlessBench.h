#pragma once

#include <cstdlib>
#include <memory>

#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/Platform.h"
#include "platform/vcl/Forms.h"

// The headless platform with the class library's forms, started for a benchmark program and stopped after
// it; the user's own settings play no part. A program's bench derives from it, so that its controls go
// before the platform does.
struct THeadlessBench {
  THeadlessBench() {
    setenv("CORVANE_REGISTRY", "/nonexistent/registry.ini", 1);
    auto backend = std::make_unique<Platform::Headless::THeadlessBackend>();
    Backend = backend.get();
    Backend->SetDebugEcho(false);
    Platform::StartPlatform(std::move(backend));
    Forms::Initialization();
  }
  ~THeadlessBench() {
    Forms::Finalization();
    Platform::StopPlatform();
  }
  THeadlessBench(const THeadlessBench&) = delete;
  THeadlessBench& operator=(const THeadlessBench&) = delete;

  Platform::Headless::THeadlessBackend* Backend = nullptr;
};

/*
 * Starts, counts and stops the one platform instance that the rest of the code works on. All of it
 * hangs on a single pointer, which is null outside a session: StartPlatform fills it and the last
 * StopPlatform deletes it. RequireState throws without it, while debug output and message boxes
 * fall back.
 */
#include "platform/core/Platform.h"

#include <cstdio>
#include <stdexcept>

#include "platform/backends/BackendChoice.h"
#include "platform/core/PlatformState.h"
#include "platform/core/TextConversion.h"

namespace Platform {
namespace {

// A plain pointer, so that no static destructor runs at unload before (or after) the last stop.
TPlatformState* State = nullptr;

}  // namespace

TBackend::~TBackend() = default;

TPlatformState* RunningState() { return State; }

TPlatformState& RequireState() {
  if (!State) throw std::logic_error("the platform is not started");
  return *State;
}

void StartPlatform(std::unique_ptr<TBackend> backend) {
  if (State) {
    if (backend) throw std::logic_error("the platform is already running with its back end");
    ++State->StartCount;
    return;
  }
  // The back end is chosen before State is set, so if that throws, the platform still counts as
  // not started.
  if (!backend) backend = CreateChosenBackend();
  State = new TPlatformState;
  State->Backend = std::move(backend);
  State->StartCount = 1;
  State->FrameRateMilliHertz = FrameRateFor(State->Backend->DisplayTiming());
  State->LastFrameTime = State->Backend->ClockMilliseconds();
  // The frame number at that time: 1000 ms at 60000 mHz gives frame 60.
  State->LastFrame = State->LastFrameTime * State->FrameRateMilliHertz / 1'000'000;
}

void StopPlatform() {
  if (!State || --State->StartCount > 0) return;
  delete State;
  State = nullptr;
}

bool PlatformStarted() { return State != nullptr; }

TBackend& CurrentBackend() { return *RequireState().Backend; }

void OutputDebugText(const std::u16string& text) {
  if (State) {
    State->Backend->WriteDebugOutput(text);
  } else {
    std::fprintf(stderr, "%s\n", ToUtf8(text).c_str());
  }
}

TMessageBoxResult ShowMessageBox(TWindowHandle, const std::u16string& text, const std::u16string& caption,
                                 TMessageBoxButtons buttons) {
  return State ? State->Backend->ShowMessageBox(text, caption, buttons) : mrNone;
}

}  // namespace Platform

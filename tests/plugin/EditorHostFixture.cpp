/*
 * Records what a plug-in instance sends its host and prepares the headless platform on which
 * editor tests run. An instance calls back through RecorderTable, whose functions cast the host
 * pointer to the recorder and append to its lists. The Take methods hand a list over and leave it
 * empty, so each check sees only what came since the previous one. The fixture starts the units
 * before it makes windows, and tests drive it by moving the pointer and stepping the clock to the
 * next frame.
 */
#include "tests/plugin/EditorHostFixture.h"

#include <utility>

#include "platform/core/MessageLoop.h"
#include "platform/core/Platform.h"
#include "platform/core/Timers.h"
#include "src/menus/QuickPopup.h"
#include "src/plugin/PlugLibrary.h"

namespace plugintest {

namespace {

int64_t Dispatch(TPlugHost* host, int64_t, int32_t id, int64_t index, int64_t value) {
  auto& recorder = *static_cast<THostRecorder*>(host);
  // Recorded before it is answered, so the question for the main window shows up among the ids
  // too.
  recorder.Dispatches.push_back({id, index, value});
  return id == hmMainWindowHandle ? recorder.MainWindow : 0;
}

void ParamChanged(TPlugHost*, int64_t, int32_t, int32_t) {}

void Hint(TPlugHost* host, int64_t, const char* utf8) { static_cast<THostRecorder*>(host)->Hints.push_back(utf8); }

constexpr TPlugHostOperations RecorderTable{&Dispatch, &ParamChanged, &Hint};

}  // namespace

THostRecorder::THostRecorder(intptr_t mainWindow) : TPlugHost{&RecorderTable, {}, 0}, MainWindow(mainWindow) {}

std::vector<int32_t> THostRecorder::TakeMessageIds() {
  std::vector<int32_t> ids;
  for (const TDispatch& dispatch : std::exchange(Dispatches, {})) ids.push_back(dispatch.Id);
  return ids;
}

std::vector<std::string> THostRecorder::TakeHints() { return std::exchange(Hints, {}); }

TEditorHostFixture::TEditorHostFixture() : Owner(NewRootComponent<TComponent>()) {
  PlugLibrary::Initialization();
  QuickPopup::Initialization();
  MainWindow = Backend->CreateForeignWindow({0, 0, 40, 40}, HostPixel);
  HostWindow = MakeHostWindow({100, 100, 600, 300});
}

TEditorHostFixture::~TEditorHostFixture() {
  // The components have to go while the units still run; left to the member's own destruction,
  // Owner would outlive both finalizations.
  Owner.reset();
  QuickPopup::Finalization();
  PlugLibrary::Finalization();
}

TPlugPtr TEditorHostFixture::Create(THostRecorder& host, int64_t tag) {
  if (!host.MainWindow) host.MainWindow = MainWindow;
  return TPlugPtr(TTestPlug::Create(&host, tag));
}

Platform::TWindowHandle TEditorHostFixture::MakeHostWindow(const Platform::TRect& screenRect) {
  return Backend->CreateForeignWindow(screenRect, HostPixel);
}

void TEditorHostFixture::Pump() { Platform::ProcessMessages(); }

// Frame n of the frame clock begins at the first millisecond at or after n / rate.
void TEditorHostFixture::NextFrame() {
  const uint64_t rate = Platform::FrameClockMilliHertz();
  const uint64_t now = Platform::ClockMilliseconds();
  const uint64_t frame = now * rate / 1'000'000 + 1;
  // The division rounds up. At 60000 mHz and 16 ms, frame is 1 and begins at 17 ms, so the clock
  // advances by 1; from 17 ms the next is frame 2 at 34 ms.
  Backend->AdvanceClock((frame * 1'000'000 + rate - 1) / rate - now);
  Pump();
}

void TEditorHostFixture::MoveMouseTo(Platform::TPoint screen) {
  Backend->InjectMouseMove(screen);
  NextFrame();
}

}  // namespace plugintest

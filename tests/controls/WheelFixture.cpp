/*
 * Turns knob points and pointer steps into injected input and lets the tests see what the knob did
 * with it. Each input helper injects into the backend and then pumps, so its effects are in place
 * when it returns. The recorder hangs on the knob's events and turns them into text, while the
 * test knob answers the wheel's overridable questions from its fields. The knob has to be made
 * before the helpers that take knob points can be used.
 */
#include "tests/controls/WheelFixture.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Cursor.h"
#include "platform/core/Timers.h"

namespace controlstest {

void TTestKnob::Paint() {
  TDIB* dib = QuickCanvas()->DIB();
  if (!dib) return;
  dib->FillRect(LocalRect(this), 0xFF202020, 256);
  // At half position a 29-pixel knob gets 14.5, rounded to a bar of 15 pixels from y 14 down to
  // 29.
  const auto bar = static_cast<int32_t>(std::lround(ShownPosition() * Height()));
  // A highlight level of 0 to 1 gives 0x80 to 0xFF; a level beyond 1 would spill out of its byte
  // in the colour below.
  const auto lit = static_cast<uint32_t>(std::lround(0x80 + FXLevel() * 0x7F));
  dib->FillRect({0, Height() - bar, Width(), Height()}, 0xFF000000 | lit << 16 | lit << 8, 256);
}

void TTestKnob::ShownPositionChanged() {
  ++ShownChanges;
  TCustomWheel::ShownPositionChanged();
}

int32_t TTestKnob::ValueAtPoint(int32_t, int32_t, int32_t& newValue) {
  // The value is written whatever the answer is, so a test can offer one and still answer 0 to see
  // it ignored.
  newValue = ClickValue;
  return ClickAnswer;
}

// The handlers keep a pointer to this recorder, so it must outlive the selector's last event.
void TValueRecorder::Attach(TCustomSelector& selector) {
  selector.OnChange = TNotifyEvent::Of<&TValueRecorder::Changed>(this);
  selector.OnRelease = TNotifyEvent::Of<&TValueRecorder::Released>(this);
}

void TValueRecorder::Changed(TObject* sender) {
  Log.push_back("change " + std::to_string(static_cast<TCustomSelector*>(sender)->Value()));
}

void TValueRecorder::Released(TObject* sender) {
  Log.push_back("release " + std::to_string(static_cast<TCustomSelector*>(sender)->Value()));
}

// Matches the start of each line: "change" counts every change, but "release 1" would also count
// "release 105".
int TValueRecorder::Count(const std::string& what) const {
  return static_cast<int>(std::count_if(
      Log.begin(), Log.end(), [&](const std::string& line) { return line.compare(0, what.size(), what) == 0; }));
}

TWheelFixture::TWheelFixture() {
  CommonQuickControls::Initialization();
  Root = MakeRootPanel(400, 300);
  Pump();
}

// The relocation is the process's: a test that failed with one running leaves none to the next.
TWheelFixture::~TWheelFixture() {
  // The controls go first, while Events still exists: a knob freed in the middle of a drag still
  // reports its release.
  Owner.reset();
  EndMouseRelocation();
  CommonQuickControls::Finalization();
}

TTestKnob* TWheelFixture::MakeEditorKnob(Platform::TRect bounds) {
  Knob = Make<TTestKnob>(Root, bounds);
  Knob->SetMoveSpeed(16);
  Knob->SetSlowMotionDiv(4);
  Knob->SetMax(1024);
  // Attached after the settings, so the log starts empty.
  Events.Attach(*Knob);
  Pump();
  return Knob;
}

void TWheelFixture::MoveTo(int32_t x, int32_t y) {
  Backend->InjectMouseMove(ScreenOf(x, y));
  Pump();
}

void TWheelFixture::Press(Platform::TPointerButton button, int32_t x, int32_t y) {
  Backend->InjectMouseDown(button, ScreenOf(x, y));
  Pump();
}

void TWheelFixture::Release(Platform::TPointerButton button) {
  // Released where the pointer is now, since a drag may have moved or wrapped it far from the
  // press.
  Backend->InjectMouseUp(button, Platform::CursorPosition());
  Pump();
}

void TWheelFixture::Travel(int32_t dx, int32_t dy, int32_t steps) {
  for (int32_t step = 0; step < steps; ++step) {
    // Read anew for each step: a drag may have warped the pointer, and a position summed up here
    // would count the jump as travel.
    const Platform::TPoint at = Platform::CursorPosition();
    Backend->InjectMouseMove({at.X + dx, at.Y + dy});
    Pump();
  }
}

void TWheelFixture::Drag(int32_t dx, int32_t dy, int32_t steps, Platform::TPointerButton button) {
  Press(button, Knob->Width() / 2, Knob->Height() / 2);
  Travel(dx, dy, steps);
  Release(button);
}

void TWheelFixture::Hold(uint32_t key) {
  Backend->InjectKeyDown(key);
  Pump();
}

void TWheelFixture::Let(uint32_t key) {
  Backend->InjectKeyUp(key);
  Pump();
}

void TWheelFixture::Wheel(int32_t notches) {
  Backend->InjectWheel(notches * Platform::WheelNotch);
  Pump();
}

void TWheelFixture::Wait(uint64_t milliseconds) {
  Backend->AdvanceClock(milliseconds);
  Pump();
}

// Frame n of the 60 Hz frame clock begins at the first millisecond at or after n / 60 s.
void TWheelFixture::WaitFrames(uint64_t frames) {
  const uint64_t rate = Platform::FrameClockMilliHertz();
  const uint64_t now = Platform::ClockMilliseconds();
  // The frame now under way, plus `frames`, which must be at least 1: the start of the current
  // frame may already lie behind, and the unsigned difference below would wrap.
  const uint64_t frame = now * rate / 1'000'000 + frames;
  // Rounds up to a whole millisecond. At 60 Hz and 20 ms the frame is 1, the next is 2, and 33.3
  // becomes 34, a wait of 14.
  const uint64_t start = (frame * 1'000'000 + rate - 1) / rate;
  Wait(start - now);
}

}  // namespace controlstest

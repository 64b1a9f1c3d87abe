#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Input.h"
#include "src/controls/CommonQuickControls.h"
#include "tests/controls/ControlsFixture.h"

namespace controlstest {

// The smallest wheel that draws: a dark face with a bar from the bottom as high as the shown position, lit
// by the highlight. It writes down what reached its overridable steps.
class TTestKnob : public TCustomWheel {
 public:
  using TCustomWheel::TCustomWheel;

  int32_t PauseMarks = 0;  // what PauseMarkMode answers
  int32_t ClickValue = 0;  // what ValueAtPoint offers, with ClickAnswer as its answer
  int32_t ClickAnswer = 0;
  // What HotSideAt answers instead of the wheel's zones, when set.
  std::optional<int32_t> Zone;
  int ShownChanges = 0;

  void Paint() override;
  int32_t PauseMarkMode() override { return PauseMarks; }
  void ShownPositionChanged() override;
  int32_t ValueAtPoint(int32_t x, int32_t y, int32_t& newValue) override;
  int32_t HotSideAt(int32_t pos) override { return Zone ? *Zone : TCustomWheel::HotSideAt(pos); }
};

// What a selector's events report, in order: "change <value>" and "release <value>".
class TValueRecorder {
 public:
  void Attach(TCustomSelector& selector);
  void Changed(TObject* sender);
  void Released(TObject* sender);
  int Count(const std::string& what) const;

  std::vector<std::string> Log;
};

// A root panel of 400 x 300 at (110, 110) on the screen, shown, with the value controls' unit started; a
// knob with the editor's settings, and input at the knob's points.
class TWheelFixture : public TControlsFixture {
 protected:
  TWheelFixture();
  ~TWheelFixture() override;

  // MoveSpeed 16, SlowMotionDiv 4, 0..1024, events recorded in Events; at (20, 20) in the root unless told.
  TTestKnob* MakeEditorKnob(Platform::TRect bounds = {20, 20, 49, 49});

  Platform::TPoint ScreenOf(int32_t x, int32_t y) const { return Knob->ClientToScreen({x, y}); }
  void MoveTo(int32_t x, int32_t y);
  void Press(Platform::TPointerButton button, int32_t x, int32_t y);
  void Release(Platform::TPointerButton button);
  // Moves the pointer from where it is, `steps` times by (dx, dy), each move delivered.
  void Travel(int32_t dx, int32_t dy, int32_t steps);
  // A press at the knob's middle, the travel, the release.
  void Drag(int32_t dx, int32_t dy, int32_t steps, Platform::TPointerButton button = Platform::pbLeft);
  void Hold(uint32_t key);
  void Let(uint32_t key);
  void Wheel(int32_t notches);
  // The clock moved on by the milliseconds, what is due delivered.
  void Wait(uint64_t milliseconds);
  // The clock moved to the start of the display frame `frames` frames on, that frame delivered.
  void WaitFrames(uint64_t frames);

  TFillPanel* Root = nullptr;
  TTestKnob* Knob = nullptr;
  TValueRecorder Events;
};

}  // namespace controlstest

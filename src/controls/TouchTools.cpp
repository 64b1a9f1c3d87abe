/*
 * Reads the system's touch metrics when the unit starts and keeps the results, beside the
 * process's one touch engine, in a single state object that the query functions answer from.
 * Outside the unit's lifetime the engine pointer is null and a message passed on is dropped. The
 * other results are not cleared at shutdown.
 */
#include "src/controls/TouchTools.h"

#include "platform/core/Backend.h"
#include "platform/core/Monitors.h"
#include "platform/core/Touch.h"
#include "platform/vcl/UnitLifetime.h"
#include "src/controls/QuickDispMetrics.h"

namespace {

struct TTouchToolsState {
  bool FunctionsFound = false;
  int32_t Level = 0;
  int32_t MaxTouches = 0;
  TOwned<TTouchEngine> Engine;
};

TTouchToolsState& State() {
  static TTouchToolsState state;
  return state;
}

int32_t TouchLevelFromMetrics() {
  const int64_t digitizer = Platform::SystemMetric(Platform::smDigitizer);
  // This metric reads 0 in slate mode, so zero is the positive answer here.
  const bool slate = Platform::SystemMetric(Platform::smConvertibleSlateMode) == 0;
  if ((digitizer & Platform::dfIntegratedTouch) && slate) return 2;
  const bool pen = (digitizer & (Platform::dfIntegratedPen | Platform::dfExternalPen)) != 0;
  return pen || Platform::SystemMetric(Platform::smTabletPC) != 0 ? 1 : 0;
}

int32_t MaxTouchesFromMetrics(int32_t level) {
  const auto reported = static_cast<int32_t>(Platform::SystemMetric(Platform::smMaximumTouches));
  // A level 2 device reporting 0 contacts gives 2, while a level 1 device reporting 0 stays at 0.
  return level == 2 && reported < 1 ? 2 : reported;
}

TUnitLifetime Lifetime;

}  // namespace

TTouchEngine* TouchEngine() { return State().Engine.get(); }

void PassToTouchEngine(TWinControl* window, const Platform::TMessage& message) {
  if (TTouchEngine* engine = TouchEngine()) engine->ProcessTouchInput(window, message);
}

bool TouchFunctionsFound() { return State().FunctionsFound; }
int32_t TouchLevel() { return State().Level; }
int32_t MaxTouches() { return State().MaxTouches; }

namespace TouchTools {

void Initialization() {
  if (!Lifetime.Enter()) return;
  QuickDispMetrics::Initialization();
  TTouchToolsState& state = State();
  state.FunctionsFound = Platform::TouchFunctionsAvailable();
  state.Level = TouchLevelFromMetrics();
  state.MaxTouches = MaxTouchesFromMetrics(state.Level);
  state.Engine = NewRootComponent<TTouchEngine>();
}

void Finalization() {
  if (!Lifetime.Leave()) return;
  // Shutdown reverses the start-up order, so the engine, whose destructor withdraws its hook, goes
  // before the display metrics.
  State().Engine.reset();
  QuickDispMetrics::Finalization();
}

}  // namespace TouchTools

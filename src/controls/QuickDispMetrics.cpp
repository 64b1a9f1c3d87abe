/*
 * Turns screen densities and the user's shared settings into the scale factors and line widths
 * that drawing uses. All of it lives in one process-wide state: ReadSharedSettings fills in the
 * settings, then ApplyDensities resolves each density and sets up the metrics in place. Setup
 * works on that state too, reading the line scaling choice and writing the drag threshold, so
 * settings must be stored before densities are applied.
 */
#include "src/controls/QuickDispMetrics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Monitors.h"
#include "platform/core/Timers.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Registry.h"
#include "platform/vcl/UnitLifetime.h"
#include "src/controls/QuickAnimation.h"
#include "src/graphics/DIBmp.h"
#include "src/graphics/QuickFont.h"

namespace {

constexpr int32_t BasePPI = 96;
constexpr int32_t MaxPPI = 384;
// The measured density is believed between these.
constexpr uint32_t MaxTruePPI = 400;
// Rounding after taking away just under a half (a half less a float's step) gives the whole part of a
// value, and an exact whole number stays itself.
constexpr double RoundDownBias = 0.4999999701976776;
constexpr const char16_t* SharedSettingsKey = u"Software\\Corvane\\Shared\\General";

// Works as a floor: 2.75 becomes about 2.25 and rounds to 2, while an exact 2 becomes just over
// 1.5 and rounds back to 2.
int32_t RoundBiased(double x) { return static_cast<int32_t>(std::nearbyint(x - RoundDownBias)); }

struct TMetricsSet {
  TDispMetrics Base, Main, Popup, Toolbar, Rounded;
  std::unordered_map<int32_t, std::unique_ptr<TDispMetrics>> PerMonitor;
  TMetricsSet() { PerMonitor.reserve(2); }
};

struct TDisplayState {
  // Held by pointer because the TDispMetrics constructor reaches State() through Setup; as a
  // direct member it would re-enter the initialisation of the static. Null means not initialised,
  // which the accessors pass on as nullptr.
  std::unique_ptr<TMetricsSet> Metrics;
  int32_t TruePPI = 0;
  int32_t DragThreshold = 2;
  bool FullLineScaling = true;
  int32_t InputDeviceType = 0;
  bool MenuTransparency = true;
  bool HighVisibility = false;
  TPopupStyleRefresh PopupStyleRefresh = nullptr;
};

TDisplayState& State() {
  static TDisplayState state;
  return state;
}

}  // namespace

// ---- TDispMetrics ----

TDispMetrics::TDispMetrics() { Setup(BasePPI, BasePPI); }

void TDispMetrics::Setup(int32_t pixelsPerInch, int32_t textPixelsPerInch) {
  const float scale = static_cast<float>(std::clamp(pixelsPerInch, BasePPI, MaxPPI)) / BasePPI;
  FDisplayRatio = scale;
  // In the default rounding mode ties go to the even step: 108 is 1.125, or 4.5 quarters, and
  // gives 1.0; 132 is 1.375, or 5.5 quarters, and gives 1.5.
  FScale = scale < 2 ? std::nearbyint(scale * 4) * 0.25f : std::nearbyint(scale * 2) * 0.5f;
  FInvScale = 1 / FScale;
  FPixelsPerInch = static_cast<int32_t>(std::nearbyint(FScale * BasePPI));
  FTextPixelsPerInch = textPixelsPerInch;

  if (FPixelsPerInch == BasePPI) {
    FLineScale = 1;
  } else {
    FLineScale = State().FullLineScaling ? FScale : std::max(FScale * 0.5f, 1.0f);
  }
  FLineUnit = RoundBiased(FLineScale);
  // A little over half a line, but at least one pixel: a line scale of 2 gives 1.1 and so 1, a
  // line scale of 4 gives 2.2 and so 2.
  FThinUnit = std::max(1, RoundBiased(FLineScale * 0.55));
  FLU = static_cast<float>(FLineUnit);
  FTU = static_cast<float>(FThinUnit);
  FStrokeScale = std::max(FLineScale * 0.5f, 1.0f);
  FWholeScale = RoundBiased(FScale);

  const double textScale = static_cast<double>(textPixelsPerInch) / BasePPI;
  // Shared by the whole process, so even constructing a TDispMetrics sets it, to 2; a text density
  // of 144 gives 3.
  State().DragThreshold = RoundBiased(2 * textScale);
}

int32_t TDispMetrics::ScaleRound(float x) const { return RoundBiased(x * FScale); }

// ---- the process-wide metrics ----

TDispMetrics* BaseMetrics() { return State().Metrics ? &State().Metrics->Base : nullptr; }
TDispMetrics* MainMetrics() { return State().Metrics ? &State().Metrics->Main : nullptr; }
TDispMetrics* PopupMetrics() { return State().Metrics ? &State().Metrics->Popup : nullptr; }
TDispMetrics* ToolbarMetrics() { return State().Metrics ? &State().Metrics->Toolbar : nullptr; }
TDispMetrics* RoundedMetrics() { return State().Metrics ? &State().Metrics->Rounded : nullptr; }

std::unordered_map<int32_t, std::unique_ptr<TDispMetrics>>* MonitorMetrics() {
  return State().Metrics ? &State().Metrics->PerMonitor : nullptr;
}

int32_t TruePPI() { return State().TruePPI; }
int32_t DragThreshold() { return State().DragThreshold; }
bool FullLineScaling() { return State().FullLineScaling; }

namespace {

// The first monitor's raw density, the mean of its two axes, believed between 96 and 400; 0 when it
// cannot be asked.
int32_t MeasureTruePPI() {
  if (!Platform::MonitorDensityAvailable() || Platform::MonitorCount() < 1) return 0;
  uint32_t x = 0, y = 0;
  if (!Platform::MonitorDensity(Platform::MonitorAt(0), Platform::dkRaw, x, y)) return 0;
  // Summed in 64 bits so that two large readings cannot wrap; 109 and 112 give 110.
  const uint64_t mean = (uint64_t{x} + y) / 2;
  if (mean <= BasePPI) return BasePPI;
  return static_cast<int32_t>(std::min<uint64_t>(mean, MaxTruePPI));
}

int32_t ScreenPPI() { return Screen().PixelsPerInch(); }

}  // namespace

void InitDispMetrics() {
  TDisplayState& state = State();
  if (state.Metrics) return;
  // ApplyDensities returns at once without the set, and falls back on the measured density for
  // text, so both come before it.
  state.Metrics = std::make_unique<TMetricsSet>();
  state.TruePPI = MeasureTruePPI();
  QuickAnimation::SetFramePeriod(QuickAnimation::FramePeriodOf(Platform::FrameClockMilliHertz()));
  // Where awareness cannot be queried, the process is treated as density-aware.
  if (!Platform::DpiAwarenessQueryAvailable() || Platform::IsProcessDpiAware()) {
    const int32_t screen = ScreenPPI();
    ApplyDensities(screen, screen, screen, screen, screen);
  }
  ReadSharedSettings();
}

void ApplyDensities(int32_t mainPPI, int32_t popupPPI, int32_t toolbarPPI, int32_t roundedPPI, int32_t textPPI) {
  TMetricsSet* metrics = State().Metrics.get();
  if (!metrics) return;
  const int32_t screen = std::max(ScreenPPI(), BasePPI);
  // The main density is settled first because the popup and toolbar densities fall back on it.
  if (mainPPI < BasePPI) mainPPI = screen;
  if (popupPPI < BasePPI) popupPPI = mainPPI;
  if (toolbarPPI < BasePPI) toolbarPPI = mainPPI;

  // A desktop shows at least 512 pixels of artwork at the main density: no more than its height allows.
  const auto limit = static_cast<int32_t>(int64_t{Screen().DesktopHeight()} * BasePPI / 512);
  // On a desktop 1080 pixels high the limit is 202, so a density of 240 becomes 202, which Setup
  // then quantises to 192.
  mainPPI = std::min(mainPPI, limit);
  popupPPI = std::min(popupPPI, limit);
  toolbarPPI = std::min(toolbarPPI, limit);

  if (textPPI < BasePPI) textPPI = State().TruePPI != 0 ? State().TruePPI : mainPPI;

  // A rounded density of its own escapes the limit above; the main density used in its place has
  // already been limited. Adding half of 96 picks the nearest multiple: 120 gives 96 and 144 gives
  // 192. The 64-bit type keeps that addition from overflowing on a huge setting.
  const int64_t roundedBase = roundedPPI >= BasePPI ? roundedPPI : mainPPI;
  const int64_t rounded = (roundedBase + BasePPI / 2) / BasePPI * BasePPI;

  metrics->Main.Setup(mainPPI, textPPI);
  metrics->Popup.Setup(popupPPI, textPPI);
  metrics->Toolbar.Setup(toolbarPPI, textPPI);
  metrics->Rounded.Setup(static_cast<int32_t>(std::min<int64_t>(rounded, std::numeric_limits<int32_t>::max())),
                         textPPI);
  if (State().PopupStyleRefresh) State().PopupStyleRefresh();
  FreeScratchDIBs();
}

// Only stores the callback; it first runs the next time densities are applied.
void SetPopupStyleRefresh(TPopupStyleRefresh refresh) { State().PopupStyleRefresh = refresh; }

int32_t InputDeviceType() { return State().InputDeviceType; }
bool MenuTransparency() { return State().MenuTransparency; }
bool HighVisibility() { return State().HighVisibility; }

int32_t DefaultCursorGlyph() { return State().InputDeviceType != 0 ? 117 : 90; }

// Needs both menu transparency and an animation level above 0, whereas PopupStyleEffects looks at
// the level alone.
int32_t PopupEffectMode() { return State().MenuTransparency && QuickAnimation::AnimationLevel() > 0 ? 1 : 0; }

int32_t PopupStyleEffects() { return QuickAnimation::AnimationLevel() >= 3 ? 2 : 0; }

void ReadSharedSettings() {
  TRegistry registry;
  registry.OpenKeyReadOnly(SharedSettingsKey);
  auto read = [&](std::u16string_view name, int32_t fallback) { return registry.ReadInteger(name).value_or(fallback); };
  TDisplayState& state = State();
  state.InputDeviceType = read(u"Input device type", 0);
  // The current level is the fallback, as the current smoothing time is below, so a missing value
  // leaves them unchanged.
  QuickAnimation::SetAnimationLevel(read(u"Fancy animations", QuickAnimation::AnimationLevel()));
  QuickAnimation::SetSmoothTime(read(u"Smoothing factor", QuickAnimation::SmoothTime()));
  state.MenuTransparency = read(u"Menu transparency", 1) != 0;
  state.HighVisibility = read(u"High Visibility", 0) != 0;
  const int32_t mainPPI = read(u"Main PPI", 0);
  const int32_t popupPPI = read(u"Popups PPI", 0);
  const int32_t toolbarPPI = read(u"Toolbars PPI", 0);
  const int32_t roundedPPI = read(u"Rounded PPI", 0);
  const int32_t textPPI = read(u"True PPI", 0);
  // Must precede ApplyDensities, whose Setup calls read it. Other bits are ignored: 3 is on, 2 is
  // off.
  state.FullLineScaling = (read(u"PPI flags", 1) & 1) != 0;
  ApplyDensities(mainPPI, popupPPI, toolbarPPI, roundedPPI, textPPI);
}

// Ends the life of the metrics objects, so pointers taken from the accessors must not be used
// afterwards. The plain settings stay in the state.
void DoneDispMetrics() { State().Metrics.reset(); }

namespace QuickDispMetrics {
namespace {
TUnitLifetime Lifetime;
}

void Initialization() {
  if (!Lifetime.Enter()) return;
  // The scratch bitmaps come first because applying the densities frees them; Finalization goes in
  // the reverse order.
  DIBmp::Initialization();
  QuickFont::Initialization();
  InitDispMetrics();
}

void Finalization() {
  if (!Lifetime.Leave()) return;
  DoneDispMetrics();
  QuickFont::Finalization();
  DIBmp::Finalization();
}

}  // namespace QuickDispMetrics

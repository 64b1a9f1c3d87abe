#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

// Every drawing size follows a pixel density chosen once per process. A TDispMetrics holds one density,
// quantised to the steps the artwork is drawn for, and the line widths and scale factors that follow
// from it; five process-wide instances serve the kinds of window the system shows, and windows keep
// references to them (the instances are set up again, never replaced).
class TDispMetrics {
 public:
  // Set up for 96 pixels per inch, where every unit is 1.
  TDispMetrics();

  // Sets up for a drawing density and a text density. The drawing density is limited to 96..384 and
  // quantised: to steps of a quarter of 96 below twice 96, to steps of half of it from there on. The text
  // density is kept as given. The drag threshold follows the text density.
  void Setup(int32_t pixelsPerInch, int32_t textPixelsPerInch);

  int32_t PixelsPerInch() const { return FPixelsPerInch; }
  int32_t TextPixelsPerInch() const { return FTextPixelsPerInch; }
  float Scale() const { return FScale; }
  float InvScale() const { return FInvScale; }
  // The drawing density before quantising, over 96: 1 at 96. Input that follows the pointer in pixels
  // (drags, touch) divides by it, so a gesture covers the same distance on any screen.
  float DisplayRatio() const { return FDisplayRatio; }
  // How much thicker lines get: 1 at 96; the scale itself with full line scaling, else half the scale but
  // at least 1.
  float LineScale() const { return FLineScale; }
  // Whole-pixel line widths (at least 1) and the same as floating point.
  int32_t LineUnit() const { return FLineUnit; }
  int32_t ThinUnit() const { return FThinUnit; }
  float LU() const { return FLU; }
  float TU() const { return FTU; }
  float StrokeScale() const { return FStrokeScale; }
  int32_t WholeScale() const { return FWholeScale; }

  // x at this density, its whole part: rounded after taking just under a half away.
  int32_t ScaleRound(float x) const;

 private:
  int32_t FPixelsPerInch = 96;
  int32_t FTextPixelsPerInch = 96;
  float FScale = 1, FInvScale = 1, FDisplayRatio = 1, FLineScale = 1;
  int32_t FLineUnit = 1, FThinUnit = 1;
  float FLU = 1, FTU = 1, FStrokeScale = 1;
  int32_t FWholeScale = 1;
};

// The process-wide metrics; nullptr before InitDispMetrics and after DoneDispMetrics.
TDispMetrics* BaseMetrics();     // 96, never changed: every new quick canvas starts with these
TDispMetrics* MainMetrics();     // editor forms and the bitmaps' renderer scale
TDispMetrics* PopupMetrics();    // popup menus and their windows
TDispMetrics* ToolbarMetrics();  // toolbars of the library
TDispMetrics* RoundedMetrics();  // the main density rounded to a whole multiple of 96, for integer-scaled art
// Metrics per monitor, by a key of the caller's; created empty.
std::unordered_map<int32_t, std::unique_ptr<TDispMetrics>>* MonitorMetrics();

// The first monitor's measured density (96..400), 0 until measured.
int32_t TruePPI();
// Pixels the pointer must move on an axis before a drag starts: the whole part of twice the text scale of
// the metrics set up last.
int32_t DragThreshold();
// Whether lines scale fully with the density (bit 0 of "PPI flags"); on unless the settings say otherwise.
bool FullLineScaling();

// The user's shared interface settings beyond the densities, as last read.
int32_t InputDeviceType();
bool MenuTransparency();
bool HighVisibility();
// The glyph of the cursor font that the default cursor takes for the input device type.
int32_t DefaultCursorGlyph();
// The popup menus' effect mode (0: none) and the value of their style's four effect fields.
int32_t PopupEffectMode();
int32_t PopupStyleEffects();

// The shared popup-menu style belongs to the menus, above this unit: they say how it is refreshed, which
// happens whenever the densities are applied, with the input device type and the menus' effect settings
// as last read. None: there is nothing to refresh.
using TPopupStyleRefresh = void (*)();
void SetPopupStyleRefresh(TPopupStyleRefresh refresh);

// Creates the metrics at 96, measures the first monitor, takes the screen's density when the process is
// density-aware, and reads the shared settings. Nothing when the metrics exist.
void InitDispMetrics();
// Sets up the main, popup, toolbar and rounded metrics from the densities; a density below 96 takes its
// default source (the screen, or the main density). Then the popup-menu style is refreshed and the scratch
// bitmaps are let go, so that later paints take bitmaps of the new sizes.
void ApplyDensities(int32_t mainPPI, int32_t popupPPI, int32_t toolbarPPI, int32_t roundedPPI, int32_t textPPI);
// Reads "Software\Corvane\Shared\General" from the settings store and applies every value; what is missing
// or not a number keeps its default.
void ReadSharedSettings();
void DoneDispMetrics();

// The unit's start-up and shutdown (counted): the scratch bitmaps and the vector-font presets it relies
// on, then the metrics and the settings.
namespace QuickDispMetrics {
void Initialization();
void Finalization();
}  // namespace QuickDispMetrics

/*
 * Draws frequency responses as a picture: each impulse response is evaluated at every pixel
 * column, the gain axis is fitted to the results, and everything is painted onto one bitmap.
 * DrawResponsePlot samples first and paints second, because the gain range is known only after
 * sampling; a provisional TAxes serves the first pass and the fitted one the second. TPlotPainter
 * layers its parts in call order, with the legend last, so later parts cover earlier ones. A
 * curve's index picks its colour, which ties the legend's rows to the lines.
 */
#include "ResponsePlot.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "host/HostError.h"
#include "host/ImpulseResponse.h"
#include "hostlibs/fontcache/FontCache.h"
#include "platform/vcl/SysUtils.h"
#include "src/graphics/DIBStores.h"
#include "src/graphics/DIBmp.h"
#include "src/graphics/FontCacheLibrary.h"
#include "src/graphics/QuickFont.h"

namespace zorir {
namespace {

using Platform::TRect;

constexpr int32_t Width = 760;
constexpr int32_t Height = 440;
// The area the curves are drawn in.
constexpr TRect PlotArea{64, 44, 740, 384};

constexpr uint32_t Paper = 0xFFFFFFFF;
constexpr uint32_t Ink = 0xFF303030;
constexpr uint32_t Frame = 0xFF808080;
constexpr uint32_t MinorGrid = 0xFFEAEAEA;
constexpr uint32_t MajorGrid = 0xFFC8C8C8;
constexpr uint32_t ZeroLine = 0xFF909090;
constexpr std::array<uint32_t, 8> CurveColours{0xFF2060B0, 0xFFC03030, 0xFF309040, 0xFFD08010,
                                               0xFF8040A0, 0xFF208890, 0xFF906030, 0xFF606060};

constexpr float CurveRadius = 1.1f;
constexpr float CornerDotRadius = 3.5f;
constexpr int32_t DashLength = 4;

// The unit start-ups the drawing needs, undone in reverse order.
struct TGraphicsUnits {
  TGraphicsUnits() {
    DIBmp::Initialization();
    QuickFont::Initialization();
  }
  ~TGraphicsUnits() {
    QuickFont::Finalization();
    DIBmp::Finalization();
  }
};

// The axes' mapping of frequency and gain to pixels.
class TAxes {
 public:
  // The highest frequency must lie above PlotLowestHz and the two gains must differ, or X and Y
  // would divide by zero.
  TAxes(double highestHz, double lowestDb, double highestDb)
      : FHighestHz(highestHz), FLowestDb(lowestDb), FHighestDb(highestDb) {}

  double HighestHz() const { return FHighestHz; }
  double LowestDb() const { return FLowestDb; }
  double HighestDb() const { return FHighestDb; }
  // The frequency at a column's left edge, and back.
  double FrequencyAt(double x) const {
    // Equal steps in x multiply the frequency by equal factors. With a 20 kHz top, column 64 gives
    // 10 Hz, column 740 gives 20 kHz and column 402, halfway, about 447 Hz.
    return PlotLowestHz * std::pow(FHighestHz / PlotLowestHz, (x - PlotArea.Left) / (PlotArea.Right - PlotArea.Left));
  }
  double X(double frequencyHz) const {
    return PlotArea.Left + (PlotArea.Right - PlotArea.Left) * std::log(frequencyHz / PlotLowestHz) /
                               std::log(FHighestHz / PlotLowestHz);
  }
  double Y(double db) const {
    // Rows count downwards, so the lowest gain sits at the bottom edge, 384, and the highest at
    // the top, 44.
    return PlotArea.Bottom - (PlotArea.Bottom - PlotArea.Top) * (db - FLowestDb) / (FHighestDb - FLowestDb);
  }

 private:
  double FHighestHz;
  double FLowestDb;
  double FHighestDb;
};

// The gain of a curve at every column of the plot area, and one beyond.
std::vector<double> SampleCurve(const TResponseCurve& curve, const TAxes& axes, int32_t sampleRate) {
  std::vector<double> gains;
  // Both edge columns count, so a curve has 677 gains and entry i belongs to column PlotArea.Left
  // + i, which Curve relies on.
  for (int32_t x = PlotArea.Left; x <= PlotArea.Right; ++x)
    gains.push_back(ResponseDecibels(curve.ImpulseResponse, axes.FrequencyAt(x), sampleRate));
  return gains;
}

// The gain axis covers every curve with a little room, in whole steps, and always 0 dB.
TAxes MakeAxes(const std::vector<std::vector<double>>& gains, double highestHz, double& stepDb) {
  constexpr double Room = 0.5;
  // Starting from 0 keeps 0 dB within the range and gives an axis from -3 to 3 when there are no
  // curves.
  double lowest = 0, highest = 0;
  for (const auto& curve : gains)
    for (double db : curve) {
      lowest = std::min(lowest, db);
      highest = std::max(highest, db);
    }
  stepDb = highest - lowest > 30 ? 6 : 3;
  // Both ends are rounded outwards to multiples of the step, so a grid line falls exactly on 0 dB.
  // Gains from 0 to 12.2 take step 3 and give -3 to 15; gains from -40 to 2 take step 6 and give
  // -42 to 6.
  return {highestHz, std::floor((lowest - Room) / stepDb) * stepDb, std::ceil((highest + Room) / stepDb) * stepDb};
}

std::string FrequencyLabel(double hz) {
  const auto whole = static_cast<long long>(std::nearbyint(hz));
  return whole >= 1000 ? std::to_string(whole / 1000) + "k" : std::to_string(whole);
}

std::string GainLabel(double db) {
  const auto whole = static_cast<long long>(std::nearbyint(db));
  return whole > 0 ? "+" + std::to_string(whole) : std::to_string(whole);
}

class TPlotPainter {
 public:
  // Keeps references to the bitmap and the axes, so both must outlive the painter.
  TPlotPainter(TDIB& dib, const TAxes& axes, double stepDb) : FDib(dib), FAxes(axes), FStepDb(stepDb) {
    FText.SetName(u"P_Normal");
    FTitle.SetName(u"P_LargeBold");
  }

  void Background() {
    TRect whole;
    FDib.GetBoundsRect(whole);
    FDib.FillRect(whole, Paper, 256);
  }

  void Grid() {
    // Each decade draws its multiples from 1 to 9. On a 20 kHz axis the last decade draws 10 and
    // 20 kHz and stops at 30 kHz.
    for (double decade = PlotLowestHz; decade < FAxes.HighestHz(); decade *= 10)
      for (int step = 1; step < 10; ++step) {
        const double hz = decade * step;
        if (hz > FAxes.HighestHz()) break;
        VerticalLine(hz, step == 1 ? MajorGrid : MinorGrid);
        if (step == 1 || step == 2 || step == 5) Label(FrequencyLabel(hz), hz);
      }
    // The bounds and the step are whole numbers, so the repeated sum stays exact: the top line is
    // reached and the comparison with 0 finds the zero line.
    for (double db = FAxes.LowestDb(); db <= FAxes.HighestDb(); db += FStepDb) {
      const auto y = static_cast<int32_t>(std::nearbyint(FAxes.Y(db)));
      FDib.FillRect({PlotArea.Left, y, PlotArea.Right, y + 1}, db == 0 ? ZeroLine : MajorGrid, 256);
      TRect box{0, y - 9, PlotArea.Left - 8, y + 9};
      FDib.TextOut(FText, UTF8ToString(GainLabel(db)), box, FontAlignRight | FontAlignVCenter, Ink, 256);
    }
    FDib.FrameRect({PlotArea.Left, PlotArea.Top, PlotArea.Right + 1, PlotArea.Bottom + 1}, Frame, 256, 1);
  }

  void Titles(int32_t sampleRate) {
    TRect title{PlotArea.Left, 8, PlotArea.Right, 36};
    FDib.TextOut(FTitle,
                 u"Vantor Zuri Zorir: magnitude response at " + UTF8ToString(std::to_string(sampleRate)) + u" Hz",
                 title, FontAlignVCenter, Ink, 256);
    TRect unit{0, PlotArea.Top - 24, PlotArea.Left - 8, PlotArea.Top - 6};
    FDib.TextOut(FText, u"dB", unit, FontAlignRight | FontAlignVCenter, Ink, 256);
    TRect axis{PlotArea.Left, PlotArea.Bottom + 26, PlotArea.Right, PlotArea.Bottom + 46};
    FDib.TextOut(FText, u"frequency (Hz)", axis, FontAlignHCenter | FontAlignVCenter, Ink, 256);
  }

  void Curve(const std::vector<double>& gains, uint32_t colour) {
    // The clip is put back at the end so that the limit does not outlast this curve.
    const TRect saved = FDib.ClipRect();
    FDib.IntersectClipRect({PlotArea.Left, PlotArea.Top, PlotArea.Right + 1, PlotArea.Bottom + 1});
    // Each gain is joined to the one before it, so fewer than two gains draw nothing. The
    // half-pixel shift must match the one in Corner, or the dot would leave its curve.
    for (size_t i = 1; i < gains.size(); ++i) {
      const auto x = static_cast<float>(PlotArea.Left + static_cast<int32_t>(i));
      FDib.LineF(x - 1.5f, static_cast<float>(FAxes.Y(gains[i - 1])) - 0.5f, x - 0.5f,
                 static_cast<float>(FAxes.Y(gains[i])) - 0.5f, CurveRadius, colour, 0, 1);
    }
    FDib.SetClipRect(saved);
  }

  // A dashed line at the corner, a dot where the curve crosses it, and the corner's frequency above.
  void Corner(const TResponseCurve& curve, double cornerDb, uint32_t colour, bool labelled) {
    const auto x = static_cast<int32_t>(std::nearbyint(FAxes.X(curve.CornerHz)));
    // Dashes start every 8 rows from 45; the last, at 381, is cut to three rows so that it ends at
    // the plot's bottom edge.
    for (int32_t y = PlotArea.Top + 1; y < PlotArea.Bottom; y += 2 * DashLength)
      FDib.FillRect({x, y, x + 1, std::min(y + DashLength, PlotArea.Bottom)}, colour, 160);
    FDib.RingF(static_cast<float>(FAxes.X(curve.CornerHz)) - 0.5f, static_cast<float>(FAxes.Y(cornerDb)) - 0.5f, 0,
               CornerDotRadius, colour, 1);
    if (!labelled) return;
    TRect box{x - 40, PlotArea.Top + 2, x - 4, PlotArea.Top + 20};
    FDib.TextOut(FText, UTF8ToString(std::to_string(curve.CornerHz) + " Hz"), box, FontAlignRight | FontAlignVCenter,
                 colour, 256);
  }

  // The settings, top right inside the plot area, where the curves have come down to 0 dB.
  void Legend(const std::vector<TResponseCurve>& curves) {
    constexpr int32_t RowHeight = 18;
    constexpr int32_t BoxWidth = 240;
    const auto rows = static_cast<int32_t>(curves.size());
    // Each row takes 18 pixels between margins of 3, so three rows make a box from row 54 to 114
    // with text from 57 to 111.
    const TRect box{PlotArea.Right - BoxWidth - 10, PlotArea.Top + 10, PlotArea.Right - 10,
                    PlotArea.Top + 16 + rows * RowHeight};
    FDib.FillFramedRect(box, MajorGrid, Paper, 256, 1);
    for (int32_t row = 0; row < rows; ++row) {
      const int32_t y = box.Top + 3 + row * RowHeight + RowHeight / 2;
      const uint32_t colour = CurveColours[static_cast<size_t>(row) % CurveColours.size()];
      FDib.LineF(static_cast<float>(box.Left + 10), static_cast<float>(y) - 0.5f, static_cast<float>(box.Left + 34),
                 static_cast<float>(y) - 0.5f, CurveRadius, colour, 0, 1);
      TRect text{box.Left + 42, y - RowHeight / 2, box.Right - 6, y + RowHeight / 2};
      FDib.TextOut(FText, UTF8ToString(curves[static_cast<size_t>(row)].Label), text, FontAlignVCenter, Ink, 256);
    }
  }

 private:
  void VerticalLine(double hz, uint32_t colour) {
    const auto x = static_cast<int32_t>(std::nearbyint(FAxes.X(hz)));
    FDib.FillRect({x, PlotArea.Top, x + 1, PlotArea.Bottom}, colour, 256);
  }

  void Label(const std::string& text, double hz) {
    const auto x = static_cast<int32_t>(std::nearbyint(FAxes.X(hz)));
    TRect box{x - 30, PlotArea.Bottom + 6, x + 30, PlotArea.Bottom + 24};
    FDib.TextOut(FText, UTF8ToString(text), box, FontAlignHCenter | FontAlignVCenter, Ink, 256);
  }

  TDIB& FDib;
  const TAxes& FAxes;
  double FStepDb;
  TQuickFont FText;
  TQuickFont FTitle;
};

}  // namespace

TDecodedImage DrawResponsePlot(const std::vector<TResponseCurve>& curves, int32_t sampleRate) {
  // Declared first so that it is destroyed last, after the bitmap and the painter with its fonts,
  // also when an exception leaves the function.
  const TGraphicsUnits units;
  if (!FontCacheLibrary::Loaded())
    throw THostError(FontCacheLibrary::FileName, "not found beside zorir; the plot's texts need it");
  // A sampled response reaches only to half its rate: 44100 Hz allows the full 20 kHz, 32000 Hz
  // stops the axis at 16 kHz.
  const double highestHz = std::min(PlotHighestHz, sampleRate / 2.0);
  std::vector<std::vector<double>> gains;
  // Sampling asks only for FrequencyAt, so the gain bounds 0 and 1 do not affect the result.
  const TAxes sampling(highestHz, 0, 1);
  for (const TResponseCurve& curve : curves) gains.push_back(SampleCurve(curve, sampling, sampleRate));
  double stepDb = 0;
  const TAxes axes = MakeAxes(gains, highestHz, stepDb);

  TDIB dib(Width, Height, 32, true);
  TPlotPainter painter(dib, axes, stepDb);
  painter.Background();
  painter.Grid();
  painter.Titles(sampleRate);
  // Curves sharing a corner print its frequency once, in the first one's colour: corners 80, 80
  // and 120 give two labels.
  std::vector<int32_t> labelledCorners;
  for (size_t i = 0; i < curves.size(); ++i) {
    const uint32_t colour = CurveColours[i % CurveColours.size()];
    painter.Curve(gains[i], colour);
    const bool labelled =
        std::find(labelledCorners.begin(), labelledCorners.end(), curves[i].CornerHz) == labelledCorners.end();
    painter.Corner(curves[i], ResponseDecibels(curves[i].ImpulseResponse, curves[i].CornerHz, sampleRate), colour,
                   labelled);
    if (labelled) labelledCorners.push_back(curves[i].CornerHz);
  }
  painter.Legend(curves);
  return DIBStores::PictureOf(dib);
}

}  // namespace zorir

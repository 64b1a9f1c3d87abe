#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The vector font's enumerations, records and flag bits.

// The glyph post-filter, kept as a 16-bit value.
enum TQFFilter : uint16_t {
  QFF_None,
  QFF_Default,
  QFF_Sharper,
  QFF_Smoother,
  QFF_Greyscale,
  QFF_Blur,
  QFF_LightShadow,
  QFF_StrongShadow,
  QFF_Glow,
  QFF_OutGlow,
};

// The hinting mode, kept as a 16-bit value.
enum TQFHinting : uint16_t {
  QFH_None,
  QFH_Default,
  QFH_Light,
  QFH_Internal,
  QFH_LCD,
};

// The members' names as form resources write them, in ordinal order.
const std::vector<std::u16string>& QFFilterNames();
const std::vector<std::u16string>& QFHintingNames();

// Style bits of an installed font.
enum TFontRecordStyle : uint8_t {
  frsBold = 1u << 0,
  frsItalic = 1u << 1,
  frsUnderline = 1u << 2,
  frsStrikeOut = 1u << 3,
};

// One face of the installed-font table.
struct TFontRecord {
  std::u16string Name;      // the face name, without its style words
  std::u16string FileName;  // the font file
  uint8_t Style = 0;        // TFontRecordStyle bits

  friend bool operator==(const TFontRecord&, const TFontRecord&) = default;
};
using TFontArray = std::vector<TFontRecord>;

// A rectangle with double-precision edges, as texts are laid out in.
struct TRectD {
  double Left = 0, Top = 0, Right = 0, Bottom = 0;

  friend bool operator==(const TRectD&, const TRectD&) = default;
};

// A measured text's size.
struct TSizeD {
  double Width = 0, Height = 0;
};

// Flag bits of the text operations that this module interprets itself; every other bit is a layout flag
// of the font library, passed through.
constexpr uint32_t qfClipToRect = 0x40000;      // drawing limited to the text rectangle, rounded
constexpr uint32_t qfMeasureOnly = 0x80000;     // set by the measuring operations: nothing is drawn
constexpr uint32_t qfMeasureLayout = 0x100000;  // the text rectangle comes back: the layout box
constexpr uint32_t qfMeasureInk = 0x200000;     // the text rectangle comes back: the drawn pixels' box
constexpr uint32_t qfMeasuring = qfMeasureLayout | qfMeasureInk;
// The layout bits a measurement drops: alignment, ellipses and wrapping mean nothing
// in the unbounded box it measures in.
constexpr uint32_t qfMeasureDropped = 0x2DFB;

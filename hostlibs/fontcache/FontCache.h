#pragma once

#include <cstddef>
#include <cstdint>

// The font-cache library as its callers see it: plain C records and objects whose first word points to a
// table of C function pointers, each taking its object first. Nothing of the rasteriser behind it shows
// here, so the plug-in's binding includes this header alone.
//
// Fonts
// -----
// FontCache_AcquireFont(path, attributes) opens the font file (TrueType, OpenType or a collection, whose
// first face is used) and gives a font object; the caller frees it with its Release operation. A file that
// cannot be read or is not a font gives a font object all the same: it draws nothing and measures every
// character as empty, on lines of the requested height. Only a failed allocation answers null. A file is
// read once: font objects of the same path share its bytes until FontCache_CleanUp lets go of them.
//
// Attributes, each limited to a workable range (a value that is not a number takes the default):
// - Height: the em size in pixels, 1..1000 (default 16).
// - Aspect: horizontal stretch, 0.05..20, 1 = as designed.
// - Weight: extra stroke thickness in pixels (emboldening); negative thins the strokes. Limited to
//   -Height / 10..Height / 4. Advances stay as designed: the caller adds XSpacing for the wider glyphs.
// - WeightAspect: the extra horizontal share of emboldening: strokes grow Weight × (1 + WeightAspect)
//   pixels horizontally and Weight pixels vertically; 0..10.
// - Italic: slant; the glyph leans right by 0.4 × Italic pixels per pixel above the baseline (0.5 is the
//   usual oblique of about 11 degrees), -2.5..2.5.
// - Sharpness: the contrast of the anti-aliased edges: coverage c becomes c^s / (c^s + (1 - c)^s), so 1
//   keeps the rasteriser's edges, values above 1 give crisper edges, below 1 softer ones; 0.25..8.
// - Filter (TFontFilter, after the sharpness curve):
//     None          coverage as rasterised
//     Default       a light lift of the edge coverage (c^0.8), fuller strokes on dark backgrounds
//     Sharper       a horizontal unsharp mask: edges gain contrast against their neighbours
//     Smoother      a light 3 × 3 blur of half strength
//     Greyscale     coverage reduced to five levels, the look of a panel with few grey shades
//     Blur          a full 3 × 3 blur: the glyph grows by one pixel on every side
//     LightShadow   a black shadow one pixel down and right, at a third of the text's opacity
//     StrongShadow  a softened black shadow one pixel down and right, at two thirds of the opacity
//     Glow          a soft halo of two pixels in the text colour, at half the opacity
//     OutGlow       a soft dark halo of two pixels (black at half the opacity) that sets the text off
//   Other values act as Default. Shadows and halos of a text are drawn before any of its glyphs.
// - Hinting (TFontHinting): how outlines meet the pixel grid, and the advances the layout (and so every
//   measurement) counts.
//     None      outlines as designed; advances as designed
//     Default   the automatic hinter on the vertical axis: heights snapped to the grid, the horizontal left
//               as designed; the layout counts the whole-pixel advances the automatic hinter gives at full
//               strength, while the glyphs are drawn at the font's own advances (see Texts)
//     Light     the automatic hinter on the vertical axis only; advances as designed
//     Internal  the font's own hinting instructions (none when it has none), whole-pixel advances
//     LCD       the automatic hinter at full strength on both axes: the crispest stems, for low densities;
//               whole-pixel advances
//   Other values act as Default.
// - FontFlags: reserved, no bit has a meaning yet.
// A glyph's pen position is kept to the nearest FontSubpixelPhases-th of a pixel, and the glyph is
// rasterised at that phase of a pixel; Internal and LCD fit stems to the grid horizontally and draw at whole
// pixels only (one phase). A glyph is rasterised once per font object (the attributes fix its size) and
// phase, and kept: later texts reuse it. Characters the face lacks share its "missing" glyph. A font object
// keeps at most FontGlyphBudget bytes of glyph coverage, every phase of a glyph counted as a glyph of its
// own; glyphs beyond it are made again for each text that needs them. A text measured for its layout alone
// reads only the advances, which every glyph keeps, and rasterises nothing.
//
// Texts (the Text operation, through TFontTextRecord)
// ---------------------------------------------------
// Pixels are 32-bit 0xAARRGGBB with premultiplied channels; Pixels addresses the top-left pixel of the clip
// rectangle, rows Stride bytes apart (negative for a bottom-up bitmap). Nothing outside the ClipWidth ×
// ClipHeight pixels is ever written; a record whose stride is shorter than a row draws nothing. The
// rectangle Left, Top, Right, Bottom is the layout box, in pixels relative to that top-left pixel.
//
// Colour is a premultiplied DIB colour (a channel above its alpha is limited to it). Alpha is the opacity,
// 256 = opaque: each pixel's coverage is multiplied by Alpha / 256 and limited to full coverage, so values
// above 256 strengthen the anti-aliased edges while solid pixels stay as they are: 272 gives edges 1/16
// denser, which keeps small light text on dark panels from looking thin. Alpha is limited to 0..1024; 0
// or less draws nothing (a measuring call still measures).
//
// The text is zero-terminated UTF-16 (pairs of surrogates are joined, a lone surrogate is shown as
// U+FFFD); "\n", "\r" and "\r\n" break lines; other control characters take no room; at most
// FontTextMaxLength code units are read. XSpacing is added between neighbouring characters, limited to
// -MaxXSpacing..MaxXSpacing (no limit when MaxXSpacing is negative or not a number). Lines follow each other
// at YSpacing times the line height (ascender to descender); a text of n lines is
// (n - 1) × YSpacing × line height + line height high.
//
// A line starts on a whole pixel and is as wide as the advances the hinting gives. Where the glyphs are drawn
// at other advances (Default hinting), each run of characters (a line, or the start and the end an ellipsis
// keeps) is drawn at those advances and the difference from its width is shared evenly between its
// characters: the gaps between letters follow the font's design and the run fills its box exactly. A run is
// drawn the same wherever it stands.
//
// Layout flags (other bits are ignored):
//   0x3        horizontal alignment of each line in the box: 0 left, 1 right, 2 centred (3 acts as 0)
//   0x38       vertical alignment of the text in the box: 0 top, 0x10 bottom, 0x18 centred on the capitals
//              (the span from the capitals' top on the first line to the baseline of the last), 0x20 centred
//              on the lower-case letters (from the x-height instead), which sets capitals a little higher;
//              other values: top
//   0x40       end ellipsis: a line wider than the box is cut and ends in "…" ("..." without that glyph)
//   0x100      path ellipsis: a line wider than the box keeps its end from the last "/" or "\" (or its
//              two ends, without one) and loses the middle to "…"; wins over the end ellipsis
//   0x800      word wrap: lines break at spaces to fit the box width; a word wider than the box breaks
//              between characters, unless an ellipsis is asked for, which then cuts it
//   0x80000    measure only: nothing is drawn
//   0x100000   measuring: the layout box of the text (advances and line heights) is written back
//   0x200000   measuring: the box of every pixel the text covers, shadows and halos included, is written
//              back (the layout box when nothing would be drawn)
//   both       the union of the two boxes
//   0x2000000  keep inside: a line (and the whole text) that would reach past the box is moved back into
//              it; when it is wider than the box its start stays at the box's start
// The written-back rectangle is relative to the same top-left pixel. Without Pixels (null) nothing is drawn.

extern "C" {

enum TFontFilter : uint16_t {
  FontFilterNone,
  FontFilterDefault,
  FontFilterSharper,
  FontFilterSmoother,
  FontFilterGreyscale,
  FontFilterBlur,
  FontFilterLightShadow,
  FontFilterStrongShadow,
  FontFilterGlow,
  FontFilterOutGlow,
};

enum TFontHinting : uint16_t {
  FontHintingNone,
  FontHintingDefault,
  FontHintingLight,
  FontHintingInternal,
  FontHintingLCD,
};

#pragma pack(push, 1)

struct TFontAttributes {
  int32_t Reserved;  // always 0
  float Height;
  float Aspect;
  float Weight;
  float WeightAspect;
  float Italic;
  float Sharpness;
  uint16_t Filter;   // TFontFilter
  uint16_t Hinting;  // TFontHinting
  uint32_t FontFlags;
};

struct TFontTextRecord {
  int32_t Reserved;  // 0
  void* Pixels;      // the clip rectangle's top-left pixel; null when measuring
  int32_t Stride;
  int32_t ClipWidth;
  int32_t ClipHeight;
  double Left;  // the layout box; in a measuring mode the measured box comes back here
  double Top;
  double Right;
  double Bottom;
  const char16_t* Text;
  uint32_t Colour;
  int32_t Alpha;
  uint32_t Flags;
  double XSpacing;
  double YSpacing;
  double MaxXSpacing;
};

#pragma pack(pop)

static_assert(sizeof(TFontAttributes) == 36);
static_assert(offsetof(TFontAttributes, Filter) == 28);
static_assert(offsetof(TFontAttributes, FontFlags) == 32);
static_assert(sizeof(TFontTextRecord) == 100);
static_assert(offsetof(TFontTextRecord, Stride) == 12);
static_assert(offsetof(TFontTextRecord, Left) == 24);
static_assert(offsetof(TFontTextRecord, Text) == 56);
static_assert(offsetof(TFontTextRecord, Flags) == 72);
static_assert(offsetof(TFontTextRecord, XSpacing) == 76);

constexpr uint32_t FontAlignHorizontal = 0x3;
constexpr uint32_t FontAlignRight = 0x1;
constexpr uint32_t FontAlignHCenter = 0x2;
constexpr uint32_t FontAlignVertical = 0x38;
constexpr uint32_t FontAlignBottom = 0x10;
constexpr uint32_t FontAlignVCenter = 0x18;
constexpr uint32_t FontAlignVCenterUpper = 0x20;
constexpr uint32_t FontEndEllipsis = 0x40;
constexpr uint32_t FontPathEllipsis = 0x100;
constexpr uint32_t FontWordWrap = 0x800;
constexpr uint32_t FontMeasureOnly = 0x80000;
constexpr uint32_t FontMeasureLayout = 0x100000;
constexpr uint32_t FontMeasureInk = 0x200000;
constexpr uint32_t FontKeepInside = 0x2000000;

constexpr size_t FontTextMaxLength = 1 << 20;
constexpr uint64_t FontGlyphBudget = uint64_t{32} << 20;
constexpr int32_t FontSubpixelPhases = 4;  // a power of two

// Singles, in pixels.
struct TFontMetrics {
  float Height;      // the em size
  float Ascender;    // above the baseline
  float Descender;   // below the baseline, positive
  float CapHeight;   // the capitals' height above the baseline
  float XHeight;     // the lower-case letters' height
  float LineHeight;  // ascender + descender
  float DigitAdvance;
  float MaxAdvance;
};

struct TFontObject;

// Slots 1, 2 and 5 are spare: they do nothing and answer 0.
struct TFontObjectOperations {
  void (*Release)(TFontObject* self);
  int32_t (*Spare1)(TFontObject* self);
  int32_t (*Spare2)(TFontObject* self);
  // The number of lines laid out; 0 for a record it cannot use.
  int32_t (*Text)(TFontObject* self, TFontTextRecord* record);
  void (*Metrics)(TFontObject* self, TFontMetrics* metrics);
  int32_t (*Spare5)(TFontObject* self);
};

struct TFontObject {
  const TFontObjectOperations* Operations;
};

// Counted since the library was loaded. A lookup is one character of one text that is drawn or whose pixels
// are measured, at the phase it is drawn at; a glyph is one phase of a glyph.
struct TFontCacheStats {
  uint64_t GlyphHits;    // lookups served from a cache
  uint64_t GlyphMisses;  // lookups that rasterised the glyph at its phase
  uint64_t GlyphsCached;
  uint64_t GlyphBytes;  // coverage kept for them
  uint32_t FontObjects;
  uint32_t FontFiles;  // files held in memory
};

// The animation timer: one per process. Callbacks run once per display frame on the GUI thread, in the order
// they were added; a callback is an object and a function, and is found again by both. While a tick runs a
// callback may add and remove callbacks (itself included): one removed is not called any more, one added
// runs from the next tick on. A tick reports the frames since the previous tick (at least 1) and the
// milliseconds since it; before the first tick they read 1 and 0.
struct TAnimTimer;
using TAnimCallback = void (*)(void* object, TAnimTimer* timer);

struct TAnimTimerOperations {
  void (*Release)(TAnimTimer* self);  // the timer lives as long as the library: does nothing
  // 1 when added, 0 when it was already there.
  int32_t (*AddCallback)(TAnimTimer* self, void* object, TAnimCallback callback);
  // 1 when it was there.
  int32_t (*RemoveCallback)(TAnimTimer* self, void* object, TAnimCallback callback);
  // The number removed.
  int32_t (*RemoveObject)(TAnimTimer* self, void* object);
  int32_t (*ElapsedFrames)(TAnimTimer* self);
  int32_t (*ElapsedMilliseconds)(TAnimTimer* self);
};

struct TAnimTimer {
  const TAnimTimerOperations* Operations;
};

// The thread bank: runs a batch of jobs and returns when all are done. This one has a single worker, the
// calling thread, so jobs run one after another in index order.
struct TThreadBank;
using TThreadJob = void (*)(void* context, int32_t index);

struct TThreadBankOperations {
  void (*Release)(TThreadBank* self);  // the bank lives as long as the library: does nothing
  int32_t (*WorkerCount)(TThreadBank* self);
  void (*Run)(TThreadBank* self, int32_t count, TThreadJob job, void* context);
};

struct TThreadBank {
  const TThreadBankOperations* Operations;
};

// The exports, by these names.
using TFontCacheAcquireFont = TFontObject* (*)(const char* path, const TFontAttributes* attributes);
// Empties every glyph cache (the glyphs are rasterised again when next used) and lets go of font files
// that no font object uses.
using TFontCacheCleanUp = void (*)();
using TFontCacheGetStats = void (*)(TFontCacheStats* stats);
using TAcquireSharedThreadBank = TThreadBank* (*)();
// The animation timer's ticks come from the platform's display-frame tick; it listens to it only while it
// has callbacks, and starts listening when a callback is added with the platform running.
using TAcquireSharedAnimTimer = TAnimTimer* (*)();
}

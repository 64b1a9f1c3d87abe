/*
 * Implements the font object behind the C function table. A text record has its values limited, is
 * decoded and laid out through the glyph cache, then blended into the caller's pixels, written
 * back as a measured box, or both. Each font's lock covers its text buffer, cache and layouter,
 * while a process-wide set of live fonts lets ClearAllGlyphs reach them. Where both locks are
 * needed, the set's is taken first.
 */
#include "hostlibs/fontcache/FontInstance.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <set>

#include "hostlibs/fontcache/CacheCounters.h"
#include "hostlibs/fontcache/GlyphBlender.h"

namespace {

// Coordinates far beyond any bitmap are limited, so that pixel arithmetic stays exact in 64 bits.
constexpr double CoordinateLimit = 1 << 30;
constexpr double SpacingLimit = 10000;
constexpr int32_t MaxAlpha = 1024;

// Infinities end at the limits, but clamp would pass a NaN through, so it is tested first.
double Coordinate(double value) { return std::isnan(value) ? 0 : std::clamp(value, -CoordinateLimit, CoordinateLimit); }

// The spacings lie unaligned in the packed record: they are read into locals before anything takes their
// address.
double ExtraSpacing(const TFontTextRecord& record) {
  const double spacing = record.XSpacing;
  const double limit = record.MaxXSpacing;
  double extra = std::isnan(spacing) ? 0 : std::clamp(spacing, -SpacingLimit, SpacingLimit);
  // The comparison is false for a negative limit and for NaN, which both mean no limit; clamp must
  // not get a lower bound above the upper one. A spacing of 5 with a limit of 2 gives 2.
  if (limit >= 0) extra = std::clamp(extra, -limit, limit);
  return extra;
}

double LineSpacing(double factor) { return std::isnan(factor) ? 1 : std::clamp(factor, 0.0, 100.0); }

TLayoutRequest RequestOf(const TFontTextRecord& record) {
  TLayoutRequest request;
  request.Box = {Coordinate(record.Left), Coordinate(record.Top), Coordinate(record.Right), Coordinate(record.Bottom)};
  request.Flags = record.Flags;
  request.Extra = ExtraSpacing(record);
  request.YSpacing = LineSpacing(record.YSpacing);
  return request;
}

bool WillDraw(const TFontTextRecord& record) {
  // The 64-bit arithmetic keeps abs of the smallest stride and four times a large width from
  // overflowing. A clip 100 pixels wide needs a stride of at least 400 bytes, in either direction.
  return record.Pixels && !(record.Flags & FontMeasureOnly) && record.Alpha > 0 && record.ClipWidth > 0 &&
         record.ClipHeight > 0 && std::abs(static_cast<int64_t>(record.Stride)) >= int64_t{4} * record.ClipWidth;
}

TBox Union(const TBox& a, const TBox& b) {
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

// Expects at least one measuring flag: without the layout flag, the ink box is taken to be the one
// wanted.
TBox MeasuredBox(const TTextLayout& layout, uint32_t flags) {
  const bool layoutBox = (flags & FontMeasureLayout) != 0;
  if (!layout.HasInk) return layout.LayoutBox;
  if (!layoutBox) return layout.InkBox;
  return (flags & FontMeasureInk) ? Union(layout.LayoutBox, layout.InkBox) : layout.LayoutBox;
}

void Draw(const TTextLayout& layout, const TFontTextRecord& record, const THaloPaint& halo) {
  const TPixelTarget target{static_cast<uint8_t*>(record.Pixels), record.Stride, record.ClipWidth, record.ClipHeight};
  const int32_t alpha = std::min(record.Alpha, MaxAlpha);
  if (halo.Opacity > 0) {
    // An alpha of 272 with a halo opacity of 128 gives 272 * 128 / 256 = 136.
    const TPaint paint{halo.TextColour ? record.Colour : 0xFF000000u, alpha * halo.Opacity / 256};
    // All halos go down before the first body, so that a glyph's shadow never darkens the letter
    // before it.
    for (const TPlacedGlyph& placed : layout.Glyphs)
      BlendCoverage(target, placed.Image->Halo, placed.X, placed.Y, paint);
  }
  const TPaint paint{record.Colour, alpha};
  for (const TPlacedGlyph& placed : layout.Glyphs) BlendCoverage(target, placed.Image->Body, placed.X, placed.Y, paint);
}

struct TLiveFonts {
  std::mutex Lock;
  std::set<TFontInstance*> Fonts;
};

TLiveFonts& LiveFonts() {
  static TLiveFonts live;
  return live;
}

// The cast holds only for objects made by CreateFontObject.
TFontInstance* Self(TFontObject* self) { return static_cast<TFontInstance*>(self); }

void Release(TFontObject* self) noexcept {
  TFontInstance* font = Self(self);
  if (!font) return;
  {
    TLiveFonts& live = LiveFonts();
    std::lock_guard lock(live.Lock);
    // The font leaves the set before it is deleted, so a ClearAllGlyphs walk, which holds this
    // lock, cannot meet a freed font. The caller must have no other call running on it.
    live.Fonts.erase(font);
  }
  delete font;
}

int32_t Spare(TFontObject*) noexcept { return 0; }

int32_t Text(TFontObject* self, TFontTextRecord* record) noexcept {
  if (!self || !record) return 0;
  try {
    return Self(self)->Text(*record);
  } catch (...) {
    return 0;
  }
}

void Metrics(TFontObject* self, TFontMetrics* metrics) noexcept {
  if (!self || !metrics) return;
  Self(self)->Metrics(*metrics);
}

// The entries are positional and must follow the order of TFontObjectOperations.
constexpr TFontObjectOperations FontObjectTable = {&Release, &Spare, &Spare, &Text, &Metrics, &Spare};

}  // namespace

// The cache is built from the rasteriser and filter, and the layouter from the cache, so the class
// must declare these members in this order: C++ initialises by declaration, not by this list.
TFontInstance::TFontInstance(const std::string& path, const TFontStyle& style)
    : FStyle(style),
      FRasterizer(OpenFontFile(path), style),
      FFilter(style),
      FCache(FRasterizer, FFilter),
      FLayouter(FCache, FRasterizer) {
  Operations = &FontObjectTable;
  CacheCounters().FontObjects.fetch_add(1);
}

TFontInstance::~TFontInstance() { CacheCounters().FontObjects.fetch_sub(1); }

int32_t TFontInstance::Text(TFontTextRecord& record) {
  const uint32_t flags = record.Flags;
  const bool measuring = (flags & (FontMeasureLayout | FontMeasureInk)) != 0;
  const bool drawing = WillDraw(record);
  // With nothing to draw or measure, the answer is 0 lines, whatever the text holds.
  if (!measuring && !drawing) return 0;
  // Held until the box is written back: the layout points at glyph images, which a ClearGlyphs
  // from another thread could otherwise drop in the middle of drawing.
  std::lock_guard lock(FLock);
  DecodeText(record.Text, FText);
  TLayoutRequest request = RequestOf(record);
  // A call that only wants the layout box leaves Ink false, so the layout can do with advances
  // alone.
  request.Ink = drawing || (flags & FontMeasureInk) != 0;
  const TTextLayout& layout = FLayouter.LayOut(FText, request);
  if (drawing) Draw(layout, record, FFilter.Halo());
  if (measuring) {
    const TBox box = MeasuredBox(layout, flags);
    record.Left = box.Left;
    record.Top = box.Top;
    record.Right = box.Right;
    record.Bottom = box.Bottom;
  }
  return layout.Lines;
}

void TFontInstance::Metrics(TFontMetrics& metrics) {
  std::lock_guard lock(FLock);
  const TFaceMetrics& face = FRasterizer.Metrics();
  metrics.Height = FStyle.Height;
  metrics.Ascender = static_cast<float>(face.Ascender);
  metrics.Descender = static_cast<float>(face.Descender);
  metrics.CapHeight = static_cast<float>(face.CapHeight);
  metrics.XHeight = static_cast<float>(face.XHeight);
  metrics.LineHeight = static_cast<float>(face.LineHeight());
  metrics.DigitAdvance = static_cast<float>(face.DigitAdvance);
  metrics.MaxAdvance = static_cast<float>(face.MaxAdvance);
}

void TFontInstance::ClearGlyphs() {
  std::lock_guard lock(FLock);
  FCache.Clear();
}

TFontObject* CreateFontObject(const char* path, const TFontAttributes* attributes) noexcept {
  try {
    // The unique_ptr owns the font until it is in the set; if the insertion throws, the font is
    // destroyed and its count taken back.
    auto font = std::make_unique<TFontInstance>(path ? path : "", StyleFromAttributes(attributes));
    TLiveFonts& live = LiveFonts();
    std::lock_guard lock(live.Lock);
    live.Fonts.insert(font.get());
    return font.release();
  } catch (...) {
    return nullptr;
  }
}

void ClearAllGlyphs() noexcept {
  TLiveFonts& live = LiveFonts();
  std::lock_guard lock(live.Lock);
  // The set's lock is kept for the whole walk, so a font busy with a long text also holds up the
  // creation and release of others.
  for (TFontInstance* font : live.Fonts) font->ClearGlyphs();
}

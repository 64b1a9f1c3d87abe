/*
 * Loads the font-cache shared library on first use and wraps its exported functions for the tests.
 * TFont acquires a font object and releases it, and TBitmap is a drawing target whose untouched
 * pixels keep a sentinel value. Text calls go through a TFontTextRecord built from a TDraw: the
 * drawing helpers add a window of pixels, while the measuring helpers leave the pixels null and
 * the clip zero. The answers come back in that record, or as the operation's return value for the
 * line count.
 */
#include "tests/fontcache/FontCacheFixture.h"

#include <dlfcn.h>

#include <algorithm>
#include <stdexcept>

namespace fonttest {

const std::string OpenSansRegular = "/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf";
const std::string LiberationSans = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

std::string LibraryPath() { return std::string(FONTCACHE_BIN_DIR) + "/RuvadUvezEdeza_x64.so"; }

namespace {

// The cast is unchecked, so Function has to match the real signature of the export. A missing name
// throws here rather than leaving a null pointer to be called later.
template <class Function>
Function Export(void* library, const char* name) {
  void* address = dlsym(library, name);
  if (!address) throw std::runtime_error(std::string("missing export ") + name);
  return reinterpret_cast<Function>(address);
}

}  // namespace

const TLibrary& Library() {
  // A function-local static is initialised once even when several threads arrive together, and an
  // initialiser that throws is tried again on the next call. The handle is never closed, which
  // keeps the function pointers valid to the end of the program.
  static const TLibrary library = [] {
    void* handle = dlopen(LibraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) throw std::runtime_error(dlerror());
    return TLibrary{Export<TFontCacheAcquireFont>(handle, "FontCache_AcquireFont"),
                    Export<TFontCacheCleanUp>(handle, "FontCache_CleanUp"),
                    Export<TFontCacheGetStats>(handle, "FontCache_GetStats"),
                    Export<TAcquireSharedThreadBank>(handle, "AcquireSharedThreadBank"),
                    Export<TAcquireSharedAnimTimer>(handle, "AcquireSharedAnimTimer")};
  }();
  return library;
}

TFontCacheStats Stats() {
  TFontCacheStats stats{};
  Library().GetStats(&stats);
  return stats;
}

TFontAttributes Attributes(float height) {
  // The values are positional, so they must follow the order in which TFontAttributes declares its
  // fields.
  return TFontAttributes{0, height, 1, 0, 0, 0, 1, FontFilterNone, FontHintingDefault, 0};
}

TFont::TFont(const std::string& path, const TFontAttributes& attributes)
    : FObject(Library().AcquireFont(path.c_str(), &attributes)) {
  // When a constructor throws, the destructor does not run, so Release is not reached with a null
  // object.
  if (!FObject) throw std::runtime_error("no font object");
}

TFont::~TFont() { FObject->Operations->Release(FObject); }

TFontMetrics TFont::Metrics() const {
  TFontMetrics metrics{};
  FObject->Operations->Metrics(FObject, &metrics);
  return metrics;
}

TBitmap::TBitmap(int32_t width, int32_t height, uint32_t sentinel)
    : Width(width), Height(height), Sentinel(sentinel), FPixels(static_cast<size_t>(width) * height, sentinel) {}

TPixelBox TBitmap::Changed() const {
  // The box starts inside out, so the first changed pixel sets all four sides and a bitmap without
  // changes stays Empty. One change at (3, 5) gives {3, 5, 4, 6}.
  TPixelBox box{Width, Height, 0, 0};
  for (int32_t y = 0; y < Height; ++y) {
    for (int32_t x = 0; x < Width; ++x) {
      if (At(x, y) == Sentinel) continue;
      box.Left = std::min(box.Left, x);
      box.Top = std::min(box.Top, y);
      box.Right = std::max(box.Right, x + 1);
      box.Bottom = std::max(box.Bottom, y + 1);
    }
  }
  return box;
}

size_t TBitmap::ChangedCount() const {
  return static_cast<size_t>(std::count_if(FPixels.begin(), FPixels.end(), [&](uint32_t p) { return p != Sentinel; }));
}

uint64_t TBitmap::Ink() const {
  uint64_t ink = 0;
  for (uint32_t pixel : FPixels)
    if (pixel != Sentinel) ink += Alpha(pixel);
  return ink;
}

bool TBitmap::AllPremultiplied() const {
  return std::all_of(FPixels.begin(), FPixels.end(), [](uint32_t p) {
    return ((p >> 16) & 0xFF) <= Alpha(p) && ((p >> 8) & 0xFF) <= Alpha(p) && (p & 0xFF) <= Alpha(p);
  });
}

uint8_t Alpha(uint32_t pixel) { return static_cast<uint8_t>(pixel >> 24); }

namespace {

TFontTextRecord Record(const TDraw& draw) {
  TFontTextRecord record{};
  record.Left = draw.Box.Left;
  record.Top = draw.Box.Top;
  record.Right = draw.Box.Right;
  record.Bottom = draw.Box.Bottom;
  // Points into the draw's own string: the draw must outlive the call, and the pointer in a
  // returned record is good only as long as the draw is.
  record.Text = draw.Text.c_str();
  record.Colour = draw.Colour;
  record.Alpha = draw.Alpha;
  record.Flags = draw.Flags;
  record.XSpacing = draw.XSpacing;
  record.YSpacing = draw.YSpacing;
  record.MaxXSpacing = draw.MaxXSpacing;
  return record;
}

TFontTextRecord Call(const TFont& font, TFontTextRecord record) {
  font.Object()->Operations->Text(font.Object(), &record);
  return record;
}

}  // namespace

TFontTextRecord DrawClipped(const TFont& font, TBitmap& bitmap, const TDraw& draw, int32_t clipX, int32_t clipY,
                            int32_t clipWidth, int32_t clipHeight) {
  TFontTextRecord record = Record(draw);
  // The window starts at the clip's corner but keeps the whole bitmap's stride in bytes. Clip (30,
  // 10) in a 160-pixel-wide bitmap starts at pixel 10 * 160 + 30 = 1630, with rows 640 bytes
  // apart.
  record.Pixels = bitmap.Row(clipY) + clipX;
  record.Stride = bitmap.Stride();
  record.ClipWidth = clipWidth;
  record.ClipHeight = clipHeight;
  return Call(font, record);
}

TFontTextRecord RenderText(const TFont& font, TBitmap& bitmap, const TDraw& draw) {
  return DrawClipped(font, bitmap, draw, 0, 0, bitmap.Width, bitmap.Height);
}

TBox Measure(const TFont& font, const TDraw& draw) {
  const TFontTextRecord record = Call(font, Record(draw));
  return {record.Left, record.Top, record.Right, record.Bottom};
}

int32_t LineCount(const TFont& font, const TDraw& draw) {
  TFontTextRecord record = Record(draw);
  record.Flags |= FontMeasureLayout | FontMeasureOnly;
  return font.Object()->Operations->Text(font.Object(), &record);
}

}  // namespace fonttest

#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "hostlibs/fontcache/FontCache.h"
#include "tests/common/Colours.h"

namespace fonttest {

// The font-cache library as the plug-in binds it: by file name from the build's output folder, then its
// exports by name. Loaded once for the whole test program.
struct TLibrary {
  TFontCacheAcquireFont AcquireFont;
  TFontCacheCleanUp CleanUp;
  TFontCacheGetStats GetStats;
  TAcquireSharedThreadBank AcquireSharedThreadBank;
  TAcquireSharedAnimTimer AcquireSharedAnimTimer;
};
std::string LibraryPath();
const TLibrary& Library();
TFontCacheStats Stats();

// Fonts the machine has (scripts/setup installs them).
extern const std::string OpenSansRegular;
extern const std::string LiberationSans;

TFontAttributes Attributes(float height);

// A font object for the whole test, released at its end.
class TFont {
 public:
  explicit TFont(const std::string& path, const TFontAttributes& attributes = Attributes(16));
  ~TFont();
  TFont(const TFont&) = delete;
  TFont& operator=(const TFont&) = delete;
  TFontObject* Object() const { return FObject; }
  TFontMetrics Metrics() const;

 private:
  TFontObject* FObject;
};

struct TBox {
  double Left, Top, Right, Bottom;
};

// Pixel columns and rows [Left, Right) × [Top, Bottom) that hold something; Empty when none do.
struct TPixelBox {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Empty() const { return Right <= Left || Bottom <= Top; }
};

// A premultiplied 32-bit bitmap whose every pixel starts as the sentinel, so any change shows.
class TBitmap {
 public:
  TBitmap(int32_t width, int32_t height, uint32_t sentinel = 0);
  uint32_t At(int32_t x, int32_t y) const { return FPixels[static_cast<size_t>(y) * static_cast<size_t>(Width) + x]; }
  uint32_t* Row(int32_t y) { return &FPixels[static_cast<size_t>(y) * static_cast<size_t>(Width)]; }
  int32_t Stride() const { return Width * 4; }
  // The changed pixels' bounding box.
  TPixelBox Changed() const;
  size_t ChangedCount() const;
  // Sum of the alpha of every changed pixel: how much ink there is.
  uint64_t Ink() const;
  bool AllPremultiplied() const;
  bool operator==(const TBitmap& other) const { return FPixels == other.FPixels; }

  const int32_t Width;
  const int32_t Height;
  const uint32_t Sentinel;

 private:
  std::vector<uint32_t> FPixels;
};

uint8_t Alpha(uint32_t pixel);

struct TDraw {
  std::u16string Text;
  TBox Box;
  uint32_t Flags = 0;
  uint32_t Colour = testcommon::White;
  int32_t Alpha = 256;
  double XSpacing = 0;
  double YSpacing = 1;
  double MaxXSpacing = 8;
};

// Calls the font object's text operation; the record's pixels are the bitmap's from (clipX, clipY), of the
// clip's size (the whole bitmap unless given). Returns the record as it came back.
TFontTextRecord RenderText(const TFont& font, TBitmap& bitmap, const TDraw& draw);
TFontTextRecord DrawClipped(const TFont& font, TBitmap& bitmap, const TDraw& draw, int32_t clipX, int32_t clipY,
                            int32_t clipWidth, int32_t clipHeight);
// Measures without pixels (the draw's flags must ask for a measuring mode); the box comes back.
TBox Measure(const TFont& font, const TDraw& draw);
// The text operation's answer without pixels: the number of lines laid out.
int32_t LineCount(const TFont& font, const TDraw& draw);

}  // namespace fonttest

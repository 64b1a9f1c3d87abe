/*
 * Opens one face of a font file through FreeType and supplies its metrics, advances, kerning and
 * glyph coverage. The constructor opens and sizes the face, then measures it, or fills in typical
 * proportions when that fails; later calls test FFace and return empty results without it.
 * Measuring and drawing load a glyph with separate flags, so that the layout can count whole
 * pixels while shapes keep sub-pixel positions. Both go through the face's single glyph slot, so
 * each load replaces the one before.
 */
#include "hostlibs/fontcache/GlyphRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "hostlibs/fontcache/FreeTypeInclude.h"
#include FT_TRUETYPE_TABLES_H

namespace {

// One FreeType library for the process. Creating and freeing faces goes through its lock; a face, once
// made, is used by one font object at a time.
class TFreeType {
 public:
  TFreeType() {
    if (FT_Init_FreeType(&FLibrary) != 0) FLibrary = nullptr;
  }
  ~TFreeType() {
    if (FLibrary) FT_Done_FreeType(FLibrary);
  }
  TFreeType(const TFreeType&) = delete;
  TFreeType& operator=(const TFreeType&) = delete;

  FT_Face NewFace(const TFontFile& file) {
    // FreeType requires calls that create or free faces of one library to be serialised.
    std::lock_guard lock(FLock);
    FT_Face face = nullptr;
    if (!FLibrary ||
        FT_New_Memory_Face(FLibrary, file.Bytes.data(), static_cast<FT_Long>(file.Bytes.size()), 0, &face) != 0)
      return nullptr;
    return face;
  }
  void DoneFace(FT_Face face) {
    std::lock_guard lock(FLock);
    FT_Done_Face(face);
  }

 private:
  std::mutex FLock;
  FT_Library FLibrary = nullptr;
};

TFreeType& FreeType() {
  static TFreeType freeType;
  return freeType;
}

// A glyph bitmap above this many pixels is not made (a huge height with a wide stretch): the glyph keeps
// its advance and draws nothing.
constexpr double MaxGlyphPixels = 4096.0 * 4096.0;
// The slant per unit of Italic, as horizontal pixels per pixel of height.
constexpr double SlantPerItalic = 0.4;

// FreeType's 26.6 fixed point has 64 units to the pixel: 12.5 pixels are 800.
FT_Pos ToF26Dot6(double pixels) { return static_cast<FT_Pos>(std::lround(pixels * 64)); }

TCoverage CopyBitmap(const FT_GlyphSlot slot) {
  const FT_Bitmap& bitmap = slot->bitmap;
  TCoverage coverage;
  // Blank glyphs end here with an empty coverage.
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0) return coverage;
  coverage.Left = slot->bitmap_left;
  // FreeType counts bitmap_top upwards from the baseline, while coverage rows count downwards: 12
  // becomes -12.
  coverage.Top = -slot->bitmap_top;
  coverage.Width = static_cast<int32_t>(bitmap.width);
  coverage.Height = static_cast<int32_t>(bitmap.rows);
  coverage.Values.resize(static_cast<size_t>(coverage.Width) * static_cast<size_t>(coverage.Height));
  for (int32_t y = 0; y < coverage.Height; ++y) {
    // Rows lie `pitch` bytes apart, which may differ from the width, so the bitmap cannot be
    // copied in one block.
    const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
    std::memcpy(&coverage.At(0, y), row, static_cast<size_t>(coverage.Width));
  }
  return coverage;
}

}  // namespace

TGlyphRasterizer::TGlyphRasterizer(std::shared_ptr<const TFontFile> file, const TFontStyle& style)
    : FFile(std::move(file)), FStyle(style) {
  if (OpenFace())
    MeasureFace();
  else
    MeasureWithoutFace();
}

TGlyphRasterizer::~TGlyphRasterizer() {
  // FreeType reads the file's bytes in place, so the face must go before FFile lets go of them;
  // members are destroyed after this body.
  if (FFace) FreeType().DoneFace(FFace);
}

bool TGlyphRasterizer::OpenFace() {
  if (!FFile) return false;
  FFace = FreeType().NewFace(*FFile);
  if (!FFace) return false;
  // At 72 dpi a point is a pixel, so height 16 with aspect 1.5 asks for 1536 by 1024 units. The
  // width is kept to at least one pixel: height 1 with aspect 0.05 would give only 3 units.
  const bool usable = FT_IS_SCALABLE(FFace) && FFace->units_per_EM > 0 &&
                      FT_Set_Char_Size(FFace, std::max<FT_F26Dot6>(ToF26Dot6(FStyle.Height * FStyle.Aspect), 64),
                                       ToF26Dot6(FStyle.Height), 72, 72) == 0;
  if (!usable) {
    FreeType().DoneFace(FFace);
    // Null marks the face as gone for the destructor and for each method that tests it.
    FFace = nullptr;
  }
  return usable;
}

void TGlyphRasterizer::MeasureFace() {
  if (FT_HAS_KERNING(FFace)) FKerning.resize(KerningSlots);
  // Pixels per font unit: at height 16 and 2048 units per em, an ascender of 1900 becomes 14.84
  // pixels.
  const double scale = FStyle.Height / FFace->units_per_EM;
  FMetrics.Ascender = FFace->ascender * scale;
  // The face gives depths below the baseline as negative numbers; the metrics keep them positive.
  FMetrics.Descender = -FFace->descender * scale;
  if (FMetrics.LineHeight() <= 0) {
    FMetrics.Ascender = 0.8 * FStyle.Height;
    FMetrics.Descender = 0.2 * FStyle.Height;
  }
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(FFace, FT_SFNT_OS2));
  // The OS/2 table has cap and x-heights from version 2 on, and FreeType reports a missing table
  // as version 0xFFFF. Without them, fixed shares of the height stand in.
  const bool hasHeights = os2 && os2->version != 0xFFFF && os2->version >= 2 && os2->sCapHeight > 0;
  FMetrics.CapHeight = hasHeights ? os2->sCapHeight * scale : 0.7 * FStyle.Height;
  FMetrics.XHeight = hasHeights && os2->sxHeight > 0 ? os2->sxHeight * scale : 0.5 * FStyle.Height;
  // Only this scaled measure is horizontal, so only it takes the stretch.
  FMetrics.MaxAdvance = FFace->max_advance_width * scale * FStyle.Aspect;
  if (HasGlyph(U'0')) FMetrics.DigitAdvance = Advance(GlyphIndex(U'0')).Layout;
}

void TGlyphRasterizer::MeasureWithoutFace() {
  FMetrics.Ascender = 0.8 * FStyle.Height;
  FMetrics.Descender = 0.2 * FStyle.Height;
  FMetrics.CapHeight = 0.7 * FStyle.Height;
  FMetrics.XHeight = 0.5 * FStyle.Height;
}

uint32_t TGlyphRasterizer::GlyphIndex(char32_t codePoint) const {
  return FFace ? FT_Get_Char_Index(FFace, codePoint) : 0;
}

bool TGlyphRasterizer::HasGlyph(char32_t codePoint) const { return GlyphIndex(codePoint) != 0; }

// The automatic hinter at full strength moves stems and edges horizontally and gives the whole-pixel
// advances the layout counts in the default mode; drawing in that mode leaves the horizontal alone, so that
// glyphs keep their designed shapes at any sub-pixel position.
int32_t TGlyphRasterizer::LayoutLoadFlags() const {
  // Embedded bitmaps are passed over, as Rasterize accepts outlines only.
  constexpr int32_t common = FT_LOAD_NO_BITMAP;
  switch (FStyle.Hinting) {
    case FontHintingNone:
      return common | FT_LOAD_NO_HINTING;
    case FontHintingLight:
      return common | FT_LOAD_FORCE_AUTOHINT | FT_LOAD_TARGET_LIGHT;
    case FontHintingInternal:
      return common | FT_LOAD_NO_AUTOHINT | FT_LOAD_TARGET_NORMAL;
    case FontHintingLCD:
      return common | FT_LOAD_FORCE_AUTOHINT | FT_LOAD_TARGET_MONO;
    case FontHintingDefault:
      break;
  }
  return common | FT_LOAD_FORCE_AUTOHINT | FT_LOAD_TARGET_NORMAL;
}

int32_t TGlyphRasterizer::DrawingLoadFlags() const {
  // The light target hints vertically only, which lets an outline be moved by a fraction of a
  // pixel without undoing its fit.
  if (FStyle.Hinting == FontHintingDefault) return FT_LOAD_NO_BITMAP | FT_LOAD_FORCE_AUTOHINT | FT_LOAD_TARGET_LIGHT;
  return LayoutLoadFlags();
}

bool TGlyphRasterizer::FractionalAdvances() const {
  return FStyle.Hinting == FontHintingNone || FStyle.Hinting == FontHintingLight;
}

int32_t TGlyphRasterizer::Phases() const {
  return FStyle.Hinting == FontHintingInternal || FStyle.Hinting == FontHintingLCD ? 1 : FontSubpixelPhases;
}

// If the design advance is 7.3 pixels and the hinted one 7, default hinting gives Layout 7 and
// Drawn 7.3 when there are several phases. Unhinted or light text gives 7.3 for both, and the
// modes with one phase give 7 for both.
TAdvance TGlyphRasterizer::Advance(uint32_t glyphIndex) {
  if (!FFace || FT_Load_Glyph(FFace, glyphIndex, LayoutLoadFlags()) != 0) return {};
  const FT_GlyphSlot slot = FFace->glyph;
  // linearHoriAdvance is 16.16 fixed point and unhinted; advance.x below is 26.6 and follows the
  // hinting.
  const double designed = static_cast<double>(slot->linearHoriAdvance) / 65536;
  const double layout = FractionalAdvances() ? designed : static_cast<double>(slot->advance.x) / 64;
  return {layout, Phases() > 1 ? designed : layout};
}

TCoverage TGlyphRasterizer::Rasterize(uint32_t glyphIndex, int32_t phase) {
  if (!FFace || FT_Load_Glyph(FFace, glyphIndex, DrawingLoadFlags()) != 0) return {};
  const FT_GlyphSlot slot = FFace->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0) return {};

  FT_Outline& outline = slot->outline;
  // Weight comes before the slant, so that its two strengths apply along the upright axes: weight
  // 1 with WeightAspect 0.5 asks for 1.5 pixels across and 1 down.
  if (FStyle.Weight != 0)
    FT_Outline_EmboldenXY(&outline, ToF26Dot6(FStyle.Weight * (1 + FStyle.WeightAspect)), ToF26Dot6(FStyle.Weight));
  if (FStyle.Italic != 0) {
    // In 16.16, where 0x10000 is 1: x grows by 0.4 × Italic × y, so at Italic 1 a point 10 pixels
    // above the baseline moves 4 to the right and the baseline stays put.
    FT_Matrix slant{0x10000, static_cast<FT_Fixed>(std::lround(FStyle.Italic * SlantPerItalic * 0x10000)), 0, 0x10000};
    FT_Outline_Transform(&outline, &slant);
  }
  // With four phases, phase 1 moves the outline 16 units, a quarter of a pixel.
  FT_Outline_Translate(&outline, phase * 64 / Phases(), 0);
  FT_BBox box;
  // Measured after weight, slant and shift, which change the extent, and before rendering, which
  // allocates the bitmap. The control box encloses the whole outline, and 2 pixels are added each
  // way as a margin.
  FT_Outline_Get_CBox(&outline, &box);
  const double pixels =
      (static_cast<double>(box.xMax - box.xMin) / 64 + 2) * (static_cast<double>(box.yMax - box.yMin) / 64 + 2);
  if (pixels > MaxGlyphPixels || FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return {};
  return CopyBitmap(slot);
}

// Kerning calls this when the pair's slot holds another pair, and has already ruled out an empty
// table. The new pair replaces the old: (1, 40) and (2, 9) both hash to 71, so the later one
// stays, and the stored Pair tells them apart.
TAdvance TGlyphRasterizer::RememberKerning(uint32_t leftIndex, uint32_t rightIndex) const {
  TKerningSlot& slot = FKerning[(leftIndex * 31 + rightIndex) & (KerningSlots - 1)];
  slot = {(uint64_t{leftIndex} << 32) | rightIndex, LookUpKerning(leftIndex, rightIndex)};
  return slot.Value;
}

// Grid-fitted where the layout counts whole pixels, as designed where the glyphs are drawn.
TAdvance TGlyphRasterizer::LookUpKerning(uint32_t leftIndex, uint32_t rightIndex) const {
  auto lookUp = [&](FT_UInt mode) {
    FT_Vector kerning;
    // A failed lookup counts as no adjustment.
    return FT_Get_Kerning(FFace, leftIndex, rightIndex, mode, &kerning) == 0 ? static_cast<double>(kerning.x) / 64 : 0;
  };
  const double designed = lookUp(FT_KERNING_UNFITTED);
  // Must choose as Advance does, so that kerning and advances add up in the same units along the
  // line.
  const double layout = FractionalAdvances() ? designed : lookUp(FT_KERNING_DEFAULT);
  return {layout, Phases() > 1 ? designed : layout};
}

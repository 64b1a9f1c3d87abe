#pragma once

#include <cstdint>
#include <memory>

#include "platform/vcl/Classes.h"
#include "src/graphics/DIBResample.h"
#include "src/graphics/DIBmp.h"

enum TDIBmpDrawMode { dmNormal, dmTransparent, dmBlend, dmAlphaBlend };

// Bits of the Rescale flags.
constexpr uint32_t rsNearest = 1;                // nearest neighbour (else super-sampling or Lanczos)
constexpr uint32_t rsNoSuperSampling = 2;        // Lanczos when shrinking too
constexpr uint32_t rsKeepFactors = 4;            // the factors as given, not the ratios of the rounded sizes
constexpr uint32_t rsConstantBorder = 0x10000;   // the images fade into zero pixels at their edges
constexpr uint32_t rsReplicateBorder = 0x20000;  // the images' edge pixels continue beyond them

// A bitmap holding a strip of equally wide images side by side (one per button state), drawn by its draw
// mode and rescaled to the display's density image by image.
class TDIBmp : public TDIB {
 public:
  using TDIB::TDIB;

  // Positive: the number of images across the bitmap; zero or negative: images of width -ILCount.
  int32_t ILCount() const { return FILCount; }
  void SetILCount(int32_t count);
  TDIBmpDrawMode DrawMode() const { return FDrawMode; }
  void SetDrawMode(TDIBmpDrawMode mode) { FDrawMode = mode; }

  // Takes a strip's count and draw mode along with its pixels.
  void Assign(const TPersistent* source) override;

  int32_t ImageCount() const;
  int32_t ImageWidth() const;
  // The rectangle of image `index`; an index of 0 or below is taken as a left edge of -index.
  TRect GetImageRect(int32_t index) const;

  // dmAlphaBlend on a 32-bit strip composites (its alpha over the destination); every other mode copies.
  void DrawTo(TDIB& dest, int32_t x, int32_t y, const TRect& sourceRect) const;
  // As DrawTo onto a device context; here the rectangle is left, top, width and height.
  void DrawToDC(Platform::TDeviceContext& dc, int32_t x, int32_t y, const TRect& leftTopWidthHeight) const;

  // From the current density to another (never below 96): the pixels rescaled by their ratio.
  void ScaleToDPI(int32_t newDPI, uint32_t flags);
  // Resamples the bitmap (a strip image by image) by the factors; flags are the rs constants.
  void Rescale(double sx, double sy, uint32_t flags);

 private:
  void Changed() {
    if (OnChange) OnChange(this);
  }

  int32_t FILCount = 1;
  TDIBmpDrawMode FDrawMode = dmNormal;
};

// A component holding one glyph strip, whose image size it offers as the default size of what shows it.
class TDIBmpList : public TComponent {
 public:
  explicit TDIBmpList(TComponent* owner);

  TDIBmp* Glyph() const { return FGlyph.get(); }
  // The glyph takes the other strip's pixels, count and draw mode.
  void SetGlyph(const TDIBmp* glyph) { FGlyph->Assign(glyph); }
  void ScaleToDPI(int32_t newDPI, uint32_t flags) { FGlyph->ScaleToDPI(newDPI, flags); }

  // Follow the glyph: its image width and its height whenever it changes and is not empty.
  int32_t DefaultWidth = 0;
  int32_t DefaultHeight = 0;

 private:
  void GlyphChanged(TObject* sender);

  std::unique_ptr<TDIBmp> FGlyph;
};

// The unit's start-up and shutdown (counted): the bitmap classes in the class registry for form resources,
// and the DSP library's resize, which Rescale uses when it is there.
namespace BmpLists {
void Initialization();
void Finalization();
// The resize primitives Rescale calls: the DSP library's after Initialization, else none.
const DIBResample::TPrimitives& ResizePrimitives();
}  // namespace BmpLists

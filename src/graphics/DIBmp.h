#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "hostlibs/dsp/AggRenderer.h"
#include "platform/core/DeviceContexts.h"
#include "platform/core/Geometry.h"
#include "platform/vcl/Classes.h"
#include "src/graphics/DIBRows.h"
#include "src/graphics/GraphicsErrors.h"

using TRect = Platform::TRect;
using TPoint = Platform::TPoint;
using TSize = Platform::TSize;

// The header the platform is given for a bitmap's pixels (40 bytes, laid out as stored in bitmap files).
struct TBitmapInfoHeader {
  uint32_t Size = 40;
  int32_t Width = 0;
  int32_t Height = 0;  // negative: rows are stored top-down
  uint16_t Planes = 1;
  uint16_t BitCount = 0;
  uint32_t Compression = 0;
  uint32_t SizeImage = 0;
  int32_t XPelsPerMeter = 0;
  int32_t YPelsPerMeter = 0;
  uint32_t ClrUsed = 0;
  uint32_t ClrImportant = 0;
};
static_assert(sizeof(TBitmapInfoHeader) == 40);

// Values of TBitmapInfoHeader::Compression.
constexpr uint32_t bcRgb = 0;
constexpr uint32_t bcRle8 = 1;
constexpr uint32_t bcRle4 = 2;
constexpr uint32_t bcBitFields = 3;

// How 16- and 32-bit pixels pack red, green and blue (red highest).
struct TDIBPixelFormat {
  uint32_t RedMask = 0, GreenMask = 0, BlueMask = 0;
  int32_t RedBits = 0, GreenBits = 0, BlueBits = 0;
  // A byte goes into its channel by these shifts: red and green to the left, blue to the right.
  int32_t RedShiftIn = 0, GreenShiftIn = 0, BlueShiftIn = 0;
  // A channel widens back to a byte by these shifts to the left.
  int32_t RedShiftOut = 0, GreenShiftOut = 0, BlueShiftOut = 0;

  static TDIBPixelFormat Make(int32_t redBits, int32_t greenBits, int32_t blueBits);
  // The top bits of each byte.
  uint32_t Pack(uint8_t red, uint8_t green, uint8_t blue) const;
  // As a DIB colour 0x00RRGGBB, each channel's high bits repeated into its low ones.
  uint32_t Unpack(uint32_t value) const;

  friend bool operator==(const TDIBPixelFormat&, const TDIBPixelFormat&) = default;
};

// The format of new stores: 8 bits per channel; 16-bit pixels without masks are 5, 5, 5.
const TDIBPixelFormat& DefaultPixelFormat(int32_t bitCount);

// Pixel memory and its description, shared by the bitmaps that were assigned from one another.
class TDIBSharedImage {
 public:
  // Rows are padded to 32 bits. MemoryOnly stores are plain memory left as it comes; the others stand for
  // the platform's bitmaps and start cleared. EOutOfResources when the memory cannot be had.
  static std::shared_ptr<TDIBSharedImage> Make(int32_t width, int32_t height, int32_t bitCount, bool memoryOnly,
                                               const TDIBPixelFormat& format);
  // The store every empty bitmap shares: MemoryOnly, no pixels.
  static const std::shared_ptr<TDIBSharedImage>& Empty();

  static int64_t StrideFor(int32_t width, int32_t bitCount);

  int32_t BitCount = 0;
  TBitmapInfoHeader Header;
  std::array<uint32_t, 3> BitFields{};  // the channel masks of 16-bit stores, after the header
  int32_t HeaderSize = 40;
  std::array<uint32_t, 256> ColourTable{};  // blue, green, red, unused per entry
  int32_t ColourCount = 0;                  // 2^BitCount up to 8 bits, else 0
  uint8_t* Bits = nullptr;
  TDIBPixelFormat PixelFormat;
  int64_t ImageSize = 0;
  int64_t Stride = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  bool PaletteChanged = false;
  bool Compressed = false;  // Bits hold run-length data as read, to be expanded before use
  bool MemoryOnly = true;

 private:
  std::unique_ptr<uint8_t[]> Memory;
};

// The drawing surface: a 32-bit (or 24-bit) bitmap whose pixels are addressed directly, with a logical
// origin, a clip rectangle, three pixel modes and the vector renderer bound to it. Colours are DIB colours
// 0xAARRGGBB with premultiplied channels; coverage and opacity run 0..256.
//
// No pixel access checks bounds: callers stay inside the clip rectangle, which lies within the bitmap.
class TDIB : public TObject {
 public:
  TDIB();
  // A new store of max(1, width) x max(1, height) pixels.
  TDIB(int32_t width, int32_t height, int32_t bitCount = 32, bool memoryOnly = false);
  // Same size, depth and kind of store as the source, its pixels copied when asked.
  TDIB(const TDIB& source, bool copyPixels);
  // Over memory the caller owns and keeps alive; the stride may be negative (rows going upwards).
  static std::unique_ptr<TDIB> CreateOnMemory(void* bits, int32_t width, int32_t height, int64_t stride,
                                              int32_t bitCount);
  ~TDIB() override;

  // Size and depth.
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  int32_t BitCount() const { return FBitCount; }
  int32_t BytesPerPixel() const { return FBytesPerPixel; }
  int64_t Stride() const { return FStride; }
  bool Empty() const { return FWidth <= 0 || FHeight <= 0; }
  bool MemoryOnly() const { return FImage->MemoryOnly; }
  bool External() const { return FExternal; }
  const TDIBPixelFormat& PixelFormat() const { return FPixelFormat; }
  TDIBSharedImage& Image() const { return *FImage; }

  // Nothing when nothing changes; empty when a side is below 1; else a new store, the pixels not kept.
  void SetSize(int32_t width, int32_t height, int32_t bitCount);
  void Clear();
  void SetWidth(int32_t width);
  void SetHeight(int32_t height);
  void SetBitCount(int32_t bitCount);
  // Shares the source's store (nil clears).
  void Assign(const TDIB* source);

  int32_t DPI() const { return FDPI; }
  void SetDPI(int32_t dpi);

  // Pixel access.
  uint8_t* ScanLine(int32_t y) const { return FOrigin + y * FStride; }
  uint8_t* PixelPtr(int32_t x, int32_t y) const { return FOrigin + y * FStride + x * FBytesPerPixel; }
  uint8_t* Bits() const { return FOrigin; }
  // The top-left pixel of the memory, whatever the origin.
  uint8_t* StoreBits() const;
  uint32_t GetPixel(int32_t x, int32_t y) const { return FGetPixel(*this, x, y); }
  void SetPixel(int32_t x, int32_t y, uint32_t colour) { FSetPixel(*this, x, y, colour); }
  void BlendPixel(int32_t x, int32_t y, uint32_t colour, int32_t coverage) {
    FBlendPixel(*this, x, y, colour, coverage);
  }
  void SetPixelClipped(int32_t x, int32_t y, uint32_t colour);

  // 0 normal, 1 add, 2 subtract (other values act as normal); kept across changes of store.
  void SetPixelMode(uint8_t mode);
  uint8_t PixelMode() const { return FPixelMode; }

  // Origin and clipping. Flags bit 0 keeps the renderer in step (transform, clip box).
  int32_t OriginX() const { return FOriginX; }
  int32_t OriginY() const { return FOriginY; }
  void MoveOrigin(int32_t dx, int32_t dy, uint32_t flags = 0);
  void SetClipRect(const TRect& rect, uint32_t flags = 0);
  void GetClipRect(TRect& rect) const { rect = FClipRect; }
  const TRect& ClipRect() const { return FClipRect; }
  bool IntersectClipRect(const TRect& rect, uint32_t flags = 0);
  bool ClipIsEmpty() const { return Platform::IsRectEmpty(FClipRect); }
  void ResetClipRect();
  bool ClipRectToClip(TRect& rect) const;
  bool RectVisible(const TRect& rect) const;
  void GetBoundsRect(TRect& rect) const { rect = {0, 0, FWidth, FHeight}; }

  // Rectangle fills, clipped; nothing for Alpha <= 0.
  void FillRect(const TRect& rect, uint32_t colour, int32_t alpha);
  void FrameRect(const TRect& rect, uint32_t colour, int32_t alpha, int32_t thickness);
  void BevelFrame(const TRect& rect, uint32_t topLeftColour, uint32_t bottomRightColour, int32_t alpha);
  void FillFramedRect(const TRect& rect, uint32_t frameColour, uint32_t fillColour, int32_t alpha, int32_t thickness);
  // Flags: bit 0 spreads the colours over one row more at each end, bit 1 eases in (t squared), bit 2 keeps
  // the dither origin as it is instead of starting it at the rectangle.
  void FillGradient(const TRect& rect, uint32_t colour1, uint32_t colour2, int32_t alpha, uint32_t flags);
  void FillPattern(const TRect& rect, uint32_t colour1, uint32_t colour2, uint32_t colour3, int32_t kind);
  void SetDitherOrigin(int32_t x, int32_t y);
  void ResetDitherOrigin() { SetDitherOrigin(0, 0); }

  // Whole-rectangle pixel operations, clipped.
  void MultiplyRect(const TRect& rect, float factor);
  void PremultiplyRect(const TRect& rect);
  void UnpremultiplyRect(const TRect& rect);
  void MakeOpaque(const TRect& rect);
  void BoxBlur(const TRect& rect, TSize maskSize, TPoint anchor);
  void TrimTransparent();

  // Transfers to another bitmap at (x, y), clipped to its clip rectangle.
  void CopyTo(TDIB& dest, int32_t x, int32_t y, const TRect& sourceRect) const;
  void CopyToXYWH(TDIB& dest, int32_t x, int32_t y, const TRect& leftTopWidthHeight) const;
  // Border holds the widths added at the left, top, right and bottom.
  void CopyBorderedTo(TDIB& dest, int32_t x, int32_t y, const TRect& sourceRect, const TRect& border,
                      bool replicate) const;
  void AlphaDrawTo(TDIB& dest, int32_t x, int32_t y, const TRect& sourceRect, int32_t alpha) const;
  void BlendTo(TDIB& dest, int32_t x, int32_t y, const TRect& sourceRect, int32_t alpha) const;

  // Transfers to a device context at its logical point (x, y).
  void DrawToDC(Platform::TDeviceContext& dc, int32_t x, int32_t y, const TRect& sourceRect) const;
  void AlphaBlendToDC(Platform::TDeviceContext& dc, int32_t x, int32_t y, const TRect& sourceRect, int32_t alpha) const;
  // The top-left part of the bitmap as large as `rect`, into `rect`.
  void Draw(Platform::TDeviceContext& dc, const TRect& rect) const;

  // The vector renderer drawing into this bitmap, made on the first request; nil without the DSP library
  // or for a bitmap that is not 32-bit.
  TAggRenderer* Agg();
  bool HasAgg() const { return FAgg != nullptr; }
  void FreeAgg();
  // The renderer's transform back to the translation by the origin.
  void ResetAggTransform();

  bool Premultiplied = true;
  uint8_t DitherX = 0;
  uint8_t DitherY = 0;
  int32_t CropLeft = 0;  // columns and rows that TrimTransparent took away
  int32_t CropTop = 0;

 private:
  using TGetPixelRoutine = uint32_t (*)(const TDIB& dib, int32_t x, int32_t y);
  using TSetPixelRoutine = void (*)(TDIB& dib, int32_t x, int32_t y, uint32_t colour);
  using TBlendPixelRoutine = void (*)(TDIB& dib, int32_t x, int32_t y, uint32_t colour, int32_t coverage);

  // Everything that follows from the store: sizes, format, origin, pixel routines, clip, renderer.
  void SetImage(std::shared_ptr<TDIBSharedImage> image);
  void UpdateOriginPointer();
  void SelectPixelRoutines();
  void AttachAgg();
  void UpdateAggClipBox();
  // The colour-table index of a pixel of 1 or 4 bits.
  uint32_t ReadIndex(int32_t x, int32_t y) const;
  void WriteIndex(int32_t x, int32_t y, uint32_t index);
  bool IsRendererTarget() const { return FBitCount == 32 && !Empty(); }

  // Row operations of the fills, on a clipped non-empty rectangle.
  void FillClipped(const TRect& rect, uint32_t colour, int32_t alpha);
  void ApplyPatternRow(uint8_t* row, size_t width, const DIBRows::TBytePattern& pattern, int32_t alpha);

  std::shared_ptr<TDIBSharedImage> FImage;
  uint8_t* FOrigin = nullptr;
  TAggRenderer* FAgg = nullptr;
  int32_t FOriginX = 0;
  int32_t FOriginY = 0;
  int32_t FBitCount = 0;
  int32_t FBytesPerPixel = 0;
  int64_t FStride = 0;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  TDIBPixelFormat FPixelFormat;
  int32_t FDPI = 96;
  uint8_t FPixelMode = 0;
  TRect FClipRect;
  bool FExternal = false;
  uint8_t* FExternalBits = nullptr;
  TGetPixelRoutine FGetPixel = nullptr;
  TSetPixelRoutine FSetPixel = nullptr;
  TBlendPixelRoutine FBlendPixel = nullptr;

  friend struct TDIBPixelRoutines;
};

// Temporary layers for paint code, from a pool, so that painting does not make bitmap objects per frame.
// The bitmap is 32-bit, at least width x height, clipped to (0, 0, width, height); it stays the pool's.
TDIB* GetScratchDIB(int32_t width, int32_t height, bool memoryOnly);
void ReleaseScratchDIB(TDIB* dib);

// The unit's start-up and shutdown (counted): the DSP library's renderer factory and the scratch pool.
namespace DIBmp {
void Initialization();
void Finalization();
}  // namespace DIBmp

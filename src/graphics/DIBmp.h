#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "hostlibs/dsp/AggRenderer.h"
#include "platform/core/ComStream.h"
#include "platform/core/DeviceContexts.h"
#include "platform/core/Geometry.h"
#include "platform/vcl/Classes.h"
#include "src/graphics/DIBRows.h"
#include "src/graphics/GraphicsErrors.h"
#include "src/graphics/PaletteManager.h"

struct TClassInfo;

// A rectangle with fractional edges, in logical coordinates.
struct TRectF {
  float Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// The header the platform is given for a bitmap's pixels (40 bytes, laid out as stored in bitmap files).
struct TDIBHeader {
  uint32_t Size = 40;
  int32_t Width = 0;
  int32_t Height = 0;  // negative: rows are stored top-down
  uint16_t Planes = 1;
  uint16_t BitCount = 0;
  uint32_t Compression = 0;
  uint32_t ImageSize = 0;
  int32_t XPixelsPerMetre = 0;
  int32_t YPixelsPerMetre = 0;
  uint32_t ColoursUsed = 0;
  uint32_t ColoursImportant = 0;
};
static_assert(sizeof(TDIBHeader) == 40);

// Values of TDIBHeader::Compression.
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
  // A channel's distance below the top of a byte: 8 - its bits.
  int32_t RedShiftOut = 0, GreenShiftOut = 0, BlueShiftOut = 0;

  static TDIBPixelFormat Make(int32_t redBits, int32_t greenBits, int32_t blueBits);
  // The top bits of each byte.
  uint32_t Pack(uint8_t red, uint8_t green, uint8_t blue) const;
  // As a DIB colour 0x00RRGGBB, each channel widened to a byte as every reader widens it (WidenToByte).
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
  TDIBHeader Header;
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

class TQuickFont;
struct TRectD;

// How SetPixel and BlendPixel combine a colour c with a pixel p, byte by byte (coverage a of 256); every fill
// and shape writes through them, so the mode applies to all drawing. Kept across changes of store.
enum class TPixelMode : uint8_t {
  Normal = 0,    // p = c; blended p + ((c - p) * a) >> 8, clamped
  Add = 1,       // p = min(255, p + c); blended p + ((c * a) >> 8), at most 255
  Subtract = 2,  // p = max(0, p - c); blended p - ((c * a) >> 8), at least 0
};

// Flags of MoveOrigin: the renderer's transform becomes the translation by the new origin.
constexpr uint32_t omResetAggTransform = 1;
// Flags of SetClipRect and IntersectClipRect: the renderer's clip box follows the clip rectangle.
constexpr uint32_t cfSetAggClipBox = 1;

// Flags of FillGradient.
constexpr uint32_t fgBeyondEnds = 1;        // the colours lie one row beyond each end of the rectangle
constexpr uint32_t fgEaseIn = 2;            // t squared
constexpr uint32_t fgKeepDitherOrigin = 4;  // the dither keeps its origin instead of starting at the rectangle

// Kinds of FillPattern: four-pixel stripes through colours 1, 2, 3, 2, or a checkerboard of colours 1 and 2.
constexpr int32_t pkChecker = 0;
constexpr int32_t pkDiagonalDown = 1;
constexpr int32_t pkDiagonalUp = 2;
constexpr int32_t pkColumns = 3;
constexpr int32_t pkRows = 4;

// The caps of LineF: how far each end is pulled inwards, in 255ths of the radius (at most half the length).
// The first end's amount is bits 8..15, the second's bits 24..31.
constexpr uint32_t LineCaps(uint8_t firstEnd, uint8_t secondEnd) {
  return uint32_t{firstEnd} << 8 | uint32_t{secondEnd} << 24;
}

// Flags of AngularRingF, in the order they shape its angular term a.
constexpr uint32_t arLinearWave = 1;    // the triangle wave as it is, not squared
constexpr uint32_t arSquared = 2;       // a squared, after the negative bias has cut it
constexpr uint32_t arHump = 4;          // a folded into (a - 2)^2 * a^2
constexpr uint32_t arFadeToCentre = 8;  // a * (1 - (1 - d / outerR)^2)
constexpr uint32_t arRipples = 16;      // a lessened by radial ripples of rippleFreq and rippleDepth
constexpr uint32_t arHorizontal = 32;   // no lobes: (2 / pi) atan((dx / dy)^2), bright towards the horizontal axis

// Flags of the renderer's gradient tables (AggSetGradient and its kin).
constexpr uint32_t gtHump = 1;         // the curve v folded into (v - 2)^2 * v^2
constexpr uint32_t gtExponential = 2;  // a shape other than 0 bends the curve exponentially

// The corners of a rectangle that are rounded: a set of corners, combined with |.
class TCorners {
 public:
  static const TCorners None, TopLeft, TopRight, BottomLeft, BottomRight, All;

  constexpr bool Contains(TCorners corners) const { return (FBits & corners.FBits) == corners.FBits; }
  friend constexpr TCorners operator|(TCorners a, TCorners b) { return TCorners(a.FBits | b.FBits); }
  friend constexpr bool operator==(TCorners, TCorners) = default;

 private:
  constexpr explicit TCorners(uint32_t bits) : FBits(static_cast<uint8_t>(bits)) {}
  uint8_t FBits;
};
inline constexpr TCorners TCorners::None{0}, TCorners::TopLeft{1}, TCorners::TopRight{2}, TCorners::BottomLeft{4},
    TCorners::BottomRight{8}, TCorners::All{15};

// The drawing surface: a 32-bit (or 24-bit) bitmap whose pixels are addressed directly, with a logical
// origin, a clip rectangle, three pixel modes and the vector renderer bound to it. Colours are DIB colours
// 0xAARRGGBB with premultiplied channels; coverage and opacity run 0..256.
//
// No pixel access checks bounds: callers stay inside the clip rectangle, which lies within the bitmap.
class TDIB : public TPersistent {
 public:
  // The platform's geometry, as the bitmap's operations and their callers speak of it.
  using TRect = Platform::TRect;
  using TPoint = Platform::TPoint;
  using TSize = Platform::TSize;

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
  // Shares the source's store when it is a bitmap (null clears).
  void Assign(const TPersistent* source) override;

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

  // Kept across changes of store; a value outside the enumeration acts as Normal.
  void SetPixelMode(TPixelMode mode);
  TPixelMode PixelMode() const { return FPixelMode; }

  // Origin and clipping. The flags (omResetAggTransform, cfSetAggClipBox) keep the renderer in step.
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
  // A vertical gradient from colour 1 to colour 2, dithered; flags are the fg constants.
  void FillGradient(const TRect& rect, uint32_t colour1, uint32_t colour2, int32_t alpha, uint32_t flags);
  // Kind is one of the pk constants; the pattern's phase is the dither origin.
  void FillPattern(const TRect& rect, uint32_t colour1, uint32_t colour2, uint32_t colour3, int32_t kind);
  void SetDitherOrigin(int32_t x, int32_t y);
  void ResetDitherOrigin() { SetDitherOrigin(0, 0); }

  // Anti-aliased shapes. Coordinates address pixels at their integer positions (painters pass centres less
  // 0.5); every pixel goes through the pixel routines, so the pixel mode applies. Opacity 1 is full.
  // Curve picks one of the four coverage curves for the fractional edges.
  void FillRectF(const TRectF& rect, uint32_t colour, int32_t alpha, int32_t curve);
  // A capsule of half-width `radius`, its ends pulled inwards by the caps (LineCaps).
  void LineF(float x1, float y1, float x2, float y2, float radius, uint32_t colour, uint32_t caps, float opacity);
  // A disc (inner radius up to 1) or a ring, opaque from innerR to outerR - 1.
  void RingF(float cx, float cy, float innerR, float outerR, uint32_t colour, float opacity);
  // A disc (inner radius 0) or ring whose coverage follows the angle about the centre: `lobes` triangle
  // waves per turn starting at `angle`, shaped by the flags (the ar constants) and by the bias (negative
  // cuts the low part away, positive lifts everything).
  void AngularRingF(float cx, float cy, float innerR, float outerR, uint32_t colour, float opacity, int32_t lobes,
                    uint32_t flags, float angle, float rippleFreq, float rippleDepth, float bias);
  // An exponential glow from innerR (full) to outerR (none); the larger the falloff, the faster it fades.
  void GlowRingF(float cx, float cy, float innerR, float outerR, uint32_t colour, float opacity, float falloff);
  // Coverage rising from innerR to the outer edge, steeply (t^4) when asked.
  void VignetteF(float cx, float cy, float innerR, float outerR, uint32_t colour, float opacity, bool steep);
  // A soft spot of `radius` across and radius * aspect up and down, fading linearly or exponentially.
  void SoftEllipseF(float cx, float cy, float radius, float aspect, uint32_t colour, float opacity, float falloff);

  // Rectangles with corners of radius min(radius, smaller side / 2): the corners in `rounded` are rounded,
  // the others square.
  void FillRoundRect(const TRect& rect, int32_t radius, uint32_t colour, int32_t alpha, TCorners rounded);
  void FillRoundRectGradient(const TRect& rect, int32_t radius, uint32_t topColour, uint32_t bottomColour,
                             int32_t alpha, TCorners rounded);
  void FrameRoundRect(const TRect& rect, int32_t radius, int32_t thickness, uint32_t colour, int32_t alpha,
                      TCorners rounded);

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
  // At constant opacity (alpha limited to 255; nothing for 0 or less) from a 24- or 32-bit bitmap: onto the
  // same depth d = (s * alpha + d * (255 - alpha)) / 255 per byte; onto any other depth the platform's alpha
  // blend, covering by the source's own alpha when it is 32-bit, stored at the destination's depth.
  void BlendTo(TDIB& dest, int32_t x, int32_t y, const TRect& sourceRect, int32_t alpha) const;

  // The bitmap's own device context over its pixels, made on the first request: device (0, 0) is the
  // store's top-left pixel whatever the drawing origin, and drawing through it reaches the whole bitmap (the
  // clip rectangle plays no part). Its window origin and clip region stay as they are set from one request
  // to the next. When the bitmap takes another store the context follows it there with both kept, as a new
  // context (its handle changes with the store); when the store becomes empty or not 32-bit the context
  // goes. Each request first gives the bitmap its own copy of a store it shares with another bitmap
  // (origin, clip and pixels as they were), so that drawing through the context changes this bitmap
  // alone. Null for an empty bitmap or one that is not 32-bit.
  Platform::TDeviceContext* DC();
  bool HasDC() const { return FDC != nullptr; }

  // Transfers to a device context at its logical point (x, y).
  void DrawToDC(Platform::TDeviceContext& dc, int32_t x, int32_t y, const TRect& sourceRect) const;
  void AlphaBlendToDC(Platform::TDeviceContext& dc, int32_t x, int32_t y, const TRect& sourceRect, int32_t alpha) const;
  // The top-left part of the bitmap as large as `rect`, into `rect`.
  void Draw(Platform::TDeviceContext& dc, const TRect& rect) const;

  // The vector renderer drawing into this bitmap, made on the first request; null without the DSP library
  // or for a bitmap that is not 32-bit.
  TAggRenderer* Agg();
  bool HasAgg() const { return FAgg != nullptr; }
  void FreeAgg();
  // The renderer's transform back to the translation by the origin.
  void ResetAggTransform();
  // Scale or turn what follows about the logical point (cx, cy), then move it by (dx, dy).
  void AggScaleAround(double cx, double cy, double sx, double sy, double dx, double dy);
  void AggRotateAround(double cx, double cy, double angle, double dx, double dy);
  // A ring of radius r with a rim of the given width around it: the rim with the fill gradient and the
  // face inside with the second gradient (or the fill colour).
  void AggRing(double cx, double cy, double r, double rimWidth);
  // The renderer's gradient table `kind` from colour 1 to colour 2 along a curve: shape 0 is straight,
  // positive shapes bend towards the start, negative ones towards the end; flags are the gt constants.
  void AggSetGradient(uint32_t colour1, uint32_t colour2, float shape, uint32_t flags, int32_t kind);
  // Entries 0 to split - 1 from colour 1 to colour 2, the rest from colour 2 to colour 3.
  void AggSetGradient3(uint32_t colour1, uint32_t colour2, uint32_t colour3, int32_t split, float shape1, float shape2,
                       uint32_t flags, int32_t kind);
  // The colour brightened from `from` to `to` (added to blue, green and red), alpha kept.
  void AggSetAngleGradient(uint32_t colour, float from, float to, float shape, uint32_t flags, int32_t kind);
  // The same over entries split to 255 with the exponential bend (gtExponential); the entries before repeat
  // entry split.
  void AggSetAngleGradientFrom(uint32_t colour, float from, float to, int32_t split, float shape, int32_t kind);

  // Called whenever the bitmap takes another store (size, depth, assignment, clearing).
  TNotifyEvent OnChange;
  bool Premultiplied = true;
  uint8_t DitherX = 0;
  uint8_t DitherY = 0;
  int32_t CropLeft = 0;  // columns and rows that TrimTransparent took away
  int32_t CropTop = 0;

  // Text
  // Draws the text laid out in `rect` (logical coordinates, moved down by the font's YOffset), clipped to
  // the clip rectangle and, with qfClipToRect, to the rectangle rounded. With a measuring flag
  // (qfMeasureLayout the layout box, qfMeasureInk the drawn pixels' box) the text's box comes back in
  // `rect`. Nothing happens for Alpha <= 0 without a measuring flag; nothing is drawn into a bitmap that is
  // not 32-bit. Without the font-cache library nothing is drawn and a measurement comes back empty, at the
  // rectangle's top-left.
  void TextOutF(TQuickFont& font, const std::u16string& text, TRectD& rect, uint32_t flags, uint32_t colour,
                int32_t alpha);
  // The same with integer edges; a measured box comes back rounded.
  void TextOut(TQuickFont& font, const std::u16string& text, TRect& rect, uint32_t flags, uint32_t colour,
               int32_t alpha);

  // Files: the bitmap stream (header, colour table, pixels) that form resources and the clipboard carry,
  // bitmap, PNG and TGA files, and the platform palette of bitmaps with a colour table.
  //
  // Readers raise EInvalidGraphic "DIB is invalid" for data that is no bitmap and EReadError for data that
  // ends too soon; what they read replaces the store and signals a change.
  void ReadData(std::span<const uint8_t> data);
  // Header, colour table and rows as stored (top-down); nothing for an empty bitmap.
  std::vector<uint8_t> WriteData() const;
  // The bitmap file form: the file header, then the stream. Loading reads what the headers and the rows take,
  // as LoadFromFile does, and leaves the stream just after them; a stream without a single byte loads
  // nothing.
  void LoadFromStream(Platform::IStream* stream);
  void SaveToStream(Platform::IStream* stream) const;
  // By extension: ".BMP" and ".DIB" bitmap files, ".PNG" and ".TGA"; anything else is invalid. Saving
  // writes a PNG file for ".PNG" (pngOptions: PngNoCompression) and a bitmap file for anything else.
  void LoadFromFile(const std::u16string& name);
  void SaveToFile(const std::u16string& name, uint32_t pngOptions = 0) const;
  // The device-independent bitmap format of the clipboard: the stream in a zero-initialised memory block,
  // which may be longer than the stream.
  std::vector<uint8_t> SaveToClipboardFormat() const;
  void LoadFromClipboardFormat(std::span<const uint8_t> memory);
  // Adds the binary property "DIB", read with ReadData and written with WriteData, to a class's table.
  static void DefineProperties(TClassInfo& info);
  // The palette of the colour table, from the process's palette cache; the bitmap holds it until it asks
  // for the palette of another table or is freed. 0 for a bitmap without a colour table.
  TPaletteHandle GetPalette();
  // Takes the palette's entries into the colour table (a shared store is copied first) and deletes it.
  void SetPalette(TPaletteHandle palette);

 protected:
  // Takes over a store made elsewhere (read, converted, resampled) as if it had been assigned.
  void TakeImage(std::shared_ptr<TDIBSharedImage> image) { SetImage(std::move(image)); }

 private:
  // The palette GetPalette handed out last.
  TPaletteLease FPaletteLease;

  using TGetPixelRoutine = uint32_t (*)(const TDIB& dib, int32_t x, int32_t y);
  using TSetPixelRoutine = void (*)(TDIB& dib, int32_t x, int32_t y, uint32_t colour);
  using TBlendPixelRoutine = void (*)(TDIB& dib, int32_t x, int32_t y, uint32_t colour, int32_t coverage);

  // Everything that follows from the store: sizes, format, origin, pixel routines, clip, renderer.
  void SetImage(std::shared_ptr<TDIBSharedImage> image);
  void UpdateOriginPointer();
  void SelectPixelRoutines();
  void AttachAgg();
  // The renderer's buffer and clip box on the store's pixels; its transform stays.
  void PointAggAtStore();
  void UpdateAggClipBox();
  bool CanHaveDC() const { return FBitCount == 32 && !Empty(); }
  // The device context over the new store, window origin and clip region kept (DIBmp_DeviceContext.cpp).
  void FollowStoreWithDC();
  // A copy of a store another bitmap shares, taken over with nothing else changed.
  void OwnStore();
  // The colour-table index of a pixel of 1 or 4 bits.
  uint32_t ReadIndex(int32_t x, int32_t y) const;
  void WriteIndex(int32_t x, int32_t y, uint32_t index);
  // Whether the rectangle (logical, inside the bitmap) covers whole rows stored without padding between them.
  bool SpansWholeRows(const TRect& rect) const {
    return rect.Left == -FOriginX && rect.Right == FWidth - FOriginX && FStride == int64_t{FWidth} * FBytesPerPixel;
  }
  bool IsRendererTarget() const { return FBitCount == 32 && !Empty(); }

  // Adds min(255, coverage) to every byte of the pixel, saturating: the add mode's bright shapes.
  void AddToPixel(int32_t x, int32_t y, int32_t coverage);

  // Draws with the clip rectangle narrowed to `square`, then puts it back.
  template <typename TDraw>
  void WithinCorner(const TRect& square, TDraw draw) {
    const TRect saved = FClipRect;
    if (IntersectClipRect(square)) draw();
    SetClipRect(saved);
  }

  // The box of a round shape over these extents (right and bottom exclusive), clipped.
  TRect ShapeBox(float left, float top, float right, float bottom) const;
  void RingPerPixel(const TRect& box, float cx, float cy, float innerR, float outerR, uint32_t colour, float opacity);
  void RingSpans(const TRect& box, float cx, float cy, float innerR, float outerR, uint32_t colour, float opacity);

  // BlendTo onto a bitmap of another depth, clipped: its part at `at` and the source rectangle.
  void BlendAcrossDepths(TDIB& dest, TPoint at, const TRect& source, uint8_t alpha) const;

  // Row operations of the fills, on a clipped non-empty rectangle.
  void FillClipped(const TRect& rect, uint32_t colour, int32_t alpha);
  void ApplyPatternRow(uint8_t* row, size_t width, const DIBRows::TBytePattern& pattern, int32_t alpha);

  std::shared_ptr<TDIBSharedImage> FImage;
  uint8_t* FOrigin = nullptr;
  TAggRenderer* FAgg = nullptr;
  std::unique_ptr<Platform::TDeviceContext> FDC;
  int32_t FOriginX = 0;
  int32_t FOriginY = 0;
  int32_t FBitCount = 0;
  int32_t FBytesPerPixel = 0;
  int64_t FStride = 0;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  TDIBPixelFormat FPixelFormat;
  int32_t FDPI = 96;
  TPixelMode FPixelMode = TPixelMode::Normal;
  TRect FClipRect;
  bool FExternal = false;
  uint8_t* FExternalBits = nullptr;
  TGetPixelRoutine FGetPixel = nullptr;
  TSetPixelRoutine FSetPixel = nullptr;
  TBlendPixelRoutine FBlendPixel = nullptr;

  friend struct TDIBPixelRoutines;
};

// The four coverage curves that map a linear edge coverage 0..256 to a perceptually even one: entry j of
// curve k is Round(256 * (j / 256)^p) with p = 1, 5/6, 2/3, 1/2.
const std::array<int32_t, 257>& CoverageCurve(int32_t curve);

// Temporary layers for paint code, from a pool, so that painting does not make bitmap objects per frame.
// The bitmap is 32-bit, at least width x height, clipped to (0, 0, width, height); it stays the pool's.
TDIB* GetScratchDIB(int32_t width, int32_t height, bool memoryOnly);
void ReleaseScratchDIB(TDIB* dib);
// Frees the pool's bitmaps that are not taken, so that later requests get bitmaps of the sizes they ask
// for (after a change of display density, say); taken ones stay the pool's until they are given back.
void FreeScratchDIBs();

// The unit's start-up and shutdown (counted): the coverage curves, the DSP library (its renderer factory and
// the row primitives the shapes bind) and the scratch pool.
namespace DIBmp {
void Initialization();
void Finalization();
}  // namespace DIBmp

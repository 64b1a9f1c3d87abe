/*
 * Ties a drawing bitmap to the pixel memory behind it and keeps its derived state in step. A new
 * store enters through SetImage, which copies the store's geometry into the bitmap and then
 * refreshes the origin pointer, pixel routines, clip rectangle, renderer and device context.
 * Bitmaps assigned from one another hold the same store, while a bitmap over a caller's memory
 * keeps the empty store and points at that memory instead. Clip rectangles are in logical
 * coordinates, and the renderer is given store coordinates. A pool of reusable 32-bit bitmaps is
 * built on top, with its free members marked through their clip rectangles.
 */
#include "src/graphics/DIBmp.h"

#include <limits>
#include <new>
#include <utility>
#include <vector>

#include "platform/core/Platform.h"
#include "platform/vcl/UnitLifetime.h"
#include "src/graphics/DIBStores.h"
#include "src/graphics/DecodedImage.h"
#include "src/graphics/DspRows.h"
#include "src/support/DspLibrary.h"

using Platform::TRect;

namespace {

// Larger stores are refused rather than attempted: no bitmap of the system comes near this.
constexpr int64_t MaxImageBytes = int64_t{1} << 31;

bool IsStoreBitCount(int32_t bitCount) {
  return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32;
}

}  // namespace

// ---- pixel format ----

TDIBPixelFormat TDIBPixelFormat::Make(int32_t redBits, int32_t greenBits, int32_t blueBits) {
  TDIBPixelFormat format;
  format.RedBits = redBits;
  format.GreenBits = greenBits;
  format.BlueBits = blueBits;
  format.BlueMask = (1u << blueBits) - 1;
  format.GreenMask = ((1u << greenBits) - 1) << blueBits;
  format.RedMask = ((1u << redBits) - 1) << (greenBits + blueBits);
  // For 5-6-5 the masks are 0xF800, 0x07E0 and 0x001F, and the shifts in are 8, 3 and 3. Pack then
  // turns red 255, green 128, blue 8 into 0xF800 | 0x0400 | 0x0001 = 0xFC01.
  format.RedShiftIn = redBits + greenBits + blueBits - 8;
  format.GreenShiftIn = greenBits + blueBits - 8;
  format.BlueShiftIn = 8 - blueBits;
  format.RedShiftOut = 8 - redBits;
  format.GreenShiftOut = 8 - greenBits;
  format.BlueShiftOut = 8 - blueBits;
  return format;
}

uint32_t TDIBPixelFormat::Pack(uint8_t red, uint8_t green, uint8_t blue) const {
  return ((uint32_t{red} << RedShiftIn) & RedMask) | ((uint32_t{green} << GreenShiftIn) & GreenMask) |
         ((uint32_t{blue} >> BlueShiftIn) & BlueMask);
}

uint32_t TDIBPixelFormat::Unpack(uint32_t value) const {
  const auto widen = [](uint32_t channel, int32_t bits) { return WidenToByte(channel, static_cast<uint8_t>(bits)); };
  const uint32_t red = widen((value & RedMask) >> (GreenBits + BlueBits), RedBits);
  const uint32_t green = widen((value & GreenMask) >> BlueBits, GreenBits);
  const uint32_t blue = widen(value & BlueMask, BlueBits);
  return (red << 16) | (green << 8) | blue;
}

const TDIBPixelFormat& DefaultPixelFormat(int32_t bitCount) {
  static const TDIBPixelFormat eightBits = TDIBPixelFormat::Make(8, 8, 8);
  static const TDIBPixelFormat fiveBits = TDIBPixelFormat::Make(5, 5, 5);
  return bitCount == 16 ? fiveBits : eightBits;
}

// ---- stores ----

int64_t TDIBSharedImage::StrideFor(int32_t width, int32_t bitCount) {
  // Rounds the row's bits up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, which take 3
  // words or 12 bytes. The width is widened first so that the product is not cut to 32 bits.
  return (int64_t{width} * bitCount + 31) / 32 * 4;
}

std::shared_ptr<TDIBSharedImage> TDIBSharedImage::Make(int32_t width, int32_t height, int32_t bitCount, bool memoryOnly,
                                                       const TDIBPixelFormat& format) {
  if (!IsStoreBitCount(bitCount) || width < 1 || height < 1) throw EInvalidGraphic(SInvalidDIB);
  auto image = std::make_shared<TDIBSharedImage>();
  image->BitCount = bitCount;
  image->Width = width;
  image->Height = height;
  image->Stride = StrideFor(width, bitCount);
  image->ImageSize = image->Stride * height;
  // Checked before anything is allocated: 40000 x 20000 pixels at 32 bits need 3,200,000,000 bytes
  // and are refused. The limit also lets the size fit the header's 32-bit ImageSize field.
  if (image->ImageSize > MaxImageBytes) throw EOutOfResources(SDIBCannotBeMade);
  try {
    // Plain new leaves the bytes uninitialised, whereas make_unique zeroes them. Code that reads a
    // memory-only store has to write it first, as ClearedStore does.
    image->Memory = memoryOnly ? std::unique_ptr<uint8_t[]>(new uint8_t[static_cast<size_t>(image->ImageSize)])
                               : std::make_unique<uint8_t[]>(static_cast<size_t>(image->ImageSize));
  } catch (const std::bad_alloc&) {
    throw EOutOfResources(SDIBCannotBeMade);
  }
  image->Bits = image->Memory.get();
  image->MemoryOnly = memoryOnly;
  image->PixelFormat = format;
  image->ColourCount = bitCount <= 8 ? 1 << bitCount : 0;
  image->Header.Width = width;
  image->Header.Height = -height;
  image->Header.BitCount = static_cast<uint16_t>(bitCount);
  image->Header.ImageSize = static_cast<uint32_t>(image->ImageSize);
  image->Header.ColoursUsed = static_cast<uint32_t>(image->ColourCount);
  if (bitCount == 16) {
    image->Header.Compression = bcBitFields;
    image->BitFields = {format.RedMask, format.GreenMask, format.BlueMask};
    image->HeaderSize = 40 + 12;
  }
  return image;
}

const std::shared_ptr<TDIBSharedImage>& TDIBSharedImage::Empty() {
  // One instance serves all empty bitmaps and those made by CreateOnMemory, so a write to its
  // colour table would show through each of them.
  static const std::shared_ptr<TDIBSharedImage> empty = std::make_shared<TDIBSharedImage>();
  return empty;
}

// ---- construction and size ----

TDIB::TDIB() { SetImage(TDIBSharedImage::Empty()); }

TDIB::TDIB(int32_t width, int32_t height, int32_t bitCount, bool memoryOnly) {
  SetImage(TDIBSharedImage::Make(std::max(1, width), std::max(1, height), bitCount, memoryOnly,
                                 DefaultPixelFormat(bitCount)));
}

TDIB::TDIB(const TDIB& source, bool copyPixels) {
  if (source.Empty()) {
    SetImage(TDIBSharedImage::Empty());
    return;
  }
  SetImage(TDIBSharedImage::Make(source.FWidth, source.FHeight, source.FBitCount, source.MemoryOnly(),
                                 DefaultPixelFormat(source.FBitCount)));
  if (copyPixels)
    source.CopyTo(
        *this, 0, 0,
        {-source.FOriginX, -source.FOriginY, source.FWidth - source.FOriginX, source.FHeight - source.FOriginY});
}

std::unique_ptr<TDIB> TDIB::CreateOnMemory(void* bits, int32_t width, int32_t height, int64_t stride,
                                           int32_t bitCount) {
  if (!bits || width < 1 || height < 1 || !IsStoreBitCount(bitCount)) throw EInvalidGraphic(SInvalidDIB);
  auto dib = std::make_unique<TDIB>();
  dib->FExternal = true;
  dib->FExternalBits = static_cast<uint8_t*>(bits);
  dib->FWidth = width;
  dib->FHeight = height;
  dib->FStride = stride;
  dib->FBitCount = bitCount;
  dib->FBytesPerPixel = bitCount / 8;
  dib->FPixelFormat = DefaultPixelFormat(bitCount);
  // These are the steps of SetImage that apply to foreign memory. They come after the assignments
  // because the origin pointer depends on FExternal, the stride and the pixel size.
  dib->UpdateOriginPointer();
  dib->SelectPixelRoutines();
  dib->ResetClipRect();
  return dib;
}

TDIB::~TDIB() { FreeAgg(); }

void TDIB::SetImage(std::shared_ptr<TDIBSharedImage> image) {
  FImage = std::move(image);
  FExternal = false;
  FExternalBits = nullptr;
  FWidth = FImage->Width;
  FHeight = FImage->Height;
  FStride = FImage->Stride;
  FBitCount = FImage->BitCount;
  FBytesPerPixel = FBitCount / 8;
  FPixelFormat = FImage->PixelFormat;
  UpdateOriginPointer();
  SelectPixelRoutines();
  ResetClipRect();
  // The renderer is attached after the clip rectangle is reset, because attaching sends it that
  // rectangle. OnChange comes last, so a handler sees the bitmap with its new state complete.
  AttachAgg();
  FollowStoreWithDC();
  if (OnChange) OnChange(this);
}

uint8_t* TDIB::StoreBits() const { return FExternal ? FExternalBits : FImage->Bits; }

void TDIB::UpdateOriginPointer() {
  uint8_t* bits = StoreBits();
  // Points at logical (0, 0), so pixel access adds only x and y. With origin (2, 3), a stride of
  // 40 and 4 bytes per pixel it lies 3 * 40 + 2 * 4 = 128 bytes into the store. At 1 and 4 bits
  // FBytesPerPixel is 0 and the pointer stays at the row's start.
  FOrigin = bits ? bits + FOriginY * FStride + FOriginX * FBytesPerPixel : nullptr;
}

void TDIB::SetSize(int32_t width, int32_t height, int32_t bitCount) {
  // A matching size is not enough to keep the store: one with a special pixel format, such as
  // 5-6-5, is replaced by one with the default format, and external memory by a store of the
  // bitmap's own.
  if (width == FWidth && height == FHeight && bitCount == FBitCount && !FExternal &&
      FPixelFormat == DefaultPixelFormat(bitCount))
    return;
  if (width < 1 || height < 1) {
    Clear();
    return;
  }
  // The kind of memory carries over from the current store. An empty bitmap holds the shared empty
  // store, which is memory-only, so sizing it gives a memory-only store.
  auto image = TDIBSharedImage::Make(width, height, bitCount, FImage->MemoryOnly, DefaultPixelFormat(bitCount));
  image->ColourTable = FImage->ColourTable;
  SetImage(std::move(image));
}

void TDIB::Clear() { SetImage(TDIBSharedImage::Empty()); }

void TDIB::SetWidth(int32_t width) {
  if (width <= 0) return Clear();
  if (Empty()) return SetSize(width, std::max(1, FHeight), 8);
  SetSize(width, FHeight, FBitCount);
}

void TDIB::SetHeight(int32_t height) {
  if (height <= 0) return Clear();
  if (Empty()) return SetSize(std::max(1, FWidth), height, 8);
  SetSize(FWidth, height, FBitCount);
}

void TDIB::SetBitCount(int32_t bitCount) {
  if (bitCount <= 0) return Clear();
  // An empty bitmap has no sides to size, so this ends in Clear: it stays empty and the requested
  // depth is not remembered.
  if (Empty()) return SetSize(FWidth, FHeight, bitCount);
  if (bitCount == FBitCount) return;
  SetImage(DIBStores::ConvertedStore(*this, bitCount));
}

void TDIB::Assign(const TPersistent* source) {
  if (!source) return Clear();
  const auto* bitmap = dynamic_cast<const TDIB*>(source);
  if (!bitmap) return TPersistent::Assign(source);
  if (bitmap == this) return;
  FDPI = bitmap->FDPI;
  if (bitmap->FExternal) {
    // External memory belongs to its caller and may go away, so its pixels are copied into a real
    // store. The shared pointer keeps that store alive after the temporary bitmap is destroyed.
    TDIB copy(*bitmap, true);
    SetImage(copy.FImage);
  } else {
    SetImage(bitmap->FImage);
  }
}

void TDIB::SetDPI(int32_t dpi) { FDPI = std::max(96, dpi); }

void TDIB::SetPixelClipped(int32_t x, int32_t y, uint32_t colour) {
  if (Platform::PtInRect(FClipRect, {x, y})) SetPixel(x, y, colour);
}

void TDIB::SetPixelMode(TPixelMode mode) {
  FPixelMode = mode;
  SelectPixelRoutines();
}

// ---- origin and clipping ----

void TDIB::MoveOrigin(int32_t dx, int32_t dy, uint32_t flags) {
  FOriginX += dx;
  FOriginY += dy;
  UpdateOriginPointer();
  // Moving the origin by 10 moves the logical clip rectangle by -10, so it covers the same stored
  // pixels. The renderer's clip box is in store coordinates and needs no update; its translation
  // does, which is what the flag is for.
  FClipRect = Platform::OffsetRect(FClipRect, -dx, -dy);
  if (flags & omResetAggTransform) ResetAggTransform();
}

void TDIB::SetClipRect(const TRect& rect, uint32_t flags) {
  FClipRect = rect;
  if (flags & cfSetAggClipBox) UpdateAggClipBox();
}

bool TDIB::IntersectClipRect(const TRect& rect, uint32_t flags) {
  SetClipRect(Platform::IntersectRect(FClipRect, rect), flags);
  return !ClipIsEmpty();
}

void TDIB::ResetClipRect() {
  FClipRect = {-FOriginX, -FOriginY, FWidth - FOriginX, FHeight - FOriginY};
  UpdateAggClipBox();
}

bool TDIB::ClipRectToClip(TRect& rect) const {
  rect = Platform::IntersectRect(rect, FClipRect);
  return !Platform::IsRectEmpty(rect);
}

bool TDIB::RectVisible(const TRect& rect) const {
  return !Platform::IsRectEmpty(Platform::IntersectRect(rect, FClipRect));
}

// ---- the renderer ----

namespace {

// The renderer draws at half its scale beyond 144 pixels per inch: what it draws stays as fine as at 144.
int32_t DisplayPixelsPerInch() {
  return Platform::PlatformStarted() ? Platform::CurrentBackend().ScreenPixelsPerInch() : 96;
}

}  // namespace

TAggRenderer* TDIB::Agg() {
  if (FAgg || !IsRendererTarget()) return FAgg;
  FAgg = DspLibrary::CreateAggRenderer(this);
  if (!FAgg) return nullptr;
  AttachAgg();
  const int32_t ppi = DisplayPixelsPerInch();
  // The factor falls as density rises: 1.5 at 192 pixels per inch and 1 at 288.
  if (ppi > 144) FAgg->Operations->SetScale(FAgg, 288.0 / ppi);
  return FAgg;
}

void TDIB::FreeAgg() {
  if (FAgg) FAgg->Operations->Release(FAgg);
  FAgg = nullptr;
}

void TDIB::AttachAgg() {
  if (!FAgg) return;
  if (!IsRendererTarget()) return FreeAgg();
  PointAggAtStore();
  ResetAggTransform();
}

void TDIB::PointAggAtStore() {
  if (!FAgg) return;
  // The renderer gets the store's first pixel, not FOrigin, because the drawing origin reaches it
  // as a translation in ResetAggTransform. Passing FOrigin would apply the origin twice.
  FAgg->Operations->Attach(FAgg, StoreBits(), FWidth, FHeight, static_cast<int32_t>(FStride));
  UpdateAggClipBox();
}

void TDIB::UpdateAggClipBox() {
  if (!FAgg) return;
  const TRect box = Platform::OffsetRect(FClipRect, FOriginX, FOriginY);
  FAgg->Operations->ClipBox(FAgg, box.Left, box.Top, box.Right, box.Bottom);
}

void TDIB::ResetAggTransform() {
  if (!FAgg) return;
  FAgg->Operations->ResetTransform(FAgg);
  FAgg->Operations->Translate(FAgg, FOriginX, FOriginY);
}

// ---- scratch bitmaps ----

namespace {

// A pooled bitmap is free while its clip rectangle's left edge holds this value. Resetting or
// replacing the clip rectangle of a released bitmap would therefore make it count as taken.
constexpr int32_t FreeMark = std::numeric_limits<int32_t>::max();

std::vector<std::unique_ptr<TDIB>>& ScratchPool() {
  // The vector holds pointers to bitmaps, so those already handed out stay valid when it grows.
  static std::vector<std::unique_ptr<TDIB>> pool;
  return pool;
}

TDIB* TakeScratch(int32_t width, int32_t height, bool memoryOnly) {
  for (const auto& dib : ScratchPool()) {
    // A memory-only request accepts either kind of free bitmap, but a request for the other kind
    // passes over memory-only ones.
    if (dib->ClipRect().Left != FreeMark || (!memoryOnly && dib->MemoryOnly())) continue;
    // A bitmap that is too small on one side takes exactly the requested size: 200 x 50 asked for
    // 100 x 100 becomes 100 x 100. One that is large enough keeps its store and its old pixels, so
    // callers must not expect cleared contents.
    if (dib->Width() < width || dib->Height() < height || dib->BitCount() != 32) dib->SetSize(width, height, 32);
    return dib.get();
  }
  ScratchPool().push_back(std::make_unique<TDIB>(width, height, 32, memoryOnly));
  return ScratchPool().back().get();
}

}  // namespace

TDIB* GetScratchDIB(int32_t width, int32_t height, bool memoryOnly) {
  width = std::max(1, width);
  height = std::max(1, height);
  TDIB* dib;
  try {
    dib = TakeScratch(width, height, memoryOnly);
  } catch (const std::exception&) {
    throw EInvalidGraphic(SInvalidScratchDIB);
  }
  // A previous user may have left its origin, mode and the device context's origin and clip behind.
  dib->MoveOrigin(-dib->OriginX(), -dib->OriginY());
  dib->SetPixelMode(TPixelMode::Normal);
  if (dib->HasDC()) {
    dib->DC()->SetWindowOrigin({0, 0});
    dib->DC()->SelectClipRegion(nullptr);
  }
  // Replaces the free mark, which takes the bitmap out of the pool's reach. It follows the return
  // of the origin to (0, 0), since moving the origin would shift the rectangle.
  dib->SetClipRect({0, 0, width, height}, cfSetAggClipBox);
  return dib;
}

void ReleaseScratchDIB(TDIB* dib) {
  if (!dib) return;
  // Memory-only bitmaps give up their store here, while others keep it for the next request.
  // Clearing has to come before marking, because it resets the clip rectangle and would wipe out
  // the mark.
  if (dib->MemoryOnly()) dib->Clear();
  TRect clip = dib->ClipRect();
  clip.Left = FreeMark;
  dib->SetClipRect(clip);
}

void FreeScratchDIBs() {
  std::erase_if(ScratchPool(), [](const std::unique_ptr<TDIB>& dib) { return dib->ClipRect().Left == FreeMark; });
}

// ---- unit ----

namespace DIBmp {
namespace {
TUnitLifetime Lifetime;
}

void Initialization() {
  if (!Lifetime.Enter()) return;
  CoverageCurve(0);
  DspLibrary::Initialization();
  DspRows::Initialization();
}

void Finalization() {
  if (!Lifetime.Leave()) return;
  // The bitmaps go first because their destructors release their renderers through the DSP
  // library's operations. Pointers from GetScratchDIB end here, even for bitmaps not yet given
  // back.
  ScratchPool().clear();
  DspRows::Finalization();
  DspLibrary::Finalization();
}

}  // namespace DIBmp

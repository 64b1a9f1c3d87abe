/*
 * Pins down how TDIB holds its pixels: the layout of a new store, when a store is kept, replaced
 * or shared, how each bit depth encodes a colour, and how origin and clip map coordinates to
 * memory. The tests look at the store through Bits, StoreBits and the image header as well as
 * through GetPixel, so addressing and colour conversion are checked apart. The last two tests use
 * the scratch pool, which is state shared by the whole program; they therefore start it with
 * Initialization and end with Finalization, and the pool keeps ownership of the bitmaps it hands
 * out.
 */
#include <gtest/gtest.h>

#include <climits>

#include "src/graphics/DIBmp.h"
#include "tests/graphics/DIBFixture.h"

using Platform::TRect;

namespace graphicstest {
namespace {

TEST(DIBSurface, ConstructionGivesTheDocumentedLayout) {
  const TDIB empty;
  EXPECT_TRUE(empty.Empty());
  EXPECT_EQ(empty.DPI(), 96);
  EXPECT_TRUE(empty.Premultiplied);
  EXPECT_EQ(empty.Bits(), nullptr);
  // An empty bitmap refers to the one shared empty image instead of having its own.
  EXPECT_EQ(&empty.Image(), TDIBSharedImage::Empty().get());

  struct TCase {
    int32_t Width, Height, BitCount;
    int32_t StoredWidth, StoredHeight;
    int64_t Stride;
  };
  // Rows are padded to a multiple of 4 bytes: 5 pixels of 3 bytes take 15, stored as 16, and 9
  // pixels of one bit take 2, stored as 4. A width or height below 1 becomes 1.
  const TCase cases[] = {
      {335, 55, 32, 335, 55, 1340}, {5, 3, 24, 5, 3, 16}, {0, -4, 32, 1, 1, 4},
      {7, 2, 8, 7, 2, 8},           {9, 2, 1, 9, 2, 4},   {3, 1, 16, 3, 1, 8},
  };
  for (const TCase& c : cases) {
    const TDIB dib(c.Width, c.Height, c.BitCount);
    EXPECT_EQ(dib.Width(), c.StoredWidth);
    EXPECT_EQ(dib.Height(), c.StoredHeight);
    EXPECT_EQ(dib.Stride(), c.Stride);
    // The division is by whole bytes, so a bitmap of one bit per pixel reports 0.
    EXPECT_EQ(dib.BytesPerPixel(), c.BitCount / 8);
    EXPECT_EQ(dib.Image().Header.Height, -c.StoredHeight) << "top-down";
    EXPECT_EQ(dib.ClipRect(), (TRect{0, 0, c.StoredWidth, c.StoredHeight}));
  }
  const TDIB section(4, 4, 32);
  EXPECT_EQ(PixelBytes(section), std::vector<uint8_t>(64, 0)) << "platform bitmaps start cleared";
  EXPECT_FALSE(section.MemoryOnly());
  EXPECT_EQ(TDIB(3, 3, 16).Image().Header.Compression, bcBitFields);
  // Reaching ADD_FAILURE means nothing was thrown. An unsupported depth and a store too large to
  // allocate raise different exception types, and callers can tell them apart.
  try {
    TDIB odd(3, 3, 12);
    ADD_FAILURE() << "a 12-bit store was made";
  } catch (const EInvalidGraphic& error) {
    EXPECT_EQ(error.Message(), u"DIB is invalid");
  }
  try {
    TDIB huge(1 << 20, 1 << 20, 32);
    ADD_FAILURE() << "a terabyte store was made";
  } catch (const EOutOfResources& error) {
    EXPECT_EQ(error.Message(), u"DIB cannot be made");
  }
}

TEST(DIBSurface, SizeChangesKeepOrDiscardPixels) {
  TDIB dib(10, 10, 32, true);
  dib.FillRect({0, 0, 10, 10}, 0xFF102030, 256);
  const uint8_t* before = dib.Bits();
  dib.SetSize(10, 10, 32);
  EXPECT_EQ(dib.Bits(), before);
  EXPECT_EQ(dib.GetPixel(9, 9), 0xFF102030u) << "the same size keeps the pixels";
  dib.SetSize(11, 10, 32);
  EXPECT_NE(dib.Bits(), before);
  EXPECT_TRUE(dib.MemoryOnly()) << "the new store keeps the kind";
  // SetSize with a zero width empties the bitmap, whereas the constructor raises such a size to 1.
  dib.SetSize(0, 10, 32);
  EXPECT_TRUE(dib.Empty());

  TDIB widened;
  // An empty bitmap has no height or depth to keep, so setting the width alone gives one row of 8
  // bits per pixel.
  widened.SetWidth(12);
  EXPECT_EQ(widened.Width(), 12);
  EXPECT_EQ(widened.Height(), 1);
  EXPECT_EQ(widened.BitCount(), 8);
  widened.SetHeight(5);
  EXPECT_EQ(widened.Height(), 5);
  EXPECT_EQ(widened.BitCount(), 8);
  widened.SetWidth(-1);
  EXPECT_TRUE(widened.Empty());
}

TEST(DIBSurface, EveryNewStoreIsSignalled) {
  struct TListener {
    int32_t Changes = 0;
    void Changed(TObject*) { ++Changes; }
  } listener;
  // The listener is declared before the bitmap, so it is destroyed after it and the handler never
  // points at a dead object.
  TDIB dib(4, 4, 32);
  dib.OnChange = TNotifyEvent::Of<&TListener::Changed>(&listener);
  dib.SetSize(4, 4, 32);
  EXPECT_EQ(listener.Changes, 0) << "nothing changed";
  dib.SetSize(5, 4, 32);
  dib.SetBitCount(24);
  dib.Clear();
  // The resize, the change of depth and Clear signal once each.
  EXPECT_EQ(listener.Changes, 3);
}

TEST(DIBSurface, AssignSharesTheStoreAndCopiesKeepTheirOwn) {
  TDIB source(6, 4, 32);
  source.SetDPI(144);
  source.FillRect({0, 0, 6, 4}, 0x80402010, 256);
  TDIB shared;
  shared.Assign(&source);
  EXPECT_EQ(&shared.Image(), &source.Image());
  EXPECT_EQ(shared.DPI(), 144);
  // With true the copy gets its own store holding the same pixels; with false it gets one of the
  // same size, 6 * 4 * 4 = 96 bytes, all zero.
  const TDIB copy(source, true);
  EXPECT_NE(&copy.Image(), &source.Image());
  EXPECT_EQ(PixelBytes(copy), PixelBytes(source));
  EXPECT_EQ(PixelBytes(TDIB(source, false)), std::vector<uint8_t>(96, 0));
  // Only this bitmap lets go of the shared image; the source stays usable.
  shared.Assign(nullptr);
  EXPECT_TRUE(shared.Empty());
  // A resolution this low is not accepted: the value falls back to 96 and does not stay at 144.
  source.SetDPI(20);
  EXPECT_EQ(source.DPI(), 96);
}

TEST(DIBSurface, ABitmapOverForeignMemoryAddressesItAsGiven) {
  std::vector<uint32_t> memory(4 * 3, 0);
  // Bottom-up: the first row is the last in memory.
  auto dib = TDIB::CreateOnMemory(&memory[8], 4, 3, -16, 32);
  EXPECT_TRUE(dib->External());
  dib->SetPixel(1, 0, 0x11223344);
  dib->SetPixel(2, 2, 0x55667788);
  EXPECT_EQ(memory[9], 0x11223344u);
  EXPECT_EQ(memory[2], 0x55667788u);
  EXPECT_EQ(dib->ClipRect(), (TRect{0, 0, 4, 3}));
}

TEST(DIBSurface, BitCountConversionKeepsTheColours) {
  TDIB dib(3, 2, 24);
  dib.SetPixel(2, 1, 0x00A0B0C0);
  dib.SetBitCount(32);
  EXPECT_EQ(dib.BitCount(), 32);
  // 24-bit pixels store no alpha: widening makes them opaque, and narrowing again reads back with
  // a zero top byte.
  EXPECT_EQ(dib.GetPixel(2, 1), 0xFFA0B0C0u);
  dib.SetBitCount(24);
  EXPECT_EQ(dib.GetPixel(2, 1), 0x00A0B0C0u);
  dib.SetBitCount(0);
  EXPECT_TRUE(dib.Empty());
}

TEST(DIBSurface, PackedPixelsUseTheirChannelShifts) {
  const TDIBPixelFormat format = TDIBPixelFormat::Make(5, 6, 5);
  EXPECT_EQ(format.RedMask, 0xF800u);
  EXPECT_EQ(format.GreenMask, 0x07E0u);
  EXPECT_EQ(format.BlueMask, 0x001Fu);
  EXPECT_EQ(format.RedShiftIn, 8);
  EXPECT_EQ(format.GreenShiftIn, 3);
  EXPECT_EQ(format.BlueShiftIn, 3);
  // Packing drops the low bits without rounding: 0x84 >> 2 is 0x21 for the six-bit green, and 0x0F
  // >> 3 is 1 for the five-bit blue.
  EXPECT_EQ(format.Pack(0xFF, 0x84, 0x0F), 0xF800u | (0x21u << 5) | 0x01u);
  // 0x10 of five bits widens to 0x84 (its top three bits repeated below it), 0x3F of six bits to 0xFF.
  EXPECT_EQ(format.Unpack(0x8000u | 0x07E0u | 0x1Fu), 0x84FFFFu);

  TDIB dib(2, 1, 16);
  dib.SetPixel(1, 0, 0x00FF0000);
  EXPECT_EQ(dib.GetPixel(1, 0), 0x00FF0000u & 0xFFFFFF);
  EXPECT_EQ(dib.GetPixel(0, 0), 0u);
}

TEST(DIBSurface, IndexedPixelsReadTheColourTable) {
  TDIB dib(10, 1, 4);
  dib.Image().ColourTable[3] = 0x00112233;
  // For an indexed bitmap SetPixel takes a table index, while GetPixel returns the colour found
  // there. Pixel 5 is in byte 5 / 2 = 2.
  dib.SetPixel(5, 0, 3);
  EXPECT_EQ(dib.StoreBits()[2], 0x03) << "the second pixel of a byte takes the low nibble";
  EXPECT_EQ(dib.GetPixel(5, 0), 0x112233u);
  EXPECT_EQ(dib.GetPixel(4, 0), dib.Image().ColourTable[0]);
}

TEST(DIBSurface, OriginMovesAddressingAndClip) {
  TDIB dib(40, 30, 32);
  dib.MoveOrigin(10, 5);
  EXPECT_EQ(dib.ClipRect(), (TRect{-10, -5, 30, 25}));
  dib.FillRect({0, 0, 1, 1}, 0xFFFFFFFF, 256);
  EXPECT_EQ(StoreByte(dib, 10, 5, 0), 0xFF);
  EXPECT_EQ(StoreByte(dib, 9, 5, 0), 0x00);
  // Logical (0, 0) is stored at column 10 of row 5, and 10 pixels of 4 bytes give the 40.
  EXPECT_EQ(dib.PixelPtr(0, 0), dib.StoreBits() + 5 * dib.Stride() + 40);
  EXPECT_EQ(dib.ScanLine(1), dib.StoreBits() + 6 * dib.Stride() + 40);

  EXPECT_TRUE(dib.IntersectClipRect({0, 0, 5, 5}));
  EXPECT_EQ(dib.ClipRect(), (TRect{0, 0, 5, 5}));
  EXPECT_TRUE(dib.RectVisible({4, 4, 9, 9}));
  // The clip ends before column 5, so a rectangle that starts there only touches it and is not
  // visible.
  EXPECT_FALSE(dib.RectVisible({5, 0, 9, 9}));
  TRect r{-3, 2, 3, 9};
  EXPECT_TRUE(dib.ClipRectToClip(r));
  EXPECT_EQ(r, (TRect{0, 2, 3, 5}));
  EXPECT_FALSE(dib.IntersectClipRect({6, 6, 9, 9}));
  EXPECT_TRUE(dib.ClipIsEmpty());
  dib.ResetClipRect();
  EXPECT_EQ(dib.ClipRect(), (TRect{-10, -5, 30, 25}));
  TRect bounds;
  dib.GetBoundsRect(bounds);
  // The bounds ignore the moved origin, unlike the clip.
  EXPECT_EQ(bounds, (TRect{0, 0, 40, 30}));
  // Column -11 is one left of the clip and must be dropped; (29, 24) is the last pixel inside,
  // stored at (39, 29).
  dib.SetPixelClipped(-11, 0, 0xFFFFFFFF);
  dib.SetPixelClipped(29, 24, 0x01020304);
  EXPECT_EQ(dib.GetPixel(29, 24), 0x01020304u);
}

TEST(DIBSurface, ScratchBitmapsComeFromThePool) {
  DIBmp::Initialization();
  TDIB* large = GetScratchDIB(100, 100, false);
  EXPECT_EQ(large->BitCount(), 32);
  EXPECT_EQ(large->ClipRect(), (TRect{0, 0, 100, 100}));
  TDIB* second = GetScratchDIB(10, 10, false);
  EXPECT_NE(second, large) << "one in use is not handed out again";
  ReleaseScratchDIB(large);
  // The clip of a released bitmap starts at the largest integer, so no pixel lies inside it.
  EXPECT_EQ(large->ClipRect().Left, INT_MAX);
  TDIB* small = GetScratchDIB(1, 1, false);
  EXPECT_EQ(small, large) << "the larger free one is reused";
  // A reused bitmap keeps its larger size and only the clip is cut to the request, so a user must
  // go by the clip, not by Width.
  EXPECT_EQ(small->Width(), 100);
  EXPECT_EQ(small->ClipRect(), (TRect{0, 0, 1, 1}));

  TDIB* memory = GetScratchDIB(20, 20, true);
  EXPECT_TRUE(memory->MemoryOnly());
  ReleaseScratchDIB(memory);
  EXPECT_TRUE(memory->Empty()) << "memory-only pixels are given back";
  EXPECT_NE(GetScratchDIB(5, 5, false), memory) << "a platform bitmap is not taken from a memory-only one";
  TDIB* again = GetScratchDIB(30, 20, true);
  EXPECT_EQ(again, memory);
  // The emptied object is taken again, and its new pixels have exactly the size asked for, unlike
  // the reused platform bitmap above.
  EXPECT_EQ(again->Width(), 30);
  EXPECT_EQ(again->Height(), 20);
  try {
    GetScratchDIB(1 << 20, 1 << 20, true);
    ADD_FAILURE() << "a terabyte scratch bitmap was made";
  } catch (const EInvalidGraphic& error) {
    EXPECT_EQ(error.Message(), u"Invalid DIB");
  }
  DIBmp::Finalization();
}

TEST(DIBSurface, FreeingThePoolKeepsTheTakenBitmaps) {
  DIBmp::Initialization();
  TDIB* taken = GetScratchDIB(40, 30, false);
  // Taking and releasing at once leaves a free 100 x 100 bitmap in the pool; without it the width
  // check below could not tell whether the free ones were dropped.
  ReleaseScratchDIB(GetScratchDIB(100, 100, false));
  FreeScratchDIBs();
  TDIB* fresh = GetScratchDIB(1, 1, false);
  EXPECT_EQ(fresh->Width(), 1) << "the free 100 x 100 bitmap is gone, not reused";
  taken->FillRect({0, 0, 40, 30}, 0xFF123456, 256);
  EXPECT_EQ(taken->GetPixel(39, 29), 0xFF123456u) << "the taken one stays";
  ReleaseScratchDIB(fresh);
  ReleaseScratchDIB(taken);
  DIBmp::Finalization();
}

}  // namespace
}  // namespace graphicstest

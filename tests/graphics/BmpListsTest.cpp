/*
 * Checks how a bitmap divided side by side into images is sliced, rescaled, drawn and read from a
 * form resource, and how a list component follows the glyph it holds. The tests paint known
 * pixels, run an operation and compare pixels, sizes or published property values. The image count
 * ties these together: it gives the image rectangles, keeps rescaling within one image and sets
 * the list's default size. The fixture initialises the module before a test body and finalises it
 * afterwards, so strips and lists exist only in between.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/vcl/FormResources.h"
#include "platform/vcl/TypInfo.h"
#include "src/graphics/BmpLists.h"
#include "src/support/DspLibrary.h"
#include "tests/graphics/DIBFixture.h"

using Platform::TRect;

namespace graphicstest {
namespace {

// GoogleTest builds a new fixture object for each test, so the module starts fresh every time.
// Objects local to a test body are destroyed before the fixture's destructor finalises the module.
class BmpListsTest : public testing::Test {
 protected:
  BmpListsTest() { BmpLists::Initialization(); }
  ~BmpListsTest() override { BmpLists::Finalization(); }

  // A strip of `count` images, each filled with its own opaque colour.
  static void PaintStrip(TDIBmp& strip, int32_t count, const std::vector<uint32_t>& colours) {
    // The count has to be set first, because the loop bound and the rectangles both follow from
    // it. The caller supplies at least as many colours as there are images; nothing checks this.
    strip.SetILCount(count);
    for (int32_t i = 0; i < strip.ImageCount(); ++i) strip.FillRect(strip.GetImageRect(i), colours[i], 256);
  }

  // Right and Bottom are exclusive. An empty rectangle has no pixel to disagree and yields true,
  // so callers should know that the image exists.
  static bool ImageIsOneColour(const TDIBmp& strip, int32_t index, uint32_t colour) {
    const TRect rect = strip.GetImageRect(index);
    for (int32_t y = rect.Top; y < rect.Bottom; ++y)
      for (int32_t x = rect.Left; x < rect.Right; ++x)
        if (strip.GetPixel(x, y) != colour) return false;
    return true;
  }
};

// Five colours, because a strip 40 wide with a count of -8 has five images. Strips of four use the
// first four.
const std::vector<uint32_t> StripColours = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF808080};

// A positive ILCount is the number of images, a negative one the width of an image: -8 on a width
// of 40 gives 40 / 8 = 5 images. Rect is the expected rectangle of image Index in a strip 7 high.
struct TStripCase {
  int32_t Width, ILCount;
  int32_t ImageCount, ImageWidth;
  int32_t Index;
  TRect Rect;
};

class BmpListsStrips : public BmpListsTest, public testing::WithParamInterface<TStripCase> {};

TEST_P(BmpListsStrips, ImagesLieSideBySide) {
  const TStripCase& c = GetParam();
  TDIBmp strip(c.Width, 7, 32);
  strip.SetILCount(c.ILCount);
  EXPECT_EQ(strip.ImageCount(), c.ImageCount);
  EXPECT_EQ(strip.ImageWidth(), c.ImageWidth);
  EXPECT_EQ(strip.GetImageRect(c.Index), c.Rect);
}

// For three images in a width of 10, 10 / 3 = 3.33 rounds up to an image width of 4. The left
// edges 3.33 and 6.67 round up to 4 and 7, so images overlap, and the last one, 7 to 11, ends one
// column past the strip.
INSTANTIATE_TEST_SUITE_P(Figures, BmpListsStrips,
                         testing::Values(TStripCase{40, 4, 4, 10, 2, {20, 0, 30, 7}},
                                         TStripCase{40, -8, 5, 8, 2, {16, 0, 24, 7}},
                                         TStripCase{40, 1, 1, 40, 0, {0, 0, 40, 7}},
                                         // Uneven images: the edges round up unless they are whole.
                                         TStripCase{10, 3, 3, 4, 1, {4, 0, 8, 7}},
                                         TStripCase{10, 3, 3, 4, 2, {7, 0, 11, 7}},
                                         // An index of 0 or below is a left edge.
                                         TStripCase{40, 4, 4, 10, -5, {5, 0, 15, 7}},
                                         // No images of width 0.
                                         TStripCase{40, 0, 0, 0, 1, {0, 0, 0, 7}}),
                         [](const auto& test) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so a negative index is spelled out. Names must also be unique;
                           // the two cases of four images differ only by their index.
                           const TStripCase& c = test.param;
                           return "Width" + std::to_string(c.Width) + "Images" + std::to_string(c.ImageCount) + "Of" +
                                  std::to_string(c.ImageWidth) + "Index" +
                                  (c.Index < 0 ? "Minus" + std::to_string(-c.Index) : std::to_string(c.Index));
                         });

TEST_F(BmpListsTest, CountAndDrawModeArePublishedWithTheirDefaults) {
  TDIBmp strip(4, 4, 32);
  EXPECT_TRUE(IsDefaultPropValue(strip, u"ILCount"));
  EXPECT_TRUE(IsDefaultPropValue(strip, u"DrawMode"));
  strip.SetILCount(2);
  strip.SetDrawMode(dmAlphaBlend);
  // The same property mechanism returns the count as a number, the draw mode as the name of its
  // enumerator and the picture as the bytes WriteData produces.
  EXPECT_EQ(GetPropValue(strip, u"ILCount").Integer, 2);
  EXPECT_EQ(GetPropValue(strip, u"DrawMode").Text, u"dmAlphaBlend");
  EXPECT_EQ(GetPropValue(strip, u"DIB").Bytes, strip.WriteData());
}

TEST_F(BmpListsTest, ScaleToTheSameDensityDoesNothingAndTo144ScalesByOneAndAHalf) {
  TDIBmp strip(40, 20, 32);
  PaintStrip(strip, 4, StripColours);
  // Comparing the address of the shared image shows more than equal pixels would: scaling to the
  // density the strip already has must not even replace the image.
  const TDIBSharedImage* before = &strip.Image();
  strip.ScaleToDPI(96, 0);
  EXPECT_EQ(&strip.Image(), before);

  // 144 / 96 = 1.5, so 40 x 20 becomes 60 x 30. The positive count stays 4 and the image width
  // follows from it: 60 / 4 = 15.
  strip.ScaleToDPI(144, 0);
  EXPECT_EQ(strip.DPI(), 144);
  EXPECT_EQ(strip.Width(), 60);
  EXPECT_EQ(strip.Height(), 30);
  EXPECT_EQ(strip.ImageWidth(), 15);
  EXPECT_EQ(strip.ILCount(), 4);
}

TEST_F(BmpListsTest, AStripRescalesImageByImageWithoutBleeding) {
  for (const uint32_t flags : {0u, rsReplicateBorder}) {
    TDIBmp strip(40, 10, 32);
    PaintStrip(strip, -8, StripColours);
    strip.Rescale(1.5, 1.5, flags);
    ASSERT_EQ(strip.Width(), 60);
    // A negative count is a width and has to scale with the picture: 8 * 1.5 = 12, which still
    // gives 60 / 12 = 5 images. Left at -8 it would slice the new width in the wrong places.
    EXPECT_EQ(strip.ILCount(), -12);
    for (int32_t i = 0; i < 5; ++i) EXPECT_TRUE(ImageIsOneColour(strip, i, StripColours[i])) << i << " " << flags;
  }
  // As one image the same picture mixes its neighbours at their edges: that is what the strip avoids.
  TDIBmp whole(40, 10, 32);
  PaintStrip(whole, -8, StripColours);
  // A count of 1 makes the painted strip a single image for the resampling. Setting -12 afterwards
  // slices the result as above, so that the first image can be compared.
  whole.SetILCount(1);
  whole.Rescale(1.5, 1.5, 0);
  whole.SetILCount(-12);
  EXPECT_FALSE(ImageIsOneColour(whole, 0, StripColours[0]));
}

TEST_F(BmpListsTest, RescaleChoosesItsFilterAndDepth) {
  TDIBmp indexed(8, 8, 8);
  indexed.Rescale(2, 2, rsNearest);
  EXPECT_EQ(indexed.BitCount(), 8) << "nearest neighbour keeps 8-bit indices";
  EXPECT_EQ(indexed.Width(), 16);
  TDIBmp sixteen(8, 8, 16);
  // Filtering blends colours, so the 16-bit picture comes out at 24 bits, whereas nearest
  // neighbour above only repeats existing pixels and can keep its depth.
  sixteen.Rescale(0.5, 0.5, 0);
  EXPECT_EQ(sixteen.BitCount(), 24);
  EXPECT_EQ(sixteen.Width(), 4);
  TDIBmp tiny(3, 3, 32);
  tiny.Rescale(0.01, 0.01, 0);
  EXPECT_EQ(tiny.Width(), 1) << "at least one pixel";
  EXPECT_EQ(tiny.Height(), 1);
}

TEST_F(BmpListsTest, TheDspLibraryResizeAndOurOwnGiveTheSameBytes) {
  // Without the library both runs could take the same path, and equal bytes would prove nothing.
  ASSERT_TRUE(DspLibrary::Loaded());
  const DIBResample::TPrimitives bound = DIBResample::BindPrimitives();
  ASSERT_NE(bound.Resize[4], nullptr);
  const DIBResample::TPrimitives none{};
  for (const int32_t bitCount : {8, 24, 32}) {
    TDIB source(23, 17, bitCount);
    FillRandom(source);
    for (const auto filter :
         {ImageResize::TFilter::Nearest, ImageResize::TFilter::SuperSampling, ImageResize::TFilter::Lanczos}) {
      for (const auto border :
           {DIBResample::TBorder::None, DIBResample::TBorder::Constant, DIBResample::TBorder::Replicate}) {
        TDIB viaLibrary(31, 9, bitCount);
        TDIB viaOwnCode(31, 9, bitCount);
        const auto resample = [&](TDIB& target, const DIBResample::TPrimitives& primitives) {
          // The rectangles are left, top, width and height, and the factors are target size over
          // source size: 29 / 15 enlarges horizontally while 7 / 12 reduces vertically, so one run
          // covers both directions. Both rectangles lie inside their bitmaps with a margin.
          DIBResample::Resample({source.StoreBits(), source.Stride(), 23, 17, source.BytesPerPixel()}, {3, 2, 15, 12},
                                {target.StoreBits(), target.Stride(), 31, 9, target.BytesPerPixel()}, {1, 1, 29, 7},
                                29.0 / 15, 7.0 / 12, filter, border, primitives);
        };
        resample(viaLibrary, bound);
        resample(viaOwnCode, none);
        EXPECT_EQ(PixelBytes(viaLibrary), PixelBytes(viaOwnCode)) << bitCount << " " << int(filter) << int(border);
      }
    }
  }
}

TEST_F(BmpListsTest, AlphaBlendStripsCompositeAndOthersCopy) {
  TDIBmp strip(1, 1, 32);
  strip.SetPixel(0, 0, 0x80000080);  // half-transparent blue, premultiplied
  TDIB dest(1, 1, 32);
  dest.SetPixel(0, 0, 0xFF00FF00);
  strip.DrawTo(dest, 0, 0, {0, 0, 1, 1});
  EXPECT_EQ(dest.GetPixel(0, 0), 0x80000080u);
  // The plain draw replaced the green, alpha included, so it is painted again before blending.
  dest.SetPixel(0, 0, 0xFF00FF00);
  strip.SetDrawMode(dmAlphaBlend);
  strip.DrawTo(dest, 0, 0, {0, 0, 1, 1});
  // The source is premultiplied, so its blue 0x80 is added as it is. The green below is weighted
  // by 255 - 128 = 127 and gives 0x7F, and alpha becomes 128 + 127 = 255.
  EXPECT_EQ(dest.GetPixel(0, 0), 0xFF007F80u);
}

// Onto the other depths the strip goes through the platform's alpha blend, as onto a device context, and the
// result is stored at the destination's depth: half-transparent blue over green is (0, 127, 128), which 5-5-5
// keeps as (0, 0x7B, 0x84) and the even 8-bit palette as its nearest entry (0, 109, 170).
TEST_F(BmpListsTest, AlphaBlendStripsCompositeOntoEveryDepth) {
  struct TCase {
    int32_t BitCount;
    uint32_t Expected;
  };
  // Only the 32-bit result carries alpha. In 5-5-5, green 127 keeps its upper five bits, 15, which
  // widen to 15 * 8 + 3 = 123, or 0x7B.
  for (const TCase& c : {TCase{32, 0xFF007F80}, TCase{24, 0x007F80}, TCase{16, 0x007B84}, TCase{8, 0x006DAA}}) {
    TDIBmp strip(1, 1, 32);
    strip.SetPixel(0, 0, 0x80000080);
    strip.SetDrawMode(dmAlphaBlend);
    TDIB dest(2, 1, 32);
    dest.FillRect({0, 0, 2, 1}, 0xFF00FF00, 256);
    dest.SetBitCount(c.BitCount);
    // Read back after the conversion, since the lower depths may store green differently from the
    // colour painted at 32 bits.
    const uint32_t green = dest.GetPixel(0, 0);
    strip.DrawTo(dest, 1, 0, {0, 0, 1, 1});
    EXPECT_EQ(dest.GetPixel(1, 0), c.Expected) << c.BitCount << " bits";
    EXPECT_EQ(dest.GetPixel(0, 0), green) << c.BitCount << " bits: the pixel beside stays";
  }
}

TEST_F(BmpListsTest, DrawingToADeviceContextTakesLeftTopWidthAndHeight) {
  TDIBmp strip(2, 1, 32);
  strip.SetPixel(0, 0, 0xFF0000FF);
  strip.SetPixel(1, 0, 0x80000080);
  for (const TDIBmpDrawMode mode : {dmNormal, dmAlphaBlend}) {
    TDIB target(3, 1, 32);
    target.FillRect({0, 0, 3, 1}, 0xFF00FF00, 256);
    // The context draws directly into the target's pixel memory, so the target has to outlive it
    // and GetPixel sees the result without copying back.
    const auto dc = Platform::TDeviceContext::ForPixels(
        {reinterpret_cast<uint32_t*>(target.StoreBits()), target.Width(), target.Height(), target.Stride()});
    strip.SetDrawMode(mode);
    // Taken as left, top, right and bottom, {1, 0, 1, 1} would have no width and nothing would be
    // drawn. The pixels on either side show that exactly one column is written.
    strip.DrawToDC(*dc, 1, 0, {1, 0, 1, 1});
    EXPECT_EQ(target.GetPixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(target.GetPixel(1, 0), mode == dmNormal ? 0x80000080u : 0xFF007F80u) << mode;
    EXPECT_EQ(target.GetPixel(2, 0), 0xFF00FF00u);
  }
}

TEST_F(BmpListsTest, TheListsGlyphIsItsOwnAndSetsTheDefaultSize) {
  TOwned<TDIBmpList> list = NewRootComponent<TDIBmpList>();
  TDIBmp strip(40, 12, 32);
  strip.SetILCount(4);
  list->SetGlyph(&strip);
  EXPECT_NE(list->Glyph(), &strip);
  EXPECT_EQ(list->Glyph()->ILCount(), 4);
  EXPECT_EQ(list->DefaultWidth, 10);
  EXPECT_EQ(list->DefaultHeight, 12);
  // Changing the glyph directly also reaches the list: 40 / 5 = 8. Scaling to 192 then doubles the
  // strip to 80, and 80 / 5 = 16.
  list->Glyph()->SetILCount(5);
  EXPECT_EQ(list->DefaultWidth, 8);
  list->ScaleToDPI(192, 0);
  EXPECT_EQ(list->Glyph()->Width(), 80);
  EXPECT_EQ(list->DefaultWidth, 16);
  EXPECT_EQ(list->DefaultHeight, 24);
  list->Glyph()->Clear();
  EXPECT_EQ(list->DefaultWidth, 16) << "an empty glyph leaves the size";
}

// Writes two uppercase digits for each byte and breaks the line before every 32nd byte, the first
// included. Empty input gives empty text.
std::string Hex(const std::vector<uint8_t>& bytes) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i % 32 == 0) text += "\n    ";
    text += Digits[bytes[i] >> 4];
    text += Digits[bytes[i] & 15];
  }
  return text;
}

TEST_F(BmpListsTest, TheGlyphTravelsThroughAFormResourceAsItsDIBProperty) {
  TDIBmp strip(6, 3, 32);
  FillRandom(strip);
  // The count and draw mode stand before the picture in the text, so loading the picture must not
  // reset them. The default width then comes out as 6 / 3 = 2.
  const std::string text =
      "object Buttons: TDIBmpList\n  Glyph.ILCount = 3\n  Glyph.DrawMode = dmAlphaBlend\n  Glyph.DIB = {" +
      Hex(strip.WriteData()) + "}\nend\n";
  TOwned<TDIBmpList> list = NewRootComponent<TDIBmpList>();
  ReadComponentText(*list, u"TDIBmpList", text);
  EXPECT_EQ(list->Glyph()->ILCount(), 3);
  EXPECT_EQ(list->Glyph()->DrawMode(), dmAlphaBlend);
  EXPECT_EQ(PixelBytes(*list->Glyph()), PixelBytes(strip));
  EXPECT_EQ(list->DefaultWidth, 2);
  EXPECT_EQ(list->DefaultHeight, 3);
}

TEST_F(BmpListsTest, ABadDIBPropertyFailsTheResource) {
  TOwned<TDIBmpList> list = NewRootComponent<TDIBmpList>();
  // Four bytes cannot hold a picture; the failure has to surface as the resource reader's error
  // instead of leaving an empty glyph.
  EXPECT_THROW(ReadComponentText(*list, u"TDIBmpList", "object Buttons: TDIBmpList\n  Glyph.DIB = {0C000000}\nend\n"),
               EReadError);
}

}  // namespace
}  // namespace graphicstest

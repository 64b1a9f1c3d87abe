/*
 * Checks resampling and border copying against results worked out here by simpler means: a direct
 * formula, a block average, a footprint mean or a property such as a constant image staying
 * constant. Most tests build a TImage, pass it through Resized, which allocates target and work
 * memory and expects success, and compare bytes. The tests of areas, bad arguments and borders
 * call the library directly. Random images come from fixed seeds, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "src/support/ImageResize.h"

namespace {

using ImageResize::TFilter;
using ImageResize::TMapping;
using ImageResize::TResult;

// An interleaved image whose rows follow each other without padding, so the stride is Width *
// Channels. At does no range check. In an image 10 wide with 4 channels, pixel (2, 1) channel 3 is
// byte (1 * 10 + 2) * 4 + 3 = 51.
struct TImage {
  int Width, Height, Channels;
  std::vector<uint8_t> Bytes;
  TImage(int width, int height, int channels, uint8_t fill = 0)
      : Width(width), Height(height), Channels(channels), Bytes(size_t(width * height * channels), fill) {}
  int Stride() const { return Width * Channels; }
  uint8_t& At(int x, int y, int c) { return Bytes[size_t((y * Width + x) * Channels + c)]; }
  uint8_t At(int x, int y, int c) const { return Bytes[size_t((y * Width + x) * Channels + c)]; }
  // The result points into Bytes, so the image must outlive it and Bytes must not be resized
  // meanwhile. Its area is the whole image.
  ImageResize::TSource Source() const { return {Bytes.data(), Width, Height, Stride(), {0, 0, Width, Height}}; }
};

TImage RandomImage(int width, int height, int channels, unsigned seed) {
  std::mt19937 random(seed);
  // The distribution draws int because the standard does not allow it a byte type; the cast below
  // loses nothing, as the range ends at 255.
  std::uniform_int_distribution<int> byte(0, 255);
  TImage image(width, height, channels);
  for (uint8_t& b : image.Bytes) b = uint8_t(byte(random));
  return image;
}

// Factors are target size over source size, so 2 doubles and 0.5 halves. Both shifts are zero.
TMapping Scaling(double x, double y) { return {x, y, 0.0, 0.0}; }

// The whole source onto a new image of width × height; the work memory starts at an odd address.
TImage Resized(const ImageResize::TSource& source, int channels, int width, int height, const TMapping& mapping,
               TFilter filter) {
  // A pixel that Resize leaves out keeps 0x5A and shows up when the caller compares the result.
  TImage out(width, height, channels, 0x5A);
  const ImageResize::TRect area{0, 0, width, height};
  // The one extra byte makes up for handing over data() + 1; without it the work area would end
  // one byte past the vector.
  std::vector<uint8_t> work(ImageResize::WorkSize(source.Area, area, channels, filter) + 1);
  // EXPECT rather than ASSERT, because ASSERT returns without a value and this function must
  // return an image.
  EXPECT_EQ(
      ImageResize::Resize(source, {out.Bytes.data(), out.Stride(), area}, mapping, channels, filter, work.data() + 1),
      TResult::Done);
  return out;
}

// Takes each axis's factor from the two sizes, so the whole image fills the target even when the
// proportions change: 335 x 55 to 100 x 17 gives about 0.2985 across and 0.3091 down.
TImage Resized(const TImage& image, int width, int height, TFilter filter) {
  return Resized(image.Source(), image.Channels, width, height,
                 Scaling(double(width) / image.Width, double(height) / image.Height), filter);
}

struct TSizeCase {
  int Width, Height, NewWidth, NewHeight;
};

// Down, up, mixed and odd ratios, from one pixel up to a strip's size.
const std::vector<TSizeCase> SizeCases = {
    {335, 55, 670, 110}, {335, 55, 100, 17}, {335, 55, 336, 54}, {40, 40, 13, 97}, {7, 5, 1, 1},
    {1, 1, 9, 4},        {64, 64, 64, 64},   {3, 90, 11, 29},    {90, 3, 2, 8},
};

TEST(ImageResize, NearestPicksThePixelUnderEachCentre) {
  for (int channels : {1, 3, 4}) {
    for (const TSizeCase& size : SizeCases) {
      const TImage image = RandomImage(size.Width, size.Height, channels, 11);
      const TImage out = Resized(image, size.NewWidth, size.NewHeight, TFilter::Nearest);
      const double fx = double(size.NewWidth) / size.Width, fy = double(size.NewHeight) / size.Height;
      for (int y = 0; y < size.NewHeight; ++y) {
        for (int x = 0; x < size.NewWidth; ++x) {
          // The centre of target column x is x + 0.5, and dividing by the factor takes it back to
          // the source. From 335 to 100 columns, column 1 lands at 1.5 * 3.35 = 5.025, so source
          // column 5 is expected. The min keeps the index inside the image should rounding carry
          // the last centre to the edge.
          const int sx = std::min(size.Width - 1, int(std::floor((x + 0.5) / fx)));
          const int sy = std::min(size.Height - 1, int(std::floor((y + 0.5) / fy)));
          for (int c = 0; c < channels; ++c)
            ASSERT_EQ(out.At(x, y, c), image.At(sx, sy, c))
                << size.NewWidth << "x" << size.NewHeight << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST(ImageResize, NearestAtWholeFactorsRepeatsAndSkipsPixels) {
  const TImage image = RandomImage(6, 4, 4, 5);
  const TImage doubled = Resized(image, 12, 8, TFilter::Nearest);
  const TImage halved = Resized(image, 3, 2, TFilter::Nearest);
  for (int c = 0; c < 4; ++c) {
    // Doubled, the centre (5.5, 3.5) goes back to (2.75, 1.75), which lies in pixel (2, 1).
    EXPECT_EQ(doubled.At(5, 3, c), image.At(2, 1, c));
    EXPECT_EQ(doubled.At(11, 7, c), image.At(5, 3, c));
    // Halved, the centre (0.5, 0.5) goes back to exactly (1, 1), the corner shared by four pixels.
    // The tie goes to the higher column and row, so pixel (1, 1) is taken and not (0, 0).
    EXPECT_EQ(halved.At(0, 0, c), image.At(1, 1, c));
    EXPECT_EQ(halved.At(2, 1, c), image.At(5, 3, c));
  }
}

// The output equals the input only if the weights of each target pixel add up to one after
// rounding. The values take in both ends of the byte range, where a small excess or shortfall
// would be clipped or wrap round, and they differ by channel so that a mix-up between channels
// shows.
TEST(ImageResize, AConstantImageStaysConstant) {
  for (TFilter filter : {TFilter::SuperSampling, TFilter::Lanczos}) {
    for (const TSizeCase& size : SizeCases) {
      TImage image(size.Width, size.Height, 4);
      for (size_t i = 0; i < image.Bytes.size(); i += 4) {
        image.Bytes[i] = 255;
        image.Bytes[i + 1] = 1;
        image.Bytes[i + 2] = 128;
        image.Bytes[i + 3] = 0;
      }
      const TImage out = Resized(image, size.NewWidth, size.NewHeight, filter);
      for (size_t i = 0; i < out.Bytes.size(); i += 4)
        ASSERT_TRUE(out.Bytes[i] == 255 && out.Bytes[i + 1] == 1 && out.Bytes[i + 2] == 128 && out.Bytes[i + 3] == 0)
            << "filter " << int(filter) << " to " << size.NewWidth << "x" << size.NewHeight << " at byte " << i;
    }
  }
}

// Interleaved pixels go through the vector passes (sixteen bytes of a row, two pixels of four channels per
// step) and single planes mostly through the one-by-one code: both give the same bytes.
TEST(ImageResize, InterleavedChannelsResampleAsTheirSeparatePlanes) {
  std::mt19937 random(77);
  // The range allows rows shorter than one sixteen-byte step as well as rows of several steps with
  // a remainder: 5 pixels of three channels take 15 bytes, 45 take 135.
  std::uniform_int_distribution<int> side(1, 45);
  for (int round = 0; round < 40; ++round) {
    const int width = side(random), height = side(random), newWidth = side(random), newHeight = side(random);
    for (int channels : {3, 4}) {
      const TImage image = RandomImage(width, height, channels, unsigned(round));
      for (TFilter filter : {TFilter::Nearest, TFilter::SuperSampling, TFilter::Lanczos}) {
        const TImage whole = Resized(image, newWidth, newHeight, filter);
        for (int c = 0; c < channels; ++c) {
          // The plane has the same size as the image and goes through the same factors, so a
          // difference can only come from how the channels are handled.
          TImage plane(width, height, 1);
          for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) plane.At(x, y, 0) = image.At(x, y, c);
          const TImage out = Resized(plane, newWidth, newHeight, filter);
          for (int y = 0; y < newHeight; ++y)
            for (int x = 0; x < newWidth; ++x)
              ASSERT_EQ(whole.At(x, y, c), out.At(x, y, 0))
                  << width << "x" << height << " to " << newWidth << "x" << newHeight << " filter " << int(filter)
                  << " channel " << c << " at " << x << "," << y;
        }
      }
    }
  }
}

// At a factor of 1 each target centre falls on a source centre. The footprint is then exactly one
// pixel, and the Lanczos kernel is one at its middle and zero at whole distances, so no filter may
// alter a byte.
TEST(ImageResize, TheSameSizeIsAnExactCopy) {
  const TImage image = RandomImage(31, 17, 3, 7);
  for (TFilter filter : {TFilter::Nearest, TFilter::SuperSampling, TFilter::Lanczos})
    EXPECT_EQ(Resized(image, 31, 17, filter).Bytes, image.Bytes) << int(filter);
}

TEST(ImageResize, SuperSamplingByHalfAveragesEachBlockOfFour) {
  const TImage image = RandomImage(20, 10, 4, 3);
  const TImage out = Resized(image, 10, 5, TFilter::SuperSampling);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 10; ++x) {
      for (int c = 0; c < 4; ++c) {
        const int sum = image.At(2 * x, 2 * y, c) + image.At(2 * x + 1, 2 * y, c) + image.At(2 * x, 2 * y + 1, c) +
                        image.At(2 * x + 1, 2 * y + 1, c);
        // Adding 2 before the division rounds to the nearest value with halves going up: a sum of
        // 6 gives 8 / 4 = 2 for a mean of 1.5, while a sum of 5 gives 7 / 4 = 1.
        ASSERT_EQ(out.At(x, y, c), (sum + 2) / 4) << x << "," << y;
      }
    }
  }
}

// The mean of the source over a destination pixel's footprint, the area beyond the edges being the edge
// pixels repeated.
double FootprintMean(const TImage& image, int x, int y, int c, double fx, double fy) {
  // Length that the interval from a to b shares with source pixel i, which spans i to i + 1. The
  // first and last pixels are stretched outwards almost without limit, which is what repeating the
  // edge amounts to; in an image one pixel wide, that pixel is stretched both ways. Intervals that
  // do not meet give a negative length, which the max turns into 0.
  auto overlap = [](double a, double b, int i, int last) {
    const double low = i == 0 ? -1e300 : i, high = i == last ? 1e300 : i + 1.0;
    return std::max(0.0, std::min(b, high) - std::max(a, low));
  };
  // The footprint's edges in source pixels. From 335 to 100 columns, target column 1 covers 3.35
  // to 6.70: pixel 3 weighs 0.65, pixels 4 and 5 weigh 1 each and pixel 6 weighs 0.70, together
  // 3.35.
  const double x0 = x / fx, x1 = (x + 1) / fx, y0 = y / fy, y1 = (y + 1) / fy;
  double sum = 0.0;
  for (int sy = 0; sy < image.Height; ++sy) {
    const double wy = overlap(y0, y1, sy, image.Height - 1);
    // The test of wy skips a source row that the footprint does not touch.
    for (int sx = 0; wy > 0 && sx < image.Width; ++sx)
      sum += wy * overlap(x0, x1, sx, image.Width - 1) * image.At(sx, sy, c);
  }
  // The weights add up to the footprint's area, because the stretched edge pixels cover whatever
  // lies outside the image, so dividing by that area gives a true mean.
  return sum / ((x1 - x0) * (y1 - y0));
}

TEST(ImageResize, SuperSamplingIsTheFootprintMeanWithinOneStep) {
  // All three cases shrink both axes, so each footprint is wider and higher than one source pixel.
  // Rounding the result to a byte alone may use up half of the tolerance of 1.0.
  for (const TSizeCase& size : std::vector<TSizeCase>{{335, 55, 100, 17}, {40, 40, 13, 9}, {9, 9, 4, 7}}) {
    const TImage image = RandomImage(size.Width, size.Height, 1, 9);
    const TImage out = Resized(image, size.NewWidth, size.NewHeight, TFilter::SuperSampling);
    const double fx = double(size.NewWidth) / size.Width, fy = double(size.NewHeight) / size.Height;
    for (int y = 0; y < size.NewHeight; ++y)
      for (int x = 0; x < size.NewWidth; ++x)
        ASSERT_NEAR(out.At(x, y, 0), FootprintMean(image, x, y, 0, fx, fy), 1.0) << x << "," << y;
  }
}

TEST(ImageResize, LanczosUpscalingKeepsTheSourceSamplesOfARamp) {
  // The ramp climbs by 15 a column from 10 to 10 + 15 * 15 = 235, so it fits a byte without
  // wrapping.
  TImage ramp(16, 2, 1);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 16; ++x) ramp.At(x, y, 0) = uint8_t(10 + 15 * x);
  const TImage out = Resized(ramp, 48, 2, TFilter::Lanczos);
  // At a factor of 3 every third destination centre lies on a source centre.
  for (int x = 3; x < 13; ++x) EXPECT_EQ(out.At(3 * x + 1, 0, 0), ramp.At(x, 0, 0)) << x;
  // Columns 9 to 38 have their centres at source positions 3.17 to 12.83. That keeps clear of both
  // ends, where the repeated edge pixels flatten the ramp and the kernel's negative lobes could
  // make the values dip.
  for (int x = 9; x < 38; ++x) EXPECT_LE(out.At(x, 1, 0), out.At(x + 1, 1, 0)) << "a ramp stays monotonic inside";
}

// A strip of two sub-images: resampling one of them between its own rectangles never reads the other.
TEST(ImageResize, OnlyTheSourceAreaIsReadAndOnlyTheTargetAreaWritten) {
  TImage strip(20, 6, 4);
  // The halves hold 200 and 40, so a filter reaching across column 10 would shift the results away
  // from 40.
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 20; ++x)
      for (int c = 0; c < 4; ++c) strip.At(x, y, c) = x < 10 ? 200 : 40;
  for (TFilter filter : {TFilter::Nearest, TFilter::SuperSampling, TFilter::Lanczos}) {
    // The fill of 7 matches neither half of the strip, so a write to the left of the target area
    // shows up.
    TImage out(30, 9, 4, 7);
    const ImageResize::TRect area{15, 0, 15, 9};
    // The work memory is sized for the two areas, not for the whole images.
    std::vector<uint8_t> work(ImageResize::WorkSize({10, 0, 10, 6}, area, 4, filter));
    // The stride remains that of the full strip, 80 bytes, although the area is only 10 pixels
    // wide.
    const ImageResize::TSource second{strip.Bytes.data(), 20, 6, strip.Stride(), {10, 0, 10, 6}};
    ASSERT_EQ(ImageResize::Resize(second, {out.Bytes.data(), out.Stride(), area}, {1.5, 1.5, 0.0, 0.0}, 4, filter,
                                  work.data()),
              TResult::Done);
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 30; ++x)
        ASSERT_EQ(out.At(x, y, 0), x < 15 ? 7 : 40) << int(filter) << " at " << x << "," << y;
  }
}

// Describes placing one image inside a larger one with its corner at (left, top). The right and
// bottom borders follow from the sizes: 4 x 3 in 9 x 8 at left 2 and top 3 leaves 3 columns on the
// right and 2 rows below. The result holds pointers into both images, so both must outlive it.
ImageResize::TBorderCopy BorderCopy(const TImage& from, TImage& to, int top, int left) {
  return {from.Bytes.data(), from.Stride(), from.Width, from.Height, to.Bytes.data(),
          to.Stride(),       to.Width,      to.Height,  top,         left};
}

TEST(ImageResize, BordersRepeatTheEdgeOrTakeTheConstant) {
  const TImage image = RandomImage(4, 3, 3, 21);
  TImage replicated(9, 8, 3), constant(9, 8, 3);
  // One byte for each channel. The replicating copy takes no constant and is given null.
  const uint8_t value[3] = {1, 2, 3};
  ASSERT_EQ(
      ImageResize::CopyWithBorder(BorderCopy(image, replicated, 3, 2), 3, ImageResize::TBorder::Replicate, nullptr),
      TResult::Done);
  ASSERT_EQ(ImageResize::CopyWithBorder(BorderCopy(image, constant, 3, 2), 3, ImageResize::TBorder::Constant, value),
            TResult::Done);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 9; ++x) {
      const bool inside = x >= 2 && x < 6 && y >= 3 && y < 6;
      // Clamping finds the nearest source pixel: column 0 becomes -2 and then 0, column 8 becomes
      // 6 and then 3. Inside the image the clamp changes nothing, so one formula serves the border
      // and the interior.
      const int sx = std::clamp(x - 2, 0, 3), sy = std::clamp(y - 3, 0, 2);
      for (int c = 0; c < 3; ++c) {
        ASSERT_EQ(replicated.At(x, y, c), image.At(sx, sy, c)) << x << "," << y;
        ASSERT_EQ(constant.At(x, y, c), inside ? image.At(sx, sy, c) : value[c]) << x << "," << y;
      }
    }
  }
}

// Extended by three repeated edge pixels and mapped past them, a source resamples as it did without them:
// the filters repeat the edge pixels beyond the area anyway.
TEST(ImageResize, AReplicatedBorderOfThreeChangesNothing) {
  const TImage image = RandomImage(12, 9, 4, 31);
  // 12 + 3 + 3 columns and 9 + 3 + 3 rows, a border of three on every side.
  TImage extended(18, 15, 4);
  ASSERT_EQ(ImageResize::CopyWithBorder(BorderCopy(image, extended, 3, 3), 4, ImageResize::TBorder::Replicate, nullptr),
            TResult::Done);
  for (auto [filter, factor] :
       {std::pair{TFilter::Lanczos, 2.0}, std::pair{TFilter::SuperSampling, 0.5}, std::pair{TFilter::Nearest, 2.0}}) {
    // At 0.5 the height of 4.5 is cut to 4 rows. The factor itself stays 0.5 in both runs, so they
    // still sample the same places.
    const int w = int(12 * factor), h = int(9 * factor);
    const TImage plain = Resized(image.Source(), 4, w, h, Scaling(factor, factor), filter);
    // The shift in the mapping makes up for the border: at a factor of 2 its three pixels take up
    // six target pixels, and without the shift the output would start in the border instead of at
    // the image.
    const TImage bordered =
        Resized(extended.Source(), 4, w, h, ImageResize::ForExtendedSource(Scaling(factor, factor), 3), filter);
    EXPECT_EQ(bordered.Bytes, plain.Bytes) << int(filter);
  }
}

TEST(ImageResize, AConstantBorderFadesTheEdgesOnly) {
  const TImage white(12, 12, 4, 255);
  TImage extended(18, 18, 4);
  const uint8_t clear[4] = {0, 0, 0, 0};
  ASSERT_EQ(ImageResize::CopyWithBorder(BorderCopy(white, extended, 3, 3), 4, ImageResize::TBorder::Constant, clear),
            TResult::Done);
  const TImage out =
      Resized(extended.Source(), 4, 24, 24, ImageResize::ForExtendedSource(Scaling(2.0, 2.0), 3), TFilter::Lanczos);
  // The centres of (0, 0) and of column 23 lie a quarter of a source pixel inside the edge, close
  // enough for the clear border to pull the values down.
  EXPECT_LT(out.At(0, 0, 3), 255);
  EXPECT_LT(out.At(23, 12, 0), 255);
  // These pixels are out of the border's reach. For (6, 17) the centre is 3.25 source pixels from
  // the left edge and 3.25 from the bottom one, so three samples to each side are still white.
  EXPECT_EQ(out.At(12, 12, 3), 255);
  EXPECT_EQ(out.At(6, 17, 2), 255);
}

TEST(ImageResize, BadArgumentsAreRefusedWithoutWriting) {
  const TImage image = RandomImage(8, 8, 4, 1);
  TImage out(8, 8, 4, 9);
  // Sized for Lanczos, the filter that every case below is run with.
  std::vector<uint8_t> work(ImageResize::WorkSize({0, 0, 8, 8}, {0, 0, 8, 8}, 4, TFilter::Lanczos));
  const ImageResize::TTarget target{out.Bytes.data(), out.Stride(), {0, 0, 8, 8}};
  // NaN fails every ordered comparison, so a check such as "factor <= 0" lets it through, and
  // infinity passes that check as well. Hence each has a case of its own.
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  // The cases are aggregate initialised, so the order of these fields must match the order of the
  // values below.
  struct TCase {
    std::string Name;
    ImageResize::TSource Source;
    ImageResize::TTarget Target;
    TMapping Mapping;
    int Channels;
    void* Work;
    TResult Expected;
  };
  const ImageResize::TSource source = image.Source();
  // Each case departs from a valid call in one argument, so the expected code can only be due to
  // that argument. A row of 8 pixels with 4 channels takes 32 bytes, which makes strides of 31 and
  // 28 too short.
  const std::vector<TCase> cases = {
      {"no source pixels",
       {nullptr, 8, 8, 32, {0, 0, 8, 8}},
       target,
       Scaling(1, 1),
       4,
       work.data(),
       TResult::NullPointer},
      {"no target pixels", source, {nullptr, 32, {0, 0, 8, 8}}, Scaling(1, 1), 4, work.data(), TResult::NullPointer},
      {"no work memory", source, target, Scaling(1, 1), 4, nullptr, TResult::NullPointer},
      {"five channels", source, target, Scaling(1, 1), 5, work.data(), TResult::BadSize},
      {"source area outside",
       {image.Bytes.data(), 8, 8, 32, {8, 0, 4, 4}},
       target,
       Scaling(1, 1),
       4,
       work.data(),
       TResult::BadSize},
      {"empty target area",
       source,
       {out.Bytes.data(), 32, {0, 0, 0, 8}},
       Scaling(1, 1),
       4,
       work.data(),
       TResult::BadSize},
      {"negative target area",
       source,
       {out.Bytes.data(), 32, {-1, 0, 8, 8}},
       Scaling(1, 1),
       4,
       work.data(),
       TResult::BadSize},
      {"short source rows",
       {image.Bytes.data(), 8, 8, 31, {0, 0, 8, 8}},
       target,
       Scaling(1, 1),
       4,
       work.data(),
       TResult::BadStride},
      {"short target rows",
       source,
       {out.Bytes.data(), 28, {0, 0, 8, 8}},
       Scaling(1, 1),
       4,
       work.data(),
       TResult::BadStride},
      {"zero factor", source, target, Scaling(0, 1), 4, work.data(), TResult::BadFactor},
      {"negative factor", source, target, Scaling(1, -2), 4, work.data(), TResult::BadFactor},
      {"NaN factor", source, target, Scaling(nan, 1), 4, work.data(), TResult::BadFactor},
      {"infinite factor", source, target, Scaling(1, inf), 4, work.data(), TResult::BadFactor},
      {"NaN shift", source, target, {1, 1, nan, 0}, 4, work.data(), TResult::BadFactor},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(ImageResize::Resize(c.Source, c.Target, c.Mapping, c.Channels, TFilter::Lanczos, c.Work), c.Expected)
        << c.Name;
  // The cases share one target, so a single comparison at the end catches a write by any of them.
  EXPECT_EQ(out.Bytes, std::vector<uint8_t>(out.Bytes.size(), 9));
  // WorkSize has no result code; an empty area or a channel count of zero gives a size of 0
  // instead.
  EXPECT_EQ(ImageResize::WorkSize({0, 0, 0, 8}, {0, 0, 8, 8}, 4, TFilter::Nearest), 0u);
  EXPECT_EQ(ImageResize::WorkSize({0, 0, 8, 8}, {0, 0, 8, 8}, 0, TFilter::Nearest), 0u);
}

TEST(ImageResize, FarAwayMappingsRepeatTheEdgePixels) {
  const TImage image = RandomImage(5, 5, 1, 4);
  for (TFilter filter : {TFilter::Nearest, TFilter::SuperSampling, TFilter::Lanczos}) {
    // The shifts put the source positions far outside the range of an int: (0.5 - 1e9) / 1e-3 is
    // about -1e12, and the second mapping lands near 1e297. Converting such a value to int is
    // undefined in C++, so it has to be limited while still a double. The expected result is the
    // first pixel for one mapping and the last for the other.
    const TImage left = Resized(image.Source(), 1, 3, 3, {1e-3, 1e-3, 1e9, 1e9}, filter);
    const TImage right = Resized(image.Source(), 1, 3, 3, {1e3, 1e3, -1e300, -1e300}, filter);
    EXPECT_EQ(left.Bytes, std::vector<uint8_t>(9, image.At(0, 0, 0))) << int(filter);
    EXPECT_EQ(right.Bytes, std::vector<uint8_t>(9, image.At(4, 4, 0))) << int(filter);
  }
}

}  // namespace

#include "src/support/ImageResize.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace ImageResize {
namespace {

// Weights and vertically filtered rows are 16-bit, so that two taps make one multiply-add of 16-bit pairs.
// A weight of one is 2^14 (Lanczos weights stay below 1.3); rows keep 6 fraction bits (at most 255 × 1.3 ×
// 64 in size), so no sum of products leaves 32 bits.
constexpr int WeightBits = 14;
constexpr int32_t WeightOne = 1 << WeightBits;
constexpr int RowBits = 6;
constexpr int RowShift = WeightBits - RowBits;
constexpr int OutputShift = WeightBits + RowBits;
constexpr int LanczosTaps = 6;
constexpr double Pi = 3.14159265358979323846;
constexpr size_t WorkAlignment = 16;

// The source pixels one destination pixel (column or row) is made of: Count consecutive pixels from
// First (relative to the source area), their weights at Offset of the axis's weight table, followed by a
// zero weight when Count is odd.
struct TSpan {
  int32_t First, Count, Offset;
};

struct TAxis {
  TSpan* Spans;
  int16_t* Weights;
};

// How one axis maps: destination coordinates Start .. Start + Length - 1 onto a source area of
// SourceLength pixels whose first pixel has the source coordinate SourceStart.
struct TAxisMapping {
  int SourceStart, SourceLength, Start, Length;
  double Factor, Shift;
  double ToSource(double t) const { return (t - Shift) / Factor - SourceStart; }
};

// Nearest spans carry no weights. Super-sampling footprints tile the source, so neighbouring spans share
// at most one pixel: the spans hold at most SourceLength + Length weights, and one pad each.
size_t WeightCapacity(int sourceLength, int length, TFilter filter) {
  switch (filter) {
    case TFilter::Nearest:
      return 0;
    case TFilter::SuperSampling:
      return size_t(sourceLength) + 2 * size_t(length);
    case TFilter::Lanczos:
      return size_t(length) * LanczosTaps;
  }
  return 0;
}

// The horizontal pass reads the pixel after a span's last one (for its zero weight).
constexpr size_t RowSlack = 8;

size_t AlignUp(size_t bytes) { return (bytes + WorkAlignment - 1) / WorkAlignment * WorkAlignment; }

struct TLayout {
  size_t XSpans, XWeights, YSpans, YWeights, Row, Total;
  TLayout(TRect source, TRect target, int channels, TFilter filter) {
    XSpans = 0;
    XWeights = XSpans + AlignUp(sizeof(TSpan) * size_t(target.Width));
    YSpans = XWeights + AlignUp(sizeof(int16_t) * WeightCapacity(source.Width, target.Width, filter));
    YWeights = YSpans + AlignUp(sizeof(TSpan) * size_t(target.Height));
    Row = YWeights + AlignUp(sizeof(int16_t) * WeightCapacity(source.Height, target.Height, filter));
    Total = Row + AlignUp(sizeof(int16_t) * (size_t(source.Width) * size_t(channels) + RowSlack)) + WorkAlignment;
  }
};

// floor(v) limited to 0 .. length - 1 (v limited first, so huge values do not overflow).
int32_t PixelIndex(double v, int length) {
  const double limited = std::clamp(v, -1.0, double(length));
  return std::clamp(static_cast<int32_t>(std::floor(limited)), 0, length - 1);
}

// Turns weights of real sum `total` into integers of sum WeightOne by rounding their running sums, so the
// rounding errors never add up and the last running sum is exactly one.
class TQuantizer {
 public:
  TQuantizer(int16_t* out, int count, double total) : Out(out), Count(count), Total(total) {
    if (count % 2) out[count] = 0;
  }
  void Add(double weight) {
    Sum += weight;
    const int32_t rounded = Index + 1 == Count ? WeightOne : static_cast<int32_t>(std::lround(Sum / Total * WeightOne));
    Out[Index++] = static_cast<int16_t>(rounded - Previous);
    Previous = rounded;
  }

 private:
  int16_t* Out;
  int Count;
  double Total;
  double Sum = 0.0;
  int32_t Previous = 0;
  int Index = 0;
};

double Lanczos3(double t) {
  if (t == 0.0) return 1.0;
  if (std::fabs(t) >= 3.0) return 0.0;
  const double x = Pi * t;
  return 3.0 * std::sin(x) * std::sin(x / 3.0) / (x * x);
}

TSpan NearestSpan(const TAxisMapping& m, int t) { return {PixelIndex(m.ToSource(t + 0.5), m.SourceLength), 1, 0}; }

// Lanczos taps around the centre's source position; taps beyond the area fall on its edge pixels.
TSpan LanczosSpan(const TAxisMapping& m, int t, int16_t* weights) {
  const double p = std::clamp(m.ToSource(t + 0.5) - 0.5, -4.0, m.SourceLength + 3.0);
  const int32_t base = static_cast<int32_t>(std::floor(p)) - 2;
  const int32_t first = std::clamp(base, 0, m.SourceLength - 1);
  const int32_t last = std::clamp(base + LanczosTaps - 1, 0, m.SourceLength - 1);
  double merged[LanczosTaps] = {};
  double total = 0.0;
  for (int k = 0; k < LanczosTaps; ++k) {
    const double w = Lanczos3(p - (base + k));
    merged[std::clamp(base + k, first, last) - first] += w;
    total += w;
  }
  const int count = last - first + 1;
  TQuantizer quantizer(weights, count, total);
  for (int k = 0; k < count; ++k) quantizer.Add(merged[k]);
  return {first, count, 0};
}

// The footprint [a, b) of a destination pixel on the source; what lies beyond the area counts for its
// edge pixels.
TSpan SuperSamplingSpan(const TAxisMapping& m, int t, int16_t* weights) {
  const double limit = m.SourceLength + 1.0;
  const double a = std::clamp(m.ToSource(t), -1.0, limit), b = std::clamp(m.ToSource(t + 1.0), -1.0, limit);
  const int32_t first = PixelIndex(a, m.SourceLength);
  if (!(b > a)) {
    TQuantizer(weights, 1, 1.0).Add(1.0);
    return {first, 1, 0};
  }
  const int32_t last = std::max(first, PixelIndex(std::ceil(b) - 1.0, m.SourceLength));
  constexpr double Infinity = std::numeric_limits<double>::infinity();
  TQuantizer quantizer(weights, last - first + 1, b - a);
  for (int32_t i = first; i <= last; ++i) {
    const double low = i == 0 ? -Infinity : double(i);
    const double high = i == m.SourceLength - 1 ? Infinity : i + 1.0;
    quantizer.Add(std::max(0.0, std::min(b, high) - std::max(a, low)));
  }
  return {first, last - first + 1, 0};
}

void BuildAxis(const TAxisMapping& m, TFilter filter, TAxis& axis) {
  size_t offset = 0;
  for (int i = 0; i < m.Length; ++i) {
    const int t = m.Start + i;
    int16_t* weights = axis.Weights + offset;
    TSpan span = filter == TFilter::Nearest   ? NearestSpan(m, t)
                 : filter == TFilter::Lanczos ? LanczosSpan(m, t, weights)
                                              : SuperSamplingSpan(m, t, weights);
    span.Offset = static_cast<int32_t>(offset);
    offset += filter == TFilter::Nearest ? 0 : size_t(span.Count + span.Count % 2);
    axis.Spans[i] = span;
  }
}

// Two 16-bit weights as one 32-bit lane, the first in the low half.
__m128i WeightPair(const int16_t* weights) {
  return _mm_set1_epi32(int32_t(uint16_t(weights[0])) | int32_t(uint32_t(uint16_t(weights[1])) << 16));
}

// Sixteen bytes of the row pair (a, b) weighted and added to four sums of four.
void AddWeightedBytes(const uint8_t* a, const uint8_t* b, __m128i pair, __m128i sums[4]) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
  const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
  const __m128i aLow = _mm_unpacklo_epi8(va, zero), aHigh = _mm_unpackhi_epi8(va, zero);
  const __m128i bLow = _mm_unpacklo_epi8(vb, zero), bHigh = _mm_unpackhi_epi8(vb, zero);
  sums[0] = _mm_add_epi32(sums[0], _mm_madd_epi16(_mm_unpacklo_epi16(aLow, bLow), pair));
  sums[1] = _mm_add_epi32(sums[1], _mm_madd_epi16(_mm_unpackhi_epi16(aLow, bLow), pair));
  sums[2] = _mm_add_epi32(sums[2], _mm_madd_epi16(_mm_unpacklo_epi16(aHigh, bHigh), pair));
  sums[3] = _mm_add_epi32(sums[3], _mm_madd_epi16(_mm_unpackhi_epi16(aHigh, bHigh), pair));
}

// One destination row's vertical pass over the whole width of the source area, sixteen bytes per step
// and the rest one by one; the sums are exact, so both give the same values.
void FilterRows(const TSource& source, int channels, const TSpan& span, const int16_t* weights, int16_t* row) {
  const int length = source.Area.Width * channels;
  const uint8_t* first =
      source.Pixels + ptrdiff_t(source.Area.Y + span.First) * source.Stride + ptrdiff_t(source.Area.X) * channels;
  // The pad weight is 0: its row may be any, the last one is taken again.
  auto rowOf = [&](int k) { return first + ptrdiff_t(std::min(k, span.Count - 1)) * source.Stride; };
  const int32_t rounding = 1 << (RowShift - 1);
  int j = 0;
  for (; j + 16 <= length; j += 16) {
    __m128i sums[4];
    for (__m128i& sum : sums) sum = _mm_set1_epi32(rounding);
    for (int k = 0; k < span.Count; k += 2)
      AddWeightedBytes(rowOf(k) + j, rowOf(k + 1) + j, WeightPair(weights + k), sums);
    for (__m128i& sum : sums) sum = _mm_srai_epi32(sum, RowShift);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + j), _mm_packs_epi32(sums[0], sums[1]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + j + 8), _mm_packs_epi32(sums[2], sums[3]));
  }
  for (; j < length; ++j) {
    int32_t sum = rounding;
    for (int k = 0; k < span.Count; ++k) sum += weights[k] * rowOf(k)[j];
    row[j] = static_cast<int16_t>(sum >> RowShift);
  }
}

uint8_t OutputByte(int32_t sum) { return static_cast<uint8_t>(std::clamp(sum >> OutputShift, 0, 255)); }

template <int Channels>
void FilterColumns(const int16_t* row, const TAxis& x, int width, uint8_t* out) {
  for (int i = 0; i < width; ++i, out += Channels) {
    const TSpan& span = x.Spans[i];
    const int16_t* weights = x.Weights + span.Offset;
    const int16_t* pixel = row + ptrdiff_t(span.First) * Channels;
    int32_t sum[Channels];
    for (int c = 0; c < Channels; ++c) sum[c] = 1 << (OutputShift - 1);
    for (int k = 0; k < span.Count; ++k, pixel += Channels)
      for (int c = 0; c < Channels; ++c) sum[c] += weights[k] * pixel[c];
    for (int c = 0; c < Channels; ++c) out[c] = OutputByte(sum[c]);
  }
}

// Four channels: two neighbouring pixels are one load, their channels paired for one multiply-add.
template <>
void FilterColumns<4>(const int16_t* row, const TAxis& x, int width, uint8_t* out) {
  for (int i = 0; i < width; ++i, out += 4) {
    const TSpan& span = x.Spans[i];
    const int16_t* weights = x.Weights + span.Offset;
    const int16_t* pixel = row + ptrdiff_t(span.First) * 4;
    __m128i sum = _mm_set1_epi32(1 << (OutputShift - 1));
    for (int k = 0; k < span.Count; k += 2) {
      const __m128i two = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixel + 4 * k));
      const __m128i paired = _mm_unpacklo_epi16(two, _mm_srli_si128(two, 8));
      sum = _mm_add_epi32(sum, _mm_madd_epi16(paired, WeightPair(weights + k)));
    }
    const __m128i words = _mm_packs_epi32(_mm_srai_epi32(sum, OutputShift), _mm_setzero_si128());
    const int32_t bytes = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
    std::memcpy(out, &bytes, 4);
  }
}

void FilterColumns(const int16_t* row, const TAxis& x, int width, int channels, uint8_t* out) {
  switch (channels) {
    case 1:
      return FilterColumns<1>(row, x, width, out);
    case 2:
      return FilterColumns<2>(row, x, width, out);
    case 3:
      return FilterColumns<3>(row, x, width, out);
    default:
      return FilterColumns<4>(row, x, width, out);
  }
}

template <int Channels>
void CopyNearest(const TSource& source, const TTarget& target, const TAxis& x, const TAxis& y) {
  for (int i = 0; i < target.Area.Height; ++i) {
    const uint8_t* from = source.Pixels + ptrdiff_t(source.Area.Y + y.Spans[i].First) * source.Stride +
                          ptrdiff_t(source.Area.X) * Channels;
    uint8_t* to = target.Pixels + ptrdiff_t(target.Area.Y + i) * target.Stride + ptrdiff_t(target.Area.X) * Channels;
    for (int j = 0; j < target.Area.Width; ++j)
      std::memcpy(to + ptrdiff_t(j) * Channels, from + ptrdiff_t(x.Spans[j].First) * Channels, Channels);
  }
}

void CopyNearest(const TSource& source, const TTarget& target, int channels, const TAxis& x, const TAxis& y) {
  switch (channels) {
    case 1:
      return CopyNearest<1>(source, target, x, y);
    case 2:
      return CopyNearest<2>(source, target, x, y);
    case 3:
      return CopyNearest<3>(source, target, x, y);
    default:
      return CopyNearest<4>(source, target, x, y);
  }
}

TRect Clipped(TRect area, int width, int height) {
  const int64_t left = std::max<int64_t>(area.X, 0), top = std::max<int64_t>(area.Y, 0);
  const int64_t right = std::min<int64_t>(int64_t(area.X) + area.Width, width);
  const int64_t bottom = std::min<int64_t>(int64_t(area.Y) + area.Height, height);
  return {int(left), int(top), int(std::max<int64_t>(0, right - left)), int(std::max<int64_t>(0, bottom - top))};
}

bool Empty(TRect r) { return r.Width <= 0 || r.Height <= 0; }

bool ValidChannels(int channels) { return channels >= 1 && channels <= 4; }

bool Finite(double v) { return std::isfinite(v); }

}  // namespace

size_t WorkSize(TRect sourceArea, TRect targetArea, int channels, TFilter filter) {
  if (Empty(sourceArea) || Empty(targetArea) || !ValidChannels(channels)) return 0;
  return TLayout(sourceArea, targetArea, channels, filter).Total;
}

TResult Resize(const TSource& input, const TTarget& target, const TMapping& mapping, int channels, TFilter filter,
               void* work) {
  if (!input.Pixels || !target.Pixels || !work) return TResult::NullPointer;
  if (!ValidChannels(channels) || input.Width <= 0 || input.Height <= 0 || Empty(target.Area) || target.Area.X < 0 ||
      target.Area.Y < 0 || int64_t(target.Area.X) + target.Area.Width > INT32_MAX ||
      int64_t(target.Area.Y) + target.Area.Height > INT32_MAX)
    return TResult::BadSize;
  TSource source = input;
  source.Area = Clipped(input.Area, input.Width, input.Height);
  if (Empty(source.Area)) return TResult::BadSize;
  if (int64_t(source.Stride) < int64_t(source.Width) * channels ||
      int64_t(target.Stride) < (int64_t(target.Area.X) + target.Area.Width) * channels)
    return TResult::BadStride;
  if (!(mapping.XFactor > 0.0) || !(mapping.YFactor > 0.0) || !Finite(mapping.XFactor) || !Finite(mapping.YFactor) ||
      !Finite(mapping.XShift) || !Finite(mapping.YShift))
    return TResult::BadFactor;

  const TLayout layout(source.Area, target.Area, channels, filter);
  const uintptr_t misalignment = reinterpret_cast<uintptr_t>(work) % WorkAlignment;
  uint8_t* base = static_cast<uint8_t*>(work) + (misalignment ? WorkAlignment - misalignment : 0);
  TAxis x{reinterpret_cast<TSpan*>(base + layout.XSpans), reinterpret_cast<int16_t*>(base + layout.XWeights)};
  TAxis y{reinterpret_cast<TSpan*>(base + layout.YSpans), reinterpret_cast<int16_t*>(base + layout.YWeights)};
  BuildAxis({source.Area.X, source.Area.Width, target.Area.X, target.Area.Width, mapping.XFactor, mapping.XShift},
            filter, x);
  BuildAxis({source.Area.Y, source.Area.Height, target.Area.Y, target.Area.Height, mapping.YFactor, mapping.YShift},
            filter, y);
  if (filter == TFilter::Nearest) {
    CopyNearest(source, target, channels, x, y);
    return TResult::Done;
  }
  int16_t* row = reinterpret_cast<int16_t*>(base + layout.Row);
  std::fill_n(row + ptrdiff_t(source.Area.Width) * channels, RowSlack, int16_t(0));
  for (int i = 0; i < target.Area.Height; ++i) {
    FilterRows(source, channels, y.Spans[i], y.Weights + y.Spans[i].Offset, row);
    FilterColumns(row, x, target.Area.Width, channels,
                  target.Pixels + ptrdiff_t(target.Area.Y + i) * target.Stride + ptrdiff_t(target.Area.X) * channels);
  }
  return TResult::Done;
}

TMapping ForExtendedSource(const TMapping& mapping, int border) {
  return {mapping.XFactor, mapping.YFactor, mapping.XShift - border * mapping.XFactor,
          mapping.YShift - border * mapping.YFactor};
}

TResult CopyWithBorder(const TBorderCopy& copy, int channels, TBorder border, const uint8_t* value) {
  if (!copy.Source || !copy.Target || (border == TBorder::Constant && !value)) return TResult::NullPointer;
  if (!ValidChannels(channels) || copy.Width <= 0 || copy.Height <= 0 || copy.Top < 0 || copy.Left < 0 ||
      int64_t(copy.TargetWidth) < int64_t(copy.Width) + copy.Left ||
      int64_t(copy.TargetHeight) < int64_t(copy.Height) + copy.Top)
    return TResult::BadSize;
  if (int64_t(copy.SourceStride) < int64_t(copy.Width) * channels ||
      int64_t(copy.TargetStride) < int64_t(copy.TargetWidth) * channels)
    return TResult::BadStride;
  const size_t pixel = size_t(channels);
  for (int row = 0; row < copy.TargetHeight; ++row) {
    uint8_t* to = copy.Target + ptrdiff_t(row) * copy.TargetStride;
    const int sourceRow = row - copy.Top;
    const bool outside = sourceRow < 0 || sourceRow >= copy.Height;
    if (outside && border == TBorder::Constant) {
      for (int column = 0; column < copy.TargetWidth; ++column) std::memcpy(to + column * pixel, value, pixel);
      continue;
    }
    const uint8_t* from = copy.Source + ptrdiff_t(std::clamp(sourceRow, 0, copy.Height - 1)) * copy.SourceStride;
    for (int column = 0; column < copy.TargetWidth; ++column) {
      const int sourceColumn = column - copy.Left;
      const bool beside = sourceColumn < 0 || sourceColumn >= copy.Width;
      const uint8_t* pick = beside && border == TBorder::Constant
                                ? value
                                : from + size_t(std::clamp(sourceColumn, 0, copy.Width - 1)) * pixel;
      std::memcpy(to + column * pixel, pick, pixel);
    }
  }
  return TResult::Done;
}

}  // namespace ImageResize

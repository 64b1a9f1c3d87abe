/*
 * Checks the float row operations against plain scalar arithmetic, against double-precision
 * references, and against themselves. Elementwise results must match to the bit, Exp and Atan
 * within a few representable floats, and the integer conversions to tabled values. The final test
 * puts the operations into one common shape and compares rows of many lengths and starts with
 * single-value calls, guarding the bytes around them. The edge values at the top feed both the
 * elementwise test and the random rows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "src/support/FloatRows.h"

namespace {

using FloatRows::TRounding;

constexpr float Inf = std::numeric_limits<float>::infinity();
const float NaN = std::numeric_limits<float>::quiet_NaN();
// Below the smallest normal float, about 1.18e-38, so arithmetic that flushes denormals to zero
// shows up as a difference.
constexpr float Denormal = 1e-40f;

// Values every row operation meets at its edges.
const std::vector<float> EdgeValues = {0.0f,      -0.0f,  1.0f,   -1.0f, 0.5f,        -0.5f,     2.5f,   Denormal,
                                       -Denormal, 3e38f,  -3e38f, Inf,   -Inf,        NaN,       1e-20f, 123.456f,
                                       -77.25f,   8.0e6f, 1.7e7f, 0.1f,  0.41421357f, 2.4142137f};

// Stricter than ==, since 0 and -0 differ in their sign bit, but looser for NaN, where any payload
// matches any other.
bool SameFloat(float a, float b) {
  return (std::isnan(a) && std::isnan(b)) || std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

// Distance in representable floats (both finite or equal infinities).
int64_t UlpDistance(float a, float b) {
  // Turns the sign-and-magnitude bits into one rising number line: 0 and -0 both map to 0, the
  // smallest negative denormal to -1. The result is 64 bits wide because the distance between a
  // large negative and a large positive float does not fit 32.
  auto ordered = [](float f) {
    const int32_t bits = std::bit_cast<int32_t>(f);
    return bits < 0 ? int64_t(INT32_MIN) - bits : int64_t(bits);
  };
  return std::llabs(ordered(a) - ordered(b));
}

// Runs a one-source operation over a whole vector into a separate buffer, so source and
// destination never overlap here.
std::vector<float> Applied(void (*operation)(const float*, float*, int), const std::vector<float>& in) {
  std::vector<float> out(in.size());
  operation(in.data(), out.data(), int(in.size()));
  return out;
}

using TRowOperation = std::function<void(const float* src, float* dst, int length)>;

// Pairs a row operation with the same operation on one value. Binary operations fit this shape by
// filling their second row with one constant.
struct TElementCase {
  std::string Name;
  TRowOperation Row;
  std::function<float(float)> Element;  // the operation on one value, in plain float arithmetic
};

// The operations here must round as scalar float arithmetic does, so no tolerance is given. Among
// the edge values, 3e38 * 3.25 overflows to infinity and the square of 1e-20 is about 1e-40, a
// denormal that must survive. In ThresholdBelow, -0 is not less than 0 and therefore keeps its
// sign.
TEST(FloatRows, ElementwiseOperationsAgreeWithPlainFloatArithmetic) {
  const float other = 3.25f;
  const std::vector<TElementCase> cases = {
      {"Add",
       [&](const float* s, float* d, int n) {
         // The row takes two sources, so the constant is spread over a second row of the same
         // length.
         std::vector<float> b(size_t(n), other);
         FloatRows::Add(s, b.data(), d, n);
       },
       [&](float x) { return x + other; }},
      {"Subtract",
       [&](const float* s, float* d, int n) {
         std::vector<float> b(size_t(n), other);
         FloatRows::Subtract(s, b.data(), d, n);
       },
       [&](float x) { return x - other; }},
      {"Multiply",
       [&](const float* s, float* d, int n) {
         std::vector<float> b(size_t(n), other);
         FloatRows::Multiply(s, b.data(), d, n);
       },
       [&](float x) { return x * other; }},
      {"AddConstant", [&](const float* s, float* d, int n) { FloatRows::AddConstant(s, other, d, n); },
       [&](float x) { return x + other; }},
      {"SubtractConstant", [&](const float* s, float* d, int n) { FloatRows::SubtractConstant(s, other, d, n); },
       [&](float x) { return x - other; }},
      {"SubtractFromConstant",
       [&](const float* s, float* d, int n) { FloatRows::SubtractFromConstant(other, s, d, n); },
       [&](float x) { return other - x; }},
      {"MultiplyConstant", [&](const float* s, float* d, int n) { FloatRows::MultiplyConstant(s, other, d, n); },
       [&](float x) { return x * other; }},
      {"DivideConstant", [&](const float* s, float* d, int n) { FloatRows::DivideConstant(s, other, d, n); },
       [&](float x) { return x / other; }},
      {"Square", FloatRows::Square, [](float x) { return x * x; }},
      {"Abs", FloatRows::Abs, [](float x) { return std::fabs(x); }},
      {"ThresholdBelow", [](const float* s, float* d, int n) { FloatRows::ThresholdBelow(s, 0.0f, d, n); },
       [](float x) { return x < 0.0f ? 0.0f : x; }},
      {"ThresholdAbove", [](const float* s, float* d, int n) { FloatRows::ThresholdAbove(s, 1.0f, d, n); },
       [](float x) { return x > 1.0f ? 1.0f : x; }},
      {"Sqrt", [](const float* s, float* d, int n) { FloatRows::Sqrt(s, d, n); }, [](float x) { return std::sqrt(x); }},
  };
  for (const TElementCase& c : cases) {
    std::vector<float> out(EdgeValues.size());
    c.Row(EdgeValues.data(), out.data(), int(out.size()));
    for (size_t i = 0; i < out.size(); ++i)
      EXPECT_TRUE(SameFloat(out[i], c.Element(EdgeValues[i])))
          << c.Name << " of " << EdgeValues[i] << " gave " << out[i];
  }
}

// A comparison with NaN is false, and the rules follow from that: a threshold passes NaN on, while
// the extrema replace the destination only when the source compares as smaller or larger.
TEST(FloatRows, ThresholdsAndExtremaLetNaNThrough) {
  const std::vector<float> in = {NaN, -1.0f, 2.0f};
  std::vector<float> out(3);
  FloatRows::ThresholdBelow(in.data(), 0.0f, out.data(), 3);
  EXPECT_TRUE(std::isnan(out[0]));
  EXPECT_EQ(out[1], 0.0f);
  FloatRows::ThresholdAbove(in.data(), 1.0f, out.data(), 3);
  EXPECT_TRUE(std::isnan(out[0]));
  EXPECT_EQ(out[2], 1.0f);

  // The third place has NaN in the destination and the fourth has it in the source; in both cases
  // the destination's value must remain.
  std::vector<float> low = {5.0f, 5.0f, NaN, 5.0f}, high = low;
  const std::vector<float> src = {1.0f, 9.0f, 3.0f, NaN};
  FloatRows::MinimumInto(src.data(), low.data(), 4);
  FloatRows::MaximumInto(src.data(), high.data(), 4);
  EXPECT_EQ(low[0], 1.0f);
  EXPECT_EQ(low[1], 5.0f);
  EXPECT_TRUE(std::isnan(low[2])) << "the destination keeps its value";
  EXPECT_EQ(low[3], 5.0f);
  EXPECT_EQ(high[0], 5.0f);
  EXPECT_EQ(high[1], 9.0f);
  EXPECT_EQ(high[3], 5.0f);
}

TEST(FloatRows, SlopeCountsFromTheOffset) {
  std::vector<float> out(37);
  FloatRows::Slope(out.data(), int(out.size()), -10.25f, 0.75f);
  // The terms are multiples of 0.25 and small, so the plain formula is exact in float and equality
  // is a fair demand: the last one, index 36, is -10.25 + 27 = 16.75.
  for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i], -10.25f + 0.75f * float(i)) << i;
}

// The return value is false as soon as a value below zero is in the row, even a denormal one. The
// row is still written in full: the roots of the valid values stand and the negative one becomes
// NaN.
TEST(FloatRows, SqrtReportsNegativeValuesOnly) {
  std::vector<float> out(3);
  const std::vector<float> fine = {0.0f, -0.0f, 4.0f};
  EXPECT_TRUE(FloatRows::Sqrt(fine.data(), out.data(), 3));
  EXPECT_TRUE(std::signbit(out[1])) << "the root of -0 is -0";
  EXPECT_EQ(out[2], 2.0f);
  const std::vector<float> negative = {4.0f, 9.0f, -Denormal};
  EXPECT_FALSE(FloatRows::Sqrt(negative.data(), out.data(), 3));
  EXPECT_TRUE(std::isnan(out[2]));
  EXPECT_EQ(out[1], 3.0f);
}

// Values spread over the whole range an argument of that kind takes, plus the edges.
std::vector<float> Sweep(float from, float to, int count) {
  std::vector<float> values;
  // Both ends are included, so count steps give count + 1 values.
  for (int i = 0; i <= count; ++i) values.push_back(from + (to - from) * float(i) / float(count));
  return values;
}

// Past about 88.7228 the result exceeds the largest float, below about -87.3365 it is denormal,
// and below about -103.972 it rounds to zero. The added edges lie close to these borders, and -150
// and 150 lie well outside them.
TEST(FloatRows, ExpIsWithinOneUlpOverItsWholeRange) {
  std::vector<float> in = Sweep(-104.0f, 89.0f, 200000);
  for (float edge : {0.0f, -0.0f, Denormal, 1e-8f, -1e-8f, 88.72283f, 88.7229f, -87.33655f, -87.5f, -100.0f, -103.9f,
                     -103.97f, -150.0f, 150.0f})
    in.push_back(edge);
  const std::vector<float> out = Applied(FloatRows::Exp, in);
  for (size_t i = 0; i < in.size(); ++i) {
    // The reference is computed in double and rounded to float once, so its own error hardly
    // counts against the limit.
    const float expected = static_cast<float>(std::exp(double(in[i])));
    ASSERT_LE(UlpDistance(out[i], expected), 1) << "exp(" << in[i] << ") = " << out[i] << ", not " << expected;
  }
}

// The ends must be exact here, since one step from infinity is the largest finite float and would
// pass the test above. exp(-104) is about 2^-150.04, less than half the smallest denormal, and so
// gives 0.
TEST(FloatRows, ExpOfTheSpecialValues) {
  const std::vector<float> out = Applied(FloatRows::Exp, {0.0f, Inf, -Inf, NaN, 89.0f, -104.0f, 1.0f});
  EXPECT_EQ(out[0], 1.0f);
  EXPECT_EQ(out[1], Inf);
  EXPECT_TRUE(out[2] == 0.0f && !std::signbit(out[2]));
  EXPECT_TRUE(std::isnan(out[3]));
  EXPECT_EQ(out[4], Inf);
  EXPECT_EQ(out[5], 0.0f);
  EXPECT_EQ(UlpDistance(out[6], 2.71828183f), 0);
}

// The even sweep covers the range where the curve bends. Steps of one percent then cover sixty
// decades in both signs, which even spacing could not reach.
TEST(FloatRows, AtanIsWithinThreeUlpOverItsWholeRange) {
  std::vector<float> in = Sweep(-4.0f, 4.0f, 100000);
  for (float magnitude = 1e-30f; magnitude < 1e30f; magnitude *= 1.01f) {
    in.push_back(magnitude);
    in.push_back(-magnitude);
  }
  // Several of these sit on either side of tan(pi/8), about 0.41421356, and tan(3pi/8), about
  // 2.4142136, where a split of the range would show a seam.
  for (float edge :
       {0.420655f, 0.41421354f, 0.41421357f, 0.4142136f, 2.4142134f, 2.4142137f, 2.414214f, 3e38f, Denormal})
    in.push_back(edge);
  const std::vector<float> out = Applied(FloatRows::Atan, in);
  for (size_t i = 0; i < in.size(); ++i) {
    const float expected = static_cast<float>(std::atan(double(in[i])));
    ASSERT_LE(UlpDistance(out[i], expected), 3) << "atan(" << in[i] << ") = " << out[i] << ", not " << expected;
  }
}

// Signed zeros keep their sign and the infinities give exactly the float nearest to half of pi;
// only the value for 1 has a tolerance.
TEST(FloatRows, AtanOfTheSpecialValues) {
  const std::vector<float> out = Applied(FloatRows::Atan, {0.0f, -0.0f, Inf, -Inf, NaN, 1.0f});
  EXPECT_TRUE(out[0] == 0.0f && !std::signbit(out[0]));
  EXPECT_TRUE(out[1] == 0.0f && std::signbit(out[1]));
  EXPECT_EQ(out[2], float(M_PI / 2));
  EXPECT_EQ(out[3], -float(M_PI / 2));
  EXPECT_TRUE(std::isnan(out[4]));
  EXPECT_LE(UlpDistance(out[5], float(M_PI / 4)), 1);
}

// Trunc keeps the sign even when nothing is left, so -0.5 gives -0. Frac gives +0 for whole
// numbers, negative ones and -0 included. From 2^23 on a float has no fraction bits, so 8388609
// comes back unchanged, and 4.5e9 must do so although it is beyond a 32-bit integer.
TEST(FloatRows, TruncAndFracKeepTheSign) {
  struct TCase {
    float In, Trunc, Frac;
  };
  const std::vector<TCase> cases = {
      {1.75f, 1.0f, 0.75f},          {-1.75f, -1.0f, -0.75f},
      {-0.5f, -0.0f, -0.5f},         {0.0f, 0.0f, 0.0f},
      {-0.0f, -0.0f, 0.0f},          {8388609.0f, 8388609.0f, 0.0f},
      {-1e30f, -1e30f, 0.0f},        {Denormal, 0.0f, Denormal},
      {-Denormal, -0.0f, -Denormal}, {2147483520.0f, 2147483520.0f, 0.0f},
      {4.5e9f, 4.5e9f, 0.0f},
  };
  for (const TCase& c : cases) {
    float trunc = 0.0f, frac = 0.0f;
    FloatRows::Trunc(&c.In, &trunc, 1);
    FloatRows::Frac(&c.In, &frac, 1);
    // SameFloat rather than ==, which would accept 0 for -0.
    EXPECT_TRUE(SameFloat(trunc, c.Trunc)) << "trunc(" << c.In << ") = " << trunc;
    EXPECT_TRUE(SameFloat(frac, c.Frac)) << "frac(" << c.In << ") = " << frac;
  }
  float nan = NaN, out = 0.0f;
  FloatRows::Trunc(&nan, &out, 1);
  EXPECT_TRUE(std::isnan(out));
}

struct TConversionCase {
  float In;
  TRounding Rounding;
  // The value is divided by 2 to this power before rounding; a negative scale multiplies.
  int Scale;
  int32_t Expected;
};

// Scaling comes before rounding: 896 at scale 8 is 3.5 and gives 4, 640 is 2.5 and gives 2, and
// 1.25 at scale -4 is 20. A scale of 300 either way is beyond what a float factor can hold, yet
// must still end at 0 or at the limit. Adding 0.5 in float and cutting would turn 0.49999997 into
// 1; the right answer is 0. NaN gives 0.
TEST(FloatRows, ConversionToInt32RoundsScalesAndSaturates) {
  const std::vector<TConversionCase> cases = {
      {2.5f, TRounding::NearestEven, 0, 2},
      {3.5f, TRounding::NearestEven, 0, 4},
      {-2.5f, TRounding::NearestEven, 0, -2},
      {0.49999997f, TRounding::NearestEven, 0, 0},
      {2.5f, TRounding::NearestAway, 0, 3},
      {-2.5f, TRounding::NearestAway, 0, -3},
      {0.49999997f, TRounding::NearestAway, 0, 0},
      {-0.5f, TRounding::NearestAway, 0, -1},
      {2.999f, TRounding::TowardZero, 0, 2},
      {-2.999f, TRounding::TowardZero, 0, -2},
      {255.9f, TRounding::TowardZero, 0, 255},
      {3e9f, TRounding::NearestEven, 0, INT32_MAX},
      {3e9f, TRounding::TowardZero, 0, INT32_MAX},
      {3e9f, TRounding::NearestAway, 0, INT32_MAX},
      {2147483648.0f, TRounding::NearestEven, 0, INT32_MAX},
      {2147483520.0f, TRounding::NearestEven, 0, 2147483520},
      {-2147483648.0f, TRounding::NearestAway, 0, INT32_MIN},
      {-3e9f, TRounding::NearestEven, 0, INT32_MIN},
      {Inf, TRounding::TowardZero, 0, INT32_MAX},
      {-Inf, TRounding::NearestAway, 0, INT32_MIN},
      {NaN, TRounding::NearestEven, 0, 0},
      {NaN, TRounding::TowardZero, 0, 0},
      {NaN, TRounding::NearestAway, 0, 0},
      {Denormal, TRounding::NearestAway, 0, 0},
      {896.0f, TRounding::NearestEven, 8, 4},
      {640.0f, TRounding::NearestEven, 8, 2},
      {1.25f, TRounding::NearestEven, -4, 20},
      {3e38f, TRounding::NearestEven, 300, 0},
      {1e-30f, TRounding::NearestEven, -300, INT32_MAX},
      {-1e-30f, TRounding::TowardZero, -300, INT32_MIN},
  };
  for (const TConversionCase& c : cases) {
    // No case expects 7, so an output left unwritten fails.
    int32_t out = 7;
    FloatRows::ToInt32(&c.In, &out, 1, c.Rounding, c.Scale);
    EXPECT_EQ(out, c.Expected) << c.In << " rounding " << int(c.Rounding) << " scale " << c.Scale;
  }
}

// Out of range stops at the limit instead of wrapping: 40000 reduced to 16 bits would be -25536.
// The value 3e9 is beyond 32 bits too and must still give 32767.
TEST(FloatRows, ConversionToInt16SaturatesAtItsRange) {
  const std::vector<float> in = {40000.0f, -40000.0f, 32767.4f, -32768.0f, 1.5f, NaN, 3e9f};
  std::vector<int16_t> out(in.size());
  FloatRows::ToInt16(in.data(), out.data(), int(in.size()), TRounding::NearestEven, 0);
  EXPECT_EQ(out, (std::vector<int16_t>{32767, -32768, 32767, -32768, 2, 0, 32767}));
}

// The row operations as one shape: one or two source rows in, a destination row of bytes out. The
// accumulating forms start from the second row.
using TAnyRow = std::function<void(const float* a, const float* b, uint8_t* dst, int length)>;

struct TRowCase {
  std::string Name;
  TAnyRow Row;
  // Bytes for each result: 4 for floats and 32-bit integers, 2 for 16-bit integers. The row test
  // computes its offsets and guards from it.
  size_t OutSize;
};

// The second source is ignored, so operations with one source can stand in the same list as those
// with two.
TAnyRow Unary(std::function<void(const float*, float*, int)> operation) {
  return [operation](const float* a, const float*, uint8_t* dst, int n) {
    operation(a, reinterpret_cast<float*>(dst), n);
  };
}

TAnyRow Binary(void (*operation)(const float*, const float*, float*, int)) {
  return [operation](const float* a, const float* b, uint8_t* dst, int n) {
    operation(a, b, reinterpret_cast<float*>(dst), n);
  };
}

// These operations read their destination, so it is first filled from the second source. Without
// the copy the result would depend on what the buffer held before, which differs between the long
// row and the single value.
TAnyRow Into(void (*operation)(const float*, float*, int)) {
  return [operation](const float* a, const float* b, uint8_t* dst, int n) {
    std::copy_n(reinterpret_cast<const uint8_t*>(b), sizeof(float) * size_t(n), dst);
    operation(a, reinterpret_cast<float*>(dst), n);
  };
}

// The destination bytes are taken as Out, so one adapter serves both integer widths; rounding and
// scale are fixed when the case is made.
template <class Out>
TAnyRow Converting(void (*operation)(const float*, Out*, int, TRounding, int), TRounding rounding, int scale) {
  return [=](const float* a, const float*, uint8_t* dst, int n) {
    operation(a, reinterpret_cast<Out*>(dst), n, rounding, scale);
  };
}

std::vector<TRowCase> RowCases() {
  std::vector<TRowCase> cases = {
      {"Add", Binary(FloatRows::Add), 4},
      {"Subtract", Binary(FloatRows::Subtract), 4},
      {"Multiply", Binary(FloatRows::Multiply), 4},
      {"AddConstant", Unary([](const float* s, float* d, int n) { FloatRows::AddConstant(s, 1.5f, d, n); }), 4},
      {"SubtractConstant", Unary([](const float* s, float* d, int n) { FloatRows::SubtractConstant(s, 1.5f, d, n); }),
       4},
      {"SubtractFromConstant",
       Unary([](const float* s, float* d, int n) { FloatRows::SubtractFromConstant(1.5f, s, d, n); }), 4},
      {"MultiplyConstant", Unary([](const float* s, float* d, int n) { FloatRows::MultiplyConstant(s, -0.3f, d, n); }),
       4},
      {"DivideConstant", Unary([](const float* s, float* d, int n) { FloatRows::DivideConstant(s, 7.0f, d, n); }), 4},
      {"Square", Unary(FloatRows::Square), 4},
      {"Abs", Unary(FloatRows::Abs), 4},
      {"ThresholdBelow", Unary([](const float* s, float* d, int n) { FloatRows::ThresholdBelow(s, 0.0f, d, n); }), 4},
      {"ThresholdAbove", Unary([](const float* s, float* d, int n) { FloatRows::ThresholdAbove(s, 1.0f, d, n); }), 4},
      {"MinimumInto", Into(FloatRows::MinimumInto), 4},
      {"MaximumInto", Into(FloatRows::MaximumInto), 4},
      {"Sqrt", Unary([](const float* s, float* d, int n) { FloatRows::Sqrt(s, d, n); }), 4},
      {"Exp", Unary(FloatRows::Exp), 4},
      {"Atan", Unary(FloatRows::Atan), 4},
      {"Trunc", Unary(FloatRows::Trunc), 4},
      {"Frac", Unary(FloatRows::Frac), 4},
  };
  // The conversions run in all three listed roundings. Scale -3 multiplies by 8 and scale 2
  // divides by 4, so both directions of scaling are covered.
  for (TRounding rounding : {TRounding::TowardZero, TRounding::NearestEven, TRounding::NearestAway}) {
    const std::string name = " rounding " + std::to_string(int(rounding));
    cases.push_back({"ToInt32" + name, Converting<int32_t>(FloatRows::ToInt32, rounding, -3), 4});
    cases.push_back({"ToInt16" + name, Converting<int16_t>(FloatRows::ToInt16, rounding, 2), 2});
  }
  return cases;
}

// Random values of every magnitude, with an edge value now and then.
std::vector<float> RandomRow(std::mt19937& random, size_t length) {
  std::uniform_real_distribution<float> mantissa(-1.0f, 1.0f);
  // Magnitudes go up to about 2^40, well past both integer ranges, so saturation occurs in the
  // random rows as well. One draw in ten, on average, takes an edge value.
  std::uniform_int_distribution<int> exponent(-30, 40), pick(0, 9);
  std::uniform_int_distribution<size_t> edge(0, EdgeValues.size() - 1);
  std::vector<float> row(length);
  for (float& v : row)
    v = pick(random) == 0 ? EdgeValues[edge(random)] : std::ldexp(mantissa(random), exponent(random));
  return row;
}

// Each row, whatever its length and start, gives for every value what a row of that value alone gives,
// and writes nothing before its start or past its end.
TEST(FloatRows, RowsOfEveryLengthAndStartGiveTheBitsOfSingleValues) {
  constexpr uint8_t Guard = 0xA5;
  // A fixed seed, so that a failure comes back on the next run.
  std::mt19937 random(20261222);
  for (const TRowCase& c : RowCases()) {
    // Length 0 must write nothing at all. The lengths up to 40 and the four starts, each one
    // element further on, bring different leftovers at the ends of a row that is worked on in
    // blocks.
    for (int length = 0; length <= 40; ++length) {
      for (int start = 0; start < 4; ++start) {
        const size_t size = size_t(start + length);
        const std::vector<float> a = RandomRow(random, size), b = RandomRow(random, size);
        // Holds start elements before the row and one after it, all set to the guard byte. With
        // 4-byte results, start 3 and length 5 that is 36 bytes: the operation may write bytes 12
        // to 31, and the others must stay as they are.
        std::vector<uint8_t> row(c.OutSize * (size + 1), Guard);
        c.Row(a.data() + start, b.data() + start, row.data() + c.OutSize * size_t(start), length);
        for (int i = 0; i < length; ++i) {
          std::vector<uint8_t> single(c.OutSize);
          // The same operation on one value, with the sources moved on by i, serves as the
          // reference for that place in the row.
          c.Row(a.data() + start + i, b.data() + start + i, single.data(), 1);
          // Compared as raw bytes, so the sign of zero and even the payload of a NaN must agree,
          // whichever place in the row a value has.
          ASSERT_EQ(0, std::memcmp(single.data(), row.data() + c.OutSize * size_t(start + i), c.OutSize))
              << c.Name << " length " << length << " start " << start << " index " << i;
        }
        for (size_t k = 0; k < row.size(); ++k) {
          // Bytes before the start or from the end of the row onwards; a single changed one means
          // the operation wrote outside its length.
          const bool outside = k < c.OutSize * size_t(start) || k >= c.OutSize * size;
          if (outside) {
            ASSERT_EQ(row[k], Guard) << c.Name;
          }
        }
      }
    }
  }
}

}  // namespace

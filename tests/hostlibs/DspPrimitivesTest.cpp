/*
 * Holds the library's exported signal and image functions against the linked FloatRows and
 * ImageResize code. Export looks a function up in the loaded library by name, then a test gives
 * the same input to it and to its linked counterpart and compares the outputs for exact equality.
 * RowCases wraps row functions of many signatures into one callable shape so that a single loop
 * can run them, while the resize, border and conversion tests make their paired calls directly.
 * Other tests pass bad arguments and check the status returned. Inputs come from fixed seeds, so a
 * failure can be repeated.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "hostlibs/dsp/DspPrimitives.h"
#include "src/support/FloatRows.h"
#include "src/support/ImageResize.h"
#include "tests/hostlibs/AggFixture.h"

namespace {

using namespace DspPrimitives;

// The library's entry point of that name, as the system binds it.
template <class TFunction>
TFunction* Export(const std::string& name) {
  // Each TFunction has its own copy of this static, so the library is opened once per function
  // type; dlopen gives the same loaded library each time and only counts the reference. The handle
  // is never closed, which keeps the returned function pointers valid until the program ends.
  static void* const library = [] {
    void* handle = dlopen(aggtest::DspLibraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) throw std::runtime_error(dlerror());
    return handle;
  }();
  auto* function = reinterpret_cast<TFunction*>(dlsym(library, name.c_str()));
  if (!function) throw std::runtime_error("no export " + name);
  return function;
}

// The same seed gives the same row on every run with one standard library. The length must be at
// least 6, because elements 3 and 5 are written without a check.
std::vector<float> RandomRow(unsigned seed, size_t length, float low, float high) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> value(low, high);
  std::vector<float> row(length);
  for (float& v : row) v = value(random);
  // Zeros of both signs are planted because they compare equal as floats but differ in their
  // bytes, so a wrong sign of zero shows up in SameBytes.
  row[3] = 0.0f;
  row[5] = -0.0f;
  return row;
}

// 37 is not a multiple of 4 or 8, so code that works on several floats at once also has a
// remainder to handle: at eight a time, four blocks and five elements left over.
constexpr int Length = 37;

// Comparing bytes is stricter than comparing floats: 0.0 and -0.0 count as different, and a NaN
// matches only a NaN with the same bits. With ==, a row holding a NaN would not even equal itself.
bool SameBytes(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), sizeof(float) * a.size()) == 0;
}

// An export and what the linked row code does for it, both given two rows and a constant.
struct TRowCase {
  // Not just a label for failures: the test also picks the expected status by this name.
  std::string Name;
  // Returns the status of the export. Both callables write Length floats to dst, and a case is
  // free to ignore a row it has no use for.
  std::function<int32_t(const float* a, const float* b, float* dst)> Exported;
  std::function<void(const float* a, const float* b, float* dst)> Linked;
};

// Builds the whole table before a case runs. Exports are looked up here and captured as pointers,
// so a missing one throws at once and stops the test instead of failing one case.
std::vector<TRowCase> RowCases() {
  constexpr float C = 1.75f;
  // In-place exports overwrite their input, so b is first copied into the destination; b itself
  // stays unchanged for the linked call and for later cases.
  auto copyB = [](const float* b, float* dst) { std::memcpy(dst, b, sizeof(float) * Length); };
  auto unary = [](const std::string& name, void (*linked)(const float*, float*, int)) {
    return TRowCase{name,
                    [f = Export<TUnary>(name)](const float* a, const float*, float* d) { return f(a, d, Length); },
                    [linked](const float* a, const float*, float* d) { linked(a, d, Length); }};
  };
  // The in-place form works on b, not a, so it also meets negative values. The linked function
  // reads b and writes d directly, which must give the same bytes as working in place.
  auto unaryInPlace = [copyB](const std::string& name, void (*linked)(const float*, float*, int)) {
    return TRowCase{name,
                    [f = Export<TUnaryInPlace>(name), copyB](const float*, const float* b, float* d) {
                      copyB(b, d);
                      return f(d, Length);
                    },
                    [linked](const float*, const float* b, float* d) { linked(b, d, Length); }};
  };
  auto withConstant = [](const std::string& name, void (*linked)(const float*, float, float*, int)) {
    return TRowCase{
        name, [f = Export<TWithConstant>(name)](const float* a, const float*, float* d) { return f(a, C, d, Length); },
        [linked](const float* a, const float*, float* d) { linked(a, C, d, Length); }};
  };
  // The argument order differs between the two forms: in place the constant comes first, f(C, d,
  // Length), otherwise it follows the source, f(a, C, d, Length).
  auto withConstantInPlace = [copyB](const std::string& name, void (*linked)(const float*, float, float*, int)) {
    return TRowCase{name,
                    [f = Export<TWithConstantInPlace>(name), copyB](const float*, const float* b, float* d) {
                      copyB(b, d);
                      return f(C, d, Length);
                    },
                    [linked](const float*, const float* b, float* d) { linked(b, C, d, Length); }};
  };
  // Makes two cases from one name, the plain export and the one with "_I" added. The limit 0.25
  // comes last in the exports but second in the linked function. The zeros at elements 3 and 5
  // ensure that both rows have values below the limit.
  auto threshold = [copyB](const std::string& name, void (*linked)(const float*, float, float*, int)) {
    return std::vector<TRowCase>{
        {name,
         [f = Export<TThreshold>(name)](const float* a, const float*, float* d) { return f(a, d, Length, 0.25f); },
         [linked](const float* a, const float*, float* d) { linked(a, 0.25f, d, Length); }},
        {name + "_I",
         [f = Export<TThresholdInPlace>(name + "_I"), copyB](const float*, const float* b, float* d) {
           copyB(b, d);
           return f(d, Length, 0.25f);
         },
         [linked](const float*, const float* b, float* d) { linked(b, 0.25f, d, Length); }}};
  };
  // Without captures the lambda converts to the function pointer that the helpers take, and it
  // drops whatever Sqrt returns.
  auto sqrt = [](const float* s, float* d, int n) { FloatRows::Sqrt(s, d, n); };
  // ippsSub_32f takes the row to be subtracted first and gives b - a for (a, b), so the linked
  // Subtract is called with the rows swapped. The names ending in A11, A21 and A24 are held
  // against the same linked function as the plain name, so they must all give the same bytes.
  std::vector<TRowCase> cases = {
      {"ippsAdd_32f",
       [f = Export<TBinary>("ippsAdd_32f")](const float* a, const float* b, float* d) { return f(a, b, d, Length); },
       [](const float* a, const float* b, float* d) { FloatRows::Add(a, b, d, Length); }},
      {"ippsSub_32f",
       [f = Export<TBinary>("ippsSub_32f")](const float* a, const float* b, float* d) { return f(a, b, d, Length); },
       [](const float* a, const float* b, float* d) { FloatRows::Subtract(b, a, d, Length); }},
      {"ippsMul_32f",
       [f = Export<TBinary>("ippsMul_32f")](const float* a, const float* b, float* d) { return f(a, b, d, Length); },
       [](const float* a, const float* b, float* d) { FloatRows::Multiply(a, b, d, Length); }},
      unary("ippsSqr_32f", FloatRows::Square),
      unaryInPlace("ippsSqr_32f_I", FloatRows::Square),
      unary("ippsAbs_32f", FloatRows::Abs),
      unaryInPlace("ippsAbs_32f_I", FloatRows::Abs),
      unary("ippsSqrt_32f", sqrt),
      unaryInPlace("ippsSqrt_32f_I", sqrt),
      unary("ippsSqrt_32f_A11", sqrt),
      unary("ippsSqrt_32f_A21", sqrt),
      unary("ippsSqrt_32f_A24", sqrt),
      unary("ippsExp_32f", FloatRows::Exp),
      unaryInPlace("ippsExp_32f_I", FloatRows::Exp),
      unary("ippsExp_32f_A11", FloatRows::Exp),
      unary("ippsExp_32f_A21", FloatRows::Exp),
      unary("ippsExp_32f_A24", FloatRows::Exp),
      unary("ippsArctan_32f", FloatRows::Atan),
      unaryInPlace("ippsArctan_32f_I", FloatRows::Atan),
      unary("ippsAtan_32f_A11", FloatRows::Atan),
      unary("ippsAtan_32f_A21", FloatRows::Atan),
      unary("ippsAtan_32f_A24", FloatRows::Atan),
      unary("ippsTrunc_32f", FloatRows::Trunc),
      unary("ippsFrac_32f", FloatRows::Frac),
      withConstant("ippsAddC_32f", FloatRows::AddConstant),
      withConstantInPlace("ippsAddC_32f_I", FloatRows::AddConstant),
      withConstant("ippsSubC_32f", FloatRows::SubtractConstant),
      withConstantInPlace("ippsSubC_32f_I", FloatRows::SubtractConstant),
      withConstant("ippsMulC_32f", FloatRows::MultiplyConstant),
      withConstantInPlace("ippsMulC_32f_I", FloatRows::MultiplyConstant),
      withConstant("ippsDivC_32f", FloatRows::DivideConstant),
      withConstantInPlace("ippsDivC_32f_I", FloatRows::DivideConstant),
      {"ippsSubCRev_32f",
       [f = Export<TWithConstant>("ippsSubCRev_32f")](const float* a, const float*, float* d) {
         // The reversed form gives C - a[i], so an element of 0.75 becomes 1.75 - 0.75 = 1. The
         // linked function takes the constant first.
         return f(a, C, d, Length);
       },
       [](const float* a, const float*, float* d) { FloatRows::SubtractFromConstant(C, a, d, Length); }},
      {"ippsSubCRev_32f_I",
       [f = Export<TWithConstantInPlace>("ippsSubCRev_32f_I"), copyB](const float*, const float* b, float* d) {
         copyB(b, d);
         return f(C, d, Length);
       },
       [](const float*, const float* b, float* d) { FloatRows::SubtractFromConstant(C, b, d, Length); }},
      {"ippsVectorSlope_32f",
       [f = Export<TSlope>("ippsVectorSlope_32f")](const float*, const float*, float* d) {
         // Neither input row is used: element i is -3.5 + 1.75 * i, so element 0 is -3.5, element
         // 2 is 0 and the last, element 36, is 59.5.
         return f(d, Length, -3.5f, C);
       },
       [](const float*, const float*, float* d) { FloatRows::Slope(d, Length, -3.5f, C); }},
  };
  // The in-place forms of the two-row functions: the destination row is the first operand.
  using TTwoRows = void (*)(const float*, const float*, float*, int);
  using TIntoRow = void (*)(const float*, float*, int);
  // The linked functions get (b, a) because b is what the destination held before the call. This
  // matters for the subtraction, which gives b - a; addition and multiplication would come out the
  // same either way.
  const std::pair<const char*, TTwoRows> twoRows[] = {{"ippsAdd_32f_I", FloatRows::Add},
                                                      {"ippsSub_32f_I", FloatRows::Subtract},
                                                      {"ippsMul_32f_I", FloatRows::Multiply}};
  const std::pair<const char*, TIntoRow> intoRows[] = {{"ippsMinEvery_32f_I", FloatRows::MinimumInto},
                                                       {"ippsMaxEvery_32f_I", FloatRows::MaximumInto}};
  for (const auto& [name, function] : twoRows) {
    // The lambda captures this copy because a structured binding cannot be captured before C++20.
    const TTwoRows linked = function;
    cases.push_back({name,
                     [f = Export<TBinaryInPlace>(name), copyB](const float* a, const float* b, float* d) {
                       copyB(b, d);
                       return f(a, d, Length);
                     },
                     [linked](const float* a, const float* b, float* d) { linked(b, a, d, Length); }});
  }
  for (const auto& [name, function] : intoRows) {
    const TIntoRow linked = function;
    cases.push_back({name,
                     [f = Export<TBinaryInPlace>(name), copyB](const float* a, const float* b, float* d) {
                       copyB(b, d);
                       return f(a, d, Length);
                     },
                     [linked, copyB](const float* a, const float* b, float* d) {
                       // The linked function also works into its destination here, so that row
                       // must start as b on this side too.
                       copyB(b, d);
                       linked(a, d, Length);
                     }});
  }
  for (TRowCase& c : threshold("ippsThreshold_LT_32f", FloatRows::ThresholdBelow)) cases.push_back(c);
  for (TRowCase& c : threshold("ippsThreshold_GT_32f", FloatRows::ThresholdAbove)) cases.push_back(c);
  return cases;
}

TEST(DspPrimitives, RowExportsGiveTheBytesOfTheLinkedRowCode) {
  // Row a has no negative values, so the square roots that read it succeed without a warning. Row
  // b has both signs, which is why the in-place square root is expected to report StsSqrtNegArg.
  const std::vector<float> a = RandomRow(1, Length, 0.0f, 30.0f), b = RandomRow(2, Length, -20.0f, 20.0f);
  for (const TRowCase& c : RowCases()) {
    // The two rows start with different values, so an element that neither side writes makes the
    // comparison fail instead of passing unnoticed.
    std::vector<float> exported(Length, -1.0f), linked(Length, -2.0f);
    EXPECT_EQ(c.Exported(a.data(), b.data(), exported.data()),
              c.Name.find("Sqrt_32f_I") != std::string::npos ? StsSqrtNegArg : StsNoErr)
        << c.Name;
    c.Linked(a.data(), b.data(), linked.data());
    // Checked for the square root with a warning as well, so the NaNs it leaves must have the same
    // bits on both sides.
    EXPECT_TRUE(SameBytes(exported, linked)) << c.Name;
  }
}

// The statuses also fix the order of the checks: with a null row and a zero divisor together, the
// null row is what gets reported. A negative length is refused in the same way as zero.
TEST(DspPrimitives, RowExportsRefuseNullRowsAndEmptyLengths) {
  float row[4] = {1.0f, 2.0f, 3.0f, 4.0f};
  // The row is also the destination in most of these calls, so its first element, read at the end,
  // shows whether a refused call wrote something.
  EXPECT_EQ(Export<TBinary>("ippsAdd_32f")(row, nullptr, row, 4), StsNullPtrErr);
  EXPECT_EQ(Export<TUnary>("ippsExp_32f")(nullptr, row, 4), StsNullPtrErr);
  EXPECT_EQ(Export<TUnary>("ippsExp_32f")(row, row, 0), StsSizeErr);
  EXPECT_EQ(Export<TUnaryInPlace>("ippsSqrt_32f_I")(row, -1), StsSizeErr);
  EXPECT_EQ(Export<TSlope>("ippsVectorSlope_32f")(nullptr, 4, 0.0f, 1.0f), StsNullPtrErr);
  EXPECT_EQ(Export<TWithConstant>("ippsDivC_32f")(row, 0.0f, row, 4), StsDivByZeroErr);
  EXPECT_EQ(Export<TWithConstant>("ippsDivC_32f")(nullptr, 0.0f, row, 4), StsNullPtrErr);
  EXPECT_EQ(row[0], 1.0f) << "a refused call does nothing";
}

// StsSqrtNegArg is a warning, not a refusal: the elements after the negative one are still
// computed, so 4, -1, 9 becomes 2, NaN, 3.
TEST(DspPrimitives, SqrtOfANegativeValueWarnsAndStillFillsTheRow) {
  float row[3] = {4.0f, -1.0f, 9.0f};
  EXPECT_EQ(Export<TUnaryInPlace>("ippsSqrt_32f_I")(row, 3), StsSqrtNegArg);
  EXPECT_EQ(row[0], 2.0f);
  EXPECT_TRUE(std::isnan(row[1]));
  EXPECT_EQ(row[2], 3.0f);
}

TEST(DspPrimitives, ConversionsTakeTheRoundModeAndScale) {
  // The range is wider than 16 bits on purpose. Scale factor s multiplies by 2 to the power -s, so
  // -1 doubles the input and 70000 would become 140000, far above 32767; both sides must treat
  // such overflow alike. Scale factor 3 divides by 8, bringing 70000 down to 8750.
  const std::vector<float> in = RandomRow(3, Length, -70000.0f, 70000.0f);
  // The modes differ on halves: 2.5 becomes 2 toward zero, 2 to the nearest even and 3 away from
  // zero, while 3.5 becomes 3, 4 and 4.
  const std::pair<int32_t, FloatRows::TRounding> modes[] = {{RndZero, FloatRows::TRounding::TowardZero},
                                                            {RndNear, FloatRows::TRounding::NearestEven},
                                                            {RndFinancial, FloatRows::TRounding::NearestAway}};
  for (auto [mode, rounding] : modes) {
    std::vector<int32_t> wide(Length), wideLinked(Length);
    std::vector<int16_t> narrow(Length), narrowLinked(Length);
    ASSERT_EQ(Export<TConvertTo32s>("ippsConvert_32f32s_Sfs")(in.data(), wide.data(), Length, mode, 3), StsNoErr);
    ASSERT_EQ(Export<TConvertTo16s>("ippsConvert_32f16s_Sfs")(in.data(), narrow.data(), Length, mode, -1), StsNoErr);
    FloatRows::ToInt32(in.data(), wideLinked.data(), Length, rounding, 3);
    FloatRows::ToInt16(in.data(), narrowLinked.data(), Length, rounding, -1);
    EXPECT_EQ(wide, wideLinked) << mode;
    EXPECT_EQ(narrow, narrowLinked) << mode;
  }
  // The 5 is a marker: it must still be there after a call refused for its round mode.
  int32_t out = 5;
  EXPECT_EQ(Export<TConvertTo32s>("ippsConvert_32f32s_Sfs")(in.data(), &out, 1, 7, 0), StsRoundModeNotSupportedErr);
  EXPECT_EQ(Export<TConvertTo32s>("ippsConvert_32f32s_Sfs")(in.data(), nullptr, 1, RndNear, 0), StsNullPtrErr);
  EXPECT_EQ(out, 5);
}

struct TImageCase {
  const char* Name;
  int32_t Channels;
  // The value passed to the export; Filter names the same choice for the linked call, so the two
  // must be changed together.
  int32_t Interpolation;
  ImageResize::TFilter Filter;
};

// Lanczos runs with every channel count here, super-sampling with three and four channels, and
// nearest with one.
const TImageCase ImageCases[] = {
    {"ippiResizeSqrPixel_8u_C1R", 1, InterNearest, ImageResize::TFilter::Nearest},
    {"ippiResizeSqrPixel_8u_C3R", 3, InterSuper, ImageResize::TFilter::SuperSampling},
    {"ippiResizeSqrPixel_8u_C4R", 4, InterLanczos, ImageResize::TFilter::Lanczos},
    {"ippiResizeSqrPixel_8u_C4R", 4, InterSuper, ImageResize::TFilter::SuperSampling},
    {"ippiResizeSqrPixel_8u_C3R", 3, InterLanczos, ImageResize::TFilter::Lanczos},
    {"ippiResizeSqrPixel_8u_C1R", 1, InterLanczos, ImageResize::TFilter::Lanczos},
};

// Draws ints and narrows them, since the standard does not allow uint8_t as the type of
// uniform_int_distribution.
std::vector<uint8_t> RandomBytes(unsigned seed, size_t count) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  std::vector<uint8_t> bytes(count);
  for (uint8_t& b : bytes) b = uint8_t(byte(random));
  return bytes;
}

// One sub-image of a strip onto its place in a strip of another size, through the export and linked.
TEST(DspPrimitives, ResizeExportsGiveTheBytesOfTheLinkedResize) {
  const TIppiSize size{40, 11};
  // The target follows from the factors 0.7 and 0.75: source column 10 lands on 7, ten columns
  // become 7, and eleven rows become 8.25, of which 8 are whole. The full width of 40 would become
  // 28, which fits the target strip of 30.
  const TIppiRect srcRoi{10, 0, 10, 11}, dstRoi{7, 0, 7, 8};
  for (const TImageCase& c : ImageCases) {
    // Steps are in bytes, so they grow with the channel count; the target step covers the whole
    // strip of 30 pixels, not just the 7 that are written.
    const int32_t srcStep = size.Width * c.Channels, dstStep = 30 * c.Channels;
    const std::vector<uint8_t> src = RandomBytes(unsigned(c.Channels), size_t(srcStep * size.Height));
    int32_t bufferSize = 0;
    // The size must be asked for with the same regions, channels and interpolation as the resize,
    // because the work buffer is allocated from the answer. The linked call then reuses that
    // buffer.
    ASSERT_EQ(
        Export<TResizeGetBufSize>("ippiResizeGetBufSize")(srcRoi, dstRoi, c.Channels, c.Interpolation, &bufferSize),
        StsNoErr);
    std::vector<uint8_t> buffer(static_cast<size_t>(bufferSize));
    // Both strips start filled with ones and are compared whole, so a write outside the target
    // region by only one side is caught.
    std::vector<uint8_t> exported(static_cast<size_t>(dstStep * 8), 1), linked = exported;
    ASSERT_EQ(Export<TResizeSqrPixel>(c.Name)(src.data(), size, srcStep, srcRoi, exported.data(), dstStep, dstRoi, 0.7,
                                              0.75, 0.0, 0.0, c.Interpolation, buffer.data()),
              StsNoErr)
        << c.Name;
    const ImageResize::TSource source{src.data(), size.Width, size.Height, srcStep, {10, 0, 10, 11}};
    const ImageResize::TTarget target{linked.data(), dstStep, {7, 0, 7, 8}};
    ASSERT_EQ(ImageResize::Resize(source, target, {0.7, 0.75, 0.0, 0.0}, c.Channels, c.Filter, buffer.data()),
              ImageResize::TResult::Done);
    // The interpolation is printed because a name alone does not identify a case: the
    // three-channel and four-channel exports appear twice, and so does the one-channel export.
    EXPECT_EQ(exported, linked) << c.Name << " interpolation " << c.Interpolation;
  }
}

// Each resize call spoils one argument of an otherwise valid call. Eight pixels of four channels
// make a row of 32 bytes, and eight rows fill the 256 bytes exactly.
TEST(DspPrimitives, ResizeExportsReportBadArguments) {
  const TIppiSize size{8, 8};
  const TIppiRect roi{0, 0, 8, 8};
  std::vector<uint8_t> src(256), dst(256), buffer(1 << 16);
  auto resize = Export<TResizeSqrPixel>("ippiResizeSqrPixel_8u_C4R");
  EXPECT_EQ(resize(src.data(), size, 32, roi, dst.data(), 32, roi, 1, 1, 0, 0, 2, buffer.data()), StsInterpolationErr);
  EXPECT_EQ(resize(src.data(), size, 32, roi, dst.data(), 32, roi, 0, 1, 0, 0, InterSuper, buffer.data()),
            StsResizeFactorErr);
  // A source step of 16 is only half of the 32 bytes in a row.
  EXPECT_EQ(resize(src.data(), size, 16, roi, dst.data(), 32, roi, 1, 1, 0, 0, InterSuper, buffer.data()), StsStepErr);
  EXPECT_EQ(resize(src.data(), {0, 8}, 32, roi, dst.data(), 32, roi, 1, 1, 0, 0, InterSuper, buffer.data()),
            StsSizeErr);
  EXPECT_EQ(resize(src.data(), size, 32, roi, dst.data(), 32, roi, 1, 1, 0, 0, InterSuper, nullptr), StsNullPtrErr);
  int32_t bytes = 0;
  auto bufSize = Export<TResizeGetBufSize>("ippiResizeGetBufSize");
  EXPECT_EQ(bufSize(roi, roi, 4, 3, &bytes), StsInterpolationErr);
  EXPECT_EQ(bufSize(roi, {0, 0, 0, 8}, 4, InterLanczos, &bytes), StsSizeErr);
  EXPECT_EQ(bufSize(roi, roi, 4, InterLanczos, nullptr), StsNullPtrErr);
  EXPECT_EQ(bufSize(roi, {0, 0, 1 << 28, 1 << 28}, 4, InterLanczos, &bytes), StsSizeErr) << "more than an int holds";
}

TEST(DspPrimitives, BorderExportsGiveTheBytesOfTheLinkedCopy) {
  // The offsets of 3 leave an equal border all round: 3 + 5 + 3 = 11 columns and 3 + 4 + 3 = 10
  // rows.
  const TIppiSize srcSize{5, 4}, dstSize{11, 10};
  for (int32_t channels : {1, 3, 4}) {
    const std::vector<uint8_t> src = RandomBytes(7, size_t(5 * 4 * channels));
    const uint8_t value[4] = {9, 8, 7, 6};
    const std::string suffix = "_8u_C" + std::to_string(channels) + "R";
    std::vector<uint8_t> constant(size_t(11 * 10 * channels)), replicated(constant);
    const int32_t step = 11 * channels;
    // The one-channel export takes its border value directly and the others take a pointer to one
    // value per channel, so the two need different function types.
    const int32_t constantStatus =
        channels == 1 ? Export<TCopyConstBorderC1>("ippiCopyConstBorder" + suffix)(
                            src.data(), 5 * channels, srcSize, constant.data(), step, dstSize, 3, 3, value[0])
                      : Export<TCopyConstBorder>("ippiCopyConstBorder" + suffix)(
                            src.data(), 5 * channels, srcSize, constant.data(), step, dstSize, 3, 3, value);
    EXPECT_EQ(constantStatus, StsNoErr);
    EXPECT_EQ(Export<TCopyReplicateBorder>("ippiCopyReplicateBorder" + suffix)(src.data(), 5 * channels, srcSize,
                                                                               replicated.data(), step, dstSize, 3, 3),
              StsNoErr);
    std::vector<uint8_t> constantLinked(constant.size()), replicatedLinked(constant.size());
    ImageResize::TBorderCopy copy{src.data(), 5 * channels, 5, 4, constantLinked.data(), step, 11, 10, 3, 3};
    ImageResize::CopyWithBorder(copy, channels, ImageResize::TBorder::Constant, value);
    // Only the target changes for the second copy; the source, sizes and offsets stay as they
    // were. Replicating takes the border from the edge pixels, so no value is passed.
    copy.Target = replicatedLinked.data();
    ImageResize::CopyWithBorder(copy, channels, ImageResize::TBorder::Replicate, nullptr);
    EXPECT_EQ(constant, constantLinked) << channels;
    EXPECT_EQ(replicated, replicatedLinked) << channels;
  }
  std::vector<uint8_t> small(16);
  // A top border of 1 and four source rows need 5 rows, but the target has 4. The source and
  // target can share one buffer because the call is refused.
  EXPECT_EQ(Export<TCopyReplicateBorder>("ippiCopyReplicateBorder_8u_C1R")(small.data(), 4, {4, 4}, small.data(), 4,
                                                                           {4, 4}, 1, 0),
            StsSizeErr)
      << "the border does not fit";
}

}  // namespace

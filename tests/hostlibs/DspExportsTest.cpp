/*
 * Checks the built library from the outside: its list of exported symbols must equal a fixed list,
 * the renderer it creates must have a full operation table, and two renderers must not share
 * drawing state. The library is reached through the fixture's path and creation function, and each
 * test makes the renderers and bitmaps it needs, so no test depends on another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/common/ExportedSymbols.h"
#include "tests/hostlibs/AggFixture.h"

namespace aggtest {
namespace {

// The renderer factory and the signal and image primitives, nothing else.
const std::vector<std::string> ExportedNames = {
    "AggCreateInstance",
    "ippiCopyConstBorder_8u_C1R",
    "ippiCopyConstBorder_8u_C3R",
    "ippiCopyConstBorder_8u_C4R",
    "ippiCopyReplicateBorder_8u_C1R",
    "ippiCopyReplicateBorder_8u_C3R",
    "ippiCopyReplicateBorder_8u_C4R",
    "ippiResizeGetBufSize",
    "ippiResizeSqrPixel_8u_C1R",
    "ippiResizeSqrPixel_8u_C3R",
    "ippiResizeSqrPixel_8u_C4R",
    "ippsAbs_32f",
    "ippsAbs_32f_I",
    "ippsAddC_32f",
    "ippsAddC_32f_I",
    "ippsAdd_32f",
    "ippsAdd_32f_I",
    "ippsArctan_32f",
    "ippsArctan_32f_I",
    "ippsAtan_32f_A11",
    "ippsAtan_32f_A21",
    "ippsAtan_32f_A24",
    "ippsConvert_32f16s_Sfs",
    "ippsConvert_32f32s_Sfs",
    "ippsDivC_32f",
    "ippsDivC_32f_I",
    "ippsExp_32f",
    "ippsExp_32f_A11",
    "ippsExp_32f_A21",
    "ippsExp_32f_A24",
    "ippsExp_32f_I",
    "ippsFrac_32f",
    "ippsMaxEvery_32f_I",
    "ippsMinEvery_32f_I",
    "ippsMulC_32f",
    "ippsMulC_32f_I",
    "ippsMul_32f",
    "ippsMul_32f_I",
    "ippsSqr_32f",
    "ippsSqr_32f_I",
    "ippsSqrt_32f",
    "ippsSqrt_32f_A11",
    "ippsSqrt_32f_A21",
    "ippsSqrt_32f_A24",
    "ippsSqrt_32f_I",
    "ippsSubCRev_32f",
    "ippsSubCRev_32f_I",
    "ippsSubC_32f",
    "ippsSubC_32f_I",
    "ippsSub_32f",
    "ippsSub_32f_I",
    "ippsThreshold_GT_32f",
    "ippsThreshold_GT_32f_I",
    "ippsThreshold_LT_32f",
    "ippsThreshold_LT_32f_I",
    "ippsTrunc_32f",
    "ippsVectorSlope_32f",
};

TEST(DspExports, TheLibraryExportsTheRendererFactoryAndThePrimitivesOnly) {
  // The vectors are compared element by element, so order counts as well as content. The list is
  // kept in byte order, where ippsAddC_32f comes before ippsAdd_32f because 'C' sorts before '_'.
  EXPECT_EQ(testcommon::ExportedSymbols(DspLibraryPath()), ExportedNames);
}

TEST(DspExports, TheRendererTableHasEverySlotFilled) {
  TAggRenderer* renderer = CreateInstance()(nullptr);
  ASSERT_NE(renderer, nullptr);
  std::array<void*, AggRendererSlotCount> slots{};
  // The operation table is copied out as plain pointers so that it can be walked by index and a
  // failure can name its slot.
  std::memcpy(slots.data(), renderer->Operations, sizeof slots);
  for (size_t slot = 0; slot < slots.size(); ++slot) EXPECT_NE(slots[slot], nullptr) << "slot " << slot;
  renderer->Operations->Release(renderer);
}

TEST(DspExports, RenderersKeepTheirOwnState) {
  TBitmap first(4, 4, 0), second(4, 4, 0);
  TRenderer a(first), b(second);
  // Only the first renderer gets a colour. If the colour were shared, the second bitmap would read
  // 0xFF0000FF as well.
  a(&TAggRendererOperations::SetFillColour, 0xFF0000FFu);
  a(&TAggRendererOperations::Rectangle, 0.0, 0.0, 4.0, 4.0);
  b(&TAggRendererOperations::Rectangle, 0.0, 0.0, 4.0, 4.0);
  EXPECT_EQ(first.At(1, 1), 0xFF0000FFu);
  EXPECT_EQ(second.At(1, 1), 0xFFFFFFFFu) << "a new renderer fills in opaque white";
}

}  // namespace
}  // namespace aggtest

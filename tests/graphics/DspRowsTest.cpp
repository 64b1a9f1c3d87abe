/*
 * Checks that shapes come out byte for byte the same whether their row arithmetic runs in the DSP
 * library or in the module's own code. Each random generator fixes a shape's parameters in a
 * callable, which is then run on two equal bitmaps, the second time with the own arithmetic
 * forced. One group of tests runs with the library bound; another starts the module with a library
 * that lacks the entry points, and checks the reports and the drawing without them. Which path is
 * taken is state shared by the whole module, so it is switched for a scope at a time.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "src/graphics/DIBmp.h"
#include "src/graphics/DspRows.h"
#include "tests/graphics/DIBFixture.h"
#include "tests/platform/PlatformFixture.h"
#include "tests/support/SettingsFile.h"

using Platform::TRect;

namespace graphicstest {
namespace {

// The distribution requires low <= high, which callers keep by drawing an inner radius between 0
// and the outer one.
float RandomFloat(float low, float high) { return std::uniform_real_distribution<float>(low, high)(Random()); }
bool Chance(int32_t percent) { return RandomInt(1, 100) <= percent; }

// A random opaque or translucent premultiplied colour.
uint32_t RandomColour() {
  // Alpha is drawn first because it bounds the channels: a premultiplied colour with alpha 64 can
  // have no channel above 64.
  const auto alpha = static_cast<uint32_t>(RandomInt(0, 255));
  const auto channel = [&] { return static_cast<uint32_t>(RandomInt(0, static_cast<int32_t>(alpha))); };
  return alpha << 24 | channel() << 16 | channel() << 8 | channel();
}

// One call of a shape with parameters drawn from the generator.
using TShapeCall = std::function<void(TDIB&)>;

// Draw chooses the parameters and hands back a call that can be repeated. The name serves the
// failure message.
struct TShape {
  const char* Name;
  std::function<TShapeCall()> Draw;
};

// One radius in ten is large, so that the bitmap sees only a nearly flat piece of the edge. Centre
// tells the two kinds apart at 200, so that limit must stay between these ranges.
float Radius() { return Chance(10) ? RandomFloat(250.0f, 400.0f) : RandomFloat(0.5f, 24.0f); }

// Centres near the bitmap, or far off to the left for the large radii so that their right edges cross it.
float Centre(float radius) { return radius > 200.0f ? RandomFloat(0.0f, 40.0f) - radius : RandomFloat(-6.0f, 46.0f); }

TShapeCall RandomRing() {
  const float outer = Radius(), inner = Chance(30) ? 0.0f : RandomFloat(0.0f, outer);
  // Opacity runs past 1 to cover values above the full one as well.
  const float cx = Centre(outer), cy = RandomFloat(-6.0f, 46.0f), opacity = RandomFloat(0.0f, 1.2f);
  const uint32_t colour = RandomColour();
  // The capture is by value since the locals are gone when the call runs, and since both bitmaps
  // must get identical parameters.
  return [=](TDIB& dib) { dib.RingF(cx, cy, inner, outer, colour, opacity); };
}

TShapeCall RandomLine() {
  const float x1 = RandomFloat(-5, 45), y1 = RandomFloat(-5, 45), x2 = RandomFloat(-5, 45);
  // One line in five is exactly horizontal, a case that independent random ends would hardly ever
  // give.
  const float y2 = Chance(20) ? y1 : RandomFloat(-5, 45), radius = RandomFloat(0.3f, 6.0f);
  const uint32_t caps =
      Chance(50) ? LineCaps(static_cast<uint8_t>(RandomInt(0, 255)), static_cast<uint8_t>(RandomInt(0, 255))) : 0;
  const float opacity = RandomFloat(0.0f, 1.2f);
  const uint32_t colour = RandomColour();
  return [=](TDIB& dib) { dib.LineF(x1, y1, x2, y2, radius, colour, caps, opacity); };
}

TShapeCall RandomAngularRing() {
  const float outer = Radius(), inner = Chance(40) ? 0.0f : RandomFloat(0.0f, outer);
  const float cx = Centre(outer), cy = RandomFloat(-6.0f, 46.0f), opacity = RandomFloat(0.0f, 1.2f);
  const int32_t lobes = RandomInt(0, 8);
  const auto flags = static_cast<uint32_t>(RandomInt(0, 63));  // any set of the ar flags
  const float angle = RandomFloat(-7.0f, 7.0f), frequency = RandomFloat(0.0f, 2.0f), depth = RandomFloat(0.0f, 1.0f);
  // An exact zero has next to no chance in a continuous range, so it is given its own share, as
  // are the zero inner radii and falloffs.
  const float bias = Chance(30) ? 0.0f : RandomFloat(-0.9f, 0.9f);
  const uint32_t colour = Chance(30) ? 0xFFFFFFFF : RandomColour();
  return [=](TDIB& dib) {
    dib.AngularRingF(cx, cy, inner, outer, colour, opacity, lobes, flags, angle, frequency, depth, bias);
  };
}

TShapeCall RandomGlowRing() {
  const float outer = Radius(), inner = RandomFloat(0.0f, outer), falloff = RandomFloat(0.5f, 20.0f);
  const float cx = Centre(outer), cy = RandomFloat(-6.0f, 46.0f), opacity = RandomFloat(0.0f, 1.2f);
  const uint32_t colour = RandomColour();
  return [=](TDIB& dib) { dib.GlowRingF(cx, cy, inner, outer, colour, opacity, falloff); };
}

TShapeCall RandomVignette() {
  const float outer = Radius(), inner = RandomFloat(0.0f, outer);
  const float cx = Centre(outer), cy = RandomFloat(-6.0f, 46.0f), opacity = RandomFloat(0.0f, 1.2f);
  const bool steep = Chance(50);
  const uint32_t colour = RandomColour();
  return [=](TDIB& dib) { dib.VignetteF(cx, cy, inner, outer, colour, opacity, steep); };
}

TShapeCall RandomSoftEllipse() {
  // The radius stays below 200, so Centre always places the ellipse near the bitmap.
  const float radius = RandomFloat(0.5f, 24.0f), aspect = RandomFloat(0.2f, 2.0f);
  const float falloff = Chance(30) ? 0.0f : RandomFloat(0.5f, 12.0f);
  const float cx = Centre(radius), cy = RandomFloat(-6.0f, 46.0f), opacity = RandomFloat(0.0f, 1.2f);
  const uint32_t colour = Chance(30) ? 0x80808080 : RandomColour();
  return [=](TDIB& dib) { dib.SoftEllipseF(cx, cy, radius, aspect, colour, opacity, falloff); };
}

TShapeCall RandomFillRectF() {
  const float left = RandomFloat(-4, 44), top = RandomFloat(-4, 44);
  // The far edges are the near ones plus something not negative, so the rectangle may be empty but
  // is never inverted.
  const TRectF rect{left, top, left + RandomFloat(0, 20), top + RandomFloat(0, 20)};
  const int32_t alpha = RandomInt(0, 256), curve = RandomInt(0, 3);
  const uint32_t colour = RandomColour();
  return [=](TDIB& dib) { dib.FillRectF(rect, colour, alpha, curve); };
}

TShapeCall RandomRoundRect() {
  const int32_t left = RandomInt(-4, 30), top = RandomInt(-4, 30);
  const TRect rect{left, top, left + RandomInt(0, 30), top + RandomInt(0, 30)};
  // The radius is drawn independently of the rectangle, so it can be larger than half a side, or
  // than the whole of it.
  const int32_t radius = RandomInt(0, 12), thickness = RandomInt(1, 6), alpha = RandomInt(1, 256);
  // Corners are added one by one with a chance of 70 in 100 each, which gives mixed sets as well
  // as all four (about 24 in 100) and none.
  TCorners rounded = TCorners::None;
  for (const TCorners corner : {TCorners::TopLeft, TCorners::TopRight, TCorners::BottomLeft, TCorners::BottomRight})
    if (Chance(70)) rounded = rounded | corner;
  const uint32_t colour = RandomColour(), other = RandomColour();
  // The value 2 matches no case and falls through to the frame below.
  switch (RandomInt(0, 2)) {
    case 0:
      return [=](TDIB& dib) { dib.FillRoundRect(rect, radius, colour, alpha, rounded); };
    case 1:
      return [=](TDIB& dib) { dib.FillRoundRectGradient(rect, radius, colour, other, alpha, rounded); };
  }
  return [=](TDIB& dib) { dib.FrameRoundRect(rect, radius, thickness, colour, alpha, rounded); };
}

const TShape Shapes[] = {{"RingF", RandomRing},
                         {"LineF", RandomLine},
                         {"AngularRingF", RandomAngularRing},
                         {"GlowRingF", RandomGlowRing},
                         {"VignetteF", RandomVignette},
                         {"SoftEllipseF", RandomSoftEllipse},
                         {"FillRectF", RandomFillRectF},
                         {"round rectangles", RandomRoundRect}};

// Makes the shapes use the module's own arithmetic for as long as it lives.
class TOwnArithmetic {
 public:
  // The destructor switches the forcing off instead of restoring the earlier state, so two of
  // these must not be nested: the inner one would end the forcing for both. Copying is ruled out
  // for the same reason.
  TOwnArithmetic() { DspRows::ForceOwnArithmetic(true); }
  ~TOwnArithmetic() { DspRows::ForceOwnArithmetic(false); }
  TOwnArithmetic(const TOwnArithmetic&) = delete;
  TOwnArithmetic& operator=(const TOwnArithmetic&) = delete;
};

// Draws each shape with random parameters, pixel modes, depths, origins and clips, once through the
// primitives as they are bound and once through the module's own, onto the same random pixels.
void ExpectBothPathsAgree(int32_t callsPerShape) {
  for (const TShape& shape : Shapes) {
    for (int32_t call = 0; call < callsPerShape; ++call) {
      const int32_t bitCount = Chance(80) ? 32 : 24;
      TDIB bound(40, 40, bitCount, true);
      FillRandom(bound);
      // Copied after the random fill, so both bitmaps start with the same pixels and any later
      // difference comes from the drawing.
      TDIB own(bound, true);
      const auto mode = static_cast<TPixelMode>(RandomInt(0, 2));
      const int32_t dx = RandomInt(-3, 3), dy = RandomInt(-3, 3);
      // Left and top reach at most 10, right and bottom at least 20, so even after the origin has
      // moved by up to 3 some of the bitmap remains inside the clip.
      const TRect clip{RandomInt(-3, 10), RandomInt(-3, 10), RandomInt(20, 40), RandomInt(20, 40)};
      for (TDIB* dib : {&bound, &own}) {
        dib->SetPixelMode(mode);
        dib->MoveOrigin(dx, dy);
        dib->IntersectClipRect(clip);
      }
      // Called once for the pair. A second call would draw new parameters and make the comparison
      // meaningless.
      const TShapeCall draw = shape.Draw();
      draw(bound);
      {
        // The inner scope ends the forcing before the next round draws its bound bitmap.
        TOwnArithmetic forced;
        draw(own);
      }
      ASSERT_EQ(PixelBytes(bound), PixelBytes(own)) << shape.Name << ", call " << call;
    }
  }
}

// The graphics unit started on a headless platform, the DSP library found beside the test program.
class DspRowsTest : public platformtest::TPlatformFixture {
 protected:
  // The base class is constructed before this body runs and destroyed after the destructor's body,
  // so the graphics unit lives entirely within the platform's lifetime.
  DspRowsTest() { DIBmp::Initialization(); }
  ~DspRowsTest() override { DIBmp::Finalization(); }
};

TEST_F(DspRowsTest, EveryPrimitiveIsBoundFromTheLibrary) {
  EXPECT_TRUE(DspRows::AllBound());
  // Missing entry points are reported through the debug output, so with all of them found it stays
  // empty.
  EXPECT_TRUE(Backend->DebugOutput().empty());
  TOwnArithmetic forced;
  EXPECT_FALSE(DspRows::AllBound());
}

TEST_F(DspRowsTest, TheLibrarysPrimitivesDrawTheShapesLikeTheOwnArithmetic) {
  // Without the bindings both drawings would use the own arithmetic, and their agreement would say
  // nothing about the library.
  ASSERT_TRUE(DspRows::AllBound());
  ExpectBothPathsAgree(60);
}

// The library refuses a zero divisor; the row is then divided by the module's own code, as without it.
TEST_F(DspRowsTest, ARowTheLibraryRefusesIsDoneByTheOwnArithmetic) {
  // The copy is taken before either division. Dividing by zero gives infinity for 1, minus
  // infinity for -2 and NaN for 0; NaN is unequal even to itself, hence the isnan checks.
  std::vector<float> row = {1.0f, -2.0f, 0.0f}, own = row;
  DspRows::DivideConstant(row.data(), 0.0f, 3);
  {
    TOwnArithmetic forced;
    DspRows::DivideConstant(own.data(), 0.0f, 3);
  }
  EXPECT_EQ(row[0], std::numeric_limits<float>::infinity());
  EXPECT_EQ(row[1], -std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(row[2]));
  EXPECT_EQ(own[0], row[0]);
  EXPECT_EQ(own[1], row[1]);
  EXPECT_TRUE(std::isnan(own[2]));
}

// The file of a library the process has loaded already (one without any of the primitives).
std::string LoadedLibraryFile(const char* name) {
  // RTLD_NOLOAD yields a handle only if the library is already resident. It still adds a
  // reference, which dlclose gives back, and the name is copied into a string before that.
  void* handle = dlopen(name, RTLD_NOW | RTLD_NOLOAD);
  if (!handle) return {};
  link_map* map = nullptr;
  const bool found = dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name;
  std::string file = found ? map->l_name : "";
  dlclose(handle);
  return file;
}

// A DSP library that has none of the entry points: the math library under the DSP library's name, in the
// folder the settings name first.
TEST(DspRowsMissing, EachMissingEntryPointIsReportedAndTheShapesDrawAllTheSame) {
  const std::string mathLibrary = LoadedLibraryFile("libm.so.6");
  ASSERT_FALSE(mathLibrary.empty());
  const testcommon::TTempFolder folder;
  std::filesystem::create_symlink(mathLibrary, folder / "dsp_ippv2_x64.so");
  // Folder, link and settings must all be in place before the graphics unit is initialized,
  // because that is when the entry points are looked up and the missing ones reported.
  const supporttest::TSettingsFile settings(
      "[HKEY_CURRENT_USER\\Software\\Corvane\\Shared\\Paths]\n"
      "Shared DLLs=\"" +
      folder.Path().string() + "\"\n");

  auto backend = std::make_unique<Platform::Headless::THeadlessBackend>();
  // Ownership moves to the platform below, so a plain pointer is kept for reading the output.
  Platform::Headless::THeadlessBackend* headless = backend.get();
  headless->SetDebugEcho(false);
  Platform::StartPlatform(std::move(backend));
  DIBmp::Initialization();
  // The reports and the binding state are saved while the platform runs; the expectations on them
  // come after it has stopped. A failed ASSERT inside ExpectBothPathsAgree leaves only that
  // function, so the shutdown below still happens.
  const std::vector<std::u16string> reports = headless->DebugOutput();
  const bool noneBound = !DspRows::AllBound();
  ExpectBothPathsAgree(15);
  DIBmp::Finalization();
  Platform::StopPlatform();

  EXPECT_TRUE(noneBound);
  for (const char16_t* name : {u"AggCreateInstance", u"ippsSqrt_32f_A11", u"ippsSqrt_32f_A24", u"ippsExp_32f_A21",
                               u"ippsAtan_32f_A21", u"ippsConvert_32f32s_Sfs", u"ippsVectorSlope_32f"}) {
    EXPECT_NE(std::find(reports.begin(), reports.end(), u"IPP function not found: " + std::u16string(name)),
              reports.end())
        << "no report for " << std::string(name, name + std::char_traits<char16_t>::length(name));
  }
  // Searching backwards from position 0 can match only at the start, so this demands the prefix
  // and thereby rules out any other message.
  for (const std::u16string& report : reports) EXPECT_EQ(report.rfind(u"IPP function not found: ", 0), 0u);
}

}  // namespace
}  // namespace graphicstest

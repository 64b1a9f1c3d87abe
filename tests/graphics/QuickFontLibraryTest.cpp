/*
 * Tests how fonts and the shared animation timer behave with and without the font-cache library.
 * MissingFontCache starts the library module under a file name that cannot be found, and
 * FallbackTimer builds on it to drive the module's own timer: a test moves the backend's clock,
 * processes messages and compares the ticks logged by three objects. The last test uses neither
 * fixture and expects the real library to load through QuickFont's start alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/graphics/FontCacheLibrary.h"
#include "tests/common/Colours.h"
#include "tests/graphics/QuickFontFixture.h"
#include "tests/platform/PlatformFixture.h"

namespace graphicstest {
namespace {

using testcommon::White;

// The installation without its font-cache library: no search finds a file of this name.
class MissingFontCache : public platformtest::TPlatformFixture {
 protected:
  MissingFontCache() {
    // This has to come before QuickFont's start, which by itself brings up the real library, as
    // the last test shows. The destructor undoes the two in reverse order.
    FontCacheLibrary::Initialization("RuvadUvezEdeza_absent_x64.so");
    QuickFont::Initialization();
  }
  ~MissingFontCache() override {
    QuickFont::Finalization();
    FontCacheLibrary::Finalization();
  }
};

TEST_F(MissingFontCache, TellsTheUserOnce) {
  ASSERT_EQ(Backend->MessageBoxes().size(), 1u);
  EXPECT_EQ(Backend->MessageBoxes()[0].Text, u"RuvadUvezEdeza DLL not found!");
  EXPECT_EQ(Backend->MessageBoxes()[0].Caption, u"Failed to load RuvadUvezEdeza");
  EXPECT_EQ(Backend->MessageBoxes()[0].Buttons, Platform::mbOk);
  EXPECT_FALSE(FontCacheLibrary::Loaded());
}

TEST_F(MissingFontCache, TextsDrawAndMeasureNothing) {
  TQuickFont font;
  font.SetName(u"P_Normal");
  EXPECT_EQ(font.FontObject(), nullptr);
  TDIB dib(100, 30);
  TRectD rect{5, 5, 95, 25};
  dib.TextOutF(font, u"FREQ", rect, 0, White, 256);
  EXPECT_TRUE(Platform::IsRectEmpty(ChangedBox(dib, 0)));
  dib.TextOutF(font, u"FREQ", rect, qfMeasureLayout, White, 256);
  // Measuring finds no extent, so the rectangle collapses onto its top left corner: right becomes
  // 5 and bottom becomes 5.
  EXPECT_EQ(rect, (TRectD{5, 5, 5, 5}));
  EXPECT_EQ(font.MeasureText(u"FREQ", 0).Width, 0);
  EXPECT_EQ(font.HeightMetric(), 0.0f);
  EXPECT_EQ(Presets().size(), 15u) << "the presets are there all the same";
  EXPECT_EQ(FontCacheLibrary::GetStats().FontObjects, 0u);
}

struct TCall {
  int Object;
  int32_t Frames;
  int32_t Milliseconds;
  friend bool operator==(const TCall&, const TCall&) = default;
};

// Objects whose callback writes down each tick, then does what the test asks.
struct TAnimated {
  int Id;
  std::vector<TCall>* Log;
  std::function<void()> OnTick;
  static void Tick(void* object, TAnimTimer* timer) {
    auto* self = static_cast<TAnimated*>(object);
    // The tick is logged before OnTick runs, so a callback that removes itself still leaves its
    // entry.
    self->Log->push_back(
        {self->Id, timer->Operations->ElapsedFrames(timer), timer->Operations->ElapsedMilliseconds(timer)});
    if (self->OnTick) self->OnTick();
  }
  // A second function address lets the same object be registered twice, since a registration is
  // identified by object and callback together.
  static void Other(void* object, TAnimTimer* timer) { Tick(object, timer); }
};

class FallbackTimer : public MissingFontCache {
 protected:
  ~FallbackTimer() override {
    // The timer holds raw pointers to these members, so they are taken out before the members are
    // destroyed and before the base destructor finalises the library module.
    for (TAnimated* object : {&A, &B, &C}) Timer->Operations->RemoveObject(Timer, object);
  }
  int32_t Add(TAnimated& object, TAnimCallback callback = &TAnimated::Tick) {
    return Timer->Operations->AddCallback(Timer, &object, callback);
  }
  // Frame n of the headless clock begins at n / 60 s.
  void Advance(uint64_t milliseconds) {
    Backend->AdvanceClock(milliseconds);
    Platform::ProcessMessages();
  }
  // The base constructor has already run here, so the missing library decides which timer is
  // returned.
  TAnimTimer* Timer = FontCacheLibrary::SharedAnimTimer();
  std::vector<TCall> Log;
  TAnimated A{1, &Log, {}}, B{2, &Log, {}}, C{3, &Log, {}};
};

TEST_F(FallbackTimer, IsTheModulesOwn) {
  EXPECT_EQ(Timer, FontCacheLibrary::FallbackAnimTimer());
  EXPECT_EQ(Timer->Operations->ElapsedFrames(Timer), 1);
}

TEST_F(FallbackTimer, RunsCallbacksOncePerTickInTheOrderAdded) {
  EXPECT_EQ(Add(B), 1);
  EXPECT_EQ(Add(A), 1);
  EXPECT_EQ(Add(B), 0) << "already there";
  Advance(17);
  Advance(17);
  // Frames 1 and 2 begin at 16.7 and 33.3 ms; the clock stands at 17 and then 34 ms, so each
  // advance crosses one frame start.
  EXPECT_EQ(Log, (std::vector<TCall>{{2, 1, 17}, {1, 1, 17}, {2, 1, 17}, {1, 1, 17}}));
}

TEST_F(FallbackTimer, CountsTheFramesOfALateTick) {
  Add(A);
  Advance(17);
  Advance(50);
  // Moving from 17 to 67 ms crosses the starts of frames 2, 3 and 4 at 33.3, 50 and 66.7 ms. They
  // arrive as one tick that reports 3 frames, not as three ticks.
  EXPECT_EQ(Log.back(), (TCall{1, 3, 50}));
}

TEST_F(FallbackTimer, ACallbackMayRemoveItselfAndOthersAndAddNewOnes) {
  A.OnTick = [&] {
    Timer->Operations->RemoveCallback(Timer, &A, &TAnimated::Tick);
    Timer->Operations->RemoveCallback(Timer, &B, &TAnimated::Tick);
    Add(C);
  };
  Add(A);
  Add(B);
  Advance(17);
  EXPECT_EQ(Log, (std::vector<TCall>{{1, 1, 17}})) << "B is gone before its turn, C waits for the next tick";
  Advance(17);
  EXPECT_EQ(Log.back().Object, 3);
  EXPECT_EQ(Log.size(), 2u);
}

TEST_F(FallbackTimer, RemovingAnObjectTakesAllItsCallbacks) {
  Add(A);
  Add(A, &TAnimated::Other);
  Add(B);
  // The result counts the registrations removed, here Tick and Other for the same object.
  EXPECT_EQ(Timer->Operations->RemoveObject(Timer, &A), 2);
  EXPECT_EQ(Timer->Operations->RemoveCallback(Timer, &A, &TAnimated::Tick), 0);
  Advance(17);
  EXPECT_EQ(Log, (std::vector<TCall>{{2, 1, 17}}));
}

TEST(FontCacheLibraryTest, TheLibrarysTimerIsSharedWhenItIsThere) {
  QuickFont::Initialization();
  EXPECT_TRUE(FontCacheLibrary::Loaded());
  TAnimTimer* timer = FontCacheLibrary::SharedAnimTimer();
  EXPECT_NE(timer, FontCacheLibrary::FallbackAnimTimer());
  EXPECT_EQ(FontCacheLibrary::SharedAnimTimer(), timer);
  EXPECT_NE(FontCacheLibrary::SharedThreadBank(), nullptr);
  QuickFont::Finalization();
  EXPECT_FALSE(FontCacheLibrary::Loaded());
}

}  // namespace
}  // namespace graphicstest

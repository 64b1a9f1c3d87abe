/*
 * Checks that the signal library is loaded, counted and unloaded, and that its entry points are
 * found or reported by name. The fixture starts a headless platform before loading the library and
 * stops it only after the library is released.
 */
#include "src/support/DspLibrary.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/Platform.h"

namespace {

// Loads the library for the test, on a headless platform whose debug output the test reads.
class DspLibraryTest : public testing::Test {
 protected:
  DspLibraryTest() {
    auto backend = std::make_unique<Platform::Headless::THeadlessBackend>();
    // Taken before the move below gives the backend's ownership to the platform.
    Backend = backend.get();
    Backend->SetDebugEcho(false);
    Platform::StartPlatform(std::move(backend));
    DspLibrary::Initialization();
  }
  ~DspLibraryTest() override {
    DspLibrary::Finalization();
    Platform::StopPlatform();
  }

  Platform::Headless::THeadlessBackend* Backend;
};

TEST_F(DspLibraryTest, TheLibraryBesideTheModuleGivesRenderers) {
  ASSERT_TRUE(DspLibrary::Loaded());
  TAggRenderer* renderer = DspLibrary::CreateAggRenderer(nullptr);
  ASSERT_NE(renderer, nullptr);
  // A renderer is released through its own operations table.
  renderer->Operations->Release(renderer);
  EXPECT_TRUE(Backend->DebugOutput().empty());
}

TEST_F(DspLibraryTest, AMissingEntryPointIsReportedByName) {
  EXPECT_EQ(DspLibrary::FindFunction("ippsNoSuchThing_32f"), nullptr);
  EXPECT_EQ(Backend->DebugOutput(), std::vector<std::u16string>{u"IPP function not found: ippsNoSuchThing_32f"});
}

TEST_F(DspLibraryTest, LoadingIsCountedAndTheLastFinalisationUnloads) {
  DspLibrary::Initialization();
  DspLibrary::Finalization();
  EXPECT_TRUE(DspLibrary::Loaded());
  DspLibrary::Finalization();
  EXPECT_FALSE(DspLibrary::Loaded());
  EXPECT_EQ(DspLibrary::CreateAggRenderer(nullptr), nullptr);
  EXPECT_EQ(DspLibrary::FindFunction("AggCreateInstance"), nullptr);
  // Brings the count back to one, so that the fixture's destructor has a load to undo.
  DspLibrary::Initialization();
}

}  // namespace

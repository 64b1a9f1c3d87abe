/*
 * Runs the loaded plug-in library through construction, naming, idle handling and unloading, and
 * compares messages and object bytes with fixed expectations. Every TPlug owns a host that records
 * what it receives, so order and routing are read from that host's list afterwards. Idle goes to
 * one live instance per loaded library, which makes the lifetimes of local instances part of what
 * is tested. The unload test therefore loads a second copy beside the shared module.
 */
#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "PlugFixture.h"
#include "tests/common/ExportedSymbols.h"

namespace plugtest {
namespace {

using zorir::THostObject;

std::vector<int32_t> Ids(const THostObject& host) {
  std::vector<int32_t> ids;
  for (const auto& message : host.Messages) ids.push_back(message.Id);
  return ids;
}

size_t CountIdle(const THostObject& host) {
  size_t count = 0;
  for (const auto& message : host.Messages) count += message.Id == hmIdle;
  return count;
}

// The range is half open: the byte at `to` is not read, so 32 to 168 covers 136 bytes.
bool AllZero(const uint8_t* bytes, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i)
    if (bytes[i] != 0) return false;
  return true;
}

TEST(PlugLifecycle, ConstructionAnnouncesTheInstanceInOrder) {
  TPlug plug(0x1234);
  ASSERT_EQ(Ids(plug.Host), (std::vector<int32_t>{hmInstanceCreating, hmMainWindowHandle, hmInstanceHooked,
                                                  hmInstanceReady, hmInstanceCreated}));
  for (const auto& message : plug.Host.Messages) {
    EXPECT_EQ(message.Tag, 0x1234);
    EXPECT_EQ(message.Index, 0);
    // Only the last message carries a 1; the four before it carry 0.
    EXPECT_EQ(message.Value, message.Id == hmInstanceCreated ? 1 : 0) << message.Id;
  }
  EXPECT_TRUE(plug.Host.ParamChanges.empty());
  EXPECT_TRUE(plug.Host.Hints.empty());
}

TEST(PlugLifecycle, RecordsHoldTheirDocumentedContents) {
  // A negative tag shows that the sign survives the full 64-bit field, and the second instance
  // exists to compare record addresses.
  TPlug first(-5), second(6);
  const uint8_t* object = first->ObjectBytes();
  EXPECT_EQ(first->ReadField<int64_t>(8), -5);
  EXPECT_EQ(first->ReadField<intptr_t>(24), 0) << "no editor handle before the editor is shown";
  EXPECT_TRUE(AllZero(object, 32, 168));

  const auto* info = first->ReadField<const uint8_t*>(16);
  EXPECT_EQ(info, second->ReadField<const uint8_t*>(16)) << "one static information record";
  int32_t version, count;
  uint32_t flags;
  const char *longName, *shortName;
  // The fields are packed without padding, so the first pointer starts at offset 4, right after
  // the version. Copying with memcpy avoids a misaligned pointer read.
  std::memcpy(&version, info, 4);
  std::memcpy(&longName, info + 4, 8);
  std::memcpy(&shortName, info + 12, 8);
  std::memcpy(&flags, info + 20, 4);
  std::memcpy(&count, info + 24, 4);
  EXPECT_EQ(version, PlugInterfaceVersion);
  EXPECT_STREQ(longName, "Vantor Zuri Zorir");
  EXPECT_STREQ(shortName, "Zuri Zorir");
  EXPECT_EQ(flags, uint32_t{ifBit22});
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(AllZero(info, 28, 160));
}

TEST(PlugLifecycle, InitialParametersAreTheDesignedOnes) {
  TPlug plug;
  EXPECT_EQ(plug.Raw(0), 512);
  EXPECT_EQ(plug.Raw(1), 768);
  EXPECT_EQ(plug.FrequencyHz(), 60);
  // The amount is the raw value over 1024: 768 / 1024 = 0.75.
  EXPECT_EQ(plug->ReadField<float>(ofAmount), 0.75f);
  EXPECT_EQ(plug.Gain(), 2.5200527f);
  EXPECT_EQ(plug.FilterState(), std::vector<double>(4, 0.0));
  EXPECT_EQ(plug.DisplayText(0), "60 Hz");
}

TEST(PlugLifecycle, NamesAndNeutralOperations) {
  TPlug plug;
  EXPECT_EQ(plug->NameText(0), "^b^aFrequency");
  EXPECT_EQ(plug->NameText(1), "^b^aAmount");
  // Each name goes into the buffer whole, with its terminating zero, and nothing beyond it.
  for (auto [index, name] : {std::pair<int32_t, std::string>{0, "^b^aFrequency"}, {1, "^b^aAmount"}}) {
    char buffer[24];
    std::memset(buffer, 'x', sizeof buffer);
    plug->GetNameText(0, index, 0, buffer);
    // Building the string with an explicit length keeps the zero and the filler behind it in the
    // comparison. "^b^aFrequency" has 13 characters, so the zero is the 14th byte and 10 of the 24
    // bytes must still be 'x'.
    EXPECT_EQ(std::string(buffer, sizeof buffer), name + '\0' + std::string(sizeof buffer - name.size() - 1, 'x'))
        << index;
  }
  for (int32_t index : {-1, 2, 1000}) {
    char buffer[16];
    std::memset(buffer, 'x', sizeof buffer);
    plug->GetNameText(0, index, 0, buffer);
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(16, 'x')) << "index " << index;
  }
  char buffer[16] = "untouched";
  // Index 0 is valid here, so it is the first argument, 1 instead of 0, that leaves the buffer
  // alone.
  plug->GetNameText(1, 0, 0, buffer);
  EXPECT_STREQ(buffer, "untouched");

  const auto before = plug.Snapshot();
  // Construction has already filled the message list; without clearing it the final check for an
  // empty list would fail.
  plug.Host.Clear();
  EXPECT_EQ(plug->HandleEvent(1, 2), 0);
  plug->Reserved2();
  for (int32_t id : {1, 2, 3, 99, -1}) EXPECT_EQ(plug->HandleMessage(id, 5, 6), 0) << id;
  EXPECT_EQ(plug.Snapshot(), before);
  EXPECT_TRUE(plug.Host.Messages.empty());
}

TEST(PlugLifecycle, IdleGoesThroughTheOldestLiveInstanceOnly) {
  // The first instance sits in a unique_ptr so that it can be destroyed while the other two live
  // on. An instance of the shared module left alive by another test would be older and would take
  // the idle call instead.
  auto first = std::make_unique<TPlug>(1);
  TPlug second(2), third(3);
  zorir::RunIdle();
  EXPECT_EQ(CountIdle(first->Host), 1u);
  EXPECT_EQ(CountIdle(second.Host) + CountIdle(third.Host), 0u);
  // With the oldest gone, the next in age takes over: the second instance gets its first idle
  // message and the third still has none.
  first.reset();
  zorir::RunIdle();
  EXPECT_EQ(CountIdle(second.Host), 1u);
  EXPECT_EQ(CountIdle(third.Host), 0u);
  const auto& idle = second.Host.Messages.back();
  EXPECT_EQ(idle.Tag, 2);
  EXPECT_EQ(idle.Index, 0);
  EXPECT_EQ(idle.Value, 0);
}

TEST(PlugLifecycle, ExportsOnlyItsEntry) {
  // The whole list is compared, so one additional exported symbol fails the test just as a missing
  // entry does.
  EXPECT_EQ(testcommon::ExportedSymbols(PluginPath()), std::vector<std::string>{"CreatePlugInstance"});
}

TEST(PlugLifecycle, RefusesAMissingHost) {
  // This goes to the raw entry point because a TPlug always passes a host of its own.
  void* library = dlopen(PluginPath().c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr);
  using TCreate = void* (*)(void*, int64_t);
  auto create = reinterpret_cast<TCreate>(dlsym(library, "CreatePlugInstance"));
  ASSERT_NE(create, nullptr);
  EXPECT_EQ(create(nullptr, 1), nullptr);
  dlclose(library);
}

// A copy at another path is a library of its own: its units start when it loads and finish when it
// unloads, and nothing of it stays registered with the platform afterwards.
TEST(PlugLifecycle, UnloadingFinishesTheUnits) {
  const std::filesystem::path copy = std::filesystem::path(::testing::TempDir()) / "VantorPlug_copy.so";
  // Overwriting lets the test run again when an interrupted run has left its copy behind.
  std::filesystem::copy_file(PluginPath(), copy, std::filesystem::copy_options::overwrite_existing);
  {
    // The module is declared outside the scope of its instance, so the instance is destroyed
    // before the library that holds its code is unloaded.
    zorir::TPlugModule module(copy.string());
    TPlug shared(10);
    {
      TPlug own(11, module);
      zorir::RunIdle();
      EXPECT_EQ(CountIdle(own.Host), 1u) << "each library has its own application object";
      EXPECT_EQ(CountIdle(shared.Host), 1u);
    }
  }
  // RTLD_NOLOAD returns a handle only for a library that is already resident, so null proves the
  // module's destructor really unloaded it.
  EXPECT_EQ(dlopen(copy.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "the copy stayed loaded";
  zorir::RunIdle();  // would call into the unloaded copy if its idle hook were still registered
  zorir::TPlugModule again(copy.string());
  // Locals are destroyed in reverse order, so this instance goes before its module. The file can
  // be removed earlier, since the loaded mapping outlives its directory entry.
  TPlug fresh(12, again);
  EXPECT_EQ(Ids(fresh.Host), (std::vector<int32_t>{hmInstanceCreating, hmMainWindowHandle, hmInstanceHooked,
                                                   hmInstanceReady, hmInstanceCreated}));
  std::filesystem::remove(copy);
}

}  // namespace
}  // namespace plugtest

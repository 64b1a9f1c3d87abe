/*
 * Checks how the registry store is read from an ini file: key lookup, value formats, the file's
 * location and damaged lines. The fixture directs the store to a file of its own through an
 * environment variable, and a test writes that file before it opens a key. Values are then read
 * from the open key, where an empty result stands for a missing value or one of the wrong kind.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/vcl/Registry.h"

namespace {

// Points the store at a file of the test's own for the test's duration. The name carries the process id:
// test programs running side by side (ctest -j, other checkouts) must not write each other's file.
class RegistryTest : public ::testing::Test {
 protected:
  // Sets only the path. Until a test calls Write, the file does not exist, which the missing-file
  // test relies on.
  void SetUp() override {
    const std::string name = "registry-test-" + std::to_string(getpid()) + ".ini";
    FPath = (std::filesystem::path(::testing::TempDir()) / name).string();
    setenv("CORVANE_REGISTRY", FPath.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("CORVANE_REGISTRY");
    // Removing a file that is not there is no error, so tests that write nothing end normally too.
    std::filesystem::remove(FPath);
  }
  // The stream is a temporary, closed at the end of the statement, so the text is in the file when
  // Write returns. Binary mode keeps the line ends as given.
  void Write(const std::string& text) { std::ofstream(FPath, std::ios::binary) << text; }

  std::string FPath;
};

// Mixes good lines with a text that has no closing quote, a number too large for 32 bits, a line
// without an equals sign and a name repeated in other case.
const std::string Store =
    "; shared settings\n"
    "[HKEY_CURRENT_USER\\Software\\Corvane\\Shared\\General]\n"
    "Main PPI=144\n"
    "  Animation = -3 \r\n"
    "Mask=0xFFFFFFFF\n"
    "Skin=\"Dark \\\"Slate\\\" \\\\ \xc3\xa9\"\n"
    "Empty=\"\"\n"
    "Broken=\"no end\n"
    "Huge=99999999999\n"
    "NoValue\n"
    "main ppi=120\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Corvane\\Shared\\General]\n"
    "Main PPI=96\n"
    "[HKEY_CURRENT_USER\\Software\\Corvane\\Shared\\Paths]\n"
    "Shared DLLs=\"/opt/corvane/shared\"\n";

TEST_F(RegistryTest, ReadsNumbersAndTextsOfTheOpenKey) {
  Write(Store);
  TRegistry registry;
  // The key is spelled in other case than in the file, so this also checks that key lookup ignores
  // case.
  ASSERT_TRUE(registry.OpenKeyReadOnly(u"software\\CORVANE\\Shared\\General"));
  EXPECT_EQ(registry.ReadInteger(u"MAIN PPI"), 120) << "a name given twice keeps its last value";
  EXPECT_EQ(registry.ReadInteger(u"Animation"), -3);
  EXPECT_EQ(registry.ReadInteger(u"Mask"), -1) << "hexadecimal names the 32 bits";
  EXPECT_EQ(registry.ReadString(u"Skin"), u"Dark \"Slate\" \\ \u00e9");
  EXPECT_EQ(registry.ReadString(u"Empty"), u"");
  // Names come in file order without the unreadable ones. The repeated name is listed once, in its
  // first spelling, though its value is the later 120.
  EXPECT_EQ(registry.GetValueNames(),
            (std::vector<std::u16string>{u"Main PPI", u"Animation", u"Mask", u"Skin", u"Empty"}));
  // The first three are damaged; the last is sound but belongs to another key.
  for (const char16_t* unreadable : {u"Broken", u"Huge", u"NoValue", u"Shared DLLs"}) {
    EXPECT_FALSE(registry.ValueExists(unreadable));
    EXPECT_FALSE(registry.ReadInteger(unreadable));
  }
  EXPECT_FALSE(registry.ReadString(u"Main PPI")) << "a number is not a text";
  EXPECT_FALSE(registry.ReadInteger(u"Skin"));
}

TEST_F(RegistryTest, RootsAreSeparate) {
  Write(Store);
  TRegistry machine(rrLocalMachine);
  ASSERT_TRUE(machine.OpenKeyReadOnly(u"Software\\Corvane\\Shared\\General"));
  EXPECT_EQ(machine.ReadInteger(u"Main PPI"), 96);
  // This key exists only under the current user's root. The failed open must also drop the key
  // opened before, as the next check shows.
  EXPECT_FALSE(machine.OpenKeyReadOnly(u"Software\\Corvane\\Shared\\Paths"));
  EXPECT_FALSE(machine.ValueExists(u"Main PPI")) << "a failed open leaves nothing open";
}

TEST_F(RegistryTest, AMissingFileOrKeyIsAnEmptyStore) {
  TRegistry registry;
  EXPECT_FALSE(registry.OpenKeyReadOnly(u"Software\\Corvane\\Shared\\General"));
  // The same object is used before and after the file appears, so an earlier failure must not be
  // remembered.
  Write(Store);
  // Only a prefix of existing keys with no section of its own, which does not count as a key.
  EXPECT_FALSE(registry.OpenKeyReadOnly(u"Software\\Corvane"));
  EXPECT_FALSE(registry.OpenKeyReadOnly(u"Software\\Corvane\\Shared\\General\\Deeper"));
}

TEST_F(RegistryTest, TheFileFollowsTheEnvironment) {
  // Copied into a string, because the pointer from getenv may not survive the setenv below.
  const std::string home = getenv("HOME") ? getenv("HOME") : "";
  // The fixture's variable outranks the other two, so it has to go before they can be seen. The
  // order tested is this variable, then XDG_CONFIG_HOME, then .config under HOME.
  unsetenv("CORVANE_REGISTRY");
  setenv("XDG_CONFIG_HOME", "/tmp/config-home", 1);
  EXPECT_EQ(TRegistry::FilePath(), "/tmp/config-home/Corvane/registry.ini");
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", "/tmp/home", 1);
  EXPECT_EQ(TRegistry::FilePath(), "/tmp/home/.config/Corvane/registry.ini");
  setenv("CORVANE_REGISTRY", FPath.c_str(), 1);
  EXPECT_EQ(TRegistry::FilePath(), FPath);
  setenv("HOME", home.c_str(), 1);
}

// Any bytes on one value's line cost that value and nothing else.
TEST_F(RegistryTest, DamagedFilesLoseOnlyWhatIsDamaged) {
  struct TLine {
    std::string Text;
    std::u16string Name;
  };
  const TLine lines[] = {
      {"  Animation = -3 \r\n", u"Animation"}, {"Mask=0xFFFFFFFF\n", u"Mask"}, {"Main PPI=144\n", u"Main PPI"}};
  // A fixed seed gives the same rounds in each run, so the round number in a failure message is
  // enough to repeat it.
  std::mt19937 random(77);
  for (int round = 0; round < 500; ++round) {
    const TLine& damaged = lines[random() % 3];
    std::string noise(1 + random() % 40, ' ');
    for (char& c : noise) c = static_cast<char>(1 + random() % 255);
    // A newline would add a line and a bracket could start a new section, and either could harm
    // more than the one value.
    for (char& c : noise)
      if (c == '\n' || c == '[') c = '?';
    std::string store = Store;
    // One less than the length leaves the line's newline in place, so the noise cannot run into
    // the next line.
    store.replace(store.find(damaged.Text), damaged.Text.size() - 1, noise);
    // Without the later duplicate, Main PPI reads as 144, the value expected below. The 13 is the
    // length of that line with its newline.
    store.replace(store.find("main ppi=120\n"), 13, "");
    Write(store);
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(u"Software\\Corvane\\Shared\\General"));
    const std::pair<std::u16string, int32_t> intact[] = {{u"Animation", -3}, {u"Mask", -1}, {u"Main PPI", 144}};
    for (const auto& [name, value] : intact) {
      // The damaged value is not checked at all, since its reading depends on the noise.
      if (name == damaged.Name) continue;
      ASSERT_EQ(registry.ReadInteger(name), value) << round;
    }
    ASSERT_EQ(registry.ReadString(u"Skin"), u"Dark \"Slate\" \\ \u00e9") << round;
  }
}

}  // namespace

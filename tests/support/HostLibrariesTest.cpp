/*
 * Checks the order in which folders are searched for a library, and that loading passes over a
 * folder that lacks it. Each test writes its own settings through a TSettingsFile, which has to
 * live until the search is done because its destructor unsets the variable that names the file.
 */
#include "src/support/HostLibraries.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/SettingsFile.h"

namespace {

using supporttest::TSettingsFile;

// Only the tail of a section header: each test puts the bracket and the root key in front, so one
// constant serves both roots.
const std::string PathsSection = "\\Software\\Corvane\\Shared\\Paths]\n";

std::string BesideThisProgram(const std::string& name) { return HostLibraries::ModuleFolder() + name; }

TEST(HostLibraries, TheModuleFolderHoldsThisProgram) {
  const std::string folder = HostLibraries::ModuleFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  EXPECT_TRUE(std::filesystem::exists(BesideThisProgram("support_tests")));
}

TEST(HostLibraries, WithoutSettingsOnlyBesideThePlugInAndThePlainNameAreTried) {
  TSettingsFile settings;
  EXPECT_EQ(HostLibraries::SearchPaths("lib.so"), (std::vector<std::string>{BesideThisProgram("lib.so"), "lib.so"}));
}

TEST(HostLibraries, TheSharedFolderComesFirstThenTheEnginesFolder) {
  // The user's shared folder replaces the machine's, which is absent from the result. The engine
  // setting names a file, so only its folder counts: /opt/harmonark/bin/engine gives
  // /opt/harmonark/bin/lib.so.
  TSettingsFile settings("[HKEY_LOCAL_MACHINE" + PathsSection +
                         "Shared DLLs=\"/machine/shared\"\n"
                         "Harmonark engine=\"/opt/harmonark/bin/engine\"\n"
                         "[HKEY_CURRENT_USER" + PathsSection +
                         "Shared DLLs=\"/user/shared/\"\n");
  EXPECT_EQ(HostLibraries::SearchPaths("lib.so"),
            (std::vector<std::string>{"/user/shared/lib.so", "/opt/harmonark/bin/lib.so", BesideThisProgram("lib.so"),
                                      "lib.so"}));
}

TEST(HostLibraries, EmptyOrFolderlessSettingsAreLeftOut) {
  // The value "engine" has no slash and so yields no folder to search.
  TSettingsFile settings("[HKEY_CURRENT_USER" + PathsSection +
                         "Shared DLLs=\"\"\n"
                         "Harmonark engine=\"engine\"\n");
  EXPECT_EQ(HostLibraries::SearchPaths("lib.so"), (std::vector<std::string>{BesideThisProgram("lib.so"), "lib.so"}));
}

TEST(HostLibraries, AFolderWithoutTheLibraryIsPassedOver) {
  TSettingsFile settings("[HKEY_CURRENT_USER" + PathsSection + "Shared DLLs=\"/nowhere/at/all\"\n");
  void* library = HostLibraries::Load("dsp_ippv2_x64.so");
  // The configured folder does not exist, so a handle can only come from a later path in the list.
  ASSERT_NE(library, nullptr);
  dlclose(library);
  EXPECT_EQ(HostLibraries::Load("no_such_library_x64.so"), nullptr);
}

}  // namespace

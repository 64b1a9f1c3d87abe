#pragma once

#include <stdlib.h>

#include <fstream>
#include <string>

#include "tests/common/TempFolder.h"

namespace supporttest {

// A settings store of the test's own, in a temporary folder, for as long as the object lives.
class TSettingsFile {
 public:
  explicit TSettingsFile(const std::string& text = "") {
    std::ofstream(FFolder.File("registry.ini"), std::ios::binary) << text;
    setenv("CORVANE_REGISTRY", FFolder.File("registry.ini").c_str(), 1);
  }
  ~TSettingsFile() { unsetenv("CORVANE_REGISTRY"); }
  TSettingsFile(const TSettingsFile&) = delete;
  TSettingsFile& operator=(const TSettingsFile&) = delete;

  const testcommon::TTempFolder& Folder() const { return FFolder; }

 private:
  testcommon::TTempFolder FFolder;
};

}  // namespace supporttest

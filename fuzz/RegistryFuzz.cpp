// Feeds arbitrary bytes to the settings store as its file, then opens the keys the system reads and every
// value in them.

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "platform/vcl/Registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/registry-fuzz-" + std::to_string(getpid()) + ".ini";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  setenv("CORVANE_REGISTRY", path.c_str(), 1);
  for (TRegistryRoot root : {rrCurrentUser, rrLocalMachine}) {
    TRegistry registry(root);
    for (const char16_t* key : {u"Software\\Corvane\\Shared\\General", u"Software\\Corvane\\Shared\\Paths"}) {
      registry.OpenKeyReadOnly(key);
      for (const std::u16string& name : registry.GetValueNames()) {
        registry.ReadInteger(name);
        registry.ReadString(name);
      }
    }
  }
  return 0;
}

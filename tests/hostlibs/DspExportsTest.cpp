#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AggTestBench.h"

namespace aggtest {
namespace {

std::vector<std::string> DefinedDynamicSymbols(const std::string& library) {
  const std::string command = "nm -D --defined-only " + library;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::vector<std::string> names;
  char line[512];
  while (pipe && fgets(line, sizeof line, pipe.get())) {
    std::istringstream fields(line);
    std::string address, type, name;
    if (fields >> address >> type >> name) names.push_back(name);
  }
  return names;
}

TEST(DspExports, TheLibraryExportsOnlyTheRendererFactory) {
  EXPECT_EQ(DefinedDynamicSymbols(DspLibraryPath()), std::vector<std::string>{"AggCreateInstance"});
}

TEST(DspExports, TheRendererTableHasEverySlotFilled) {
  TAggRenderer* renderer = CreateInstance()(nullptr);
  ASSERT_NE(renderer, nullptr);
  std::array<void*, AggRendererSlotCount> slots{};
  std::memcpy(slots.data(), renderer->Operations, sizeof slots);
  for (size_t slot = 0; slot < slots.size(); ++slot) EXPECT_NE(slots[slot], nullptr) << "slot " << slot;
  renderer->Operations->Release(renderer);
}

TEST(DspExports, RenderersKeepTheirOwnState) {
  TBitmap first(4, 4, 0), second(4, 4, 0);
  TRenderer a(first), b(second);
  a(&TAggRendererOperations::SetFillColour, 0xFF0000FFu);
  a(&TAggRendererOperations::Rectangle, 0.0, 0.0, 4.0, 4.0);
  b(&TAggRendererOperations::Rectangle, 0.0, 0.0, 4.0, 4.0);
  EXPECT_EQ(first.At(1, 1), 0xFF0000FFu);
  EXPECT_EQ(second.At(1, 1), 0xFFFFFFFFu) << "a new renderer fills in opaque white";
}

}  // namespace
}  // namespace aggtest

// A host's audio loop in a program of its own, for watching from outside (under strace): the instance is
// made and run a few blocks first, then the blocks to be watched run between two marker calls, each a
// write to descriptor -1 that only a tracer sees.
//
//   lv2_block_runner BLOCKS FRAMES [changing]
//
// With "changing" both control ports move before every watched block.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "LilvHost.h"

namespace {

constexpr int WarmUpBlocks = 4;
constexpr double Rate = 48000;

void Mark(const char* text) {
  // The result tells nothing: the call is there to be seen.
  [[maybe_unused]] const ssize_t ignored = write(-1, text, std::strlen(text));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s BLOCKS FRAMES [changing]\n", argv[0]);
    return 2;
  }
  const long blocks = std::strtol(argv[1], nullptr, 10);
  const auto frames = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10));
  const bool changing = argc > 3 && std::strcmp(argv[3], "changing") == 0;
  if (blocks < 1 || frames < 1) return 2;

  lv2test::TLilvWorld world(LV2_BUNDLE_DIR);
  lv2test::TLilvInstance instance(world, Rate, frames);
  if (!instance) {
    std::fprintf(stderr, "no instance\n");
    return 1;
  }
  std::vector<float> left(frames), right(frames);
  for (uint32_t frame = 0; frame < frames; ++frame) {
    left[frame] = static_cast<float>(frame % 100) / 100.0f - 0.5f;
    right[frame] = -left[frame];
  }
  for (int block = 0; block < WarmUpBlocks; ++block)
    instance.Run(left.data(), right.data(), left.data(), right.data(), frames);

  Mark("zorir-watch-begin");
  for (long block = 0; block < blocks; ++block) {
    if (changing) {
      instance.Frequency = 20 + static_cast<float>(block % 81);
      instance.Amount = static_cast<float>(block % 11) / 10;
    }
    instance.Run(left.data(), right.data(), left.data(), right.data(), frames);
  }
  Mark("zorir-watch-end");
  return 0;
}

// Feeds arbitrary bytes to the plug-in's state loader through the real library, through a stream that
// delivers them a few bytes per read (the first byte picks how many) and may fail part way, then renders
// a block so that whatever values were loaded reach the filter.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/HostObject.h"
#include "host/PlugInstance.h"
#include "host/PlugModule.h"
#include "host/Streams.h"

namespace {

zorir::TPlugModule& Module() {
  static zorir::TPlugModule module(std::string(VANTOR_BIN_DIR) + "/VantorPlug_x64.so");
  return module;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t shape = data[0];
  zorir::THostObject host;
  zorir::TPlugInstance plug(Module(), host, 1);
  zorir::TMemoryStream stream(std::vector<uint8_t>(data + 1, data + size));
  stream.SetMaxBytesPerRead(shape & 0x0F);
  if (shape & 0x80) stream.FailReadsAfter((shape >> 4) & 0x07);
  plug.ExchangeState(stream.Stream(), false);

  std::vector<float> block(2 * 64, 0.5f);
  plug.Render(block.data(), block.data(), 64);
  for (int32_t index = 0; index < plug.Info().ParamCount; ++index)
    plug.ParamOperation(index, 0, zorir::pfRead | zorir::pfHint);
  return 0;
}

#include "src/support/StreamIO.h"

namespace {

// What the count holds when the stream leaves it alone; no transfer is that long.
constexpr uint32_t CountNotFilled = UINT32_MAX;

template <class Transfer, class Byte>
bool TransferFully(Transfer transfer, Byte* buffer, uint32_t count) {
  while (count > 0) {
    uint32_t done = CountNotFilled;
    const Platform::HRESULT result = transfer(buffer, count, &done);
    if (Platform::Failed(result)) return false;
    if (done == CountNotFilled) done = result == Platform::S_OK ? count : 0;
    if (done == 0) return false;
    if (done > count) done = count;  // a stream that claims more than asked moved no more than that
    buffer += done;
    count -= done;
  }
  return true;
}

}  // namespace

bool ReadStreamFully(Platform::IStream* stream, void* buffer, uint32_t count) {
  auto read = [stream](uint8_t* at, uint32_t n, uint32_t* done) {
    return stream->Operations->Read(stream, at, n, done);
  };
  return TransferFully(read, static_cast<uint8_t*>(buffer), count);
}

bool WriteStreamFully(Platform::IStream* stream, const void* buffer, uint32_t count) {
  auto write = [stream](const uint8_t* at, uint32_t n, uint32_t* done) {
    return stream->Operations->Write(stream, at, n, done);
  };
  return TransferFully(write, static_cast<const uint8_t*>(buffer), count);
}

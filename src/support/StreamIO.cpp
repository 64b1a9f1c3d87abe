#include "src/support/StreamIO.h"

namespace {

template <class Transfer, class Byte>
bool TransferFully(Transfer transfer, Byte* buffer, uint32_t count) {
  while (count > 0) {
    uint32_t done = 0;
    if (Platform::Failed(transfer(buffer, count, &done)) || done == 0) return false;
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

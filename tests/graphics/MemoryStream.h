/*
 * Provides an in-memory stream whose short reads make callers prove that they loop until they have
 * all their bytes.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/ComStream.h"

namespace graphicstest {

// A stream over a byte buffer: reads from a position, writes append. Reads hand out at most `ChunkLimit`
// bytes per call, as streams may.
class TMemoryStream : public Platform::IStream {
 public:
  explicit TMemoryStream(std::vector<uint8_t> bytes = {}) : Bytes(std::move(bytes)) { Operations = &StreamOperations; }

  std::vector<uint8_t> Bytes;
  // Advanced by Read alone, and must not pass the end of Bytes, or the subtraction in Read would
  // wrap around.
  size_t Position = 0;
  uint32_t ChunkLimit = 7;

 private:
  static TMemoryStream* Self(Platform::IStream* stream) { return static_cast<TMemoryStream*>(stream); }

  static Platform::HRESULT Read(Platform::IStream* stream, void* buffer, uint32_t count, uint32_t* done) {
    TMemoryStream* self = Self(stream);
    // With 20 bytes left, a request for 10 yields 7 and S_FALSE, though more data follows; a
    // caller must go by the count done.
    const auto n =
        static_cast<uint32_t>(std::min<size_t>({count, self->ChunkLimit, self->Bytes.size() - self->Position}));
    if (n) std::memcpy(buffer, self->Bytes.data() + self->Position, n);
    self->Position += n;
    if (done) *done = n;
    return n == count ? Platform::S_OK : Platform::S_FALSE;
  }

  static Platform::HRESULT Write(Platform::IStream* stream, const void* buffer, uint32_t count, uint32_t* done) {
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    Self(stream)->Bytes.insert(Self(stream)->Bytes.end(), bytes, bytes + count);
    if (done) *done = count;
    return Platform::S_OK;
  }

  // Operations other than these two stay null. The table is shared by all instances, which Self
  // tells apart.
  static inline const Platform::IStreamOperations StreamOperations = [] {
    Platform::IStreamOperations operations{};
    operations.Read = &Read;
    operations.Write = &Write;
    return operations;
  }();
};

}  // namespace graphicstest

#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/ComStream.h"

namespace zorir {

// A stream over bytes in memory, in the shape plug-ins expect for their state. Reads and writes move one
// position; writes overwrite at it and extend the bytes past the end. It can play a host whose stream
// moves little per call, breaks down or never fills the count it is given, to see how a plug-in copes.
// Read and Write return S_OK when they moved the whole count and S_FALSE when they moved less.
class TMemoryStream {
 public:
  explicit TMemoryStream(std::vector<uint8_t> bytes = {});
  TMemoryStream(const TMemoryStream&) = delete;
  TMemoryStream& operator=(const TMemoryStream&) = delete;

  // The object to hand to the plug-in; valid as long as this stream.
  Platform::IStream* Stream() { return &FCom.Interface; }

  const std::vector<uint8_t>& Bytes() const { return FBytes; }
  size_t Position() const { return FPosition; }
  // References taken by the plug-in minus those it gave back, on top of the owner's one.
  uint32_t ReferenceCount() const { return FReferences; }

  // At most this many bytes per Read; 0 for no limit.
  void SetMaxBytesPerRead(uint32_t bytes) { FMaxBytesPerRead = bytes; }
  // At most this many bytes per Write; 0 for no limit.
  void SetMaxBytesPerWrite(uint32_t bytes) { FMaxBytesPerWrite = bytes; }
  // Once this many bytes were read in total, every Read fails.
  void FailReadsAfter(size_t bytes) { FReadLimit = bytes; }
  // Whether Read and Write write the number of bytes they moved to the count they are given (the default);
  // a stream that does not leaves the count as the caller set it.
  void SetFillsCounts(bool fills) { FFillsCounts = fills; }

  Platform::HRESULT Read(void* buffer, uint32_t count, uint32_t* done);
  Platform::HRESULT Write(const void* buffer, uint32_t count, uint32_t* done);
  Platform::HRESULT Seek(int64_t move, uint32_t origin, uint64_t* newPosition);
  Platform::HRESULT SetSize(uint64_t size);
  uint32_t AddRef() { return ++FReferences; }
  uint32_t Release();

  // The stream behind an interface handed out by Stream().
  static TMemoryStream& FromInterface(Platform::IStream* stream);

  enum TSeekOrigin : uint32_t { soBegin = 0, soCurrent = 1, soEnd = 2 };

 private:
  // The record the plug-in holds; the operations find their stream through Owner.
  struct TCom {
    Platform::IStream Interface;
    TMemoryStream* Owner;
  };

  size_t ReadableNow(uint32_t count) const;
  void Report(uint32_t* done, size_t count) const;

  TCom FCom;
  std::vector<uint8_t> FBytes;
  size_t FPosition = 0;
  size_t FBytesRead = 0;
  uint32_t FMaxBytesPerRead = 0;
  uint32_t FMaxBytesPerWrite = 0;
  size_t FReadLimit = std::numeric_limits<size_t>::max();
  uint32_t FReferences = 1;
  bool FFillsCounts = true;
};

// Whole files in and out, for state files.
class TFileStream {
 public:
  static constexpr size_t DefaultMaxBytes = 16u << 20;

  // Throws THostError naming the file when it cannot be read or holds more than maxBytes.
  static std::vector<uint8_t> ReadFile(const std::string& path, size_t maxBytes = DefaultMaxBytes);
  // Replaces the file as a whole or not at all (see TAtomicFile); throws THostError naming the file.
  static void WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);
};

}  // namespace zorir

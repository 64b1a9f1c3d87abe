/*
 * Serves bytes in memory through a COM-style table of functions, and reads and writes whole files.
 * A call through the interface enters a free function of MemoryStreamTable, which finds its
 * TMemoryStream in the record around the interface and hands the call on. Read, Write and Seek
 * share one position, which may lie past the end of the bytes. Operations with no member behind
 * them answer E_NOTIMPL.
 */
#include "host/Streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/AtomicFile.h"
#include "host/HostError.h"

namespace zorir {
namespace {

using Platform::HRESULT;
using Platform::IStream;

TMemoryStream& Owner(IStream* self) { return TMemoryStream::FromInterface(self); }

HRESULT QueryInterface(IStream*, const void*, void** object) {
  if (object) *object = nullptr;
  return Platform::E_NOTIMPL;
}
uint32_t AddRef(IStream* self) { return Owner(self).AddRef(); }
uint32_t Release(IStream* self) { return Owner(self).Release(); }
HRESULT Read(IStream* self, void* buffer, uint32_t count, uint32_t* done) {
  return Owner(self).Read(buffer, count, done);
}
HRESULT Write(IStream* self, const void* buffer, uint32_t count, uint32_t* done) {
  // Extending the bytes allocates and may throw, so the call runs inside Guarded, with the result
  // code that names a failed write.
  return Guarded(Platform::STG_E_WRITEFAULT, [&] { return Owner(self).Write(buffer, count, done); });
}
HRESULT Seek(IStream* self, int64_t move, uint32_t origin, uint64_t* newPosition) {
  return Owner(self).Seek(move, origin, newPosition);
}
HRESULT SetSize(IStream* self, uint64_t size) {
  return Guarded(Platform::E_FAIL, [&] { return Owner(self).SetSize(size); });
}
HRESULT CopyTo(IStream*, IStream*, uint64_t, uint64_t*, uint64_t*) { return Platform::E_NOTIMPL; }
HRESULT Commit(IStream*, uint32_t) { return Platform::E_NOTIMPL; }
HRESULT Revert(IStream*) { return Platform::E_NOTIMPL; }
HRESULT LockRegion(IStream*, uint64_t, uint64_t, uint32_t) { return Platform::E_NOTIMPL; }
HRESULT UnlockRegion(IStream*, uint64_t, uint64_t, uint32_t) { return Platform::E_NOTIMPL; }
HRESULT Stat(IStream*, void*, uint32_t) { return Platform::E_NOTIMPL; }
HRESULT Clone(IStream*, IStream** copy) {
  if (copy) *copy = nullptr;
  return Platform::E_NOTIMPL;
}

// The entries are matched by position, so their order must be that of IStreamOperations.
constexpr Platform::IStreamOperations MemoryStreamTable{
    QueryInterface, AddRef, Release, Read,       Write,        Seek, SetSize,
    CopyTo,         Commit, Revert,  LockRegion, UnlockRegion, Stat, Clone,
};

}  // namespace

// The record keeps this stream's address, so the stream must stay where it was made. FromInterface
// casts the interface's address back to the record, which holds only while Interface is its first
// member.
TMemoryStream::TMemoryStream(std::vector<uint8_t> bytes) : FCom{{&MemoryStreamTable}, this}, FBytes(std::move(bytes)) {
  static_assert(offsetof(TCom, Interface) == 0);
}

void TMemoryStream::Report(uint32_t* done, size_t count) const {
  if (done && FFillsCounts) *done = static_cast<uint32_t>(count);
}

// The inner minimum keeps the subtraction from wrapping when the position is past the end: 10
// bytes at position 12 leave 0 to read. With 100 bytes, position 90, a count of 20 and a limit of
// 4 per read, the result is 4.
size_t TMemoryStream::ReadableNow(uint32_t count) const {
  size_t readable = std::min<size_t>(count, FBytes.size() - std::min(FPosition, FBytes.size()));
  if (FMaxBytesPerRead > 0) readable = std::min<size_t>(readable, FMaxBytesPerRead);
  return std::min(readable, FReadLimit - FBytesRead);
}

HRESULT TMemoryStream::Read(void* buffer, uint32_t count, uint32_t* done) {
  Report(done, 0);
  // The read that reaches the limit is still delivered, cut short. With a limit of 10 and counts
  // of 8, the first read moves 8 bytes, the second 2 with S_FALSE, and the third fails.
  if (count > 0 && FBytesRead >= FReadLimit) return Platform::STG_E_READFAULT;
  if (count > 0 && !buffer) return Platform::E_FAIL;
  const size_t delivered = ReadableNow(count);
  if (delivered > 0) std::memcpy(buffer, FBytes.data() + FPosition, delivered);
  FPosition += delivered;
  FBytesRead += delivered;
  Report(done, delivered);
  return delivered == count ? Platform::S_OK : Platform::S_FALSE;
}

HRESULT TMemoryStream::Write(const void* buffer, uint32_t count, uint32_t* done) {
  Report(done, 0);
  if (count > 0 && !buffer) return Platform::E_FAIL;
  const size_t accepted = FMaxBytesPerWrite > 0 ? std::min(count, FMaxBytesPerWrite) : count;
  // A position past the end leaves a gap that resize fills with zeros: writing 2 bytes at position
  // 6 of 4 bytes gives 8, of which bytes 4 and 5 are zero.
  if (FBytes.size() < FPosition + accepted) FBytes.resize(FPosition + accepted);
  if (accepted > 0) std::memcpy(FBytes.data() + FPosition, buffer, accepted);
  FPosition += accepted;
  Report(done, accepted);
  return accepted == count ? Platform::S_OK : Platform::S_FALSE;
}

HRESULT TMemoryStream::Seek(int64_t move, uint32_t origin, uint64_t* newPosition) {
  int64_t base = 0;
  switch (origin) {
    case soBegin:
      base = 0;
      break;
    case soCurrent:
      base = static_cast<int64_t>(FPosition);
      break;
    case soEnd:
      base = static_cast<int64_t>(FBytes.size());
      break;
    default:
      return Platform::E_FAIL;
  }
  // A target before the first byte is refused and the position stays: from base 10, a move of -10
  // reaches 0 and -11 fails. A target past the end is accepted.
  if (move < -base) return Platform::E_FAIL;
  FPosition = static_cast<size_t>(base + move);
  if (newPosition) *newPosition = FPosition;
  return Platform::S_OK;
}

// The position is left alone even when it ends up past the new end; reads there deliver nothing
// until the bytes grow again. Added bytes are zero.
HRESULT TMemoryStream::SetSize(uint64_t size) {
  FBytes.resize(static_cast<size_t>(size));
  return Platform::S_OK;
}

uint32_t TMemoryStream::Release() {
  // The owner's reference is not the plug-in's to give back; an extra Release leaves it in place.
  if (FReferences > 1) --FReferences;
  return FReferences;
}

TMemoryStream& TMemoryStream::FromInterface(Platform::IStream* stream) {
  return *reinterpret_cast<TCom*>(stream)->Owner;
}

std::vector<uint8_t> TFileStream::ReadFile(const std::string& path, size_t maxBytes) {
  // Closes the descriptor on every way out, including the exceptions thrown below.
  struct TDescriptor {
    int Value;
    ~TDescriptor() {
      if (Value >= 0) close(Value);
    }
  } file{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.Value < 0) throw THostError(path, ErrorText(errno));
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  for (;;) {
    const ssize_t got = read(file.Value, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw THostError(path, ErrorText(errno));
    if (got == 0) return bytes;
    // Checked before the chunk is added, so the result never outgrows maxBytes; a file of exactly
    // maxBytes passes.
    if (bytes.size() + static_cast<size_t>(got) > maxBytes)
      throw THostError(path, "larger than " + std::to_string(maxBytes) + " bytes");
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
}

// Commit comes last, so an exception from Write leaves before the new contents are committed.
void TFileStream::WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
  TAtomicFile file(path);
  file.Write(bytes.data(), bytes.size());
  file.Commit();
}

}  // namespace zorir

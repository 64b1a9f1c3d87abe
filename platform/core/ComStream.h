#pragma once

#include <cstdint>

// The platform's COM stream interface, as a C record: the first word points to the table of operations in
// their fixed order. Plug-ins receive streams of this shape from hosts for their state.
namespace Platform {

using HRESULT = int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT STG_E_READFAULT = static_cast<HRESULT>(0x8003001Eu);
constexpr HRESULT STG_E_WRITEFAULT = static_cast<HRESULT>(0x8003001Du);

inline bool Failed(HRESULT result) { return result < 0; }

struct IStream;

struct IStreamOperations {
  HRESULT (*QueryInterface)(IStream* self, const void* interfaceId, void** object);
  uint32_t (*AddRef)(IStream* self);
  uint32_t (*Release)(IStream* self);
  HRESULT (*Read)(IStream* self, void* buffer, uint32_t count, uint32_t* done);
  HRESULT (*Write)(IStream* self, const void* buffer, uint32_t count, uint32_t* done);
  HRESULT (*Seek)(IStream* self, int64_t move, uint32_t origin, uint64_t* newPosition);
  HRESULT (*SetSize)(IStream* self, uint64_t newSize);
  HRESULT (*CopyTo)(IStream* self, IStream* target, uint64_t count, uint64_t* read, uint64_t* written);
  HRESULT (*Commit)(IStream* self, uint32_t flags);
  HRESULT (*Revert)(IStream* self);
  HRESULT (*LockRegion)(IStream* self, uint64_t offset, uint64_t count, uint32_t lockType);
  HRESULT (*UnlockRegion)(IStream* self, uint64_t offset, uint64_t count, uint32_t lockType);
  HRESULT (*Stat)(IStream* self, void* statistics, uint32_t flags);
  HRESULT (*Clone)(IStream* self, IStream** copy);
};

struct IStream {
  const IStreamOperations* Operations;
};

static_assert(sizeof(IStreamOperations) == 14 * sizeof(void*));

}  // namespace Platform

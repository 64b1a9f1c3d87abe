#pragma once

#include <cstdint>

#include "src/graphics/DIBmp.h"

// A scratch bitmap taken from the shared pool for one painting step and given back when the step ends,
// however it ends.
class TScratchDIBLease {
 public:
  TScratchDIBLease(int32_t width, int32_t height) : FDIB(GetScratchDIB(width, height, false)) {}
  ~TScratchDIBLease() { ReleaseScratchDIB(FDIB); }
  TScratchDIBLease(const TScratchDIBLease&) = delete;
  TScratchDIBLease& operator=(const TScratchDIBLease&) = delete;

  TDIB& operator*() const { return *FDIB; }
  TDIB* operator->() const { return FDIB; }
  TDIB* Get() const { return FDIB; }
  // A scratch bitmap is 32-bit and never empty, so it always has its context.
  Platform::TDeviceContext& DC() const { return *FDIB->DC(); }

 private:
  TDIB* FDIB;
};

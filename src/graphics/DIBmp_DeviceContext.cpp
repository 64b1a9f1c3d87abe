#include <memory>
#include <utility>

#include "platform/core/DeviceContexts.h"
#include "platform/core/Regions.h"
#include "src/graphics/DIBStores.h"
#include "src/graphics/DIBmp.h"

namespace {

// A context over the whole store of a 32-bit bitmap.
std::unique_ptr<Platform::TDeviceContext> ContextOver(const TDIB& dib) {
  return Platform::TDeviceContext::ForPixels(
      {reinterpret_cast<uint32_t*>(dib.StoreBits()), dib.Width(), dib.Height(), dib.Stride()});
}

}  // namespace

Platform::TDeviceContext* TDIB::DC() {
  if (!CanHaveDC()) return nullptr;
  OwnStore();
  if (!FDC) FDC = ContextOver(*this);
  return FDC.get();
}

void TDIB::FollowStoreWithDC() {
  if (!FDC) return;
  if (!CanHaveDC()) return FDC.reset();
  std::unique_ptr<Platform::TDeviceContext> dc = ContextOver(*this);
  dc->SetWindowOrigin(FDC->WindowOrigin());
  Platform::TRegion clip;
  if (FDC->ReadClipRegion(clip)) dc->SelectClipRegion(&clip);
  FDC = std::move(dc);
}

// The copy has the same size and format, so origin, clip, pixel routines and the renderer's transform all
// stay; the renderer and the context are pointed at the copy's pixels.
void TDIB::OwnStore() {
  if (FExternal || FImage.use_count() < 2) return;
  FImage = DIBStores::CloneStore(*FImage);
  UpdateOriginPointer();
  PointAggAtStore();
  FollowStoreWithDC();
}

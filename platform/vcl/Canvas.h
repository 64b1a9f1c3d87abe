#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/DeviceContexts.h"
#include "platform/vcl/Brush.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Method.h"
#include "platform/vcl/Pen.h"
#include "platform/vcl/Persistent.h"

// Drawing through a device context. The font, pen and brush are made on first use; a canvas whose
// owner never draws through them frees them with FreeUnusedResources.
class TCanvas : public TPersistent {
 public:
  TCanvas();
  ~TCanvas() override;

  // The device context, made on demand by CreateHandle; EInvalidOperation when the canvas has none.
  Platform::TDeviceContext& DC();
  intptr_t Handle();
  bool HandleAllocated() const { return FDC != nullptr; }
  // Draws into a context that someone else owns (a paint's); 0 lets it go.
  void SetHandle(intptr_t handle);

  TFont* Font();
  TPen* Pen();
  TBrush* Brush();
  bool HasFont() const { return FFont != nullptr; }
  bool HasPen() const { return FPen != nullptr; }
  bool HasBrush() const { return FBrush != nullptr; }
  void FreeUnusedResources();

  void FillRect(const Platform::TRect& rect);
  void FrameRect(const Platform::TRect& rect);
  Platform::TRect ClipRect();

  void Lock() { ++FLockCount; }
  void Unlock() { --FLockCount; }
  int LockCount() const { return FLockCount; }

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  virtual void CreateHandle() {}
  // Hands over a context the canvas made itself and frees when it lets go of it.
  void AdoptDC(std::unique_ptr<Platform::TDeviceContext> dc);
  void ReleaseDC();

 private:
  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TPen> FPen;
  std::unique_ptr<TBrush> FBrush;
  Platform::TDeviceContext* FDC = nullptr;
  std::unique_ptr<Platform::TDeviceContext> FOwnedDC;
  int FLockCount = 0;
};

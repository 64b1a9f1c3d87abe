#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/DeviceContexts.h"
#include "platform/vcl/Classes.h"

// Colours are platform colours 0x00BBGGRR; values with the top byte $FF name a system colour by its
// index in the low byte, resolved by ColorToRGB.
using TColor = int32_t;

constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000u);
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clMenu = clSystemColor | 4;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clMenuText = clSystemColor | 7;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clGrayText = clSystemColor | 17;
constexpr TColor clBtnText = clSystemColor | 18;
constexpr TColor clInfoBk = clSystemColor | 24;

// The plain RGB value of a colour: system colours from this platform's fixed palette; clNone and
// clDefault give black.
int32_t ColorToRGB(TColor color);

class EInvalidGraphic : public Exception {
 public:
  using Exception::Exception;
};
class EInvalidGraphicOperation : public Exception {
 public:
  using Exception::Exception;
};

enum TFontStyle : uint32_t { fsBold = 1u << 0, fsItalic = 1u << 1, fsUnderline = 1u << 2, fsStrikeOut = 1u << 3 };
using TFontStyles = uint32_t;
enum TFontPitch { fpDefault, fpVariable, fpFixed };
enum TFontQuality { fqDefault, fqDraft, fqProof, fqNonAntialiased, fqAntialiased, fqClearType, fqClearTypeNatural };

// A font description. Height is in pixels (negative: the character height, without the internal
// leading); Size is in points at the font's pixels per inch. Every change raises OnChange.
class TFont : public TPersistent {
 public:
  TFont();

  const std::u16string& Name() const { return FName; }
  void SetName(const std::u16string& name);
  int32_t Height() const { return FHeight; }
  void SetHeight(int32_t height);
  int32_t Size() const;
  void SetSize(int32_t size);
  TColor Color() const { return FColor; }
  void SetColor(TColor color);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles style);
  TFontPitch Pitch() const { return FPitch; }
  void SetPitch(TFontPitch pitch);
  uint8_t Charset() const { return FCharset; }
  void SetCharset(uint8_t charset);
  int32_t Orientation() const { return FOrientation; }
  void SetOrientation(int32_t orientation);
  TFontQuality Quality() const { return FQuality; }
  void SetQuality(TFontQuality quality);
  // The density Size converts at (the screen's when the font was made).
  int32_t PixelsPerInch = 96;

  TNotifyEvent OnChange;

  void Assign(const TPersistent* source) override;
  bool SameAs(const TFont& other) const;

 private:
  template <class T>
  void Change(T& field, const T& value);
  void Changed();

  std::u16string FName = u"Arial";
  int32_t FHeight = -11;
  TColor FColor = clWindowText;
  TFontStyles FStyle = 0;
  TFontPitch FPitch = fpDefault;
  uint8_t FCharset = 1;
  int32_t FOrientation = 0;
  TFontQuality FQuality = fqDefault;
};

enum TPenStyle { psSolid, psDash, psDot, psClear };
enum TBrushStyle { bsSolid, bsClear };

class TPen : public TPersistent {
 public:
  TColor Color = clBlack;
  int32_t Width = 1;
  TPenStyle Style = psSolid;
  void Assign(const TPersistent* source) override;
};

class TBrush : public TPersistent {
 public:
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
  void Assign(const TPersistent* source) override;
};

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

#pragma once

#include <cstdint>
#include <string>

#include "platform/vcl/Colors.h"
#include "platform/vcl/Method.h"
#include "platform/vcl/Persistent.h"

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

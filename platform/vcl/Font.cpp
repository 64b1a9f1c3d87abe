/*
 * Holds a font's attributes and reports changes through OnChange. The setters share one path that
 * compares, stores and notifies, while Assign copies everything and notifies once. Size is not
 * stored but worked out from the height.
 */
#include "platform/vcl/Font.h"

#include "platform/vcl/SysUtils.h"

TFont::TFont() = default;

template <class T>
void TFont::Change(T& field, const T& value) {
  // Setting an equal value raises no event, so a handler that sets it again does not loop.
  if (field == value) return;
  field = value;
  Changed();
}

void TFont::Changed() {
  if (OnChange) OnChange(this);
}

void TFont::SetName(const std::u16string& name) {
  if (!name.empty()) Change(FName, name);
}
void TFont::SetHeight(int32_t height) { Change(FHeight, height); }
int32_t TFont::Size() const { return -MulDiv(FHeight, 72, PixelsPerInch); }
// The sign makes it a character height: 12 points at 96 pixels per inch store -16, and Size gives
// 12 back.
void TFont::SetSize(int32_t size) { SetHeight(-MulDiv(size, PixelsPerInch, 72)); }
void TFont::SetColor(TColor color) { Change(FColor, color); }
void TFont::SetStyle(TFontStyles style) { Change(FStyle, style); }
void TFont::SetPitch(TFontPitch pitch) { Change(FPitch, pitch); }
void TFont::SetCharset(uint8_t charset) { Change(FCharset, charset); }
void TFont::SetOrientation(int32_t orientation) { Change(FOrientation, orientation); }
void TFont::SetQuality(TFontQuality quality) { Change(FQuality, quality); }

bool TFont::SameAs(const TFont& other) const {
  return FName == other.FName && FHeight == other.FHeight && FColor == other.FColor && FStyle == other.FStyle &&
         FPitch == other.FPitch && FCharset == other.FCharset && FOrientation == other.FOrientation &&
         FQuality == other.FQuality && PixelsPerInch == other.PixelsPerInch;
}

void TFont::Assign(const TPersistent* source) {
  const auto* font = dynamic_cast<const TFont*>(source);
  if (!font) return TPersistent::Assign(source);
  if (SameAs(*font)) return;
  // The fields are copied directly because the setters would raise OnChange for each. OnChange
  // itself is not copied and stays with this font.
  FName = font->FName;
  FHeight = font->FHeight;
  FColor = font->FColor;
  FStyle = font->FStyle;
  FPitch = font->FPitch;
  FCharset = font->FCharset;
  FOrientation = font->FOrientation;
  FQuality = font->FQuality;
  PixelsPerInch = font->PixelsPerInch;
  Changed();
}

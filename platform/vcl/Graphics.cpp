/*
 * Turns colour values into plain RGB, reports font changes and gives the canvas its device context
 * and drawing tools. Font setters go through Change, which calls OnChange only for a new value.
 * Drawing goes through DC(), which gets a context on first need, while font, pen and brush are
 * made when first asked for.
 */
#include "platform/vcl/Graphics.h"

#include <array>

namespace {

// The system colours of this platform, by index: one fixed light scheme, so that pictures do not
// depend on the machine.
constexpr std::array<int32_t, 31> SystemColors = {
    0xC8D0D4, 0xA56E3A, 0x6A240A, 0x808080, 0xF0F0F0, 0xFFFFFF, 0x000000, 0x000000, 0x000000, 0xFFFFFF, 0xC8D0D4,
    0xC8D0D4, 0x808080, 0xD77800, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000, 0x808080, 0xFFFFFF, 0x404040,
    0xE3E3E3, 0x000000, 0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xD77800, 0xF0F0F0};

}  // namespace

// A top byte of FF marks a system colour, with its index in the lowest byte: $FF000005 gives entry
// 5, $FFFFFF. An index of 31 or more gives black. Any other value just loses its top byte.
int32_t ColorToRGB(TColor color) {
  if (color == clNone || color == clDefault) return clBlack;
  if ((static_cast<uint32_t>(color) & 0xFF000000u) == 0xFF000000u) {
    const uint32_t index = static_cast<uint32_t>(color) & 0xFFu;
    return index < SystemColors.size() ? SystemColors[index] : clBlack;
  }
  return color & 0x00FFFFFF;
}

TFont::TFont() = default;

template <class T>
void TFont::Change(T& field, const T& value) {
  if (field == value) return;
  // Stored before the notification, so that the handler already reads the new value.
  field = value;
  Changed();
}

void TFont::Changed() {
  if (OnChange) OnChange(this);
}

void TFont::SetName(const std::u16string& name) {
  // An empty name is ignored and the current one stays.
  if (!name.empty()) Change(FName, name);
}
void TFont::SetHeight(int32_t height) { Change(FHeight, height); }
int32_t TFont::Size() const { return -MulDiv(FHeight, 72, PixelsPerInch); }
// Size is in points and a positive size is stored as a negative height: at 96 pixels per inch,
// size 12 becomes height -16, and Size() turns that back into 12.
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
  // Equal fonts cause no notification. Otherwise the fields are written directly, so that OnChange
  // runs once, after all of them are in place. PixelsPerInch goes with the height, since Size()
  // depends on both; OnChange itself is not copied.
  if (SameAs(*font)) return;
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

void TPen::Assign(const TPersistent* source) {
  const auto* pen = dynamic_cast<const TPen*>(source);
  if (!pen) return TPersistent::Assign(source);
  Color = pen->Color, Width = pen->Width, Style = pen->Style;
}

void TBrush::Assign(const TPersistent* source) {
  const auto* brush = dynamic_cast<const TBrush*>(source);
  if (!brush) return TPersistent::Assign(source);
  Color = brush->Color, Style = brush->Style;
}

TCanvas::TCanvas() = default;
TCanvas::~TCanvas() = default;

// CreateHandle gets the chance to supply a context when there is none; if FDC is still null
// afterwards, drawing is refused with an exception.
Platform::TDeviceContext& TCanvas::DC() {
  if (!FDC) CreateHandle();
  if (!FDC) throw EInvalidOperation(u"Canvas does not allow drawing");
  return *FDC;
}

intptr_t TCanvas::Handle() { return DC().Handle(); }

void TCanvas::SetHandle(intptr_t handle) {
  Platform::TDeviceContext* dc = handle ? Platform::TDeviceContext::FromHandle(handle) : nullptr;
  // Setting the current context again must stop here, or the reset below would free an owned
  // context that FDC still uses. A context set by handle is not owned; handle 0 detaches the
  // canvas.
  if (dc == FDC) return;
  FOwnedDC.reset();
  FDC = dc;
}

void TCanvas::AdoptDC(std::unique_ptr<Platform::TDeviceContext> dc) {
  FOwnedDC = std::move(dc);
  // Read from FOwnedDC because dc is empty after the move.
  FDC = FOwnedDC.get();
}

void TCanvas::ReleaseDC() {
  FOwnedDC.reset();
  FDC = nullptr;
}

TFont* TCanvas::Font() {
  if (!FFont) FFont = std::make_unique<TFont>();
  return FFont.get();
}

TPen* TCanvas::Pen() {
  if (!FPen) FPen = std::make_unique<TPen>();
  return FPen.get();
}

TBrush* TCanvas::Brush() {
  if (!FBrush) FBrush = std::make_unique<TBrush>();
  return FBrush.get();
}

// Pointers got earlier from Font(), Pen() or Brush() are invalid after this, and the next call
// makes a new object with default settings.
void TCanvas::FreeUnusedResources() {
  FFont.reset();
  FPen.reset();
  FBrush.reset();
}

void TCanvas::FillRect(const Platform::TRect& rect) {
  // Tested before DC(), so a clear brush neither creates a context nor throws for lack of one.
  if (Brush()->Style == bsClear) return;
  DC().FillSolidRect(rect, ColorToRGB(Brush()->Color));
}

void TCanvas::FrameRect(const Platform::TRect& rect) {
  if (Brush()->Style == bsClear) return;
  DC().FrameSolidRect(rect, ColorToRGB(Brush()->Color));
}

Platform::TRect TCanvas::ClipRect() { return DC().ClipBox(); }

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hostlibs/fontcache/FontCache.h"
#include "platform/core/Geometry.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Graphics.h"
#include "src/graphics/QuickFont_Def.h"

class TControl;

// A vector font: a font file and the parameters of its synthetic rendering. The glyphs are made by the
// font-cache library, whose font object is acquired on first use and again after every change. A control's
// font normally names a preset ("P_Normal") and a colour; the preset's attributes are copied in.
class TQuickFont : public TPersistent {
 public:
  // Face "arial", Size 12 (Height 16), no emboldening or slant, the default filter and hinting.
  TQuickFont();
  // The same, but without a name: the font follows the control's platform font until one is given.
  explicit TQuickFont(TControl* owner);
  ~TQuickFont() override;

  TControl* Owner() const { return FOwner; }

  // A preset name copies the preset; another name is a face of the installed-font table or a font file
  // (see the name resolution in QuickFont.cpp). Name keeps the text given (a preset's own spelling).
  const std::u16string& Name() const { return FName; }
  void SetName(const std::u16string& name);
  // The font file the name resolved to.
  const std::u16string& FilePath() const { return FFilePath; }

  // Pixels, kept in 1..1000 (the absolute value of what is set).
  float Height() const { return FAttributes.Height; }
  void SetHeight(float height);
  // Points: Height ÷ (4 ÷ 3).
  float Size() const { return FAttributes.Height / (4.0f / 3.0f); }
  void SetSize(float size);
  float Aspect() const { return FAttributes.Aspect; }
  void SetAspect(float aspect);
  float Weight() const { return FAttributes.Weight; }
  void SetWeight(float weight);
  // Never below 0.
  float WeightAspect() const { return FAttributes.WeightAspect; }
  void SetWeightAspect(float weightAspect);
  float Italic() const { return FAttributes.Italic; }
  void SetItalic(float italic);
  float Sharpness() const { return FAttributes.Sharpness; }
  void SetSharpness(float sharpness);
  TQFFilter Filter() const { return static_cast<TQFFilter>(FAttributes.Filter); }
  void SetFilter(TQFFilter filter);
  TQFHinting Hinting() const { return static_cast<TQFHinting>(FAttributes.Hinting); }
  void SetHinting(TQFHinting hinting);
  uint32_t FontFlags() const { return FAttributes.FontFlags; }
  void SetFontFlags(uint32_t flags);
  double XSpacing() const { return FXSpacing; }
  void SetXSpacing(double spacing);
  double YSpacing() const { return FYSpacing; }
  void SetYSpacing(double spacing);
  double MaxXSpacing() const { return FMaxXSpacing; }
  void SetMaxXSpacing(double spacing);
  double YOffset() const { return FYOffset; }
  void SetYOffset(double offset);
  // -1 follows the owning control's platform font colour. A change keeps the font object.
  TColor Color() const { return FColor; }
  void SetColor(TColor color);

  // After every effective change.
  TNotifyEvent OnChange;

  // Whether Name is a preset's: the font then stores only Name and Color.
  bool IsPreset() const;
  // The attribute block the font object is made with.
  const TFontAttributes& Attributes() const { return FAttributes; }
  bool Dirty() const { return FDirty; }

  // Color, then AssignAttributes, from another TQuickFont.
  void Assign(const TPersistent* source) override;
  // Everything but Color and OnChange; signals a change.
  void AssignAttributes(const TQuickFont& source);
  // Defaults, then the platform font's face, height, bold and italic, mapped onto the presets where the
  // system's own typography has one for it.
  void AssignFromFont(const TFont& font);
  // A font without a name takes the platform font's look; otherwise, with Color -1, its colour.
  void SyncWithFont(const TFont& font);
  // Marks the font object stale, then calls OnChange.
  void Changed();
  // Releases the font object and acquires one for the file and the attribute block.
  void Realize();
  // The font object, realised first when the font is dirty; nullptr without the font-cache library.
  TFontObject* FontObject();

  // Color with red and blue exchanged and alpha 0xFF.
  uint32_t ColorAsDIB() const;
  // The capitals' height from the font object's metrics; 0 without a font object.
  float HeightMetric();
  // An odd distance between text rows: h + ((Round(h × 2.5 × factor) − h) or 1), h the rounded HeightMetric.
  int32_t RowHeight(double factor = 1.0);
  // The text's size, laid out without a box: width rounded up from just above a half, height rounded.
  Platform::TSize MeasureText(const std::u16string& text, uint32_t flags);
  // Width from the text's left edge, or from 0 when fromZero; height from top to bottom.
  TSizeD MeasureTextF(const std::u16string& text, uint32_t flags, bool fromZero);

  // Fills the text, the colour-independent spacings and the font's own values into the record and runs the
  // font object's text operation. False (the record untouched) without a font object.
  bool RunTextRecord(TFontTextRecord& record, const std::u16string& text);

 private:
  friend void RegisterPreset(std::unique_ptr<TQuickFont> font, std::u16string_view name);

  template <typename T>
  void Change(T& field, T value);
  void ReleaseFontObject();
  void SetDefaults();
  // The measured record of a text in an unbounded box.
  TFontTextRecord MeasureRecord(const std::u16string& text, uint32_t flags);

  TControl* FOwner = nullptr;
  std::u16string FName;
  std::u16string FFilePath;
  TFontAttributes FAttributes{};
  double FXSpacing = 0;
  double FYSpacing = 1.0;
  double FMaxXSpacing = 8.0;
  double FYOffset = 0;
  TColor FColor = -1;
  TFontObject* FFontObject = nullptr;
  bool FDirty = true;
};

// Adds the font to the presets under the name (which becomes its Name), or replaces the preset of that
// name, which is freed. The preset list owns its fonts.
void RegisterPreset(std::unique_ptr<TQuickFont> font, std::u16string_view name);
// The preset of that name, case ignored; nullptr when there is none.
TQuickFont* FindPreset(std::u16string_view name);
// The presets in the order they were registered.
std::vector<const TQuickFont*> Presets();

// The unit's start-up and shutdown (counted): the font-cache library, the font folders, the presets and
// the class's entry in the property registry.
namespace QuickFont {
void Initialization();
void Finalization();
}  // namespace QuickFont

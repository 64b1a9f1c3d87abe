#pragma once

#include <cstdint>
#include <memory>

class TControl;
class TObject;
class TQuickFont;

// The vector font of a quick control, following its parent's the way the platform font does: a change of
// the font turns ParentFont off and tells the control; a ParentFont control copies the vector font of its
// quick parent whenever the parent's font changes.
class TQuickFontHolder {
 public:
  explicit TQuickFontHolder(TControl& control);
  ~TQuickFontHolder();
  TQuickFontHolder(const TQuickFontHolder&) = delete;
  TQuickFontHolder& operator=(const TQuickFontHolder&) = delete;

  TQuickFont* Font() const { return FFont.get(); }
  // Made on the first request, with the control as its owner.
  TQuickFont& Ensure();
  void Reset();
  // Not when the font follows a quick parent's vector font.
  bool Stored() const;

  // After the control was read: a ParentFont control takes the parent's font, another one's font takes
  // the platform font where it names nothing itself.
  void Loaded();
  // The parent's font changed: a ParentFont control copies its quick parent's vector font.
  void ParentFontChanged();
  // The height scaled by m / d, kept in 1..1000, for a font of its own.
  void ChangeScale(int32_t m, int32_t d);

 private:
  void Changed(TObject* sender);
  // The parent's vector font, when the parent is a quick windowed control with one.
  const TQuickFont* ParentQuickFont() const;

  TControl& FControl;
  std::unique_ptr<TQuickFont> FFont;
  bool FCopyingParentFont = false;
};

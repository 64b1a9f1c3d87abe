/*
 * Creates a control's vector font on demand and keeps it in step with ParentFont. Edits to the
 * font come back through Changed, which detaches the control from its parent's font and notifies
 * it; ParentFontChanged copies in the other direction, guarded against its own notifications.
 */
#include "src/controls/QuickFontHolder.h"

#include <algorithm>
#include <cmath>

#include "platform/vcl/ControlMessages.h"
#include "src/controls/QuickWinControl.h"
#include "src/graphics/QuickFont.h"

TQuickFontHolder::TQuickFontHolder(TControl& control) : FControl(control) {}

TQuickFontHolder::~TQuickFontHolder() = default;

void TQuickFontHolder::Reset() { FFont.reset(); }

TQuickFont& TQuickFontHolder::Ensure() {
  if (!FFont) {
    FFont = std::make_unique<TQuickFont>(&FControl);
    FFont->OnChange = TNotifyEvent::Of<&TQuickFontHolder::Changed>(this);
  }
  return *FFont;
}

void TQuickFontHolder::Changed(TObject*) {
  // While properties are being read, setting the font must not overwrite the ParentFont value
  // being loaded.
  if (FControl.ComponentState() & csReading) return;
  FControl.SetParentFont(false);
  FControl.Perform(cmFontChanged);
}

const TQuickFont* TQuickFontHolder::ParentQuickFont() const {
  const auto* parent = dynamic_cast<const TQuickWinControl*>(FControl.Parent());
  return parent ? parent->QuickFont() : nullptr;
}

bool TQuickFontHolder::Stored() const { return !(FControl.ParentFont() && ParentQuickFont()); }

// The control must have left its loading state before this call, or ParentFontChanged refuses the
// copy.
void TQuickFontHolder::Loaded() {
  if (!FFont) return;
  if (FControl.ParentFont()) {
    FControl.Perform(cmParentFontChanged);
  } else {
    FFont->SyncWithFont(*FControl.Font());
  }
}

// Copying turns ParentFont off through the change callback; turning it back on notifies the control once
// more, which must not copy again.
void TQuickFontHolder::ParentFontChanged() {
  if (FCopyingParentFont || !FFont || !FControl.ParentFont() || FControl.IsLoading()) return;
  const TQuickFont* parentFont = ParentQuickFont();
  if (!parentFont) return;
  FCopyingParentFont = true;
  FFont->Assign(parentFont);
  FControl.SetParentFont(true);
  FCopyingParentFont = false;
}

void TQuickFontHolder::ChangeScale(int32_t m, int32_t d) {
  if (!FFont || FControl.ParentFont() || d == 0) return;
  // The sign is dropped: a height of 12 or -12 scaled by 120 / 96 becomes 15.
  const float height =
      std::clamp(std::fabs(FFont->Height() * static_cast<float>(m) / static_cast<float>(d)), 1.0f, 1000.0f);
  if (height != FFont->Height()) FFont->SetHeight(height);
}

#include <algorithm>
#include <cmath>

#include "platform/vcl/MenuItem.h"
#include "src/controls/QuickControls.h"
#include "src/graphics/QuickFont_Def.h"
#include "src/menus/QuickMenuWindow.h"

using Platform::TRect;

namespace {

// Text laid out on the left of its box, centred on its capitals; opacity a little above full, which keeps
// small light text on a dark panel from looking thin.
constexpr uint32_t RowTextFlags = FontAlignVCenter;
constexpr int32_t TextAlpha = 272;
// The shadow: rings of this opacity, one per pixel of its reach, so that it deepens towards the panel.
constexpr int32_t ShadowStepAlpha = 14;
constexpr uint32_t ShadowColour = 0xFF000000u;

}  // namespace

void TQuickMenuWindow::Paint() {
  TDIB& dib = *QuickCanvas()->DIB();
  const TRect local = LocalRect(this);
  dib.FillRect(local, FRounded ? 0 : FStyle.Panel(), 256);
  // Sliding in, the rows come down from above into place.
  const auto shift = -static_cast<int32_t>(std::nearbyint((1 - FOpenLevel) * static_cast<float>(FSizes.Slide)));
  const TRect panel = Platform::OffsetRect(FPanel, 0, shift);
  if (FSizes.Shadow > 0) PaintShadow(dib, panel);
  const int32_t radius = FRounded ? FSizes.Radius : 0;
  dib.FillRoundRect(panel, radius, FStyle.Panel(), 256, TCorners::All);
  dib.FrameRoundRect(panel, radius, FSizes.Thin, FStyle.Frame(), 256, TCorners::All);
  for (int row = 0; row < static_cast<int>(FRows.size()); ++row) PaintRow(dib, row, shift);
  if (FadesIn() && FOpenLevel < 1) dib.MultiplyRect(local, FOpenLevel);
}

// A little lower than the panel, fading outwards over the shadow's reach.
void TQuickMenuWindow::PaintShadow(TDIB& dib, const TRect& panel) const {
  const TRect cast = Platform::OffsetRect(panel, 0, FSizes.Shadow / 3);
  for (int32_t reach = FSizes.Shadow; reach > 0; --reach) {
    dib.FillRoundRect(Platform::InflateRect(cast, reach, reach), FSizes.Radius + reach, ShadowColour, ShadowStepAlpha,
                      TCorners::All);
  }
}

void TQuickMenuWindow::PaintRow(TDIB& dib, int index, int32_t shift) {
  const TMenuRow& row = FRows[index];
  const TRect bounds = Platform::OffsetRect(RowRect(index), 0, shift);
  if (row.Line) {
    const int32_t y = bounds.Top + (bounds.Height() - FSizes.Thin) / 2;
    dib.FillRect({bounds.Left + FSizes.TextLeft, y, bounds.Right - 2 * FSizes.HotInset, y + FSizes.Thin}, FStyle.Line(),
                 256);
    return;
  }
  const float hot = FHotLevels[index];
  if (hot > 0) {
    const TRect highlight = Platform::InflateRect(bounds, -FSizes.HotInset, 0);
    dib.FillRoundRect(highlight, FSizes.HotRadius, FStyle.Hot(), static_cast<int32_t>(std::nearbyint(hot * 256)),
                      TCorners::All);
  }
  const uint32_t colour = !row.Item->Enabled ? FStyle.DisabledText() : index == FHot ? FStyle.HotText() : FStyle.Text();
  PaintCheck(dib, *row.Item, bounds, colour);
  TRect text{bounds.Left + FSizes.TextLeft, bounds.Top, bounds.Right - FSizes.TextRight, bounds.Bottom};
  dib.TextOut(FFont, row.Text, text, RowTextFlags, colour, TextAlpha);
  if (row.HotKeyIndex >= 0) PaintHotKeyMark(dib, row, text, colour);
}

// A tick for a checked item, a dot for a checked radio item, centred in the check column.
void TQuickMenuWindow::PaintCheck(TDIB& dib, const TMenuItem& item, const TRect& row, uint32_t colour) const {
  if (!item.Checked) return;
  const float scale = FSizes.CheckScale;
  const float cx = static_cast<float>(row.Left) + static_cast<float>(FSizes.TextLeft) / 2 - 0.5f;
  const float cy = static_cast<float>(row.Top + row.Bottom) / 2 - 0.5f;
  if (item.RadioItem) {
    dib.RingF(cx, cy, 0, 3.5f * scale, colour, 1);
    return;
  }
  const float width = 0.9f * scale;
  dib.LineF(cx - 4 * scale, cy, cx - 1.5f * scale, cy + 2.5f * scale, width, colour, 0, 1);
  dib.LineF(cx - 1.5f * scale, cy + 2.5f * scale, cx + 4 * scale, cy - 3.5f * scale, width, colour, 0, 1);
}

// A line under the hot key's character, just below the baseline.
void TQuickMenuWindow::PaintHotKeyMark(TDIB& dib, const TMenuRow& row, const TRect& text, uint32_t colour) {
  const auto index = static_cast<size_t>(row.HotKeyIndex);
  const double before = FFont.MeasureTextF(row.Text.substr(0, index), 0, true).Width;
  const double through = FFont.MeasureTextF(row.Text.substr(0, index + 1), 0, true).Width;
  const double capitals = FFont.HeightMetric();
  const auto baseline = static_cast<int32_t>(std::nearbyint((text.Top + text.Bottom) / 2.0 + capitals / 2));
  const int32_t top = baseline + FSizes.Thin;
  dib.FillRect({text.Left + static_cast<int32_t>(std::nearbyint(before)), top,
                text.Left + static_cast<int32_t>(std::nearbyint(through)), top + FSizes.Thin},
               colour, 256);
}

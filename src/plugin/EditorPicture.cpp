#include "src/plugin/EditorPicture.h"

#include <algorithm>
#include <memory>

#include "platform/vcl/WinControl.h"
#include "src/controls/QuickPaintRoot.h"
#include "src/controls/QuickWinControl.h"
#include "src/controls/ScratchDIBLease.h"
#include "src/graphics/DIBmp.h"

namespace {

constexpr int32_t HostBytesPerPixel = 3;

bool IsQuickWindowed(const TControl* control) { return dynamic_cast<const TQuickWinControl*>(control) != nullptr; }

TControl* PictureControl(Platform::TWindowHandle editorHandle) {
  TWinControl* owner = TWinControl::FindControl(editorHandle);
  if (!owner || IsQuickWindowed(owner)) return owner;
  for (int index = 0; index < owner->ControlCount(); ++index)
    if (IsQuickWindowed(owner->Controls(index))) return owner->Controls(index);
  return nullptr;
}

int32_t PictureSide(int32_t controlSide, int32_t maximum) { return std::max(0, std::min(controlSide, maximum)); }

}  // namespace

void PaintEditorPicture(intptr_t editorHandle, TEditorPictureRecord& record) {
  if (!editorHandle || record.OutWidth != 0 || !record.Pixels) return;
  TControl* control = PictureControl(editorHandle);
  if (!control) return;
  const int32_t width = PictureSide(control->Width(), record.MaxWidth);
  const int32_t height = PictureSide(control->Height(), record.MaxHeight);
  record.OutWidth = width;
  record.OutHeight = height;
  if (width == 0 || height == 0) return;
  // The whole control is painted, so that the rows and columns kept are exactly what the screen shows:
  // painted into a bitmap cut at the maximum, soft edges near the cut come out a shade different.
  TScratchDIBLease scratch(control->Width(), control->Height());
  PaintControlImage(*control, *scratch, 0, 0);
  const int64_t stride = int64_t{HostBytesPerPixel} * width;
  const std::unique_ptr<TDIB> host =
      TDIB::CreateOnMemory(record.Pixels + (height - 1) * stride, width, height, -stride, HostBytesPerPixel * 8);
  scratch->CopyTo(*host, 0, 0, Platform::TRect{0, 0, width, height});
}

/*
 * Keeps a window's acceptance of dropped files in step with its drop event, and turns a drop
 * message into one call of that event.
 */
#include "src/controls/ExtraQuickCustomControl.h"

#include "platform/core/DropFiles.h"

TExtraQuickCustomControl::TExtraQuickCustomControl(TComponent* owner) : TQuickCustomControl(owner) {}

void TExtraQuickCustomControl::SetOnDropFiles(const TOnDropFilesEvent& event) {
  FOnDropFiles = event;
  if (HandleAllocated()) Platform::AcceptDroppedFiles(FHandle, static_cast<bool>(event));
}

void TExtraQuickCustomControl::CreateWnd() {
  TQuickCustomControl::CreateWnd();
  // SetOnDropFiles reaches only a window that exists already; one made later is told here.
  if (FOnDropFiles) Platform::AcceptDroppedFiles(FHandle, true);
}

void TExtraQuickCustomControl::WMDropFiles(TMessage& message) {
  const int64_t drop = message.WParam;
  if (Platform::DroppedFileCount(drop) > 0 && FOnDropFiles) {
    // The list lives only for this call, so a handler must copy the names it wants to keep.
    TStringList files;
    for (uint32_t i = 0; i < Platform::DroppedFileCount(drop); ++i) files.Add(Platform::DroppedFileName(drop, i));
    Platform::TPoint point;
    Platform::DropPoint(drop, point);
    FOnDropFiles(this, &files, point);
  }
  Platform::FinishDrop(drop);
  message.Result = 0;
  TQuickCustomControl::WMDropFiles(message);
}

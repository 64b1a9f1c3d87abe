#pragma once

#include <cstdint>

#include "platform/vcl/StringList.h"
#include "src/controls/QuickCustomControl.h"

// Files dropped on the control: their names and the point they were let go (client coordinates).
using TOnDropFilesEvent = TMethod<void(TObject* sender, TStringList* fileList, Platform::TPoint dropPoint)>;

// The quick control that containers derive from: a fill opacity for what they draw behind their children,
// and files dropped on it.
class TExtraQuickCustomControl : public TQuickCustomControl {
 public:
  explicit TExtraQuickCustomControl(TComponent* owner);

  // The window takes dropped files while the event is assigned.
  const TOnDropFilesEvent& OnDropFiles() const { return FOnDropFiles; }
  void SetOnDropFiles(const TOnDropFilesEvent& event);
  // Opacity of the container's fill, 0..256.
  int32_t FillAlpha() const { return FFillAlpha; }
  void SetFillAlpha(int32_t alpha) { FFillAlpha = alpha; }

 protected:
  void CreateWnd() override;
  // Hands the dropped files to OnDropFiles, and always finishes the drop.
  void WMDropFiles(TMessage& message) override;

 private:
  TOnDropFilesEvent FOnDropFiles;
  int32_t FFillAlpha = 256;
};

#pragma once

#include <cstdint>
#include <vector>

#include "host/PlugInstance.h"

namespace zorir {

// The editor as the plug-in draws it for the host (message 35): Width × Height pixels of blue, green and
// red bytes, rows bottom-up, exactly 3 × Width bytes each, as the record carries them.
struct TEditorSnapshot {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint8_t> BottomUpBgr;

  // The pixel at (x, y), y counted from the top, as 0x00RRGGBB.
  uint32_t Pixel(int32_t x, int32_t y) const;
};

// Asks the instance for the picture of its editor, offering at most maxWidth × maxHeight pixels. The
// editor must have a window (message 0 shown it, or hid it back onto its own). Throws THostError when
// the plug-in draws nothing, or answers with a size outside what it was offered.
TEditorSnapshot TakeEditorSnapshot(TPlugInstance& instance, int32_t maxWidth, int32_t maxHeight);

// The size of the editor's window, which the picture's size follows: the window of EditorHandle on the
// platform. Nothing (0 × 0) when the plug-in has no editor window.
struct TEditorSize {
  int32_t Width = 0;
  int32_t Height = 0;
};
TEditorSize EditorWindowSize(const TPlugInstance& instance);

}  // namespace zorir

/*
 * Has the plug-in draw its own editor through message 35 and makes the pixels readable by
 * position. The caller's limits size a buffer lent for that one call, and the answered size is
 * checked before the buffer is cut down to it and moved into the snapshot.
 */
#include "host/EditorSnapshot.h"

#include <string>

#include "host/HostError.h"
#include "platform/core/Windows.h"

namespace zorir {

uint32_t TEditorSnapshot::Pixel(int32_t x, int32_t y) const {
  // Stored rows run bottom-up: with Height 10, y = 0 reads stored row 9. x and y must lie inside
  // the picture.
  const uint8_t* bgr = BottomUpBgr.data() + (static_cast<size_t>(Height - 1 - y) * Width + x) * 3;
  return uint32_t{bgr[2]} << 16 | uint32_t{bgr[1]} << 8 | bgr[0];
}

TEditorSnapshot TakeEditorSnapshot(TPlugInstance& instance, int32_t maxWidth, int32_t maxHeight) {
  if (maxWidth <= 0 || maxHeight <= 0) throw THostError("the editor's window has no pixels to picture");
  std::vector<uint8_t> pixels(static_cast<size_t>(maxWidth) * static_cast<size_t>(maxHeight) * 3);
  // Both output sizes start at 0, so a pair still 0 after the call means nothing was drawn.
  TEditorPictureRecord record{pixels.data(), maxWidth, maxHeight, 0, 0, 0};
  instance.HandleMessage(pmEditorPicture, 0, reinterpret_cast<intptr_t>(&record));
  if (record.OutWidth == 0 && record.OutHeight == 0)
    throw THostError("the plug-in drew no picture of its editor (message 35)");
  if (record.OutWidth <= 0 || record.OutWidth > maxWidth || record.OutHeight <= 0 || record.OutHeight > maxHeight)
    throw THostError("the plug-in answered message 35 with a picture of " + std::to_string(record.OutWidth) + " x " +
                     std::to_string(record.OutHeight) + " pixels, outside the " + std::to_string(maxWidth) + " x " +
                     std::to_string(maxHeight) + " it was offered");
  // Rows are packed by OutWidth, not maxWidth, so cutting the tail loses no pixels.
  pixels.resize(static_cast<size_t>(record.OutWidth) * static_cast<size_t>(record.OutHeight) * 3);
  return {record.OutWidth, record.OutHeight, std::move(pixels)};
}

TEditorSize EditorWindowSize(const TPlugInstance& instance) {
  const auto window = static_cast<Platform::TWindowHandle>(instance.EditorHandle());
  if (!window || !Platform::IsWindowHandleValid(window)) return {};
  const Platform::TRect bounds = Platform::WindowBoundsInParent(window);
  return {bounds.Width(), bounds.Height()};
}

}  // namespace zorir

/*
 * Pictures the plug-in's editor and saves it as a PNG. HiddenEditorSnapshot opens the editor, lets
 * it settle and takes its pixels; ImageOf makes an image of them, which WritePicture encodes and
 * commits.
 */
#include "EditorImage.h"

#include "host/HostError.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Platform.h"
#include "src/graphics/PngFiles.h"

namespace zorir {
namespace {

// Longer than the knobs' smoothing and the fades take, in frames of the display's usual rate.
constexpr uint64_t SettleMilliseconds = 2000;
constexpr uint64_t FrameMilliseconds = 16;

// Only the headless clock can be moved by hand, so with another back end this is a single pass
// over the messages. Otherwise 2000 / 16 gives 125 steps, each followed by a pass that handles
// what has fallen due.
void RunUntilAtRest() {
  Platform::ProcessMessages();
  auto* headless = dynamic_cast<Platform::Headless::THeadlessBackend*>(&Platform::CurrentBackend());
  if (!headless) return;
  for (uint64_t elapsed = 0; elapsed < SettleMilliseconds; elapsed += FrameMilliseconds) {
    headless->AdvanceClock(FrameMilliseconds);
    Platform::ProcessMessages();
  }
}

}  // namespace

TDecodedImage ImageOf(const TEditorSnapshot& snapshot, int32_t pixelsPerInch) {
  TDecodedImage image;
  SizeImage(image, snapshot.Width, snapshot.Height, 0xFF000000);
  // The top byte is forced to full alpha whatever the snapshot holds there: 0x00123456 becomes
  // 0xFF123456.
  for (int32_t y = 0; y < snapshot.Height; ++y)
    for (int32_t x = 0; x < snapshot.Width; ++x) image.Row(y)[x] = 0xFF000000 | snapshot.Pixel(x, y);
  image.BitCount = 24;
  image.DPI = pixelsPerInch;
  return image;
}

TEditorSnapshot HiddenEditorSnapshot(TPlugSession& session) {
  session.Instance().HandleMessage(pmEditor, 0, 0);
  RunUntilAtRest();
  const TEditorSize size = EditorWindowSize(session.Instance());
  if (size.Width == 0 && size.Height == 0)
    throw THostError("the plug-in has no editor window to picture (EditorHandle is 0 after message 0)");
  return TakeEditorSnapshot(session.Instance(), size.Width, size.Height);
}

void WritePicture(TOutputFile& file, const TDecodedImage& image) {
  const std::vector<uint8_t> png = WritePng(image, 0);
  file.Write(png.data(), png.size());
  file.Commit();
}

}  // namespace zorir

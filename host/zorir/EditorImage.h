#pragma once

#include <cstdint>

#include "PlugSession.h"
#include "host/EditorSnapshot.h"
#include "host/OutputFile.h"
#include "src/graphics/DecodedImage.h"

namespace zorir {

// The density pictures are drawn at unless the user's settings or --ppi choose another.
constexpr int32_t StandardPixelsPerInch = 96;

// The picture of message 35 as the image writers take it: rows top-down, opaque, at the given density.
TDecodedImage ImageOf(const TEditorSnapshot& snapshot, int32_t pixelsPerInch);

// The editor as the plug-in pictures it, without a display: the panel is hidden back onto the plug-in's
// own window (message 0 with 0), which gives it a window to picture, the platform runs until what moves
// has come to rest (on the headless back end's clock, which only the loop moves), then message 35 asks
// for the panel's whole size.
TEditorSnapshot HiddenEditorSnapshot(TPlugSession& session);

// The picture as a PNG file, which appears complete or not at all.
void WritePicture(TOutputFile& file, const TDecodedImage& image);

}  // namespace zorir

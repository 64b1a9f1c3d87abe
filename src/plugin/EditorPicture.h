#pragma once

#include <cstddef>
#include <cstdint>

// The record a host passes (by address, as the value of message 35) to have the editor's picture painted
// into its memory.
struct TEditorPictureRecord {
  uint8_t* Pixels;  // MaxWidth x MaxHeight pixels of three bytes
  int32_t MaxWidth;
  int32_t MaxHeight;
  int32_t Unused;
  int32_t OutWidth;  // 0 on entry, else the picture is already there and nothing is painted
  int32_t OutHeight;
};

static_assert(offsetof(TEditorPictureRecord, MaxWidth) == 8);
static_assert(offsetof(TEditorPictureRecord, MaxHeight) == 12);
static_assert(offsetof(TEditorPictureRecord, OutWidth) == 20);
static_assert(offsetof(TEditorPictureRecord, OutHeight) == 24);

// What the screen shows of the editor whose panel has the window `editorHandle` (the windowed quick control
// owning it, else its first child that is one), clipped to MaxWidth x MaxHeight: OutWidth and OutHeight
// get the size, the pixels go into the host's memory as blue, green, red bytes, rows bottom-up, each
// exactly 3 x OutWidth bytes. Nothing happens for a window of no such control, a record with OutWidth set
// or without memory; a maximum of 0 or less gives a picture of that side 0 and paints nothing.
void PaintEditorPicture(intptr_t editorHandle, TEditorPictureRecord& record);

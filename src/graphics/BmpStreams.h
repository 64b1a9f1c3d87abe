#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "src/graphics/DecodedImage.h"
#include "src/graphics/ImageBytes.h"

// Bitmap streams: a 12- or 40-byte bitmap header, its channel masks and colour table, then the pixel rows.
// The same bytes are a bitmap's binary property in form resources and the device-independent bitmap format
// of the clipboard (whose memory blocks may be longer than the stream: readers ignore what follows it).
//
// Bitmap files are a 14-byte file header ("BM", sizes and the offset of the pixels) followed by the stream.

// Name of the binary property form resources keep a bitmap's stream in.
inline constexpr char16_t DIBPropertyName[] = u"DIB";

// Reads a bitmap stream at the start of the data. Raises EInvalidDIB for a header size other than 12 or 40
// and for depths, compressions or sizes a bitmap cannot have; EDIBReadError when the header, the colour
// table or the uncompressed rows run past the data. Run-length data is expanded as far as it goes: runs past
// the right edge or the last row are cut off, and pixels it never reaches keep colour-table entry 0.
TDecodedImage ReadBitmapStream(std::span<const uint8_t> data);

// Writes the image at its own depth (32 bits when it has none) with a 40-byte header and top-down rows: bit
// fields for 16 bits and for 32 bits in another layout than 8-8-8, the full colour table for indexed depths.
// An empty image writes nothing. What is written reads back as the same pixels.
std::vector<uint8_t> WriteBitmapStream(const TDecodedImage& image);

// Reads a bitmap file from the reader's position, taking the bytes its headers and data say it has: the
// stream after the file header, its rows from the offset the file header gives when that lies beyond the
// colour table (an offset past the end of the data leaves the rows missing). The file header's size field
// plays no part. A reader without a single byte yields nothing. Raises EInvalidDIB when the file does not
// start with "BM", otherwise as ReadBitmapStream.
std::optional<TDecodedImage> ReadBitmapFile(TByteReader& in);
std::optional<TDecodedImage> ReadBitmapFile(std::span<const uint8_t> data);

// The file header followed by WriteBitmapStream; an empty image writes nothing.
std::vector<uint8_t> WriteBitmapFile(const TDecodedImage& image);

#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "src/graphics/DecodedImage.h"

// Reads a PNG file. An 8-bit image with alpha (colour type 6) becomes a 32-bit picture, premultiplied when
// asked; every other image loses its transparency and becomes a 24-bit picture (16-bit channels are scaled
// to 8, palettes and grey levels expanded). DPI comes from the physical-size chunk, never below 96.
//
// Raises EDIBReadError when the data ends before the image does and EInvalidDIB for anything the PNG
// decoder rejects, or for an image whose decoded rows could not come from data of this size.
TDecodedImage ReadPng(std::span<const uint8_t> data, bool premultiply);

// Bit 0 of the write options: store the image without compressing it.
inline constexpr uint32_t PngNoCompression = 1;

// Writes an 8-bit RGB PNG of the image's red, green and blue bytes (alpha is not written), with its DPI
// (at least 96) as pixels per metre in the physical-size chunk.
std::vector<uint8_t> WritePng(const TDecodedImage& image, uint32_t options);

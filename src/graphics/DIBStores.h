#pragma once

#include <cstdint>
#include <memory>

#include "src/graphics/DIBmp.h"
#include "src/graphics/DecodedImage.h"

// Between a bitmap's stores and the neutral pictures the file readers and writers deal in, and between
// stores of different depths.
namespace DIBStores {

// The picture at its own depth (32 bits when it has none), with its channel layout where the store's
// pixel format can hold it and its colour table; indexed pixels take the index of their colour.
std::shared_ptr<TDIBSharedImage> StoreOf(const TDecodedImage& image, bool memoryOnly);

// Every pixel of the bitmap as a colour; indexed, 16- and 24-bit ones opaque.
TDecodedImage PictureOf(const TDIB& dib);

// The bitmap's pixels in a new store of another depth, as SetBitCount converts them: indices are kept
// between indexed depths, looked up in the colour table towards true colour, channels repacked between true
// colours (32 bits opaque), and towards an indexed depth each pixel takes the nearest colour of an even
// palette (black and white for 1 bit).
std::shared_ptr<TDIBSharedImage> ConvertedStore(const TDIB& dib, int32_t bitCount);

// A store of its own with the same pixels, format and colour table.
std::shared_ptr<TDIBSharedImage> CloneStore(const TDIBSharedImage& store);

// The pixel format of a channel layout, and the layout of a pixel format.
TDIBPixelFormat PixelFormatOf(const TChannelFormat& format, int32_t bitCount);
TChannelFormat ChannelFormatOf(const TDIBPixelFormat& format);

}  // namespace DIBStores

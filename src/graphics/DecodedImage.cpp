/*
 * Converts pixel words of varying channel layouts to and from 8-bit-per-channel colours, and sizes
 * and premultiplies decoded pictures. FromMasks turns bit masks into shifts and widths; Unpack
 * isolates each channel by its mask and widens it, while Pack narrows bytes and shifts them back.
 * A channel of width 0 reads as 0 and packs to nothing.
 */
#include "src/graphics/DecodedImage.h"

#include <bit>

namespace {

// Counts ones from the lowest set bit up to the first gap, so the shift must be known first: mask
// 0xF800 with shift 11 gives 5.
uint8_t ChannelBits(uint32_t mask, uint8_t shift) {
  return mask == 0 ? 0 : static_cast<uint8_t>(std::countr_one(mask >> shift));
}

uint8_t ChannelShift(uint32_t mask) { return mask == 0 ? 0 : static_cast<uint8_t>(std::countr_zero(mask)); }

uint32_t NarrowFromByte(uint32_t byte, uint8_t bits) {
  if (bits == 0) return 0;
  return bits >= 8 ? byte << (bits - 8) : byte >> (8 - bits);
}

// Adding 127 rounds to nearest: 3 at alpha 128 is 1.506, and (384 + 127) / 255 gives 2.
uint32_t PremultiplyChannel(uint32_t channel, uint32_t alpha) { return (channel * alpha + 127) / 255; }

}  // namespace

uint32_t WidenToByte(uint32_t value, uint8_t bits) {
  if (bits == 0) return 0;
  if (bits >= 8) return (value >> (bits - 8)) & 0xFF;
  uint32_t byte = value << (8 - bits);
  // For 5 bits, 22 starts as 176, and 176 | 176 >> 5 gives 181.
  for (int filled = bits; filled < 8; filled += bits) byte |= byte >> bits;
  return byte & 0xFF;
}

TChannelFormat TChannelFormat::FromMasks(uint32_t red, uint32_t green, uint32_t blue) {
  TChannelFormat format;
  format.RedShift = ChannelShift(red);
  format.GreenShift = ChannelShift(green);
  format.BlueShift = ChannelShift(blue);
  format.RedBits = ChannelBits(red, format.RedShift);
  format.GreenBits = ChannelBits(green, format.GreenShift);
  format.BlueBits = ChannelBits(blue, format.BlueShift);
  return format;
}

uint32_t TChannelFormat::MaskOf(uint8_t bits, uint8_t shift) {
  // The 64-bit one allows a channel 32 bits wide; shifting a 32-bit one by 32 would be undefined.
  return static_cast<uint32_t>(((uint64_t{1} << bits) - 1) << shift);
}

bool TChannelFormat::FitsIn(int32_t bitCount) const {
  return RedBits + RedShift <= bitCount && GreenBits + GreenShift <= bitCount && BlueBits + BlueShift <= bitCount;
}

uint32_t TChannelFormat::Unpack(uint32_t word) const {
  const uint32_t red = WidenToByte((word & RedMask()) >> RedShift, RedBits);
  const uint32_t green = WidenToByte((word & GreenMask()) >> GreenShift, GreenBits);
  const uint32_t blue = WidenToByte((word & BlueMask()) >> BlueShift, BlueBits);
  return 0xFF000000u | red << 16 | green << 8 | blue;
}

uint32_t TChannelFormat::Pack(uint32_t colour) const {
  const uint32_t red = NarrowFromByte((colour >> 16) & 0xFF, RedBits);
  const uint32_t green = NarrowFromByte((colour >> 8) & 0xFF, GreenBits);
  const uint32_t blue = NarrowFromByte(colour & 0xFF, BlueBits);
  return ((red << RedShift) & RedMask()) | ((green << GreenShift) & GreenMask()) | ((blue << BlueShift) & BlueMask());
}

void SizeImage(TDecodedImage& image, int64_t width, int64_t height, uint32_t fill) {
  // Signs are tested before the casts, which would turn a negative size into a huge one. A zero
  // size passes and leaves no pixels.
  if (width < 0 || height < 0 || static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > MaxImagePixels) {
    throw EInvalidDIB();
  }
  image.Pixels.assign(static_cast<size_t>(width * height), fill);
  image.Width = static_cast<int32_t>(width);
  image.Height = static_cast<int32_t>(height);
}

// Run this once per picture, as a second pass would multiply by alpha again. Only pixels are
// passed, so the caller keeps TDecodedImage::Premultiplied in step.
void PremultiplyPixels(std::span<uint32_t> pixels) {
  for (uint32_t& pixel : pixels) {
    const uint32_t alpha = pixel >> 24;
    if (alpha == 255) continue;
    const uint32_t red = PremultiplyChannel((pixel >> 16) & 0xFF, alpha);
    const uint32_t green = PremultiplyChannel((pixel >> 8) & 0xFF, alpha);
    const uint32_t blue = PremultiplyChannel(pixel & 0xFF, alpha);
    pixel = alpha << 24 | red << 16 | green << 8 | blue;
  }
}

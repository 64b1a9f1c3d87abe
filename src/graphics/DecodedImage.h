#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

// A channel of `bits` bits as a byte, its high bits repeated in the low ones (5 bits abcde give abcdeabc), so
// that 0 stays 0 and the largest value becomes 255; a channel wider than a byte keeps its top 8 bits. Every
// reading of packed pixels widens its channels this way.
uint32_t WidenToByte(uint32_t value, uint8_t bits);

// The position and width of red, green and blue inside a 16- or 32-bit pixel word. Unpacking widens each
// channel to a byte (WidenToByte); packing keeps a byte's top bits, so a colour that came out of a pixel
// word packs back into the same word.
struct TChannelFormat {
  uint8_t RedBits = 8;
  uint8_t GreenBits = 8;
  uint8_t BlueBits = 8;
  uint8_t RedShift = 16;
  uint8_t GreenShift = 8;
  uint8_t BlueShift = 0;

  static TChannelFormat Rgb888() { return {}; }
  static TChannelFormat Rgb555() { return {5, 5, 5, 10, 5, 0}; }
  // Each channel is the run of consecutive one bits starting at the mask's lowest set bit.
  static TChannelFormat FromMasks(uint32_t red, uint32_t green, uint32_t blue);

  uint32_t RedMask() const { return MaskOf(RedBits, RedShift); }
  uint32_t GreenMask() const { return MaskOf(GreenBits, GreenShift); }
  uint32_t BlueMask() const { return MaskOf(BlueBits, BlueShift); }
  // True when every channel lies inside the low bitCount bits of the word.
  bool FitsIn(int32_t bitCount) const;

  // A pixel word to an opaque DIB colour (0xFFRRGGBB), and a DIB colour to a pixel word.
  uint32_t Unpack(uint32_t word) const;
  uint32_t Pack(uint32_t colour) const;

  bool operator==(const TChannelFormat&) const = default;

 private:
  static uint32_t MaskOf(uint8_t bits, uint8_t shift);
};

// A picture as the file readers deliver it and the writers take it, whatever its source format: 32-bit DIB
// colours (0xAARRGGBB), rows top-down, together with what the source said about its pixels, so that a
// bitmap can keep its depth, channel layout and colour table.
struct TDecodedImage {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint32_t> Pixels;  // Width × Height colours, row after row from the top
  // Colour channels are multiplied by alpha. Bitmap streams carry the drawing surfaces' own premultiplied
  // pixels and load with this set; 32-bit TGA files, and PNG files read without premultiplying, have
  // straight alpha. Opaque pictures have it set, where it makes no difference.
  bool Premultiplied = true;
  int32_t BitCount = 0;           // depth of the source: 1, 4, 8, 16, 24 or 32
  TChannelFormat Format;          // channel layout of a 16- or 32-bit source
  std::vector<uint32_t> Palette;  // colour table of an indexed source (opaque colours), else empty
  int32_t DPI = 96;

  bool Empty() const { return Pixels.empty(); }
  // True when Pixels holds exactly Width × Height colours; writers refuse anything else.
  bool IsWellFormed() const {
    return Width >= 0 && Height >= 0 && Pixels.size() == static_cast<uint64_t>(Width) * static_cast<uint64_t>(Height);
  }
  uint32_t* Row(int32_t y) { return Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(Width); }
  const uint32_t* Row(int32_t y) const { return Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(Width); }
};

// Errors of the image readers and writers. Readers raise EInvalidDIB for data that is not a picture they
// know and EDIBReadError for data that ends before the picture does.
class EImageFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class EInvalidDIB : public EImageFileError {
 public:
  EInvalidDIB() : EImageFileError("DIB is invalid") {}
};

class EDIBReadError : public EImageFileError {
 public:
  EDIBReadError() : EImageFileError("Stream read error") {}
};

// No reader allocates more pixels than this, whatever a header claims.
inline constexpr uint64_t MaxImagePixels = uint64_t{1} << 28;

// Gives the image its size and fills it with one colour; a size beyond MaxImagePixels is invalid.
void SizeImage(TDecodedImage& image, int64_t width, int64_t height, uint32_t fill);

// Colour bytes = byte × alpha ÷ 255, rounded to nearest; alpha unchanged.
void PremultiplyPixels(std::span<uint32_t> pixels);

/*
 * Reads and writes single pixels at the supported bit depths through function pointers kept in the
 * bitmap. SelectPixelRoutines looks at FBitCount and FPixelMode and fills in FGetPixel, FSetPixel
 * and FBlendPixel, so it has to run again when either value changes. The routines do no range
 * check of their own; coordinates count from the bitmap's origin.
 */
#include <algorithm>
#include <cstring>

#include "src/graphics/DIBmp.h"

// The pixel routines: one set per pixel mode on 24- and 32-bit bitmaps, reading and writing the indexed and
// packed depths that only loading, saving and conversion meet.
struct TDIBPixelRoutines {
  // Per byte p of the pixel and c of the colour, a the coverage.
  struct TNormal {
    static uint8_t Set(int32_t, int32_t c) { return static_cast<uint8_t>(c); }
    static uint8_t Blend(int32_t p, int32_t c, int32_t a) {
      // The shift rounds down, also for negative products: p 200, c 100, a 128 gives -12800 >> 8 =
      // -50 and so 150. Coverage 256 lands exactly on c, while 255 on the way from 0 to 255 stops
      // at 254.
      return static_cast<uint8_t>(std::clamp<int64_t>(p + ((int64_t{c - p} * a) >> 8), 0, 255));
    }
  };
  struct TAdd {
    static uint8_t Set(int32_t p, int32_t c) { return static_cast<uint8_t>(std::min(255, p + c)); }
    static uint8_t Blend(int32_t p, int32_t c, int32_t a) {
      return static_cast<uint8_t>(std::clamp<int64_t>(p + ((int64_t{c} * a) >> 8), 0, 255));
    }
  };
  struct TSubtract {
    static uint8_t Set(int32_t p, int32_t c) { return static_cast<uint8_t>(std::max(0, p - c)); }
    static uint8_t Blend(int32_t p, int32_t c, int32_t a) {
      return static_cast<uint8_t>(std::clamp<int64_t>(p - ((int64_t{c} * a) >> 8), 0, 255));
    }
  };

  template <typename TMode, int Bytes>
  static void Set(TDIB& dib, int32_t x, int32_t y, uint32_t colour) {
    uint8_t* p = dib.PixelPtr(x, y);
    // The lowest byte of the colour goes to the lowest address. With four bytes the top byte runs
    // through the mode as well, so Add and Subtract also change alpha.
    for (int i = 0; i < Bytes; ++i) p[i] = TMode::Set(p[i], static_cast<int32_t>((colour >> (8 * i)) & 0xFF));
  }

  template <typename TMode, int Bytes>
  static void Blend(TDIB& dib, int32_t x, int32_t y, uint32_t colour, int32_t coverage) {
    uint8_t* p = dib.PixelPtr(x, y);
    for (int i = 0; i < Bytes; ++i)
      p[i] = TMode::Blend(p[i], static_cast<int32_t>((colour >> (8 * i)) & 0xFF), coverage);
  }

  // Replacing a whole pixel needs no look at its old value, so one copy serves; it matches the
  // byte order of Set on a little-endian machine.
  static void Store32(TDIB& dib, int32_t x, int32_t y, uint32_t colour) { std::memcpy(dib.PixelPtr(x, y), &colour, 4); }

  static uint32_t Get32(const TDIB& dib, int32_t x, int32_t y) {
    uint32_t value;
    std::memcpy(&value, dib.PixelPtr(x, y), 4);
    return value;
  }

  static uint32_t Get24(const TDIB& dib, int32_t x, int32_t y) {
    const uint8_t* p = dib.PixelPtr(x, y);
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16;
  }

  static uint32_t Get16(const TDIB& dib, int32_t x, int32_t y) {
    uint16_t value;
    std::memcpy(&value, dib.PixelPtr(x, y), 2);
    return dib.FPixelFormat.Unpack(value);
  }

  static void Set16(TDIB& dib, int32_t x, int32_t y, uint32_t colour) {
    const auto value = static_cast<uint16_t>(dib.FPixelFormat.Pack(
        static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8), static_cast<uint8_t>(colour)));
    std::memcpy(dib.PixelPtr(x, y), &value, 2);
  }

  // Indexed pixels, the leftmost in the highest bits of their byte.
  template <int Bits>
  static uint8_t* IndexByte(const TDIB& dib, int32_t x, int32_t y, int& shift) {
    // A row's first pixel may begin inside a byte, so the origin is added before the bit position
    // is worked out. With 4 bits, column 3 gives shift 0 in byte 1; with 1 bit, column 10 gives
    // shift 5 in byte 1.
    const int32_t column = x + dib.FOriginX;
    shift = 8 - Bits - (column * Bits) % 8;
    return dib.StoreBits() + (y + dib.FOriginY) * dib.FStride + column * Bits / 8;
  }

  template <int Bits>
  static uint32_t ReadIndex(const TDIB& dib, int32_t x, int32_t y) {
    int shift;
    const uint8_t* p = IndexByte<Bits>(dib, x, y, shift);
    return static_cast<uint32_t>((*p >> shift) & ((1 << Bits) - 1));
  }

  template <int Bits>
  static uint32_t GetIndexed(const TDIB& dib, int32_t x, int32_t y) {
    // Reading yields a colour from the table but writing takes an index, so a value read here
    // cannot simply be written back.
    return dib.FImage->ColourTable[ReadIndex<Bits>(dib, x, y)] & 0xFFFFFF;
  }

  // The colour's low bits are the index.
  template <int Bits>
  static void SetIndexed(TDIB& dib, int32_t x, int32_t y, uint32_t colour) {
    int shift;
    uint8_t* p = IndexByte<Bits>(dib, x, y, shift);
    // The mask keeps the neighbours in the byte: with 4 bits, index 5 at column 0 turns 0xAB into
    // 0x5B.
    const int mask = ((1 << Bits) - 1) << shift;
    *p = static_cast<uint8_t>((*p & ~mask) | ((static_cast<int>(colour) << shift) & mask));
  }

  // Only the drawing depths blend.
  static void NoBlend(TDIB&, int32_t, int32_t, uint32_t, int32_t) {}

  template <int Bytes>
  static void SelectMode(TDIB& dib) {
    switch (dib.FPixelMode) {
      case TPixelMode::Add:
        dib.FSetPixel = &Set<TAdd, Bytes>;
        dib.FBlendPixel = &Blend<TAdd, Bytes>;
        break;
      case TPixelMode::Subtract:
        dib.FSetPixel = &Set<TSubtract, Bytes>;
        dib.FBlendPixel = &Blend<TSubtract, Bytes>;
        break;
      default:
        dib.FSetPixel = Bytes == 4 ? &Store32 : &Set<TNormal, Bytes>;
        dib.FBlendPixel = &Blend<TNormal, Bytes>;
    }
  }

  static void Select(TDIB& dib) {
    // Set first so that the depths below 24 keep it; SelectMode replaces it for 24 and 32 bits.
    dib.FBlendPixel = &NoBlend;
    switch (dib.FBitCount) {
      case 32:
        dib.FGetPixel = &Get32;
        SelectMode<4>(dib);
        break;
      case 24:
        dib.FGetPixel = &Get24;
        SelectMode<3>(dib);
        break;
      case 16:
        dib.FGetPixel = &Get16;
        dib.FSetPixel = &Set16;
        break;
      case 4:
        dib.FGetPixel = &GetIndexed<4>;
        dib.FSetPixel = &SetIndexed<4>;
        break;
      case 1:
        dib.FGetPixel = &GetIndexed<1>;
        dib.FSetPixel = &SetIndexed<1>;
        break;
      default:  // 8 bits, and the empty bitmap, which is never drawn into
        dib.FGetPixel = &GetIndexed<8>;
        dib.FSetPixel = &SetIndexed<8>;
    }
  }
};

void TDIB::SelectPixelRoutines() { TDIBPixelRoutines::Select(*this); }

uint32_t TDIB::ReadIndex(int32_t x, int32_t y) const {
  // Any depth other than 1 is handled as 4 bits, so callers must hold a 1- or 4-bit bitmap.
  return FBitCount == 1 ? TDIBPixelRoutines::ReadIndex<1>(*this, x, y) : TDIBPixelRoutines::ReadIndex<4>(*this, x, y);
}

void TDIB::WriteIndex(int32_t x, int32_t y, uint32_t index) {
  if (FBitCount == 1)
    TDIBPixelRoutines::SetIndexed<1>(*this, x, y, index);
  else
    TDIBPixelRoutines::SetIndexed<4>(*this, x, y, index);
}

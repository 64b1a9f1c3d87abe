/*
 * Decodes PNG data in memory into 32-bit pixels and encodes such pixels as PNG bytes, with libpng
 * doing the format work. Each direction opens a session that owns the libpng structures, installs
 * memory callbacks and makes the calls that can fail inside RunGuarded, whose false result becomes
 * an exception. Reading runs guarded twice: first for the header, so its sizes can be checked
 * before pixels are allocated, then for the rows, which land directly in the image. Writing
 * produces 8-bit RGB and drops alpha.
 */
#include "src/graphics/PngFiles.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <new>
#include <stdexcept>

namespace {

static_assert(std::endian::native == std::endian::little, "DIB colours are read and written as little-endian words");

constexpr double InchesPerMetre = 39.37007874015748;
// Deflate never expands data more than 1032 times, so rows that need more than that from the file's bytes
// belong to a header that lies.
constexpr uint64_t MaxInflation = 1032;
constexpr png_uint_32 LargestDimension = 0x7FFFFFFF;

struct TPngSource {
  std::span<const uint8_t> Data;
  size_t Position = 0;
  // Tells data that ended too early from data that is malformed; both reach the caller as the same
  // jump, and ThrowReadFailure picks the exception from this flag.
  bool RanOut = false;
};

struct TPngSink {
  std::vector<uint8_t>* Out = nullptr;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto* source = static_cast<TPngSource*>(png_get_io_ptr(png));
  // Position does not pass the end of Data, so the subtraction cannot wrap, while adding count to
  // Position could.
  if (count > source->Data.size() - source->Position) {
    source->RanOut = true;
    png_error(png, "end of data");
  }
  std::memcpy(out, source->Data.data() + source->Position, count);
  source->Position += count;
}

void WriteToMemory(png_structp png, png_bytep bytes, png_size_t count) {
  auto* sink = static_cast<TPngSink*>(png_get_io_ptr(png));
  bool appended = true;
  // The exception is caught here because it must not travel through libpng's C frames.
  try {
    sink->Out->insert(sink->Out->end(), bytes, bytes + count);
  } catch (const std::bad_alloc&) {
    appended = false;
  }
  // Outside the handler: the error jumps, and a jump must not leave a handler behind.
  if (!appended) png_error(png, "out of memory");
}

// Bytes go straight into the vector, so there is nothing to flush.
void FlushNothing(png_structp) {}

void IgnoreWarning(png_structp, png_const_charp) {}

// Errors end the libpng call by jumping back to RunGuarded; nothing is printed.
[[noreturn]] void JumpOnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Runs libpng calls whose errors jump back here. The steps hold no objects that need destroying, since the
// jump would skip them; everything they fill lives in the caller.
template <class Steps>
bool RunGuarded(png_structp png, const Steps& steps) {
  // setjmp gives 0 on the first pass and 1 when JumpOnError comes back. The jump target is valid
  // just while this function is running, so a libpng call that can raise an error belongs inside
  // the steps.
  if (setjmp(png_jmpbuf(png))) return false;
  steps();
  return true;
}

class TPngReadSession {
 public:
  TPngReadSession() {
    Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOnError, IgnoreWarning);
    if (Png) Info = png_create_info_struct(Png);
    // A constructor that throws gets no destructor call, so whatever was made has to be freed
    // here. The destroy function accepts null structures, which covers a failure at either step.
    if (!Png || !Info) {
      png_destroy_read_struct(&Png, &Info, nullptr);
      throw std::bad_alloc();
    }
  }
  ~TPngReadSession() { png_destroy_read_struct(&Png, &Info, nullptr); }
  // A copy would destroy the same libpng structures twice.
  TPngReadSession(const TPngReadSession&) = delete;
  TPngReadSession& operator=(const TPngReadSession&) = delete;

  png_structp Png = nullptr;
  png_infop Info = nullptr;
};

class TPngWriteSession {
 public:
  TPngWriteSession() {
    Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOnError, IgnoreWarning);
    if (Png) Info = png_create_info_struct(Png);
    if (!Png || !Info) {
      png_destroy_write_struct(&Png, &Info);
      throw std::bad_alloc();
    }
  }
  ~TPngWriteSession() { png_destroy_write_struct(&Png, &Info); }
  TPngWriteSession(const TPngWriteSession&) = delete;
  TPngWriteSession& operator=(const TPngWriteSession&) = delete;

  png_structp Png = nullptr;
  png_infop Info = nullptr;
};

struct TPngHeader {
  png_uint_32 Width = 0;
  png_uint_32 Height = 0;
  // The row size as the file stores it, taken before any transformation is requested; the
  // inflation check needs this and not the four bytes a pixel of the result.
  uint64_t StoredRowBytes = 0;
  bool KeepsAlpha = false;
  png_uint_32 PixelsPerMetre = 0;
};

// Everything but 8-bit RGBA arrives as blue, green, red and a filler byte of 0xFF.
void RequestOpaqueRows(png_structp png) {
  // Together these bring greyscale, palette, 16-bit and transparent images to one layout of four
  // bytes a pixel. Alpha, including any that expanding a palette brings in, has to be stripped, or
  // it would take the fourth byte instead of the filler.
  png_set_scale_16(png);
  png_set_palette_to_rgb(png);
  png_set_expand_gray_1_2_4_to_8(png);
  png_set_gray_to_rgb(png);
  png_set_strip_alpha(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
}

[[noreturn]] void ThrowReadFailure(const TPngSource& source) {
  if (source.RanOut) throw EDIBReadError();
  throw EInvalidDIB();
}

int32_t DpiOf(png_uint_32 pixelsPerMetre) {
  // 11811 pixels per metre give 300. A file without a resolution reports 0 and so gets 96, as does
  // anything lower than that.
  return std::max(96, static_cast<int32_t>(std::nearbyint(pixelsPerMetre / InchesPerMetre)));
}

}  // namespace

TDecodedImage ReadPng(std::span<const uint8_t> data, bool premultiply) {
  TPngReadSession session;
  TPngSource source{data};
  png_set_read_fn(session.Png, &source, ReadFromMemory);
  // Lifts libpng's own lower default limits; whether the size is believable is decided from the
  // header below.
  png_set_user_limits(session.Png, LargestDimension, LargestDimension);
  TPngHeader header;
  const bool headerRead = RunGuarded(session.Png, [&] {
    png_read_info(session.Png, session.Info);
    header.Width = png_get_image_width(session.Png, session.Info);
    header.Height = png_get_image_height(session.Png, session.Info);
    header.StoredRowBytes = png_get_rowbytes(session.Png, session.Info);
    header.KeepsAlpha = png_get_color_type(session.Png, session.Info) == PNG_COLOR_TYPE_RGB_ALPHA &&
                        png_get_bit_depth(session.Png, session.Info) == 8;
    header.PixelsPerMetre = png_get_pixels_per_meter(session.Png, session.Info);
  });
  if (!headerRead) ThrowReadFailure(source);
  // Each stored row has one filter byte in front, hence the + 1. A 1000 by 1000 RGB image needs
  // 1000 * 3001 = 3001000 bytes, so a file under 2908 bytes cannot hold it. The check comes before
  // SizeImage so that a tiny file cannot cause a huge allocation.
  if (uint64_t{header.Height} * (header.StoredRowBytes + 1) > MaxInflation * data.size()) throw EInvalidDIB();

  TDecodedImage image;
  SizeImage(image, header.Width, header.Height, 0);
  std::vector<png_bytep> rows(header.Height);
  // libpng writes through these pointers into the image's own pixels, so the pixel storage must
  // not be resized before the rows are read.
  for (png_uint_32 y = 0; y < header.Height; ++y)
    rows[y] = reinterpret_cast<png_bytep>(image.Row(static_cast<int32_t>(y)));
  const bool rowsRead = RunGuarded(session.Png, [&] {
    // Transformations must be requested before png_read_update_info, which works out the row size
    // that results from them.
    if (!header.KeepsAlpha) RequestOpaqueRows(session.Png);
    png_set_bgr(session.Png);
    png_set_interlace_handling(session.Png);
    png_read_update_info(session.Png, session.Info);
    // png_read_image writes this many bytes to each row pointer, so a different size would run
    // past the row or leave part of it unset. The error raised here ends in the same jump as
    // libpng's own.
    if (png_get_rowbytes(session.Png, session.Info) != uint64_t{header.Width} * 4) png_error(session.Png, "row layout");
    png_read_image(session.Png, rows.data());
  });
  if (!rowsRead) ThrowReadFailure(source);

  if (header.KeepsAlpha && premultiply) PremultiplyPixels(image.Pixels);
  // Opaque pixels are the same premultiplied or not, so images without kept alpha count as
  // premultiplied whatever the caller asked for.
  image.Premultiplied = !header.KeepsAlpha || premultiply;
  image.BitCount = header.KeepsAlpha ? 32 : 24;
  image.DPI = DpiOf(header.PixelsPerMetre);
  return image;
}

std::vector<uint8_t> WritePng(const TDecodedImage& image, uint32_t options) {
  if (!image.IsWellFormed()) throw std::invalid_argument("image pixels do not match its size");
  std::vector<uint8_t> out;
  // PNG does not allow a width or height of zero, so an empty image gives no bytes at all.
  if (image.Empty()) return out;
  TPngWriteSession session;
  TPngSink sink{&out};
  png_set_write_fn(session.Png, &sink, WriteToMemory, FlushNothing);
  png_set_user_limits(session.Png, LargestDimension, LargestDimension);
  std::vector<png_bytep> rows(static_cast<size_t>(image.Height));
  for (int32_t y = 0; y < image.Height; ++y) {
    // libpng copies each row before transforming it; the pixels are only read.
    rows[static_cast<size_t>(y)] = reinterpret_cast<png_bytep>(const_cast<uint32_t*>(image.Row(y)));
  }
  // 96 DPI becomes 3780 pixels per metre, which DpiOf turns back into 96. The limit is applied
  // while the value is still a double, since converting one too large for the integer type is
  // undefined.
  const auto pixelsPerMetre = static_cast<png_uint_32>(
      std::min(std::nearbyint(std::max(96, image.DPI) * InchesPerMetre), double{LargestDimension}));
  const bool written = RunGuarded(session.Png, [&] {
    png_set_IHDR(session.Png, session.Info, static_cast<png_uint_32>(image.Width),
                 static_cast<png_uint_32>(image.Height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_pHYs(session.Png, session.Info, pixelsPerMetre, pixelsPerMetre, PNG_RESOLUTION_METER);
    // The level has to be set before image data is written, as the compressor is set up with it.
    if (options & PngNoCompression) png_set_compression_level(session.Png, 0);
    png_write_info(session.Png, session.Info);
    // When writing, the filler request removes the fourth byte of each pixel, so 0xAARRGGBB goes
    // out as red, green, blue. Both requests follow png_write_info because libpng checks the
    // filler against the colour type recorded there.
    png_set_bgr(session.Png);
    png_set_filler(session.Png, 0, PNG_FILLER_AFTER);
    png_write_image(session.Png, rows.data());
    png_write_end(session.Png, nullptr);
  });
  // What was written so far is dropped with the local buffer, so the caller does not get part of a
  // file.
  if (!written) throw EImageFileError("PNG could not be written");
  return out;
}

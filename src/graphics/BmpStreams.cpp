/*
 * Decodes bitmap data into images and encodes them again, with or without the file header in
 * front. Reading moves forward through one TByteReader: header, checks, channel masks, colour
 * table, then the pixels, as plain rows or run-length codes; each step leaves the reader where the
 * next one starts, so their order is fixed. Writing first settles depth, format, palette and sizes
 * in a TStreamLayout, because the headers state sizes before any row is written. AppendStream then
 * writes an uncompressed, top-down bitmap from it.
 */
#include "src/graphics/BmpStreams.h"

#include <limits>
#include <stdexcept>

#include "src/graphics/ImageBytes.h"
#include "src/graphics/Palettes.h"

namespace {

constexpr uint32_t CoreHeaderSize = 12;
constexpr uint32_t InfoHeaderSize = 40;
constexpr uint32_t MasksSize = 12;
constexpr uint16_t FileType = 0x4D42;  // "BM"
constexpr uint32_t FileHeaderSize = 14;

constexpr uint32_t Uncompressed = 0;
constexpr uint32_t RunLength8 = 1;
constexpr uint32_t RunLength4 = 2;
constexpr uint32_t BitFieldsCompression = 3;

// A two-byte run paints at most 255 pixels and a row takes at least one run, so real run-length data stays
// far below this many pixels per byte; a header claiming more would only make us allocate for nothing.
constexpr uint64_t RunLengthPixelsPerByte = 1024;

// Holds both header forms. Width and height are 64 bits wide so that negating or multiplying them
// cannot overflow; a field the short form lacks keeps its zero, which means uncompressed, no
// stated size and a default colour table.
struct TBitmapHeader {
  uint32_t Size = 0;
  int64_t Width = 0;
  int64_t Height = 0;
  int32_t BitCount = 0;
  uint32_t Compression = Uncompressed;
  uint32_t ImageSize = 0;
  uint32_t ColoursUsed = 0;
};

TBitmapHeader ReadHeader(TByteReader& in) {
  TBitmapHeader header;
  header.Size = in.U32();
  // The size field tells the forms apart. The short form has unsigned 16-bit dimensions, so it
  // cannot express top-down rows.
  if (header.Size == CoreHeaderSize) {
    header.Width = in.U16();
    header.Height = in.U16();
    in.U16();  // planes
    header.BitCount = in.U16();
  } else if (header.Size == InfoHeaderSize) {
    header.Width = in.I32();
    header.Height = in.I32();
    in.U16();  // planes
    header.BitCount = in.U16();
    header.Compression = in.U32();
    header.ImageSize = in.U32();
    in.Skip(8);  // resolution
    header.ColoursUsed = in.U32();
    in.U32();  // colours important
  } else {
    throw EInvalidDIB();
  }
  return header;
}

// Run-length codes carry palette indices of one fixed depth, while channel masks make sense only
// for pixels that hold their colour directly.
bool CompressionFitsDepth(const TBitmapHeader& header) {
  switch (header.Compression) {
    case Uncompressed:
      return true;
    case RunLength8:
      return header.BitCount == 8;
    case RunLength4:
      return header.BitCount == 4;
    case BitFieldsCompression:
      return header.BitCount == 16 || header.BitCount == 32;
    default:
      return false;
  }
}

void CheckHeader(const TBitmapHeader& header) {
  // Zero sizes pass and later give an image without pixels. The lowest 32-bit height is refused
  // because its positive counterpart does not fit in 32 bits.
  if (!IsBitmapDepth(header.BitCount) || !CompressionFitsDepth(header) || header.Width < 0 ||
      header.Height == std::numeric_limits<int32_t>::min()) {
    throw EInvalidDIB();
  }
}

// Mask bits above a 16-bit pixel address nothing; dropping them keeps the format one the writer can store.
TChannelFormat ReadChannelFormat(TByteReader& in, const TBitmapHeader& header) {
  if (header.Compression == BitFieldsCompression) {
    const uint32_t pixelBits = header.BitCount == 16 ? 0xFFFF : 0xFFFFFFFF;
    // Red and green are read in statements of their own because the order in which function
    // arguments are evaluated is not fixed; the masks must be taken from the stream in this order.
    const uint32_t red = in.U32() & pixelBits;
    const uint32_t green = in.U32() & pixelBits;
    return TChannelFormat::FromMasks(red, green, in.U32() & pixelBits);
  }
  return header.BitCount == 16 ? TChannelFormat::Rgb555() : TChannelFormat::Rgb888();
}

// The whole table is read, so the pixels start after it, but only the 256 entries an index can reach are kept.
std::vector<uint32_t> ReadColourTable(TByteReader& in, const TBitmapHeader& header) {
  // With no count given, 8 bits mean 256 entries, which take 768 bytes after the short header and
  // 1024 after the long one. A bitmap with direct colours has a table only when it states a count.
  const uint64_t count = header.ColoursUsed != 0           ? header.ColoursUsed
                         : IsIndexedDepth(header.BitCount) ? uint64_t{1} << header.BitCount
                                                           : 0;
  const uint64_t entrySize = header.Size == CoreHeaderSize ? 3 : 4;
  const std::span<const uint8_t> table = in.Take(count * entrySize);
  std::vector<uint32_t> palette;
  for (uint64_t i = 0; i < count && i < 256; ++i) {
    const uint8_t* entry = table.data() + i * entrySize;
    // Entries are stored blue, green, red, and a fourth byte is ignored: 10 20 30 in hexadecimal
    // becomes 0xFF302010, fully opaque.
    palette.push_back(0xFF000000u | uint32_t{entry[2]} << 16 | uint32_t{entry[1]} << 8 | entry[0]);
  }
  return palette;
}

// The high half comes first, so the byte 0x4A stands for index 4, then 10.
uint8_t NibbleOf(uint8_t pair, uint64_t position) { return position % 2 == 0 ? pair >> 4 : pair & 0xF; }

// Paints run-length data into an image whose pixels already hold colour-table entry 0. The data counts rows
// from the first stored one; the image's rows are top-down.
class TRunLengthExpander {
 public:
  TRunLengthExpander(TDecodedImage& image, const TRowUnpacker& colours, bool topDown)
      : FImage(image), FColours(colours), FTopDown(topDown) {}

  void Expand(std::span<const uint8_t> data, int32_t bitCount) {
    size_t position = 0;
    // Codes come in byte pairs. Data that ends early is no error: the pixels not reached keep
    // their fill colour.
    while (FRow < FImage.Height && position + 2 <= data.size()) {
      const uint8_t count = data[position];
      const uint8_t value = data[position + 1];
      position += 2;
      if (count > 0) {
        // A run repeats its value: 05 07 paints five pixels of index 7 at 8 bits, while 05 4A at 4
        // bits alternates 4, 10, 4, 10, 4.
        for (uint64_t i = 0; i < count; ++i) Put(bitCount == 8 ? value : NibbleOf(value, i));
      } else if (value == 0) {
        // End of a row; the rest of it keeps the fill colour.
        FX = 0;
        ++FRow;
      } else if (value == 1) {
        return;
      } else if (value == 2) {
        if (position + 2 > data.size()) return;
        // A jump right and down from the current position, in two unsigned bytes; the pixels
        // passed over are not painted.
        FX += data[position];
        FRow += data[position + 1];
        position += 2;
      } else {
        // Here the value, 3 or more, counts literal indices that follow. At 4 bits, five of them
        // take 3 bytes.
        const size_t bytes = bitCount == 8 ? value : (value + 1u) / 2;
        if (position + bytes > data.size()) return;
        for (uint64_t i = 0; i < value; ++i) {
          Put(bitCount == 8 ? data[position + i] : NibbleOf(data[position + i / 2], i));
        }
        // Literal data is padded to an even length, so 3 bytes advance by 4. If the padding byte
        // is absent at the end, the position passes the end and the loop stops.
        position += (bytes + 1) & ~size_t{1};
      }
    }
  }

 private:
  void Put(uint8_t index) {
    // Pixels outside the image are dropped, but the column still advances, so a run that is too
    // long does not wrap into the next row.
    if (FX < FImage.Width && FRow < FImage.Height) {
      const int64_t y = FTopDown ? FRow : FImage.Height - 1 - FRow;
      FImage.Row(static_cast<int32_t>(y))[FX] = FColours.ColourOfIndex(index);
    }
    ++FX;
  }

  TDecodedImage& FImage;
  const TRowUnpacker& FColours;
  bool FTopDown;
  int64_t FX = 0;
  int64_t FRow = 0;
};

void ReadRunLengthPixels(TByteReader& in, const TBitmapHeader& header, const TRowUnpacker& colours,
                         TDecodedImage& image) {
  // Without an image size the runs take the rest of the data.
  const std::span<const uint8_t> data = header.ImageSize != 0 ? in.Take(header.ImageSize) : in.TakeRest();
  const int64_t rows = header.Height < 0 ? -header.Height : header.Height;
  // Counting at least one byte lets a small image without any data through; 100 bytes allow up to
  // 102400 pixels.
  const uint64_t budget = std::max<uint64_t>(data.size(), 1) * RunLengthPixelsPerByte;
  // Checked before SizeImage, so that the claimed size is weighed against the data before it is
  // used. Both factors are below 2^31, so the product fits.
  if (static_cast<uint64_t>(header.Width) * static_cast<uint64_t>(rows) > budget) throw EInvalidDIB();
  SizeImage(image, header.Width, rows, colours.ColourOfIndex(0));
  TRunLengthExpander(image, colours, header.Height < 0).Expand(data, header.BitCount);
}

void ReadUncompressedPixels(TByteReader& in, const TBitmapHeader& header, const TRowUnpacker& colours,
                            TDecodedImage& image) {
  // Not zero, since ReadStream returns earlier for an empty size; the division below depends on
  // that.
  const uint64_t rows = static_cast<uint64_t>(header.Height < 0 ? -header.Height : header.Height);
  const uint64_t stride = RowStride(header.Width, header.BitCount);
  // Rows beyond what any data could hold are not all there.
  if (stride > std::numeric_limits<uint64_t>::max() / rows) throw EDIBReadError();
  // The rows are taken from the data before the image is sized, so a header's claim meets the real
  // data first.
  const std::span<const uint8_t> pixels = in.Take(stride * rows);
  SizeImage(image, header.Width, static_cast<int64_t>(rows), 0);
  for (uint64_t row = 0; row < rows; ++row) {
    // A positive height means the bottom row is stored first: of three rows, stored row 0 lands at
    // y = 2.
    const uint64_t y = header.Height < 0 ? row : rows - 1 - row;
    colours.Unpack(pixels.data() + row * stride, image.Row(static_cast<int32_t>(y)), image.Width);
  }
}

// pixelPosition, when the stream comes from a file, is where the file header says the rows start: an
// offset past the colour table is followed (past the end of the data it leaves the rows unread), one that
// points into the headers is not.
TDecodedImage ReadStream(TByteReader& in, std::optional<uint64_t> pixelPosition) {
  const TBitmapHeader header = ReadHeader(in);
  CheckHeader(header);
  TDecodedImage image;
  image.BitCount = header.BitCount;
  image.Format = ReadChannelFormat(in, header);
  std::vector<uint32_t> palette = ReadColourTable(in, header);
  // With a 256-entry table the rows normally start at 14 + 40 + 1024 = 1078; an offset of 1100
  // skips 22 more bytes.
  if (pixelPosition && *pixelPosition > in.Position()) in.SeekTo(*pixelPosition);
  const TRowUnpacker colours(header.BitCount, image.Format, palette);
  // Moved only after the unpacker was built from it. A table found with direct colours is read
  // past but not kept.
  if (IsIndexedDepth(header.BitCount)) image.Palette = std::move(palette);
  // Such an image still reports its depth, format and palette.
  if (header.Width == 0 || header.Height == 0) return image;
  if (header.Compression == RunLength8 || header.Compression == RunLength4) {
    ReadRunLengthPixels(in, header, colours, image);
  } else {
    ReadUncompressedPixels(in, header, colours, image);
  }
  return image;
}

struct TStreamLayout {
  int32_t BitCount;
  TChannelFormat Format;
  bool BitFields;
  std::vector<uint32_t> Palette;
  uint64_t Stride;
  uint32_t HeaderAndTableSize;
  uint32_t ImageSize;
};

TStreamLayout LayoutOf(const TDecodedImage& image) {
  if (!image.IsWellFormed()) throw std::invalid_argument("image pixels do not match its size");
  TStreamLayout layout;
  // An image whose depth is not one a bitmap can have is written with 32 bits.
  layout.BitCount = IsBitmapDepth(image.BitCount) ? image.BitCount : 32;
  layout.Format = StoredFormat(image.Format, layout.BitCount);
  // ReadChannelFormat assumes 5-5-5 for 16-bit pixels without masks, so 16-bit output states its
  // masks in all cases; 32-bit output does so only when it departs from 8-8-8.
  layout.BitFields = layout.BitCount == 16 || (layout.BitCount == 32 && !(layout.Format == TChannelFormat::Rgb888()));
  if (IsIndexedDepth(layout.BitCount)) {
    layout.Palette =
        FullPalette(image.Palette.empty() ? ConversionPalette(layout.BitCount) : image.Palette, layout.BitCount);
  }
  layout.Stride = RowStride(image.Width, layout.BitCount);
  // Comes to 40 + 4 * 256 = 1064 bytes at 8 bits and to 40 + 12 = 52 at 16.
  layout.HeaderAndTableSize =
      static_cast<uint32_t>(InfoHeaderSize + (layout.BitFields ? MasksSize : 0) + 4 * layout.Palette.size());
  layout.ImageSize = static_cast<uint32_t>(layout.Stride * static_cast<uint64_t>(image.Height));
  return layout;
}

void AppendStream(const TDecodedImage& image, const TStreamLayout& layout, std::vector<uint8_t>& out) {
  TByteWriter writer(out);
  writer.U32(InfoHeaderSize);
  writer.I32(image.Width);
  // The negative height declares top-down rows, so they can be written in the image's own order.
  writer.I32(-image.Height);
  writer.U16(1);
  writer.U16(static_cast<uint16_t>(layout.BitCount));
  writer.U32(layout.BitFields ? BitFieldsCompression : Uncompressed);
  writer.U32(layout.ImageSize);
  writer.U32(0);
  writer.U32(0);
  // Zero colours used means a full table for the depth, so the palette in the layout must have
  // exactly that many entries.
  writer.U32(0);
  writer.U32(0);
  if (layout.BitFields) {
    writer.U32(layout.Format.RedMask());
    writer.U32(layout.Format.GreenMask());
    writer.U32(layout.Format.BlueMask());
  }
  for (uint32_t colour : layout.Palette) writer.U32(colour & 0xFFFFFF);
  const size_t rowsStart = out.size();
  // The zero fill supplies the padding at the row ends. Resizing may move the buffer, so the row
  // pointers are taken from it only afterwards.
  out.resize(rowsStart + layout.ImageSize, 0);
  TRowPacker packer(layout.BitCount, layout.Format, layout.Palette);
  for (int32_t y = 0; y < image.Height; ++y) {
    packer.Pack(image.Row(y), out.data() + rowsStart + static_cast<uint64_t>(y) * layout.Stride, image.Width);
  }
}

}  // namespace

TDecodedImage ReadBitmapStream(std::span<const uint8_t> data) {
  TByteReader in(data);
  return ReadStream(in, std::nullopt);
}

std::vector<uint8_t> WriteBitmapStream(const TDecodedImage& image) {
  std::vector<uint8_t> out;
  // An empty image gives no bytes at all, not a bare header.
  if (!image.Empty()) AppendStream(image, LayoutOf(image), out);
  return out;
}

std::optional<TDecodedImage> ReadBitmapFile(TByteReader& in) {
  // No data means no image, which is kept apart from bad data, where an exception is thrown.
  if (in.AtEnd()) return std::nullopt;
  // The pixel offset counts from the file header, which need not be at the start of the reader's
  // data.
  const size_t start = in.Position();
  if (in.U16() != FileType) throw EInvalidDIB();
  in.U32();  // the file's size, which writers get wrong often enough not to be relied on
  in.U32();  // reserved
  const uint32_t pixelOffset = in.U32();
  return ReadStream(in, start + uint64_t{pixelOffset});
}

std::optional<TDecodedImage> ReadBitmapFile(std::span<const uint8_t> data) {
  TByteReader in(data);
  return ReadBitmapFile(in);
}

std::vector<uint8_t> WriteBitmapFile(const TDecodedImage& image) {
  std::vector<uint8_t> out;
  if (image.Empty()) return out;
  const TStreamLayout layout = LayoutOf(image);
  TByteWriter writer(out);
  writer.U16(FileType);
  // For 10 by 10 pixels at 8 bits, rows padded to 12 bytes make 120, the file is 14 + 1064 + 120 =
  // 1198 bytes long, and the pixels start at 1078.
  writer.U32(FileHeaderSize + layout.HeaderAndTableSize + layout.ImageSize);
  writer.U32(0);
  writer.U32(FileHeaderSize + layout.HeaderAndTableSize);
  AppendStream(image, layout, out);
  return out;
}

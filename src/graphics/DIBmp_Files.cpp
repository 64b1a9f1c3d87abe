/*
 * Moves pictures between the bitmap's store and bytes in streams, files, the clipboard and the
 * form property, and exchanges the colour table with palette handles. Loading decodes the bytes
 * completely, builds a new store from the result and only then hands it to SetImage, so a decoding
 * error leaves the old picture in place. Saving goes through AppendStream, which writes header,
 * colour table and rows; BitmapFileBytes puts a file header in front for streams and files, while
 * the property and the clipboard do without it. PNG files take a separate way, chosen by the file
 * name's extension.
 */
#include <filesystem>
#include <optional>

#include "platform/vcl/FormResources.h"
#include "platform/vcl/TypInfo.h"
#include "src/graphics/BmpStreams.h"
#include "src/graphics/DIBStores.h"
#include "src/graphics/DIBmp.h"
#include "src/graphics/ImageBytes.h"
#include "src/graphics/ImageFiles.h"
#include "src/graphics/Palettes.h"
#include "src/graphics/PngFiles.h"
#include "src/support/StreamIO.h"

namespace {

constexpr uint16_t FileType = 0x4D42;  // "BM"
constexpr uint32_t FileHeaderSize = 14;
// The eleven header fields AppendStream writes add up to these 40 bytes; the masks and the colour
// table follow and are not counted in it.
constexpr uint32_t InfoHeaderSize = 40;
constexpr uint32_t MasksSize = 12;

// The readers' own errors become the class library's.
template <class TRead>
auto Reading(TRead read) -> decltype(read()) {
  // Only these three kinds are translated; other exceptions pass through unchanged.
  try {
    return read();
  } catch (const EDIBReadError&) {
    throw EReadError(u"DIB", 0, SStreamReadError);
  } catch (const EInvalidDIB&) {
    throw EInvalidGraphic(SInvalidDIB);
  } catch (const EImageFileError& error) {
    throw Exception(UTF8ToString(error.what()));
  }
}

bool HasBitFields(const TDIB& dib) {
  // A 16-bit picture carries its masks in every case, a 32-bit one only when its layout is not the
  // default. The size calculation and the writer both ask here, so that the offsets in the file
  // header match what is written.
  return dib.BitCount() == 16 || (dib.BitCount() == 32 && !(dib.PixelFormat() == DefaultPixelFormat(32)));
}

// An 8-bit picture has 1 << 8 = 256 entries; depths without a colour table have none.
uint32_t TableEntries(const TDIB& dib) { return IsIndexedDepth(dib.BitCount()) ? 1u << dib.BitCount() : 0; }

uint32_t HeaderAndTableSize(const TDIB& dib) {
  // For 8 bits this is 40 + 4 * 256 = 1064, which puts the pixels at byte 1078 of a file, after
  // the 14-byte file header.
  return InfoHeaderSize + (HasBitFields(dib) ? MasksSize : 0) + 4 * TableEntries(dib);
}

uint32_t RowBytes(const TDIB& dib) {
  return static_cast<uint32_t>(TDIBSharedImage::StrideFor(dib.Width(), dib.BitCount()));
}

uint32_t ImageBytes(const TDIB& dib) { return RowBytes(dib) * static_cast<uint32_t>(dib.Height()); }

// The store's own header, colour table and rows, top-down as they are kept.
void AppendStream(const TDIB& dib, std::vector<uint8_t>& out) {
  TByteWriter writer(out);
  writer.U32(InfoHeaderSize);
  writer.I32(dib.Width());
  // A negative height is the bitmap format's mark for rows stored from the top down.
  writer.I32(-dib.Height());
  writer.U16(1);
  writer.U16(static_cast<uint16_t>(dib.BitCount()));
  writer.U32(HasBitFields(dib) ? bcBitFields : bcRgb);
  writer.U32(ImageBytes(dib));
  writer.U32(0);
  writer.U32(0);
  writer.U32(TableEntries(dib));
  writer.U32(0);
  if (HasBitFields(dib)) {
    writer.U32(dib.PixelFormat().RedMask);
    writer.U32(dib.PixelFormat().GreenMask);
    writer.U32(dib.PixelFormat().BlueMask);
  }
  // The top byte of a table entry is reserved in the format and is written as zero.
  for (uint32_t i = 0; i < TableEntries(dib); ++i) writer.U32(dib.Image().ColourTable[i] & 0xFFFFFF);
  for (int32_t y = 0; y < dib.Height(); ++y) {
    // The step between rows is the store's own stride, but the bytes copied are those of the file
    // format's row, so a store with wider rows is still written correctly packed.
    const uint8_t* row = dib.StoreBits() + y * dib.Stride();
    out.insert(out.end(), row, row + RowBytes(dib));
  }
}

std::vector<uint8_t> BitmapFileBytes(const TDIB& dib) {
  std::vector<uint8_t> out;
  // An empty bitmap gives no bytes at all, not even a header.
  if (dib.Empty()) return out;
  TByteWriter writer(out);
  writer.U16(FileType);
  writer.U32(FileHeaderSize + HeaderAndTableSize(dib) + ImageBytes(dib));
  writer.U32(0);
  writer.U32(FileHeaderSize + HeaderAndTableSize(dib));
  AppendStream(dib, out);
  return out;
}

// The stream as a source of bytes: a read that fails gives none.
TByteSource StreamSource(Platform::IStream* stream) {
  // The returned source keeps the bare stream pointer, so it must not be used after the stream is
  // gone.
  return [stream](uint8_t* buffer, size_t count) -> size_t {
    uint32_t done = 0;
    const auto asked = static_cast<uint32_t>(count);
    if (Platform::Failed(stream->Operations->Read(stream, buffer, asked, &done))) return 0;
    // Never reports more than was asked for, whatever count the stream returns.
    return std::min(done, asked);
  };
}

}  // namespace

void TDIB::ReadData(std::span<const uint8_t> data) {
  const TDecodedImage image = Reading([&] { return ReadBitmapStream(data); });
  SetImage(DIBStores::StoreOf(image, MemoryOnly()));
}

std::vector<uint8_t> TDIB::WriteData() const {
  std::vector<uint8_t> out;
  if (!Empty()) AppendStream(*this, out);
  return out;
}

// The same reader as for files, pulling from the stream only the bytes the bitmap has.
void TDIB::LoadFromStream(Platform::IStream* stream) {
  TByteReader in(StreamSource(stream));
  const std::optional<TDecodedImage> image = Reading([&] { return ReadBitmapFile(in); });
  // Without a decoded image the present picture stays.
  if (image) SetImage(DIBStores::StoreOf(*image, MemoryOnly()));
}

void TDIB::SaveToStream(Platform::IStream* stream) const {
  const std::vector<uint8_t> bytes = BitmapFileBytes(*this);
  if (!WriteStreamFully(stream, bytes.data(), static_cast<uint32_t>(bytes.size()))) throw Exception(SStreamWriteError);
}

void TDIB::LoadFromFile(const std::u16string& name) {
  const std::filesystem::path path(UTF8Encode(name));
  const std::optional<TDecodedImage> image = Reading([&] { return LoadImageFile(path, Premultiplied); });
  if (!image) return;
  // PNG pictures say their density and live in plain memory.
  const bool png = UpperExtension(path) == ".PNG";
  if (png) SetDPI(image->DPI);
  SetImage(DIBStores::StoreOf(*image, png || MemoryOnly()));
}

void TDIB::SaveToFile(const std::u16string& name, uint32_t pngOptions) const {
  const std::filesystem::path path(UTF8Encode(name));
  Reading([&] {
    // The options apply to PNG only; every other extension gets the bitmap format.
    if (UpperExtension(path) == ".PNG") return WriteFileBytes(path, WritePng(DIBStores::PictureOf(*this), pngOptions));
    WriteFileBytes(path, BitmapFileBytes(*this));
  });
}

std::vector<uint8_t> TDIB::SaveToClipboardFormat() const { return WriteData(); }

void TDIB::LoadFromClipboardFormat(std::span<const uint8_t> memory) { ReadData(memory); }

void TDIB::DefineProperties(TClassInfo& info) {
  TPropInfo prop;
  prop.Name = DIBPropertyName;
  prop.Kind = tkBinary;
  prop.Write = [](TPersistent* instance, const TStreamValue& value, TReadContext&) {
    // The streamed value must be binary, as it is handed to ReadData as raw bytes.
    if (value.Kind != TStreamValue::vkBinary) throw EConvertError(u"Property DIB takes binary data");
    static_cast<TDIB*>(instance)->ReadData(value.Bytes);
  };
  prop.Read = [](const TPersistent* instance) {
    TStreamValue value;
    value.Kind = TStreamValue::vkBinary;
    value.Bytes = static_cast<const TDIB*>(instance)->WriteData();
    return value;
  };
  // An empty bitmap counts as the default value of the property.
  prop.IsDefault = [](const TPersistent* instance) { return static_cast<const TDIB*>(instance)->Empty(); };
  info.Properties.push_back(std::move(prop));
}

TPaletteHandle TDIB::GetPalette() {
  if (Empty() || !IsIndexedDepth(FBitCount)) return 0;
  return FPaletteLease.For(std::span(FImage->ColourTable).first(TableEntries(*this)));
}

void TDIB::SetPalette(TPaletteHandle palette) {
  const std::vector<uint32_t> entries = PaletteHandleEntries(palette);
  // The handle is used up here even when the bitmap is empty or external and the colours are then
  // ignored, so the caller must not use it again. Its entries have to be read before this.
  DeletePaletteHandle(palette);
  if (Empty() || FExternal) return;
  // A store shared with other bitmaps is copied first, or their colours would change too.
  if (FImage.use_count() > 1) SetImage(DIBStores::CloneStore(*FImage));
  for (size_t i = 0; i < FImage->ColourTable.size(); ++i)
    FImage->ColourTable[i] = i < entries.size() ? entries[i] & 0xFFFFFF : 0;
  // Marks the table as changed and drops the leased palette, which was made from the old colours.
  FImage->PaletteChanged = true;
  FPaletteLease.Reset();
}

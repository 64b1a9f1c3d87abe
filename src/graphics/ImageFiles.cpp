/*
 * Moves image files between disk and memory and picks the format code by extension. Loading
 * refuses an unknown extension before touching the disk, then reads the whole file and hands the
 * bytes to one decoder. Saving encodes in memory first and writes the result in one go.
 */
#include "src/graphics/ImageFiles.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "src/graphics/BmpStreams.h"
#include "src/graphics/PngFiles.h"
#include "src/graphics/TgaFiles.h"

namespace {

std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& name) {
  std::ifstream file(name, std::ios::binary);
  if (!file) throw EImageFileError("Cannot open file \"" + name.string() + "\"");
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) throw EDIBReadError();
  return bytes;
}

}  // namespace

std::string UpperExtension(const std::filesystem::path& name) {
  std::string extension = name.extension().string();
  // The parameter is unsigned because std::toupper is undefined for negative char values, which
  // non-ASCII bytes may be.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return extension;
}

void WriteFileBytes(const std::filesystem::path& name, std::span<const uint8_t> bytes) {
  std::ofstream file(name, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open or write leaves the stream in a failed state that flush does not clear, so this
  // one test covers all three steps.
  if (!file.flush()) throw EImageFileError("Cannot create file \"" + name.string() + "\"");
}

std::optional<TDecodedImage> LoadImageFile(const std::filesystem::path& name, bool premultiply) {
  const std::string extension = UpperExtension(name);
  if (extension != ".BMP" && extension != ".DIB" && extension != ".PNG" && extension != ".TGA") throw EInvalidDIB();
  const std::vector<uint8_t> bytes = ReadWholeFile(name);
  if (extension == ".PNG") return ReadPng(bytes, premultiply);
  if (extension == ".TGA") return ReadTga(bytes);
  return ReadBitmapFile(bytes);
}

void SaveImageFile(const std::filesystem::path& name, const TDecodedImage& image, uint32_t pngOptions) {
  // The encoder runs before WriteFileBytes truncates the file, so an image that cannot be encoded
  // leaves the old contents alone.
  WriteFileBytes(name, UpperExtension(name) == ".PNG" ? WritePng(image, pngOptions) : WriteBitmapFile(image));
}

#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "src/graphics/DecodedImage.h"

// Loads an image file by its extension, compared in upper case: ".BMP" and ".DIB" as bitmap files, ".PNG"
// (premultiplied when asked) and ".TGA". An empty bitmap file loads nothing. Raises EImageFileError when
// the file cannot be read and EInvalidDIB for any other extension; otherwise as the format's reader.
std::optional<TDecodedImage> LoadImageFile(const std::filesystem::path& name, bool premultiply);

// Saves a PNG file for the extension ".PNG" (pngOptions as WritePng takes them), a bitmap file for any other.
// Raises EImageFileError when the file cannot be written.
void SaveImageFile(const std::filesystem::path& name, const TDecodedImage& image, uint32_t pngOptions);

// A file name's extension in upper case, with its dot (".PNG"); empty when it has none.
std::string UpperExtension(const std::filesystem::path& name);

// Replaces the file's contents. Raises EImageFileError when the file cannot be written.
void WriteFileBytes(const std::filesystem::path& name, std::span<const uint8_t> bytes);

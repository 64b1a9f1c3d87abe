#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The bytes of a font file, read once and shared by every font object made from that path.
struct TFontFile {
  std::vector<uint8_t> Bytes;
};

// Files larger than this are not taken for fonts.
constexpr uintmax_t FontFileMaxSize = uintmax_t{256} << 20;

// The file's bytes from the process-wide table, read on first use; null when it cannot be read, is empty
// or too large.
std::shared_ptr<const TFontFile> OpenFontFile(const std::string& path);
// Drops the files that only the table still holds.
void ForgetUnusedFontFiles();
uint32_t FontFilesHeld();

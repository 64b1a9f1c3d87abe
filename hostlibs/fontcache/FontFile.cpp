/*
 * Keeps one process-wide table from path to file bytes, so that font objects made from the same
 * path share a single copy. Opening looks in the table first and reads the disk only on a miss.
 * One mutex guards the table.
 */
#include "hostlibs/fontcache/FontFile.h"

#include <fstream>
#include <map>
#include <mutex>

namespace {

struct TFontFileTable {
  std::mutex Lock;
  std::map<std::string, std::shared_ptr<const TFontFile>> Files;
};

TFontFileTable& Table() {
  static TFontFileTable table;
  return table;
}

std::shared_ptr<const TFontFile> ReadFontFile(const std::string& path) {
  // Opened at the end so that tellg gives the size.
  std::ifstream stream(path, std::ios::binary | std::ios::ate);
  if (!stream) return nullptr;
  const std::streamoff size = stream.tellg();
  // A failed tellg gives -1, so the signed test must come before the cast to unsigned.
  if (size <= 0 || static_cast<uintmax_t>(size) > FontFileMaxSize) return nullptr;
  auto file = std::make_shared<TFontFile>();
  file->Bytes.resize(static_cast<size_t>(size));
  stream.seekg(0);
  if (!stream.read(reinterpret_cast<char*>(file->Bytes.data()), size)) return nullptr;
  return file;
}

}  // namespace

std::shared_ptr<const TFontFile> OpenFontFile(const std::string& path) {
  TFontFileTable& table = Table();
  std::lock_guard lock(table.Lock);
  auto known = table.Files.find(path);
  if (known != table.Files.end()) return known->second;
  std::shared_ptr<const TFontFile> file = ReadFontFile(path);
  // A failed read is not stored, so the next call for that path tries the disk again.
  if (file) table.Files.emplace(path, file);
  return file;
}

void ForgetUnusedFontFiles() {
  TFontFileTable& table = Table();
  std::lock_guard lock(table.Lock);
  // A count of 1 is the table's own pointer. OpenFontFile copies it under the same lock, so no new
  // holder can appear through the table meanwhile.
  std::erase_if(table.Files, [](const auto& entry) { return entry.second.use_count() == 1; });
}

uint32_t FontFilesHeld() {
  TFontFileTable& table = Table();
  std::lock_guard lock(table.Lock);
  return static_cast<uint32_t>(table.Files.size());
}

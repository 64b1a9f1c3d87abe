#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The system's settings store, read-only. On this platform it is one text file in the store's own form:
//
//   [HKEY_CURRENT_USER\Software\Corvane\Shared\General]
//   Main PPI=144
//   Skin="Dark Slate"
//
// Sections name a root and a key path; values are `name=number` (decimal, or hexadecimal after "0x",
// 32-bit) or `name="text"` (with \" and \\ inside the quotes). Key paths and value names compare without
// regard to case, as the store's do. Lines starting with ";" or "#" are comments. The file is read when a
// key is opened; a missing file reads as an empty store, and a line that cannot be read is skipped, so a
// damaged file loses only what is damaged.
enum TRegistryRoot { rrCurrentUser, rrLocalMachine };

class TRegistry {
 public:
  using TValue = std::variant<int32_t, std::u16string>;

  explicit TRegistry(TRegistryRoot root = rrCurrentUser) : FRoot(root) {}

  // Opens a key such as u"Software\\Corvane\\Shared\\General"; false (and nothing open) when it is absent.
  bool OpenKeyReadOnly(std::u16string_view key);
  void CloseKey() { FValues.clear(); }

  bool ValueExists(std::u16string_view name) const;
  // Nothing when the value is absent or of the other kind.
  std::optional<int32_t> ReadInteger(std::u16string_view name) const;
  std::optional<std::u16string> ReadString(std::u16string_view name) const;
  // The open key's value names as written in the file, in file order.
  std::vector<std::u16string> GetValueNames() const;

  // $CORVANE_REGISTRY when set, else $XDG_CONFIG_HOME/Corvane/registry.ini (~/.config when that is unset).
  static std::string FilePath();

 private:
  struct TEntry {
    std::u16string Name;
    TValue Value;
  };

  size_t IndexOf(std::u16string_view name) const;  // FValues.size() when absent
  const TEntry* Find(std::u16string_view name) const;

  TRegistryRoot FRoot;
  std::vector<TEntry> FValues;
};

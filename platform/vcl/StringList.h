#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/Method.h"
#include "platform/vcl/Persistent.h"
#include "platform/vcl/SysUtils.h"

class EStringListError : public Exception {
 public:
  using Exception::Exception;
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

// A list of strings, each with an optional object pointer (not owned), sorted on demand.
class TStringList : public TPersistent {
 public:
  TStringList() = default;

  int Count() const { return static_cast<int>(FItems.size()); }
  // EStringListError for an index outside 0..Count-1.
  const std::u16string& Strings(int index) const;
  void SetStrings(int index, const std::u16string& text);
  TObject* Objects(int index) const;
  void SetObjects(int index, TObject* object);

  // Sorted lists place the text by order and honour Duplicates; returns where it went (-1 when ignored).
  int Add(const std::u16string& text, TObject* object = nullptr);
  // EStringListError on a sorted list.
  void Insert(int index, const std::u16string& text, TObject* object = nullptr);
  void Delete(int index);
  void Clear();
  void Exchange(int a, int b);
  int IndexOf(std::u16string_view text) const;
  int IndexOfObject(const TObject* object) const;
  // Binary search of a sorted list: true when found; index is where it is or would go.
  bool Find(std::u16string_view text, int& index) const;

  bool Sorted() const { return FSorted; }
  void SetSorted(bool sorted);
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool caseSensitive);
  TDuplicates Duplicates = dupIgnore;
  void Sort();
  void CustomSort(const std::function<int(const TStringList& list, int a, int b)>& compare);

  // The strings, each followed by a line break; setting splits at CR, LF or CR LF.
  std::u16string Text() const;
  void SetText(std::u16string_view text);
  // "name=value" entries.
  std::u16string Names(int index) const;
  std::u16string Values(std::u16string_view name) const;
  int IndexOfName(std::u16string_view name) const;

  void BeginUpdate();
  void EndUpdate();
  TNotifyEvent OnChanging;
  TNotifyEvent OnChange;

  void Assign(const TPersistent* source) override;

 private:
  struct TItem {
    std::u16string Text;
    TObject* Object = nullptr;
  };

  int Compare(std::u16string_view a, std::u16string_view b) const;
  void CheckIndex(int index, int limit) const;
  void Changing();
  void Changed();

  std::vector<TItem> FItems;
  bool FSorted = false;
  bool FCaseSensitive = false;
  int FUpdateCount = 0;
};

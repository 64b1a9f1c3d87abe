/*
 * Keeps strings with their object pointers in one vector and reports edits through a pair of
 * events. Editing methods check the index or the sorted state first, then call Changing, alter the
 * items and call Changed, so a refused call raises no event. While the list is sorted, Find
 * locates a text by halving the range, which relies on the items standing in the order Compare
 * gives. BeginUpdate and EndUpdate fold a run of edits into one pair of events.
 */
#include "platform/vcl/StringList.h"

#include <algorithm>

const std::u16string& TStringList::Strings(int index) const {
  CheckIndex(index, Count());
  return FItems[index].Text;
}

// A new text could fall out of order and mislead Find, so a sorted list refuses it.
void TStringList::SetStrings(int index, const std::u16string& text) {
  if (FSorted) throw EStringListError(u"Operation not allowed on sorted list");
  CheckIndex(index, Count());
  Changing();
  FItems[index].Text = text;
  Changed();
}

TObject* TStringList::Objects(int index) const {
  CheckIndex(index, Count());
  return FItems[index].Object;
}

void TStringList::SetObjects(int index, TObject* object) {
  CheckIndex(index, Count());
  Changing();
  FItems[index].Object = object;
  Changed();
}

// The limit is exclusive; Insert passes Count() + 1, so a list of three accepts 0 to 3, and 3
// appends.
void TStringList::CheckIndex(int index, int limit) const {
  if (index < 0 || index >= limit) throw EStringListError(u"List index out of bounds (" + IntToStr(index) + u")");
}

// Without case sensitivity just A to Z are folded, and a text that is the start of the other comes
// first: "ab" sorts before "ABC".
int TStringList::Compare(std::u16string_view a, std::u16string_view b) const {
  if (FCaseSensitive) return a.compare(b);
  auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; };
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const char16_t x = lower(a[i]), y = lower(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int TStringList::Add(const std::u16string& text, TObject* object) {
  int index = Count();
  // Find sets index even when it returns false, to the place that keeps the order. An unsorted
  // list skips it and appends, whatever Duplicates says.
  if (FSorted && Find(text, index)) {
    if (Duplicates == dupIgnore) return index;
    if (Duplicates == dupError) throw EStringListError(u"String list does not allow duplicates");
  }
  Changing();
  FItems.insert(FItems.begin() + index, TItem{text, object});
  Changed();
  return index;
}

void TStringList::Insert(int index, const std::u16string& text, TObject* object) {
  if (FSorted) throw EStringListError(u"Operation not allowed on sorted list");
  CheckIndex(index, Count() + 1);
  Changing();
  FItems.insert(FItems.begin() + index, TItem{text, object});
  Changed();
}

void TStringList::Delete(int index) {
  CheckIndex(index, Count());
  Changing();
  FItems.erase(FItems.begin() + index);
  Changed();
}

void TStringList::Clear() {
  if (FItems.empty()) return;
  Changing();
  FItems.clear();
  Changed();
}

void TStringList::Exchange(int a, int b) {
  if (FSorted) throw EStringListError(u"Operation not allowed on sorted list");
  CheckIndex(a, Count());
  CheckIndex(b, Count());
  Changing();
  std::swap(FItems[a], FItems[b]);
  Changed();
}

int TStringList::IndexOf(std::u16string_view text) const {
  if (int index; FSorted) return Find(text, index) ? index : -1;
  for (int i = 0; i < Count(); ++i) {
    if (Compare(FItems[i].Text, text) == 0) return i;
  }
  return -1;
}

int TStringList::IndexOfObject(const TObject* object) const {
  for (int i = 0; i < Count(); ++i) {
    if (FItems[i].Object == object) return i;
  }
  return -1;
}

// For b in a, b, b, c the middle 1 matches and high drops to 0; then a is smaller and low becomes
// 1, the first b. An empty list gives false and index 0.
bool TStringList::Find(std::u16string_view text, int& index) const {
  int low = 0, high = Count() - 1;
  bool found = false;
  while (low <= high) {
    const int middle = low + (high - low) / 2;
    const int order = Compare(FItems[middle].Text, text);
    if (order < 0) {
      low = middle + 1;
    } else {
      high = middle - 1;
      // The first of equal strings, so that duplicates are found where they start.
      if (order == 0) found = true;
    }
  }
  index = low;
  return found;
}

void TStringList::SetSorted(bool sorted) {
  if (sorted == FSorted) return;
  if (sorted) Sort();
  FSorted = sorted;
}

void TStringList::SetCaseSensitive(bool caseSensitive) {
  if (caseSensitive == FCaseSensitive) return;
  FCaseSensitive = caseSensitive;
  // The order depends on the case rule, so a sorted list is put in order again.
  if (FSorted) Sort();
}

void TStringList::Sort() {
  Changing();
  std::stable_sort(FItems.begin(), FItems.end(),
                   [this](const TItem& a, const TItem& b) { return Compare(a.Text, b.Text) < 0; });
  Changed();
}

void TStringList::CustomSort(const std::function<int(const TStringList& list, int a, int b)>& compare) {
  if (FSorted) throw EStringListError(u"Operation not allowed on sorted list");
  std::vector<int> order(FItems.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  // Positions are sorted in place of items, so compare sees an unchanged list throughout, and an
  // exception from it leaves the list as it was.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(*this, a, b) < 0; });
  Changing();
  std::vector<TItem> sorted;
  sorted.reserve(FItems.size());
  for (int i : order) sorted.push_back(std::move(FItems[i]));
  FItems = std::move(sorted);
  Changed();
}

std::u16string TStringList::Text() const {
  std::u16string text;
  for (const TItem& item : FItems) text += item.Text + u"\r\n";
  return text;
}

// A break at the very end adds no empty string: a CR LF CR LF b gives a, an empty string and b,
// while a LF gives a alone.
void TStringList::SetText(std::u16string_view text) {
  BeginUpdate();
  Clear();
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of(u"\r\n", start);
    if (end == std::u16string_view::npos) {
      Add(std::u16string(text.substr(start)));
      break;
    }
    Add(std::u16string(text.substr(start, end - start)));
    start = end + (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1);
  }
  EndUpdate();
}

std::u16string TStringList::Names(int index) const {
  const std::u16string& entry = Strings(index);
  const size_t equals = entry.find(u'=');
  return equals == std::u16string::npos ? std::u16string() : entry.substr(0, equals);
}

// Goes through the list from the start even when it is sorted, since the order covers whole
// entries and not names. Entries without an equals sign are passed over.
int TStringList::IndexOfName(std::u16string_view name) const {
  for (int i = 0; i < Count(); ++i) {
    const size_t equals = FItems[i].Text.find(u'=');
    if (equals != std::u16string::npos && Compare(std::u16string_view(FItems[i].Text).substr(0, equals), name) == 0) {
      return i;
    }
  }
  return -1;
}

std::u16string TStringList::Values(std::u16string_view name) const {
  const int index = IndexOfName(name);
  // The value starts after the first equals sign, so a=b=c gives b=c. A missing name and an empty
  // value give the same result.
  return index < 0 ? std::u16string() : FItems[index].Text.substr(FItems[index].Text.find(u'=') + 1);
}

void TStringList::BeginUpdate() {
  if (FUpdateCount++ == 0 && OnChanging) OnChanging(this);
}

void TStringList::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate does nothing.
  if (FUpdateCount > 0 && --FUpdateCount == 0 && OnChange) OnChange(this);
}

void TStringList::Changing() {
  if (FUpdateCount == 0 && OnChanging) OnChanging(this);
}

void TStringList::Changed() {
  if (FUpdateCount == 0 && OnChange) OnChange(this);
}

void TStringList::Assign(const TPersistent* source) {
  const auto* list = dynamic_cast<const TStringList*>(source);
  if (!list) return TPersistent::Assign(source);
  if (list == this) return;
  BeginUpdate();
  Changing();
  FItems = list->FItems;
  // The list keeps its own sorting, case and Duplicates settings, so the copied items may need a
  // new order. BeginUpdate mutes the events of Sort.
  if (FSorted) Sort();
  Changed();
  EndUpdate();
}

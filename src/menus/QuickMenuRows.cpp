/*
 * Turns the items of a menu into the rows its window shows. Captions are parsed into text and hot
 * key first, then surplus separators are dropped, and last the rows still without a hot key are
 * given one. Whether the two optional passes run is settled by the root item's flags, with the
 * menu's own as fall-back.
 */
#include "src/menus/QuickMenuRows.h"

#include <cwctype>

#include "platform/vcl/Menu.h"

namespace {

std::vector<TMenuRow> WithoutSurplusLines(const std::vector<TMenuRow>& rows) {
  std::vector<TMenuRow> reduced;
  for (const TMenuRow& row : rows) {
    // Line, A, Line, Line, B, Line becomes A, Line, B; the last one goes in the loop below.
    if (row.Line && (reduced.empty() || reduced.back().Line)) continue;
    reduced.push_back(row);
  }
  while (!reduced.empty() && reduced.back().Line) reduced.pop_back();
  return reduced;
}

void AssignMissingHotkeys(std::vector<TMenuRow>& rows) {
  // Marked keys are gathered before any is assigned, so a later "&Other" keeps O and an earlier
  // "Open" gets P.
  std::u16string taken;
  for (const TMenuRow& row : rows)
    if (row.HotKey) taken.push_back(row.HotKey);
  for (TMenuRow& row : rows) {
    if (row.Line || row.HotKey) continue;
    for (size_t i = 0; i < row.Text.size(); ++i) {
      const char16_t key = UpperCaseOf(row.Text[i]);
      if (!std::iswalnum(static_cast<wint_t>(key)) || taken.find(key) != std::u16string::npos) continue;
      row.HotKeyIndex = static_cast<int32_t>(i);
      row.HotKey = key;
      taken.push_back(key);
      break;
    }
  }
}

TMenuAutoFlag Resolved(TMenuAutoFlag own, TMenuAutoFlag menu) { return own == maParent ? menu : own; }

}  // namespace

char16_t UpperCaseOf(char16_t character) {
  return static_cast<char16_t>(std::towupper(static_cast<wint_t>(character)));
}

TMenuRow RowOfItem(TMenuItem* item) {
  TMenuRow row;
  row.Item = item;
  row.Line = item->IsLine();
  if (row.Line) return row;
  const std::u16string& caption = item->Caption;
  for (size_t i = 0; i < caption.size(); ++i) {
    // A single "&" at the very end marks nothing and stays in the text.
    if (caption[i] != u'&' || i + 1 == caption.size()) {
      row.Text.push_back(caption[i]);
      continue;
    }
    ++i;
    // "Save &As" gives the text "Save As", index 5 and key A. Later marks are removed from the
    // text without changing the key.
    if (caption[i] != u'&' && !row.HotKey) {
      row.HotKeyIndex = static_cast<int32_t>(row.Text.size());
      row.HotKey = UpperCaseOf(caption[i]);
    }
    row.Text.push_back(caption[i]);
  }
  return row;
}

std::vector<TMenuRow> MenuRows(const TMenuItem& root, bool reduceLines, bool autoHotkeys) {
  std::vector<TMenuRow> rows;
  for (int i = 0; i < root.Count(); ++i) {
    if (root.Items(i)->Visible) rows.push_back(RowOfItem(root.Items(i)));
  }
  if (reduceLines) rows = WithoutSurplusLines(rows);
  if (autoHotkeys) AssignMissingHotkeys(rows);
  return rows;
}

bool ReducesLines(const TMenu& menu) {
  return Resolved(menu.Items()->AutoLineReduction, menu.AutoLineReduction) == maAutomatic;
}

bool AssignsHotkeys(const TMenu& menu) { return Resolved(menu.Items()->AutoHotkeys, menu.AutoHotkeys) == maAutomatic; }

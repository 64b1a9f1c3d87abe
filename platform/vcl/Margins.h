/*
 * Holds four margin widths and tells one listener when they change. The single-side setters share
 * Set, while SetMargins and Assign change all sides with at most one notification. The constructor
 * gives every side the same width and notifies nobody.
 */
#pragma once

#include <cstdint>

#include "platform/vcl/Method.h"
#include "platform/vcl/Persistent.h"

// Space kept around a control when it is aligned with margins (AlignWithMargins).
class TMargins : public TPersistent {
 public:
  explicit TMargins(int32_t initial = 3) : FLeft(initial), FTop(initial), FRight(initial), FBottom(initial) {}
  int32_t Left() const { return FLeft; }
  int32_t Top() const { return FTop; }
  int32_t Right() const { return FRight; }
  int32_t Bottom() const { return FBottom; }
  void SetLeft(int32_t v) { Set(FLeft, v); }
  void SetTop(int32_t v) { Set(FTop, v); }
  void SetRight(int32_t v) { Set(FRight, v); }
  void SetBottom(int32_t v) { Set(FBottom, v); }
  void SetMargins(int32_t left, int32_t top, int32_t right, int32_t bottom);
  TNotifyEvent OnChange;
  void Assign(const TPersistent* source) override;

 private:
  // Takes the field by reference, so it must be one of this object's own four.
  void Set(int32_t& field, int32_t value);
  int32_t FLeft, FTop, FRight, FBottom;
};

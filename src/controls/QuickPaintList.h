#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/Geometry.h"
#include "platform/core/Regions.h"
#include "src/support/BufList.h"

class TControl;
class TWinControl;

// Members of an entry's Kind.
enum TPaintEntryKindMember : int32_t {
  pkWindow = 1 << 0,       // a composed windowed control, painted with its own list
  pkDirect = 1 << 1,       // painted without opacity handling
  pkOverlay = 1 << 2,      // the owner's overlay pass
  pkNoOcclusion = 1 << 3,  // hides nothing behind it
};
using TPaintEntryKind = int32_t;

constexpr TPaintEntryKind pkControl = 0;                                          // a windowless control
constexpr TPaintEntryKind pkOwner = pkDirect;                                     // the owner's own painting
constexpr TPaintEntryKind pkOwnerOverlay = pkDirect | pkOverlay | pkNoOcclusion;  // its overlay pass

// One control as the list paints it: where it sits in the list owner's coordinates and the part of it
// still visible after the controls in front of it took their opaque areas.
struct TQuickPaintEntry {
  TControl* Control = nullptr;
  int32_t OffsetX = 0;
  int32_t OffsetY = 0;
  Platform::TRect Rect;                     // bounding box of the visible part
  std::optional<Platform::TRegion> Region;  // the visible part when it is not exactly Rect
  TPaintEntryKind Kind = pkControl;
};

// A paint root's descendants in paint order, front to back (painting walks it from the last entry to the
// first), each with what can be seen of it. One per quick canvas, made on first use.
class TQuickPaintList : public TBufList<TQuickPaintEntry> {
 public:
  // 1 while the entries describe the current layout.
  uint16_t Valid = 0;
  // While above 0 invalidation does not consult the list (layouts in the middle of a change).
  uint16_t LockCount = 0;
  // What of the root may be painted at all, in root coordinates; none: all of it.
  std::optional<Platform::TRegion> BaseClipRgn;

  // The entries with their regions, then the base clip.
  void Clear();
  // The control's first entry; nullptr when it has none.
  const TQuickPaintEntry* Find(const TControl* control) const;
};

// Lists the owner's descendants into its list, front to back: `visible` (owner coordinates) holds what is
// still to be seen and loses the opaque parts of every control listed; `baseClip` (owner coordinates) is
// the root's base clip, none at a root that is to take its own; `clipRect` limits the work.
void BuildPaintList(TWinControl& owner, Platform::TRegion* baseClip, Platform::TRegion& visible,
                    const Platform::TRect& clipRect);

// Adds the control's entry when `rect` (owner coordinates) meets `visible`, then takes the control's
// opaque rectangle from `visible` unless the kind says it hides nothing. `scratch` is working space.
void AddPaintEntry(TQuickPaintList& list, TControl& control, Platform::TPoint offset, const Platform::TRect& rect,
                   Platform::TRegion& visible, Platform::TRegion& scratch, TPaintEntryKind kind);

// What of `r` (list owner coordinates) can be seen of the child, by its first entry: nothing (Hidden), the
// rectangle `r` reduced to it (Rectangle), or a region, stored in `region`, whose bounding box `r` becomes.
enum class TChildClip { Hidden, Rectangle, Region };
TChildClip ChildClipRegion(const TQuickPaintList& list, const TControl& child, Platform::TRect& r,
                           Platform::TRegion& region);

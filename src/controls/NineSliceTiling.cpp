#include "src/controls/NineSliceTiling.h"

#include <algorithm>

using Platform::TRect;
using Platform::TSize;

namespace {

// One axis of the tiling: the bands (their start in the area, their start in the picture, their length)
// that meet [low, high) of an area `area` long, in drawing order.
template <class TVisit>
void ForEachBand(int32_t picture, int32_t lead, int32_t trail, int32_t area, int32_t low, int32_t high, TVisit visit) {
  const auto visitIfSeen = [&](int32_t at, int32_t from, int32_t length) {
    if (length > 0 && at < high && at + length > low) visit(at, from, length);
  };
  visitIfSeen(0, 0, lead);
  const int32_t middle = picture - lead - trail;
  const int32_t middleEnd = area - trail;
  if (middle > 0) {
    // Bands wholly before `low` are skipped by arithmetic, so a one-pixel strip over a wide area costs
    // only the bands that can be seen.
    const int32_t skipped = std::max(0, (low - lead) / middle);
    for (int64_t at = int64_t{lead} + int64_t{skipped} * middle; at < std::min(middleEnd, high); at += middle) {
      const auto start = static_cast<int32_t>(at);
      visitIfSeen(start, lead, std::min(middle, middleEnd - start));
    }
  }
  visitIfSeen(middleEnd, picture - trail, trail);
}

// Calls copy(x, y, source) for every piece meeting `within`: the part `source` of the picture goes to (x, y).
template <class TCopy>
void ForEachPiece(TSize picture, const TRect& margins, TSize area, const TRect& within, TCopy copy) {
  ForEachBand(picture.Height, margins.Top, margins.Bottom, area.Height, within.Top, within.Bottom,
              [&](int32_t y, int32_t fromY, int32_t height) {
                ForEachBand(picture.Width, margins.Left, margins.Right, area.Width, within.Left, within.Right,
                            [&](int32_t x, int32_t fromX, int32_t width) {
                              copy(x, y, TRect{fromX, fromY, fromX + width, fromY + height});
                            });
              });
}

}  // namespace

void TileNineSlice(const TDIB& picture, const TRect& margins, TDIB& dest, TSize area) {
  if (picture.Empty()) return;
  const TRect saved = dest.ClipRect();
  if (dest.IntersectClipRect({0, 0, area.Width, area.Height})) {
    ForEachPiece({picture.Width(), picture.Height()}, margins, area, dest.ClipRect(),
                 [&](int32_t x, int32_t y, const TRect& source) { picture.CopyTo(dest, x, y, source); });
  }
  dest.SetClipRect(saved);
}

void TileNineSlice(const TDIB& picture, const TRect& margins, Platform::TDeviceContext& dc, TSize area) {
  if (picture.Empty()) return;
  const Platform::TDCStateSaver saver(dc);
  dc.IntersectClipRect({0, 0, area.Width, area.Height});
  const TRect within = dc.ClipBox();
  if (Platform::IsRectEmpty(within)) return;
  ForEachPiece({picture.Width(), picture.Height()}, margins, area, within,
               [&](int32_t x, int32_t y, const TRect& source) { picture.DrawToDC(dc, x, y, source); });
}

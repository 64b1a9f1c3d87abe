/*
 * Simulates a window system in memory: native and foreign windows are stacked front to back in
 * FDesktop, embedded ones in their foreign parent's Children, and the screen is the pixel array
 * FPixels. Calls that change what is visible update the stored state, then have Compose repaint
 * the affected area from the window surfaces. Drawing goes into NativeSurface and reaches the
 * screen through Present. Requests from the program are mostly recorded in FCalls, while methods
 * that play the outside world, such as InjectConfigure or MoveForeignWindow, change the same state
 * and report it through the Route methods.
 */
#include <algorithm>
#include <cstring>

#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/Windows.h"

namespace Platform::Headless {

void THeadlessBackend::Log(TNativeCallKind kind, TWindowHandle window, const TRect& rect, TWindowHandle other) {
  FCalls.push_back({kind, window, rect, other});
}

// The list depends on Params, so a window must be taken out of its old list before Params changes.
// An embedded window's foreign parent must exist, or at() throws.
std::vector<TWindowHandle>& THeadlessBackend::Siblings(const TNativeWindow& window) {
  return window.Params.Role == nrEmbedded ? FForeign.at(window.Params.ForeignParent).Children : FDesktop;
}

// Embedded bounds count from the foreign parent's top left: 10, 20 in a parent at 300, 200 is 310,
// 220 on the screen.
TRect THeadlessBackend::ScreenRectOf(const TNativeWindow& window) const {
  if (window.Params.Role != nrEmbedded) return window.Params.Bounds;
  const TPoint origin = FForeign.at(window.Params.ForeignParent).ScreenRect.TopLeft();
  return OffsetRect(window.Params.Bounds, origin.X, origin.Y);
}

namespace {

// A premultiplied pixel over another: each byte keeps what the pixel's alpha leaves of the one beneath.
uint32_t Over(uint32_t pixel, uint32_t beneath) {
  // For 0x80402010 over white, keep is 127, each white byte adds (255 * 127 + 127) / 255 = 127,
  // and the result is 0xFFBF9F8F.
  const uint32_t keep = 255 - (pixel >> 24);
  uint32_t result = 0;
  for (uint32_t shift = 0; shift < 32; shift += 8) {
    const uint32_t byte = ((pixel >> shift) & 0xFF) + (((beneath >> shift) & 0xFF) * keep + 127) / 255;
    // A colour byte above its alpha can take the sum past 255; uncapped, it would spill into the
    // next byte.
    result |= std::min(byte, 255u) << shift;
  }
  return result;
}

}  // namespace

bool THeadlessBackend::Composited(const TNativeWindow& window) const {
  return window.Params.Translucent && FFacts.TranslucentWindows;
}

void THeadlessBackend::ComposeNative(const TNativeWindow& window, const TRect& area) {
  if (!window.Shown) return;
  const TRect screen = ScreenRectOf(window);
  // The surface size counts here, not the bounds, as ResizeSurface turns negative sizes into 0.
  // The area must already lie within the screen, which Compose sees to.
  const TRect part = IntersectRect(area, TRect::FromSize(screen.TopLeft(), window.Size));
  if (IsRectEmpty(part)) return;
  const bool composited = Composited(window);
  const uint32_t* from = window.Pixels.data() + size_t(part.Top - screen.Top) * size_t(window.Size.Width) +
                         size_t(part.Left - screen.Left);
  uint32_t* to = FPixels.data() + size_t(part.Top) * size_t(FScreenSize.Width) + size_t(part.Left);
  for (int32_t y = part.Top; y < part.Bottom; ++y, from += window.Size.Width, to += FScreenSize.Width) {
    if (composited) {
      std::transform(from, from + part.Width(), to, to, Over);
    } else {
      std::memcpy(to, from, size_t(part.Width()) * 4);
    }
  }
}

// A translucent window shows what lies beneath it, so where one is the desktop is composed from black.
bool THeadlessBackend::TranslucentWindowIn(const TRect& screenRect) const {
  for (const auto& [handle, window] : FNatives) {
    if (window.Shown && Composited(window) && !IsRectEmpty(IntersectRect(screenRect, ScreenRectOf(window))))
      return true;
  }
  return false;
}

namespace {

// The layers (front to back) that painting back to front over an area has to paint: from the front-most one
// that covers all of the area, since nothing behind it can show, or all of them when none does.
struct TVisibleLayers {
  std::vector<TWindowHandle>::const_reverse_iterator First;  // the back-most one to paint
  bool Covered;
};

template <typename TCovers>
TVisibleLayers VisibleLayers(const std::vector<TWindowHandle>& layers, bool everyLayer, TCovers covers) {
  const auto front = everyLayer ? layers.end() : std::find_if(layers.begin(), layers.end(), covers);
  if (front == layers.end()) return {layers.rbegin(), false};
  // A reverse iterator refers to the element before its base, so First is the covering layer
  // itself. With layers A, B, C and B covering, B is painted, then A.
  return {std::make_reverse_iterator(front + 1), true};
}

}  // namespace

// A translucent window hides nothing behind it.
bool THeadlessBackend::Covers(const TNativeWindow& window, const TRect& area) const {
  // Two windows that cover the area only together do not count, which costs painting but changes
  // no pixel.
  return window.Shown && !Composited(window) &&
         ContainsRect(TRect::FromSize(ScreenRectOf(window).TopLeft(), window.Size), area);
}

// The same pixels as painting every layer, without painting what a layer in front paints again.
void THeadlessBackend::Compose(const TRect& screenRect, bool clear) {
  const TRect area = IntersectRect(screenRect, {0, 0, FScreenSize.Width, FScreenSize.Height});
  if (IsRectEmpty(area)) return;
  auto fill = [&](const TRect& rect, uint32_t pixel) {
    for (int32_t y = rect.Top; y < rect.Bottom; ++y)
      std::fill_n(FPixels.data() + size_t(y) * size_t(FScreenSize.Width) + size_t(rect.Left), rect.Width(), pixel);
  };
  // FDesktop mixes foreign and native handles; one that is not in FForeign must be in FNatives.
  const TVisibleLayers members = VisibleLayers(FDesktop, FComposeEveryLayer, [&](TWindowHandle member) {
    auto foreign = FForeign.find(member);
    return foreign == FForeign.end() ? Covers(FNatives.at(member), area)
                                     : ContainsRect(foreign->second.ScreenRect, area);
  });
  // Clearing is for areas a window has left, where nothing else may overwrite its old pixels.
  // Under a translucent window it stops repeated composing from blending the window over its own
  // earlier result.
  if ((clear || TranslucentWindowIn(area)) && !members.Covered) fill(area, 0);
  for (auto member = members.First; member != FDesktop.crend(); ++member) {
    auto foreign = FForeign.find(*member);
    if (foreign == FForeign.end()) {
      ComposeNative(FNatives.at(*member), area);
      continue;
    }
    // Children are clipped to their foreign parent; parts that stick out are not painted.
    const TRect inside = IntersectRect(area, foreign->second.ScreenRect);
    if (IsRectEmpty(inside)) continue;
    const TVisibleLayers children =
        VisibleLayers(foreign->second.Children, FComposeEveryLayer,
                      [&](TWindowHandle child) { return Covers(FNatives.at(child), inside); });
    if (!children.Covered) fill(inside, foreign->second.Pixel);
    for (auto child = children.First; child != foreign->second.Children.crend(); ++child)
      ComposeNative(FNatives.at(*child), inside);
  }
}

// The shared part keeps its pixels; the rest starts black.
void THeadlessBackend::ResizeSurface(TNativeWindow& window, TSize size) {
  size = {std::max(size.Width, 0), std::max(size.Height, 0)};
  // An unchanged size keeps the buffer and the views NativeSurface gave out; a changed one
  // replaces it and leaves them dangling.
  if (size == window.Size) return;
  std::vector<uint32_t> pixels(size_t(size.Width) * size_t(size.Height), 0);
  // Going from 4x3 to 2x5 copies 2 pixels from each of 3 rows, as the row lengths differ.
  const int32_t width = std::min(size.Width, window.Size.Width);
  for (int32_t y = 0; y < std::min(size.Height, window.Size.Height); ++y)
    std::copy_n(window.Pixels.data() + size_t(y) * size_t(window.Size.Width), width,
                pixels.data() + size_t(y) * size_t(size.Width));
  window.Pixels = std::move(pixels);
  window.Size = size;
}

bool THeadlessBackend::AdoptForeignWindow(TWindowHandle foreign, TRect& screenRect) {
  auto window = FForeign.find(foreign);
  if (window == FForeign.end()) return false;
  window->second.Adopted = true;
  screenRect = window->second.ScreenRect;
  Log(ncAdopt, foreign, screenRect);
  return true;
}

void THeadlessBackend::ReleaseForeignWindow(TWindowHandle foreign) {
  Log(ncRelease, foreign);
  if (auto window = FForeign.find(foreign); window != FForeign.end()) window->second.Adopted = false;
}

bool THeadlessBackend::CreateNativeWindow(TWindowHandle window, const TNativeWindowParams& params) {
  Log(ncCreate, window, params.Bounds, params.ForeignParent);
  // Checked before FNatives gets an entry, because Siblings would throw for a missing parent. The
  // failed call is recorded all the same.
  if (params.Role == nrEmbedded && !FForeign.count(params.ForeignParent)) return false;
  TNativeWindow& native = FNatives[window];
  native.Params = params;
  native.Id = ++FLastNativeId;
  ResizeSurface(native, {params.Bounds.Width(), params.Bounds.Height()});
  std::vector<TWindowHandle>& siblings = Siblings(native);
  siblings.insert(siblings.begin(), window);
  return true;
}

// A window embedded in a foreign window that went is gone already.
void THeadlessBackend::DestroyNativeWindow(TWindowHandle window) {
  Log(ncDestroy, window);
  auto native = FNatives.find(window);
  if (native == FNatives.end()) return;
  // Read while the entry exists; composing waits until it is erased, or the window would be
  // painted again.
  const TRect screen = ScreenRectOf(native->second);
  const bool shown = native->second.Shown;
  std::erase(Siblings(native->second), window);
  FNatives.erase(native);
  if (shown) Compose(screen, true);
  if (FGrab == window) FGrab = 0;
  if (FFocus == window) FFocus = 0;
}

void THeadlessBackend::ReparentNativeWindow(TWindowHandle window, const TNativeWindowParams& params) {
  Log(ncReparent, window, params.Bounds, params.ForeignParent);
  TNativeWindow& native = FNatives.at(window);
  // The old rectangle and the old list both come from Params, so they are used before it is
  // replaced. The native id and Shown stay.
  const TRect before = ScreenRectOf(native);
  std::erase(Siblings(native), window);
  native.Params = params;
  ResizeSurface(native, {params.Bounds.Width(), params.Bounds.Height()});
  std::vector<TWindowHandle>& siblings = Siblings(native);
  siblings.insert(siblings.begin(), window);
  if (native.Shown) Compose(UnionRect(before, ScreenRectOf(native)), true);
}

void THeadlessBackend::ShowNativeWindow(TWindowHandle window, bool shown) {
  Log(shown ? ncShow : ncHide, window);
  TNativeWindow& native = FNatives.at(window);
  if (native.Shown == shown) return;
  native.Shown = shown;
  // Hiding has to clear what the window leaves; showing paints the area anew.
  Compose(ScreenRectOf(native), !shown);
}

void THeadlessBackend::MoveNativeWindow(TWindowHandle window, const TRect& bounds) {
  Log(ncMove, window, bounds);
  TNativeWindow& native = FNatives.at(window);
  const TRect before = ScreenRectOf(native);
  native.Params.Bounds = bounds;
  ResizeSurface(native, {bounds.Width(), bounds.Height()});
  if (native.Shown) Compose(UnionRect(before, ScreenRectOf(native)), true);
}

void THeadlessBackend::RestackNativeWindow(TWindowHandle window, TWindowHandle insertAfter) {
  Log(ncRestack, window, {}, insertAfter);
  TNativeWindow& native = FNatives.at(window);
  std::vector<TWindowHandle>& siblings = Siblings(native);
  // Taken out before the search, so it cannot be its own neighbour. In A, B, C, placing A after B
  // leaves B, C and then gives B, A, C.
  std::erase(siblings, window);
  auto place = std::find(siblings.begin(), siblings.end(), insertAfter);
  if (insertAfter == PlaceAtBottom) {
    siblings.push_back(window);
  } else {
    // A neighbour missing from this list counts as PlaceOnTop.
    siblings.insert(insertAfter == PlaceOnTop || place == siblings.end() ? siblings.begin() : place + 1, window);
  }
  if (native.Shown) Compose(ScreenRectOf(native), false);
}

intptr_t THeadlessBackend::NativeWindowId(TWindowHandle window) const {
  auto native = FNatives.find(window);
  return native == FNatives.end() ? 0 : native->second.Id;
}

TPixelView THeadlessBackend::NativeSurface(TWindowHandle window) {
  auto native = FNatives.find(window);
  if (native == FNatives.end()) return {};
  TNativeWindow& surface = native->second;
  return {surface.Pixels.data(), surface.Size.Width, surface.Size.Height, int64_t{surface.Size.Width} * 4};
}

void THeadlessBackend::Present(TWindowHandle window, const TRect& rect) {
  Log(ncPresent, window, rect);
  auto native = FNatives.find(window);
  if (native == FNatives.end()) return;
  const TRect screen = ScreenRectOf(native->second);
  // rect is relative to the window: 10, 10 to 60, 60 in a window at 200, 100 becomes 210, 110 to
  // 260, 160.
  const TRect presented = IntersectRect(OffsetRect(rect, screen.Left, screen.Top), screen);
  if (!native->second.Shown || IsRectEmpty(presented)) return;
  FPresented = UnionRect(FPresented, presented);
  Compose(presented, false);
}

bool THeadlessBackend::GrabPointer(TWindowHandle window) {
  Log(ncGrab, window);
  FGrab = window;
  return true;
}

void THeadlessBackend::UngrabPointer() {
  Log(ncUngrab, 0);
  FGrab = 0;
}

void THeadlessBackend::SetInputFocus(TWindowHandle window) {
  Log(ncFocus, window);
  // No focus message is routed for the program's own request; MoveInputFocus is the one that
  // reports.
  FFocus = window;
}

void THeadlessBackend::SendKeyToForeign(TWindowHandle foreign, const TForwardedKey& key) {
  if (auto window = FForeign.find(foreign); window != FForeign.end()) window->second.Keys.push_back(key);
}

bool THeadlessBackend::IsNativeWindowShown(TWindowHandle window) const {
  auto native = FNatives.find(window);
  return native != FNatives.end() && native->second.Shown;
}

TWindowHandle THeadlessBackend::CreateForeignWindow(const TRect& screenRect, uint32_t pixel) {
  const TWindowHandle foreign = ++FLastForeign;
  TForeignWindow& window = FForeign[foreign];
  window.ScreenRect = screenRect;
  window.Pixel = pixel;
  FDesktop.insert(FDesktop.begin(), foreign);
  // No clearing is needed, as the new window is in front and its pixel fills the rectangle.
  Compose(screenRect, false);
  return foreign;
}

void THeadlessBackend::DestroyForeignWindow(TWindowHandle foreign) {
  auto window = FForeign.find(foreign);
  if (window == FForeign.end()) return;
  const bool adopted = window->second.Adopted;
  const TRect screen = window->second.ScreenRect;
  // Embedded windows go with their parent, so a later DestroyNativeWindow for one finds nothing
  // and returns.
  for (TWindowHandle child : window->second.Children) {
    FNatives.erase(child);
    if (FGrab == child) FGrab = 0;
    if (FFocus == child) FFocus = 0;
  }
  FForeign.erase(window);
  std::erase(FDesktop, foreign);
  if (FFocus == foreign) FFocus = 0;
  Compose(screen, true);
  // Reported last, so a receiver that calls back meets the final state.
  if (adopted) RouteDestroyed(foreign);
}

void THeadlessBackend::MoveForeignWindow(TWindowHandle foreign, const TRect& screenRect) {
  auto window = FForeign.find(foreign);
  if (window == FForeign.end()) return;
  // The children keep their Bounds and still move along, since ScreenRectOf adds the parent's new
  // origin.
  const TRect before = std::exchange(window->second.ScreenRect, screenRect);
  Compose(UnionRect(before, screenRect), true);
  if (window->second.Adopted) RouteForeignMoved(foreign, screenRect);
}

std::vector<TForwardedKey> THeadlessBackend::KeysReceivedBy(TWindowHandle foreign) const {
  auto window = FForeign.find(foreign);
  return window == FForeign.end() ? std::vector<TForwardedKey>{} : window->second.Keys;
}

// Moves the window as MoveNativeWindow does, but from outside: without a record in FCalls, and
// reported once the surface has its new size.
void THeadlessBackend::InjectConfigure(TWindowHandle window, const TRect& bounds) {
  auto native = FNatives.find(window);
  if (native == FNatives.end()) return;
  const TRect before = ScreenRectOf(native->second);
  native->second.Params.Bounds = bounds;
  ResizeSurface(native->second, {bounds.Width(), bounds.Height()});
  if (native->second.Shown) Compose(UnionRect(before, ScreenRectOf(native->second)), true);
  RouteConfigure(window, bounds);
}

void THeadlessBackend::BreakPointerGrab() {
  if (!FGrab) return;
  // Cleared before the report, so a grab made in response is kept.
  FGrab = 0;
  RouteCaptureLost();
}

void THeadlessBackend::MoveInputFocus(TWindowHandle window) {
  const TWindowHandle previous = std::exchange(FFocus, window);
  if (previous == window) return;
  // FFocus already names the new window here. Handles that are not in FNatives, such as a foreign
  // window's, get no report; the second lookup follows the first report, so a window destroyed
  // meanwhile is left out.
  if (FNatives.count(previous)) RouteFocusOut(previous);
  if (FNatives.count(window)) RouteFocusIn(window);
}

}  // namespace Platform::Headless

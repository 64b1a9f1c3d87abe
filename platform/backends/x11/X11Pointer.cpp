/*
 * Keeps the pointer's state on the server in step with the platform: cursor, hiding, confinement
 * and grab. ShowLook settles hiding and confinement first, then picks the cursor and stores it in
 * FCurrent, which ApplyLook and Grab use later. Confine records the rectangle in force in FClip,
 * and KeepInside checks points against it. Grab and Warp note the serial of their request just
 * before sending it, so that events from before it can be told apart from later ones.
 */
#include "platform/backends/x11/X11Pointer.h"

#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xrender.h>

#include <algorithm>
#include <bit>

namespace Platform::X11 {
namespace {

// Grab and ShowLook pass the same mask, so changing the cursor during a grab leaves the reported
// events as they were.
constexpr unsigned int GrabEvents =
    ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask;

constexpr std::pair<TCursorHandle, unsigned int> FontShapes[] = {
    {scArrow, XC_left_ptr},
    {scHand, XC_hand2},
    {scIBeam, XC_xterm},
    {scWait, XC_watch},
    {scCross, XC_crosshair},
    {scSizeAll, XC_fleur},
    {scSizeNorthSouth, XC_sb_v_double_arrow},
    {scSizeWestEast, XC_sb_h_double_arrow},
    {scSizeNorthwestSoutheast, XC_bottom_right_corner},
    {scSizeNortheastSouthwest, XC_bottom_left_corner},
    {scNo, XC_X_cursor},
    {scUpArrow, XC_sb_up_arrow},
    {scHelp, XC_question_arrow},
};

}  // namespace

// X reports a wheel notch as a click of buttons 4 to 7, so these become deltas: button 6 gives
// -WheelNotch with Horizontal set. For wheel results pbLeft only fills the field. Xlib names just
// the first five buttons, hence the plain numbers after them.
TX11Button ButtonOf(unsigned int button) {
  switch (button) {
    case Button1:
      return {TX11Button::bkButton, pbLeft};
    case Button2:
      return {TX11Button::bkButton, pbMiddle};
    case Button3:
      return {TX11Button::bkButton, pbRight};
    case Button4:
      return {TX11Button::bkWheel, pbLeft, WheelNotch, false};
    case Button5:
      return {TX11Button::bkWheel, pbLeft, -WheelNotch, false};
    case 6:
      return {TX11Button::bkWheel, pbLeft, -WheelNotch, true};
    case 7:
      return {TX11Button::bkWheel, pbLeft, WheelNotch, true};
    case 8:
      return {TX11Button::bkButton, pbExtra1};
    case 9:
      return {TX11Button::bkButton, pbExtra2};
    default:
      return {};
  }
}

unsigned int FontCursorOf(TCursorHandle shape) {
  for (const auto& [standard, glyph] : FontShapes)
    if (standard == shape) return glyph;
  return XC_left_ptr;
}

TX11Pointer::TX11Pointer(TX11Display& display) : FDisplay(display) {}

// The display is only referenced and outlives this object, so the grab, barriers and hiding must
// be undone here; closing the connection cannot be relied on for that yet.
TX11Pointer::~TX11Pointer() {
  Display* display = FDisplay.Handle();
  Ungrab();
  // An empty rectangle destroys the barriers and creates none.
  Confine({});
  if (FHidden && FDisplay.Extensions().Fixes) XFixesShowCursor(display, FDisplay.Root());
  for (const auto& [shape, cursor] : FFontCursors) XFreeCursor(display, cursor);
  if (FImageCursor) XFreeCursor(display, FImageCursor);
  if (FBlankCursor) XFreeCursor(display, FBlankCursor);
}

Cursor TX11Pointer::BlankCursor() {
  if (FBlankCursor) return FBlankCursor;
  Display* display = FDisplay.Handle();
  const char nothing = 0;
  // One zero bit serves as both source and mask. A zero mask bit leaves the screen untouched, so
  // the colours do not matter.
  const Pixmap empty = XCreateBitmapFromData(display, FDisplay.Root(), &nothing, 1, 1);
  XColor black{};
  FBlankCursor = XCreatePixmapCursor(display, empty, empty, &black, &black, 0, 0);
  XFreePixmap(display, empty);
  return FBlankCursor;
}

// A shape made from pixels needs RENDER's ARGB cursors; a server without them shows the arrow.
Cursor TX11Pointer::ImageCursor(const TCursorImage& image) {
  Display* display = FDisplay.Handle();
  int eventBase = 0;
  int errorBase = 0;
  XRenderPictFormat* format = XRenderQueryExtension(display, &eventBase, &errorBase)
                                  ? XRenderFindStandardFormat(display, PictStandardARGB32)
                                  : nullptr;
  // The size is multiplied as size_t to avoid 32-bit overflow; a 32 by 32 image needs at least
  // 1024 words. The result 0 makes CursorOf fall back to the arrow.
  if (!format || image.Width <= 0 || image.Height <= 0 ||
      image.Pixels.size() < size_t(image.Width) * size_t(image.Height))
    return 0;
  const auto width = static_cast<unsigned>(image.Width);
  const auto height = static_cast<unsigned>(image.Height);
  // Depth 32 has to match the ARGB32 picture format made for it below.
  const Pixmap pixmap = XCreatePixmap(display, FDisplay.Root(), width, height, 32);
  XImage* pixels = XCreateImage(display, nullptr, 32, ZPixmap, 0,
                                reinterpret_cast<char*>(const_cast<uint32_t*>(image.Pixels.data())), width, height, 32,
                                image.Width * 4);
  // The words are in the machine's byte order. XInitImage must follow the change, as it sets the
  // image's access functions from these fields.
  pixels->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  XInitImage(pixels);
  const GC context = XCreateGC(display, pixmap, 0, nullptr);
  XPutImage(display, pixmap, context, pixels, 0, 0, 0, 0, width, height);
  XFreeGC(display, context);
  // XDestroyImage would free the data too, but the pixels belong to the caller's image.
  pixels->data = nullptr;
  XDestroyImage(pixels);
  const Picture picture = XRenderCreatePicture(display, pixmap, format, 0, nullptr);
  // A negative hot spot would become a huge unsigned number, so it is raised to 0.
  const Cursor cursor = XRenderCreateCursor(display, picture, static_cast<unsigned>(std::max(image.HotSpot.X, 0)),
                                            static_cast<unsigned>(std::max(image.HotSpot.Y, 0)));
  // The cursor does not depend on the picture or the pixmap once it is made, so both can go.
  XRenderFreePicture(display, picture);
  XFreePixmap(display, pixmap);
  return cursor;
}

Cursor TX11Pointer::CursorOf(const TCursorLook& look) {
  if (look.Shape == 0) return BlankCursor();
  // The handle alone decides whether the image is made again, so changed pixels under the same
  // handle are not noticed. A failed image is remembered too and not retried until another image's
  // handle comes.
  if (look.Image && look.Shape != FImageShape) {
    // The server keeps a freed cursor alive while a window still uses it, so windows do not lose
    // their shape before ShowLook gives them the new one.
    if (FImageCursor) XFreeCursor(FDisplay.Handle(), FImageCursor);
    FImageCursor = ImageCursor(*look.Image);
    FImageShape = look.Shape;
  }
  if (look.Image && FImageCursor) return FImageCursor;
  const TCursorHandle shape = look.Image ? scArrow : look.Shape;
  // Font cursors are made on first use and kept until destruction. An unknown shape gets its own
  // entry holding an arrow.
  for (const auto& [standard, cursor] : FFontCursors)
    if (standard == shape) return cursor;
  const Cursor cursor = XCreateFontCursor(FDisplay.Handle(), FontCursorOf(shape));
  FFontCursors.emplace_back(shape, cursor);
  return cursor;
}

// XFixes hides the pointer on the whole screen, which is what a drag with a hidden pointer needs; its
// hiding is counted per connection, so it is asked once. Without it our windows get an empty shape.
void TX11Pointer::SetHidden(bool hidden) {
  if (hidden == FHidden) return;
  // This is set even without XFixes, because ShowLook reads it to choose the blank cursor.
  FHidden = hidden;
  if (!FDisplay.Extensions().Fixes) return;
  if (hidden) {
    XFixesHideCursor(FDisplay.Handle(), FDisplay.Root());
  } else {
    XFixesShowCursor(FDisplay.Handle(), FDisplay.Root());
  }
}

// Four barriers along the rectangle's edges, each blocking both ways: the pointer moves inside from Left
// to Right - 1 and from Top to Bottom - 1. Warps pass barriers, as the platform's own moves are clipped
// already.
void TX11Pointer::Confine(const TRect& clip) {
  const TSize screen = FDisplay.ScreenSize();
  // A clip equal to the screen counts as none, and so does any clip when the server has no
  // barriers; KeepInside then does nothing either.
  const TRect kept =
      FDisplay.Extensions().Barriers && clip != TRect{0, 0, screen.Width, screen.Height} ? clip : TRect{};
  if (kept == FClip) return;
  Display* display = FDisplay.Handle();
  for (const unsigned long barrier : FBarriers) XFixesDestroyPointerBarrier(display, barrier);
  FBarriers.clear();
  FClip = IsRectEmpty(kept) ? TRect{} : kept;
  if (IsRectEmpty(FClip)) return;
  const Window root = FDisplay.Root();
  // For a clip of {100, 50, 300, 200} the left line runs from (100, 49) to (100, 201), and the
  // right one stands at x = 300, which makes 299 the last column inside.
  const auto [left, top, right, bottom] = FClip;
  // Each line reaches a pixel past the corners: the server lets a diagonal move that slides along one
  // barrier slip out where two of them only meet.
  for (const TRect line : {TRect{left, top - 1, left, bottom + 1}, TRect{right, top - 1, right, bottom + 1},
                           TRect{left - 1, top, right + 1, top}, TRect{left - 1, bottom, right + 1, bottom}})
    FBarriers.push_back(
        XFixesCreatePointerBarrier(display, root, line.Left, line.Top, line.Right, line.Bottom, 0, 0, nullptr));
}

void TX11Pointer::ShowLook(const TCursorLook& look, const std::vector<Window>& windows) {
  Display* display = FDisplay.Handle();
  SetHidden(!look.Shown);
  Confine(look.Clip);
  // With XFixes the real shape is set even while hidden, ready for when the pointer shows again.
  FCurrent = FHidden && !FDisplay.Extensions().Fixes ? BlankCursor() : CursorOf(look);
  for (const Window window : windows) XDefineCursor(display, window, FCurrent);
  // During a grab the server shows the grab's cursor, so defining it on the windows would not be
  // enough.
  if (FGrabWindow) XChangeActivePointerGrab(display, GrabEvents, FCurrent, CurrentTime);
  XFlush(display);
}

void TX11Pointer::ApplyLook(Window window) {
  // Before the first ShowLook there is no cursor to give, and the window keeps its parent's.
  if (FCurrent) XDefineCursor(FDisplay.Handle(), window, FCurrent);
}

bool TX11Pointer::Grab(Window window) {
  if (FGrabWindow == window) return true;
  // NextRequest must be read directly before the call, since any request in between would take
  // that number.
  FGrabSerial = NextRequest(FDisplay.Handle());
  // With owner_events True, events over this client's own windows are still reported to those
  // windows as usual; events elsewhere go to the grab window.
  const int status = XGrabPointer(FDisplay.Handle(), window, True, GrabEvents, GrabModeAsync, GrabModeAsync, None,
                                  FCurrent, CurrentTime);
  FGrabWindow = status == GrabSuccess ? window : 0;
  return FGrabWindow != 0;
}

void TX11Pointer::Ungrab() {
  if (!FGrabWindow) return;
  XUngrabPointer(FDisplay.Handle(), CurrentTime);
  // The flush frees the pointer for other clients at once instead of when the buffer is next sent.
  XFlush(FDisplay.Handle());
  FGrabWindow = 0;
}

bool TX11Pointer::TakeGrabEnd(const XCrossingEvent& crossing) {
  // After a release and a new grab, the old grab's event may still be queued. With the new grab at
  // serial 120, an event of serial 110 is ignored.
  if (!FGrabWindow || crossing.mode != NotifyUngrab || crossing.serial < FGrabSerial) return false;
  FGrabWindow = 0;
  return true;
}

bool TX11Pointer::KeepInside(TPoint screenPoint) {
  if (IsRectEmpty(FClip) || PtInRect(FClip, screenPoint)) return false;
  // Right and Bottom lie outside the rectangle, hence the - 1: with a clip of {100, 50, 300, 200}
  // the point (310, 40) goes to (299, 50).
  Warp(
      {std::clamp(screenPoint.X, FClip.Left, FClip.Right - 1), std::clamp(screenPoint.Y, FClip.Top, FClip.Bottom - 1)});
  return true;
}

void TX11Pointer::Warp(TPoint screenPoint) {
  Display* display = FDisplay.Handle();
  // If the warp is request 500, IsStale drops motion with serial 499 and keeps motion with 500.
  FWarpSerial = NextRequest(display);
  // A source window of None moves the pointer wherever it is, and the root as destination makes
  // the coordinates absolute.
  XWarpPointer(display, None, FDisplay.Root(), 0, 0, 0, 0, screenPoint.X, screenPoint.Y);
  XFlush(display);
}

std::optional<TPoint> TX11Pointer::QueryPosition() const {
  Window root = 0;
  Window child = 0;
  int rootX = 0;
  int rootY = 0;
  int x = 0;
  int y = 0;
  unsigned int mask = 0;
  // Xlib fills every output, though only the root position is used. The call waits for the
  // server's reply, so the answer takes in warps sent earlier.
  if (!XQueryPointer(FDisplay.Handle(), FDisplay.Root(), &root, &child, &rootX, &rootY, &x, &y, &mask)) return {};
  return TPoint{rootX, rootY};
}

}  // namespace Platform::X11

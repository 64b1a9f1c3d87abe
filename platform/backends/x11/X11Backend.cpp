/*
 * Implements the platform's backend on an X server: it keeps a TNative per own window in FWindows
 * and the rectangles of adopted foreign windows in FForeign, and turns window, pointer, focus and
 * key calls into X requests. Open connects to the display first; the pointer, text input and
 * surfaces then share that connection and must go before it. Requests are buffered by Xlib until a
 * flush, and their errors arrive later rather than as return values. A window whose X window no
 * longer exists is marked Gone, and its entry stays until DestroyNativeWindow.
 */
#include "platform/backends/x11/X11Backend.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/Xrandr.h>
#include <poll.h>

#include <algorithm>
#include <climits>
#include <cstdio>

#include "platform/backends/BackendChoice.h"
#include "platform/backends/x11/X11Display.h"
#include "platform/backends/x11/X11Keys.h"
#include "platform/backends/x11/X11Pointer.h"
#include "platform/backends/x11/X11Surface.h"
#include "platform/backends/x11/X11Touch.h"
#include "platform/backends/x11/X11Windows.h"
#include "platform/core/TextConversion.h"
#include "platform/core/Windows.h"

namespace Platform {

// Exported, so that programs can tell whether the back end is built (the choice asks the same).
PLATFORM_API std::unique_ptr<TBackend> OpenX11Backend(std::string& failure) {
  return X11::TX11Backend::Open("", failure);
}

namespace X11 {
namespace {

constexpr int32_t StandardDensity = 96;

// The axes fall back separately: if DensityOf gives 110 and 0, the result is 110 and 96.
TSize MeasuredDensity(const TX11Monitor& monitor) {
  const int32_t x = DensityOf(monitor.Bounds.Width(), monitor.Millimetres.Width);
  const int32_t y = DensityOf(monitor.Bounds.Height(), monitor.Millimetres.Height);
  return {x ? x : StandardDensity, y ? y : StandardDensity};
}

// Used for keys that did not come from the server. Mod1 for Alt and Mod4 for the command key
// follow the usual X setup, as the protocol itself fixes no meaning for them.
unsigned int ModifierStateOf(uint32_t mouseKeys) {
  unsigned int state = 0;
  if (mouseKeys & mkShift) state |= ShiftMask;
  if (mouseKeys & mkControl) state |= ControlMask;
  if (mouseKeys & mkAlt) state |= Mod1Mask;
  if (mouseKeys & mkCommand) state |= Mod4Mask;
  if (mouseKeys & mkLeft) state |= Button1Mask;
  if (mouseKeys & mkMiddle) state |= Button2Mask;
  if (mouseKeys & mkRight) state |= Button3Mask;
  return state;
}

}  // namespace

std::unique_ptr<TX11Backend> TX11Backend::Open(const std::string& displayName, std::string& failure,
                                               const TX11Options& options) {
  std::unique_ptr<TX11Display> display = TX11Display::Open(displayName, &failure);
  if (!display) return nullptr;
  return std::unique_ptr<TX11Backend>(new TX11Backend(std::move(display), options));
}

// FPointer and FTextInput are built on *FDisplay, so FDisplay has to stay declared before them;
// members are initialised in the order of declaration.
TX11Backend::TX11Backend(std::unique_ptr<TX11Display> display, const TX11Options& options)
    : FDisplay(std::move(display)),
      FOptions(options),
      FPointer(std::make_unique<TX11Pointer>(*FDisplay)),
      FTextInput(std::make_unique<TX11TextInput>(*FDisplay, options.OpenInputMethod)),
      FStart(std::chrono::steady_clock::now()) {
  // A held key repeats as presses alone, as the platform's key messages do, not as release-press pairs.
  XkbSetDetectableAutoRepeat(FDisplay->Handle(), True, nullptr);
  if (FDisplay->Extensions().RandR) XRRSelectInput(FDisplay->Handle(), FDisplay->Root(), RRScreenChangeNotifyMask);
}

// Surfaces go before their windows, and text input and pointer while the connection still exists.
// The final XSync lets the server carry out the requests and return their errors before the
// display goes.
TX11Backend::~TX11Backend() {
  for (auto& [handle, native] : FWindows) {
    native.Surface.reset();
    if (!native.Gone) XDestroyWindow(FDisplay->Handle(), native.Id);
  }
  FTextInput.reset();
  FPointer.reset();
  XSync(FDisplay->Handle(), False);
}

TSize TX11Backend::ScreenSize() const { return FDisplay->ScreenSize(); }

void TX11Backend::Sync() { XSync(FDisplay->Handle(), False); }

// Counts from the backend's creation on a clock that does not jump with the system time. Deadlines
// for WaitForEvents are on this same scale.
uint64_t TX11Backend::ClockMilliseconds() const {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - FStart).count());
}

void TX11Backend::WaitForEvents(uint64_t deadline) {
  Display* display = FDisplay->Handle();
  // Requests still in Xlib's buffer would otherwise stay unsent during the wait, and the events
  // they cause would not come.
  XFlush(display);
  // Events Xlib has already read no longer make the connection readable, so poll would sleep with
  // them waiting.
  if (XEventsQueued(display, QueuedAlready) > 0) return;
  int timeout = -1;
  if (deadline != NoDeadline) {
    const uint64_t now = ClockMilliseconds();
    // A deadline that has passed must not reach the subtraction, which is unsigned and would wrap
    // to a huge wait.
    if (deadline <= now) return;
    // poll takes an int: a deadline 3000000000 ms away is cut to 2147483647, so the wait can end
    // early and the caller has to look at the clock again.
    timeout = static_cast<int>(std::min<uint64_t>(deadline - now, INT_MAX));
  }
  pollfd connection{FDisplay->FileDescriptor(), POLLIN, 0};
  poll(&connection, 1, timeout);
}

TDisplayTiming TX11Backend::DisplayTiming() const {
  const std::vector<TX11Monitor> monitors = FDisplay->Monitors();
  const auto primary = std::find_if(monitors.begin(), monitors.end(), [](const TX11Monitor& m) { return m.Primary; });
  // Without a primary monitor the first one counts; the list must not be empty.
  const TX11Monitor& shown = primary != monitors.end() ? *primary : monitors.front();
  return {0, static_cast<uint32_t>(shown.RefreshMillihertz)};
}

int32_t TX11Backend::ScreenPixelsPerInch() const {
  return FDisplay->ResourceDensity() ? FDisplay->ResourceDensity() : StandardDensity;
}

// The density the user chose (Xft.dpi) is every monitor's effective one, as desktops apply it to all
// of them; the measured one comes from each monitor's size.
std::vector<TMonitorInfo> TX11Backend::Monitors() const {
  // Answered from FMonitors until that is reset, so changed monitors or a changed density show up
  // only after a reset.
  if (FMonitors) return *FMonitors;
  std::vector<TMonitorInfo> monitors;
  const int32_t effective = ScreenPixelsPerInch();
  for (const TX11Monitor& monitor : FDisplay->Monitors())
    monitors.push_back({monitor.Bounds, monitor.Bounds, MeasuredDensity(monitor), {effective, effective}});
  FMonitors = monitors;
  return monitors;
}

TSystemFacts TX11Backend::SystemFacts() const {
  TSystemFacts facts;
  // The windows have the screen's own visual, without an alpha channel: translucent ones show opaque.
  facts.TranslucentWindows = false;
  facts.TouchAvailable = FDisplay->Extensions().Input2;
  if (!facts.TouchAvailable) return facts;
  int count = 0;
  XIDeviceInfo* devices = XIQueryDevice(FDisplay->Handle(), XIAllDevices, &count);
  // A touch screen can be listed as itself and again through a master device; combining flags with
  // | and taking the maximum gives the same result either way. A direct device with 10 touches
  // gives dfIntegratedTouch, dfReady and dfMultiInput, and a maximum of at least 10.
  for (int i = 0; i < count; ++i) {
    for (int c = 0; c < devices[i].num_classes; ++c) {
      if (devices[i].classes[c]->type != XITouchClass) continue;
      const auto* touch = reinterpret_cast<const XITouchClassInfo*>(devices[i].classes[c]);
      facts.Digitizer |= (touch->mode == XIDirectTouch ? dfIntegratedTouch : dfExternalTouch) | dfReady;
      if (touch->num_touches > 1) facts.Digitizer |= dfMultiInput;
      facts.MaximumTouches = std::max(facts.MaximumTouches, touch->num_touches);
    }
  }
  if (devices) XIFreeDeviceInfo(devices);
  return facts;
}

bool TX11Backend::AdoptForeignWindow(TWindowHandle foreign, TRect& screenRect) {
  // X window ids have 29 bits; the core's own handles begin above 32.
  if (foreign <= 0 || foreign >= FirstOwnWindowHandle || HandleOf(static_cast<Window>(foreign))) return false;
  const auto id = static_cast<Window>(foreign);
  // Watching starts before the rectangle is read, so a move in between brings an event instead of
  // going unnoticed.
  if (!WatchForeignWindow(*FDisplay, id)) return false;
  const std::optional<TRect> rect = ScreenRectOfWindow(*FDisplay, id);
  if (!rect) return false;
  FForeign[foreign] = *rect;
  screenRect = *rect;
  return true;
}

void TX11Backend::ReleaseForeignWindow(TWindowHandle foreign) {
  if (!FForeign.erase(foreign)) return;
  // The window may be gone already; the error that brings is written down, nothing more.
  XSelectInput(FDisplay->Handle(), static_cast<Window>(foreign), NoEventMask);
  XFlush(FDisplay->Handle());
}

TX11Backend::TNative* TX11Backend::Find(TWindowHandle window) {
  const auto found = FWindows.find(window);
  return found == FWindows.end() ? nullptr : &found->second;
}

const TX11Backend::TNative* TX11Backend::Find(TWindowHandle window) const {
  const auto found = FWindows.find(window);
  return found == FWindows.end() ? nullptr : &found->second;
}

// Gone windows are searched too, so late events for their ids still lead to a handle. 0 means the
// id is not one of ours.
TWindowHandle TX11Backend::HandleOf(unsigned long id) const {
  for (const auto& [handle, native] : FWindows)
    if (native.Id == id) return handle;
  return 0;
}

unsigned long TX11Backend::ParentIdOf(const TNativeWindowParams& params) const {
  return params.Role == nrEmbedded ? static_cast<Window>(params.ForeignParent) : FDisplay->Root();
}

// Gone windows are left out, as a request naming them would bring an error.
std::vector<unsigned long> TX11Backend::NativeIds() const {
  std::vector<unsigned long> ids;
  for (const auto& [handle, native] : FWindows)
    if (!native.Gone) ids.push_back(native.Id);
  return ids;
}

bool TX11Backend::CreateNativeWindow(TWindowHandle window, const TNativeWindowParams& params) {
  if (Find(window) || (params.Role == nrEmbedded && !FForeign.count(params.ForeignParent))) return false;
  // The foreign parent can vanish after the check above, and X reports that as an error rather
  // than through the returned id.
  TX11ErrorTrap trap(*FDisplay);
  const Window id = X11::CreateNativeWindow(*FDisplay, ParentIdOf(params), params.Bounds, params.Role == nrPopup);
  if (trap.Failed()) return false;
  if (params.Role == nrTopLevel) {
    // A window manager places the window where the program asked.
    XSizeHints hints{};
    // The flags are enough, as window managers read position and size from the window itself.
    hints.flags = USPosition | USSize;
    XSetWMNormalHints(FDisplay->Handle(), id, &hints);
  }
  SelectTouchEvents(*FDisplay, id);
  // ShowCursorLook reaches the windows that exist at that moment; a new one needs the current look
  // here.
  FPointer->ApplyLook(id);
  TNative native;
  native.Id = id;
  native.Role = params.Role;
  native.ForeignParent = params.ForeignParent;
  native.Bounds = params.Bounds;
  native.Surface = std::make_unique<TX11Surface>(*FDisplay, FOptions.AllowSharedMemory);
  native.Surface->Resize({params.Bounds.Width(), params.Bounds.Height()});
  FWindows.emplace(window, std::move(native));
  return true;
}

void TX11Backend::DestroyNativeWindow(TWindowHandle window) {
  TNative* native = Find(window);
  if (!native) return;
  // The grab and the text input still refer to the X id, so both let go before the window is
  // destroyed. FWindows.erase comes last because native points into it.
  if (FPointer->GrabWindow() == native->Id) FPointer->Ungrab();
  FTextInput->ForgetWindow(native->Id);
  native->Surface.reset();
  if (!native->Gone) XDestroyWindow(FDisplay->Handle(), native->Id);
  XFlush(FDisplay->Handle());
  FWindows.erase(window);
}

void TX11Backend::ReparentNativeWindow(TWindowHandle window, const TNativeWindowParams& params) {
  TNative* native = Find(window);
  if (!native || native->Gone || (params.Role == nrEmbedded && !FForeign.count(params.ForeignParent))) return;
  XSetWindowAttributes attributes{};
  // Set before the window is mapped again, as window managers leave windows with override_redirect
  // alone and the server looks at it when they are mapped.
  attributes.override_redirect = params.Role == nrPopup ? True : False;
  attributes.save_under = attributes.override_redirect;
  XChangeWindowAttributes(FDisplay->Handle(), native->Id, CWOverrideRedirect | CWSaveUnder, &attributes);
  // The server unmaps a mapped window for the move and maps it again in its new parent.
  native->PlacementSerial = NextRequest(FDisplay->Handle());
  XReparentWindow(FDisplay->Handle(), native->Id, ParentIdOf(params), params.Bounds.Left, params.Bounds.Top);
  native->Role = params.Role;
  native->ForeignParent = params.ForeignParent;
  // Reparenting moves without resizing; Place brings the size, the surface and Bounds up to date.
  Place(*native, params.Bounds);
}

void TX11Backend::ShowNativeWindow(TWindowHandle window, bool shown) {
  TNative* native = Find(window);
  if (!native || native->Gone) return;
  native->Shown = shown;
  if (!shown) {
    XUnmapWindow(FDisplay->Handle(), native->Id);
  } else if (native->Role == nrPopup) {
    // No window manager raises a popup, so it is raised as it is mapped.
    XMapRaised(FDisplay->Handle(), native->Id);
  } else {
    XMapWindow(FDisplay->Handle(), native->Id);
  }
  XFlush(FDisplay->Handle());
}

void TX11Backend::Place(TNative& native, const TRect& bounds) {
  // Read before placing, so it is the number the next request gets. If it is 500, an event with
  // serial 498 was made before the server saw this placement and tells of an older state.
  native.PlacementSerial = NextRequest(FDisplay->Handle());
  PlaceNativeWindow(*FDisplay, native.Id, bounds);
  native.Bounds = bounds;
  native.Surface->Resize({bounds.Width(), bounds.Height()});
}

void TX11Backend::MoveNativeWindow(TWindowHandle window, const TRect& bounds) {
  TNative* native = Find(window);
  if (!native || native->Gone) return;
  Place(*native, bounds);
  XFlush(FDisplay->Handle());
}

void TX11Backend::RestackNativeWindow(TWindowHandle window, TWindowHandle insertAfter) {
  const TNative* native = Find(window);
  if (!native || native->Gone) return;
  Display* display = FDisplay->Handle();
  if (insertAfter == PlaceOnTop) {
    XRaiseWindow(display, native->Id);
  } else if (insertAfter == PlaceAtBottom) {
    XLowerWindow(display, native->Id);
  } else if (const TNative* above = Find(insertAfter)) {
    XWindowChanges changes{};
    changes.sibling = above->Id;
    // Below with a sibling puts the window just behind insertAfter. An insertAfter that is not in
    // FWindows changes nothing.
    changes.stack_mode = Below;
    XConfigureWindow(display, native->Id, CWSibling | CWStackMode, &changes);
  }
  XFlush(display);
}

intptr_t TX11Backend::NativeWindowId(TWindowHandle window) const {
  const TNative* native = Find(window);
  return native ? static_cast<intptr_t>(native->Id) : 0;
}

bool TX11Backend::PresentsFromSharedMemory(TWindowHandle window) const {
  const TNative* native = Find(window);
  return native && native->Surface->Path() == ppSharedMemory;
}

TPixelView TX11Backend::NativeSurface(TWindowHandle window) {
  TNative* native = Find(window);
  return native ? native->Surface->Pixels() : TPixelView{};
}

void TX11Backend::Present(TWindowHandle window, const TRect& rect) {
  TNative* native = Find(window);
  // An unmapped window has nothing on the screen; the expose of its mapping asks for its pixels.
  if (native && !native->Gone && native->Shown) native->Surface->Present(native->Id, rect);
}

bool TX11Backend::GrabPointer(TWindowHandle window) {
  const TNative* native = Find(window);
  return native && !native->Gone && FPointer->Grab(native->Id);
}

void TX11Backend::UngrabPointer() { FPointer->Ungrab(); }

void TX11Backend::SetInputFocus(TWindowHandle window) {
  const TNative* native = Find(window);
  if (native && native->Gone) return;
  const Window id = native ? native->Id : static_cast<Window>(window);
  // Foreign handles are X ids themselves, and are accepted only while adopted.
  if (!native && !FForeign.count(window)) return;
  // A window that is not viewable cannot take the focus; the error is written down, nothing changes.
  XSetInputFocus(FDisplay->Handle(), id, RevertToParent, CurrentTime);
  XFlush(FDisplay->Handle());
}

// The key as the server sent it to us, with its modifiers, when it came from the server, else one made
// from the platform's key and modifiers (a key message of the program's own); sent with propagation, so it reaches the
// foreign window's ancestor that listens, as a key typed there would.
void TX11Backend::SendKeyToForeign(TWindowHandle foreign, const TForwardedKey& key) {
  if (!FForeign.count(foreign)) return;
  Display* display = FDisplay->Handle();
  const bool press = key.Message == msgKeyDown || key.Message == msgSystemKeyDown;
  XEvent event{};
  XKeyEvent& sent = event.xkey;
  // The keys routed before this one were delivered already, and not handed on unless matched before.
  std::optional<TKeySource> source;
  // FRoutedKeys is read in the order of routing. With A down, A up, B down waiting and B down to
  // send, the first two are dropped and the third supplies keycode and state; with no match the
  // queue ends up empty.
  while (!source && !FRoutedKeys.empty()) {
    if (FRoutedKeys.front().Key == key.Key && FRoutedKeys.front().Down == press) source = FRoutedKeys.front();
    FRoutedKeys.pop_front();
  }
  if (source) {
    sent.keycode = source->Keycode;
    sent.state = source->State;
  } else {
    const KeySym keysym = KeysymOfKeyCode(key.Key);
    // A key without a keysym or keycode gives 0, and nothing is sent for it.
    sent.keycode = keysym == NoSymbol ? 0 : XKeysymToKeycode(display, keysym);
    sent.state = ModifierStateOf(key.Modifiers);
  }
  sent.time = CurrentTime;
  sent.same_screen = True;
  if (sent.keycode == 0) return;
  sent.type = press ? KeyPress : KeyRelease;
  sent.display = display;
  sent.window = static_cast<Window>(foreign);
  sent.root = FDisplay->Root();
  sent.subwindow = None;
  XSendEvent(display, sent.window, True, press ? KeyPressMask : KeyReleaseMask, &event);
  XFlush(display);
}

void TX11Backend::ShowCursorLook(const TCursorLook& look) { FPointer->ShowLook(look, NativeIds()); }

void TX11Backend::WarpCursor(TPoint screenPoint) { FPointer->Warp(screenPoint); }

TMessageBoxResult TX11Backend::ShowMessageBox(const std::u16string& text, const std::u16string& caption,
                                              TMessageBoxButtons buttons) {
  // No box is shown and nobody is asked: the text goes to stderr, and the call returns at once
  // with mrYes for mbYesNo and mbYesNoCancel, else mrOk.
  std::fprintf(stderr, "%s: %s\n", ToUtf8(caption).c_str(), ToUtf8(text).c_str());
  return buttons == mbYesNo || buttons == mbYesNoCancel ? mrYes : mrOk;
}

void TX11Backend::WriteDebugOutput(const std::u16string& text) { std::fprintf(stderr, "%s\n", ToUtf8(text).c_str()); }

}  // namespace X11
}  // namespace Platform

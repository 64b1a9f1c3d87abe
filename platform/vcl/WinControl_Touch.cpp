/*
 * Routes touch contacts and gestures to controls and keeps each bound to the control it began on,
 * wherever the finger moves afterwards. WMTouch reads a whole message, groups its contacts by
 * control, calls DoTouch once for a group and only then forgets the ended contacts. DoTouch takes
 * no points; it reads them through DispatchedTouchPoints, which is filled only during that call. A
 * gesture is offered to its bound control and then to the parents, as far as their options pass it
 * on.
 */
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/Touch.h"
#include "platform/vcl/ControlMessages.h"
#include "platform/vcl/WinControl.h"

using Platform::TPoint;

namespace {

// The control each touch contact and the running gesture belong to, forgotten with the control.
class TTouchBindings : public TComponent {
 public:
  TTouchBindings() : TComponent(nullptr) {}

  // Null means either an unknown id or a contact bound to no control; HasContact tells the two
  // apart.
  TControl* ContactControl(uint32_t id) const {
    const auto it = FContacts.find(id);
    return it == FContacts.end() ? nullptr : it->second;
  }
  bool HasContact(uint32_t id) const { return FContacts.count(id) != 0; }
  void BindContact(uint32_t id, TControl* control) {
    FContacts[id] = control;
    Watch(control);
  }
  void UnbindContact(uint32_t id) { FContacts.erase(id); }

  // Only the latest gesture is remembered: after instance 7 is bound, asking for instance 5 gives
  // null.
  TControl* GestureControl(uint32_t instance) const { return instance == FGestureInstance ? FGesture : nullptr; }
  void BindGesture(uint32_t instance, TControl* control) {
    FGestureInstance = instance;
    FGesture = control;
    Watch(control);
  }

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    if (operation == TOperation::opRemove) {
      for (auto& [id, control] : FContacts) {
        // The entry is set to null, not erased. The contact stays known, so its later messages do
        // not bind it to whatever now lies under the finger.
        if (control == component) control = nullptr;
      }
      if (FGesture == component) FGesture = nullptr;
    }
    TComponent::Notification(component, operation);
  }

 private:
  void Watch(TControl* control) {
    if (control) control->FreeNotification(this);
  }

  // A contact bound to nullptr began where no control takes touches; it is dropped until it ends.
  std::map<uint32_t, TControl*> FContacts;
  uint32_t FGestureInstance = 0;
  TControl* FGesture = nullptr;
};

TTouchBindings& TouchBindings() {
  static TTouchBindings bindings;
  return bindings;
}

int32_t PixelOf(int32_t hundredths) {
  const int32_t quotient = hundredths / 100;
  // Division truncates toward zero, so negative values need a step down to round the same way as
  // positive ones: 150 gives 1, while -150 gives -1 first and then -2.
  return quotient * 100 > hundredths ? quotient - 1 : quotient;
}

TControl* TouchTargetAt(TPoint screen) {
  TControl* control = FindDragTarget(screen, false);
  // A control that is disabled or lacks csTouch gives null; its parents are not tried instead.
  return control && control->Enabled() && (control->ControlStyle() & csTouch) ? control : nullptr;
}

bool BeginsContact(uint32_t flags) { return (flags & (Platform::tfDown | Platform::tfInRange)) != 0; }
bool EndsContact(uint32_t flags) {
  // A contact without any of the down, move and in-range flags counts as ended even when no up
  // flag came.
  return (flags & Platform::tfUp) || !(flags & (Platform::tfDown | Platform::tfMove | Platform::tfInRange));
}

// A finger coming down starts a contact anew, even when the end of an earlier one with its id never
// came (its window went away meanwhile).
TControl* ContactControl(const Platform::TTouchInput& input, TPoint screen) {
  TTouchBindings& bindings = TouchBindings();
  // Without a down flag, only an unknown id that is in range starts a contact. A bare move with an
  // unknown id binds nothing, and a known id keeps its control.
  const bool begins =
      (input.Flags & Platform::tfDown) || (!bindings.HasContact(input.Id) && BeginsContact(input.Flags));
  if (begins) bindings.BindContact(input.Id, TouchTargetAt(screen));
  return bindings.ContactControl(input.Id);
}

using TTouchGroups = std::vector<std::pair<TControl*, std::vector<TTouchPoint>>>;

// Groups keep the order in which their controls first appear in the message, and points keep their
// order within a group.
void AddToGroup(TTouchGroups& groups, TControl* control, const TTouchPoint& point) {
  for (auto& [owner, points] : groups) {
    if (owner == control) return points.push_back(point);
  }
  groups.push_back({control, {point}});
}

uint32_t GestureBit(uint32_t gestureId) {
  // giZoom is bit 0 and the next id bit 1; an id outside the range gives 0, which matches no
  // control's gestures.
  return gestureId >= Platform::giZoom && gestureId <= Platform::giLast ? 1u << (gestureId - Platform::giZoom) : 0u;
}

bool PassesToParent(const TControl& control) {
  return (control.Touch()->InteractiveGestureOptions & igoParentPassthrough) != 0;
}

TTouchEngineHook& InstalledTouchEngineHook() {
  static TTouchEngineHook hook;
  return hook;
}

const std::vector<TTouchPoint>* CurrentTouchPoints = nullptr;

// The contacts DispatchedTouchPoints reads while one DoTouch runs; a DoTouch that dispatches touch input
// itself finds its own contacts again afterwards.
class TDispatchingTouches {
 public:
  explicit TDispatchingTouches(const std::vector<TTouchPoint>& points)
      : FOuter(std::exchange(CurrentTouchPoints, &points)) {}
  ~TDispatchingTouches() { CurrentTouchPoints = FOuter; }
  TDispatchingTouches(const TDispatchingTouches&) = delete;
  TDispatchingTouches& operator=(const TDispatchingTouches&) = delete;

 private:
  const std::vector<TTouchPoint>* FOuter;
};

}  // namespace

void SetTouchEngineHook(TTouchEngineHook hook) { InstalledTouchEngineHook() = hook; }

TTouchEngineHook TouchEngineHook() { return InstalledTouchEngineHook(); }

// The reference is good only while DoTouch runs, because the points belong to the running WMTouch;
// a control that needs them later must copy them. Outside a dispatch the list is empty.
const std::vector<TTouchPoint>& DispatchedTouchPoints() {
  static const std::vector<TTouchPoint> none;
  return CurrentTouchPoints ? *CurrentTouchPoints : none;
}

void TWinControl::UpdateTouchRegistration() {
  if (!FHandle || !Platform::TouchFunctionsAvailable()) return;
  bool wanted = (FControlStyle & csTouch) != 0;
  for (const TControl* child : FControls) {
    // A child with its own window is skipped, since its touch registration concerns that window
    // and not this one.
    wanted = wanted || (!dynamic_cast<const TWinControl*>(child) && (child->ControlStyle() & csTouch));
  }
  // Compared with the platform's own answer, so repeated calls change nothing.
  if (wanted == Platform::IsTouchWindow(FHandle)) return;
  if (wanted) {
    Platform::RegisterTouchWindow(FHandle, 0);
  } else {
    Platform::UnregisterTouchWindow(FHandle);
  }
}

// The contacts are dispatched once the whole message is read, and ended contacts are forgotten only
// after that, so that a control freed by an earlier control's DoTouch is known to be gone.
void TWinControl::WMTouch(TMessage& message) {
  // When the hook takes this control, the message goes on unread, with its input handle still
  // open.
  if (const TTouchEngineHook engine = TouchEngineHook(); engine && engine(this)) return DefaultHandler(message);
  // No digitizer tells more contacts apart; a larger count comes from a bad message.
  constexpr uint64_t MostContacts = 256;
  // The limit is applied in 64 bits before narrowing. A WParam of 2^32 + 1 becomes 256; narrowed
  // first, it would pass as 1.
  const auto count = static_cast<uint32_t>(std::min(static_cast<uint64_t>(message.WParam), MostContacts));
  std::vector<Platform::TTouchInput> inputs(count);
  if (count == 0 || !Platform::ReadTouchInputs(message.LParam, count, inputs.data())) return DefaultHandler(message);
  Platform::CloseTouchInputHandle(message.LParam);
  TTouchBindings& bindings = TouchBindings();
  TTouchGroups groups;
  for (const Platform::TTouchInput& input : inputs) {
    const TPoint screen{PixelOf(input.X), PixelOf(input.Y)};
    if (TControl* control = ContactControl(input, screen)) AddToGroup(groups, control, {input.Id, screen, input.Flags});
  }
  for (auto& [control, points] : groups) {
    // Checking the first contact is enough: Notification clears a freed control from all its
    // contacts at once, so the stale pointer in the group is compared but not used.
    if (bindings.ContactControl(points.front().Id) != control) continue;
    TDispatchingTouches dispatching(points);
    control->DoTouch();
  }
  // Goes through the inputs and not the groups, so that contacts without a control are forgotten
  // too.
  for (const Platform::TTouchInput& input : inputs) {
    if (EndsContact(input.Flags)) bindings.UnbindContact(input.Id);
  }
}

void TWinControl::WMGesture(TMessage& message) {
  Platform::TGestureInfo info;
  if (!Platform::ReadGestureInfo(message.LParam, info)) return DefaultHandler(message);
  TTouchBindings& bindings = TouchBindings();
  // Only the begin message looks at the position; later ones of the same instance go to the
  // control found here.
  if (info.Flags & Platform::gfBegin) bindings.BindGesture(info.InstanceId, FindDragTarget(info.Location, false));
  TControl* control = bindings.GestureControl(info.InstanceId);
  const uint32_t bit = GestureBit(info.Id);
  for (; control; control = control->Parent()) {
    if (control->Touch()->InteractiveGestures & bit) {
      const TPoint local = control->ScreenToClient(info.Location);
      // The event lives on this stack frame, so a handler must not keep its address after
      // cmGesture returns.
      const TGestureEventInfo event{static_cast<int32_t>(info.Id), local, info.Flags, info.Distance, info.Angle};
      if (control->Perform(cmGesture, 0, reinterpret_cast<int64_t>(&event)) != 0) {
        message.Result = 1;
        break;
      }
    }
    // The climb ends at the first control that does not pass gestures on, whether or not it wanted
    // this one.
    if (!PassesToParent(*control)) break;
  }
  Platform::CloseGestureInfoHandle(message.LParam);
}

void TWinControl::WMGestureNotify(TMessage& message) {
  const auto* beginning = reinterpret_cast<const Platform::TGestureInfo*>(message.LParam);
  if (!beginning) return DefaultHandler(message);
  uint32_t wanted = 0;
  for (TControl* control = FindDragTarget(beginning->Location, false); control; control = control->Parent()) {
    // Gathers wishes along the same path that WMGesture climbs, so a gesture only a parent wants
    // is enabled as well.
    wanted |= control->Touch()->InteractiveGestures;
    if (!PassesToParent(*control)) break;
  }
  // The entry for id 0 comes first, and the wanted gestures follow with the opposite settings. A
  // wanted value of 3 adds giZoom and the id after it.
  std::vector<Platform::TGestureConfig> config{{0, false, true}};
  for (uint32_t id = Platform::giZoom; id <= Platform::giLast; ++id) {
    if (wanted & GestureBit(id)) config.push_back({id, true, false});
  }
  Platform::SetGestureConfig(message.Window, config);
  message.Result = 1;
}

void TWinControl::WMTouchHitTesting(TMessage& message) { DefaultHandler(message); }

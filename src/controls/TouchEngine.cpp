#include "src/controls/TouchEngine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Windows.h"
#include "platform/vcl/WinControl.h"
#include "src/controls/TouchTools.h"

using Platform::TPoint;
using Platform::TTouchInput;

namespace {

// No digitizer tells more contacts apart; a larger count comes from a bad message.
constexpr uint64_t MostInputs = 256;

constexpr uint32_t ContactEvents = Platform::tfMove | Platform::tfDown | Platform::tfUp | Platform::tfInRange;
constexpr uint32_t EngineFlags = tpClaimed | tpKept | tpUnchanged;

// A pen hovering within reach, not touching.
bool InRangeOnly(uint32_t flags) { return (flags & ContactEvents) == Platform::tfInRange; }
bool StartsContact(uint32_t flags) { return (flags & Platform::tfDown) || InRangeOnly(flags); }
bool EndsContact(uint32_t flags) { return (flags & Platform::tfUp) || InRangeOnly(flags); }

// The whole pixel nearest to a position in hundredths, and what is left over.
std::pair<int32_t, float> SplitPosition(int32_t hundredths) {
  const float position = static_cast<float>(hundredths) * 0.01f;
  const float whole = std::nearbyint(position);
  return {static_cast<int32_t>(whole), position - whole};
}

float ContactExtent(const TTouchInput& input, uint32_t hundredths) {
  return (input.Mask & Platform::tmContactSize) ? static_cast<float>(hundredths) * 0.01f : -1.0f;
}

}  // namespace

TTouchEngine::TTouchEngine(TComponent* owner) : TComponent(owner) {
  SetTouchEngineHook(TTouchEngineHook::Of<&TTouchEngine::HandlesWindow>(this));
}

TTouchEngine::~TTouchEngine() {
  if (TouchEngineHook() == TTouchEngineHook::Of<&TTouchEngine::HandlesWindow>(this)) SetTouchEngineHook({});
}

bool TTouchEngine::HandlesWindow(TWinControl* window) { return window && window == FSourceWindow; }

// The points are all worked out before any control is called, since a DoTouch may free the window.
void TTouchEngine::ProcessTouchInput(TWinControl* window, const Platform::TMessage& message) {
  SetSourceWindow(window);
  const std::vector<TTouchInput> inputs = ReadInputs(message);
  if (!inputs.empty() && window) {
    const Platform::TWindowHandle handle = window->Handle();
    std::vector<TInputPoint> points;
    points.reserve(inputs.size());
    for (const TTouchInput& input : inputs) points.push_back(InputPoint(handle, input));
    for (size_t i = 0; i < inputs.size(); ++i) TakeInput(inputs[i], points[i]);
    DispatchTouches();
    Tidy();
  }
  if (TouchFunctionsFound()) Platform::CloseTouchInputHandle(message.LParam);
}

TouchPoint* TTouchEngine::TouchPointAt(int32_t index) const {
  if (index < 0 || index >= FPointCount) return nullptr;
  return FPoints[static_cast<size_t>(FFirstPoint + index)].get();
}

TControl* TTouchEngine::TouchTarget(TPoint screen) const {
  TControl* control = FindDragTarget(screen, false);
  return control && control->Enabled() && (control->ControlStyle() & csTouch) ? control : nullptr;
}

void TTouchEngine::Notification(TComponent* component, TOperation operation) {
  if (operation == TOperation::opRemove) {
    if (FSourceWindow == component) FSourceWindow = nullptr;
    for (const std::unique_ptr<TouchPoint>& point : FPoints) {
      if (point->Control == component) point->Control = nullptr;
    }
  }
  TComponent::Notification(component, operation);
}

void TTouchEngine::SetSourceWindow(TWinControl* window) {
  if (window == FSourceWindow) return;
  TWinControl* old = std::exchange(FSourceWindow, window);
  ReleaseIfUnused(old);
  Watch(window);
}

std::vector<TTouchInput> TTouchEngine::ReadInputs(const Platform::TMessage& message) const {
  const auto count = static_cast<uint32_t>(std::min(static_cast<uint64_t>(message.WParam), MostInputs));
  std::vector<TTouchInput> inputs(count);
  if (count == 0 || !TouchFunctionsFound() || !Platform::ReadTouchInputs(message.LParam, count, inputs.data()))
    return {};
  return inputs;
}

TTouchEngine::TInputPoint TTouchEngine::InputPoint(Platform::TWindowHandle window, const TTouchInput& input) {
  const auto [x, fractionX] = SplitPosition(input.X);
  const auto [y, fractionY] = SplitPosition(input.Y);
  return {Platform::PhysicalPointToLogical(window, {x, y}), fractionX, fractionY};
}

// A record of the same contact already changed by this message is dispatched first, so that its control
// sees every step of a contact that moves twice in one message.
void TTouchEngine::TakeInput(const TTouchInput& input, const TInputPoint& point) {
  const auto id = static_cast<int32_t>(input.Id);
  TouchPoint* record = Find(id);
  if (record && !(record->Flags & tpKept)) {
    DispatchTouches();
    record = Find(id);
  }
  if (StartsContact(input.Flags) && !record) {
    TControl* control = TouchTarget(point.Screen);
    const bool claimed = (input.Flags & Platform::tfDown) && control && !HasRecordOf(control);
    record = &Insert(id, control, claimed);
  }
  if (record) Update(*record, input, point);
}

void TTouchEngine::Update(TouchPoint& record, const TTouchInput& input, const TInputPoint& point) const {
  const TPoint at = record.Control ? record.Control->ScreenToClient(point.Screen) : point.Screen;
  const float x = static_cast<float>(at.X) + point.FractionX;
  const float y = static_cast<float>(at.Y) + point.FractionY;
  const float width = ContactExtent(input, input.ContactWidth);
  const float height = ContactExtent(input, input.ContactHeight);
  const bool unchanged = (input.Flags & tpEventFlags) == (record.Flags & tpEventFlags) && x == record.X &&
                         y == record.Y && width == record.ContactWidth && height == record.ContactHeight;
  record.Time = static_cast<int32_t>(input.Time);
  record.X = x;
  record.Y = y;
  record.ContactWidth = width;
  record.ContactHeight = height;
  record.Flags = (input.Flags & ~EngineFlags) | (record.Flags & tpClaimed) | (unchanged ? tpUnchanged : 0u);
}

TouchPoint* TTouchEngine::Find(int32_t id) const {
  const auto found = std::find_if(FPoints.begin(), FPoints.end(), [id](const auto& point) { return point->ID == id; });
  return found == FPoints.end() ? nullptr : found->get();
}

bool TTouchEngine::HasRecordOf(const TComponent* component) const {
  return std::any_of(FPoints.begin(), FPoints.end(),
                     [component](const auto& point) { return point->Control == component; });
}

// After the control's last record, so that a control's records stay together; a control without any
// gets them at the end.
TouchPoint& TTouchEngine::Insert(int32_t id, TControl* control, bool claimed) {
  auto record = std::make_unique<TouchPoint>();
  record->ID = id;
  record->Control = control;
  record->Flags = claimed ? tpClaimed : 0u;
  Watch(control);
  const auto last = std::find_if(FPoints.rbegin(), FPoints.rend(),
                                 [control](const auto& point) { return point->Control == control; });
  const auto position = last == FPoints.rend() ? FPoints.end() : last.base();
  return **FPoints.insert(position, std::move(record));
}

// Once a control has seen its records they count as unchanged until an input changes them, so that
// neither a later step of another contact in the same message nor a message of another window calls it
// again for nothing.
void TTouchEngine::DispatchTouches() {
  for (size_t first = 0; first < FPoints.size();) {
    TControl* control = FPoints[first]->Control;
    size_t end = first;
    bool changed = false;
    for (; end < FPoints.size() && FPoints[end]->Control == control; ++end)
      changed = changed || !(FPoints[end]->Flags & tpUnchanged);
    if (control && changed) DispatchGroup(*control, first, end - first);
    first = end;
  }
}

void TTouchEngine::DispatchGroup(TControl& control, size_t first, size_t count) {
  const int32_t outerFirst = std::exchange(FFirstPoint, static_cast<int32_t>(first));
  const int32_t outerCount = std::exchange(FPointCount, static_cast<int32_t>(count));
  control.DoTouch();
  FFirstPoint = outerFirst;
  FPointCount = outerCount;
  for (size_t i = first; i < first + count; ++i) FPoints[i]->Flags |= tpUnchanged;
}

// From the end: records without a control and those of ended contacts go; the others are kept, a
// touch-down becoming a move.
void TTouchEngine::Tidy() {
  for (size_t i = FPoints.size(); i-- > 0;) {
    TouchPoint& point = *FPoints[i];
    if (point.Control && !EndsContact(point.Flags)) {
      point.Flags |= tpKept;
      if (point.Flags & Platform::tfDown) point.Flags = (point.Flags & ~uint32_t{Platform::tfDown}) | Platform::tfMove;
      continue;
    }
    TControl* control = point.Control;
    FPoints.erase(FPoints.begin() + static_cast<std::ptrdiff_t>(i));
    ReleaseIfUnused(control);
  }
}

void TTouchEngine::Watch(TComponent* component) {
  if (component) component->FreeNotification(this);
}

// The engine asks to be told when a control or window goes as long as a record or SourceWindow refers to
// it.
void TTouchEngine::ReleaseIfUnused(TComponent* component) {
  if (component && component != FSourceWindow && !HasRecordOf(component)) RemoveFreeNotification(component);
}

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Messages.h"
#include "platform/core/Touch.h"
#include "platform/vcl/Component.h"
#include "src/controls/TouchPoint.h"

class TControl;
class TWinControl;

// Turns the touch input messages of the windows that hand them over into one record per contact, and
// calls DoTouch of the controls that take touches while their contacts change. A contact belongs to the
// enabled control with csTouch under the point where it went down (none: it is recorded without one and
// reaches nobody); the first contact of a control claims it. Records are grouped by control, so a
// control's DoTouch reads its own contacts with TouchPointAt(0 .. PointCount() - 1).
//
// While it exists the engine answers the class library's touch-engine hook for the window whose input
// it took last, so that window's contacts are not dispatched a second time.
class TTouchEngine : public TComponent {
 public:
  explicit TTouchEngine(TComponent* owner);
  ~TTouchEngine() override;

  // One touch input message of the window (WParam: the number of inputs; LParam: the input handle,
  // closed here).
  void ProcessTouchInput(TWinControl* window, const Platform::TMessage& message);

  // The record FirstPoint() + index: one of the contacts of the control whose DoTouch is running, for
  // index < PointCount(); nullptr otherwise.
  TouchPoint* TouchPointAt(int32_t index) const;
  int32_t FirstPoint() const { return FFirstPoint; }
  // How many contacts the control whose DoTouch is running has; 0 outside a DoTouch.
  int32_t PointCount() const { return FPointCount; }
  // The enabled control under the screen point, when it takes touches; nullptr otherwise.
  TControl* TouchTarget(Platform::TPoint screen) const;
  // The window that sent the last message; nullptr once it is gone.
  TWinControl* SourceWindow() const { return FSourceWindow; }
  // All the records the engine keeps between messages.
  int32_t TouchPointCount() const { return static_cast<int32_t>(FPoints.size()); }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  struct TInputPoint {
    Platform::TPoint Screen;  // logical screen coordinates
    float FractionX;
    float FractionY;
  };

  bool HandlesWindow(TWinControl* window);
  void SetSourceWindow(TWinControl* window);
  std::vector<Platform::TTouchInput> ReadInputs(const Platform::TMessage& message) const;
  static TInputPoint InputPoint(Platform::TWindowHandle window, const Platform::TTouchInput& input);
  void TakeInput(const Platform::TTouchInput& input, const TInputPoint& point);
  void Update(TouchPoint& record, const Platform::TTouchInput& input, const TInputPoint& point) const;
  TouchPoint* Find(int32_t id) const;
  bool HasRecordOf(const TComponent* component) const;
  TouchPoint& Insert(int32_t id, TControl* control, bool claimed);
  void DispatchTouches();
  void DispatchGroup(TControl& control, size_t first, size_t count);
  void Tidy();
  void Watch(TComponent* component);
  void ReleaseIfUnused(TComponent* component);

  TWinControl* FSourceWindow = nullptr;
  std::vector<std::unique_ptr<TouchPoint>> FPoints;
  int32_t FFirstPoint = 0;
  int32_t FPointCount = 0;
};

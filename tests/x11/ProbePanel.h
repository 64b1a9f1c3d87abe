#pragma once

// A class-library panel made to be embedded in a host's window and watched, as an editor's panel is: it
// paints a fixed picture, writes down the input its knob and itself get, uses letter keys and hands every
// other key on to the window it lives in (as the editor's panel does with keys it leaves unused).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Cursor.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Monitors.h"
#include "platform/vcl/Controls.h"

namespace x11test {

struct TProbeEvent {
  std::string Kind;  // "down", "move", "up", "wheel"
  TMouseButton Button = mbLeft;
  TShiftState Shift = 0;
  Platform::TPoint Point;  // in the knob's coordinates
  int32_t WheelDelta = 0;
};

// A windowless knob. With Relocate it drags as the editor's knobs do: the pointer hides at the press,
// each move is read as the distance from the last position, and a pointer that reaches the band 32
// pixels inside its monitor's edge is moved back to the other side of the band, so the drag never
// meets the edge; the release shows the pointer again.
class TProbeKnob : public TGraphicControl {
 public:
  explicit TProbeKnob(TComponent* owner) : TGraphicControl(owner) {}

  std::vector<TProbeEvent> Events;
  bool Relocate = false;
  std::vector<Platform::TPoint> Deltas;

  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override {
    Events.push_back({"down", button, shift, {x, y}});
    if (!Relocate) return;
    Platform::ShowCursor(false);
    FLast = Platform::CursorPosition();
    const Platform::TRect monitor = Platform::MonitorBounds(Platform::MonitorFromPoint(FLast, true));
    FArea = Platform::InflateRect(monitor, -32, -32);
    FRelocating = true;
  }
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override {
    Events.push_back({"move", mbLeft, shift, {x, y}});
    if (!FRelocating) return;
    const Platform::TPoint now = Platform::CursorPosition();
    Deltas.push_back({FLast.X - now.X, FLast.Y - now.Y});
    FLast = now;
    if (FLast.X < FArea.Left) FLast.X = FArea.Right + FLast.X - FArea.Left;
    if (FLast.X > FArea.Right) FLast.X = FLast.X + FArea.Left - FArea.Right;
    if (FLast.Y < FArea.Top) FLast.Y = FArea.Bottom + FLast.Y - FArea.Top;
    if (FLast.Y > FArea.Bottom) FLast.Y = FLast.Y + FArea.Top - FArea.Bottom;
    if (FLast != now) Platform::SetCursorPosition(FLast);
  }
  void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override {
    Events.push_back({"up", button, shift, {x, y}});
    if (!FRelocating) return;
    FRelocating = false;
    Platform::ShowCursor(true);
  }
  bool DoMouseWheel(TShiftState shift, int32_t wheelDelta, Platform::TPoint mousePos) override {
    Events.push_back({"wheel", mbLeft, shift, mousePos, wheelDelta});
    return true;
  }
  void Paint() override {
    Canvas()->Brush()->Color = 0x0000C0FF;  // an orange: blue, green, red bytes differ
    Canvas()->FillRect(ClientRect());
    Canvas()->Brush()->Color = 0x00402010;
    Canvas()->FrameRect(ClientRect());
  }

 private:
  Platform::TPoint FLast;
  Platform::TRect FArea;
  bool FRelocating = false;
};

class TProbePanel : public TCustomControl {
 public:
  static constexpr int32_t PanelWidth = 335;
  static constexpr int32_t PanelHeight = 55;
  static constexpr Platform::TRect KnobBounds{20, 10, 60, 45};

  explicit TProbePanel(TComponent* owner) : TCustomControl(owner), Knob(new TProbeKnob(this)) {
    SetBounds(10, 20, PanelWidth, PanelHeight);
    Knob->SetBoundsRect(KnobBounds);
    Knob->SetParent(this);
  }

  TProbeKnob* Knob;
  std::vector<uint16_t> KeysDown;  // every key-down that reached the panel, used or not

  void KeyDown(uint16_t& key, TShiftState shift) override {
    KeysDown.push_back(key);
    TCustomControl::KeyDown(key, shift);
    if (key >= 'A' && key <= 'Z') key = 0;
  }
  void Paint() override {
    Canvas()->Brush()->Color = 0x00305070;
    Canvas()->FillRect(ClientRect());
    const TColor blocks[] = {0x000000FF, 0x0000FF00, 0x00FF0000, 0x00FFFFFF, 0x00808080};
    for (int i = 0; i < 5; ++i) {
      Canvas()->Brush()->Color = blocks[i];
      Canvas()->FillRect({100 + i * 40, 8 + i * 3, 132 + i * 40, 47 - i * 2});
    }
    Canvas()->Brush()->Color = 0x00000000;
    Canvas()->FrameRect(ClientRect());
  }

 protected:
  // Keys the panel's controls leave unused go on to the window the panel lives in.
  void WMKeyDown(TMessage& message) override {
    TCustomControl::WMKeyDown(message);
    HandOnUnused(message);
  }
  void WMKeyUp(TMessage& message) override {
    TCustomControl::WMKeyUp(message);
    HandOnUnused(message);
  }

 private:
  void HandOnUnused(const TMessage& message) {
    if (message.WParam != 0 && ParentWindow())
      Platform::SendWindowMessage(ParentWindow(), message.Id, message.WParam, message.LParam);
  }
};

}  // namespace x11test

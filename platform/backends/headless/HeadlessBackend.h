#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Backend.h"
#include "platform/core/DropFiles.h"
#include "platform/core/Input.h"
#include "platform/core/PlatformApi.h"
#include "platform/core/Touch.h"

// The back end without a display: the screen is memory, the clock moves only when told, message boxes
// are answered at once and written down, debug output is kept, input is what tests inject (through the
// same routing as a real back end's). The same steps therefore always give the same messages and
// pixels, which is what tests and pictures need.
namespace Platform::Headless {

struct TRecordedMessageBox {
  std::u16string Text;
  std::u16string Caption;
  TMessageBoxButtons Buttons = mbOk;
};

class PLATFORM_API THeadlessBackend : public TBackend {
 public:
  // A screen of 1920 x 1080 pixels at 96 pixels per inch, all pixels 0, the clock at 0; one monitor
  // covering the screen at the screen's density; every optional function present, no digitizer.
  THeadlessBackend();

  uint64_t ClockMilliseconds() const override { return FClock; }
  TSize ScreenSize() const override { return FScreenSize; }
  int32_t ScreenPixelsPerInch() const override { return FPixelsPerInch; }
  TPixelView ScreenPixels() override;
  void PresentPixels(const TRect& changed) override;
  TMessageBoxResult ShowMessageBox(const std::u16string& text, const std::u16string& caption,
                                   TMessageBoxButtons buttons) override;
  void WriteDebugOutput(const std::u16string& text) override;
  void CollectEvents() override {}
  std::vector<TMonitorInfo> Monitors() const override;
  TSystemFacts SystemFacts() const override { return FFacts; }
  void ShowCursorLook(const TCursorLook& look) override;
  void WarpCursor(TPoint screenPoint) override { FCursorWarps.push_back(screenPoint); }

  // Only ever forwards; due timers and frames are delivered by the next ProcessMessages.
  void AdvanceClock(uint64_t milliseconds) { FClock += milliseconds; }

  // A new size clears the screen's pixels.
  void SetScreenSize(TSize size);
  void SetScreenPixelsPerInch(int32_t pixelsPerInch) { FPixelsPerInch = pixelsPerInch; }
  // (x, y) must lie on the screen.
  uint32_t ScreenPixel(int32_t x, int32_t y) const { return FPixels[size_t(y) * size_t(FScreenSize.Width) + x]; }

  // Replaces the monitors; none brings back the one covering the screen.
  void SetMonitors(std::vector<TMonitorInfo> monitors) { FMonitors = std::move(monitors); }
  // What the system is to offer and report: optional functions present or missing, touch hardware.
  void SetSystemFacts(const TSystemFacts& facts) { FFacts = facts; }

  // The pointer as the platform last showed it (its image copied), and every move the program made.
  const TCursorLook& CursorLook() const { return FCursorLook; }
  const std::vector<TPoint>& CursorWarps() const { return FCursorWarps; }

  // Input, routed as a windowing system's would be; the messages it causes are posted.
  void InjectMouseMove(TPoint screenPoint, TPointerSource source = psMouse) { RouteMouseMove(screenPoint, source); }
  void InjectMouseDown(TPointerButton button, TPoint screenPoint, TPointerSource source = psMouse) {
    RouteMouseButton(button, true, screenPoint, source);
  }
  void InjectMouseUp(TPointerButton button, TPoint screenPoint, TPointerSource source = psMouse) {
    RouteMouseButton(button, false, screenPoint, source);
  }
  // A press and a release at the point.
  void InjectClick(TPointerButton button, TPoint screenPoint, TPointerSource source = psMouse);
  void InjectWheel(int32_t delta, bool horizontal = false) { RouteMouseWheel(delta, horizontal); }
  void InjectKeyDown(uint32_t key, char16_t character = 0) { RouteKey(key, true, character); }
  void InjectKeyUp(uint32_t key) { RouteKey(key, false); }
  void InjectTouch(const std::vector<TTouchContact>& contacts) { RouteTouchReport(contacts); }
  void InjectGesture(const TGestureEvent& event) { RouteGesture(event); }
  void InjectFileDrop(TPoint screenPoint, const std::vector<std::u16string>& files) {
    RouteFileDrop(screenPoint, files);
  }

  // The union of everything presented since the last call, then nothing.
  TRect TakePresentedArea();

  // Message boxes are answered with this (by default the first button: Ok or Yes).
  void SetMessageBoxAnswer(TMessageBoxResult answer) { FAnswer = answer; }
  const std::vector<TRecordedMessageBox>& MessageBoxes() const { return FMessageBoxes; }

  const std::vector<std::u16string>& DebugOutput() const { return FDebugOutput; }
  // Whether debug output also goes to standard error (it does unless a test silences it).
  void SetDebugEcho(bool echo) { FDebugEcho = echo; }

 private:
  uint64_t FClock = 0;
  TSize FScreenSize;
  int32_t FPixelsPerInch = 96;
  std::vector<uint32_t> FPixels;
  TRect FPresented;
  std::vector<TMonitorInfo> FMonitors;
  TSystemFacts FFacts;
  TCursorLook FCursorLook;
  TCursorImage FCursorImage;
  std::vector<TPoint> FCursorWarps;
  TMessageBoxResult FAnswer = mrNone;
  std::vector<TRecordedMessageBox> FMessageBoxes;
  std::vector<std::u16string> FDebugOutput;
  bool FDebugEcho = true;
};

}  // namespace Platform::Headless

#pragma once

// The plug-in with its editor, as a host drives it: instances with a recording host each, the editor's
// panel in a window of the host at a known place of the headless screen, input at the panel's controls,
// and pictures of the panel as the editor picture paints it.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Cursor.h"
#include "platform/core/Input.h"
#include "platform/core/MessageLoop.h"
#include "src/controls/QuickDispMetrics.h"
#include "src/controls/QuickPaintRoot.h"
#include "src/graphics/DIBmp.h"
#include "src/graphics/DecodedImage.h"
#include "src/plugin/PlugLibrary.h"
#include "src/plugin/TestPlug.h"
#include "tests/common/DibPicture.h"
#include "tests/platform/PlatformFixture.h"
#include "tests/support/SettingsFile.h"

namespace plugintest {

// A host object in the layout the plug-in reads. It writes down everything the plug-in says, in order,
// one line each: "message <id> <index> <value>", "changed <index> <value>", "hint <text>"; it answers the
// menu entry requests with MenuEntries. The idle message, which comes whenever the message loop runs dry,
// is left out unless RecordIdle is set.
class TEditorHostRecorder : public TPlugHost {
 public:
  struct TMenuEntry {
    std::string Caption;
    uint32_t Flags = 0;  // bit 0 disabled, bit 1 checked
  };

  TEditorHostRecorder() : TPlugHost{&Table, {}, 0x1616} {}

  std::vector<std::string> Log;
  std::vector<TMenuEntry> MenuEntries;
  bool RecordIdle = false;

  // The lines that start with `kind` ("message 18", "changed", "hint").
  std::vector<std::string> Lines(const std::string& kind) const {
    std::vector<std::string> lines;
    for (const std::string& line : Log)
      if (line.compare(0, kind.size(), kind) == 0) lines.push_back(line);
    return lines;
  }

 private:
  // The record a menu entry request's reply points to; the plug-in reads it during the call.
  struct TMenuReply {
    const char* Caption;
    uint32_t Flags;
  };

  static TEditorHostRecorder& Of(TPlugHost* host) { return *static_cast<TEditorHostRecorder*>(host); }
  static int64_t Dispatch(TPlugHost* host, int64_t, int32_t id, int64_t index, int64_t value) {
    TEditorHostRecorder& self = Of(host);
    if (id == hmIdle && !self.RecordIdle) return 0;
    self.Log.push_back("message " + std::to_string(id) + " " + std::to_string(index) + " " + std::to_string(value));
    if (id != hmMenuEntry || value < 0 || value >= static_cast<int64_t>(self.MenuEntries.size())) return 0;
    const TMenuEntry& entry = self.MenuEntries[static_cast<size_t>(value)];
    self.Reply = {entry.Caption.c_str(), entry.Flags};
    return reinterpret_cast<int64_t>(&self.Reply);
  }
  static void ParamChanged(TPlugHost* host, int64_t, int32_t index, int32_t value) {
    Of(host).Log.push_back("changed " + std::to_string(index) + " " + std::to_string(value));
  }
  static void Hint(TPlugHost* host, int64_t, const char* utf8) { Of(host).Log.push_back(std::string("hint ") + utf8); }
  static constexpr TPlugHostOperations Table{&Dispatch, &ParamChanged, &Hint};

  TMenuReply Reply{};
};

struct TPlugDeleter {
  void operator()(TTestPlug* plug) const { plug->Operations->DestroyInstance(plug); }
};
using TPlugPtr = std::unique_ptr<TTestPlug, TPlugDeleter>;

// Where the host's window with the first editor sits on the screen.
constexpr Platform::TPoint EditorPlace{100, 100};

// The drag that the "Dragged" pictures show: the left button pressed at the middle of the Amount knob,
// the pointer moved up by DragStep pixels DragSteps times, the button let go; then the pointer leaves the
// panel and the clock runs on by SettleMilliseconds, so the smoothing and the highlight have ended. At
// 96 pixels per inch it takes the Amount from 768 to DraggedAmount; at 192 the same pixels are half the
// travel, and it ends at DraggedAmountAt192.
constexpr int32_t DragStep = 4;
constexpr int32_t DragSteps = 25;
constexpr int32_t DraggedAmount = 868;
constexpr int32_t DraggedAmountAt192 = 818;
constexpr uint64_t SettleMilliseconds = 2000;

// A fresh headless platform, a settings store of the test's own (menus open without fading), and the
// plug-in's units started; instances are destroyed, the last first, before the units finalise.
class TEditorFixture : public platformtest::TPlatformFixture {
 protected:
  TEditorFixture() : Settings(SettingsText("")) {
    ReadSharedSettings();
    PlugLibrary::Initialization();
  }
  ~TEditorFixture() override {
    while (!Plugs.empty()) Plugs.pop_back();
    PlugLibrary::Finalization();
  }

  static std::string SettingsText(const std::string& lines) {
    return "[HKEY_CURRENT_USER\\Software\\Corvane\\Shared\\General]\nMenu transparency=0\n" + lines;
  }
  // The main density the editors made from now on scale to.
  void SetMainDensity(int32_t pixelsPerInch) {
    std::ofstream(Settings.Folder().File("registry.ini"), std::ios::binary | std::ios::trunc)
        << SettingsText("Main PPI=" + std::to_string(pixelsPerInch) + "\n");
    ReadSharedSettings();
  }

  // A new instance with a host of its own; it lives until the test ends.
  TTestPlug& CreatePlug() {
    Hosts.push_back(std::make_unique<TEditorHostRecorder>());
    Plugs.emplace_back(TTestPlug::Create(Hosts.back().get(), static_cast<int64_t>(Hosts.size())));
    return *Plugs.back();
  }
  TEditorHostRecorder& HostOf(const TTestPlug& plug) const { return *static_cast<TEditorHostRecorder*>(plug.Host); }

  // The instance's panel in a window of its host at `place`, shown and painted, as the editor message
  // places it.
  void ShowEditor(TTestPlug& plug, Platform::TPoint place = EditorPlace) {
    TWPControlForm* panel = plug.Form()->SynthPanel;
    const Platform::TWindowHandle window =
        Backend->CreateForeignWindow({place.X, place.Y, place.X + panel->Width(), place.Y + panel->Height()});
    panel->SetParent(nullptr);
    panel->SetParentWindow(window);
    panel->Show();
    Pump();
  }

  static void Pump() { Platform::ProcessMessages(); }
  void Advance(uint64_t milliseconds) {
    Backend->AdvanceClock(milliseconds);
    Pump();
  }
  static Platform::TPoint Middle(const TControl* control) {
    return control->ClientToScreen({control->Width() / 2, control->Height() / 2});
  }
  void MoveTo(Platform::TPoint screen) {
    Backend->InjectMouseMove(screen);
    Pump();
  }
  void Click(Platform::TPoint screen, Platform::TPointerButton button = Platform::pbLeft) {
    Backend->InjectClick(button, screen);
    Pump();
  }
  // A vertical drag on the control: pressed at its middle, `steps` moves of `dy` pixels, let go.
  void Drag(const TControl* control, int32_t dy, int32_t steps) {
    Backend->InjectMouseDown(Platform::pbLeft, Middle(control));
    Pump();
    for (int32_t step = 0; step < steps; ++step) {
      const Platform::TPoint at = Platform::CursorPosition();
      MoveTo({at.X, at.Y + dy});
    }
    Backend->InjectMouseUp(Platform::pbLeft, Platform::CursorPosition());
    Pump();
  }
  // The pointer off every editor and the clock run on until animations end.
  void Settle() {
    MoveTo({0, 0});
    Advance(SettleMilliseconds);
  }
  // The drag of the "Dragged" pictures, settled.
  void DragAmountKnob(TTestPlug& plug) {
    Drag(plug.Form()->AmountWheel, -DragStep, DragSteps);
    Settle();
  }

  // The panel as the editor picture paints it, opaque.
  static TDecodedImage EditorPicture(const TTestPlug& plug) {
    TWPControlForm& panel = *plug.Form()->SynthPanel;
    TDIB dib(panel.Width(), panel.Height());
    PaintControlImage(panel, dib, 0, 0);
    return testcommon::OpaquePictureOf(dib);
  }

  supporttest::TSettingsFile Settings;
  std::vector<std::unique_ptr<TEditorHostRecorder>> Hosts;
  std::vector<TPlugPtr> Plugs;
};

}  // namespace plugintest

#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/Geometry.h"
#include "platform/vcl/Component.h"
#include "src/plugin/TestPlug.h"
#include "tests/platform/PlatformFixture.h"
#include "tests/support/SettingsFile.h"

namespace plugintest {

// A host object in the layout the plug-in reads: it writes down every message, hint and parameter change
// it gets, and answers message 46 with its main window.
struct THostRecorder : TPlugHost {
  struct TDispatch {
    int32_t Id;
    int64_t Index;
    int64_t Value;
    friend bool operator==(const TDispatch&, const TDispatch&) = default;
  };

  explicit THostRecorder(intptr_t mainWindow = 0);

  intptr_t MainWindow;
  std::vector<TDispatch> Dispatches;
  std::vector<std::string> Hints;

  // The ids of the messages since the last call, then none.
  std::vector<int32_t> TakeMessageIds();
  std::vector<std::string> TakeHints();
};

struct TPlugDeleter {
  void operator()(TTestPlug* plug) const { plug->Operations->DestroyInstance(plug); }
};
using TPlugPtr = std::unique_ptr<TTestPlug, TPlugDeleter>;

// A headless platform with the plug-in's units and the control framework and popup menus started, a
// settings store of the test's own, and two windows of the host program: its main window and a window
// for an editor (at (100, 100), 500 x 200, filled with HostPixel).
class TEditorHostFixture : public platformtest::TPlatformFixture {
 protected:
  static constexpr uint32_t HostPixel = 0xFF202020;

  TEditorHostFixture();
  ~TEditorHostFixture() override;

  TPlugPtr Create(THostRecorder& host, int64_t tag = 7);
  // A further window of the host program, filled with HostPixel.
  Platform::TWindowHandle MakeHostWindow(const Platform::TRect& screenRect);
  // Message 0 with the window (0 hides the editor).
  static int64_t ShowEditor(TTestPlug& plug, intptr_t window) {
    return plug.Operations->HandleMessage(&plug, pmEditor, 0, window);
  }
  static int64_t SendMessage(TTestPlug& plug, int32_t id, int64_t index, int64_t value) {
    return plug.Operations->HandleMessage(&plug, id, index, value);
  }
  // Delivers what is waiting; then the next display frame, with the animation timer's callbacks.
  static void Pump();
  void NextFrame();
  // The pointer moved to a screen point, the move and a frame delivered.
  void MoveMouseTo(Platform::TPoint screen);

  supporttest::TSettingsFile Settings;
  TOwned<TComponent> Owner;
  Platform::TWindowHandle MainWindow = 0;
  Platform::TWindowHandle HostWindow = 0;
};

}  // namespace plugintest

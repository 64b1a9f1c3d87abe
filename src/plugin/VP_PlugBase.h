#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Classes.h"
#include "platform/vcl/WinControl.h"
#include "src/plugin/PlugHelper.h"
#include "src/plugin/VP_PlugClass.h"
#include "src/support/AudioRenderer.h"

class TVantorPlugBase;

// The table of a plug-in built on TVantorPlugBase: the host's slots 0 to 19, then the base's own.
struct TVantorPlugBaseOperations {
  TVantorPlugOperations Host;
  void (*SendHint)(TVantorPlugBase* self, const std::u16string& text);
  std::u16string (*LongNamePath)(TVantorPlugBase* self);
  void (*EditorIdle)(TVantorPlugBase* self);
};

static_assert(offsetof(TVantorPlugBaseOperations, SendHint) == 20 * sizeof(void*));
static_assert(offsetof(TVantorPlugBaseOperations, EditorIdle) == 22 * sizeof(void*));

// Connects one plug-in instance to its host, to the application object and to the editor machinery.
// The fields continue the host's record at byte 168, so the class carries no C++ virtual table: the
// operation table at byte 0 is its dispatch.
class TVantorPlugBase : public TVantorPlug {
 public:
  TPlugHost* Host;
  // The editor form, a component: freed through the class library, so its destruction steps run.
  TOwned<TComponent> EditorForm;
  std::unique_ptr<TAudioRenderer> SampleRateHolder;

  int64_t HostDispatch(int32_t id, int64_t index, int64_t value) const;

  void SendHint(const std::u16string& text) { BaseOperations().SendHint(this, text); }
  std::u16string LongNamePath() { return BaseOperations().LongNamePath(this); }
  void EditorIdle() { BaseOperations().EditorIdle(this); }

  // The plug-in's part of message 0, after the base's: the panel leaves any parent control and goes into
  // the host's window and is shown (window not 0), or goes onto the form's own window, where nobody sees
  // it (window 0); EditorHandle := the panel's window. A window the panel cannot go into leaves the editor
  // hidden, as after message 0 with 0, and the failure goes on to the caller.
  void PlaceEditorPanel(TWinControl& panel, TWinControl& form, intptr_t window);

  // The base's bodies of its own slots, for the tables of the plug-ins built on it.
  static void SendHintToHost(TVantorPlugBase* self, const std::u16string& text);
  static std::u16string LongNameWithSeparator(TVantorPlugBase* self);
  static void IgnoreEditorIdle(TVantorPlugBase* self);

 protected:
  TVantorPlugBase(const TVantorPlugBaseOperations& operations, int64_t tag, TPlugHost* host);
  ~TVantorPlugBase();

  // The base's part of HandleMessage; a non-zero result ends the message there. Message 0 keeps the lists
  // of shown editors and the per-frame callbacks (the plug-in moves its panel with PlaceEditorPanel), 23
  // is a key for the open popup menu, 35 paints the editor's picture into the host's record.
  int64_t HandleBaseMessage(int32_t id, int64_t index, int64_t value);

 private:
  // The panel onto the form's own window.
  void ParkEditorPanel(TWinControl& panel, TWinControl& form);
  const TVantorPlugBaseOperations& BaseOperations() const {
    return *reinterpret_cast<const TVantorPlugBaseOperations*>(Operations);
  }
};

namespace VP_PlugBase {
void Initialization();
void Finalization();
}  // namespace VP_PlugBase

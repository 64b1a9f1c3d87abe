#pragma once

#include <cstdint>
#include <vector>

#include "platform/vcl/Classes.h"

class TControl;
class TVantorPlugBase;

// The process-wide helper: the live instances, the instances whose editor is shown, and the hooks of the
// application object that all of them share. Everything here runs on the thread that owns the windows.
class TPlugHelper {
 public:
  TPlugHelper() = default;
  // Nothing of the helper may stay on the animation timer or the application object once it is gone.
  ~TPlugHelper();
  TPlugHelper(const TPlugHelper&) = delete;
  TPlugHelper& operator=(const TPlugHelper&) = delete;

  // The host's main window (the reply of its message 46), which the platform's main-form question gets.
  intptr_t MainWindowHandle = 0;
  // In creation order.
  std::vector<TVantorPlugBase*> Instances;
  // In the order the editors were shown.
  std::vector<TVantorPlugBase*> ShownEditors;

  // The instance's editor went into a host window: the hint poll runs while any editor is shown, and the
  // instance's EditorIdle runs every frame (from the next one on).
  void EditorShown(TVantorPlugBase* instance);
  // The instance's editor left the host: its EditorIdle stops, and the hint poll with the last editor.
  void EditorHidden(TVantorPlugBase* instance);
  // The instance is going: out of both lists, its EditorIdle off the timer, and the hint poll with it when
  // it was the last shown editor.
  void Forget(TVantorPlugBase* instance);

  // One frame of the hint poll: unless a control holds the mouse, the control under the cursor (disabled
  // ones too) becomes the application's hint control and its hint the application's hint, whose change
  // raises the application's hint event.
  void PollHint();
  // The application's hint event: the long hint goes to the instance whose editor shows the hint control.
  void RouteHint(TObject* sender);
  // The application's idle event: host message 59 through the oldest instance.
  void ApplicationIdle(TObject* sender, bool& done);
  // The application's main-form question: popup windows of the plug-in are owned by the host's window.
  void GetMainFormHandle(intptr_t& handle);

 private:
  // The shown instance whose editor holds the control, searched from the last shown; the first shown when
  // none does or there is no control. Only while an editor is shown.
  TVantorPlugBase* HintTarget(const TControl* control) const;
};

// Exists from the start-up of the plug-in base's unit to its finalisation.
TPlugHelper& PlugHelper();

namespace PlugHelperLifetime {
void Create();
void Free();
}  // namespace PlugHelperLifetime

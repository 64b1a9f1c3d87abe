/*
 * Tracks the process's plug-in instances and shown editors, and hooks them to the shared animation
 * timer and the application's events. While an editor is shown, each frame PollHint sets the
 * application's hint from the control under the cursor; the resulting hint event comes back
 * through RouteHint, which picks one instance and sends it the long hint. The lists hold plain
 * pointers, so an instance has to be taken out with Forget before it is destroyed.
 */
#include "src/plugin/PlugHelper.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Cursor.h"
#include "platform/core/Windows.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/WinControl.h"
#include "src/graphics/FontCacheLibrary.h"
#include "src/plugin/VP_PlugBase.h"
#include "src/plugin/VP_PlugProtocol.h"

namespace {

// Owned by the plug-in base's unit from start-up to finalisation; a plain pointer, so no static destructor
// races the finalisation at unload.
TPlugHelper* Helper = nullptr;

// An instance that is not in the list leaves it as it is.
void Remove(std::vector<TVantorPlugBase*>& list, TVantorPlugBase* instance) { std::erase(list, instance); }

bool Contains(const std::vector<TVantorPlugBase*>& list, const TVantorPlugBase* instance) {
  return std::find(list.begin(), list.end(), instance) != list.end();
}

// The shared animation timer's per-frame callbacks; registering one twice keeps one.
void AddFrameCallback(void* object, TAnimCallback callback) {
  TAnimTimer* timer = FontCacheLibrary::SharedAnimTimer();
  timer->Operations->AddCallback(timer, object, callback);
}

void RemoveFrameCallback(void* object, TAnimCallback callback) {
  TAnimTimer* timer = FontCacheLibrary::SharedAnimTimer();
  timer->Operations->RemoveCallback(timer, object, callback);
}

void RemoveFrameCallbacks(void* object) {
  TAnimTimer* timer = FontCacheLibrary::SharedAnimTimer();
  timer->Operations->RemoveObject(timer, object);
}

// The timer hands back the pointer given at registration as void*, so the cast has to match it:
// the helper here, an instance in EditorIdleTick.
void HintPollTick(void* helper, TAnimTimer*) { static_cast<TPlugHelper*>(helper)->PollHint(); }

void EditorIdleTick(void* instance, TAnimTimer*) { static_cast<TVantorPlugBase*>(instance)->EditorIdle(); }

// Whether `window` is `ancestor` or lies inside it.
bool IsWindowWithin(Platform::TWindowHandle window, Platform::TWindowHandle ancestor) {
  for (; window; window = Platform::WindowParent(window))
    if (window == ancestor) return true;
  return false;
}

// Ownership by the form is tried first; a control with another owner still counts when the window
// showing it lies inside the host's editor window. A handle of 0 means there is no such window to
// search.
bool EditorHolds(const TVantorPlugBase& instance, const TControl& control) {
  const TObject* owner = control.Owner();
  if (owner && owner == instance.EditorForm.get()) return true;
  return instance.EditorHandle != 0 && IsWindowWithin(control.ShowingWindow(), instance.EditorHandle);
}

}  // namespace

TPlugHelper::~TPlugHelper() { RemoveFrameCallbacks(this); }

void TPlugHelper::EditorShown(TVantorPlugBase* instance) {
  // Tested before the push, so only the first editor starts the poll.
  if (ShownEditors.empty()) AddFrameCallback(this, &HintPollTick);
  if (!Contains(ShownEditors, instance)) ShownEditors.push_back(instance);
  AddFrameCallback(instance, &EditorIdleTick);
}

// The list is shortened before it is tested: with two editors shown, hiding one leaves the poll
// running and hiding the other stops it.
void TPlugHelper::EditorHidden(TVantorPlugBase* instance) {
  RemoveFrameCallback(instance, &EditorIdleTick);
  Remove(ShownEditors, instance);
  if (ShownEditors.empty()) RemoveFrameCallback(this, &HintPollTick);
}

void TPlugHelper::Forget(TVantorPlugBase* instance) {
  Remove(Instances, instance);
  if (Contains(ShownEditors, instance)) EditorHidden(instance);
}

void TPlugHelper::PollHint() {
  // During a drag the hint set last stays in place.
  if (GetCaptureControl()) return;
  TControl* control = FindDragTarget(Platform::CursorPosition(), true);
  TApplication& application = Application();
  // The control has to be set before the hint, because the hint's change raises the event in which
  // RouteHint reads the hint control to choose the instance.
  application.SetHintControl(control);
  application.SetHint(control ? control->Hint() : std::u16string());
}

TVantorPlugBase* TPlugHelper::HintTarget(const TControl* control) const {
  if (control) {
    for (auto instance = ShownEditors.rbegin(); instance != ShownEditors.rend(); ++instance)
      if (EditorHolds(**instance, *control)) return *instance;
  }
  // Needs a non-empty list, which RouteHint checks before it calls.
  return ShownEditors.front();
}

void TPlugHelper::RouteHint(TObject*) {
  if (ShownEditors.empty()) return;
  const TApplication& application = Application();
  HintTarget(application.HintControl())->SendHint(GetLongHint(application.Hint()));
}

void TPlugHelper::ApplicationIdle(TObject*, bool&) {
  // One instance speaks for the process, so the host gets a single idle message however many
  // instances live.
  if (!Instances.empty()) Instances.front()->HostDispatch(hmIdle, 0, 0);
}

// Overwrites whatever the caller had in the handle, with 0 until the main window is known.
void TPlugHelper::GetMainFormHandle(intptr_t& handle) { handle = MainWindowHandle; }

TPlugHelper& PlugHelper() {
  assert(Helper && "the plug-in helper lives between the unit's start-up and finalisation");
  return *Helper;
}

namespace PlugHelperLifetime {

void Create() { Helper = new TPlugHelper; }

void Free() {
  delete Helper;
  Helper = nullptr;
}

}  // namespace PlugHelperLifetime

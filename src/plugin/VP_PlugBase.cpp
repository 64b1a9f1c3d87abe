/*
 * Ties a plug-in instance to its host, to the shared application object and to the shared helper
 * that tracks instances and shown editors. Construction announces the instance to the host, enters
 * it in the helper's list and points the application's handlers at the helper; destruction takes
 * it out again before the form goes. Messages about the editor update the helper's lists, while
 * moving the panel is a separate call. Initialization creates the helper and so must run before
 * the first instance is constructed; Finalization must wait until the last is destroyed, because
 * the destructor still uses the helper.
 */
#include "src/plugin/VP_PlugBase.h"

#include "platform/vcl/Forms.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/UnitLifetime.h"
#include "src/menus/MenuNavigation.h"
#include "src/plugin/EditorPicture.h"
#include "src/plugin/VP_PlugProtocol.h"

// The fields must continue the host's record at the offsets hosts and tools read.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(TVantorPlugBase, Host) == 168);
static_assert(offsetof(TVantorPlugBase, EditorForm) == 176);
static_assert(offsetof(TVantorPlugBase, SampleRateHolder) == 184);
static_assert(sizeof(TOwned<TComponent>) == sizeof(void*));
#pragma GCC diagnostic pop

namespace {

constexpr int32_t InitialSampleRate = 44100;

TUnitLifetime UnitLifetime;

// There is one application object, so each new instance replaces these settings and the window
// handle of the latest host stays in force.
void HookApplication(TPlugHelper& helper, const TPlugHost& host) {
  TApplication& application = Application();
  application.MainFormOnTaskBar = true;
  application.OnGetMainFormHandle = TApplication::TGetHandleEvent::Of<&TPlugHelper::GetMainFormHandle>(&helper);
  application.OnHint = TNotifyEvent::Of<&TPlugHelper::RouteHint>(&helper);
  application.Handle = host.AppWindowHandle;
  application.IdleHintTracking = false;
}

}  // namespace

TVantorPlugBase::TVantorPlugBase(const TVantorPlugBaseOperations& operations, int64_t tag, TPlugHost* host)
    : TVantorPlug{&operations.Host, tag, nullptr, 0, {}}, Host(host) {
  // HostDispatch reads Host and HostTag, which the initialiser list has already set. Info is still
  // null and has to be filled before LongNameWithSeparator runs.
  HostDispatch(hmInstanceCreating, 0, 0);
  TPlugHelper& helper = PlugHelper();
  helper.Instances.push_back(this);
  helper.MainWindowHandle = static_cast<intptr_t>(HostDispatch(hmMainWindowHandle, 0, 0));
  HookApplication(helper, *host);
  SampleRateHolder = std::make_unique<TAudioRenderer>(InitialSampleRate);
  HostDispatch(hmInstanceHooked, 0, 0);
  HostDispatch(hmInstanceReady, 0, 0);
}

TVantorPlugBase::~TVantorPlugBase() {
  // A host that destroys an instance with its editor still shown must not leave it in any list.
  PlugHelper().Forget(this);
  SampleRateHolder.reset();
  // Nothing may reach the half-destroyed form through the reference.
  TOwned<TComponent> form = std::move(EditorForm);
  form.reset();
}

int64_t TVantorPlugBase::HostDispatch(int32_t id, int64_t index, int64_t value) const {
  return Host->Operations->HostDispatch(Host, HostTag, id, index, value);
}

int64_t TVantorPlugBase::HandleBaseMessage(int32_t id, int64_t index, int64_t value) {
  switch (id) {
    case pmEditor:
      if (value)
        PlugHelper().EditorShown(this);
      else
        PlugHelper().EditorHidden(this);
      return 0;
    case pmNavigate:
      return HandleNavigationCommand(index, value);
    case pmEditorPicture:
      if (value) PaintEditorPicture(EditorHandle, *reinterpret_cast<TEditorPictureRecord*>(value));
      return 0;
    default:
      return 0;
  }
}

void TVantorPlugBase::PlaceEditorPanel(TWinControl& panel, TWinControl& form, intptr_t window) {
  // Any parent control is left first, so that the window set below becomes the panel's parent.
  panel.SetParent(nullptr);
  if (!window) return ParkEditorPanel(panel, form);
  try {
    panel.SetParentWindow(window);
    panel.Show();
    EditorHandle = panel.Handle();
  } catch (...) {
    // A window the platform does not know (or one gone already) holds no editor: none is shown.
    PlugHelper().EditorHidden(this);
    // Parking also resets EditorHandle, so it does not keep a value from before the failed move.
    ParkEditorPanel(panel, form);
    throw;
  }
}

void TVantorPlugBase::ParkEditorPanel(TWinControl& panel, TWinControl& form) {
  panel.SetParentWindow(form.Handle());
  EditorHandle = panel.Handle();
}

void TVantorPlugBase::SendHintToHost(TVantorPlugBase* self, const std::u16string& text) {
  // The local string keeps the pointer valid only until the host's call returns.
  const std::string utf8 = UTF8Encode(text);
  self->Host->Operations->HostHint(self->Host, self->HostTag, utf8.c_str());
}

std::u16string TVantorPlugBase::LongNameWithSeparator(TVantorPlugBase* self) {
  return UTF8ToString(self->Info->LongName) + u"\\";
}

void TVantorPlugBase::IgnoreEditorIdle(TVantorPlugBase*) {}

namespace VP_PlugBase {

void Initialization() {
  // The setup runs only when Enter answers true; Finalization pairs with it through Leave.
  if (!UnitLifetime.Enter()) return;
  FormatSettings.DecimalSeparator = u'.';
  // The idle handler below binds to the helper, so the helper has to exist first.
  PlugHelperLifetime::Create();
  Application().OnIdle = TApplication::TIdleEvent::Of<&TPlugHelper::ApplicationIdle>(&PlugHelper());
}

void Finalization() {
  if (!UnitLifetime.Leave()) return;
  TApplication& application = Application();
  application.OnIdle = {};
  application.Handle = 0;
  application.OnGetMainFormHandle = {};
  // The hint event is bound to the helper too, which goes now.
  application.OnHint = {};
  PlugHelperLifetime::Free();
}

}  // namespace VP_PlugBase

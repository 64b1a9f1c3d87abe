#include "src/plugin/VP_PlugBase.h"

#include <algorithm>
#include <cassert>

#include "platform/vcl/Forms.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/UnitLifetime.h"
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
// Owned by the unit from start-up to finalisation; a plain pointer, so no static destructor races the
// finalisation at unload.
TPlugHelper* Helper = nullptr;

void Remove(std::vector<TVantorPlugBase*>& list, TVantorPlugBase* instance) {
  list.erase(std::remove(list.begin(), list.end(), instance), list.end());
}

void HookApplication(TPlugHelper& helper, const TPlugHost& host) {
  TApplication& application = Application();
  application.MainFormOnTaskBar = true;
  application.OnGetMainFormHandle = TApplication::TGetHandleEvent::Of<&TPlugHelper::GetMainFormHandle>(&helper);
  application.Handle = host.AppWindowHandle;
  application.IdleHintTracking = false;
}

}  // namespace

TVantorPlugBase::TVantorPlugBase(const TVantorPlugBaseOperations& operations, int64_t tag, TPlugHost* host)
    : TVantorPlug{&operations.Host, tag, nullptr, 0, {}}, Host(host) {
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

int64_t TVantorPlugBase::HandleBaseMessage(int32_t, int64_t, int64_t) { return 0; }

void TVantorPlugBase::SendHintToHost(TVantorPlugBase* self, const std::u16string& text) {
  const std::string utf8 = UTF8Encode(text);
  self->Host->Operations->HostHint(self->Host, self->HostTag, utf8.c_str());
}

std::u16string TVantorPlugBase::LongNameWithSeparator(TVantorPlugBase* self) {
  return UTF8ToString(self->Info->LongName) + u"\\";
}

void TVantorPlugBase::IgnoreEditorIdle(TVantorPlugBase*) {}

void TPlugHelper::Forget(TVantorPlugBase* instance) {
  Remove(Instances, instance);
  Remove(ShownEditors, instance);
}

void TPlugHelper::ApplicationIdle(TObject*, bool&) {
  if (!Instances.empty()) Instances.front()->HostDispatch(hmIdle, 0, 0);
}

void TPlugHelper::GetMainFormHandle(intptr_t& handle) { handle = MainWindowHandle; }

TPlugHelper& PlugHelper() {
  assert(Helper && "the plug-in helper lives between the unit's start-up and finalisation");
  return *Helper;
}

namespace VP_PlugBase {

void Initialization() {
  if (!UnitLifetime.Enter()) return;
  FormatSettings.DecimalSeparator = u'.';
  Helper = new TPlugHelper;
  Application().OnIdle = TApplication::TIdleEvent::Of<&TPlugHelper::ApplicationIdle>(Helper);
}

void Finalization() {
  if (!UnitLifetime.Leave()) return;
  TApplication& application = Application();
  application.OnIdle = {};
  application.Handle = 0;
  application.OnGetMainFormHandle = {};
  delete Helper;
  Helper = nullptr;
}

}  // namespace VP_PlugBase

#include "host/PlugInstance.h"

#include <cstring>

#include "host/HostError.h"
#include "platform/core/MessageLoop.h"

namespace zorir {
namespace {

// The operations this host calls; an instance lacking one of them is refused at creation, so that no
// later call can jump through a null pointer.
bool HasHostedOperations(const TPlugOperations& table) {
  return table.DestroyInstance && table.HandleMessage && table.Reserved2 && table.ExchangeState && table.GetNameText &&
         table.HandleEvent && table.ParamOperation && table.RenderEffect;
}

// Why an object cannot be hosted, or null when it can.
const char* ObjectProblem(const TPlugObject& object) {
  if (!object.Operations || !HasHostedOperations(*object.Operations))
    return "the plug-in's table of operations is incomplete";
  if (!object.Info) return "the plug-in has no information record";
  return nullptr;
}

constexpr size_t NameBufferSize = 256;
// What the name buffer holds before the call: a byte UTF-8 never uses, so that neither a zero of the buffer's
// own nor a byte of a name can pass for the other.
constexpr char NotWritten = '\xFF';

}  // namespace

TPlugInstance::TPlugInstance(TPlugModule& module, THostObject& host, int64_t tag)
    : TPlugInstance(module, static_cast<void*>(&host), tag) {}

TPlugInstance::TPlugInstance(TPlugModule& module, void* hostRecord, int64_t tag) : FModulePath(module.Path()) {
  FObject = static_cast<TPlugObject*>(module.CreateEntry()(hostRecord, tag));
  if (!FObject) throw THostError(FModulePath, "CreatePlugInstance returned no instance");
  if (const char* problem = ObjectProblem(*FObject)) {
    if (FObject->Operations && FObject->Operations->DestroyInstance) FObject->Operations->DestroyInstance(FObject);
    throw THostError(FModulePath, problem);
  }
}

TPlugInstance::~TPlugInstance() { Operations().DestroyInstance(FObject); }

int64_t TPlugInstance::HandleMessage(int32_t id, int64_t index, int64_t value) {
  return Operations().HandleMessage(FObject, id, index, value);
}

int32_t TPlugInstance::ParamOperation(int32_t index, int32_t value, int32_t flags) {
  return Operations().ParamOperation(FObject, index, value, flags);
}

void TPlugInstance::Render(const float* source, float* dest, uint32_t frames) {
  Operations().RenderEffect(FObject, source, dest, frames);
}

void TPlugInstance::ExchangeState(Platform::IStream* stream, bool save) {
  Operations().ExchangeState(FObject, stream, save ? 1 : 0);
}

int64_t TPlugInstance::HandleEvent(int32_t id, int32_t value) { return Operations().HandleEvent(FObject, id, value); }

void TPlugInstance::Reserved2() { Operations().Reserved2(FObject); }

void TPlugInstance::GetNameText(int32_t section, int32_t index, int64_t value, char* buffer) {
  Operations().GetNameText(FObject, section, index, value, buffer);
}

std::string TPlugInstance::NameText(int32_t index) {
  char buffer[NameBufferSize];
  std::memset(buffer, NotWritten, sizeof buffer);
  GetNameText(0, index, 0, buffer);
  if (buffer[0] == NotWritten) return {};
  const auto* end = static_cast<const char*>(std::memchr(buffer, '\0', sizeof buffer));
  if (!end)
    throw THostError(FModulePath, "the name of parameter " + std::to_string(index) + " has no terminating zero");
  return std::string(buffer, static_cast<size_t>(end - buffer));
}

void RunIdle() { Platform::ProcessMessages(); }

}  // namespace zorir

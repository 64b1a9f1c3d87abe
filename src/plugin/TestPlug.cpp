#include "src/plugin/TestPlug.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/vcl/Controls.h"
#include "platform/vcl/SysUtils.h"
#include "src/support/BoundaryGuard.h"
#include "src/support/StreamIO.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(TTestPlug, ParamValues) == 192);
static_assert(offsetof(TTestPlug, FrequencyHz) == 200);
static_assert(offsetof(TTestPlug, Amount) == 204);
static_assert(offsetof(TTestPlug, Gain) == 208);
static_assert(offsetof(TTestPlug, Filter) == 212);
#pragma GCC diagnostic pop

namespace {

const TPlugInfo PlugInfo = {
    PlugInterfaceVersion, "Vantor Zuri Zorir", "Zuri Zorir", ifBit22, ParamCount, {},
};

constexpr int32_t StateVersion = 1;
constexpr int32_t AmountBars = 19;

TTestPlug* AsTestPlug(TVantorPlug* self) noexcept { return static_cast<TTestPlug*>(self); }

// A parameter operation that fails answers the value it was given, as one for an unknown index does.
int32_t ValueUnchanged(int32_t, int32_t value, int32_t) { return value; }

template <auto Member, auto Neutral = nullptr>
constexpr auto PlugSlot = GuardedSlot<Member, &AsTestPlug, Neutral>;

constexpr TVantorPlugOperations HostOperations = {
    .DestroyInstance = PlugSlot<&TTestPlug::DestroyInstance>,
    .HandleMessage = PlugSlot<&TTestPlug::HandleMessage>,
    .Reserved2 = PlugSlot<&TTestPlug::Reserved2>,
    .ExchangeState = PlugSlot<&TTestPlug::ExchangeState>,
    .GetNameText = PlugSlot<&TTestPlug::GetNameText>,
    .HandleEvent = PlugSlot<&TTestPlug::HandleEvent>,
    .ParamOperation = PlugSlot<&TTestPlug::ParamOperation, &ValueUnchanged>,
    .RenderEffect = PlugSlot<&TTestPlug::RenderEffect>,
    .Undeclared = UndeclaredOperations(),
};

const TVantorPlugBaseOperations TestPlugOperations = {
    .Host = HostOperations,
    .SendHint = &TVantorPlugBase::SendHintToHost,
    .LongNamePath = &TVantorPlugBase::LongNameWithSeparator,
    .EditorIdle = &TVantorPlugBase::IgnoreEditorIdle,
};

}  // namespace

TTestPlug* TTestPlug::Create(TPlugHost* host, int64_t tag) {
  // The host owns the instance from here until it calls DestroyInstance.
  return new TTestPlug(host, tag);
}

TTestPlug::TTestPlug(TPlugHost* host, int64_t tag)
    : TVantorPlugBase(TestPlugOperations, tag, host), Filter{}, Selectors(DesignedParamSelectors()) {
  Info = &PlugInfo;
  for (int32_t index = 0; index < ParamCount; ++index) ParamValues[index] = Selectors[index].Value;
  ApplyParamValues();
  Filter.State = {};
  HostDispatch(hmInstanceCreated, 0, 1);
}

// The host's table is the only owner of an instance: it ends the instance through this slot.
void TTestPlug::DestroyInstance() { delete this; }

int64_t TTestPlug::HandleMessage(int32_t id, int64_t index, int64_t value) {
  if (const int64_t result = HandleBaseMessage(id, index, value)) return result;
  // The coefficients keep the old rate until the next frequency update; a rate of 0 or less is ignored
  // (the holder keeps its rate).
  if (id == pmSampleRate) SampleRateHolder->SetSampleRate(static_cast<int32_t>(value));
  return 0;
}

void TTestPlug::GetNameText(int32_t section, int32_t index, int64_t, char* buffer) const {
  if (section != 0 || index < 0 || index >= ParamCount || !buffer) return;
  const std::string name = UTF8Encode(GetLongHint(Selectors[index].Hint));
  std::memcpy(buffer, name.c_str(), name.size() + 1);
}

int32_t TTestPlug::ParamOperation(int32_t index, int32_t value, int32_t flags) {
  if (index < 0 || index >= ParamCount) return value;
  TParamSelector& selector = Selectors[index];
  if (flags & pfExternalScale) {
    const double span = static_cast<double>(selector.Max) - selector.Min;
    value = static_cast<int32_t>(std::nearbyint(value / static_cast<double>(ExternalScaleMax) * span)) + selector.Min;
  }
  if (flags & pfStore) {
    ParamValues[index] = value;
    UpdateSound(index, static_cast<float>((static_cast<double>(value) - selector.Min) * selector.RangeScale()));
  } else if (flags & pfRead) {
    value = ParamValues[index];
  }
  if (flags & pfUpdateControl) selector.SetValueEx(value);
  if (flags & pfHint) SendHint(DisplayText(index));
  return value;
}

void TTestPlug::UpdateSound(int32_t index, float x) {
  if (index == 0) {
    FrequencyHz = BassFrequencyHz(x);
    const TBassCoefficients coefficients = BassCoefficients(FrequencyHz, SampleRateHolder->SampleRate());
    Filter.C1.store(coefficients.C1, std::memory_order_relaxed);
    Filter.C2.store(coefficients.C2, std::memory_order_relaxed);
  } else {
    Amount = x;
    Gain.store(BassGain(x), std::memory_order_relaxed);
  }
}

// Runs each stored value through the parameter operation, so that the sound and the controls follow it
// without the host being told.
void TTestPlug::ApplyParamValues() {
  for (int32_t index = 0; index < ParamCount; ++index) {
    const int32_t value = ParamOperation(index, 0, pfRead);
    ParamOperation(index, value, pfStore | pfUpdateControl);
  }
}

std::u16string TTestPlug::DisplayText(int32_t index) const {
  if (index == 0) return UTF8ToString(std::to_string(FrequencyHz)) + u" Hz";
  // A stored value beyond the control's range still shows a full bar, not millions of characters.
  const float bars =
      std::clamp(std::nearbyint(Amount * static_cast<float>(AmountBars)), 0.0f, static_cast<float>(AmountBars));
  return u"Amount: " + std::u16string(static_cast<size_t>(bars), u'|');
}

void TTestPlug::RenderEffect(const float* source, float* dest, uint32_t frames) noexcept {
  RenderBassBoost(Filter, Gain.load(std::memory_order_relaxed), source, dest, frames);
}

void TTestPlug::ExchangeState(Platform::IStream* stream, int32_t save) {
  if (!stream || !stream->Operations) return;
  if (save)
    SaveState(stream);
  else
    LoadState(stream);
}

// As the stream contract has it: both pieces go out with no count asked for, whatever the stream answers.
void TTestPlug::SaveState(Platform::IStream* stream) const {
  const int32_t version = StateVersion;
  stream->Operations->Write(stream, &version, sizeof version, nullptr);
  stream->Operations->Write(stream, ParamValues, sizeof ParamValues, nullptr);
}

// A state of a later version is left alone; so is one the stream cannot deliver whole, rather than taking
// whatever part of it arrived.
void TTestPlug::LoadState(Platform::IStream* stream) {
  int32_t version = 0;
  if (!ReadStreamFully(stream, &version, sizeof version) || version > StateVersion) return;
  int32_t values[ParamCount];
  if (!ReadStreamFully(stream, values, sizeof values)) return;
  std::memcpy(ParamValues, values, sizeof values);
  ApplyParamValues();
}

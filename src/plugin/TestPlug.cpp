#include "src/plugin/TestPlug.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/vcl/Controls.h"
#include "platform/vcl/SysUtils.h"
#include "src/graphics/FontCacheLibrary.h"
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
    : TVantorPlugBase(TestPlugOperations, tag, host), ParamValues{}, Filter{} {
  Info = &PlugInfo;
  CreateEditorForm();
  for (int32_t index = 0; index < ParamCount; ++index) {
    if (const TCustomSelector* selector = Selector(index)) ParamValues[index] = selector->Value();
  }
  ApplyParamValues();
  Filter.State = {};
  HostDispatch(hmInstanceCreated, 0, 1);
}

// Hidden and without an owner: the instance frees it. Creating the first form makes the shared resource
// module as well.
void TTestPlug::CreateEditorForm() {
  TOwned<TSynthEditorForm> form = NewRootComponent<TSynthEditorForm>();
  form->Plug = this;
  EditorForm = std::move(form);
}

// The host's table is the only owner of an instance: it ends the instance through this slot. No frame of
// the animation timer may reach the instance once it starts to go.
void TTestPlug::DestroyInstance() {
  TAnimTimer* timer = FontCacheLibrary::SharedAnimTimer();
  timer->Operations->RemoveObject(timer, this);
  delete this;
}

TCustomSelector* TTestPlug::Selector(int32_t index) const {
  const TSynthEditorForm* form = Form();
  return form && index >= 0 && index < SelectorCount ? form->Selectors[index] : nullptr;
}

int64_t TTestPlug::HandleMessage(int32_t id, int64_t index, int64_t value) {
  if (const int64_t result = HandleBaseMessage(id, index, value)) return result;
  if (id == pmEditor && Form()) PlaceEditorPanel(*Form()->SynthPanel, *Form(), value);
  // The coefficients keep the old rate until the next frequency update; a rate of 0 or less is ignored
  // (the holder keeps its rate).
  if (id == pmSampleRate) SampleRateHolder->SetSampleRate(static_cast<int32_t>(value));
  return 0;
}

void TTestPlug::GetNameText(int32_t section, int32_t index, int64_t, char* buffer) const {
  if (section != 0 || index < 0 || index >= ParamCount || !buffer) return;
  const TCustomSelector* selector = Selector(index);
  if (!selector) return;
  const std::string name = UTF8Encode(GetLongHint(selector->Hint()));
  std::memcpy(buffer, name.c_str(), name.size() + 1);
}

// A parameter without a control has the empty range 0..0: its values map to 0 and nothing is moved.
int32_t TTestPlug::ParamOperation(int32_t index, int32_t value, int32_t flags) {
  if (index < 0 || index >= ParamCount) return value;
  const TCustomSelector* selector = Selector(index);
  if (flags & pfExternalScale) value = ToControlRange(index, value);
  if (flags & pfStore) {
    ParamValues[index] = value;
    const double min = selector ? selector->Min() : 0;
    const double rangeScale = selector ? selector->RangeScale() : 0;
    UpdateSound(index, static_cast<float>((static_cast<double>(value) - min) * rangeScale));
  } else if (flags & pfRead) {
    value = ParamValues[index];
  }
  if (flags & pfUpdateControl) UpdateDisplay(index, value);
  if (flags & pfHint) SendHint(DisplayText(index));
  return value;
}

int32_t TTestPlug::ToControlRange(int32_t index, int32_t external) const {
  const TCustomSelector* selector = Selector(index);
  const int32_t min = selector ? selector->Min() : 0;
  const double span = selector ? static_cast<double>(selector->Max()) - min : 0;
  return static_cast<int32_t>(std::nearbyint(external / static_cast<double>(ExternalScaleMax) * span)) + min;
}

// The control moves without notification, so nothing echoes back to the host; then what shows the value
// beside it: the read-out for the frequency, the level bar for the amount.
void TTestPlug::UpdateDisplay(int32_t index, int32_t value) {
  TCustomSelector* selector = Selector(index);
  if (!selector) return;
  selector->SetValueEx(value, false);
  const TSynthEditorForm& form = *Form();
  if (index == 0) {
    if (form.FreqValueLabel) form.FreqValueLabel->SetCaption(DisplayText(0));
  } else if (form.AmountSlider) {
    form.AmountSlider->SetValueEx(value, false);
  }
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

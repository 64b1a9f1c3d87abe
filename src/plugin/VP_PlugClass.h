#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/core/ComStream.h"

// The records a host reads and the table of operations it calls, in the binary layout it knows them by.
// Every operation takes the plug-in object first; integers keep their documented widths.

#pragma pack(push, 1)
struct TPlugInfo {
  int32_t InterfaceVersion;
  const char* LongName;
  const char* ShortName;
  uint32_t Flags;
  int32_t ParamCount;
  uint8_t Reserved[132];
};
#pragma pack(pop)

static_assert(sizeof(TPlugInfo) == 160);
static_assert(offsetof(TPlugInfo, LongName) == 4);
static_assert(offsetof(TPlugInfo, ShortName) == 12);
static_assert(offsetof(TPlugInfo, Flags) == 20);
static_assert(offsetof(TPlugInfo, ParamCount) == 24);

// The host object a host passes to CreatePlugInstance. The plug-in reads only these two words.
struct TPlugHost;

struct TPlugHostOperations {
  int64_t (*HostDispatch)(TPlugHost* host, int64_t tag, int32_t id, int64_t index, int64_t value);
  void (*ParamChanged)(TPlugHost* host, int64_t tag, int32_t index, int32_t value);
  void (*HostHint)(TPlugHost* host, int64_t tag, const char* utf8);
};

struct TPlugHost {
  const TPlugHostOperations* Operations;
  uint8_t HostPrivate[8];
  intptr_t AppWindowHandle;
};

static_assert(offsetof(TPlugHost, AppWindowHandle) == 16);

struct TVantorPlug;

// Slots 8 to 19 are declared by the interface and have no meaning for an effect; the host may call them
// all the same, so each answers 0.
using TUndeclaredOperation = int64_t (*)(TVantorPlug* self);
constexpr size_t UndeclaredSlotCount = 12;

int64_t UndeclaredOperation(TVantorPlug* self) noexcept;

struct TVantorPlugOperations {
  void (*DestroyInstance)(TVantorPlug* self);
  int64_t (*HandleMessage)(TVantorPlug* self, int32_t id, int64_t index, int64_t value);
  void (*Reserved2)(TVantorPlug* self);
  void (*ExchangeState)(TVantorPlug* self, Platform::IStream* stream, int32_t save);
  void (*GetNameText)(TVantorPlug* self, int32_t section, int32_t index, int64_t value, char* buffer);
  int64_t (*HandleEvent)(TVantorPlug* self, int32_t eventId, int32_t eventValue);
  int32_t (*ParamOperation)(TVantorPlug* self, int32_t index, int32_t value, int32_t flags);
  void (*RenderEffect)(TVantorPlug* self, const float* source, float* dest, uint32_t frames);
  std::array<TUndeclaredOperation, UndeclaredSlotCount> Undeclared;
};

static_assert(sizeof(TVantorPlugOperations) == 20 * sizeof(void*));
static_assert(offsetof(TVantorPlugOperations, RenderEffect) == 7 * sizeof(void*));

constexpr std::array<TUndeclaredOperation, UndeclaredSlotCount> UndeclaredOperations() {
  std::array<TUndeclaredOperation, UndeclaredSlotCount> slots{};
  slots.fill(&UndeclaredOperation);
  return slots;
}

// What the host sees of every plug-in object.
struct TVantorPlug {
  const TVantorPlugOperations* Operations;
  int64_t HostTag;
  const TPlugInfo* Info;
  intptr_t EditorHandle;
  uint8_t Unused[136];
};

static_assert(sizeof(TVantorPlug) == 168);
static_assert(offsetof(TVantorPlug, HostTag) == 8);
static_assert(offsetof(TVantorPlug, Info) == 16);
static_assert(offsetof(TVantorPlug, EditorHandle) == 24);

#pragma once

// The records a host exchanges with the plug-in library, declared from the host's side. The plug-in keeps
// its own declaration; the two meet only in memory, so every offset is pinned here and anything that
// drifts on either side shows up as soon as the host talks to the real library.

#include <cstddef>
#include <cstdint>

#include "platform/core/ComStream.h"

namespace zorir {

#pragma pack(push, 1)
// Static description of the plug-in, shared by all its instances.
struct TPlugInfo {
  int32_t Version;
  const char* LongName;
  const char* ShortName;
  uint32_t Flags;
  int32_t ParamCount;
  uint8_t Reserved[132];
};
#pragma pack(pop)

static_assert(offsetof(TPlugInfo, Version) == 0);
static_assert(offsetof(TPlugInfo, LongName) == 4);
static_assert(offsetof(TPlugInfo, ShortName) == 12);
static_assert(offsetof(TPlugInfo, Flags) == 20);
static_assert(offsetof(TPlugInfo, ParamCount) == 24);
static_assert(offsetof(TPlugInfo, Reserved) == 28);
static_assert(sizeof(TPlugInfo) == 160);

struct TPlugObject;

// Slots in their fixed order; each operation takes the plug-in object first.
struct TPlugOperations {
  void (*DestroyInstance)(TPlugObject* self);
  int64_t (*HandleMessage)(TPlugObject* self, int32_t id, int64_t index, int64_t value);
  void (*Reserved2)(TPlugObject* self);
  void (*ExchangeState)(TPlugObject* self, Platform::IStream* stream, int32_t save);
  void (*GetNameText)(TPlugObject* self, int32_t section, int32_t index, int64_t value, char* buffer);
  int64_t (*HandleEvent)(TPlugObject* self, int32_t id, int32_t value);
  int32_t (*ParamOperation)(TPlugObject* self, int32_t index, int32_t value, int32_t flags);
  void (*RenderEffect)(TPlugObject* self, const float* source, float* dest, uint32_t frames);
  // Slots 8 to 19: part of the table, never called by this host.
  void (*Unused[12])(TPlugObject* self);
};

static_assert(offsetof(TPlugOperations, DestroyInstance) == 0 * sizeof(void*));
static_assert(offsetof(TPlugOperations, HandleMessage) == 1 * sizeof(void*));
static_assert(offsetof(TPlugOperations, Reserved2) == 2 * sizeof(void*));
static_assert(offsetof(TPlugOperations, ExchangeState) == 3 * sizeof(void*));
static_assert(offsetof(TPlugOperations, GetNameText) == 4 * sizeof(void*));
static_assert(offsetof(TPlugOperations, HandleEvent) == 5 * sizeof(void*));
static_assert(offsetof(TPlugOperations, ParamOperation) == 6 * sizeof(void*));
static_assert(offsetof(TPlugOperations, RenderEffect) == 7 * sizeof(void*));
static_assert(sizeof(TPlugOperations) == 20 * sizeof(void*));

// The part of a plug-in object that every host may read. The plug-in's own fields follow it.
struct TPlugObject {
  const TPlugOperations* Operations;
  int64_t HostTag;
  const TPlugInfo* Info;
  intptr_t EditorHandle;
  uint8_t Unused[136];
};

static_assert(offsetof(TPlugObject, Operations) == 0);
static_assert(offsetof(TPlugObject, HostTag) == 8);
static_assert(offsetof(TPlugObject, Info) == 16);
static_assert(offsetof(TPlugObject, EditorHandle) == 24);
static_assert(sizeof(TPlugObject) == 168);

// Where the bass boost keeps, after the record every host reads, what a host may inspect: the fields of its
// object in their documented order.
enum TBassBoostField : size_t {
  ofParamValues = 192,  // two 32-bit raw values, Frequency then Amount
  ofFrequencyHz = 200,  // 32-bit
  ofAmount = 204,       // single, the knob position 0..1
  ofGain = 208,         // single, the factor of the low-passed copy: 0 to 5
  ofC1 = 212,           // single
  ofC2 = 216,           // single
  ofLeftPos = 220,      // doubles from here on
  ofLeftVel = 228,
  ofRightPos = 236,
  ofRightVel = 244,
  ofEnd = 252,
};

// What the plug-in calls back; `host` is the host object it was created with, `tag` its HostTag.
struct THostOperations {
  int64_t (*HostDispatch)(void* host, int64_t tag, int32_t id, int64_t index, int64_t value);
  void (*ParamChanged)(void* host, int64_t tag, int32_t index, int32_t value);
  void (*HostHint)(void* host, int64_t tag, const char* utf8);
};

static_assert(offsetof(THostOperations, HostDispatch) == 0);
static_assert(offsetof(THostOperations, ParamChanged) == 8);
static_assert(offsetof(THostOperations, HostHint) == 16);

// A host's reply to message 18: one entry of a parameter's menu, read by the plug-in during the call.
struct TMenuEntryRecord {
  const char* Caption;
  uint32_t Flags;
};

// Bits of a menu entry's flags.
enum TMenuEntryFlag : uint32_t {
  mfDisabled = 0x01,
  mfChecked = 0x02,
};

static_assert(offsetof(TMenuEntryRecord, Caption) == 0);
static_assert(offsetof(TMenuEntryRecord, Flags) == 8);

// The record of message 35, in which the plug-in draws its editor for the host: at most MaxWidth by
// MaxHeight pixels of blue, green, red bytes, rows bottom-up and 3 × OutWidth bytes apart. The plug-in
// fills OutWidth and OutHeight, and draws nothing when OutWidth is not 0 on entry.
struct TEditorPictureRecord {
  uint8_t* Pixels;
  int32_t MaxWidth;
  int32_t MaxHeight;
  int32_t Unused;
  int32_t OutWidth;
  int32_t OutHeight;
};

static_assert(offsetof(TEditorPictureRecord, Pixels) == 0);
static_assert(offsetof(TEditorPictureRecord, MaxWidth) == 8);
static_assert(offsetof(TEditorPictureRecord, MaxHeight) == 12);
static_assert(offsetof(TEditorPictureRecord, OutWidth) == 20);
static_assert(offsetof(TEditorPictureRecord, OutHeight) == 24);

// The library's one entry of its own.
using TCreatePlugInstance = void* (*)(void* host, int64_t tag);
constexpr const char* CreatePlugInstanceName = "CreatePlugInstance";

// The numbers both sides of the boundary agree on, named as the plug-in names them, so that a reader finds
// the same name on either side.

// Messages a plug-in sends through HostDispatch.
enum THostMessage : int32_t {
  hmMenuEntryChosen = 0,  // index: the parameter, value: the entry the user chose
  hmInstanceCreating = 13,
  hmMenuEntry = 18,  // index: the parameter, value: the entry number; the reply points to a TMenuEntryRecord or is 0
  hmInstanceReady = 29,
  hmInstanceCreated = 33,   // value 1, once the parameters are initialised
  hmMainWindowHandle = 46,  // the reply is the host's main window
  hmIdle = 59,
  hmInstanceHooked = 71,
};

// Messages a host sends through HandleMessage.
enum TPlugMessage : int32_t {
  pmEditor = 0,          // value: the window to show the editor in, or 0 to hide it
  pmSampleRate = 4,      // value: the rate in hertz, 32 bits wide
  pmNavigate = 23,       // index: the navigation command, value: its direction
  pmEditorPicture = 35,  // value: the address of the picture record the plug-in fills
};

// Bits of ParamOperation's flags.
enum TParamFlag : int32_t {
  pfStore = 0x01,
  pfRead = 0x02,  // only when pfStore is clear
  pfHint = 0x04,
  pfUpdateControl = 0x10,
  pfExternalScale = 0x20,  // the value runs from 0 to ExternalScaleMax and is mapped into the control's range
};

constexpr int32_t ExternalScaleMax = 65536;

// The information record's version and the flag bit the bass boost announces (bit 22).
constexpr int32_t PlugInterfaceVersion = 1;

enum TPlugInfoFlag : uint32_t {
  ifBit22 = 0x400000,
};

}  // namespace zorir

#pragma once

#include <cstdint>

// The numbers both sides of the host boundary agree on, named as the plug-in knows them. A host declares the
// same values under the same names in its own header; the two meet only in the calls.

// Messages the plug-in sends through the host's HostDispatch.
enum THostMessage : int32_t {
  hmMenuEntryChosen = 0,  // index: the parameter, value: the entry the user chose
  hmInstanceCreating = 13,
  hmMenuEntry = 18,  // index: the parameter, value: the entry number; the reply points to the entry or is null
  hmInstanceReady = 29,
  hmInstanceCreated = 33,   // value 1, once the parameters are initialised
  hmMainWindowHandle = 46,  // the reply is the window handle that the platform's main form answers with
  hmIdle = 59,
  hmInstanceHooked = 71,
};

// Messages the host sends through the plug-in's HandleMessage.
enum TPlugMessage : int32_t {
  pmEditor = 0,          // value: the window to show the editor in, or 0 to hide it
  pmSampleRate = 4,      // value: the rate in hertz, 32 bits wide
  pmNavigate = 23,       // index: the navigation command, value: its direction
  pmEditorPicture = 35,  // value: the address of the picture record the plug-in fills
};

// Bits of ParamOperation's flags, applied in this order: scale, store (or read), update the control, hint.
enum TParamFlag : int32_t {
  pfStore = 0x01,
  pfRead = 0x02,  // only when pfStore is clear
  pfHint = 0x04,
  pfUpdateControl = 0x10,
  pfExternalScale = 0x20,  // the value runs from 0 to ExternalScaleMax and is mapped into the control's range
};

constexpr int32_t ExternalScaleMax = 65536;

// The information record: its version and the flags this plug-in announces (bit 22, whose meaning is the
// host's).
constexpr int32_t PlugInterfaceVersion = 1;

enum TPlugInfoFlag : uint32_t {
  ifBit22 = 0x400000,
};

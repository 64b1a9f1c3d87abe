#pragma once

#include <cstdint>

#include "platform/core/Messages.h"

// Notifications the class library sends between controls. Each is a message, so that a control class
// overrides its handler to change what happens.
enum TControlMessage : uint32_t {
  cmBase = 0xB000,
  cmEnabledChanged = cmBase + 1,       // the control's Enabled changed
  cmVisibleChanged = cmBase + 2,       // WParam: the new Visible
  cmColorChanged = cmBase + 3,         // the control's own Color changed
  cmFontChanged = cmBase + 4,          // the control's own Font changed
  cmCursorChanged = cmBase + 5,        // the control's Cursor changed
  cmTextChanged = cmBase + 6,          // the control's Text (caption) changed
  cmMouseEnter = cmBase + 7,           // LParam: 0 to the control the mouse entered, the control to its parents
  cmMouseLeave = cmBase + 8,           // as cmMouseEnter, for the control the mouse left
  cmHitTest = cmBase + 9,              // LParam: a packed point in the control's coordinates; Result 0: not hit
  cmParentColorChanged = cmBase + 10,  // WParam non-zero: LParam is the colour to take; else the parent's
  cmParentFontChanged = cmBase + 11,   // WParam non-zero: LParam is the TFont* to take; else the parent's
  cmShowHintChanged = cmBase + 12,
  cmParentShowHintChanged = cmBase + 13,
  cmControlChange = cmBase + 14,      // WParam: the TControl*; LParam: 1 inserted, 0 removed (before it goes)
  cmControlListChange = cmBase + 15,  // as cmControlChange, sent before the list changes
  cmMouseWheel = cmBase + 16,         // WParam: wheel delta (low 32 bits) and shift state (high); LParam:
                                      // packed screen point; Result 1: handled
  cmGesture = cmBase + 17,            // LParam: const TGestureEventInfo*; Result 1: handled
  cmDialogKey = cmBase + 18,          // WParam: key code; Result 1: used
  cmParentTabletOptionsChanged = cmBase + 19,
  cmContextPopup = cmBase + 20,  // LParam: packed point in the control's coordinates; Result 1: handled
  cmWantSpecialKey = cmBase + 23,
  cmCaptureChanged = cmBase + 24,  // to the control that lost the capture; LParam: the new holder or 0
};

// The platform's key messages, reflected before they are delivered (TApplication::ReflectKeyMessage): each
// posted key message is first sent as its reflected message, with its own parameters, to the window of the
// control that holds the mouse capture, else to the window of the nearest control from the window the key
// is for. An answer other than 0 uses the key, which is then not delivered.
enum TReflectedKeyMessage : uint32_t {
  cnKeyDown = 0xBD00,
  cnKeyUp = 0xBD01,
  cnChar = 0xBD02,
  cnDeadChar = 0xBD03,
  cnSysKeyDown = 0xBD04,
  cnSysKeyUp = 0xBD05,
  cnSysChar = 0xBD06,
  cnSysDeadChar = 0xBD07,
  cnUniChar = 0xBD09,
};

// The reflected message of a key message (its character, dead-character and Unicode variants included);
// 0 for any other message.
constexpr uint32_t ReflectedKeyMessage(uint32_t id) {
  switch (id) {
    case Platform::msgKeyDown:
      return cnKeyDown;
    case Platform::msgKeyUp:
      return cnKeyUp;
    case Platform::msgChar:
      return cnChar;
    case Platform::msgDeadChar:
      return cnDeadChar;
    case Platform::msgSystemKeyDown:
      return cnSysKeyDown;
    case Platform::msgSystemKeyUp:
      return cnSysKeyUp;
    case Platform::msgSystemChar:
      return cnSysChar;
    case Platform::msgSystemDeadChar:
      return cnSysDeadChar;
    case Platform::msgUnicodeChar:
      return cnUniChar;
    default:
      return 0;
  }
}

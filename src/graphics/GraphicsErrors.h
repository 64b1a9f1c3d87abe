#pragma once

#include "platform/vcl/Graphics.h"
#include "platform/vcl/SysUtils.h"

// The bitmap code raises the class library's errors: EInvalidGraphic for programming errors with pictures,
// EInvalidGraphicOperation for a shape that asks its scratch block for more than it made room for,
// EOutOfResources when the platform cannot give the memory asked for. These are the texts it raises them with.
inline constexpr const char16_t* SInvalidDIB = u"DIB is invalid";
inline constexpr const char16_t* SDIBCannotBeMade = u"DIB cannot be made";
inline constexpr const char16_t* SInvalidScratchDIB = u"Invalid DIB";
inline constexpr const char16_t* SScratchTooSmall = u"Shape scratch block too small";
inline constexpr const char16_t* SStreamReadError = u"Stream read error";
inline constexpr const char16_t* SStreamWriteError = u"Stream write error";

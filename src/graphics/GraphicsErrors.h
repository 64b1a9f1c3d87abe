#pragma once

#include <stdexcept>
#include <string>

#include "platform/vcl/SysUtils.h"

// The errors that graphics operations raise: programming errors with pictures, and a platform that cannot
// give the memory asked for. They carry the message in the module's own strings, and as UTF-8 for whoever
// catches them as standard exceptions.
class EGraphicsError : public std::runtime_error {
 public:
  explicit EGraphicsError(const std::u16string& message) : std::runtime_error(UTF8Encode(message)), FMessage(message) {}
  const std::u16string& Message() const { return FMessage; }

 private:
  std::u16string FMessage;
};

class EInvalidGraphic : public EGraphicsError {
 public:
  using EGraphicsError::EGraphicsError;
};

class EOutOfResources : public EGraphicsError {
 public:
  using EGraphicsError::EGraphicsError;
};

// The texts the bitmap code raises them with.
inline constexpr const char16_t* SInvalidDIB = u"DIB is invalid";
inline constexpr const char16_t* SDIBCannotBeMade = u"DIB cannot be made";
inline constexpr const char16_t* SInvalidScratchDIB = u"Invalid DIB";

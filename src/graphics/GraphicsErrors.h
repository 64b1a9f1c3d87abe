#pragma once

#include <stdexcept>
#include <string>

// The errors that graphics operations raise: programming errors with pictures and a platform that cannot
// give the memory asked for. The messages are the system's own texts.
class EInvalidGraphic : public std::runtime_error {
 public:
  explicit EInvalidGraphic(const std::string& message = "DIB is invalid") : std::runtime_error(message) {}
};

class EOutOfResources : public std::runtime_error {
 public:
  explicit EOutOfResources(const std::string& what) : std::runtime_error(what + " cannot be made") {}
};

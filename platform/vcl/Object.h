#pragma once

#include <string>

// The root of the class library's objects.
class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  // The name the class is registered under (see TypInfo), else the language's own name for it.
  std::u16string ClassName() const;
};

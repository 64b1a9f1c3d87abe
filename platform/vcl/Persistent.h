#pragma once

#include "platform/vcl/Object.h"

// An object whose published properties can be copied from another object and streamed.
class TPersistent : public TObject {
 public:
  // Copies the source's state; a class that cannot take it lets the source try (AssignTo), and when
  // neither knows how, EConvertError names both classes.
  virtual void Assign(const TPersistent* source);

 protected:
  virtual void AssignTo(TPersistent* destination) const;
};

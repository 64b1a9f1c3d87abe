/*
 * Falls back to asking the source to copy itself; unless a class overrides one side, the attempt
 * ends in EConvertError.
 */
#include "platform/vcl/Persistent.h"

#include "platform/vcl/SysUtils.h"

void TPersistent::Assign(const TPersistent* source) {
  if (source) {
    source->AssignTo(this);
  } else {
    throw EConvertError(u"Cannot assign nil to a " + ClassName());
  }
}

void TPersistent::AssignTo(TPersistent* destination) const {
  throw EConvertError(u"Cannot assign a " + ClassName() + u" to a " + destination->ClassName());
}

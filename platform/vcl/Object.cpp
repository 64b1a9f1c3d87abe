/*
 * Finds an object's class name from its runtime type, not the static one.
 */
#include "platform/vcl/Object.h"

#include "platform/vcl/TypInfo.h"

std::u16string TObject::ClassName() const { return ClassNameOf(typeid(*this)); }

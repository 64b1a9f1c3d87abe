#include "platform/vcl/StandardClasses.h"

#include "platform/vcl/Classes.h"
#include "platform/vcl/TypInfo.h"

namespace {

void RegisterComponentClasses() {
  RegisterClass<TComponent>(u"TComponent")
      .Property(
          u"Tag", [](const TComponent* c) { return c->Tag; }, [](TComponent* c, intptr_t tag) { c->Tag = tag; },
          intptr_t{0});
}

}  // namespace

void RegisterStandardClasses() { RegisterComponentClasses(); }

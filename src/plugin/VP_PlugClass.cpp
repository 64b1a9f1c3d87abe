/*
 * Supplies the shared do-nothing body for the undeclared operation slots.
 */
#include "src/plugin/VP_PlugClass.h"

int64_t UndeclaredOperation(TVantorPlug*) noexcept { return 0; }

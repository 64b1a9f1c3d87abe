#pragma once

#include "hostlibs/fontcache/FontCache.h"

// The process's thread bank, with the calling thread as its only worker.
TThreadBank* SharedThreadBank() noexcept;

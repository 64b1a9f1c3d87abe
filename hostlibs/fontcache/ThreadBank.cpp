/*
 * Provides a thread bank without threads of its own: Run calls the job on the caller's thread for
 * each index in ascending order before it returns.
 */
#include "hostlibs/fontcache/ThreadBank.h"

namespace {

void Release(TThreadBank*) noexcept {}

int32_t WorkerCount(TThreadBank*) noexcept { return 1; }

void Run(TThreadBank*, int32_t count, TThreadJob job, void* context) noexcept {
  if (!job) return;
  for (int32_t index = 0; index < count; ++index) job(context, index);
}

constexpr TThreadBankOperations ThreadBankTable = {&Release, &WorkerCount, &Run};

TThreadBank Bank{&ThreadBankTable};

}  // namespace

TThreadBank* SharedThreadBank() noexcept { return &Bank; }

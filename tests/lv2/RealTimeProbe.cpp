/*
 * Takes the place of the C library's allocation and lock functions, counts the calls of a thread
 * that has a probe armed, and passes them on. The probe's constructor points a thread-local
 * pointer at its own counts and the destructor clears it; where it is null, calls go through
 * uncounted. Lock calls go on to addresses looked up with dlsym, memory calls to the allocator's
 * __libc_ names. Under the address sanitizer its hooks count memory instead, and under the thread
 * sanitizer none of the counting functions are compiled.
 */
#include "RealTimeProbe.h"

#include <dlfcn.h>
#include <pthread.h>
#include <semaphore.h>

#include <cerrno>
#include <cstddef>

namespace lv2test {
namespace {

// Per thread, so a probe must end on the thread that made it. A second probe on the same thread
// takes over the counting, and its end leaves none armed.
thread_local TRealTimeCounts* Armed = nullptr;

void CountAllocation() {
  if (Armed) ++Armed->Allocations;
}
void CountFree(const volatile void* memory) {
  // Freeing null gives nothing back, so it is not counted.
  if (Armed && memory) ++Armed->Frees;
}
void CountLock() {
  if (Armed) ++Armed->Locks;
}

}  // namespace

TRealTimeProbe::TRealTimeProbe() { Armed = &FCounts; }
TRealTimeProbe::~TRealTimeProbe() { Armed = nullptr; }

}  // namespace lv2test

#if !defined(__SANITIZE_THREAD__)

namespace {

// The next definition of a function after the test program's: the C library's, or a sanitizer's.
template <class F>
F Next(const char* name) {
  // RTLD_NEXT starts the search after the object holding this code; a plain lookup could find the
  // function defined here, which would then call itself without end.
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

using TLock = int (*)(void*);
using TTimedLock = int (*)(void*, const timespec*);
using TSpinLock = int (*)(pthread_spinlock_t*);
using TWait = int (*)(pthread_cond_t*, pthread_mutex_t*);
using TTimedWait = int (*)(pthread_cond_t*, pthread_mutex_t*, const timespec*);

// Looked up before main, so that no lookup runs while a probe is armed.
struct TNextLocks {
  TLock MutexLock = Next<TLock>("pthread_mutex_lock");
  TLock MutexTryLock = Next<TLock>("pthread_mutex_trylock");
  TTimedLock MutexTimedLock = Next<TTimedLock>("pthread_mutex_timedlock");
  TLock ReadLock = Next<TLock>("pthread_rwlock_rdlock");
  TLock WriteLock = Next<TLock>("pthread_rwlock_wrlock");
  TLock TryReadLock = Next<TLock>("pthread_rwlock_tryrdlock");
  TLock TryWriteLock = Next<TLock>("pthread_rwlock_trywrlock");
  // The spin lock type is volatile, so a pointer to it does not convert to the void* that TLock
  // takes.
  TSpinLock SpinLock = Next<TSpinLock>("pthread_spin_lock");
  TLock SemWait = Next<TLock>("sem_wait");
  TTimedLock SemTimedWait = Next<TTimedLock>("sem_timedwait");
  TWait CondWait = Next<TWait>("pthread_cond_wait");
  TTimedWait CondTimedWait = Next<TTimedWait>("pthread_cond_timedwait");
};

// A local static, so that a lock taken by another file's static initialisation finds the addresses
// even before this file's own statics are set up.
const TNextLocks& NextLocks() {
  static const TNextLocks next;
  return next;
}
[[maybe_unused]] const TNextLocks& LookedUpBeforeMain = NextLocks();

}  // namespace

extern "C" {

// Counted before the call goes on, so a lock that blocks is already in the counts while the thread
// waits.
int pthread_mutex_lock(pthread_mutex_t* mutex) {
  lv2test::CountLock();
  return NextLocks().MutexLock(mutex);
}
// An attempt counts even when the mutex is busy and nothing is taken.
int pthread_mutex_trylock(pthread_mutex_t* mutex) {
  lv2test::CountLock();
  return NextLocks().MutexTryLock(mutex);
}
int pthread_mutex_timedlock(pthread_mutex_t* mutex, const timespec* until) {
  lv2test::CountLock();
  return NextLocks().MutexTimedLock(mutex, until);
}
int pthread_rwlock_rdlock(pthread_rwlock_t* lock) {
  lv2test::CountLock();
  return NextLocks().ReadLock(lock);
}
int pthread_rwlock_wrlock(pthread_rwlock_t* lock) {
  lv2test::CountLock();
  return NextLocks().WriteLock(lock);
}
int pthread_rwlock_tryrdlock(pthread_rwlock_t* lock) {
  lv2test::CountLock();
  return NextLocks().TryReadLock(lock);
}
int pthread_rwlock_trywrlock(pthread_rwlock_t* lock) {
  lv2test::CountLock();
  return NextLocks().TryWriteLock(lock);
}
int pthread_spin_lock(pthread_spinlock_t* lock) {
  lv2test::CountLock();
  return NextLocks().SpinLock(lock);
}
int sem_wait(sem_t* semaphore) {
  lv2test::CountLock();
  return NextLocks().SemWait(semaphore);
}
int sem_timedwait(sem_t* semaphore, const timespec* until) {
  lv2test::CountLock();
  return NextLocks().SemTimedWait(semaphore, until);
}
int pthread_cond_wait(pthread_cond_t* condition, pthread_mutex_t* mutex) {
  lv2test::CountLock();
  return NextLocks().CondWait(condition, mutex);
}
int pthread_cond_timedwait(pthread_cond_t* condition, pthread_mutex_t* mutex, const timespec* until) {
  lv2test::CountLock();
  return NextLocks().CondTimedWait(condition, mutex, until);
}

}  // extern "C"

#if defined(__SANITIZE_ADDRESS__)

// The address sanitizer owns malloc; it tells its hooks of every allocation and free. Declared here, as
// the compiler's sanitizer headers are not always installed.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));

namespace {

void OnAllocation(const volatile void*, size_t) { lv2test::CountAllocation(); }
// Installed during static initialisation. CountFree serves as a hook directly, which is why it
// takes a const volatile pointer.
[[maybe_unused]] const int HooksInstalled = __sanitizer_install_malloc_and_free_hooks(OnAllocation, lv2test::CountFree);

}  // namespace

#else

// The C library's allocator under the names it keeps for programs that put their own malloc in front.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* memory, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* memory);

void* malloc(size_t size) {
  lv2test::CountAllocation();
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  lv2test::CountAllocation();
  return __libc_calloc(count, size);
}
// One allocation whether or not the block moves; the old block is not counted as a free.
void* realloc(void* memory, size_t size) {
  lv2test::CountAllocation();
  return __libc_realloc(memory, size);
}
void* memalign(size_t alignment, size_t size) {
  lv2test::CountAllocation();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
  lv2test::CountAllocation();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** memory, size_t alignment, size_t size) {
  lv2test::CountAllocation();
  // A power of two shares no bit with the number below it: 16 & 15 is 0 and passes, 24 & 23 is 16
  // and is refused. Errors are returned, not put in errno, and *memory is written only on success.
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* taken = __libc_memalign(alignment, size);
  if (!taken) return ENOMEM;
  *memory = taken;
  return 0;
}
void free(void* memory) {
  lv2test::CountFree(memory);
  __libc_free(memory);
}
}  // extern "C"

#endif
#endif

namespace lv2test {

// Outside the conditional part, so that it links in every build. Under the thread sanitizer a
// probe can still be made but its counts stay 0, so zeros mean something only when this is true.
bool TRealTimeProbe::Available() {
#if defined(__SANITIZE_THREAD__)
  return false;
#else
  return true;
#endif
}

}  // namespace lv2test

/*
 * Holds the process-wide lock, made on the first call; C++ makes that initialisation thread-safe.
 */
#include "host/lv2/Lv2InstanceLock.h"

namespace zorir::lv2 {

std::recursive_mutex& InstanceLock() {
  static std::recursive_mutex lock;
  return lock;
}

}  // namespace zorir::lv2

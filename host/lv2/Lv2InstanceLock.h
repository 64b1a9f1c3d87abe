#pragma once

#include <mutex>

namespace zorir::lv2 {

// LV2 lets a host make, destroy and restore instances and run their interfaces from different threads,
// while the plug-in keeps its live instances, its application hooks and the platform's windows in
// process-wide lists that it does not lock: everything but the audio takes turns through this lock.
// It is recursive because a host may answer an interface's port write with a port event at once.
std::recursive_mutex& InstanceLock();

}  // namespace zorir::lv2

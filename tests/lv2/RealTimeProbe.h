#pragma once

// Counts what the calling thread does while a probe is armed: memory taken or given back (malloc's
// family, and so operator new) and locks taken or waited for (mutexes, read-write and spin locks,
// semaphores, condition waits). The counting functions are linked into the test program, where they
// stand before the C library for every library the process loads, the plug-in's included.

namespace lv2test {

struct TRealTimeCounts {
  int Allocations = 0;
  int Frees = 0;
  int Locks = 0;
};

class TRealTimeProbe {
 public:
  TRealTimeProbe();
  ~TRealTimeProbe();
  TRealTimeProbe(const TRealTimeProbe&) = delete;
  TRealTimeProbe& operator=(const TRealTimeProbe&) = delete;

  const TRealTimeCounts& Counts() const { return FCounts; }

  // Whether the counting functions are in place: not under the thread sanitizer, whose own take their
  // place.
  static bool Available();

 private:
  TRealTimeCounts FCounts;
};

}  // namespace lv2test

#pragma once
// The counters of a test program's allocations. The counting operator new that feeds
// them is in AllocationCounter.h, included by exactly one source file of the program;
// every other file that reads the counters includes this one.
#include <atomic>
#include <new>

namespace testsupport {
inline std::atomic<bool> allocationCounting{false};
inline std::atomic<long> allocationCount{0};

// Runs `work` with counting on and returns the allocations it made; -1 when this
// program has no counting operator new (a probe allocation went uncounted), so that
// a check for 0 cannot pass by accident.
template <class F>
long allocationsDuring(F&& work) {
  allocationCount = 0;
  allocationCounting = true;
  void* probe = ::operator new(16);
  const bool installed = allocationCount.load() == 1;
  work();
  allocationCounting = false;
  ::operator delete(probe);
  return installed ? allocationCount.load() - 1 : -1;
}
}  // namespace testsupport

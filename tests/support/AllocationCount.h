#pragma once
// The counters of a test program's allocations. The counting operator new that feeds
// them is in AllocationCounter.h, included by exactly one source file of the program;
// every other file that reads the counters includes this one.
#include <atomic>

namespace testsupport {
inline std::atomic<bool> allocationCounting{false};
inline std::atomic<long> allocationCount{0};
}  // namespace testsupport

#pragma once
// Counts every C++ allocation of a test program while `allocationCounting` is on.
// It replaces the global operator new, so include it in exactly one source file of
// a test program; other files read the counters through AllocationCount.h.
#include <cstdlib>
#include <new>

#include "support/AllocationCount.h"

void* operator new(std::size_t size) {
  if (testsupport::allocationCounting.load(std::memory_order_relaxed)) {
    testsupport::allocationCount.fetch_add(1, std::memory_order_relaxed);
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// GCC takes malloc/free inside a replaced new/delete pair for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

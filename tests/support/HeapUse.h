#pragma once
// Bytes the process has allocated on the heap and not freed, for tests that
// bound what many repetitions of something may cost.

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define DOVETIDE_HEAP_OF_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DOVETIDE_HEAP_OF_ASAN 1
#endif
#endif

// The sanitizer's allocator replaces malloc's, whose own counts then stay at
// zero. GCC ships no header for the sanitizer's count; its runtime has it.
#if defined(DOVETIDE_HEAP_OF_ASAN)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace testing_support {

inline std::size_t heapBytesInUse() {
#if defined(DOVETIDE_HEAP_OF_ASAN)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

}  // namespace testing_support

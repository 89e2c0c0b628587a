#pragma once
// Shared by the fuzz targets: a quiet log, and a stop that libFuzzer reports
// as a crash with the input that caused it.

#include <cstdio>
#include <cstdlib>

namespace fuzz {

// Drops the engine's log lines: a warning per input would drown the output.
void quietLog();

// A property the parser promised does not hold for this input.
[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "fuzz: broken promise: %s\n", what);
    std::abort();
}

inline void check(bool ok, const char* what) {
    if (!ok) {
        fail(what);
    }
}

}  // namespace fuzz

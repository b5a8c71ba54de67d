#pragma once
// A benchmark's sizes. PERSONEL_BENCH_SMALL set (make bench-check, which CI
// runs) gives each one a few rows and one pass, so that every benchmark is
// seen to start and finish in seconds; its figures then mean nothing.
#include <cstdlib>

namespace bench {

inline bool small()
{
    const char *v = std::getenv("PERSONEL_BENCH_SMALL");
    return v && *v && *v != '0';
}

// `full` for the figures, `few` for the check.
inline int size(int full, int few) { return small() ? few : full; }

} // namespace bench

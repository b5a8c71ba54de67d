#pragma once
// The error number a piece of work fails with, 0 when it does not fail.
#include "platform/error.h"

namespace testing {

template <class F>
int failureOf(F &&work)
{
    try {
        work();
    } catch (const platform::Error &e) {
        return e.number();
    }
    return 0;
}

} // namespace testing

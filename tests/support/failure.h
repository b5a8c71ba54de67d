#pragma once
// The error number a piece of work fails with, 0 when it does not fail;
// its description into `text` when asked.
#include "platform/error.h"

namespace testing {

template <class F>
int failureOf(F &&work, QString *text = nullptr)
{
    try {
        work();
    } catch (const platform::Error &e) {
        if (text)
            *text = e.description();
        return e.number();
    }
    return 0;
}

} // namespace testing

#pragma once
// For a handler that Qt calls inside a loop one of our routines runs (a
// timer while a child program works): what the handler throws is kept and
// thrown again by the routine once the loop is over, never into Qt.
#include <exception>
#include <utility>

namespace platform {

class HeldFailure {
public:
    // Runs `body`; a failure is kept, and once one is kept nothing more runs.
    template <class F>
    void run(F &&body) noexcept
    {
        if (m_failure)
            return;
        try {
            std::forward<F>(body)();
        } catch (...) {
            m_failure = std::current_exception();
        }
    }

    // Throws what a handler threw, if one did.
    void rethrow()
    {
        if (m_failure)
            std::rethrow_exception(std::exchange(m_failure, nullptr));
    }

private:
    std::exception_ptr m_failure;
};

} // namespace platform

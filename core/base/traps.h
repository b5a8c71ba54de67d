#pragma once
// Running a piece of work whose failure does not matter.

namespace core {

// Runs `body`; a failure is dropped without a word.
template <class F>
bool TrapSilently(F &&body)
{
    try {
        body();
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace core

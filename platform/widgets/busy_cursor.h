#pragma once
// The hourglass pointer for the life of a scope, however the scope ends.
#include "platform/ui/program.h"

namespace platform::widgets {

class BusyCursor {
public:
    BusyCursor() { platform::ui::setBusyCursor(true); }
    ~BusyCursor() { platform::ui::restoreDefaultCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace platform::widgets

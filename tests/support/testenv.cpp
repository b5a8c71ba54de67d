/*
 * While a TestEnv lives, message boxes go to its scripted responder and program-end requests are
 * counted. Destruction undoes both and clears the busy cursor.
 */
#include "testenv.h"

#include "platform/ui/program.h"

namespace testing {

TestEnv::TestEnv()
{
    platform::ui::setResponder(&responder);
    platform::ui::setEndProgramHandler([this](int code) {
        ++endRequests;
        lastExitCode = code;
    });
}

TestEnv::~TestEnv()
{
    platform::ui::setResponder(nullptr);
    platform::ui::setEndProgramHandler({});
    platform::ui::setBusyCursor(false);
}

} // namespace testing

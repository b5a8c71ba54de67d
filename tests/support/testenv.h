#pragma once
// A screen test's world: the model test's folders, plus the scripted message
// responder and a captured program end.
#include "modelenv.h"
#include "platform/ui/messages.h"

namespace testing {

class TestEnv : public ModelEnv {
public:
    TestEnv();
    ~TestEnv();

    platform::ui::ScriptedResponder responder;
    int endRequests = 0;
    int lastExitCode = -1;
    bool ended() const { return endRequests > 0; }
};

} // namespace testing

#pragma once
// The program folder of the transfer tests with a logged-in user who holds
// every right, the active institution 1 and this folder's screens registered;
// messages go to a responder that lets a test look around when one is shown.
#include "testenv.h"
#include "tests/transfer/program_fixture.h"

#include "transfer/screens/screens.h"

#include "core/model/database.h"
#include "core/model/rights.h"
#include "core/screens/frm_anaform.h"
#include "core/ui/child_forms.h"
#include "platform/ui/messages.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <functional>

namespace testing {

// A scripted responder that also lets a test look at the world when a
// message is shown.
struct WatchingResponder : platform::ui::ScriptedResponder {
    std::function<void(const platform::ui::Message &)> onMessage;
    int message(const platform::ui::Message &m) override
    {
        if (onMessage)
            onMessage(m);
        return ScriptedResponder::message(m);
    }
};

struct ScreenFixture {
    explicit ScreenFixture(TestEnv &e) : env(e), program(e)
    {
        core::resetUserValues();
        core::user().KullaniciId = 1; // the support account: every right
        core::user().GirisBasarili = true;
        core::data().AktifKurumNo = 1;
        transfer::registerScreens();
        platform::ui::setResponder(&responder);
    }
    ~ScreenFixture()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QPointer<QWidget> &screen : std::as_const(screens))
            delete screen.data();
        delete core::AcikForm().data();
        core::AcikForm() = nullptr;
        core::destroyMainWindow();
        core::resetUserValues();
        core::resetDataValues();
        core::resetStartupValues();
    }

    // The texts of the messages shown so far.
    QStringList texts() const
    {
        QStringList list;
        for (const platform::ui::Message &m : responder.messages)
            list << m.text;
        return list;
    }

    // A screen the test made itself, deleted with the fixture unless it is
    // gone by then.
    template <class T>
    T *keep(T *screen)
    {
        screens << screen;
        return screen;
    }

    TestEnv &env;
    ProgramFolder program;
    WatchingResponder responder;
    QList<QPointer<QWidget>> screens;
};

// True once a screen that deletes itself on close is gone.
template <class T>
bool unloaded(const QPointer<T> &screen)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return screen.isNull();
}

} // namespace testing

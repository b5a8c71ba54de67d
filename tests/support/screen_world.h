#pragma once
// A screen test's program: the database templates in its folder, institution
// 1 active with its own database, and the support account (every right)
// signed in. Going, it closes what the screens left behind and puts the
// module values back.
#include "institution_db.h"
#include "modelenv.h"

#include "core/model/database.h"
#include "core/model/rights.h"
#include "core/model/startup_values.h"
#include "core/screens/frm_anaform.h"
#include "core/ui/child_forms.h"

#include <QCoreApplication>
#include <QEvent>

namespace testing {

// Fresh module values, the templates in the program folder, and institution
// 1 active with its own database; nobody signed in.
inline void setUpProgram(const ModelEnv &env)
{
    core::resetStartupValues();
    core::resetDataValues();
    core::resetUserValues();
    core::startup().AppDir = env.appDir();
    env.installTemplates();
    addInstitution(1);
    core::data().AktifKurumNo = 1;
}

// Closes what the screens left behind and puts the module values back.
inline void putBackProgram()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    core::AcikForm() = nullptr;
    core::destroyMainWindow();
    core::resetUserValues();
    core::resetDataValues();
    core::resetStartupValues();
}

class ScreenWorld {
public:
    explicit ScreenWorld(const ModelEnv &env)
    {
        setUpProgram(env);
        core::user().KullaniciId = 1;
        core::user().YazmaHakki = true;
        core::user().OkumaHakki = true;
    }
    ~ScreenWorld() { putBackProgram(); }
    ScreenWorld(const ScreenWorld &) = delete;
    ScreenWorld &operator=(const ScreenWorld &) = delete;

    static void addInstitution(int kurumNo) { testing::addInstitution(kurumNo); }
};

} // namespace testing

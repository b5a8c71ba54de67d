#pragma once
// The main window as the user meets it: an institution to choose, a login
// scripted through the modal screens, and quick password hashes.
#include "quick_passwords.h"
#include "testenv.h"
#include "version_fixture.h"

#include "core/model/rights.h"
#include "core/model/users.h"
#include "core/screens/frm_anaform.h"
#include "core/screens/frm_kullaniciGirisi.h"
#include "core/screens/frm_kurumSec.h"
#include "core/ui/child_forms.h"
#include "core/ui/data_access.h"
#include "core/ui/web_view.h"

#include <QLineEdit>
#include <QPushButton>

namespace testing {

// A child screen of the tests, registered under the names of real screens.
inline QWidget *testScreen(const QString &name)
{
    auto *w = new QWidget;
    w->setObjectName(name);
    w->resize(200, 100);
    return w;
}

inline void registerTestScreens()
{
    for (const char *name : {"frm_Personel", "frm_puantaj", "frm_zipper"})
        core::registerScreen(QString::fromLatin1(name), [name] { return testScreen(QString::fromLatin1(name)); });
}

struct MainWindowFixture : VersionFixture {
    explicit MainWindowFixture(TestEnv &env) : VersionFixture(env)
    {
        registerTestScreens();
        core::installWebPageView();
        passwords.quickSupportAccount();
        // One institution whose folder exists, so choosing it says nothing.
        core::IniOkuYaz("YAZ", core::KurumIniPath(), "KURUMLAR", "1", "Deneme Ltd");
        core::DataKontrolEt("H", 1);
    }
    ~MainWindowFixture()
    {
        if (QWidget *child = core::AcikForm())
            delete child;
        core::AcikForm() = nullptr;
        core::destroyMainWindow();
    }

    // A user with the read right of the given codes only.
    static void addUser(const QString &name, const QStringList &readCodes)
    {
        core::Database db = core::OpenDataDb(core::dbSabit);
        const qint32 id = core::AddUser(db, name, QStringLiteral("sifre"));
        QList<core::ScreenRight> rights;
        for (const QString &code : readCodes)
            rights.append({code, false, true});
        core::WriteRights(db, id, rights);
    }

    // Logs in as `name` when the login screen comes; other modal screens
    // are recorded and closed.
    void loginAs(const QString &name, const QString &password = QStringLiteral("sifre"))
    {
        env.responder.onModal = [this, name, password](QWidget *w) {
            modals.append(w->objectName());
            if (auto *login = qobject_cast<core::frm_kullaniciGirisi *>(w)) {
                login->XPText1[0]->setText(name);
                login->XPText1[1]->setText(password);
                login->XPButton1->click();
            } else if (auto *kurum = qobject_cast<core::frm_kurumSec *>(w)) {
                kurum->ListeDoldur();
                kurum->btn_Sec_Click();
            }
            return 0;
        };
    }

    core::frm_anaform *start()
    {
        core::showMainWindow();
        core::frm_anaform *main = core::anaform();
        main->Form_Activate();
        return main;
    }

    static void markCheckedToday() { core::IniOkuYaz("YAZ", core::KurumIniPath(), "vKONTROL", "BUGUN", "15.03.2024"); }

    QuickPasswords passwords;
    QStringList modals;
};

} // namespace testing

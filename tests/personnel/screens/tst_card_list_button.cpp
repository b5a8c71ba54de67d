/*
 * Checks that the card screen's XPButton3 opens the staff list report modally with the card screen
 * as owner, listing a card stored in the personnel database. The slot sets up the program with
 * read and write rights, a photo folder, a machine id, the Bosluk folder and printers always
 * reported as available. A scope guard removes the printer override, deletes the screen and puts
 * the program back however the slot ends.
 */
#include "screen_world.h"
#include "testenv.h"
#include "testregistry.h"

#include "core/model/database.h"
#include "core/model/rights.h"
#include "core/model/startup_values.h"
#include "core/screens/frm_anaform.h"
#include "core/ui/child_forms.h"
#include "personnel/screens/frm_Personel.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

// "Personel Listesi" of the card screen shows the list modally over it.
class TestCardListButton : public QObject {
    Q_OBJECT
private slots:
    void showsTheListOverTheCardScreen()
    {
        testing::TestEnv env;
        testing::setUpProgram(env);
        core::startup().FotoDir = env.appDir() + "/Fotolar";
        core::startup().MakineId = "M1";
        QDir().mkpath(env.machineDir() + "/Bosluk");
        core::user().YazmaHakki = core::user().OkumaHakki = true;
        platform::report::Printer::setAvailabilityProbe([] { return true; });
        QPointer<personnel::frm_Personel> screen;
        // The guard also runs when a failed check returns early, so the next test starts from a
        // clean program.
        const auto cleanup = qScopeGuard([&] {
            platform::report::Printer::setAvailabilityProbe({});
            delete screen.data();
            testing::putBackProgram();
        });
        {
            core::Database db = core::openDatabase(core::dbPersonel, 1);
            // The card has a leaving date, so finding it on the first page shows leavers are
            // listed.
            db.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_Ad, Per_Soyad, Per_IstenCikisTarihi) "
                       "VALUES ('12345678901', 'Gülay', 'Işık', '2012-05-31')");
        }
        screen = new personnel::frm_Personel;
        screen->show();
        QWidget *owner = nullptr;
        QString name, firstRow;
        // Only a report viewer is read: its owner, its report's name and the first Field3 cell,
        // the given name.
        env.responder.onModal = [&](QWidget *w) {
            if (auto *v = qobject_cast<platform::report::ReportViewer *>(w)) {
                owner = v->parentWidget();
                name = v->report()->Name;
                firstRow = v->report()->Pages().value(0).textOf("Field3");
            }
            return 0;
        };
        QTest::mouseClick(screen->XPButton3, Qt::LeftButton);
        QCOMPARE(name, QStringLiteral("ar_personelListesi"));
        // The card screen itself must be the viewer's owner.
        QCOMPARE(owner, screen.data());
        QCOMPARE(firstRow, QStringLiteral("Gülay"));
    }
};

PERSONEL_TEST(TestCardListButton);
#include "tst_card_list_button.moc"

// The personnel list over 2,000 cards to its pages and to PDF, and "Değiştir"
// of the bulk screen on 5,000 ticked cards with all seven fields. Each case
// also fails when one run exceeds its limit. Run on one core:
//   taskset -c 0 build/bench/bench_personnel
#include "testenv.h"
#include "testregistry.h"

#include "core/model/database.h"
#include "core/model/startup_values.h"
#include "core/model/rights.h"
#include "core/ui/report_viewer.h"
#include "personnel/reports/ar_personelListesi.h"
#include "personnel/screens/frm_topluBilgiDegistir.h"
#include "platform/report/exporters.h"
#include "platform/grid/grid.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTest>

namespace {

struct BenchEnv {
    testing::TestEnv env;
    BenchEnv(int cards)
    {
        core::resetStartupValues();
        core::resetDataValues();
        core::resetUserValues();
        core::startup().AppDir = env.appDir();
        env.installTemplates();
        QDir().mkpath(core::kurumFolder(1));
        QFile::copy(core::mdqFolder() + "/personel.mdq", core::personelDbPath(1));
        QFile(core::personelDbPath(1)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        QDir().mkpath(env.machineDir() + "/Bosluk");
        core::data().AktifKurumNo = 1;
        core::user().YazmaHakki = true;
        platform::report::Printer::setAvailabilityProbe([] { return true; });
        core::Database db = core::openDatabase(core::dbPersonel, 1);
        db.begin();
        for (int i = 0; i < cards; ++i)
            db.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_SGKno, Per_Ad, Per_Soyad, Per_Bolum, Per_Gorev) "
                       "VALUES (?, ?, ?, 'Yılmazoğlu', '01', 'Muhasebe Şefi')",
                       {QString::number(10000000000LL + i * 7), QString::number(3400000 + i),
                        QStringLiteral("Gülşah %1").arg(i)});
        db.commit();
    }
    ~BenchEnv()
    {
        platform::report::Printer::setAvailabilityProbe({});
        core::resetUserValues();
        core::resetDataValues();
        core::resetStartupValues();
    }
};

} // namespace

class BenchPersonnel : public QObject {
    Q_OBJECT
    // The first run loads the font database and the SQL driver; a program
    // that shows the list has done both long before.
    static void warmUp()
    {
        personnel::ar_personelListesi r;
        r.Run();
    }
private slots:
    void listToPages()
    {
        BenchEnv e(2000);
        warmUp();
        qint64 longest = 0;
        QBENCHMARK {
            QElapsedTimer t;
            t.start();
            personnel::ar_personelListesi r;
            r.Run();
            longest = qMax(longest, t.elapsed());
            QVERIFY(r.Pages().size() > 30);
        }
        QVERIFY2(longest < 500, qPrintable(QString::number(longest) + " ms"));
    }

    void listToPdf()
    {
        BenchEnv e(2000);
        const QString file = e.env.root() + "/liste.pdf";
        warmUp();
        qint64 longest = 0;
        QBENCHMARK {
            QElapsedTimer t;
            t.start();
            personnel::ar_personelListesi r;
            r.Run();
            QVERIFY(platform::report::exportPdf(r.Pages(), file, r.Title));
            longest = qMax(longest, t.elapsed());
        }
        QVERIFY2(longest < 3000, qPrintable(QString::number(longest) + " ms"));
    }

    void bulkChange()
    {
        BenchEnv e(5000);
        auto *s = new personnel::frm_topluBilgiDegistir;
        s->show();
        s->cmdSec[0]->click();
        for (int i = 0; i < 7; ++i) {
            s->xpCombo[i]->setCurrentIndex(1 + i % 2);
            emit s->xpCombo[i]->activated(1 + i % 2);
        }
        qint64 longest = 0;
        QBENCHMARK {
            QElapsedTimer t;
            t.start();
            s->XPButton1->click();
            longest = qMax(longest, t.elapsed());
        }
        QCOMPARE(e.env.responder.last().text, QStringLiteral("Seçilen personellerin bilgileri güncellenmiştir"));
        QVERIFY2(longest < 1000, qPrintable(QString::number(longest) + " ms"));
        delete s;
    }
};

PERSONEL_TEST(BenchPersonnel);
#include "bench_personnel.moc"

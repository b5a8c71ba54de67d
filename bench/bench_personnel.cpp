// The personnel list over 2,000 cards to its pages and to PDF, "Değiştir"
// of the bulk screen on 5,000 ticked cards with all seven fields, and the
// refill of the card screen's list of 5,000 cards: the list beside the same
// query run through SQLite's C API, the whole click with the first card
// opened, and the card lock that click takes, alone. The first
// three cases also fail when one run exceeds its limit. Goal for the list:
// within 1.5 times its limit.
// Limit: the list's query run through SQLite's C API with the same collation, its rows read as texts.
// Run on one core:
//   taskset -c 0 build/bench/bench_personnel
#include "testenv.h"
#include "testregistry.h"

#include "core/model/database.h"
#include "platform/db/collation.h"
#include "personnel/screens/frm_Personel.h"
#include "core/model/startup_values.h"
#include "core/model/rights.h"
#include "core/ui/data_access.h"
#include "core/ui/report_viewer.h"
#include "personnel/reports/ar_personelListesi.h"
#include "personnel/screens/frm_topluBilgiDegistir.h"
#include "platform/report/exporters.h"
#include "platform/grid/grid.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <sqlite3.h>

#include <algorithm>

namespace {

// The query of the card list ("*", sorted by department, name, surname).
const char kListeSorgusu[] = "SELECT Per_Ad, Per_Soyad, Per_ID, Per_Tcno FROM PersonelBilgi ORDER BY Per_Bolum COLLATE "
                             "TURKCE, Per_Ad COLLATE TURKCE, Per_Soyad COLLATE TURKCE, Per_ID";
constexpr int kListeKolonlari = 4;

int turkce(void *, int la, const void *a, int lb, const void *b)
{
    return platform::db::compareTurkishUtf8(static_cast<const char *>(a), la, static_cast<const char *>(b), lb);
}

// The same query through SQLite's C API with the same collation: every row
// stepped and every column read as text. Milliseconds.
double plainQuery(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_create_collation(db, "TURKCE", SQLITE_UTF8, nullptr, turkce);
    QElapsedTimer t;
    t.start();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, kListeSorgusu, -1, &st, nullptr);
    qint64 bytes = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < kListeKolonlari; ++c) {
            sqlite3_column_text(st, c);
            bytes += sqlite3_column_bytes(st, c);
        }
    sqlite3_finalize(st);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    sqlite3_close(db);
    return bytes > 0 ? ms : -1;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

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

    // "*" on the card screen: the list of 5,000 cards read again and put in
    // the grid, then the first card opened, which takes the card's lock (a
    // committed write). One click is timed in two spans: up to the moment the
    // grid tells its view that the whole list is there, set beside the plain
    // query; and the whole click, up to the opened card, which is what the
    // user waits for before the screen draws again.
    void cardListRefill()
    {
        BenchEnv e(5000);
        core::startup().FotoDir = e.env.appDir() + "/Fotolar";
        core::startup().MakineId = "M1";
        QDir().mkpath(core::startup().FotoDir);
        core::user().KullaniciId = 1;
        core::user().OkumaHakki = true;
        auto *s = new personnel::frm_Personel;
        s->show();
        QCOMPARE(s->sprPersonel->MaxRows(), 5000);
        const QString path = core::personelDbPath(1);
        const qint32 ilkKart = qint32(s->sprPersonel->GetText(3, 1).toInt());
        QElapsedTimer t;
        qint64 listeBitti = -1;
        const QAbstractItemModel *model = s->sprPersonel->model();
        connect(model, &QAbstractItemModel::dataChanged, this,
                [&](const QModelIndex &from, const QModelIndex &to) {
                    if (listeBitti < 0 && from.row() == 0 && to.row() == model->rowCount() - 1)
                        listeBitti = t.nsecsElapsed();
                });
        constexpr int kRuns = 15;
        QList<double> list, click, plain, lock;
        for (int i = 0; i < kRuns; ++i) {
            listeBitti = -1;
            t.start();
            s->PersonelDoldur();
            click << double(t.nsecsElapsed()) / 1e6;
            QVERIFY(listeBitti > 0);
            list << double(listeBitti) / 1e6;
            plain << plainQuery(path);
            // The lock the click takes on the card it opens, alone.
            t.restart();
            QVERIFY(core::KullaniciKontrolKaydet(ilkKart) == core::KartKilidi::Alindi);
            lock << double(t.nsecsElapsed()) / 1e6;
        }
        disconnect(model, nullptr, this, nullptr);
        QCOMPARE(s->sprPersonel->MaxRows(), 5000);
        QCOMPARE(s->sprPersonel->ActiveRow(), 1);
        const auto enAz = [](const QList<double> &v) { return *std::min_element(v.begin(), v.end()); };
        const auto enCok = [](const QList<double> &v) { return *std::max_element(v.begin(), v.end()); };
        const double l = median(list), p = median(plain);
        qInfo("card list of 5000 cards: the list read and filled %.1f ms median (min %.1f, max %.1f); the same query "
              "through the C API (the limit) %.1f ms median (min %.1f, max %.1f); ratio %.2f (goal 1.5)",
              l, enAz(list), enCok(list), p, enAz(plain), enCok(plain), l / p);
        qInfo("the whole click, the first card opened with its lock: %.1f ms median (min %.1f, max %.1f); limit on a "
              "quiet machine 25 ms",
              median(click), enAz(click), enCok(click));
        qInfo("of the click, the lock on the card it opens: %.1f ms median (min %.1f, max %.1f)", median(lock),
              enAz(lock), enCok(lock));
        delete s;
    }
};

PERSONEL_TEST(BenchPersonnel);
#include "bench_personnel.moc"

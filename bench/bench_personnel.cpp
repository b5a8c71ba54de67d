// The personnel list over 2,000 cards to its pages and to PDF, "Değiştir"
// of the bulk screen on 5,000 ticked cards with all seven fields, and the
// refill of the card screen's list of 5,000 cards (the list, the whole click
// with the first card opened, and the card lock that click takes, alone).
// Each is timed in turn with its limit in the same run and printed beside it
// (median, min, max, ratio). Goals: within 1.5 times the limit for the
// papers and the list, 3 times for the bulk change, which also checks every
// card. The first three cases also fail when one run exceeds a fixed bound.
// Limit of the pages: a plain QPainter recording the run's own pages, texts and lines (a QPicture a page).
// Limit of the PDF: a plain QPdfWriter drawing the run's own pages, texts and lines into a file.
// Limit of the bulk change: the same UPDATEs via SQLite's C API, 500 cards a statement, on a copy of the database.
// Limit of the list: the list's query run through SQLite's C API with the same collation, its rows read as texts.
// Run on one core:
//   taskset -c 0 build/bench/bench_personnel
#include "bench_size.h"
#include "plain_pages.h"
#include "series.h"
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
#include "personnel/model/bulk_changes.h"
#include "personnel/model/card_record.h"
#include "personnel/screens/bulk_change_rules.h"
#include "personnel/screens/frm_topluBilgiDegistir.h"
#include "platform/report/exporters.h"
#include "platform/grid/grid.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <sqlite3.h>

#include <algorithm>
#include <array>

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

// The bulk change's UPDATEs through SQLite's C API: the same columns and
// values into the same cards in one transaction, the cards 500 to a
// statement (WHERE Per_ID IN (...)), each statement prepared, bound and
// stepped. Milliseconds; -1 when a card was not changed.
double plainUpdate(const QString &path, const QVector<personnel::TopluAlan> &alanlar, const QVector<qint32> &kartlar)
{
    constexpr qsizetype kParca = 500;
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    QStringList atamalar;
    QList<QByteArray> degerler;
    for (const personnel::TopluAlan &a : alanlar) {
        atamalar << personnel::kodKolonu(a.alan) + QStringLiteral("=?");
        degerler << personnel::kodKaydet(a.sira).toUtf8();
    }
    const QByteArray set = (QStringLiteral("UPDATE PersonelBilgi SET ") + atamalar.join(u',')).toUtf8();
    const int ilkKart = int(degerler.size()) + 1;
    QElapsedTimer t;
    t.start();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    int degisen = 0;
    for (qsizetype bas = 0; bas < kartlar.size(); bas += kParca) {
        const qsizetype n = qMin(kParca, kartlar.size() - bas);
        const QByteArray sql = set + " WHERE Per_ID IN (?" + QByteArray(",?").repeated(n - 1) + ')';
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
        for (int i = 0; i < degerler.size(); ++i)
            sqlite3_bind_text(st, i + 1, degerler.at(i).constData(), int(degerler.at(i).size()), SQLITE_STATIC);
        for (qsizetype i = 0; i < n; ++i)
            sqlite3_bind_int(st, ilkKart + int(i), kartlar.at(bas + i));
        if (sqlite3_step(st) == SQLITE_DONE)
            degisen += sqlite3_changes(db);
        sqlite3_finalize(st);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    sqlite3_close(db);
    return degisen == kartlar.size() ? ms : -1;
}

// Times of one kind of run, in milliseconds.
using bench::Sureler;

// One line: the figure beside its limit, their ratio and its goal.
void yazLimitle(const char *ne, const Sureler &sonuc, const char *limit, const Sureler &sinir, double hedef)
{
    qInfo("%s %s; %s (the limit) %s; ratio %.2f (goal %.1f)", ne, sonuc.yazi().constData(), limit,
          sinir.yazi().constData(), sonuc.ortanca() / sinir.ortanca(), hedef);
}

// Pairs of runs: each a run of the program, then one of its limit.
const int kCiftler = bench::size(15, 1);
// The cards of the list and of the bulk change and card list.
const int kListe = bench::size(2000, 100);
const int kKartlar = bench::size(5000, 100);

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
        BenchEnv e(kListe);
        warmUp();
        Sureler rapor, sinir;
        int sayfalar = 0;
        for (int i = 0; i < kCiftler; ++i) {
            QElapsedTimer t;
            t.start();
            personnel::ar_personelListesi r;
            r.Run();
            rapor << double(t.nsecsElapsed()) / 1e6;
            sayfalar = int(r.Pages().size());
            QVERIFY(sayfalar > kListe / 66);
            t.restart();
            const QList<QPicture> resimler = bench::plainPictures(r.Pages());
            sinir << double(t.nsecsElapsed()) / 1e6;
            QCOMPARE(resimler.size(), r.Pages().size());
        }
        yazLimitle(qPrintable(QStringLiteral("personnel list of %1 cards to its %2 pages:").arg(kListe).arg(sayfalar)), rapor,
                   "a plain QPainter recording the same pages", sinir, 1.5);
        QVERIFY2(rapor.enCok() < 500, qPrintable(QString::number(rapor.enCok()) + " ms"));
    }

    void listToPdf()
    {
        BenchEnv e(kListe);
        const QString file = e.env.root() + "/liste.pdf";
        warmUp();
        const QString duz = e.env.root() + "/duz.pdf";
        Sureler rapor, sinir;
        for (int i = 0; i < kCiftler; ++i) {
            QElapsedTimer t;
            t.start();
            personnel::ar_personelListesi r;
            r.Run();
            QVERIFY(platform::report::exportPdf(r.Pages(), file, r.Title));
            rapor << double(t.nsecsElapsed()) / 1e6;
            t.restart();
            QVERIFY(bench::plainPdf(r.Pages(), duz) > 0);
            sinir << double(t.nsecsElapsed()) / 1e6;
        }
        yazLimitle(qPrintable(QStringLiteral("personnel list of %1 cards to a PDF file:").arg(kListe)), rapor,
                   "a plain QPdfWriter drawing the same pages into a file", sinir, 1.5);
        QVERIFY2(rapor.enCok() < 3000, qPrintable(QString::number(rapor.enCok()) + " ms"));
    }

    void bulkChange()
    {
        BenchEnv e(kKartlar);
        auto *s = new personnel::frm_topluBilgiDegistir;
        s->show();
        s->cmdSec[0]->click();
        for (int i = 0; i < 7; ++i) {
            s->xpCombo[i]->setCurrentIndex(1 + i % 2);
            emit s->xpCombo[i]->activated(1 + i % 2);
        }
        // What the click writes, read off the screen as it does.
        std::array<bool, personnel::kTopluAlanSayisi> tikli{};
        std::array<int, personnel::kTopluAlanSayisi> secim{};
        for (int i = 0; i < personnel::kTopluAlanSayisi; ++i) {
            tikli[size_t(i)] = s->chkXp[size_t(i)]->isChecked();
            secim[size_t(i)] = s->xpCombo[size_t(i)]->currentIndex();
        }
        const QVector<personnel::TopluAlan> alanlar = personnel::secilenAlanlar(tikli, secim);
        QCOMPARE(int(alanlar.size()), personnel::kTopluAlanSayisi);
        QVector<qint32> kartlar;
        for (int r = 1; r <= s->sprPer2->MaxRows(); ++r)
            if (s->sprPer2->GetText(5, r) == QLatin1String("1")) // the tick
                kartlar << s->sprPer2->GetText(3, r).toInt();
        QCOMPARE(int(kartlar.size()), kKartlar);
        const QString kopya = e.env.root() + "/kopya.mdq";
        QVERIFY(QFile::copy(core::personelDbPath(1), kopya));
        Sureler ekran, sinir;
        for (int i = 0; i < kCiftler; ++i) {
            QElapsedTimer t;
            t.start();
            s->XPButton1->click();
            ekran << double(t.nsecsElapsed()) / 1e6;
            QCOMPARE(e.env.responder.last().text, QStringLiteral("Seçilen personellerin bilgileri güncellenmiştir"));
            sinir << plainUpdate(kopya, alanlar, kartlar);
            QVERIFY(sinir.last() > 0);
        }
        yazLimitle(qPrintable(QStringLiteral("\"Değiştir\" on %1 ticked cards with seven fields:").arg(kKartlar)), ekran,
                   "the same UPDATEs through the C API", sinir, 3);
        QVERIFY2(ekran.enCok() < 1000, qPrintable(QString::number(ekran.enCok()) + " ms"));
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
        BenchEnv e(kKartlar);
        core::startup().FotoDir = e.env.appDir() + "/Fotolar";
        core::startup().MakineId = "M1";
        QDir().mkpath(core::startup().FotoDir);
        core::user().KullaniciId = 1;
        core::user().OkumaHakki = true;
        auto *s = new personnel::frm_Personel;
        s->show();
        QCOMPARE(s->sprPersonel->MaxRows(), kKartlar);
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
        Sureler list, click, plain, lock;
        for (int i = 0; i < kCiftler; ++i) {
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
        QCOMPARE(s->sprPersonel->MaxRows(), kKartlar);
        QCOMPARE(s->sprPersonel->ActiveRow(), 1);
        yazLimitle(qPrintable(QStringLiteral("card list of %1 cards: the list read and filled").arg(kKartlar)), list, "the same query through the C API",
                   plain, 1.5);
        qInfo("the whole click, the first card opened with its lock: %s; limit on a quiet machine 25 ms",
              click.yazi().constData());
        qInfo("of the click, the lock on the card it opens: %s", lock.yazi().constData());
        delete s;
    }
};

PERSONEL_TEST(BenchPersonnel);
#include "bench_personnel.moc"

// An institution's file of the version before the months kept their SGK
// status and their rates, brought up to this version when it is opened:
// every month stored takes its card's status, the rates its amounts tell
// (its SGK premium and unemployment shares on their bases), its card's SGK
// rate and the firm's rates for the rest. 10,000 and 100,000 months (a year
// each of a twelfth as many persons; a worker's months with unemployment
// insurance, a pensioner's without; one card in five turned since: its rate
// no longer gives its months' premium), their cards without a status (the
// steps find none by the number as stored and look for a card of the
// trimmed number), then with one. Each
// is timed in pairs, the steps and their limit, each from a fresh copy of
// the file; the median ratio is the figure. Goals: the time a month at
// 100,000 within 1.2 times that at 10,000 (linear in the months), and each
// run within 3 times its limit.
// Limit: the same columns added to the same file and each month given its
// card's status looked up on the cards' index, its rates from its amounts
// (the card's SGK rate where it gives the premium) and the firm's rates,
// through SQLite's C API in one transaction.
// Run:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_upgrade
#include "bench_size.h"
#include "institution.h"
#include "institution_db.h"
#include "modelenv.h"
#include "series.h"
#include "testregistry.h"

#include "core/model/database.h"
#include "core/model/schema_steps.h"
#include "core/model/startup_values.h"
#include "platform/db/database.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <sqlite3.h>

namespace {

constexpr double kGoalGrowth = 1.2;
constexpr double kGoalLimit = 3;

void must(sqlite3 *c, int res)
{
    if (res != SQLITE_OK)
        qFatal("the limit's write failed: %s", sqlite3_errmsg(c));
}

// Institution 1's file at the version before the status: `months` months of
// 2016, twelve a person, each person's card with an SGK rate and a status
// ("1" or "2") or without one. A worker's months paid 14 % and unemployment
// insurance of 1 % and 2 % on a base of 3.000 (so that every share is whole
// kuruş), a pensioner's 7,5 % and none; every fifth card has the other
// rate now.
void fill(int months, bool cardStatus)
{
    {
        platform::db::Database db(core::personelDbPath(1));
        platform::db::Transaction tx(db);
        const int persons = (months + 11) / 12;
        for (int p = 1; p <= persons; ++p) {
            const QString tcno = QString::number(10000000000LL + p);
            const bool isci = p % 2;
            const double oran = isci ? 14 : 7.5;
            const double kartOrani = p % 5 == 0 ? (isci ? 7.5 : 14) : oran;
            db.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_Ad, Per_Soyad, Per_SSKStatu, Per_SSKKes) "
                       "VALUES (?, ?, ?, ?, ?)",
                       {tcno, QStringLiteral("Ad%1").arg(p), QStringLiteral("Soyad%1").arg(p),
                        cardStatus ? QVariant(isci ? "1" : "2") : QVariant(), kartOrani});
            const double matrah = 3000.0 + 100 * (p % 7);
            for (int ay = 1; ay <= 12 && (p - 1) * 12 + ay <= months; ++ay)
                db.execute("INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_PER_ADSOYAD, PUA_NORMALGUN, "
                           "PUA_MTH_BRUT, PUA_MTH_SIGORTA, PUA_SIGORTA, PUA_MTH_ISSIZLIKISCI, PUA_ISSIZLIKISCI, "
                           "PUA_ISSIZLIKISVEREN, PUA_NETUCRET) VALUES (?, 2016, ?, ?, 30, ?, ?, ?, ?, ?, ?, ?)",
                           {tcno, ay, QStringLiteral("Ad%1 Soyad%1").arg(p), matrah, matrah, matrah * oran / 100,
                            matrah, isci ? matrah / 100 : 0.0, isci ? matrah * 2 / 100 : 0.0, 2200.0 + p});
        }
        tx.commit();
    }
    testing::makeEarlierVersion(1, 2, true);
}

// The kept file in place of institution 1's.
void freshCopy(const QString &kept)
{
    const QString path = core::personelDbPath(1);
    QFile::remove(path);
    if (!QFile::copy(kept, path))
        qFatal("the file could not be copied");
}

// The steps as the opening runs them, in ms.
double step()
{
    platform::db::Database db(core::personelDbPath(1));
    QElapsedTimer t;
    t.start();
    core::personelSemaAdimlari(db);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (core::semaSurumu(db) != core::kPersonelSemaSurumu)
        qFatal("the file was not brought up");
    return ms;
}

// The limit, in ms.
double limit()
{
    const QByteArray path = QFile::encodeName(core::personelDbPath(1));
    sqlite3 *c = nullptr;
    must(c, sqlite3_open_v2(path.constData(), &c, SQLITE_OPEN_READWRITE, nullptr));
    QElapsedTimer t;
    t.start();
    must(c, sqlite3_exec(c,
                         "BEGIN IMMEDIATE; ALTER TABLE PersonelPuantaj ADD COLUMN PUA_SSKSTATU TEXT(2); "
                         "ALTER TABLE PersonelPuantaj ADD COLUMN PUA_ORAN_SGK REAL; "
                         "ALTER TABLE PersonelPuantaj ADD COLUMN PUA_ORAN_KISAVADE REAL; "
                         "ALTER TABLE PersonelPuantaj ADD COLUMN PUA_ORAN_MALULYASLILIK REAL; "
                         "ALTER TABLE PersonelPuantaj ADD COLUMN PUA_ORAN_MALULYASLILIK_ISCI REAL; "
                         "ALTER TABLE PersonelPuantaj ADD COLUMN PUA_ORAN_GENELSAGLIK REAL; "
                         "ALTER TABLE PersonelPuantaj ADD COLUMN PUA_ORAN_GENELSAGLIK_ISCI REAL; "
                         "ALTER TABLE PersonelPuantaj ADD COLUMN PUA_ORAN_EMEKLI_KISAVADE REAL; "
                         "ALTER TABLE PersonelPuantaj ADD COLUMN PUA_ORAN_DESTEK REAL; "
                         "ALTER TABLE PersonelPuantaj ADD COLUMN PUA_ISSIZLIK TEXT(1); "
                         "ALTER TABLE PersonelPuantaj ADD COLUMN PUA_ORAN_ISSIZLIKISVEREN REAL; "
                         "ALTER TABLE PersonelPuantaj ADD COLUMN PUA_ORAN_ISSIZLIKISCI REAL; "
                         "UPDATE PersonelPuantaj SET PUA_SSKSTATU = COALESCE((SELECT Per_SSKStatu FROM PersonelBilgi "
                         "WHERE Per_Tcno = PersonelPuantaj.TCNO), '0'); "
                         "UPDATE PersonelPuantaj SET PUA_ORAN_SGK = CASE WHEN round(PUA_MTH_SIGORTA * k.oran, 0) "
                         "= round(PUA_SIGORTA * 100, 0) THEN k.oran ELSE round(PUA_SIGORTA * 100 / PUA_MTH_SIGORTA, 2) "
                         "END, "
                         "PUA_ORAN_KISAVADE = COALESCE(f.isKazaMeslekHastalikSigortasi, 0), "
                         "PUA_ORAN_MALULYASLILIK = COALESCE(f.analikSigortasi, 0), "
                         "PUA_ORAN_MALULYASLILIK_ISCI = COALESCE(f.analikSigortasi_isci, 0), "
                         "PUA_ORAN_GENELSAGLIK = COALESCE(f.hastalikSigortasi, 0), "
                         "PUA_ORAN_GENELSAGLIK_ISCI = COALESCE(f.hastalikSigortasi_isci, 0), "
                         "PUA_ORAN_EMEKLI_KISAVADE = COALESCE(f.yaslilikSigortasi, 0), "
                         "PUA_ORAN_DESTEK = COALESCE(f.sosyalGuvenlikDestekPrimi, 0), "
                         "PUA_ISSIZLIK = CASE WHEN PUA_ISSIZLIKISCI > 0 OR PUA_ISSIZLIKISVEREN > 0 THEN 'E' "
                         "WHEN PUA_MTH_SIGORTA > 0 OR PUA_SSKSTATU IN ('2', '3') OR f.issizlikSigortasi = 'H' "
                         "THEN 'H' ELSE 'E' END, "
                         "PUA_ORAN_ISSIZLIKISCI = CASE WHEN PUA_ISSIZLIKISCI > 0 OR PUA_ISSIZLIKISVEREN > 0 THEN "
                         "round(PUA_ISSIZLIKISCI * 100 / PUA_MTH_ISSIZLIKISCI, 2) END, "
                         "PUA_ORAN_ISSIZLIKISVEREN = CASE WHEN PUA_ISSIZLIKISCI > 0 OR PUA_ISSIZLIKISVEREN > 0 THEN "
                         "round(PUA_ISSIZLIKISVEREN * 100 / PUA_MTH_ISSIZLIKISCI, 2) END "
                         "FROM (SELECT * FROM Firma LIMIT 1) AS f, (SELECT PersonelPuantaj.rowid AS satir, "
                         "COALESCE((SELECT Per_SSKKes FROM PersonelBilgi WHERE Per_Tcno = PersonelPuantaj.TCNO), 0) "
                         "AS oran FROM PersonelPuantaj) AS k WHERE k.satir = PersonelPuantaj.rowid; "
                         "PRAGMA user_version = 4; COMMIT",
                         nullptr, nullptr, nullptr));
    const double ms = double(t.nsecsElapsed()) / 1e6;
    sqlite3_close(c);
    return ms;
}

// The months that took each status, SGK rate, unemployment switch and the
// law's unemployment rates, "status|rate|switch|employer's|worker's|n, ...".
QString statuses()
{
    platform::db::Database db(core::personelDbPath(1));
    return testing::rowTexts(db, "SELECT PUA_SSKSTATU, PUA_ORAN_SGK, PUA_ISSIZLIK, PUA_ORAN_ISSIZLIKISVEREN, "
                                 "PUA_ORAN_ISSIZLIKISCI, count(*) FROM PersonelPuantaj GROUP BY 1, 2, 3, 4, 5 "
                                 "ORDER BY 1, 2, 3, 4, 5")
        .join(QStringLiteral(", "));
}

} // namespace

class BenchUpgrade : public QObject {
    Q_OBJECT
private slots:
    void monthsTakeTheirCardsStatus_data()
    {
        QTest::addColumn<bool>("cardStatus");
        QTest::newRow("cards without a status") << false;
        QTest::newRow("cards with a status") << true;
    }
    void monthsTakeTheirCardsStatus()
    {
        QFETCH(bool, cardStatus);
        const QList<int> sizes{bench::size(10000, 120), bench::size(100000, 240)};
        QMap<int, bench::Sureler> steps, limits, ratios;
        for (const int months : sizes) {
            testing::ModelEnv env;
            fixtures::yeniKurum(env);
            fill(months, cardStatus);
            const QString kept = env.root() + "/kept.mdb";
            QVERIFY(QFile::copy(core::personelDbPath(1), kept));
            QString stored;
            for (int pair = 0; pair < bench::size(months > 10000 ? 3 : 7, 1); ++pair) {
                freshCopy(kept);
                steps[months] << step();
                if (pair == 0)
                    stored = statuses();
                freshCopy(kept);
                limits[months] << limit();
                // The steps store what their limit does for these cards.
                if (pair == 0)
                    QCOMPARE(statuses(), stored);
                ratios[months] << steps[months].last() / qMax(limits[months].last(), 1e-9);
            }
            qInfo("%d months: the steps %s; their limit %s; ratio %.2f median (min %.2f, max %.2f) (goal %.0f); "
                  "statuses stored: %s",
                  months, steps[months].yazi().constData(), limits[months].yazi().constData(),
                  ratios[months].ortanca(), ratios[months].enAz(), ratios[months].enCok(), kGoalLimit,
                  qPrintable(stored));
            core::resetDataValues();
            core::resetStartupValues();
        }
        const int first = sizes.first(), last = sizes.last();
        const double perFirst = steps[first].ortanca() / first, perLast = steps[last].ortanca() / last;
        qInfo("time a month at %d months %.2f µs against %.2f µs at %d: ratio %.2f (goal %.1f)", last,
              1000 * perLast, 1000 * perFirst, first, perLast / qMax(perFirst, 1e-9), kGoalGrowth);
    }
};

PERSONEL_TEST(BenchUpgrade);
#include "bench_upgrade.moc"

// The bulk calculation over all institutions: ten institutions of 1,000
// persons each (gross- and net-paid, monthly and daily, some with extra
// incomes, most with last month stored, some with this month stored
// already), each person loaded, calculated and stored; the same over files
// an earlier version made and this one brought up, which should take the
// same time; then one institution of 10,000 and one of 100,000 persons,
// whose time per person-month should be the same. Goal: each run within 3 times its limit. Each is timed in
// pairs, run and limit, every pair from the months stored before the run;
// the median ratio is the figure.
// Limit: the same rows and columns into the same files through SQLite's C API, one prepared INSERT and one transaction a file.
// Run (BENCH_BULK_ONLY=allInstitutions, upgradedInstitutions or oneInstitution
// for one case,
// BENCH_BULK_SMALL=1 or BENCH_BULK_LARGE=1 for the institution of 10,000 or
// of 100,000 alone):
//   QT_QPA_PLATFORM=offscreen build/bench/bench_bulk
#include "../tests/payroll/screens/fixture.h"
#include "bench_size.h"
#include "series.h"
#include "testregistry.h"

#include "core/model/ini_store.h"
#include "core/model/schema_steps.h"
#include "core/ui/grid_utils.h"
#include "payroll/model/month_row.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <sqlite3.h>

#include <vector>

class BenchBulk : public QObject {
    Q_OBJECT
private:
    static inline const int kKurumlar = bench::size(10, 2);
    static inline const int kPersons = bench::size(1000, 20);

    static void fill(int kurum, int kPersons = BenchBulk::kPersons)
    {
        core::Database db = core::openDatabase(core::dbPersonel, kurum);
        platform::db::Transaction tx(db);
        db.execute("UPDATE Firma SET issizlikSigortasi = 'E', vergi = 'E', damgaPulu = 'E'");
        for (int p = 1; p <= kPersons; ++p) {
            const QString tcno = QString::number(10000000000LL + kurum * 100000LL + p);
            const bool net = p % 5 == 0;
            const bool gunluk = p % 7 == 0;
            const double ucret = gunluk ? 60 + p % 40 : net ? 1800 + p : 2000 + p;
            db.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_Ad, Per_Soyad, Per_IseIlkGirisTarihi, Per_UcretTipi, "
                       "Per_HesaplamaTipi, Per_Ucret, Per_SSKKes) VALUES (?, ?, ?, '2010-01-01', ?, ?, ?, 14)",
                       {tcno, QStringLiteral("Ad%1").arg(p), QStringLiteral("Soyad%1").arg(p), gunluk ? "2" : "1",
                        net ? "N" : "B", ucret});
            const bool ekGelir = p % 4 == 0;
            // Last month for nine in ten, this month already for one in ten.
            for (int ay : {6, 7}) {
                if ((ay == 6 && p % 10 == 0) || (ay == 7 && p % 10 != 3))
                    continue;
                db.execute("INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_PER_ADSOYAD, PUA_NORMALGUN, "
                           "PUA_HAFTATATILI, PUA_SSKGUNU, PUA_EKGELIR1, PUA_EKGELIRTUTAR1, PUA_EKGIDER1, "
                           "PUA_EKGIDERTUTAR1, PUA_MTH_BRUT, PUA_KUMVERGIMATRAHI, PUA_KUMVERGI, PUA_NETUCRET) "
                           "VALUES (?, 2016, ?, ?, 26, 4, 30, ?, ?, ?, ?, ?, ?, ?, ?)",
                           {tcno, ay, QStringLiteral("Ad%1 Soyad%1").arg(p), ekGelir ? 5 : 0, ekGelir ? 150 : 0,
                            ekGelir ? 3 : 0, ekGelir ? 50 : 0, ucret, ucret * 5, ucret * 0.5, ucret * 0.7});
            }
        }
        tx.commit();
    }

    static void laws()
    {
        PuantajFixture::exec(core::dbSabit,
                             "INSERT INTO KanunParametreleri (GecerlilikTarihi, sskTavan, asgariUcret, "
                             "isverenIssizlikSigorta, isciIssizlikSigorta, genelMesaiOrani, fazlaMesaiOrani, "
                             "damgaVergisi, gunlukCalismaSaati) VALUES ('2016-01-01', 100000, 1647, 2, 1, 2, 1.5, "
                             "7.59, 8)");
        PuantajFixture::exec(core::dbSabit, "INSERT INTO VergiMatrahlari VALUES ('2016-01-01', 12600, 15), "
                                            "('2016-01-01', 30000, 20), ('2016-01-01', 999999999, 27)");
        PuantajFixture::exec(core::dbSabit, "INSERT INTO GelirTanimlari VALUES (5, 'Yol', '0', '1')");
        PuantajFixture::exec(core::dbSabit, "INSERT INTO GiderTanimlari VALUES (3, 'Avans')");
    }

    // Runs the bulk calculation over the institutions of Kurum.ini; its
    // wall time in ms.
    static qint64 run(testing::TestEnv &env, payroll::frm_puantaj *s)
    {
        env.responder.answers.enqueue(platform::ui::vbYes);
        s->btnIlkMaas->click();
        core::SetSprTxt(s->sprT[0], 1, 1, 26);
        core::SetSprTxt(s->sprT[1], 1, 1, 4);
        core::SetSprTxt(s->sprT[7], 1, 1, 2);
        s->Option1[1]->click();
        QElapsedTimer timer;
        timer.start();
        s->XPButton6->click();
        return timer.elapsed();
    }

    static int months(int kurumlar)
    {
        int n = 0;
        for (int k = 1; k <= kurumlar; ++k) {
            core::Database db = core::openDatabase(core::dbPersonel, k);
            n += db.scalar("SELECT count(*) FROM PersonelPuantaj WHERE PUA_YIL = 2016 AND PUA_AY = 7 "
                           "AND PUA_NETUCRET > 0").toInt();
        }
        return n;
    }

    // A value as SQLite holds it, for the limit's rows.
    struct Cell {
        int type = SQLITE_NULL;
        sqlite3_int64 integer = 0;
        double real = 0;
        QByteArray text;
    };

    static void must(sqlite3 *c, int res, int want = SQLITE_OK)
    {
        if (res != want)
            qFatal("the limit's write failed: %s", sqlite3_errmsg(c));
    }

    // The limit: the month rows the run stored, read back in the columns the
    // run writes, deleted, and written again through SQLite's C API: one
    // prepared INSERT and one transaction per file, values bound by type.
    // The time from the prepare to the commit in ms, over the files.
    static double plainWrite(int kurumlar)
    {
        const QStringList kolonlar = payroll::puantajKolonlari();
        const QByteArray select = "SELECT " + kolonlar.join(u',').toUtf8()
            + " FROM PersonelPuantaj WHERE PUA_YIL = 2016 AND PUA_AY = 7 ORDER BY rowid";
        const QByteArray insert = "INSERT INTO PersonelPuantaj (" + kolonlar.join(u',').toUtf8() + ") VALUES ("
            + QStringList(kolonlar.size(), QStringLiteral("?")).join(u',').toUtf8() + ')';
        const int n = int(kolonlar.size());
        qint64 ns = 0;
        for (int k = 1; k <= kurumlar; ++k) {
            const QByteArray path = QFile::encodeName(core::openDatabase(core::dbPersonel, k).path());
            sqlite3 *c = nullptr;
            must(c, sqlite3_open_v2(path.constData(), &c, SQLITE_OPEN_READWRITE, nullptr));
            std::vector<Cell> cells;
            sqlite3_stmt *read = nullptr;
            must(c, sqlite3_prepare_v2(c, select.constData(), -1, &read, nullptr));
            while (sqlite3_step(read) == SQLITE_ROW) {
                for (int i = 0; i < n; ++i) {
                    Cell cell;
                    cell.type = sqlite3_column_type(read, i);
                    if (cell.type == SQLITE_INTEGER)
                        cell.integer = sqlite3_column_int64(read, i);
                    else if (cell.type == SQLITE_FLOAT)
                        cell.real = sqlite3_column_double(read, i);
                    else if (cell.type != SQLITE_NULL)
                        cell.text = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(read, i)),
                                               sqlite3_column_bytes(read, i));
                    cells.push_back(std::move(cell));
                }
            }
            sqlite3_finalize(read);
            must(c, sqlite3_exec(c, "DELETE FROM PersonelPuantaj WHERE PUA_YIL = 2016 AND PUA_AY = 7", nullptr,
                                 nullptr, nullptr));

            QElapsedTimer timer;
            timer.start();
            sqlite3_stmt *write = nullptr;
            must(c, sqlite3_prepare_v2(c, insert.constData(), -1, &write, nullptr));
            must(c, sqlite3_exec(c, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
            for (size_t row = 0; row < cells.size(); row += size_t(n)) {
                for (int i = 0; i < n; ++i) {
                    const Cell &cell = cells[row + size_t(i)];
                    switch (cell.type) {
                    case SQLITE_INTEGER:
                        sqlite3_bind_int64(write, i + 1, cell.integer);
                        break;
                    case SQLITE_FLOAT:
                        sqlite3_bind_double(write, i + 1, cell.real);
                        break;
                    case SQLITE_NULL:
                        sqlite3_bind_null(write, i + 1);
                        break;
                    default:
                        sqlite3_bind_text(write, i + 1, cell.text.constData(), int(cell.text.size()), SQLITE_STATIC);
                    }
                }
                must(c, sqlite3_step(write), SQLITE_DONE);
                sqlite3_reset(write);
            }
            must(c, sqlite3_exec(c, "COMMIT", nullptr, nullptr, nullptr));
            sqlite3_finalize(write);
            ns += timer.nsecsElapsed();
            sqlite3_close(c);
        }
        return double(ns) / 1e6;
    }

    // Beside each institution's file, not in it: a run refuses a file that
    // holds a table the program does not know.
    static QString keptFile(int k) { return core::kurumFolder(k) + "/bench_once.db"; }

    // The months stored before the run, kept aside beside each
    // institution's file with their record numbers.
    static void keepMonths(int kurumlar)
    {
        for (int k = 1; k <= kurumlar; ++k) {
            core::Database db = core::openDatabase(core::dbPersonel, k);
            db.execute("ATTACH DATABASE ? AS yan", {keptFile(k)});
            db.execute("DROP TABLE IF EXISTS yan.BenchOnce");
            db.execute("CREATE TABLE yan.BenchOnce AS SELECT rowid AS bench_rowid, * FROM PersonelPuantaj "
                       "WHERE PUA_YIL = 2016 AND PUA_AY = 7");
        }
    }

    // The month as it was before the run.
    static void restoreMonths(int kurumlar)
    {
        for (int k = 1; k <= kurumlar; ++k) {
            core::Database db = core::openDatabase(core::dbPersonel, k);
            db.execute("ATTACH DATABASE ? AS yan", {keptFile(k)});
            QStringList kolonlar;
            db.forEachRow("PRAGMA table_info(PersonelPuantaj)", {},
                          [&kolonlar](const platform::db::Row &row) { kolonlar << row.text(1); });
            platform::db::Transaction tx(db);
            db.execute("DELETE FROM PersonelPuantaj WHERE PUA_YIL = 2016 AND PUA_AY = 7");
            db.execute("INSERT INTO PersonelPuantaj (rowid, " + kolonlar.join(u',') + ") SELECT * FROM yan.BenchOnce");
            tx.commit();
        }
    }

    struct Pair {
        double run = 0;
        double limit = 0;
    };

    // `count` pairs of the run over the institutions and its limit; each
    // run stores n months.
    static QVector<Pair> pairs(testing::TestEnv &env, payroll::frm_puantaj *s, int kurumlar, int n, int count)
    {
        QVector<Pair> out;
        keepMonths(kurumlar);
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                restoreMonths(kurumlar);
            Pair p;
            p.run = double(run(env, s));
            if (months(kurumlar) != n)
                qFatal("the run stored %d months, not %d", months(kurumlar), n);
            p.limit = plainWrite(kurumlar);
            out << p;
        }
        return out;
    }

    static void kurumIni(int kurumlar)
    {
        QByteArray ini = "[KURUMLAR]\r\n";
        for (int k = 1; k <= kurumlar; ++k)
            ini += QByteArray::number(k) + "=KURUM " + QByteArray::number(k) + "\r\n";
        QFile f(core::KurumIniPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ini);
    }

    // The median time per person-month in µs and the median ratio of a
    // run's pairs.
    struct Figures {
        double perPersonMonth = 0;
        double ratio = 0;
    };

    // The pairs' median times and ratios, printed.
    static Figures report(const char *what, int n, const QVector<Pair> &p)
    {
        bench::Sureler runs, limits, ratios;
        for (const Pair &x : p) {
            runs << x.run;
            limits << x.limit;
            ratios << x.run / qMax(x.limit, 1.0);
        }
        qInfo("%s: %d months stored in %.0f ms (%.1f µs a person-month); the limit, the same rows through SQLite's "
              "C API: %.0f ms; ratio %.2f (%.2f to %.2f over %d pairs) (goal 3)",
              what, n, runs.ortanca(), 1000.0 * runs.ortanca() / n, limits.ortanca(), ratios.ortanca(),
              ratios.enAz(), ratios.enCok(), int(p.size()));
        return Figures{1000.0 * runs.ortanca() / n, ratios.ortanca()};
    }

    // One institution of n persons, `count` pairs.
    static Figures perPersonMonth(int n, int count)
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        laws();
        fill(1, n);
        kurumIni(1);
        payroll::frm_puantaj *s = f.open();
        return report(qPrintable(QStringLiteral("1 institution of %1 persons").arg(n)), n, pairs(env, s, 1, n, count));
    }

private slots:
    // BENCH_BULK_ONLY=<case>: that case alone.
    void init()
    {
        const QByteArray only = qgetenv("BENCH_BULK_ONLY");
        if (!only.isEmpty() && only != QTest::currentTestFunction())
            QSKIP("another case was chosen");
    }

    void allInstitutions() { institutions(false); }

    // The same over files an earlier version made and this one brought to
    // its version (every installation's after an upgrade): their schema's
    // text is no longer the template's word for word.
    void upgradedInstitutions() { institutions(true); }

    // One institution of 10,000 and one of 100,000 persons, each against its
    // limit; linear in the size: the time per person-month of 100,000 within
    // 1.2 times that of 10,000.
    void oneInstitution()
    {
        const bool yalnizKucuk = qEnvironmentVariableIsSet("BENCH_BULK_SMALL");
        const bool yalnizBuyuk = qEnvironmentVariableIsSet("BENCH_BULK_LARGE");
        const Figures small = yalnizBuyuk ? Figures{} : perPersonMonth(bench::size(10000, 30), bench::size(7, 1));
        const Figures large = yalnizKucuk ? Figures{} : perPersonMonth(bench::size(100000, 60), bench::size(5, 1));
        // The machine's speed may change between the two: each size's
        // ratio to its own limit tells the same apart from that.
        if (small.ratio > 0 && large.ratio > 0)
            qInfo("per person-month, 100,000 persons against 10,000: %.1f µs, limit %.1f µs; ratio %.2f (goal 1.2); "
                  "the two sizes' ratios to their limits: %.2f",
                  large.perPersonMonth, small.perPersonMonth, large.perPersonMonth / small.perPersonMonth,
                  large.ratio / small.ratio);
    }

private:
    // The run over all institutions, their files made from the template or
    // brought up from an earlier version's.
    static void institutions(bool upgraded)
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        laws();
        for (int k = 1; k <= kKurumlar; ++k) {
            if (k > 1)
                PuantajFixture::addInstitution(k);
            if (upgraded)
                testing::makeEarlierVersion(k, 0, false);
            fill(k);
            if (upgraded) {
                // Brought up by its first opening, its columns at the end of their tables.
                core::Database db = core::openDatabase(core::dbPersonel, k);
                QCOMPARE(core::semaSurumu(db), core::kPersonelSemaSurumu);
                const QString sql = "SELECT group_concat(sql, ';') FROM sqlite_master";
                platform::db::Database model(core::mdqFolder() + "/personel.mdq");
                QVERIFY(db.scalar(sql).toString() != model.scalar(sql).toString());
            }
        }
        kurumIni(kKurumlar);

        payroll::frm_puantaj *s = f.open();
        QCOMPARE(s->sprPersonel->MaxRows(), kPersons);
        keepMonths(kKurumlar);
        const qint64 ms = run(env, s);
        const int n = months(kKurumlar);
        QCOMPARE(n, kKurumlar * kPersons);
        QCOMPARE(env.responder.messages.size(), 1);
        // BENCH_BULK_DUMP=file: every stored column of the months, to compare builds.
        if (const QByteArray dump = qgetenv("BENCH_BULK_DUMP"); !dump.isEmpty()) {
            QFile out(QString::fromLocal8Bit(dump));
            QVERIFY(out.open(QIODevice::WriteOnly));
            for (int k = 1; k <= kKurumlar; ++k) {
                core::Database db = core::openDatabase(core::dbPersonel, k);
                QSqlQuery q(QSqlDatabase::database(db.connectionName()));
                QVERIFY(q.exec("SELECT * FROM PersonelPuantaj ORDER BY TCNO, PUA_YIL, PUA_AY"));
                while (q.next()) {
                    QStringList cells;
                    for (int i = 0; i < q.record().count(); ++i) {
                        const QVariant v = q.value(i);
                        cells << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17)
                                                                  : v.toString())
                                + ':' + QString::number(v.typeId());
                    }
                    out.write(cells.join('|').toUtf8() + '\n');
                }
            }
        }
        QVector<Pair> p{{double(ms), plainWrite(kKurumlar)}};
        QCOMPARE(months(kKurumlar), n);
        restoreMonths(kKurumlar);
        p += pairs(env, s, kKurumlar, n, bench::size(6, 1));
        report(qPrintable(QStringLiteral("%1 institutions of %2 persons%3")
                              .arg(kKurumlar)
                              .arg(kPersons)
                              .arg(upgraded ? QStringLiteral(", files brought up from an earlier version") : QString())),
               n, p);
    }
};

PERSONEL_TEST(BenchBulk);
#include "bench_bulk.moc"

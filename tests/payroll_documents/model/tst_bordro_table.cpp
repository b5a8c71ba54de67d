#include "failure.h"
#include "modelenv.h"
#include "testregistry.h"

#include "core/model/database.h"
#include "core/model/firma.h"
#include "core/model/sgk_statu.h"
#include "payroll_documents/model/basili_bordro.h"
#include "payroll_documents/model/bordro_table.h"
#include "payroll/engine/engine.h"
#include "tests/payroll/engine/fixtures.h"

#include <QFile>
#include <QTest>
#include <random>

using namespace payroll_documents;

namespace {

// A copy of the institution database template with stored months.
struct MonthsDb {
    explicit MonthsDb(const testing::ModelEnv &env)
    {
        env.installTemplates();
        const QString path = env.appDir() + "/Personel.mdb";
        QFile::copy(env.appDir() + "/MDQ/personel.mdq", path);
        db = core::Database(path);
    }

    // A stored month; columns not given stay null.
    void month(const QString &tcno, int yil, int ay, const QVariantMap &columns = {})
    {
        QVariantMap all = columns;
        all.insert("TCNO", tcno);
        all.insert("PUA_YIL", yil);
        all.insert("PUA_AY", ay);
        QStringList marks;
        for (int i = 0; i < all.size(); ++i)
            marks << "?";
        db.execute("INSERT INTO PersonelPuantaj (" + all.keys().join(',') + ") VALUES (" + marks.join(',') + ")",
                   all.values());
    }

    BordroTablosu build(const QVector<BordroKisisi> &kisiler, int yil, int ay, const BordroIlerleme &ilerleme = {})
    {
        BordroTablosu t;
        aylikBordroHazirla(db, kisiler, yil, ay, t, ilerleme);
        return t;
    }

    core::Database db;
};

QVariant cell(const BordroTablosu &t, int row, int col) { return t.satirlar.at(row - 1).hucre[size_t(col)]; }

} // namespace

class TestBordroTable : public QObject {
    Q_OBJECT
private slots:
    // A cell gives back what was written to it, by the kind of its column;
    // an unwritten or cleared cell is empty.
    void cellsHoldWhatWasWritten()
    {
        BordroSatiri s;
        QVERIFY(!s.hucre[kolBrut].isValid());
        QVERIFY(!s.hucre[kolTcNo].isValid());
        QCOMPARE(s.sayi(kolBrut), 0.0);
        s.hucre[kolTcNo] = QStringLiteral("12345678901");
        s.hucre[kolSgkNo] = QString();
        s.hucre[kolSskStatu] = QStringLiteral("2");
        s.hucre[kolBrut] = 1234.565;
        s.hucre[kolVergiIndirimi] = -0.01;
        s.hucre[kolNormalGun] = 0.0;
        const BordroSatiri &okunan = s;
        QCOMPARE(okunan.hucre[kolTcNo], QVariant(QStringLiteral("12345678901")));
        QCOMPARE(okunan.hucre[kolTcNo].typeId(), QMetaType::QString);
        QVERIFY(okunan.hucre[kolSgkNo].isValid());
        QCOMPARE(okunan.hucre[kolSgkNo].toString(), QString());
        QCOMPARE(s.sayi(kolSskStatu), 2.0);
        QCOMPARE(okunan.hucre[kolBrut], QVariant(1234.565));
        QCOMPARE(okunan.hucre[kolVergiIndirimi].toDouble(), -0.01);
        QVERIFY(okunan.hucre[kolNormalGun].isValid());
        QVERIFY(!okunan.hucre[kolAgi].isValid());
        s.hucre[kolBrut] = QVariant();
        s.hucre[kolTcNo] = QVariant();
        QVERIFY(!okunan.hucre[kolBrut].isValid());
        QVERIFY(!okunan.hucre[kolTcNo].isValid());
        QCOMPARE(s.sayi(kolBrut), 0.0);
        // A copy keeps its own cells.
        BordroSatiri kopya = s;
        kopya.hucre[kolSskStatu] = QStringLiteral("1");
        QCOMPARE(s.hucre[kolSskStatu].toString(), QStringLiteral("2"));
    }

    void rowsFollowTheListWithOnlyStoredMonths()
    {
        testing::ModelEnv env;
        MonthsDb f(env);
        f.month("111", 2009, 12,
                {{"PUA_PER_ADSOYAD", "  Ayşe Yılmaz "}, {"PUA_PER_SGKNO", "S1"}, {"PUA_NORMALGUN", 30}, {"PUA_SSKSTATU", " 02"}});
        f.month("111", 2010, 12, {{"PUA_NORMALGUN", 5}}); // another year's December
        f.month("222", 2009, 11, {{"PUA_NORMALGUN", 20}}); // only the month before
        // Bound, never pasted: an apostrophe in the key is a key like any other.
        f.month("33'3", 2009, 12, {{"PUA_PER_ADSOYAD", "Can O'Neil"}, {"PUA_NORMALGUN", 12}});

        QList<int> progress;
        const BordroTablosu t =
            f.build({{"33'3"}, {"222"}, {" 111 "}}, 2009, 12, [&](int i, int k) { progress << i * 10 + k; });
        QCOMPARE(t.satirlar.size(), 3); // two persons and the totals row
        QVERIFY(t.toplamVar);
        QCOMPARE(cell(t, 1, kolTcNo).toString(), QString("33'3"));
        QCOMPARE(cell(t, 1, kolAdSoyad).toString(), QString("Can O'Neil"));
        QCOMPARE(cell(t, 2, kolTcNo).toString(), QString("111"));
        QCOMPARE(cell(t, 2, kolAdSoyad).toString(), QString("Ayşe Yılmaz"));
        QCOMPARE(cell(t, 2, kolSgkNo).toString(), QString("S1"));
        QCOMPARE(cell(t, 2, kolNormalGun).toDouble(), 30.0);
        QCOMPARE(cell(t, 2, kolYil).toDouble(), 2009.0);
        QCOMPARE(cell(t, 2, kolAy).toDouble(), 12.0);
        // The SGK status is the month's, as the one test reads it; none
        // for a month stored without one whose person has no card.
        QCOMPARE(cell(t, 1, kolSskStatu), QVariant(QString("0")));
        QCOMPARE(cell(t, 2, kolSskStatu), QVariant(QString("2")));
        // Every person counts for the progress, found or not.
        QCOMPARE(progress, QList<int>({13, 23, 33}));
    }

    void copiesAndSumsTheStoredMonth()
    {
        testing::ModelEnv env;
        MonthsDb f(env);
        f.month("111", 2012, 3,
                {{"PUA_MTH_BRUT", 1000.0},      {"PUA_AGI", 80.25},          {"PUA_SIGORTA", 100.10},
                 {"PUA_ISSIZLIKISCI", 7.15},    {"PUA_VERGI", 50.5},         {"PUA_DAMGAVERGISI", 3.3},
                 {"PUA_EKGIDERTUTAR1", 10.0},   {"PUA_EKGIDERTUTAR6", 5.5},  {"PUA_EKGELIRTUTAR2", 20.0},
                 {"PUA_EKGELIRTUTAR5", 0.75},   {"PUA_MTH_VERGI", 840.3},    {"PUA_KUMVERGI", 77.0},
                 {"PUA_GENELMESAIGELIRI", 11.0}, {"PUA_FAZLAMESAIGELIRI", 12.0}, {"PUA_VERGIINDIRIMI", 13.0},
                 {"PUA_IKRAMIYE", "abc"},       {"PUA_SSKGUNU", 30}});
        // Null amounts and texts: zeros and empty texts.
        f.month("222", 2012, 3);

        const BordroTablosu t = f.build({{"111"}, {"222"}}, 2012, 3);
        QCOMPARE(t.satirlar.size(), 3);
        QCOMPARE(cell(t, 1, kolYasalKesinti).toDouble(), 100.10 + 7.15 + 50.5 + 3.3);
        QCOMPARE(cell(t, 1, kolDigerKesinti).toDouble(), 15.5);
        QCOMPARE(cell(t, 1, kolBrutArtiAgi).toDouble(), 1080.25);
        QCOMPARE(cell(t, 1, kolTumKesintiler).toDouble(), 15.5 + 100.10 + 7.15 + 50.5 + 3.3);
        QCOMPARE(cell(t, 1, kolEkGelir).toDouble(), 20.75);
        QCOMPARE(cell(t, 1, kolVergiMatrahi).toDouble(), 840.3);
        QCOMPARE(cell(t, 1, kolKumVergi).toDouble(), 77.0);
        QCOMPARE(cell(t, 1, kolGenelMesai).toDouble(), 11.0);
        QCOMPARE(cell(t, 1, kolFazlaMesai).toDouble(), 12.0);
        QCOMPARE(cell(t, 1, kolVergiIndirimi).toDouble(), 13.0);
        QCOMPARE(cell(t, 1, kolIkramiye).toDouble(), 0.0); // not a number
        for (int c : {kolBos1, kolBos2}) {
            QVERIFY(!cell(t, 1, c).isValid());
            QVERIFY(!cell(t, 3, c).isValid());
        }

        for (int c : {kolDigerKesinti, kolEkGelir, kolYasalKesinti, kolNetUcret}) {
            QCOMPARE(cell(t, 2, c).typeId(), QMetaType::Double);
            QCOMPARE(cell(t, 2, c).toDouble(), 0.0);
        }
        QCOMPARE(cell(t, 2, kolAdSoyad), QVariant(QString()));

        // The totals row: texts, year, month and the monthly-only columns stay empty.
        for (int c : {kolSgkNo, kolTcNo, kolAdSoyad, kolYil, kolAy, kolGenelMesai, kolFazlaMesai, kolSskStatu,
                      kolVergiIndirimi})
            QVERIFY2(!cell(t, 3, c).isValid(), qPrintable(QString::number(c)));
        QCOMPARE(cell(t, 3, kolSskGunu).toDouble(), 30.0);
        QCOMPARE(cell(t, 3, kolVergiMatrahi).toDouble(), 840.3);
    }

    void totalsAddTheRoundedRowValues()
    {
        testing::ModelEnv env;
        MonthsDb f(env);
        f.month("1", 2011, 1, {{"PUA_SIGORTA", 0.125}, {"PUA_ISSIZLIKISCI", 0.004}, {"PUA_VERGI", 0.004},
                               {"PUA_NORMALGUN", 30}, {"PUA_AGI", -0.125}});
        f.month("2", 2011, 1, {{"PUA_SIGORTA", 0.004}, {"PUA_ISSIZLIKISCI", 0.004}, {"PUA_NORMALGUN", 30}});

        const BordroTablosu t = f.build({{"1"}, {"2"}}, 2011, 1);
        QCOMPARE(t.satirlar.size(), 3);
        // The cells keep the stored values ...
        QCOMPARE(cell(t, 1, kolSigorta).toDouble(), 0.125);
        QCOMPARE(cell(t, 1, kolAgi).toDouble(), -0.125);
        // ... the totals add them to two decimals, half away from zero, row by row.
        QCOMPARE(cell(t, 3, kolSigorta).toDouble(), 0.13);
        QCOMPARE(cell(t, 3, kolAgi).toDouble(), -0.13);
        QCOMPARE(cell(t, 3, kolIssizlikIsci).toDouble(), 0.0);
        QCOMPARE(cell(t, 3, kolVergi).toDouble(), 0.0);
        // Row 1: 0.133 -> 0.13, row 2: 0.008 -> 0.01; not the 0.13 of the column totals.
        QCOMPARE(cell(t, 3, kolYasalKesinti).toDouble(), 0.14);
        // Days add past a month.
        QCOMPARE(cell(t, 3, kolNormalGun).toDouble(), 60.0);
    }

    void noStoredMonthLeavesTheTableEmpty_data()
    {
        QTest::addColumn<QStringList>("persons");
        QTest::newRow("nobody ticked") << QStringList();
        QTest::newRow("no month stored") << QStringList{"1", "3"};
    }
    void noStoredMonthLeavesTheTableEmpty()
    {
        QFETCH(QStringList, persons);
        testing::ModelEnv env;
        MonthsDb f(env);
        f.month("1", 2011, 2);
        f.month("2", 2011, 1);
        QVector<BordroKisisi> kisiler;
        for (const QString &p : persons)
            kisiler.append({p});
        BordroTablosu t;
        t.satirlar.resize(4); // a previous build
        t.toplamVar = true;
        aylikBordroHazirla(f.db, kisiler, 2011, 1, t);
        QVERIFY(t.satirlar.isEmpty());
        QVERIFY(!t.toplamVar);
    }

    void aFailureKeepsTheRowsAddedBeforeIt()
    {
        testing::ModelEnv env;
        MonthsDb f(env);
        f.month("1", 2011, 1, {{"PUA_NETUCRET", 900.0}});
        f.month("2", 2011, 1, {{"PUA_NETUCRET", 800.0}});
        BordroTablosu t;
        const int failure = testing::failureOf([&] {
            aylikBordroHazirla(f.db, {{"1"}, {"2"}}, 2011, 1, t, [&](int i, int) {
                if (i == 1)
                    f.db.execute("DROP TABLE PersonelPuantaj");
            });
        });
        QCOMPARE(failure, int(platform::ErrTableNotFound));
        QCOMPARE(t.satirlar.size(), 1);
        QVERIFY(!t.toplamVar);
        QCOMPARE(cell(t, 1, kolNetUcret).toDouble(), 900.0);
    }

    void yearlyRowsPersonAfterPersonInMonthOrder()
    {
        testing::ModelEnv env;
        MonthsDb f(env);
        f.month("1", 2009, 5, {{"PUA_NETUCRET", 100.125}, {"PUA_MTH_VERGI", 10.0}, {"PUA_VERGIINDIRIMI", 3.0}});
        f.month("1", 2009, 1, {{"PUA_NETUCRET", 200.125}, {"PUA_GENELMESAIGELIRI", 4.0}});
        f.month("1", 2008, 3, {{"PUA_NETUCRET", 999.0}}); // another year
        f.month("1", 2009, 2);
        f.month("9'9", 2009, 3, {{"PUA_PER_ADSOYAD", "Can O'Neil"}, {"PUA_NETUCRET", -0.125}});

        QList<int> progress;
        BordroTablosu t;
        yillikBordroHazirla(f.db, {"9'9", "2", " 1 "}, 2009, t, [&](int i, int k) { progress << i * 10 + k; });
        QCOMPARE(t.satirlar.size(), 5);
        QVERIFY(t.toplamVar);
        QStringList order;
        for (int row = 1; row <= 4; ++row)
            order << cell(t, row, kolTcNo).toString() + '/' + QString::number(cell(t, row, kolAy).toDouble());
        QCOMPARE(order, QStringList({"9'9/3", "1/1", "1/2", "1/5"}));
        QCOMPARE(progress, QList<int>({13, 23, 33}));
        // The cells keep the stored values; the total adds them rounded.
        QCOMPARE(cell(t, 4, kolNetUcret).toDouble(), 100.125);
        QCOMPARE(cell(t, 5, kolNetUcret).toDouble(), 300.13); // 200.13 + 100.13 - 0.13
        // The monthly build's own columns stay empty, the totals row's too.
        for (int row = 1; row <= 5; ++row)
            for (int c : {kolVergiMatrahi, kolBos1, kolBos2, kolGenelMesai, kolFazlaMesai, kolSskStatu, kolVergiIndirimi})
                QVERIFY2(!cell(t, row, c).isValid(), qPrintable(QString::number(c)));
    }

    // The printed parts of a month: each amount to the kuruş, and the
    // deductions' rounding settled so that gross + AGİ - deductions is the
    // stored net, each deduction still its exact value rounded down or up.
    void printedMonthBalancesTheNet_data()
    {
        // The stored parts: gross, AGİ, SGK, unemployment, income tax, stamp
        // tax, other deductions, net; then the printed deductions.
        QTest::addColumn<QList<double>>("stored");
        QTest::addColumn<QStringList>("printed"); // SGK, unemployment, tax, stamp, other
        QTest::addColumn<bool>("balances");
        QTest::newRow("hired mid-month, AGİ capped at the tax")
            << QList<double>{878.40, 111.996, 122.976, 8.784, 111.996, 6.666956, 0, 739.97}
            << QStringList{"122.98", "8.78", "112", "6.67", "0"} << true;
        QTest::newRow("two halves rounded up, one kuruş back")
            << QList<double>{1000, 0, 140.005, 10.005, 100.004, 7.59, 0, 742.40}
            << QStringList{"140.01", "10", "100", "7.59", "0"} << true;
        QTest::newRow("two kuruş short: the tax first, then the stamp tax")
            << QList<double>{1000, 0, 140.004, 10.004, 100.004, 7.594, 0, 742.39}
            << QStringList{"140", "10", "100.01", "7.6", "0"} << true;
        QTest::newRow("the tax that the AGİ equals stays")
            << QList<double>{878.40, 111.994, 122.974, 8.784, 111.994, 6.664, 0, 739.98}
            << QStringList{"122.97", "8.78", "111.99", "6.67", "0"} << true;
        QTest::newRow("the part nearest the other way round moves")
            << QList<double>{1000, 0, 140, 10, 100, 7.596, 30.0055, 712.40}
            << QStringList{"140", "10", "100", "7.6", "30"} << true;
        QTest::newRow("gross with a fraction")
            << QList<double>{533.3333, 0, 74.666662, 5.333333, 0, 4.04799975, 0, 449.29}
            << QStringList{"74.66", "5.33", "0", "4.05", "0"} << true;
        QTest::newRow("negative tax, half away from zero")
            << QList<double>{100, 0, 14, 1, -0.125, 0.759, 0, 84.37}
            << QStringList{"14", "1", "-0.13", "0.76", "0"} << true;
        QTest::newRow("a month that does not balance keeps its parts")
            << QList<double>{1000, 0, 140.005, 10, 0, 0, 0, 500}
            << QStringList{"140.01", "10", "0", "0", "0"} << false;
        QTest::newRow("a gap rounding cannot close moves nothing")
            << QList<double>{1000, 0, 140.035, 10, 100, 7.59, 0, 742.40}
            << QStringList{"140.04", "10", "100", "7.59", "0"} << false;
        // Six deductions of 99.999.999,99 add up a hair below 599.999.999,94.
        QTest::newRow("the noise of large sums is not a rounding to move")
            << QList<double>{700000000, 0, 0, 0, 0, 0, 99999999.99 * 6, 100000000.07}
            << QStringList{"0", "0", "0", "0", "599999999.94"} << false;
        QTest::newRow("exact parts never move")
            << QList<double>{1000, 0, 140, 10, 100, 7.59, 0, 742.40}
            << QStringList{"140", "10", "100", "7.59", "0"} << false;
    }
    void printedMonthBalancesTheNet()
    {
        QFETCH(QList<double>, stored);
        QFETCH(QStringList, printed);
        QFETCH(bool, balances);
        BordroSatiri satir;
        const int kolonlar[] = {kolBrut, kolAgi, kolSigorta, kolIssizlikIsci, kolVergi, kolDamgaVergisi,
                                kolDigerKesinti, kolNetUcret};
        for (int i = 0; i < 8; ++i)
            satir.hucre[size_t(kolonlar[i])] = stored[i];
        const BasiliSatir b = basiliSatir(satir);

        QStringList got;
        for (int k : {kolSigorta, kolIssizlikIsci, kolVergi, kolDamgaVergisi, kolDigerKesinti}) {
            got << QString::number(b.deger(k), 'g', 15);
            // Rounded down or up, never further.
            QVERIFY2(qAbs(b[k] - satir.sayi(k) * 100) < 1, qPrintable(QString::number(k)));
        }
        QCOMPARE(got, printed);
        QCOMPARE(b[kolNetUcret], qint64(qRound64(stored[7] * 100)));
        QCOMPARE(b[kolYasalKesinti], b[kolSigorta] + b[kolIssizlikIsci] + b[kolVergi] + b[kolDamgaVergisi]);
        QCOMPARE(b[kolTumKesintiler], b[kolYasalKesinti] + b[kolDigerKesinti]);
        QCOMPARE(b[kolBrutArtiAgi], b[kolBrut] + b[kolAgi]);
        QCOMPARE(b[kolBrutArtiAgi] - b[kolTumKesintiler] == b[kolNetUcret], balances);
        if (satir.sayi(kolAgi) == satir.sayi(kolVergi))
            QCOMPARE(b[kolAgi], b[kolVergi]);
    }

    // Months the program computes print as stored: every printed part is its
    // stored kuruş, nothing is moved, each premium is its printed base x
    // rate and the line adds up to the net. Gross-paid and net-paid months
    // of the 2016 set, with AGİ, earlier bases and other deductions.
    void computedMonthsPrintAsStored()
    {
        std::mt19937_64 rng(1214);
        auto below = [&rng](int n) { return int(rng() % std::uint64_t(n)); };
        auto cents = [&](int lo, int hi) { return double(lo * 100 + below((hi - lo) * 100)) / 100; };
        for (int i = 0; i < 1500; ++i) {
            payroll::CalcState st = fixtures::law2016();
            st.PerAgi = below(5) ? "1" : "";
            st.PerCocuk = std::uint8_t(below(4));
            st.HesapAy = std::int16_t(1 + below(12));
            st.SskGunu = std::int16_t(1 + below(30));
            st.OncekiKumVergiMatrahi = st.HesapAy > 1 ? cents(0, 60000) : 0;
            const double kesinti = below(3) ? 0 : cents(0, 300);
            const QString what = QStringLiteral("month %1").arg(i);
            if (below(2)) {
                payroll::AyKalemleri k;
                k.ucret = cents(100, 20000);
                st.EkGiderToplam = kesinti;
                payroll::ayBazlari(st, k);
                payroll::CalcNetUcret(st);
            } else {
                payroll::NetInputs in;
                in.net = cents(100, 15000);
                in.ekGider = kesinti;
                QVERIFY2(payroll::CalcBrutFromNet(st, in), qPrintable(what));
            }
            const payroll::HesapSonuc &r = st.sonuc;
            BordroSatiri satir;
            const std::pair<int, double> stored[] = {
                {kolBrut, r.MthBrut},           {kolAgi, r.PuaAgi},           {kolSigorta, r.PuaSigorta},
                {kolIssizlikIsci, r.PuaIssizlikIsci}, {kolVergi, r.PuaVergi}, {kolDamgaVergisi, r.PuaDamgaVergisi},
                {kolDigerKesinti, st.EkGiderToplam}, {kolNetUcret, r.PuaNetUcret}, {kolSigortaMatrahi, r.MthSigorta}};
            for (const auto &[kolon, deger] : stored)
                satir.hucre[size_t(kolon)] = deger;
            const BasiliSatir b = basiliSatir(satir);
            for (const auto &[kolon, deger] : stored)
                QVERIFY2(b[kolon] == qRound64(deger * 100), qPrintable(what + QStringLiteral(" column %1").arg(kolon)));
            QVERIFY2(b[kolSigorta] == (b[kolSigortaMatrahi] * 14 + 50) / 100, qPrintable(what));
            QVERIFY2(b[kolIssizlikIsci] == (b[kolSigortaMatrahi] + 50) / 100, qPrintable(what));
            QVERIFY2(b[kolBrutArtiAgi] - b[kolTumKesintiler] == b[kolNetUcret], qPrintable(what));
        }
    }

    // The printed table: its person-month rows, and totals that add them;
    // the table's own totals row is not a printed row.
    void printedTotalsAddThePrintedRows()
    {
        BordroToplamlari toplamlar;
        BordroTablosu t;
        for (double vergi : {0.125, 0.125, -0.125}) {
            BordroSatiri s;
            s.hucre[kolNormalGun] = 22.5;
            s.hucre[kolVergi] = vergi;
            s.hucre[kolYasalKesinti] = vergi;
            s.hucre[kolNetUcret] = -vergi;
            t.satirlar.append(s);
            toplamlar.ekle(s);
        }
        t.satirlar.append(toplamlar.satir());
        t.toplamVar = true;
        const BasiliBordro b = basiliBordro(t);
        QCOMPARE(b.satirlar.size(), 3);
        QCOMPARE(b.satirlar[2][kolVergi], -13);
        QCOMPARE(b.toplam[kolVergi], 13); // 0,13 + 0,13 - 0,13
        QCOMPARE(b.toplam[kolYasalKesinti], 13);
        QCOMPARE(b.toplam[kolNetUcret], -13);
        QCOMPARE(b.toplam[kolNormalGun], 6750);
        QCOMPARE(b.toplam[kolYil], 0); // not totalled
    }

    // A person's totals add his run of rows as printed; the same card again
    // after another one, or under another name, starts a new person.
    void personTotalsAddTheirPrintedRows()
    {
        BordroTablosu t;
        const QList<QPair<QString, QString>> kisiler{{"111", "Ali Kaya"}, {"111", "Ali Kaya"}, {"222", "Bora Tan"},
                                                     {"111", "Ali Kaya"}, {"111", "Ali Kayalı"}};
        for (int i = 0; i < kisiler.size(); ++i) {
            BordroSatiri s;
            s.hucre[kolTcNo] = kisiler[i].first;
            s.hucre[kolSgkNo] = QString();
            s.hucre[kolAdSoyad] = kisiler[i].second;
            s.hucre[kolNormalGun] = 10.5 + i;
            s.hucre[kolNetUcret] = 100.125; // 100,13 printed
            t.satirlar.append(s);
        }
        t.satirlar.append(BordroSatiri{}); // the totals row
        t.toplamVar = true;
        const BasiliBordro b = basiliBordro(t);
        QCOMPARE(b.kisi, (QVector<int>{0, 0, 1, 2, 3}));
        QCOMPARE(b.kisiToplamlari.size(), 4);
        QCOMPARE(b.kisiToplami(1)[kolNetUcret], 20026);
        QCOMPARE(b.kisiToplami(1)[kolNormalGun], 2200); // 10,5 + 11,5
        QCOMPARE(b.kisiToplami(2)[kolNetUcret], 10013);
        QCOMPARE(b.kisiToplami(4)[kolNormalGun], 1450);
        qint64 net = 0;
        for (const BasiliSatir &k : b.kisiToplamlari)
            net += k[kolNetUcret];
        QCOMPARE(net, b.toplam[kolNetUcret]);

        // A paper without persons' totals prints the same rows and totals.
        const BasiliBordro yalin = basiliBordro(t, false);
        QVERIFY(yalin.kisi.isEmpty() && yalin.kisiToplamlari.isEmpty());
        QCOMPARE(yalin.satirlar.size(), b.satirlar.size());
        for (qsizetype i = 0; i < b.satirlar.size(); ++i)
            QVERIFY(yalin.satirlar[i].yuzde == b.satirlar[i].yuzde);
        QVERIFY(yalin.toplam.yuzde == b.toplam.yuzde);
    }

    // The employer's amounts of each printed row come from its printed base,
    // its status and the rates its month was priced at; the unemployment
    // share is the month's own where it stores one. The totals add the
    // rows' amounts.
    void employerSharesOfThePrintedRows()
    {
        core::AyinOranlari o;
        o.prim.kisaVade = core::Oran::of(2);
        o.prim.malulYasliOlum = core::Oran::of(11);
        o.prim.genelSaglik = core::Oran::of(7.5);
        o.isverenIssizlik = core::Oran::of(50);
        o.prim.emekliKisaVade = core::Oran::of(2);
        o.prim.destekPrimi = core::Oran::of(22.5);
        core::AyinOranlari sonra = o; // a month priced after the firm's rates changed
        sonra.prim.kisaVade = core::Oran::of(3);
        core::AyinOranlari issizliksiz = o; // a month without unemployment insurance
        issizliksiz.issizlik = false;
        core::AyinOranlari kanunsuz = o; // a month that kept no law rate
        kanunsuz.isverenIssizlik.reset();
        struct Satir {
            double matrah;
            QString statu;
            core::AyinOranlari oranlar;
            std::optional<double> kayitli; // the employer's unemployment share stored
        };
        const QList<Satir> satirlar{{1111.11, "1", o, {}},          {1111.11, " 2 ", o, {}},
                                    {0.005, "", o, {}},             {-1000, "1", o, {}},
                                    {0, "2", o, {}},                {1000, "1", sonra, {}},
                                    {1000, "3", issizliksiz, {}},   {1000, "1", kanunsuz, {}},
                                    {1000, "1", o, 12.345},         {1000, "1", issizliksiz, 0.0}};
        BordroTablosu t;
        for (const Satir &satir : satirlar) {
            BordroSatiri s;
            s.hucre[kolSigortaMatrahi] = satir.matrah;
            s.hucre[kolSskStatu] = satir.statu;
            s.oranlar = satir.oranlar;
            s.isverenIssizlik = satir.kayitli;
            t.satirlar.append(s);
        }
        t.satirlar.append(BordroSatiri{});
        t.toplamVar = true;
        const BasiliIsverenPaylari p = basiliIsverenPaylari(t, basiliBordro(t), core::Oran::of(4));
        QVector<QPair<qint64, qint64>> got;
        for (const BasiliIsverenPayi &s : p.satirlar)
            got << qMakePair(s.prim, s.issizlik);
        // 0,005 prints as 0,01: half of it is a kuruş, not nothing. A month
        // that kept no law rate takes the one handed in (4 %).
        const QVector<QPair<qint64, qint64>> expected{
            {22777, 55556}, {27222, 0}, {0, 1},    {-20500, -50000}, {0, 0},
            {21500, 50000}, {20500, 0}, {20500, 4000}, {20500, 1235},    {20500, 0}};
        QCOMPARE(got, expected);
        qint64 prim = 0, issizlik = 0;
        for (const auto &[pr, is] : expected) {
            prim += pr;
            issizlik += is;
        }
        QCOMPARE(p.toplam.prim, prim);
        QCOMPARE(p.toplam.issizlik, issizlik);
    }

    void employerShares_data()
    {
        QTest::addColumn<double>("base");
        QTest::addColumn<QString>("status");
        QTest::addColumn<double>("unemployment");
        QTest::addColumn<double>("premium");
        QTest::addColumn<double>("unemploymentShare");
        // Rates: 2, 11 and 7.5 for the worker, 2 and 22.5 for the retired.
        QTest::newRow("each share rounded") << 2000.03 << "" << 0.0 << 410.00 << 0.0;
        QTest::newRow("worker") << 1111.11 << "1" << 2.0 << 227.77 << 22.22;
        // A retired worker's short-term and support shares are his premium;
        // he pays no unemployment insurance.
        QTest::newRow("retired") << 1111.11 << "2" << 2.0 << 272.22 << 0.0;
        QTest::newRow("retired, blanks around") << 1111.11 << " 2 " << 2.0 << 272.22 << 0.0;
        QTest::newRow("not a number") << 1111.11 << "x" << 0.0 << 227.77 << 0.0;
        QTest::newRow("no base") << 0.0 << "" << 2.0 << 0.0 << 0.0;
    }
    void employerShares()
    {
        QFETCH(double, base);
        QFETCH(QString, status);
        QFETCH(double, unemployment);
        QFETCH(double, premium);
        QFETCH(double, unemploymentShare);
        IsverenOranlari o;
        o.kisaVade = core::Oran::of(2);
        o.malulYasliOlum = core::Oran::of(11);
        o.genelSaglik = core::Oran::of(7.5);
        o.issizlik = core::Oran::of(unemployment);
        o.emekliKisaVade = core::Oran::of(2);
        o.destekPrimi = core::Oran::of(22.5);
        const IsverenPayi p = isverenPayi(base, core::emekliStatusu(status), o);
        QCOMPARE(p.prim, premium);
        QCOMPARE(p.issizlik, unemploymentShare);
    }

    // Rates typed with two decimals: each share is the base's kuruş times
    // the decimal, rounded once, on and around every half kuruş (the test's
    // own rule: the exact fraction to the nearest kuruş, halves up).
    void firmRatesOfTwoDecimals()
    {
        for (const std::int64_t hundredths : {2055, 775, 85, 1535, 2250}) {
            IsverenOranlari o;
            o.kisaVade = core::Oran::yuzdeBirle(hundredths);
            o.issizlik = core::Oran::yuzdeBirle(hundredths);
            int halves = 0;
            for (std::int64_t b = 100000; b < 300000; ++b) {
                const std::int64_t rest = b * hundredths % 10000;
                if (rest < 4999 || rest > 5001)
                    continue;
                halves += rest == 5000;
                const std::int64_t want = (2 * b * hundredths + 10000) / 20000;
                const IsverenPayi p = isverenPayi(double(b) / 100, false, o);
                QCOMPARE(std::llround(p.prim * 100), want);
                QCOMPARE(std::llround(p.issizlik * 100), want);
            }
            QVERIFY(halves > 0);
        }
    }

    // The employer's rates of a month: the firm's as the month kept them;
    // unemployment at the law's rate it kept (the one handed in when it kept
    // none) where unemployment insurance applied to it, else none.
    void employerRatesOfTheMonth_data()
    {
        QTest::addColumn<bool>("applied");
        QTest::addColumn<QVariant>("kept");
        QTest::addColumn<double>("unemployment");
        QTest::newRow("applied at 2") << true << QVariant(2.0) << 2.0;
        QTest::newRow("applied, no rate kept") << true << QVariant() << 3.0;
        QTest::newRow("not applied") << false << QVariant(2.0) << 0.0;
        QTest::newRow("not applied, no rate kept") << false << QVariant() << 0.0;
    }
    void employerRatesOfTheMonth()
    {
        QFETCH(bool, applied);
        QFETCH(QVariant, kept);
        QFETCH(double, unemployment);
        core::AyinOranlari ay;
        ay.issizlik = applied;
        if (kept.isValid())
            ay.isverenIssizlik = core::Oran::of(kept.toDouble());
        ay.prim = {core::Oran::of(2), core::Oran::of(11), core::Oran::of(9), core::Oran::of(7.5), core::Oran::of(5),
                   core::Oran::of(3), core::Oran::of(22.5)};
        const IsverenOranlari o = isverenOranlari(ay, core::Oran::of(3));
        QCOMPARE(o.issizlik, core::Oran::of(unemployment));
        QCOMPARE(o.kisaVade, core::Oran::of(2.0));
        QCOMPARE(o.malulYasliOlum, core::Oran::of(11.0));
        QCOMPARE(o.genelSaglik, core::Oran::of(7.5));
        QCOMPARE(o.emekliKisaVade, core::Oran::of(3.0));
        QCOMPARE(o.destekPrimi, core::Oran::of(22.5));
    }
};

PERSONEL_TEST(TestBordroTable);
#include "tst_bordro_table.moc"

/*
 * Tests the export of payroll amounts to a sibling ledger program. It covers period ends and month
 * keys, finding a firm's ledger file by tax number, and building each listed person's gross,
 * employer-share and unemployment lines from PersonelPuantaj. One test checks that those employer
 * amounts equal the printed payroll's employer columns to the kuruş. Another checks that lines are
 * written into an IDHTABLO ledger, rewritten in place when the voucher, date and account repeat,
 * and that a ledger which is not writable refuses. Puantaj rows, rates and cards are inserted
 * straight into a program folder's Personel database.
 */
#include "sibling_files.h"
#include "testregistry.h"
#include "tests/transfer/ledger_fixture.h"
#include "tests/transfer/program_fixture.h"

#include "transfer/model/tovra_export.h"

#include "payroll_documents/model/basili_bordro.h"

#include <QHash>
#include <QTest>

#include <cmath>

using testing::SqliteLedgers;
using testing::SqliteSiblings;

namespace {

void puantaj(platform::db::Database &db, const QString &tc, int yil, int ay, const QString &sgk, const QString &ad,
             const QVariant &base)
{
    // Inserts one month's timesheet row. A Null base stands for a month with no insurance base.
    db.execute("INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_PER_SGKNO, PUA_PER_ADSOYAD, PUA_MTH_SIGORTA) "
               "VALUES (?,?,?,?,?,?)",
               {tc, yil, ay, sgk, ad, base});
}

// The firm's rates 2 + 11 + 7,5, a pensioner's 2 + 22,5 and its
// unemployment switch, as stored.
std::optional<core::Firma> firmWithRates(platform::db::Database &db, const QString &issizlik)
{
    db.execute("UPDATE Firma SET isKazaMeslekHastalikSigortasi = 2, analikSigortasi = 11, hastalikSigortasi = 7.5, "
               "yaslilikSigortasi = 2, sosyalGuvenlikDestekPrimi = 22.5, issizlikSigortasi = ?",
               {issizlik});
    // Returns the firm as core::FirmaOku reads it back, rates included.
    return core::FirmaOku(db);
}

void card(platform::db::Database &db, const QString &tc, const QString &statu)
{
    db.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_SSKStatu) VALUES (?, ?)", {tc, statu});
}

// Gives one line per person in the form tcno:account=amount description date, with lines separated
// by semicolons. Amounts have four decimals, so a share that was not rounded to the kuruş would
// show.
QString described(const QVector<transfer::KisiSatirlari> &people)
{
    QStringList out;
    for (const auto &p : people) {
        QStringList lines;
        for (const auto &l : p.satirlar)
            lines << l.hesap + "=" + QString::number(l.tutar, 'f', 4) + " " + l.aciklama + " "
                         + l.tarih.toString("dd.MM.yyyy");
        out << p.tcno + ":" + lines.join(';');
    }
    return out.join('\n');
}

} // namespace

class TestTovraExport : public QObject {
    Q_OBJECT
private slots:
    void periodEndAndMark_data()
    {
        QTest::addColumn<int>("ay");
        QTest::addColumn<QString>("yil");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QString>("key");
        QTest::newRow("december") << 12 << "2009" << QDate(2009, 12, 31) << "Aralık2009";
        QTest::newRow("leap february") << 2 << "2012" << QDate(2012, 2, 29) << "Şubat2012";
        QTest::newRow("february") << 2 << "2013" << QDate(2013, 2, 28) << "Şubat2013";
        QTest::newRow("april") << 4 << "2024" << QDate(2024, 4, 30) << "Nisan2024";
    }
    void periodEndAndMark()
    {
        QFETCH(int, ay);
        QFETCH(QString, yil);
        QFETCH(QDate, end);
        QFETCH(QString, key);
        // The period end is the last day of the month, 29 February in 2012 and 28 February in
        // 2013.
        QCOMPARE(transfer::donemSonu(yil.toInt(), ay), end);
        QCOMPARE(transfer::entKey(ay, yil), key);
    }

    void ledgerOfTheFirmWithTheTaxNumber()
    {
        testing::ModelEnv env;
        SqliteSiblings siblings;
        const QString firbil = env.root() + "/tovra/FIRBIL.MDB";
        SqliteSiblings::table(firbil, "FIRTABLO", {"FIRMA_VNO", "FIRMA_SIRA", "FIRMA_CDY"},
                              {{"111", 1, "2024"}, {"123456789", " 7 ", " 2025 "}, {"x' OR '1'='1", 9, "1"}});
        // Spaces and dashes are removed, so only the digits are matched.
        const QString vno = transfer::tovraVergiNo(" 123 456-789 ");
        QCOMPARE(vno, QStringLiteral("123456789"));
        auto file = platform::db::openSiblingFile(firbil);
        // The firm is found by FIRMA_VNO. Its FIRMA_SIRA of 7 and FIRMA_CDY of 2025 are trimmed,
        // and so is the folder, which gives FRM7/IDH2025.mdb.
        QCOMPARE(transfer::tovraDefterYolu(*file, env.root() + "/tovra ", vno).value_or("-"),
                 env.root() + "/tovra/FRM7/IDH2025.mdb");
        QVERIFY(!transfer::tovraDefterYolu(*file, env.root() + "/tovra", "999"));
        // The number is compared as text, so a value holding quotes matches no row other than one
        // spelled exactly the same.
        QVERIFY(!transfer::tovraDefterYolu(*file, env.root() + "/tovra", "x' OR '1'='2"));
    }

    void linesPerSwitch_data()
    {
        QTest::addColumn<bool>("bu");
        QTest::addColumn<bool>("si");
        QTest::addColumn<bool>("ii");
        QTest::addColumn<QString>("lines");
        const QString b = "137=2500.5000 Ali Can B.Ücret 31.12.2009";
        // 50,01 + 275,06 (275,055) + 187,54 (187,5375): each share rounded.
        const QString s = "138=512.6100 Ali Can SGK.İşv. 31.12.2009";
        // 139 is 2 percent of 2500,50, that is 50,01.
        const QString i = "139=50.0100 Ali Can İŞSZ.İşv. 31.12.2009";
        QTest::newRow("all") << true << true << true << b + ";" + s + ";" + i;
        QTest::newRow("gross only") << true << false << false << b;
        QTest::newRow("employer shares") << false << true << true << s + ";" + i;
        QTest::newRow("none") << false << false << false << QString();
    }
    void linesPerSwitch()
    {
        QFETCH(bool, bu);
        QFETCH(bool, si);
        QFETCH(bool, ii);
        QFETCH(QString, lines);
        testing::ModelEnv env;
        testing::ProgramFolder program(env);
        platform::db::Database db(program.app("data/1/Personel.mdb"));
        puantaj(db, "22222222222", 2009, 12, "200", "Veli Deniz Ak", QVariant());
        // The identity number is stored with spaces, and it is still matched against the trimmed
        // one on the list.
        puantaj(db, " 11111111111 ", 2009, 12, "100", "Ali Can", 2500.5);
        puantaj(db, "33333333333", 2009, 12, "300", "Ayrılan", 100);  // not on the list
        puantaj(db, "11111111111", 2009, 11, "100", "Ali Can", 900);  // another month
        transfer::TovraDonem donem{2009, 12, {"11111111111", "22222222222"}, bu, si, ii, firmWithRates(db, "E"),
                                   core::Oran::tam(2)};
        int rows = 0;
        const auto people = transfer::tovraSatirlari(db, donem, &rows);
        // rows matches the three December 2009 rows, including the one not on the list, whatever
        // the switches; the November row is not among them.
        QCOMPARE(rows, 3);
        QCOMPARE(people.size(), 2);
        // People come in the order of the list, so Veli is second even though his row has no base.
        QCOMPARE(people[1].adSoyad, QStringLiteral("Veli Deniz Ak"));
        QCOMPARE(described(people).section('\n', 0, 0), "11111111111:" + lines);
        // No base reads as 0.
        for (const auto &l : people[1].satirlar)
            QCOMPARE(l.tutar, 0.0);
    }

    // The employer lines are what the landscape payroll prints in its
    // employer columns for the same stored months, whatever the switch, for
    // workers and pensioners alike.
    void employerLinesAreThePayrollsEmployerColumns_data()
    {
        QTest::addColumn<QString>("issizlik");
        QTest::addColumn<bool>("shares");
        QTest::newRow("E") << "E" << true;
        QTest::newRow("lower case e") << "e" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("H") << "H" << false;
    }
    void employerLinesAreThePayrollsEmployerColumns()
    {
        QFETCH(QString, issizlik);
        QFETCH(bool, shares);
        testing::ModelEnv env;
        testing::ProgramFolder program(env);
        platform::db::Database db(program.app("data/1/Personel.mdb"));
        const std::optional<core::Firma> firma = firmWithRates(db, issizlik);
        // Consecutive kuruş around the measured bases, with the half kuruş
        // of every rate among them, and a few bases far apart.
        QVector<qint64> bases;
        // Bases are whole kuruş; they are divided by 100 only when inserted.
        for (qint64 k = 1253300; k < 1253700; ++k)
            bases << k;
        for (qint64 k = 501900; k < 502300; ++k)
            bases << k;
        bases << 0 << 1 << 50 << 199 << 3500000 << 12345678901;
        // Each base for a worker, a pensioner and a card of no status.
        const QStringList statuses{"1", "2", ""};
        QStringList listed;
        QVector<payroll_documents::BordroKisisi> kisiler;
        {
            platform::db::Transaction tx(db);
            // Index i stands for base i / 3 and status i % 3, so every base appears as a worker, a
            // pensioner and a card of no status, each under its own identity number starting at
            // 10000000000.
            for (qsizetype i = 0; i < bases.size() * statuses.size(); ++i) {
                const QString tc = QString::number(10000000000 + i);
                const QString statu = statuses[i % statuses.size()];
                puantaj(db, tc, 2024, 5, QString::number(i).rightJustified(6, '0'), "Ad Soyad" + QString::number(i),
                        double(bases[i / statuses.size()]) / 100);
                card(db, tc, statu);
                listed << tc;
                kisiler << payroll_documents::BordroKisisi{tc};
            }
            // All rows are inserted in one transaction and committed before both readers run.
            tx.commit();
        }
        const core::Oran yasal = core::Oran::tam(2);
        const auto people = transfer::tovraSatirlari(db, {2024, 5, listed, false, true, true, firma, yasal});
        payroll_documents::BordroTablosu tablo;
        payroll_documents::aylikBordroHazirla(db, kisiler, 2024, 5, tablo);
        const auto baski = payroll_documents::basiliBordro(tablo, false);
        const auto isveren = payroll_documents::basiliIsverenPaylari(tablo, baski, yasal);
        QCOMPARE(people.size(), listed.size());
        QCOMPARE(isveren.satirlar.size(), listed.size());
        QHash<QString, qint64> issizlikToplami;
        for (qsizetype i = 0; i < listed.size(); ++i) {
            const auto &lines = people[i].satirlar;
            QCOMPARE(lines.size(), 2);
            QCOMPARE(people[i].tcno, listed[i]);
            QCOMPARE(lines[0].hesap, QStringLiteral("138"));
            // Both sides are compared in kuruş: the export's amount times 100, rounded, against
            // the printed payroll's integer column for the same row.
            QCOMPARE(std::llround(lines[0].tutar * 100), isveren.satirlar[i].prim);
            QCOMPARE(std::llround(lines[1].tutar * 100), isveren.satirlar[i].issizlik);
            issizlikToplami[statuses[i % statuses.size()]] += isveren.satirlar[i].issizlik;
        }
        // Only H switches unemployment off, while E, lower-case e and empty all turn it on.
        QCOMPARE(issizlikToplami["1"] > 0, shares);
        // A card of no status is charged exactly like a worker, and a pensioner is never charged
        // unemployment.
        QCOMPARE(issizlikToplami[""], issizlikToplami["1"]);
        QCOMPARE(issizlikToplami["2"], 0);
        const auto lines = [&](qint64 base, int statu) {
            // The second argument is the index into statuses, so 0 is a worker and 1 a pensioner.
            const auto &l = people[bases.indexOf(base) * statuses.size() + statu].satirlar;
            return QPair<double, double>(l[0].tutar, l[1].tutar);
        };
        // A worker's 12.534,75: 250,70 + 1.378,82 + 940,11, and 250,70.
        QCOMPARE(lines(1253475, 0), qMakePair(2569.63, shares ? 250.70 : 0.0));
        // A pensioner's 5.021,17: 100,42 + 1.129,76, and none.
        QCOMPARE(lines(502117, 1), qMakePair(1230.18, 0.0));
    }

    void linesAreAddedThenRewrittenInPlace()
    {
        testing::ModelEnv env;
        SqliteLedgers ledgers;
        const QString path = env.root() + "/tovra/FRM7/IDH2025.mdb";
        // SqliteLedgers::make creates an empty IDHTABLO ledger at the path for the test.
        SqliteLedgers::make(path);
        const QDate end(2009, 12, 31);
        auto defter = transfer::defterAc(path);
        const QVector<transfer::DefterSatiri> lines{{"111", 2500.5, end, "Ali Can B.Ücret", "137"},
                                                     {"111", 512.6025, end, "Ali Can SGK.İşv.", "138"},
                                                     {"111", 50.01, end, "Ali Can İŞSZ.İşv.", "139"}};
        for (const auto &l : lines)
            transfer::IGHmdb_Yaz(*defter, l);
        // Each row reads: a four-digit IDH_SIRA numbered in the order written, the voucher PB
        // followed by the first field, the date, the description, the account, and the amount
        // twice. 512,6025 is stored as 512.6.
        const QStringList first{"0001|PB111|2009-12-31|Ali Can B.Ücret|137|2500.5|2500.5",
                                "0002|PB111|2009-12-31|Ali Can SGK.İşv.|138|512.6|512.6",
                                "0003|PB111|2009-12-31|Ali Can İŞSZ.İşv.|139|50.01|50.01"};
        QCOMPARE(SqliteLedgers::rows(path), first);
        // The same voucher, date and account again: overwritten, numbers kept.
        transfer::IGHmdb_Yaz(*defter, {"111", 1000, end, "Ali Can B.Ücret", "137"});
        // end.addMonths(-1) gives 30 November 2009, so the same voucher and account on another
        // date becomes a new row, 0004.
        transfer::IGHmdb_Yaz(*defter, {"111", 10, end.addMonths(-1), "Ali Can B.Ücret", "137"});
        // A new voucher on the same date and account also adds a row, 0005.
        transfer::IGHmdb_Yaz(*defter, {"222", 20, end, "Veli B.Ücret", "137"});
        QStringList second = first;
        second[0] = "0001|PB111|2009-12-31|Ali Can B.Ücret|137|1000|1000";
        second << "0004|PB111|2009-11-30|Ali Can B.Ücret|137|10|10" << "0005|PB222|2009-12-31|Veli B.Ücret|137|20|20";
        QCOMPARE(SqliteLedgers::rows(path), second);
        platform::db::Database db(path);
        // Reads the fixed columns of one written row joined into a single string, checked against
        // the expected text.
        QCOMPARE(db.scalar("SELECT IDH_BT||IDH_AT||IDH_DKT||IDH_HT||'['||IDH_GENT||IDH_KDVORN||']'||IDH_KDV||IDH_GRUP||"
                           "IDH_IADE||IDH_DUS||IDH_EMT||IDH_BDKK||'.' FROM IDHTABLO WHERE IDH_SIRA='0002'")
                     .toString(),
                 QStringLiteral("0801071[   0]0.001  0 ."));
    }

    void theProgramsOwnLedgerRefusesWriting()
    {
        testing::ModelEnv env;
        // The file holds only the text jet, so defterAc opens it as a ledger that cannot be
        // written.
        const QString path = env.writeFile("tovra/FRM1/IDH1.mdb", "jet");
        auto defter = transfer::defterAc(path);
        QVERIFY(!defter->yazilabilir());
        QVERIFY_THROWS_EXCEPTION(platform::Error, transfer::IGHmdb_Yaz(*defter, {"1", 1, QDate(2020, 1, 31), "x", "137"}));
        // Opening a ledger path that does not exist throws right away.
        QVERIFY_THROWS_EXCEPTION(platform::Error, transfer::defterAc(env.root() + "/tovra/FRM1/IDH2.mdb"));
    }
};

PERSONEL_TEST(TestTovraExport);
#include "tst_tovra_export.moc"

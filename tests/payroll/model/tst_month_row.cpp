/*
 * Tests how one payroll month row is written, read, deleted and carried into the next month in the
 * PersonelPuantaj table, both one month at a time (ayYaz, ayOku, aySil, sonAy, oncekiKumulatif)
 * and through the bulk run (TopluCalisma with donemKayitlari). Each test slot builds its own
 * ModelEnv and RowFixture, so it starts from institution 1's fresh database and leaves no state
 * behind. distinctRow makes rows whose every value differs, compareRows checks them field by
 * field, stored snapshots the raw columns for before-and-after comparisons, and donemOku turns the
 * bulk reading into hashes keyed by person number.
 */
#include "modelenv.h"
#include "failure.h"
#include "testregistry.h"
#include "institution.h"
#include "institution_db.h"

#include "core/model/database.h"
#include "core/model/startup_values.h"
#include "payroll/model/bulk_calc.h"
#include "payroll/model/month_row.h"

#include <QSet>
#include <QTest>

using payroll::AyAnahtari;
using payroll::PuantajSatiri;

namespace {

// The person every row belongs to unless a test sets another number.
const QString kTc = QStringLiteral("12345678901");

// Institution 1's database made from the template.
struct RowFixture {
    // The institution is made before its personnel database is opened, since the connection is to
    // that institution's file.
    explicit RowFixture(const testing::ModelEnv &env)
    {
        fixtures::yeniKurum(env);
        db = core::openDatabase(core::dbPersonel, 1);
    }
    // The connection is closed before the data and startup values are reset, so the next test
    // starts with none of this test's values.
    ~RowFixture()
    {
        db.close();
        core::resetDataValues();
        core::resetStartupValues();
    }

    // A stored month with only its key and cumulative values.
    void month(const QString &tc, int yil, int ay, double kumMatrah, double kumVergi)
    {
        // Columns not named here keep the table's defaults; these bare rows serve as neighbours,
        // duplicates and the earlier months a carry reads.
        db.execute("INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_KUMVERGIMATRAHI, PUA_KUMVERGI) "
                   "VALUES (?, ?, ?, ?, ?)",
                   {tc, yil, ay, kumMatrah, kumVergi});
    }
    // The where clause is pasted into the SQL as text, so callers quote text values themselves;
    // the default "1=1" counts every row.
    int count(const QString &where = "1=1")
    {
        return db.scalar("SELECT count(*) FROM PersonelPuantaj WHERE " + where).toInt();
    }

    // Opened in the constructor and closed in the destructor; tests use it directly for raw SQL.
    core::Database db;
};

// The bulk reading of the period for these numbers, by number; a number
// without a stored month or earlier months is left out of those maps.
struct DonemOkumasi {
    // The stored month row of each number that has one.
    QHash<QString, PuantajSatiri> aylar;
    // The record number the reading gave with that row; present exactly when a row is.
    QHash<QString, qint64> kayitNolari;
    // The cumulative values of the latest earlier month, for numbers that have one.
    QHash<QString, payroll::Kumulatif> oncekiler;
};
// Asks donemKayitlari for the period and reads its kisiler by the same index as tcnolar, so entry
// i belongs to tcnolar[i].
DonemOkumasi donemOku(core::Database &db, int yil, int ay, const QStringList &tcnolar)
{
    const payroll::DonemKayitlari k = payroll::donemKayitlari(
        db, yil, ay, [&tcnolar](const QString &tc) { return int(tcnolar.indexOf(tc)); }, int(tcnolar.size()));
    DonemOkumasi o;
    for (qsizetype i = 0; i < tcnolar.size(); ++i) {
        const payroll::DonemKisisi &p = k.kisiler[size_t(i)];
        if (p.onceki)
            o.oncekiler.insert(tcnolar[i], *p.onceki);
        // A negative satir marks a person with no stored month; otherwise it indexes satirlar, and
        // kayitNo is dereferenced only in this case.
        if (p.satir >= 0) {
            o.aylar.insert(tcnolar[i], k.satirlar[size_t(p.satir)]);
            o.kayitNolari.insert(tcnolar[i], *p.kayitNo);
        }
    }
    return o;
}

// A row whose every value differs from the others, so a value written to the
// wrong column shows.
PuantajSatiri distinctRow(int yil, int ay, double base)
{
    PuantajSatiri s;
    s.anahtar = AyAnahtari{kTc, yil, ay};
    s.adSoyad = QStringLiteral("AYŞE ÇELİK");
    s.sgkNo = QStringLiteral("1234567");
    double v = base + 0.1; // never a whole number, unlike the codes
    // ucret is optional; assigning gives it a value, and monthsWageOrNone resets it to test the
    // missing case.
    s.ucret = v += 1.25;
    for (double &g : s.gunler)
        g = v += 1.25;
    s.eksikGunNedeni = 3;
    for (int i = 0; i < payroll::kEkSlotSayisi; ++i) {
        // Codes are whole numbers from 10 for incomes and from 20 for deductions, while the
        // amounts beside them carry fractions.
        s.ekGelir[size_t(i)] = 10 + i;
        s.ekGelirTutar[size_t(i)] = v += 1.5;
        s.ekGider[size_t(i)] = 20 + i;
        s.ekGiderTutar[size_t(i)] = v += 1.5;
    }
    payroll::HesapSonuc &r = s.sonuc;
    // Each result field gets its own value in turn, 2.75 above the one before.
    for (double *p : {&r.PuaSigorta, &r.PuaVergi, &r.PuaDamgaVergisi, &r.PuaVergiIndirimi, &r.PuaAgi,
                      &r.PuaIssizlikIsci, &r.PuaIssizlikIsveren, &r.PuaNetUcret, &r.MthBrut, &r.MthSigorta,
                      &r.MthVergi, &r.MthDamgaVergisi, &r.MthVergiIndirimi, &r.MthAgi, &r.MthIssizlikIsci,
                      &r.MthIssizlikIsveren})
        *p = v += 2.75;
    // The four cumulative values continue the same series in steps of 3.
    s.oncekiKumVergiMatrahi = v += 3;
    s.oncekiKumVergi = v += 3;
    s.kumVergiMatrahi = v += 3;
    s.kumVergi = v += 3;
    // Rates of two decimals, each its own; none of the firm's switches.
    core::AyinOranlari &o = s.oranlar;
    // v never has more than two decimals, matching the two decimals a rate keeps.
    for (core::Oran *p : {&o.sgk, &o.prim.kisaVade, &o.prim.malulYasliOlum, &o.prim.malulYasliOlumIsci,
                          &o.prim.genelSaglik, &o.prim.genelSaglikIsci, &o.prim.emekliKisaVade, &o.prim.destekPrimi})
        *p = core::Oran::of(v += 0.75);
    o.issizlik = false;
    o.isverenIssizlik = core::Oran::of(v += 0.75);
    o.isciIssizlik = core::Oran::of(v += 0.75);
    return s;
}

// Every stored column but the ones the row does not carry, as a list.
QVariantList stored(core::Database &db, const QString &tc, int yil, int ay)
{
    core::Recordset rs = payroll::ayKaydi(db, AyAnahtari{tc, yil, ay});
    QVariantList values;
    if (rs.eof())
        return values;
    for (const QString &c : payroll::puantajKolonlari())
        values << rs.value(c);
    return values;
}

// QCOMPARE inside this helper returns from the helper on the first mismatch; the calling test is
// marked failed but keeps running.
void compareRows(const PuantajSatiri &a, const PuantajSatiri &b)
{
    QCOMPARE(a.anahtar.tcno, b.anahtar.tcno);
    QCOMPARE(a.anahtar.yil, b.anahtar.yil);
    QCOMPARE(a.anahtar.ay, b.anahtar.ay);
    QCOMPARE(a.adSoyad, b.adSoyad);
    QCOMPARE(a.sgkNo, b.sgkNo);
    QCOMPARE(a.ucret, b.ucret);
    // The rates read back exactly as they were written.
    QVERIFY(a.oranlar == b.oranlar);
    QCOMPARE(a.gunler, b.gunler);
    QCOMPARE(a.eksikGunNedeni, b.eksikGunNedeni);
    QCOMPARE(a.ekGelir, b.ekGelir);
    QCOMPARE(a.ekGelirTutar, b.ekGelirTutar);
    QCOMPARE(a.ekGider, b.ekGider);
    QCOMPARE(a.ekGiderTutar, b.ekGiderTutar);
    const payroll::HesapSonuc &x = a.sonuc, &y = b.sonuc;
    QCOMPARE(x.PuaSigorta, y.PuaSigorta);
    QCOMPARE(x.PuaVergi, y.PuaVergi);
    QCOMPARE(x.PuaDamgaVergisi, y.PuaDamgaVergisi);
    QCOMPARE(x.PuaVergiIndirimi, y.PuaVergiIndirimi);
    QCOMPARE(x.PuaAgi, y.PuaAgi);
    QCOMPARE(x.PuaIssizlikIsci, y.PuaIssizlikIsci);
    QCOMPARE(x.PuaIssizlikIsveren, y.PuaIssizlikIsveren);
    QCOMPARE(x.PuaNetUcret, y.PuaNetUcret);
    QCOMPARE(x.MthBrut, y.MthBrut);
    QCOMPARE(x.MthSigorta, y.MthSigorta);
    QCOMPARE(x.MthVergi, y.MthVergi);
    QCOMPARE(x.MthDamgaVergisi, y.MthDamgaVergisi);
    QCOMPARE(x.MthVergiIndirimi, y.MthVergiIndirimi);
    QCOMPARE(x.MthAgi, y.MthAgi);
    QCOMPARE(x.MthIssizlikIsci, y.MthIssizlikIsci);
    QCOMPARE(x.MthIssizlikIsveren, y.MthIssizlikIsveren);
    QCOMPARE(a.oncekiKumVergiMatrahi, b.oncekiKumVergiMatrahi);
    QCOMPARE(a.oncekiKumVergi, b.oncekiKumVergi);
    QCOMPARE(a.kumVergiMatrahi, b.kumVergiMatrahi);
    QCOMPARE(a.kumVergi, b.kumVergi);
}

} // namespace

// Every slot makes its own environment and fixture, so no test sees another's rows.
class TestMonthRow : public QObject {
    Q_OBJECT
private slots:
    // removeDuplicates returns how many names it dropped, so 0 means every name is unique; each
    // name must also be a real column of the table.
    void columnsAreTheTablesOwn()
    {
        testing::ModelEnv env;
        RowFixture f(env);
        QStringList columns = payroll::puantajKolonlari();
        QCOMPARE(columns.size(), 82);
        QCOMPARE(columns.removeDuplicates(), 0);
        const QStringList table = f.db.columnNames("PersonelPuantaj");
        for (const QString &c : columns)
            QVERIFY2(table.contains(c), qPrintable(c));
        // Written by nobody here.
        QVERIFY(!columns.contains("PUA_BRUT"));
        QVERIFY(!columns.contains("YemekMuaf"));
    }

    // A first write to a key adds a row and returns true; a second write to the same key edits
    // that row in place and returns false.
    void addThenEditInPlace()
    {
        testing::ModelEnv env;
        RowFixture f(env);
        f.month(kTc, 2016, 2, 1, 1); // a neighbour that stays

        const PuantajSatiri first = distinctRow(2016, 3, 0);
        QVERIFY(payroll::ayYaz(f.db, first));
        QCOMPARE(f.count("PUA_AY = 3"), 1);
        const std::optional<PuantajSatiri> read = payroll::ayOku(f.db, first.anahtar);
        QVERIFY(read);
        compareRows(*read, first);
        // Each column of its own: no two columns got the same value.
        QSet<QString> distinct;
        // Leaves out the first five columns in puantajKolonlari order; each remaining value,
        // compared as text, must differ from all the others.
        const QVariantList values = stored(f.db, kTc, 2016, 3).mid(5);
        for (const QVariant &v : values)
            distinct.insert(v.toString());
        QCOMPARE(distinct.size(), values.size());

        PuantajSatiri second = distinctRow(2016, 3, 500);
        second.adSoyad = QStringLiteral("AYŞE YILMAZ");
        second.sgkNo = QStringLiteral("7654321");
        QVERIFY(!payroll::ayYaz(f.db, second));
        QCOMPARE(f.count(), 2);
        PuantajSatiri expected = second;
        // The edit keeps the stored name and SGK number; every other field comes from the second
        // row.
        expected.adSoyad = first.adSoyad;
        expected.sgkNo = first.sgkNo;
        compareRows(*payroll::ayOku(f.db, first.anahtar), expected);
        // The neighbouring month written by the fixture still has its own cumulative tax.
        QCOMPARE(payroll::ayOku(f.db, AyAnahtari{kTc, 2016, 2})->kumVergi, 1.0);
        QVERIFY(!f.db.inTransaction());
    }

    // The month's own wage: none is NULL in the file and reads none, in the
    // month's write and the bulk run's reading alike; a wage reads back as
    // written.
    void monthsWageOrNone()
    {
        testing::ModelEnv env;
        RowFixture f(env);
        PuantajSatiri s = distinctRow(2016, 5, 0);
        // With no wage, the write stores NULL, and both readers give back an empty optional.
        s.ucret.reset();
        payroll::ayYaz(f.db, s);
        QVERIFY(f.db.scalar("SELECT PUA_UCRET FROM PersonelPuantaj WHERE PUA_AY = 5").isNull());
        QVERIFY(!payroll::ayOku(f.db, s.anahtar)->ucret);
        // Only kTc is mapped, to index 0, and one person is expected.
        const payroll::DonemKayitlari k = payroll::donemKayitlari(
            f.db, 2016, 5, [](const QString &tc) { return tc == kTc ? 0 : -1; }, 1);
        QCOMPARE(k.satirlar.size(), size_t(1));
        QVERIFY(!k.satirlar.front().ucret);
        // Writing the month again with a wage edits the same row; the count below stays 1.
        s.ucret = 3500;
        payroll::ayYaz(f.db, s);
        QCOMPARE(payroll::ayOku(f.db, s.anahtar)->ucret, std::optional<double>(3500));
        QCOMPARE(f.count("PUA_AY = 5"), 1);
    }

    // With two rows for one key, ayOku returns the first inserted row (100, not 200), and ayWrite
    // edits that row, leaving the second at 20.
    void twoRowsOfOneKeyUseTheFirst()
    {
        testing::ModelEnv env;
        RowFixture f(env);
        f.month(kTc, 2016, 4, 100, 10);
        f.month(kTc, 2016, 4, 200, 20);
        QCOMPARE(payroll::ayOku(f.db, AyAnahtari{kTc, 2016, 4})->kumVergiMatrahi, 100.0);

        PuantajSatiri s = distinctRow(2016, 4, 0);
        QVERIFY(!payroll::ayYaz(f.db, s));
        QCOMPARE(f.count(), 2);
        QCOMPARE(f.db.scalar("SELECT PUA_KUMVERGI FROM PersonelPuantaj ORDER BY rowid LIMIT 1").toDouble(), s.kumVergi);
        QCOMPARE(f.db.scalar("SELECT PUA_KUMVERGI FROM PersonelPuantaj ORDER BY rowid DESC LIMIT 1").toDouble(), 20.0);
    }

    // The run writes on the months it read while it holds the lock taken
    // before the reading. A commit before a message lets the lock go:
    // another connection's months written then are read again, none
    // doubled, none lost. A person's second turn edits his first.
    void bulkWriteTrustsTheReadingUnderItsLock_data()
    {
        // Empty means no other connection writes; "ekle" adds a month for the third person, "sil"
        // deletes the second person's month.
        QTest::addColumn<QString>("degisiklik");
        QTest::newRow("lock held throughout") << "";
        QTest::newRow("another adds a month while the lock is let go") << "ekle";
        QTest::newRow("another deletes a month while the lock is let go") << "sil";
    }
    // Turns run in the order first, b, c, again, with 1-based sira; in the changing cases the
    // second turn commits, another connection writes, and the run must read the period again
    // before it writes any more.
    void bulkWriteTrustsTheReadingUnderItsLock()
    {
        QFETCH(QString, degisiklik);
        testing::ModelEnv env;
        RowFixture f(env);
        // Two stored months of one person, one of another, none of a third.
        const QString ikinci = QStringLiteral("10987654321"), ucuncu = QStringLiteral("11122233344");
        f.month(kTc, 2016, 3, 100, 10);
        f.month(kTc, 2016, 3, 200, 20);
        f.month(ikinci, 2016, 3, 300, 30);
        const PuantajSatiri first = distinctRow(2016, 3, 0);
        const PuantajSatiri again = distinctRow(2016, 3, 500);
        PuantajSatiri b = distinctRow(2016, 3, 900);
        b.anahtar.tcno = ikinci;
        PuantajSatiri c = distinctRow(2016, 3, 1300);
        c.anahtar.tcno = ucuncu;
        const QVector<PuantajSatiri> rows{first, b, c, again};
        // As the reading gives them: the first turn of each number known.
        QVector<payroll::OkunanAy> okunan;
        // Refreshes okunan from a new bulk reading, taking each person's record number or nullopt
        // when no month is stored.
        const auto oku = [&](core::Database &db) {
            const DonemOkumasi o = donemOku(db, 2016, 3, {kTc, ikinci, ucuncu});
            const auto no = [&o](const QString &tc) {
                return o.kayitNolari.contains(tc) ? std::optional<qint64>(o.kayitNolari.value(tc)) : std::nullopt;
            };
            // Entries line up with rows: kTc, ikinci, ucuncu, and a default entry for kTc's second
            // turn, which has no reading of its own.
            okunan = {{true, no(kTc)}, {true, no(ikinci)}, {true, no(ucuncu)}, {}};
        };
        int okuma = 0;
        bool birakildi = false;
        // Set only after run is built, since the callback cannot name run before then; it is used
        // only from inside calistir.
        payroll::TopluCalisma *self = nullptr;
        payroll::TopluCalisma run(
            [&](core::Database &db, const payroll::TopluKurum &) {
                oku(db);
                ++okuma;
                return int(rows.size());
            },
            [&](core::Database &db, const payroll::TopluKurum &, int sira) {
                // Only on the second turn of the first reading, so the re-read happens exactly
                // once.
                if (sira == 2 && okuma == 1 && !degisiklik.isEmpty()) {
                    // A message lets the lock go; another copy writes.
                    self->bekleyenleriYaz();
                    // Being out of a transaction after bekleyenleriYaz shows that the lock was let
                    // go.
                    birakildi = !db.inTransaction();
                    // A second connection to the same file stands in for another copy of the
                    // program.
                    core::Database baska(db.path());
                    if (degisiklik == "ekle")
                        baska.execute("INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_KUMVERGI) "
                                      "VALUES (?, 2016, 3, 40)",
                                      {ucuncu});
                    if (degisiklik == "sil")
                        baska.execute("DELETE FROM PersonelPuantaj WHERE TCNO = ?", {ikinci});
                }
                payroll::TopluKisiSonucu s;
                s.durum = payroll::TopluDurum::Kaydet;
                s.satir = rows.at(sira - 1);
                s.okunan = okunan.at(sira - 1);
                return s;
            });
        self = &run;
        // Counts the reading again; with the lock let go, the run is expected to read exactly
        // twice, and with the lock held, only once.
        run.setYenidenOkuma([&](core::Database &db, const payroll::TopluKurum &) {
            oku(db);
            ++okuma;
        });
        // All four turns are saved for institution 1.
        QCOMPARE(run.calistir({{1, QStringLiteral("BİR")}}).kaydedilen, 4);
        QCOMPARE(okuma, degisiklik.isEmpty() ? 1 : 2);
        QCOMPARE(birakildi, !degisiklik.isEmpty());

        // The first or last row of a number by insertion order; the direction text is pasted into
        // the SQL.
        const auto kumVergi = [&f](const QString &tc, const char *sira) {
            return f.db
                .scalar(QStringLiteral("SELECT PUA_KUMVERGI FROM PersonelPuantaj WHERE TCNO = ? ORDER BY rowid %1 "
                                       "LIMIT 1")
                            .arg(sira),
                        {tc})
                .toDouble();
        };
        // In "sil" b is added back as one row; in "ekle" c edits the row the other connection
        // added rather than adding a second.
        for (const PuantajSatiri &r : {b, c}) {
            QCOMPARE(f.count("TCNO = '" + r.anahtar.tcno + "'"), 1);
            QCOMPARE(kumVergi(r.anahtar.tcno, "ASC"), r.kumVergi);
        }
        // The first stored month of the person carries his second turn.
        QCOMPARE(f.count("TCNO = '" + kTc + "'"), 2);
        // The second turn edited the same first row as the first turn, and the second stored row
        // keeps its 20.
        QCOMPARE(kumVergi(kTc, "ASC"), again.kumVergi);
        QCOMPARE(kumVergi(kTc, "DESC"), 20.0);
    }

    // The bulk run's write and its reading of the period by column place
    // keep every column as the month's own write and reading by name do: a
    // new month whole, a stored one edited keeping its name and SGK number,
    // a null text stored as NULL; empty columns and numbers kept as texts
    // read alike.
    void bulkWriteAndReadKeepEveryColumn()
    {
        testing::ModelEnv env;
        RowFixture f(env);
        const QString other = QStringLiteral("10987654321");
        const PuantajSatiri first = distinctRow(2016, 3, 0);
        PuantajSatiri second = distinctRow(2016, 3, 500);
        second.adSoyad = QStringLiteral("AYŞE YILMAZ");
        second.sgkNo = QStringLiteral("7654321");
        PuantajSatiri third = distinctRow(2016, 3, 900);
        third.anahtar.tcno = other;
        // A null QString, which must be stored as SQL NULL, not as an empty text.
        third.sgkNo = QString();
        const QVector<PuantajSatiri> rows{first, second, third};
        // No okunan is set, so the run finds each stored month itself; first and second share a
        // key, so the second turn edits the first's row.
        payroll::TopluCalisma run([&](core::Database &, const payroll::TopluKurum &) { return int(rows.size()); },
                                  [&](core::Database &, const payroll::TopluKurum &, int sira) {
                                      payroll::TopluKisiSonucu s;
                                      s.durum = payroll::TopluDurum::Kaydet;
                                      s.satir = rows.at(sira - 1);
                                      return s;
                                  });
        QCOMPARE(run.calistir({{1, QStringLiteral("BİR")}}).kaydedilen, 3);
        // Written after the run: a day count kept as the text '12.5', a text in a code column and
        // an empty net wage, to see that both readers treat them alike.
        f.db.execute("INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_NORMALGUN, PUA_EKGELIR1, "
                     "PUA_NETUCRET) VALUES ('55555555555', 2016, 3, '12.5', 'x', '')");
        // One row for kTc's two turns, one for other and the raw row.
        QCOMPARE(f.count(), 3);
        QCOMPARE(f.db.scalar("SELECT typeof(PUA_PER_SGKNO) FROM PersonelPuantaj WHERE TCNO = ?", {other}).toString(),
                 QStringLiteral("null"));

        const QHash<QString, PuantajSatiri> period =
            donemOku(f.db, 2016, 3, {kTc, other, QStringLiteral("55555555555")}).aylar;
        QCOMPARE(period.size(), 3);
        PuantajSatiri expected = second;
        expected.adSoyad = first.adSoyad;
        expected.sgkNo = first.sgkNo;
        compareRows(period.value(kTc), expected);
        compareRows(period.value(other), third);
        // For each number, the bulk reading by column position must match ayOku's reading by name.
        for (const QString &tc : {kTc, other, QStringLiteral("55555555555")})
            compareRows(period.value(tc), *payroll::ayOku(f.db, AyAnahtari{tc, 2016, 3}));
        QCOMPARE(period.value("55555555555").gunler[0], 12.5);
        QVERIFY(period.value(other).sgkNo.isNull());
    }

    // A month stored twice: the run edits the first row and leaves the other.
    void bulkWriteEditsTheFirstOfTwoStoredMonths()
    {
        testing::ModelEnv env;
        RowFixture f(env);
        for (const char *net : {"100", "200"})
            f.db.execute("INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_NETUCRET) VALUES (?, 2016, 3, ?)",
                         {kTc, QString::fromLatin1(net)});
        const PuantajSatiri row = distinctRow(2016, 3, 700);
        // One person; the callback ignores sira and always returns the same row.
        payroll::TopluCalisma run([](core::Database &, const payroll::TopluKurum &) { return 1; },
                                  [&](core::Database &, const payroll::TopluKurum &, int) {
                                      payroll::TopluKisiSonucu s;
                                      s.durum = payroll::TopluDurum::Kaydet;
                                      s.satir = row;
                                      return s;
                                  });
        QCOMPARE(run.calistir({{1, QStringLiteral("BİR")}}).kaydedilen, 1);
        QCOMPARE(f.count(), 2);
        auto net = [&f](int sira) {
            return f.db.scalar("SELECT PUA_NETUCRET FROM PersonelPuantaj ORDER BY rowid LIMIT 1 OFFSET ?", {sira});
        };
        // The first row by insertion order holds the new net wage; the second keeps its stored
        // text "200".
        QCOMPARE(net(0).toDouble(), row.sonuc.PuaNetUcret);
        QCOMPARE(net(1).toString(), QStringLiteral("200"));
    }

    // A row with only its key reads as empty text and zeros; a different month or year of the same
    // person reads as nullopt.
    void emptyColumnsReadAsZero()
    {
        testing::ModelEnv env;
        RowFixture f(env);
        f.db.execute("INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY) VALUES (?, 2016, 5)", {kTc});
        const std::optional<PuantajSatiri> s = payroll::ayOku(f.db, AyAnahtari{kTc, 2016, 5});
        QVERIFY(s);
        QCOMPARE(s->adSoyad, QString());
        QCOMPARE(s->ekGelir[2], 0);
        QCOMPARE(s->sonuc.PuaNetUcret, 0.0);
        QVERIFY(!payroll::ayOku(f.db, AyAnahtari{kTc, 2016, 6}));
        QVERIFY(!payroll::ayOku(f.db, AyAnahtari{kTc, 2015, 5}));
    }

    void failedWriteKeepsTheStoredRow_data()
    {
        // Whether the month is stored before the refused write.
        QTest::addColumn<bool>("stored");
        // Whether the caller has its own transaction open around the write.
        QTest::addColumn<bool>("callersTransaction");
        QTest::newRow("edit") << true << false;
        QTest::newRow("add") << false << false;
        QTest::newRow("edit in a transaction") << true << true;
        QTest::newRow("add in a transaction") << false << true;
    }
    // Triggers refuse any insert or update whose net wage is above 1000, so the write fails after
    // its key is already in place.
    void failedWriteKeepsTheStoredRow()
    {
        QFETCH(bool, stored);
        QFETCH(bool, callersTransaction);
        testing::ModelEnv env;
        RowFixture f(env);
        if (stored)
            QVERIFY(payroll::ayYaz(f.db, distinctRow(2016, 3, 0)));
        const QVariantList before = ::stored(f.db, kTc, 2016, 3);
        // The write's own row fails after the key is in place.
        for (const char *event : {"INSERT", "UPDATE"})
            testing::changedWithTemplate(1, QStringLiteral("CREATE TRIGGER refuse_%1 AFTER %1 ON PersonelPuantaj "
                                        "WHEN NEW.PUA_NETUCRET > 1000 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                             .arg(QLatin1String(event)));
        if (callersTransaction) {
            f.db.begin();
            f.month(kTc, 2016, 1, 5, 5); // the caller's own work
        }
        const PuantajSatiri big = distinctRow(2016, 3, 2000);
        // With base 2000, every amount in the row is at least 2000.1, so the trigger fires;
        // failureOf returns the nonzero failure of the call.
        QVERIFY(testing::failureOf([&] { payroll::ayYaz(f.db, big); }) != 0);
        // The stored row, or its absence, is exactly as before.
        QCOMPARE(::stored(f.db, kTc, 2016, 3), before);
        if (callersTransaction) {
            // Only the row's write was undone; the caller decides the rest.
            QVERIFY(f.db.inTransaction());
            QCOMPARE(f.count("PUA_AY = 1"), 1);
            // Still inside the caller's transaction, the month-1 row is stored, so this write
            // edits it and returns false.
            QVERIFY(!payroll::ayYaz(f.db, distinctRow(2016, 1, 0)));
            f.db.rollback();
            QCOMPARE(f.count("PUA_AY = 1"), 0);
        } else {
            QVERIFY(!f.db.inTransaction());
        }
        // A refused add leaves no row; a refused edit leaves the one stored row.
        QCOMPARE(f.count("PUA_AY = 3"), stored ? 1 : 0);
    }

    // Columns written along with the month go in its one statement, on an
    // added row and an edited one; an edit takes the name and SGK number
    // only when asked to.
    void extrasInTheSameWrite_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("kimlikDe");
        QTest::newRow("add") << false << false;
        QTest::newRow("edit keeping the name") << true << false;
        QTest::newRow("edit taking the name") << true << true;
    }
    void extrasInTheSameWrite()
    {
        QFETCH(bool, stored);
        QFETCH(bool, kimlikDe);
        testing::ModelEnv env;
        RowFixture f(env);
        const PuantajSatiri eski = distinctRow(2016, 3, 0);
        if (stored) {
            QVERIFY(payroll::ayYaz(f.db, eski));
            // Gives the extra columns stored values for the edit to overwrite.
            f.db.execute("UPDATE PersonelPuantaj SET YemekMuaf = 1, PUA_BRUT = 7");
        }
        PuantajSatiri yeni = distinctRow(2016, 3, 500);
        yeni.adSoyad = QStringLiteral("ALİ KAYA");
        yeni.sgkNo = QStringLiteral("7654321");
        payroll::AyEkleri ekler;
        ekler.kimlikDe = kimlikDe;
        // The lower-case name still reaches the YemekMuaf column, and an empty QVariant stores
        // NULL.
        ekler.kolonlar = {{"yemekmuaf", 42.5}, {"PUA_BRUT", QVariant()}};
        // ayYaz returns true only when it adds the row.
        QCOMPARE(payroll::ayYaz(f.db, yeni, ekler), !stored);

        QCOMPARE(f.count(), 1);
        PuantajSatiri beklenen = yeni;
        if (stored && !kimlikDe) {
            beklenen.adSoyad = eski.adSoyad;
            beklenen.sgkNo = eski.sgkNo;
        }
        compareRows(*payroll::ayOku(f.db, yeni.anahtar), beklenen);
        QCOMPARE(f.db.scalar("SELECT YemekMuaf FROM PersonelPuantaj").toDouble(), 42.5);
        QVERIFY(f.db.scalar("SELECT PUA_BRUT FROM PersonelPuantaj").isNull());
    }

    // A column of the month's own among the extras is refused before
    // anything is written.
    void extraOfTheRowsOwnColumnsRefused()
    {
        testing::ModelEnv env;
        RowFixture f(env);
        QVERIFY(payroll::ayYaz(f.db, distinctRow(2016, 3, 0)));
        const QVariantList before = ::stored(f.db, kTc, 2016, 3);
        payroll::AyEkleri ekler;
        // A lower-case spelling of the row's own net wage column is still refused.
        ekler.kolonlar = {{"pua_netucret", 1.0}};
        QCOMPARE(testing::failureOf([&] { payroll::ayYaz(f.db, distinctRow(2016, 3, 500), ekler); }),
                 int(platform::ErrInvalidCall));
        // Nothing was written, and no transaction was left open.
        QCOMPARE(::stored(f.db, kTc, 2016, 3), before);
        QVERIFY(!f.db.inTransaction());
    }

    void carryIn_data()
    {
        // A month listed twice is stored twice, in list order.
        QTest::addColumn<QList<int>>("months"); // stored months of 2016
        QTest::addColumn<int>("month");
        // The month whose cumulative values should carry into the month asked.
        QTest::addColumn<int>("from"); // 0: nothing carried
        QTest::newRow("January") << QList<int>{1, 2} << 1 << 0;
        QTest::newRow("nothing earlier") << QList<int>{5, 6} << 4 << 0;
        QTest::newRow("the month before") << QList<int>{1, 2, 4} << 5 << 4;
        QTest::newRow("over a gap") << QList<int>{3, 5} << 7 << 5;
        QTest::newRow("later months ignored") << QList<int>{1, 2, 9} << 3 << 2;
        QTest::newRow("not the month itself") << QList<int>{3, 5} << 5 << 3;
        QTest::newRow("no month stored") << QList<int>{} << 6 << 0;
        // With 2, 4, 4 and 1 stored, month 6 carries from 4, reading the first row of month 4:
        // 4000 and 40, not 4001 and 41.
        QTest::newRow("a month stored twice: the first") << QList<int>{2, 4, 4, 1} << 6 << 4;
    }
    void carryIn()
    {
        QFETCH(QList<int>, months);
        QFETCH(int, month);
        QFETCH(int, from);
        testing::ModelEnv env;
        RowFixture f(env);
        QList<int> seen;
        for (int m : months) {
            // The second row of month 4 gets 4001 and 41, so reading the first row shows as 4000
            // and 40.
            const int again = int(seen.count(m)); // a second row of a month differs
            f.month(kTc, 2016, m, m * 1000 + again, m * 10 + again);
            seen << m;
        }
        // Other persons, and the year before with every month.
        f.month("10987654321", 2016, month - 1, 1, 1);
        for (int m = 1; m <= 12; ++m)
            f.month(kTc, 2015, m, 7, 7);
        // One person's reading and the bulk run's of everyone agree.
        const std::optional<payroll::Kumulatif> k = payroll::oncekiKumulatif(f.db, AyAnahtari{kTc, 2016, month});
        const QHash<QString, payroll::Kumulatif> all = donemOku(f.db, 2016, month, {kTc, "10987654321"}).oncekiler;
        QVERIFY(all.contains("10987654321"));
        // Neither reading may give kTc anything when nothing is carried.
        if (from == 0) {
            QVERIFY(!k);
            QVERIFY(!all.contains(kTc));
            return;
        }
        QVERIFY(k);
        QCOMPARE(k->ay, from);
        // The first row of the month carried holds from * 1000 and from * 10, since again is 0 for
        // it.
        QCOMPARE(k->kumVergiMatrahi, from * 1000.0);
        QCOMPARE(k->kumVergi, from * 10.0);
        QVERIFY(all.contains(kTc));
        QCOMPARE(all.value(kTc).ay, from);
        QCOMPARE(all.value(kTc).kumVergiMatrahi, from * 1000.0);
        QCOMPARE(all.value(kTc).kumVergi, from * 10.0);
    }

    void lastMonthAndDelete()
    {
        testing::ModelEnv env;
        RowFixture f(env);
        // With no month stored, sonAy gives 0.
        QCOMPARE(payroll::sonAy(f.db, kTc, 2016), 0);
        for (int m : {1, 2, 4})
            f.month(kTc, 2016, m, m, m);
        f.month(kTc, 2017, 1, 1, 1);
        f.month(kTc, 2015, 12, 1, 1);
        f.month("10987654321", 2016, 9, 1, 1);
        // Only kTc's 2016 months count, so the last is 4 even though other years and another
        // person have rows.
        QCOMPARE(payroll::sonAy(f.db, kTc, 2016), 4);

        // aySil returns the number of rows deleted: 1 for a stored month, 0 for month 3, which was
        // never stored.
        QCOMPARE(payroll::aySil(f.db, AyAnahtari{kTc, 2016, 2}), 1);
        QCOMPARE(payroll::aySil(f.db, AyAnahtari{kTc, 2016, 3}), 0);
        QCOMPARE(f.count("TCNO = '12345678901' AND PUA_YIL = 2016"), 2);
        // Six bare rows were inserted, and one was deleted.
        QCOMPARE(f.count(), 5);
        QCOMPARE(payroll::aySil(f.db, AyAnahtari{kTc, 2016, 4}), 1);
        // After months 2 and 4 are deleted, the last month left is 1.
        QCOMPARE(payroll::sonAy(f.db, kTc, 2016), 1);
    }
};

PERSONEL_TEST(TestMonthRow);
#include "tst_month_row.moc"

/*
 * Tests how payroll::KanunParametreleriOKU loads into a CalcState the law parameter set in force
 * at a given date, and checks a few code lookups and the stored-month check. Each test builds a
 * fresh testing::ModelEnv and a DbFixture, which resets the startup and data values, points AppDir
 * at the environment and installs the templates before any row is inserted. The fixture's
 * destructor resets those values again, so no test sees another's settings. Rows go in through
 * DbFixture::exec. limits() turns the loaded bracket table into "limit/rate" strings, so the order
 * of the brackets and any leftover rows can be compared as lists.
 */
#include "modelenv.h"
#include "failure.h"
#include "testregistry.h"

#include "core/base/numbers.h"
#include "core/model/database.h"
#include "core/model/ini_store.h"
#include "core/model/startup_values.h"
#include "payroll/engine/engine.h"
#include "payroll/model/law_params.h"
#include "payroll/model/lookups.h"
#include "payroll/model/month_calc.h"
#include "core/model/firma.h"
#include "platform/error.h"

#include <QTest>
#include <functional>

using payroll::CalcState;
// Lets a QTest data column hold a std::function; without it, addColumn<Member> and QFETCH in
// everyColumnReachesItsMember would not compile.
Q_DECLARE_METATYPE(std::function<double(const payroll::CalcState &)>)

namespace {

using testing::failureOf;

// Scoped setup for one test: the values are reset first and AppDir is set after, so the reset
// cannot wipe the folder the templates are installed for.
struct DbFixture {
    explicit DbFixture(const testing::ModelEnv &env)
    {
        core::resetStartupValues();
        core::resetDataValues();
        core::startup().AppDir = env.appDir();
        env.installTemplates();
    }
    // Undoes whatever the test set in the global values, such as AktifKurumNo, so the next test
    // starts from the reset state.
    ~DbFixture()
    {
        core::resetDataValues();
        core::resetStartupValues();
    }

    // Each call opens its own Database handle for the given kind. A personnel statement first
    // calls core::createKurumData(0); the other kinds are opened directly.
    static void exec(int kind, const QString &sql, const QVariantList &params = {})
    {
        if (kind == core::dbPersonel)
            core::createKurumData(0);
        core::Database db = core::openDatabase(kind);
        db.execute(sql, params);
    }

    // A parameter set with a ceiling that tells the sets apart.
    static void addSet(const QString &iso, double ceiling, const QVariant &hours = 8,
                       const QList<QPair<double, double>> &brackets = {})
    {
        // Only the validity date, the ceiling and the hours vary; the other columns get fixed
        // values. Hours is a QVariant, so a test can store NULL there.
        exec(core::dbSabit,
             "INSERT INTO KanunParametreleri (GecerlilikTarihi, sskTavan, asgariUcret, AGIyillik, "
             "isverenIssizlikSigorta, isciIssizlikSigorta, damgaVergisi, gunlukCalismaSaati) "
             "VALUES (?, ?, 1647, 19764, 2, 1, 7.59, ?)",
             {iso, ceiling, hours});
        // Brackets are inserted in the order given, under the same validity date, so a test can
        // hand them in unsorted.
        for (const auto &b : brackets)
            exec(core::dbSabit, "INSERT INTO VergiMatrahlari (GecerlilikTarihi, vergimatrahi, Orani) VALUES (?, ?, ?)",
                 {iso, b.first, b.second});
    }
};

// Each row becomes tl(limitKurus) and the rate's deger joined by "/". Trailing "0/0" rows are
// dropped, so one bracket of 12600 at 15 gives {"12600/15"} and an empty table gives an empty
// list. A zero row between real ones would stay.
QStringList limits(const CalcState &st)
{
    QStringList out;
    for (const auto &row : st.VergiDilimleri)
        out << core::CStr(core::tl(row.limitKurus)) + "/" + core::CStr(row.oran.deger());
    while (!out.isEmpty() && out.last() == "0/0")
        out.removeLast();
    return out;
}

} // namespace

// Each slot builds its own environment and fixture, so rows inserted by one test never reach
// another.
class TestLawParams : public QObject {
    Q_OBJECT
private slots:
    // Two sets: 2015-01-01 with ceiling 1000 and 2015-07-01 with ceiling 2000. A date picks the
    // latest set whose validity date is not after it. Ceiling -1 means the state was not touched.
    void setInForceAtADate_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<double>("ceiling");
        QTest::newRow("between two sets") << "31.12.2015" << 2000.0;
        QTest::newRow("on a validity date") << "01.07.2015" << 2000.0;
        QTest::newRow("the day before it") << "30.06.2015" << 1000.0;
        QTest::newRow("before every set: nothing changes") << "31.12.2014" << -1.0;
        QTest::newRow("slashes") << "15/08/2015" << 2000.0;
    }
    void setInForceAtADate()
    {
        QFETCH(QString, date);
        QFETCH(double, ceiling);
        testing::ModelEnv env;
        DbFixture db(env);
        db.addSet("2015-01-01", 1000, 8, {{12600, 15}});
        db.addSet("2015-07-01", 2000, 7.5, {{12600, 15}, {30000, 20}});
        CalcState st;
        // Sentinel: if no set applies, the member keeps -1, which shows the read wrote nothing.
        st.KanunSskTavan = -1;
        payroll::KanunParametreleriOKU(st, date);
        QCOMPARE(st.KanunSskTavan, ceiling);
        // The other members are checked only for rows that expect the second set.
        if (ceiling == 2000.0) {
            QCOMPARE(st.KanunGecerlilikTarihi, QDate(2015, 7, 1));
            QCOMPARE(st.KanunDamgaVergisiOrani, core::Oran::of(7.59));
            QCOMPARE(int(st.KanunGunlukCalismaSaati), 8); // 7,5 rounds to even
            // Only the second set's two brackets are present; the first set's single bracket does
            // not mix in.
            QCOMPARE(limits(st), QStringList({"12600/15", "30000/20"}));
        }
    }

    // Every column of a set goes into its own member and nowhere else:
    // each column gets a value of its own, so a member fed from the wrong
    // column, or from none, shows.
    void everyColumnReachesItsMember_data()
    {
        using Member = std::function<double(const CalcState &)>;
        QTest::addColumn<QString>("column");
        QTest::addColumn<Member>("member");
        // Pairs each template column with a getter for the member it must fill. Rates are compared
        // through deger() and the hours as a double.
        const QList<QPair<const char *, Member>> map{
            {"sskTavan", [](const CalcState &st) { return st.KanunSskTavan; }},
            {"asgariUcret", [](const CalcState &st) { return st.KanunAsgariUcret; }},
            {"ozelIndirim", [](const CalcState &st) { return st.KanunOzelIndirim; }},
            {"AGIyillik", [](const CalcState &st) { return st.KanunAgiYillik; }},
            {"gocmenIndirimi", [](const CalcState &st) { return st.KanunGocmenIndirimi; }},
            {"sakatIndirimi", [](const CalcState &st) { return st.KanunSakatIndirimi; }},
            {"sakatIndirimi2", [](const CalcState &st) { return st.KanunSakatIndirimi2; }},
            {"sakatIndirimi3", [](const CalcState &st) { return st.KanunSakatIndirimi3; }},
            {"isverenIssizlikSigorta", [](const CalcState &st) { return st.KanunIsverenIssizlikOrani.deger(); }},
            {"isciIssizlikSigorta", [](const CalcState &st) { return st.KanunIsciIssizlikOrani.deger(); }},
            {"genelMesaiOrani", [](const CalcState &st) { return st.KanunGenelMesaiOrani.deger(); }},
            {"fazlaMesaiOrani", [](const CalcState &st) { return st.KanunFazlaMesaiOrani.deger(); }},
            {"damgaVergisi", [](const CalcState &st) { return st.KanunDamgaVergisiOrani.deger(); }},
            {"gunlukCalismaSaati", [](const CalcState &st) { return double(st.KanunGunlukCalismaSaati); }},
        };
        // One data row per column, named after it.
        for (const auto &[column, member] : map)
            QTest::newRow(column) << QString::fromLatin1(column) << member;
    }
    void everyColumnReachesItsMember()
    {
        QFETCH(QString, column);
        QFETCH(std::function<double(const CalcState &)>, member);
        testing::ModelEnv env;
        DbFixture db(env);
        // Every number column of the template, whole values that a single
        // and the hours' byte hold exactly.
        QStringList columns;
        // The first bound value is the validity date, matching the first placeholder.
        QVariantList values{QStringLiteral("2016-01-01")};
        QHash<QString, double> valueOf;
        {
            core::Database sabit = core::openDatabase(core::dbSabit);
            core::Recordset rs = sabit.openSnapshot("PRAGMA table_info(KanunParametreleri)");
            for (; !rs.eof(); rs.moveNext()) {
                const QString name = rs.text("name");
                // The validity date is bound separately, and sskTabanSecimi is left out of the
                // insert.
                if (name == "GecerlilikTarihi" || name == "sskTabanSecimi")
                    continue;
                columns << name;
                // Column n gets 11 + n, so the first gets 12 and the tenth gets 21. No two columns
                // share a value, so a member fed from another column shows a different number.
                valueOf[name] = 11 + columns.size();
                values << valueOf[name];
            }
        }
        // The row's column must exist in the template table, or the test would compare against a
        // value that was never stored.
        QVERIFY(valueOf.contains(column));
        // For three columns this builds "VALUES (?, ?, ?, ?)": one placeholder for the date and
        // one for each column.
        db.exec(core::dbSabit,
                QStringLiteral("INSERT INTO KanunParametreleri (GecerlilikTarihi, %1) VALUES (?%2)")
                    .arg(columns.join(", "), QStringLiteral(", ?").repeated(columns.size())),
                values);
        CalcState st;
        payroll::KanunParametreleriOKU(st, "01.01.2016");
        QCOMPARE(st.KanunGecerlilikTarihi, QDate(2016, 1, 1));
        QCOMPARE(member(st), valueOf[column]);
    }

    void bracketsAreSortedAndNothingStaysBehind()
    {
        testing::ModelEnv env;
        DbFixture db(env);
        // The first set has five brackets in scrambled order; the second has four, including a 27
        // where the first has 27.5.
        db.addSet("2015-01-01", 1000, 8, {{999999999, 35}, {12600, 15}, {69000, 27.5}, {30000, 20}, {150000, 40}});
        db.addSet("2016-01-01", 2000, 8, {{30000, 20}, {12600, 15}, {999999999, 35}, {69000, 27}});
        CalcState st;
        payroll::KanunParametreleriOKU(st, "31.12.2015");
        // Brackets come back sorted by limit. CStr prints the decimal rate with a comma.
        QCOMPARE(limits(st), QStringList({"12600/15", "30000/20", "69000/27,5", "150000/40", "999999999/35"}));
        // A rate with decimals is taken whole: 1.890 + 3.480 + 39.000 x 27,5 %.
        QCOMPARE(payroll::bracketTax(st, 69000), 16095.0);
        // Reading the second set into the same state must clear the old table: the first set's
        // 150000/40 would otherwise remain as a fifth row.
        payroll::KanunParametreleriOKU(st, "31.12.2016");
        QCOMPARE(limits(st), QStringList({"12600/15", "30000/20", "69000/27", "999999999/35"}));
    }

    void emptyAndFaultyValues()
    {
        testing::ModelEnv env;
        DbFixture db(env);
        // NULL hours for 2016 and 300 hours for 2017.
        db.addSet("2016-01-01", 2000, QVariant(), {{12600, 15}});
        db.addSet("2017-01-01", 3000, 300, {{12600, 15}});
        CalcState st;
        // Preset to 9, so a result of 0 shows that NULL hours are written as 0 and not skipped.
        st.KanunGunlukCalismaSaati = 9;
        payroll::KanunParametreleriOKU(st, "01.06.2016");
        QCOMPARE(int(st.KanunGunlukCalismaSaati), 0);

        // 300 hours overflow: an error, the members read before it keep their values.
        QCOMPARE(failureOf([&] { payroll::KanunParametreleriOKU(st, "01.06.2017"); }), int(platform::ErrOverflow));
        // The ceiling is already the 2017 value, so the ceiling was read before the hours failed.
        QCOMPARE(st.KanunSskTavan, 3000.0);
    }

    // A set the bracket table cannot hold is refused whole, with a reason
    // the error box can show.
    void twelfthBracketRefusesTheSet()
    {
        testing::ModelEnv env;
        DbFixture db(env);
        db.addSet("2015-01-01", 1000, 8, {{12600, 15}});
        QList<QPair<double, double>> twelve;
        // Twelve brackets with limits 12000 down to 1000, each with rate i, inserted in descending
        // order.
        for (int i = 12; i >= 1; --i)
            twelve << qMakePair(i * 1000.0, double(i));
        db.addSet("2016-01-01", 2000, 8, twelve);
        CalcState st;
        // The 2015 set is loaded first, so the later refusal can be seen to leave it in place.
        payroll::KanunParametreleriOKU(st, "31.12.2015");
        try {
            payroll::KanunParametreleriOKU(st, "01.06.2016");
            QFAIL("twelve brackets were loaded");
        } catch (const platform::Error &e) {
            QCOMPARE(e.number(), int(platform::ErrSubscriptOutOfRange));
            QCOMPARE(e.description(), QStringLiteral("01.01.2016 tarihli parametrelerde 12 vergi matrahı var. "
                                                     "Bir geçerlilik tarihine en fazla 11 vergi matrahı girilebilir."));
        }
        // Both the ceiling and the brackets still belong to 2015, which shows nothing of the
        // refused set was written.
        QCOMPARE(st.KanunSskTavan, 1000.0);
        QCOMPARE(limits(st), QStringList{"12600/15"});

        // Eleven are loaded, in order of their limits.
        db.exec(core::dbSabit, "DELETE FROM VergiMatrahlari WHERE vergimatrahi = 12000");
        payroll::KanunParametreleriOKU(st, "01.06.2016");
        QCOMPARE(limits(st).size(), 11);
        // Although they were inserted in descending order, the lowest limit comes first.
        QCOMPARE(limits(st).first(), QStringLiteral("1000/1"));
        QCOMPARE(limits(st).last(), QStringLiteral("11000/11"));
    }

    // The date is read by the program's date test: day and month of two
    // digits, "/", "-" or "." between them.
    void dateText_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("error");
        QTest::newRow("points") << "01.02.2016" << 0;
        QTest::newRow("dashes") << "01-02-2016" << 0;
        // Only the two-digit day and month form with ".", "-" or "/" passes. Any other text raises
        // ErrTypeMismatch.
        QTest::newRow("one-digit day and month") << "1.2.2016" << int(platform::ErrTypeMismatch);
        QTest::newRow("year first") << "2016-02-01" << int(platform::ErrTypeMismatch);
        QTest::newRow("no such day") << "30.02.2016" << int(platform::ErrTypeMismatch);
        QTest::newRow("empty") << "" << int(platform::ErrTypeMismatch);
    }
    void dateText()
    {
        QFETCH(QString, date);
        QFETCH(int, error);
        testing::ModelEnv env;
        DbFixture db(env);
        db.addSet("2016-01-01", 2000, 8, {{12600, 15}});
        CalcState st;
        QCOMPARE(failureOf([&] { payroll::KanunParametreleriOKU(st, date); }), error);
        // On error, the ceiling keeps the 0 of the freshly constructed state.
        QCOMPARE(st.KanunSskTavan, error ? 0.0 : 2000.0);
    }

    // The communiqué option goes into the state with the law parameters, so
    // that the calculation reads no file.
    void communiqueOption_data()
    {
        QTest::addColumn<QString>("chk");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("date");
        QTest::addColumn<double>("floor");
        QTest::addColumn<QString>("net");
        // The option and the amount are written to the firm's ini file under "teblig". When the
        // option is on, a valid amount becomes the net floor even if no set is in force yet. When
        // it is off, or the amount is empty or not a number, the net is the computed 1300,99.
        QTest::newRow("on") << "1" << "1400,00" << "31.01.2016" << 1400.0 << "1400,00";
        QTest::newRow("on, no set in force yet") << "1" << "1400" << "31.12.2014" << 1400.0 << "1400,00";
        QTest::newRow("off") << "0" << "1400,00" << "31.01.2016" << 1400.0 << "1300,99";
        QTest::newRow("on without an amount") << "1" << "" << "31.01.2016" << 0.0 << "1300,99";
        QTest::newRow("amount not a number") << "1" << "bin" << "31.01.2016" << 0.0 << "1300,99";
    }
    void communiqueOption()
    {
        QFETCH(QString, chk);
        QFETCH(QString, amount);
        QFETCH(QString, date);
        QFETCH(double, floor);
        QFETCH(QString, net);
        testing::ModelEnv env;
        DbFixture db(env);
        db.addSet("2016-01-01", 4929, 8, {{12600, 15}, {30000, 20}});
        core::IniOkuYaz("YAZ", core::KurumIniPath(), "teblig", "chkteblig", chk);
        core::IniOkuYaz("YAZ", core::KurumIniPath(), "teblig", "29871", amount);

        CalcState st;
        // Preset to "eski", so the comparison shows that the read overwrote it with the ini value.
        st.TebligKontrol = "eski";
        payroll::KanunParametreleriOKU(st, date);
        QCOMPARE(st.TebligKontrol, chk);
        QCOMPARE(st.TebligNetTaban, floor);

        // Reloaded at 31.01.2016 for every row, so the net calculation always uses the 2016 set
        // whatever the row's date.
        payroll::KanunParametreleriOKU(st, "31.01.2016");
        st.PerSskKesOrani = core::Oran::of(14);
        st.FirmaIssizlikSigortasi = st.FirmaVergi = st.FirmaDamgaPulu = "E";
        st.HesapAy = 1;
        st.HesapYil = 2016;
        st.SskGunu = 30;
        st.PerAgi = "1";
        payroll::ClearHesapSonuc(st);
        // The same base of 1647 for every line makes the net depend only on the rates and the
        // floor.
        st.sonuc.MthBrut = st.sonuc.MthSigorta = st.sonuc.MthVergi = st.sonuc.MthIssizlik = 1647;
        payroll::CalcNetUcret(st);
        QCOMPARE(core::Format(st.sonuc.PuaNetUcret, "0.00"), net);
    }

    // Rates stored by earlier data as singles (7,5900001...) read as the
    // decimals their boxes show: the law's, the card's and the firm's; the
    // month is calculated on those decimals.
    void singleStoredRatesReadAsTheirBoxes()
    {
        testing::ModelEnv env;
        DbFixture db(env);
        // Set before the personnel rows are read; the fixture's destructor resets it.
        core::data().AktifKurumNo = 1;
        // Each rate is bound as a float widened to a double, so the stored value carries
        // single-precision noise such as 7.5900001.
        db.exec(core::dbSabit,
                "INSERT INTO KanunParametreleri (GecerlilikTarihi, sskTavan, isverenIssizlikSigorta, "
                "isciIssizlikSigorta, damgaVergisi, genelMesaiOrani, fazlaMesaiOrani, gunlukCalismaSaati) "
                "VALUES ('2016-01-01', 100000, ?, ?, ?, ?, ?, 8)",
                {double(2.05f), double(0.85f), double(7.59f), double(1.35f), double(1.55f)});
        db.exec(core::dbPersonel, "INSERT INTO PersonelBilgi (Per_Tcno, Per_SSKKes) VALUES ('12345678901', ?)",
                {double(15.35f)});
        db.exec(core::dbPersonel, "DELETE FROM Firma");
        db.exec(core::dbPersonel, "INSERT INTO Firma (firmaID, isKazaMeslekHastalikSigortasi, analikSigortasi) "
                                  "VALUES (1, ?, ?)",
                {double(20.55f), double(7.59f)});
        // Guards the premise: if the float happened to equal the decimal exactly, the test would
        // prove nothing.
        QVERIFY(double(7.59f) != 7.59);

        CalcState st;
        payroll::KanunParametreleriOKU(st, "31.01.2016");
        // As the pairs here show, yuzdeBirle(205) is 2,05, which is the decimal the box displays.
        QCOMPARE(st.KanunIsverenIssizlikOrani, core::Oran::yuzdeBirle(205));
        QCOMPARE(st.KanunIsciIssizlikOrani, core::Oran::yuzdeBirle(85));
        QCOMPARE(st.KanunDamgaVergisiOrani, core::Oran::yuzdeBirle(759));
        QCOMPARE(st.KanunGenelMesaiOrani, core::Oran::yuzdeBirle(135));
        QCOMPARE(st.KanunFazlaMesaiOrani, core::Oran::yuzdeBirle(155));
        core::Database personel = core::openDatabase(core::dbPersonel);
        const std::optional<payroll::AyKarti> kart = payroll::kartiOku(personel, "12345678901");
        QVERIFY(kart);
        QCOMPARE(kart->sskKesOrani, core::Oran::yuzdeBirle(1535));
        const std::optional<core::Firma> firma = core::FirmaOku(personel);
        QVERIFY(firma);
        QCOMPARE(firma->isKazaMeslekHastalikSigortasi, core::Oran::yuzdeBirle(2055));
        QCOMPARE(firma->analikSigortasi, core::Oran::yuzdeBirle(759));
        core::CloseDatabase(personel);

        // Brings the card's 15,35 rate into the state.
        payroll::kartiUygula(st, *kart);
        st.FirmaIssizlikSigortasi = st.FirmaVergi = st.FirmaDamgaPulu = "E";
        st.HesapAy = 1;
        st.HesapYil = 2016;
        st.SskGunu = 30;
        payroll::ClearHesapSonuc(st);
        auto &s = st.sonuc;
        // One base for every line makes each result the base times a single rate. For example,
        // 24218,05 x 0,1535 gives the worker insurance, and 24218,05 x 0,00759 gives the stamp
        // tax.
        s.MthBrut = s.MthSigorta = s.MthVergi = s.MthIssizlik = s.MthIssizlikIsci = s.MthDamgaVergisi = 24218.05;
        payroll::CalcNetUcret(st);
        QCOMPARE(core::Format(s.PuaDamgaVergisi, "0.00"), QStringLiteral("183,81"));    // 183,8149995
        QCOMPARE(core::Format(s.PuaSigorta, "0.00"), QStringLiteral("3717,47"));        // 3.717,470675
        QCOMPARE(core::Format(s.PuaIssizlikIsci, "0.00"), QStringLiteral("205,85"));    // 205,853425
        QCOMPARE(core::Format(s.PuaIssizlikIsveren, "0.00"), QStringLiteral("496,47")); // 496,470025
    }

    // A validity date stored with a time part is not matched by the date lookup, so no set loads
    // and the state keeps a ceiling of 0 and no brackets.
    void validityWithATimeLoadsNothing()
    {
        testing::ModelEnv env;
        DbFixture db(env);
        db.addSet("2016-01-01 00:00:00", 2000, 8, {{12600, 15}});
        CalcState st;
        payroll::KanunParametreleriOKU(st, "01.06.2016");
        QCOMPARE(st.KanunSskTavan, 0.0);
        QVERIFY(limits(st).isEmpty());
    }

    void codeLookups()
    {
        testing::ModelEnv env;
        DbFixture db(env);
        // The template tables are emptied so that only the codes inserted here exist.
        db.exec(core::dbSabit, "DELETE FROM GelirTanimlari");
        db.exec(core::dbSabit, "DELETE FROM GiderTanimlari");
        db.exec(core::dbSabit, "INSERT INTO GelirTanimlari (TanimKodu, TanimAciklamasi, Sigorta, Vergi) VALUES "
                               "(1, 'PRİM', '1', NULL), (2, 'YOL', '0', '1'), (3, 'İKRAMİYE', '1', '1')");
        db.exec(core::dbSabit, "INSERT INTO GiderTanimlari (TanimKodu, TanimAciklamasi) VALUES (4, '  Sendika Aidatı ')");
        // The result is the Sigorta character followed by the Vergi character. NULL reads as "0",
        // and an unknown code gives "00".
        QCOMPARE(payroll::SigortaVergiGetir(1), QStringLiteral("10"));
        QCOMPARE(payroll::SigortaVergiGetir(2), QStringLiteral("01"));
        QCOMPARE(payroll::SigortaVergiGetir(3), QStringLiteral("11"));
        QCOMPARE(payroll::SigortaVergiGetir(9), QStringLiteral("00"));
        // The description is trimmed of surrounding spaces; an unknown code gives an empty string.
        QCOMPARE(payroll::GiderAciklamasi(4), QStringLiteral("Sendika Aidatı"));
        QCOMPARE(payroll::GiderAciklamasi(5), QString());
    }

    void codeZeroNeedsNoDatabase()
    {
        testing::ModelEnv env;
        core::resetStartupValues();
        // AppDir points at a folder that does not exist and no fixture is built, so code 0 must be
        // answered without opening a database.
        core::startup().AppDir = env.appDir() + "/yok"; // no templates, no folder
        QCOMPARE(payroll::SigortaVergiGetir(0), QStringLiteral("00"));
        // Resets again, because there is no fixture destructor to clear the bad AppDir.
        core::resetStartupValues();
    }

    void storedMonth()
    {
        testing::ModelEnv env;
        DbFixture db(env);
        core::data().AktifKurumNo = 1;
        db.exec(core::dbPersonel, "INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY) VALUES ('12345678901', 2016, 3)");
        // The ID number is matched after trimming the spaces. Year, month and number must all
        // match; a different month or number finds nothing.
        QVERIFY(payroll::PuantajVar(" 12345678901 ", 2016, 3));
        QVERIFY(!payroll::PuantajVar("12345678901", 2016, 4));
        QVERIFY(!payroll::PuantajVar("10987654321", 2016, 3));
    }
};

// Registers the class with the personnel test registry.
PERSONEL_TEST(TestLawParams);
#include "tst_law_params.moc"

/*
 * Tests the visit-paper model functions: picking the service months and their pay and leave with
 * hizmetAylari, reading the typed document date, building a person's row with viziteKisisi, and
 * keeping relatives per person with yakinYaz and yakinOku. Each test builds its own ModelEnv and a
 * DocumentDb seeded through month and card, so no test sees another's rows. Data-driven slots list
 * months newest first as "yyyy/m" with their SGK days.
 */
#include "document_db.h"
#include "testregistry.h"

#include "sgk_documents/model/vizite.h"

#include "core/base/numbers.h"
#include "core/base/text_utils.h"
#include "core/model/ini_store.h"

#include <QFileInfo>
#include <QTest>

using namespace sgk_documents;

namespace {

// "year/month" of each month taken.
QStringList taken(const HizmetAylari &h)
{
    QStringList list;
    // Each taken month starts with its year and then its month number, as monthColumnsAndLeave
    // checks.
    for (const QStringList &m : h.aylar)
        list << m[0] + '/' + m[1];
    return list;
}

using Months = QList<QPair<QString, QVariant>>; // "yyyy/m", SGK days

} // namespace

class TestVizite : public QObject {
    Q_OBJECT
private slots:
    // The newest months before the document month with SGK days, until
    // their days reach 120.
    void serviceMonths_data()
    {
        // Every row asks for the months before 15.03.2010, so any "2010/3" entry is the document
        // month itself and is never taken.
        QTest::addColumn<Months>("months");
        QTest::addColumn<QStringList>("expected");
        // After 2010/3 is left out, 28+31+30+30 gives 119, still short of 120; 2009/10 brings the
        // sum to 149, so it is taken and 2009/9 is not.
        QTest::newRow("the month reaching 120 is the last")
            << Months{{"2010/3", 30}, {"2010/2", 28}, {"2010/1", 31}, {"2009/12", 30}, {"2009/11", 30},
                      {"2009/10", 30}, {"2009/9", 30}}
            << QStringList{"2010/2", "2010/1", "2009/12", "2009/11", "2009/10"};
        // Four months of 30 reach exactly 120, so the fifth month, 2009/10, is left out.
        QTest::newRow("exactly 120")
            << Months{{"2010/2", 30}, {"2010/1", 30}, {"2009/12", 30}, {"2009/11", 30}, {"2009/10", 30}}
            << QStringList{"2010/2", "2010/1", "2009/12", "2009/11"};
        // A month with 0 days or a null day count is skipped, not counted as a month.
        QTest::newRow("no days, no month")
            << Months{{"2010/2", 0}, {"2010/1", QVariant()}, {"2009/12", 30}} << QStringList{"2009/12"};
        // 2011/1 and 2010/4 lie after the document date and 2010/3 is its month, so the old 2008/5
        // is the only month taken.
        QTest::newRow("later months never")
            << Months{{"2011/1", 30}, {"2010/4", 30}, {"2010/3", 30}, {"2008/5", 10}} << QStringList{"2008/5"};
        QTest::newRow("none") << Months{{"2010/3", 30}} << QStringList{};
    }
    void serviceMonths()
    {
        QFETCH(Months, months);
        QFETCH(QStringList, expected);
        testing::ModelEnv env;
        DocumentDb d(env);
        // The identity number holds a quote character, so the lookup has to find it without
        // breaking its query.
        for (const auto &[month, days] : months)
            d.month("123'4567890", month.section('/', 0, 0).toInt(), month.section('/', 1).toInt(),
                    {{"PUA_SSKGUNU", days}});
        // Another person's month in range must not be counted.
        d.month("99999999999", 2010, 2, {{"PUA_SSKGUNU", 30}});
        QCOMPARE(taken(hizmetAylari(d.db, "123'4567890", QDate(2010, 3, 15))), expected);
    }

    // The columns of a month, and the leave of the months taken only.
    void monthColumnsAndLeave()
    {
        testing::ModelEnv env;
        DocumentDb d(env);
        // 100 days in February plus 25 in January give 125, which is past 120, so December 2009 is
        // not taken and its 7 days of leave are left out.
        d.month("11111111111", 2010, 2,
                {{"PUA_SSKGUNU", 100}, {"PUA_MTH_BRUT", 1234.5}, {"PUA_MAZERETIZINGUNU", 1.5}, {"PUA_YILLIKIZIN", 2}});
        d.month("11111111111", 2010, 1,
                {{"PUA_SSKGUNU", 25}, {"PUA_MAZERETIZINGUNU", 0.1}, {"PUA_YILLIKIZIN", QVariant()}});
        d.month("11111111111", 2009, 12, {{"PUA_SSKGUNU", 30}, {"PUA_YILLIKIZIN", 7}});
        const HizmetAylari h = hizmetAylari(d.db, "11111111111", QDate(2010, 3, 1));
        QCOMPARE(h.aylar.size(), 2);
        // Year, month, days, gross pay with two decimals and a comma, then that amount in words.
        QCOMPARE(h.aylar[0], (QStringList{"2010", "2", "100", "1234,50", core::TutarYaziyla(QStringLiteral("1234,50"))}));
        // January has no gross pay column, so it reads as zero.
        QCOMPARE(h.aylar[1].mid(3), (QStringList{"0,00", core::TutarYaziyla(QStringLiteral("0,00"))}));
        // Leave is summed over the taken months only: 1.5 + 2 + 0.1 + null = 3.6.
        QCOMPARE(core::CStr(h.izin), QStringLiteral("3,6"));
    }

    void documentDate_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("date");
        QTest::newRow("valid") << "15.03.2010" << QDate(2010, 3, 15);
        // An empty, impossible or short-form date falls back to the PERSONEL_TODAY day set below.
        QTest::newRow("empty") << "" << QDate(2011, 12, 31);
        QTest::newRow("no such day") << "31.02.2010" << QDate(2011, 12, 31);
        QTest::newRow("short form") << "1.3.2010" << QDate(2011, 12, 31);
    }
    void documentDate()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        testing::ModelEnv env;
        env.setEnv("PERSONEL_TODAY", "31.12.2011");
        QCOMPARE(viziteBelgeTarihi(typed), date);
    }

    void personRow()
    {
        testing::ModelEnv env;
        DocumentDb d(env);
        d.card("11111111111", "1",
               {{"Per_SGKno", "SGK 1"}, {"Per_Ad", "Ali"}, {"Per_Soyad", "Er"}, {"Per_Tahsil", "4"},
                {"Per_Adres", " Cad. 5 "}, {"Per_PostaKodu", "06100"}, {"Per_EvTelefonu", "3120000000"},
                {"Per_CepTelefonu", "5320000000"}});
        // The registry row is tied to the card through Per_ID.
        const QVariant id = d.db.scalar("SELECT Per_ID FROM PersonelBilgi WHERE Per_Tcno = '11111111111'");
        DocumentDb::insert(d.db, "PersonelNufus",
                           {{"N_ID", id}, {"N_BabaAdi", "Veli"}, {"N_Cinsiyet", "E"}, {"N_Uyruk", "TC"},
                            {"N_DogumYeri", "Ankara"}, {"N_DogumTarihi", "1980-05-01"}});
        d.card("22222222222", "1", {{"Per_Ad", "Can"}});

        // The birth date is turned into dd.MM.yyyy and the address comes back trimmed.
        QCOMPARE(viziteKisisi(d.db, "11111111111").value(),
                 (QStringList{"11111111111", "SGK 1", "Ali Er", "Veli", "E", "TC", "Ankara", "01.05.1980", "4",
                              "05.01.2009", "", "Cad. 5", "06100", "3120000000", "5320000000"}));
        const QStringList withoutRegistry = viziteKisisi(d.db, "22222222222").value();
        // With no registry row, the name is the first name, a space and an empty surname, and the
        // registry columns stay empty.
        QCOMPARE(withoutRegistry.mid(2, 6), (QStringList{"Can ", "", "", "", "", ""}));
        // A number with no card gives no row at all.
        QVERIFY(!viziteKisisi(d.db, "33333333333"));
    }

    // Spouse, son and daughter each under their own keys.
    void relatives()
    {
        testing::ModelEnv env;
        const QString file = env.appDir() + "/vizite.ky1";
        const QString tcno = "11111111111";
        // Before anything is written the file does not exist, so the fields are empty and the
        // gender is false.
        QCOMPARE(yakinOku(file, tcno, true, true).alanlar[0], QString()); // no file
        QVERIFY(!yakinOku(file, tcno, true, true).erkek);                  // a spouse without gender

        yakinYaz(file, tcno, true, {{"1", "Eş Adı", "TC", "İzmir", "01.01.1980"}, true});
        yakinYaz(file, tcno, false, {{"2", "Oğul", "TC", "Bursa", ""}, true});
        yakinYaz(file, tcno, false, {{"3", "Kız", "", "", "02.02.2010"}, false});
        // The raw keys show where each record is stored: the spouse's gender under X6, the son's
        // name under X21 and the daughter's birth date under X52.
        QCOMPARE(core::IniOkuYaz("OKU", file, tcno, "X6"), QStringLiteral("1"));
        QCOMPARE(core::IniOkuYaz("OKU", file, tcno, "X21"), QStringLiteral("Oğul"));
        QCOMPARE(core::IniOkuYaz("OKU", file, tcno, "X52"), QStringLiteral("02.02.2010"));

        const YakinKaydi es = yakinOku(file, tcno, true, false);
        QCOMPARE(es.alanlar, (std::array<QString, 5>{"1", "Eş Adı", "TC", "İzmir", "01.01.1980"}));
        QVERIFY(es.erkek);
        QCOMPARE(yakinOku(file, tcno, false, true).alanlar[1], QStringLiteral("Oğul"));
        const YakinKaydi kiz = yakinOku(file, tcno, false, false);
        QCOMPARE(kiz.alanlar, (std::array<QString, 5>{"3", "Kız", "", "", "02.02.2010"}));
        QVERIFY(!kiz.erkek);

        // Writing the son again leaves the spouse and the daughter alone.
        yakinYaz(file, tcno, false, {{"", "", "", "", ""}, true});
        // Blank fields replace the son's old ones.
        QCOMPARE(yakinOku(file, tcno, false, true).alanlar[1], QString());
        QCOMPARE(yakinOku(file, tcno, false, false).alanlar[1], QStringLiteral("Kız"));
        QCOMPARE(yakinOku(file, tcno, true, false).alanlar[1], QStringLiteral("Eş Adı"));
        // Another person's section holds nothing.
        QCOMPARE(yakinOku(file, "22222222222", true, true).alanlar[1], QString());
    }

    // Without a person nothing is read or written.
    void noPerson()
    {
        testing::ModelEnv env;
        const QString file = env.appDir() + "/vizite.ky1";
        // A blank identity number writes nothing, so the file is never created.
        yakinYaz(file, " ", true, {{"1", "Ad", "", "", ""}, true});
        QVERIFY(!QFileInfo::exists(file));
        // The file now exists with another section, so the empty read below is down to the missing
        // person, not to a missing file.
        core::IniOkuYaz("YAZ", file, "A", "X1", "x");
        const YakinKaydi k = yakinOku(file, "", true, true);
        QCOMPARE(k.alanlar, (std::array<QString, 5>{}));
    }
};

PERSONEL_TEST(TestVizite);
#include "tst_vizite.moc"

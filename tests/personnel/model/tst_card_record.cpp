/*
 * Tests the conversions a personnel card uses between stored column values and the card's boxes
 * and lists: codes, the SGK status, children, dates, amounts, switches, provinces, texts and the
 * photo file. The column tables from personelBilgiKolonlari and personelNufusKolonlari are checked
 * against the template database. Most other slots are data-driven: they feed stored or typed
 * values through a load or save function and compare the result. failureOf catches
 * ErrInvalidPropertyValue where a value is refused, and StartupReset puts the startup values back
 * around the photo tests.
 */
#include "modelenv.h"
#include "failure.h"
#include "testregistry.h"

#include "core/model/database.h"
#include "core/model/sgk_statu.h"
#include "core/model/startup_values.h"
#include "personnel/model/card_record.h"
#include "platform/error.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTest>

using namespace personnel;

namespace {

using testing::failureOf;

// A null QVariant, named so the data rows read as stored Nulls.
QVariant nullValue() { return QVariant(); }

// Collects a column list's names as a set, so the comparison with the template ignores order.
QSet<QString> columnsOf(const std::array<KartKolonu, kPersonelBilgiKolonSayisi> &cols)
{
    QSet<QString> set;
    for (const KartKolonu &c : cols)
        set << QString::fromLatin1(c.kolon);
    return set;
}

// Same for the civil-registry list; the array size is part of the type, so each table needs its
// own overload.
QSet<QString> columnsOf(const std::array<KartKolonu, kPersonelNufusKolonSayisi> &cols)
{
    QSet<QString> set;
    for (const KartKolonu &c : cols)
        set << QString::fromLatin1(c.kolon);
    return set;
}

// Resets the startup values on construction and again on destruction, so a test that sets FotoDir
// leaves none of it behind, even when a failing QCOMPARE returns early.
struct StartupReset {
    StartupReset() { core::resetStartupValues(); }
    ~StartupReset() { core::resetStartupValues(); }
};

} // namespace

class TestCardRecord : public QObject {
    Q_OBJECT
private slots:
    // The column lists and the database template agree, column for column.
    void columnsMatchTheTemplate()
    {
        testing::ModelEnv env;
        env.installTemplates();
        // Opens the template itself, not a copy; only column names are read from it.
        core::Database db(env.appDir() + "/MDQ/personel.mdq");
        const QStringList bilgi = db.columnNames("PersonelBilgi");
        const QStringList nufus = db.columnNames("PersonelNufus");
        // Every template column is in the list, and the list names no other column.
        QCOMPARE(columnsOf(personelBilgiKolonlari()), QSet<QString>(bilgi.cbegin(), bilgi.cend()));
        QCOMPARE(columnsOf(personelNufusKolonlari()), QSet<QString>(nufus.cbegin(), nufus.cend()));
        // Each list belongs to the coded column its control shows.
        for (int k = 0; k < kKodListesiSayisi; ++k) {
            // Code list k is shown by the control named xpCombo_k. The column with that control
            // must be the one kodKolonu(k) names, and its kind must be Kod.
            const QString control = QStringLiteral("xpCombo_%1").arg(k);
            const auto it = std::find_if(personelBilgiKolonlari().cbegin(), personelBilgiKolonlari().cend(),
                                         [&](const KartKolonu &c) { return control == QLatin1String(c.kontrol); });
            QVERIFY(it != personelBilgiKolonlari().cend());
            QCOMPARE(kodKolonu(k), QString::fromLatin1(it->kolon));
            QCOMPARE(it->tur, KolonTuru::Kod);
            // Each code list starts with an empty item, which is position 0.
            QVERIFY(kodListesi(k).first().isEmpty());
        }
    }

    void codesLoad_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("error");
        // kodYukle takes the stored value and the size of a list. Empty, Null and non-numeric text
        // load as 0, blanks are trimmed, and a position the list does not have raises
        // ErrInvalidPropertyValue.
        QTest::newRow("empty text") << QVariant("") << 0 << 0 << 0;
        QTest::newRow("null") << nullValue() << 0 << 0 << 0;
        QTest::newRow("not a number") << QVariant("EVET") << 2 << 0 << 0;
        QTest::newRow("stored empty item") << QVariant("0") << 5 << 0 << 0;
        QTest::newRow("a position") << QVariant("2") << 3 << 2 << 0;
        QTest::newRow("blanks around") << QVariant(" 1 ") << 9 << 1 << 0;
        QTest::newRow("last of the longest list") << QVariant("6") << 5 << 6 << 0;
        QTest::newRow("past a list of two") << QVariant("3") << 2 << 0 << ErrInvalidPropertyValue;
        QTest::newRow("past the list") << QVariant("7") << 5 << 0 << ErrInvalidPropertyValue;
    }
    void codesLoad()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, list);
        QFETCH(int, position);
        QFETCH(int, error);
        // -99 marks a value never assigned, so a raising call cannot match a position by chance.
        int got = -99;
        QCOMPARE(failureOf([&] { got = kodYukle(stored, int(kodListesi(list).size())); }), error);
        if (error == 0)
            QCOMPARE(got, position);
    }

    void codesSave()
    {
        QCOMPARE(kodKaydet(0), QStringLiteral("0"));
        QCOMPARE(kodKaydet(4), QStringLiteral("4"));
        // Nothing chosen at all: empty text, not Null.
        QVERIFY(!kodKaydet(-1).isNull());
        QVERIFY(kodKaydet(-1).isEmpty());
        // The empty items saved load back as the empty items.
        for (int k = 0; k < kKodListesiSayisi; ++k)
            QCOMPARE(kodYukle(kodKaydet(0), int(kodListesi(k).size())), 0);
    }

    // The card's status list shows whatever status a card holds as the one
    // test of the calculation and the papers reads it, and its save stores
    // that status in the program's own form. The apprentice's status, which
    // the list cannot make, is shown in the timesheet's words.
    void statusListAgreesWithTheOneTest_data()
    {
        // stored is the status text as held, shown is the item the card's list shows for it, and
        // saved is the text the save writes back.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("saved");
        // Each of these texts reads as the retired status and saves back as "2".
        for (const char *text : {"2", " 2", "2 ", "02", "2,0", "2,00", "+2", "1,6"})
            QTest::newRow(text) << QString::fromLatin1(text) << "EMEKLİ" << "2";
        QTest::newRow("1") << "1" << "NORMAL" << "1";
        QTest::newRow("01") << "01" << "NORMAL" << "1";
        QTest::newRow("apprentice") << "3" << "3-ÇIRAK" << "3";
        QTest::newRow("apprentice with blanks") << " 3 " << "3-ÇIRAK" << "3";
        QTest::newRow("empty item") << "0" << "" << "0";
        QTest::newRow("empty") << "" << "" << "0";
        QTest::newRow("past the codes") << "9" << "" << "0";
        QTest::newRow("negative") << "-1" << "" << "0";
        QTest::newRow("no number") << "abc" << "" << "0";
        // A point groups thousands in the program's numbers: the card shows
        // what the one test makes of it.
        const bool emekli = core::emekliStatusu(QStringLiteral("2.0"));
        // The expected values for "2.0" are built from core::emekliStatusu, so the row holds
        // whichever way that test reads the point.
        QTest::newRow("2.0") << "2.0" << (emekli ? "EMEKLİ" : "") << (emekli ? "2" : "0");
    }
    void statusListAgreesWithTheOneTest()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, saved);
        // sskStatuSirasi gives the position in the card's list; sskStatuOgeleri gives the items
        // for that position.
        const int position = sskStatuSirasi(stored);
        const QStringList items = sskStatuOgeleri(position);
        QVERIFY(position >= 0 && position < items.size());
        QCOMPARE(items[position], shown);
        QCOMPARE(kodKaydet(position), saved);
        // The saved form must mean the same to core::sgkStatusu as the stored text, and must load
        // back at the same position.
        QCOMPARE(core::sgkStatusu(saved), core::sgkStatusu(stored));
        QCOMPARE(sskStatuSirasi(saved), position);
        // The list's own items always, the apprentice's only for its card.
        QCOMPARE(items.mid(0, 3), kodListesi(kSskStatuListesi));
        // Three items normally, four when the apprentice is shown: stored "3" gives position 3,
        // the fourth item, "3-ÇIRAK".
        QCOMPARE(items.size(), shown == "3-ÇIRAK" ? 4 : 3);
    }

    void childrenBothWays_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("null shows 0") << nullValue() << "0";
        QTest::newRow("not numeric shows 0") << QVariant("iki") << "0";
        QTest::newRow("number") << QVariant(3) << "3";
        QTest::newRow("numeric text") << QVariant(" 12 ") << "12";
    }
    void childrenBothWays()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        // A Null or non-numeric count shows as "0"; a number shows trimmed.
        QCOMPARE(cocukYukle(stored), shown);
        // The shown text saves back as its number.
        QCOMPARE(cocukKaydet(shown), shown.toInt());
    }

    // A box holds a whole number of children or nothing; anything else is
    // refused, never cut back to the number it starts with.
    void childrenSaveAWholeNumberOnly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("saved"); // -1: refused
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("blank") << " " << 0;
        QTest::newRow("number with blanks") << " 3 " << 3;
        QTest::newRow("three digits") << "300" << 300;
        // Up to three digits are taken; 1000 is refused, as are a decimal, a sign and words after
        // the number.
        QTest::newRow("four digits") << "1000" << -1;
        QTest::newRow("decimal comma") << "1,5" << -1;
        QTest::newRow("decimal point") << "2.0" << -1;
        QTest::newRow("sign") << "-1" << -1;
        QTest::newRow("words after") << "2 çocuk" << -1;
    }
    void childrenSaveAWholeNumberOnly()
    {
        QFETCH(QString, typed);
        QFETCH(int, saved);
        // cocukSayisi returns nullopt for a refused text; an empty or blank box counts as 0.
        QCOMPARE(cocukSayisi(typed), saved < 0 ? std::nullopt : std::optional<int>(saved));
        int stored = -1;
        // cocukKaydet raises on a refused text and leaves stored at -1, which then matches the
        // row's -1.
        QCOMPARE(failureOf([&] { stored = cocukKaydet(typed); }), saved < 0 ? ErrInvalidPropertyValue : 0);
        QCOMPARE(stored, saved);
    }

    void datesLoad_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shown");
        // Stored dates load as dd.MM.yyyy from an ISO date, an ISO date-time or the card's own
        // form, trimmed. Any date that is not real, or lies outside 1900 to 2045, shows as empty.
        QTest::newRow("iso date") << QVariant("2010-03-15") << "15.03.2010";
        QTest::newRow("iso date and time") << QVariant("2010-03-15 00:00:00") << "15.03.2010";
        QTest::newRow("date text") << QVariant("15.03.2010") << "15.03.2010";
        QTest::newRow("null") << nullValue() << "";
        QTest::newRow("garbage") << QVariant("15 Mart") << "";
        QTest::newRow("impossible day") << QVariant("2010-02-30") << "";
        QTest::newRow("year before 1900") << QVariant("1899-12-31") << "";
        QTest::newRow("year after 2045") << QVariant("2046-01-01") << "";
        QTest::newRow("first day shown") << QVariant("1900-01-01") << "01.01.1900";
        QTest::newRow("last day shown") << QVariant("2045-12-31T23:59:59") << "31.12.2045";
        QTest::newRow("leap day") << QVariant("2012-02-29") << "29.02.2012";
        QTest::newRow("no leap day") << QVariant("2011-02-29") << "";
        QTest::newRow("month 13") << QVariant("2010-13-01") << "";
        // Text after the date makes it refused; the date is not cut out of it.
        QTest::newRow("date before a word") << QVariant("2010-03-15x") << "";
        QTest::newRow("blanks around") << QVariant(" 2010-03-15 ") << "15.03.2010";
    }
    void datesLoad()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        QCOMPARE(tarihYukle(stored), shown);
        // tarihDegeri of the stored value and tarihOku of the shown text must give the same value.
        QCOMPARE(tarihDegeri(stored), tarihOku(shown));
    }

    void datesSave_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("stored");
        // Dots, slashes or dashes split the parts. A two-digit day and month and a four-digit year
        // are needed, and the date must be real and between 1900 and 2045, or Null is stored.
        QTest::newRow("dots") << "15.03.2010" << QVariant("2010-03-15");
        QTest::newRow("slashes") << "15/03/2010" << QVariant("2010-03-15");
        QTest::newRow("dashes") << "29-02-2012" << QVariant("2012-02-29");
        QTest::newRow("empty") << "" << nullValue();
        QTest::newRow("incomplete") << "15.03.201" << nullValue();
        QTest::newRow("no leading zeros") << "1.3.2010" << nullValue();
        QTest::newRow("impossible") << "31.02.2010" << nullValue();
        QTest::newRow("not a leap year") << "29.02.2011" << nullValue();
        QTest::newRow("month 13") << "15.13.2010" << nullValue();
        QTest::newRow("year 1899") << "31.12.1899" << nullValue();
        QTest::newRow("year 2046") << "01.01.2046" << nullValue();
    }
    void datesSave()
    {
        QFETCH(QString, typed);
        QFETCH(QVariant, stored);
        const QVariant got = tarihKaydet(typed);
        QCOMPARE(got.isNull(), stored.isNull());
        if (!stored.isNull()) {
            QCOMPARE(got.toString(), stored.toString());
            // Loading the saved value gives the typed date with dots, so "15/03/2010" loads as
            // "15.03.2010".
            QCOMPARE(tarihYukle(got), typed.left(2) + '.' + typed.mid(3, 2) + '.' + typed.right(4));
        }
    }

    void amountsBothWays()
    {
        // Null and non-numeric text load as 0; "1.500,50" reads with a point grouping thousands
        // and a comma before the decimals.
        QCOMPARE(tutarYukle(nullValue()), 0.0);
        QCOMPARE(tutarYukle("yok"), 0.0);
        QCOMPARE(tutarYukle(1500.5), 1500.5);
        QCOMPARE(tutarYukle("1.500,50"), 1500.5);

        // The premium box: 0 unless a number above 0, which keeps two decimals.
        QCOMPARE(sskKesKaydet(0), 0.0);
        QCOMPARE(sskKesKaydet(-3), 0.0);
        // 14.005 is kept to two decimals as 14.01.
        QCOMPARE(sskKesKaydet(14.005), 14.01);
        QCOMPARE(sskKesKaydet(15), 15.0);
        // The wage box: 0 or nothing keeps the stored wage.
        QVERIFY(!ucretKaydet(0).has_value());
        QVERIFY(!ucretKaydet(-10).has_value());
        QCOMPARE(ucretKaydet(1647.555).value_or(-1), 1647.56);
    }

    void switchesBothWays()
    {
        // "N", with blanks around it or not, reads as net; empty, Null and "B" do not.
        QVERIFY(netMi("N"));
        QVERIFY(netMi(" N "));
        QVERIFY(!netMi(""));
        QVERIFY(!netMi(nullValue()));
        QVERIFY(!netMi("B"));
        QCOMPARE(hesaplamaTipiKaydet(true), QStringLiteral("N"));
        QCOMPARE(hesaplamaTipiKaydet(false), QStringLiteral("B"));
        // An empty gender loads as male and is saved back as "E".
        QVERIFY(!kadinMi(""));
        QCOMPARE(cinsiyetKaydet(kadinMi("")), QStringLiteral("E"));
        QVERIFY(kadinMi("K"));
        QCOMPARE(cinsiyetKaydet(true), QStringLiteral("K"));
    }

    void provinceByName()
    {
        const QStringList iller{"", "ANKARA", "İZMİR"};
        // ilSec returns the index of the trimmed name in the list. The third argument is the
        // current choice, returned when the name is empty or not found.
        QCOMPARE(ilSec(iller, "İZMİR", 0), 2);
        QCOMPARE(ilSec(iller, " ANKARA ", 2), 1);
        // An empty or unknown name leaves the choice as it was.
        QCOMPARE(ilSec(iller, "", 2), 2);
        QCOMPARE(ilSec(iller, "BURSA", -1), -1);
        // ilKaydet gives the item's text; for -1, no choice, it gives empty text that is not Null.
        QCOMPARE(ilKaydet(iller, 1), QStringLiteral("ANKARA"));
        QVERIFY(!ilKaydet(iller, -1).isNull());
        QVERIFY(ilKaydet(iller, -1).isEmpty());
    }

    // Texts are stored as typed, an emptied box as empty text, not Null; they
    // load trimmed, a Null as an empty box.
    void textsBothWays()
    {
        testing::ModelEnv env;
        env.installTemplates();
        // Works on a copy, so the template file is not written to.
        const QString path = env.appDir() + "/card.mdb";
        QVERIFY(QFile::copy(env.appDir() + "/MDQ/personel.mdq", path));
        core::Database db(path);
        core::Recordset rs = db.openDynaset("PersonelBilgi");
        rs.addNew();
        // metinKaydet stores a null QString as empty text and keeps the blanks of " Yılmaz ".
        rs.setValue("Per_Tcno", metinKaydet("12345678901"));
        rs.setValue("Per_Ad", metinKaydet(QString()));
        rs.setValue("Per_Soyad", metinKaydet(" Yılmaz "));
        rs.update();
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM PersonelBilgi WHERE Per_Ad IS NULL").toInt(), 0);
        QCOMPARE(db.scalar("SELECT Per_Soyad FROM PersonelBilgi").toString(), QStringLiteral(" Yılmaz "));

        // kartAc opens the card by identity number; eof means no card was found.
        core::Recordset card = kartAc(db, "12345678901");
        QVERIFY(!card.eof());
        QCOMPARE(metinYukle(card.value("Per_Soyad")), QStringLiteral("Yılmaz"));
        // Per_Gorev was never set, so it is Null and loads as an empty box.
        QCOMPARE(metinYukle(card.value("Per_Gorev")), QString());
        QVERIFY(kartAc(db, "12345678902").eof());
    }

    void wageTypeAsTheCalculationReadsIt_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("error");
        // ucretTipiSirasi reads Null, blanks and "0" as position 0, and "1" and "2" as the monthly
        // and daily types; anything else raises ErrInvalidPropertyValue.
        QTest::newRow("null") << nullValue() << 0 << 0;
        QTest::newRow("blank") << QVariant("  ") << 0 << 0;
        QTest::newRow("empty item") << QVariant("0") << 0 << 0;
        QTest::newRow("monthly") << QVariant("1") << 1 << 0;
        QTest::newRow("daily") << QVariant("2") << 2 << 0;
        QTest::newRow("past the list") << QVariant("3") << 0 << ErrInvalidPropertyValue;
        QTest::newRow("not a code") << QVariant("AYLIK") << 0 << ErrInvalidPropertyValue;
    }
    void wageTypeAsTheCalculationReadsIt()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, position);
        QFETCH(int, error);
        int got = -99;
        QCOMPARE(failureOf([&] { got = ucretTipiSirasi(stored); }), error);
        if (error == 0)
            QCOMPARE(got, position);
    }

    void statusCaption_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("caption");
        // The caption is the code and the name. " 02" also gives the retired caption, and 0, Null
        // or an unknown code give none.
        QTest::newRow("normal") << QVariant("1") << "1-NORMAL";
        QTest::newRow("retired") << QVariant("2") << "2-EMEKLİ";
        QTest::newRow("retired, as the one test reads it") << QVariant(" 02") << "2-EMEKLİ";
        QTest::newRow("apprentice") << QVariant("3") << "3-ÇIRAK";
        QTest::newRow("empty item") << QVariant("0") << "";
        QTest::newRow("null") << nullValue() << "";
        QTest::newRow("unknown") << QVariant("4") << "";
    }
    void statusCaption()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, caption);
        QCOMPARE(sskStatuEtiketi(stored), caption);
        // cirakEtiketi tests a caption and cirakStatusu a stored value; both are true for the
        // apprentice alone.
        QCOMPARE(cirakEtiketi(caption), caption == QStringLiteral("3-ÇIRAK"));
        QCOMPARE(cirakStatusu(stored), caption == QStringLiteral("3-ÇIRAK"));
    }

    void photoFile_data()
    {
        QTest::addColumn<QString>("tcno");
        QTest::addColumn<bool>("hasFile");
        // Eleven ASCII digits give a file name; anything else, path characters included, gives an
        // empty name.
        QTest::newRow("eleven digits") << "12345678901" << true;
        QTest::newRow("ten digits") << "1234567890" << false;
        QTest::newRow("twelve digits") << "123456789012" << false;
        QTest::newRow("a letter") << "1234567890a" << false;
        QTest::newRow("a blank") << "12345678901 " << false;
        QTest::newRow("path characters") << "../../x/abc" << false;
        QTest::newRow("other digits") << QString::fromUtf8("١٢٣٤٥٦٧٨٩٠١") << false;
        QTest::newRow("empty") << "" << false;
    }
    void photoFile()
    {
        QFETCH(QString, tcno);
        QFETCH(bool, hasFile);
        testing::ModelEnv env;
        StartupReset reset;
        core::startup().FotoDir = env.appDir() + "/Fotolar";
        // The expected name is FotoDir, then "/P", the identity number and ".bmp".
        const QString expected = core::startup().FotoDir + "/P" + tcno + ".bmp";
        QCOMPARE(fotoDosyasi(tcno), hasFile ? expected : QString());
    }

    void photoFileFoundInAnySpelling()
    {
        testing::ModelEnv env;
        StartupReset reset;
        core::startup().FotoDir = env.appDir() + "/Fotolar";
        // The file is written with a lowercase folder and prefix and an uppercase extension;
        // fotoDosyasi must return the path as it is on disk.
        const QString onDisk = env.writeFile("app/fotolar/p12345678901.BMP", "BM");
        QCOMPARE(fotoDosyasi("12345678901"), onDisk);
    }
};

PERSONEL_TEST(TestCardRecord);
#include "tst_card_record.moc"

#include "db_files.h"
#include "institution.h"
#include "institution_db.h"
#include "month_card_cases.h"
#include "modelenv.h"
#include "mount_fixture.h"
#include "read_only.h"
#include "testregistry.h"

#include "core/model/database.h"
#include "core/model/kurum_reddi.h"
#include "core/model/login_state.h"
#include "core/model/schema_steps.h"
#include "core/model/startup_values.h"
#include "platform/db/database.h"
#include "platform/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTest>

#include <memory>
#include <optional>

namespace {

struct StepEnv {
    testing::ModelEnv env;
    QString path;

    StepEnv()
    {
        fixtures::yeniKurum(env);
        core::data().AktifKurumNo = 1;
        path = core::personelDbPath(1);
    }
    ~StepEnv()
    {
        core::resetDataValues();
        core::resetStartupValues();
    }

    int version() const { return platform::db::Database(path).scalar("PRAGMA user_version").toInt(); }
    QStringList columns(const QString &table) const { return platform::db::Database(path).columnNames(table); }
};

// The columns step 4 adds, as "table.column".
const QStringList kRateColumns = [] {
    QStringList c;
    for (const char *name : {"PUA_ORAN_SGK", "PUA_ORAN_KISAVADE", "PUA_ORAN_MALULYASLILIK", "PUA_ORAN_MALULYASLILIK_ISCI",
                             "PUA_ORAN_GENELSAGLIK", "PUA_ORAN_GENELSAGLIK_ISCI", "PUA_ORAN_EMEKLI_KISAVADE",
                             "PUA_ORAN_DESTEK", "PUA_ISSIZLIK", "PUA_ORAN_ISSIZLIKISVEREN", "PUA_ORAN_ISSIZLIKISCI"})
        c << QStringLiteral("PersonelPuantaj.") + QLatin1String(name);
    return c;
}();
// The columns the steps add, as "table.column".
const QStringList kStepColumns = QStringList{"PersonelPuantaj.YemekMuaf", "Firma.analikSigortasi_isci",
                                             "Firma.hastalikSigortasi_isci", "PersonelPuantaj.PUA_UCRET",
                                             "PersonelPuantaj.PUA_SSKSTATU"}
                                 + kRateColumns;

} // namespace

class TestSchemaSteps : public QObject {
    Q_OBJECT
private slots:
    // A new institution's file is the template: at the last step, with
    // every column a step adds.
    void templateIsAtTheLastStep()
    {
        StepEnv e;
        QCOMPARE(e.version(), core::kPersonelSemaSurumu);
        for (const QString &c : kStepColumns)
            QVERIFY2(e.columns(c.section('.', 0, 0)).contains(c.section('.', 1)), qPrintable(c));
        // Opening it changes nothing.
        const QByteArray before = [&] {
            QFile f(e.path);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        core::openDatabase(core::dbPersonel);
        QFile f(e.path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    // A file of an earlier version, with or without the columns an earlier
    // version of the program added on the institution choice, is brought to
    // the last step when it is opened; its rows stay, a month stored before
    // has no wage of its own, the Firma row's new rates read 0.
    void olderFileIsBroughtUpWhenOpened_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QStringList>("dropped");
        QTest::newRow("the first schema, nothing added") << 0 << kStepColumns;
        QTest::newRow("the first schema, the choice's columns added")
            << 0 << QStringList{"PersonelPuantaj.PUA_UCRET", "PersonelPuantaj.PUA_SSKSTATU"} + kRateColumns;
        QTest::newRow("step 1 done") << 1
                                     << QStringList{"PersonelPuantaj.PUA_UCRET", "PersonelPuantaj.PUA_SSKSTATU"}
                                            + kRateColumns;
        QTest::newRow("step 2 done") << 2 << QStringList{"PersonelPuantaj.PUA_SSKSTATU"} + kRateColumns;
        QTest::newRow("step 3 done") << 3 << kRateColumns;
    }
    void olderFileIsBroughtUpWhenOpened()
    {
        QFETCH(int, from);
        QFETCH(QStringList, dropped);
        StepEnv e;
        {
            platform::db::Database db(e.path);
            db.execute("INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_NETUCRET) VALUES ('1', 2016, 3, 1000)");
            for (const QString &c : dropped)
                db.execute(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(c.section('.', 0, 0), c.section('.', 1)));
            db.execute(QStringLiteral("PRAGMA user_version = %1").arg(from));
        }
        core::Database db = core::openDatabase(core::dbPersonel);
        QCOMPARE(core::semaSurumu(db), core::kPersonelSemaSurumu);
        for (const QString &c : kStepColumns)
            QVERIFY2(db.columnNames(c.section('.', 0, 0)).contains(c.section('.', 1)), qPrintable(c));
        QCOMPARE(db.scalar("SELECT PUA_NETUCRET FROM PersonelPuantaj").toDouble(), 1000.0);
        QVERIFY(db.scalar("SELECT PUA_UCRET FROM PersonelPuantaj").isNull());
        if (dropped.contains("Firma.analikSigortasi_isci"))
            QCOMPARE(db.scalar("SELECT analikSigortasi_isci FROM Firma").toDouble(), 0.0);
        // The shape check accepted the older file, and accepts the new one.
        core::checkDatabaseFile(core::dbPersonel);
    }

    // A month stored before the status was kept with it takes its card's
    // as the card holds it (the one test reads it later); "0" without a
    // status or a card. A month of another person takes his own card's.
    void monthsStoredBeforeTakeTheirCardsStatus_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("cardNumber");
        QTest::addColumn<QVariant>("cardStatus");
        QTest::addColumn<QString>("stored");
        QTest::newRow("worker") << 2 << "12345678901" << QVariant("1") << "1";
        QTest::newRow("pensioner") << 2 << "12345678901" << QVariant("2") << "2";
        QTest::newRow("pensioner, from the first schema") << 0 << "12345678901" << QVariant("2") << "2";
        QTest::newRow("an odd text as the card holds it") << 2 << "12345678901" << QVariant(" 02") << " 02";
        QTest::newRow("card number with blanks") << 2 << " 12345678901 " << QVariant("2") << "2";
        QTest::newRow("card without a status") << 2 << "12345678901" << QVariant() << "0";
        QTest::newRow("no card of the number") << 2 << "99999999999" << QVariant("2") << "0";
    }
    void monthsStoredBeforeTakeTheirCardsStatus()
    {
        QFETCH(int, from);
        QFETCH(QString, cardNumber);
        QFETCH(QVariant, cardStatus);
        QFETCH(QString, stored);
        StepEnv e;
        {
            platform::db::Database db(e.path);
            db.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_SSKStatu) VALUES ('55555555555', '1')");
            db.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_SSKStatu) VALUES (?, ?)", {cardNumber, cardStatus});
            for (const int ay : {1, 2})
                db.execute("INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY) VALUES ('12345678901', 2016, ?)", {ay});
            db.execute("INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY) VALUES ('55555555555', 2016, 1)");
        }
        testing::makeEarlierVersion(1, from, true);
        core::Database db = core::openDatabase(core::dbPersonel);
        QCOMPARE(core::semaSurumu(db), core::kPersonelSemaSurumu);
        QCOMPARE(testing::rowTexts(db, "SELECT TCNO, PUA_AY, PUA_SSKSTATU FROM PersonelPuantaj ORDER BY rowid"),
                 QStringList({"12345678901|1|" + stored, "12345678901|2|" + stored, "55555555555|1|1"}));
    }

    // A month stored before finds its card as the papers find it for a month
    // stored without a status: the same card in every odd case, for its
    // status (from version 2, or from 3 for a month an import left without
    // one) and for its SGK rate (each card's rate here follows its status).
    void monthsStoredBeforeFindTheirCardAsThePapersDo_data() { testing::monthCardRows(false); }
    void monthsStoredBeforeFindTheirCardAsThePapersDo()
    {
        QFETCH(QStringList, cardNumbers);
        QFETCH(QVariantList, cardStatuses);
        QFETCH(QString, monthNumber);
        QFETCH(QString, status);
        const QMap<QString, QString> rate{{"0", "0"}, {"1", "14"}, {"2", "7.5"}};
        for (const int from : {2, 3}) {
            StepEnv e;
            {
                platform::db::Database db(e.path);
                testing::insertMonthCards(db, cardNumbers, cardStatuses, monthNumber, QVariant());
                db.execute("UPDATE PersonelBilgi SET Per_SSKKes = CASE Per_SSKStatu WHEN '1' THEN 14 "
                           "WHEN '2' THEN 7.5 END");
            }
            testing::makeEarlierVersion(1, from, true);
            core::Database db = core::openDatabase(core::dbPersonel);
            QCOMPARE(testing::rowTexts(db, "SELECT TCNO, PUA_SSKSTATU, PUA_ORAN_SGK FROM PersonelPuantaj ORDER BY rowid"),
                     QStringList({"55555555555|1|14", monthNumber + '|' + status + '|' + rate.value(status)}));
        }
    }

    // A month stored before its rates were kept takes them once from its
    // card (the SGK rate, read as the calculation reads it) and the firm
    // (its rates, and its unemployment switch unless the month's status is
    // a pensioner's or an apprentice's); the law's rates stay empty. A
    // month of another person takes his own card's.
    void monthsStoredBeforeTakeTheirRates_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("cardNumber");
        QTest::addColumn<QVariant>("cardRate");
        QTest::addColumn<QVariant>("cardStatus");
        QTest::addColumn<QVariant>("monthStatus"); // as a file of version 3 keeps it
        QTest::addColumn<QString>("firmSwitch");  // "-": no Firma row
        QTest::addColumn<QString>("stored");      // SGK rate | switch | status
        const QVariant none{QMetaType(QMetaType::QString)};
        QTest::newRow("worker") << 3 << "12345678901" << QVariant(14) << QVariant("1") << QVariant("1") << "E"
                                << "14|E|1";
        QTest::newRow("pensioner") << 3 << "12345678901" << QVariant(7.5) << QVariant("2") << QVariant("2") << "E"
                                   << "7.5|H|2";
        QTest::newRow("apprentice") << 3 << "12345678901" << QVariant(14) << QVariant("3") << QVariant("3") << "E"
                                    << "14|H|3";
        QTest::newRow("worked out as a pensioner, the card a worker now")
            << 3 << "12345678901" << QVariant(14) << QVariant("1") << QVariant(" 02") << "E" << "14|H| 02";
        QTest::newRow("firm's switch H") << 3 << "12345678901" << QVariant(14) << QVariant("1") << QVariant("1")
                                         << "H" << "14|H|1";
        QTest::newRow("rate kept as a single") << 3 << "12345678901" << QVariant(7.5900001) << QVariant("2")
                                               << QVariant("2") << "E" << "7.59|H|2";
        QTest::newRow("rate typed as text") << 3 << "12345678901" << QVariant("7,5") << QVariant("2") << QVariant("2")
                                            << "E" << "7.5|H|2";
        QTest::newRow("card number with blanks") << 3 << " 12345678901 " << QVariant(7.5) << QVariant("2")
                                                 << QVariant("2") << "E" << "7.5|H|2";
        QTest::newRow("card without a rate") << 3 << "12345678901" << QVariant() << QVariant("1") << QVariant("1")
                                             << "E" << "0|E|1";
        QTest::newRow("no card of the number") << 3 << "99999999999" << QVariant(7.5) << QVariant("2") << none << "E"
                                               << "0|E|0";
        // An import left the month without a status: its card's, kept too.
        QTest::newRow("month without a status") << 3 << "12345678901" << QVariant(7.5) << QVariant("2") << none
                                                << "E" << "7.5|H|2";
        QTest::newRow("no Firma row") << 3 << "12345678901" << QVariant(14) << QVariant("1") << QVariant("1") << "-"
                                      << "14|H|1";
        QTest::newRow("pensioner, from version 2") << 2 << "12345678901" << QVariant(7.5) << QVariant("2") << none
                                                   << "E" << "7.5|H|2";
        QTest::newRow("worker, from the first schema") << 0 << "12345678901" << QVariant(14) << QVariant("1") << none
                                                       << "E" << "14|E|1";
    }
    void monthsStoredBeforeTakeTheirRates()
    {
        QFETCH(int, from);
        QFETCH(QString, cardNumber);
        QFETCH(QVariant, cardRate);
        QFETCH(QVariant, cardStatus);
        QFETCH(QVariant, monthStatus);
        QFETCH(QString, firmSwitch);
        QFETCH(QString, stored);
        StepEnv e;
        {
            platform::db::Database db(e.path);
            db.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_SSKStatu, Per_SSKKes) VALUES ('55555555555', '1', 15)");
            db.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_SSKStatu, Per_SSKKes) VALUES (?, ?, ?)",
                       {cardNumber, cardStatus, cardRate});
            for (const int ay : {1, 2})
                db.execute("INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_SSKSTATU) "
                           "VALUES ('12345678901', 2016, ?, ?)",
                           {ay, monthStatus});
            db.execute("INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_SSKSTATU) "
                       "VALUES ('55555555555', 2016, 1, '1')");
            if (firmSwitch == "-")
                db.execute("DELETE FROM Firma");
            else
                db.execute("UPDATE Firma SET isKazaMeslekHastalikSigortasi = 2, analikSigortasi = 11, "
                           "analikSigortasi_isci = 9, hastalikSigortasi = 7.5, hastalikSigortasi_isci = 5, "
                           "yaslilikSigortasi = 2, sosyalGuvenlikDestekPrimi = 22.5, issizlikSigortasi = ?",
                           {firmSwitch});
        }
        testing::makeEarlierVersion(1, from, true);
        const QString firm = firmSwitch == "-" ? "0|0|0|0|0|0|0" : "2|11|9|7.5|5|2|22.5";
        const QString rates = "SELECT TCNO, PUA_AY, PUA_ORAN_SGK, PUA_ISSIZLIK, PUA_SSKSTATU, PUA_ORAN_KISAVADE, "
                              "PUA_ORAN_MALULYASLILIK, PUA_ORAN_MALULYASLILIK_ISCI, PUA_ORAN_GENELSAGLIK, "
                              "PUA_ORAN_GENELSAGLIK_ISCI, PUA_ORAN_EMEKLI_KISAVADE, PUA_ORAN_DESTEK, "
                              "PUA_ORAN_ISSIZLIKISVEREN IS NULL AND PUA_ORAN_ISSIZLIKISCI IS NULL "
                              "FROM PersonelPuantaj ORDER BY rowid";
        const QStringList expected{"12345678901|1|" + stored + "|" + firm + "|1",
                                   "12345678901|2|" + stored + "|" + firm + "|1",
                                   "55555555555|1|15|" + QString(firmSwitch == "E" ? "E" : "H") + "|1|" + firm + "|1"};
        {
            core::Database db = core::openDatabase(core::dbPersonel);
            QCOMPARE(core::semaSurumu(db), core::kPersonelSemaSurumu);
            QCOMPARE(testing::rowTexts(db, rates), expected);
        }
        // Once: the card and the firm changed later leave the months as they are.
        platform::db::Database(e.path).execute("UPDATE PersonelBilgi SET Per_SSKKes = 20, Per_SSKStatu = '1'");
        platform::db::Database(e.path).execute("UPDATE Firma SET analikSigortasi = 30, issizlikSigortasi = 'E'");
        core::Database db = core::openDatabase(core::dbPersonel);
        QCOMPARE(testing::rowTexts(db, rates), expected);
        core::checkDatabaseFile(core::dbPersonel);
    }

    // A month stored before its rates were kept takes them from its own
    // amounts where they tell them: unemployment insurance applied when a
    // share is above 0 (not when both are 0 on an SGK base), the law's
    // unemployment rates each share / its base where that rate gives the
    // share again to the kuruş, the person's SGK rate the card's when it
    // gives the premium, else premium / base when that does; the card and
    // the firm as they are now for the rest. A column that holds nothing
    // tells nothing.
    void monthsStoredBeforeTakeTheRatesTheirAmountsTell_data()
    {
        QTest::addColumn<QString>("monthStatus");
        QTest::addColumn<QString>("firmSwitch");
        // PUA_MTH_SIGORTA, PUA_SIGORTA, PUA_MTH_ISSIZLIKISCI, PUA_ISSIZLIKISCI,
        // PUA_ISSIZLIKISVEREN; an invalid value for NULL
        QTest::addColumn<QVariantList>("amounts");
        QTest::addColumn<QString>("kept"); // SGK rate|switch|employer's|worker's unemployment rate
        const QVariant none;
        QTest::newRow("unemployment paid, the firm's switch HAYIR since")
            << "1" << "H" << QVariantList{3000, 420, 3000, 30, 60} << "14|E|2|1";
        QTest::newRow("a pensioner's 7,5, the card a worker's 14 since")
            << "2" << "E" << QVariantList{3000, 225, 3000, 0, 0} << "7.5|H||";
        QTest::newRow("no unemployment, the firm's switch EVET since")
            << "1" << "E" << QVariantList{3000, 420, 3000, 0, 0} << "14|H||";
        QTest::newRow("a premium no rate gives: the card's")
            << "1" << "E" << QVariantList{3000, 421.37, 3000, 30, 60} << "14|E|2|1";
        QTest::newRow("a worker's share no rate gives")
            << "1" << "E" << QVariantList{3000, 420, 3000, 30.01, 60} << "14|E|2|";
        QTest::newRow("the employer's share alone")
            << "1" << "H" << QVariantList{3000, 420, 3000, 0, 60} << "14|E|2|0";
        QTest::newRow("a share above its base") << "1" << "H" << QVariantList{100, 14, 100, 150, 0} << "14|E|0|";
        QTest::newRow("unemployment on its own base, the SGK base capped")
            << "1" << "H" << QVariantList{3000, 420, 4000, 40, 80} << "14|E|2|1";
        QTest::newRow("no unemployment base kept: the SGK base")
            << "1" << "H" << QVariantList{2500.5, 350.07, none, 12.5, 50.01} << "14|E|2|0.5";
        QTest::newRow("no SGK base: the firm's switch") << "1" << "H" << QVariantList{0, 0, 0, 0, 0} << "14|H||";
        QTest::newRow("no SGK base, a pensioner: none")
            << "2" << "E" << QVariantList{0, 0, 0, 0, 0} << "14|H||";
        QTest::newRow("amounts not stored") << "1" << "E" << QVariantList{none, none, none, none, none} << "14|E||";
        QTest::newRow("unemployment shares not stored")
            << "1" << "H" << QVariantList{3000, 225, 3000, none, none} << "7.5|H||";
    }
    void monthsStoredBeforeTakeTheRatesTheirAmountsTell()
    {
        QFETCH(QString, monthStatus);
        QFETCH(QString, firmSwitch);
        QFETCH(QVariantList, amounts);
        QFETCH(QString, kept);
        StepEnv e;
        {
            platform::db::Database db(e.path);
            db.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_SSKStatu, Per_SSKKes) VALUES ('12345678901', '1', 14)");
            QVariantList values{monthStatus};
            for (const QVariant &v : std::as_const(amounts))
                values << (v.isValid() ? v : QVariant(QMetaType::fromType<double>()));
            db.execute("INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_SSKSTATU, PUA_MTH_SIGORTA, PUA_SIGORTA, "
                       "PUA_MTH_ISSIZLIKISCI, PUA_ISSIZLIKISCI, PUA_ISSIZLIKISVEREN) "
                       "VALUES ('12345678901', 2016, 9, ?, ?, ?, ?, ?, ?)",
                       values);
            db.execute("UPDATE Firma SET isKazaMeslekHastalikSigortasi = 2, issizlikSigortasi = ?", {firmSwitch});
        }
        testing::makeEarlierVersion(1, 3, true);
        core::Database db = core::openDatabase(core::dbPersonel);
        QCOMPARE(testing::rowTexts(db, "SELECT PUA_ORAN_SGK, PUA_ISSIZLIK, PUA_ORAN_ISSIZLIKISVEREN, "
                                       "PUA_ORAN_ISSIZLIKISCI FROM PersonelPuantaj"),
                 QStringList{kept});
        // The month does not tell the firm's rates: today's.
        QCOMPARE(db.scalar("SELECT PUA_ORAN_KISAVADE FROM PersonelPuantaj").toDouble(), 2.0);
        // Its amounts stay as stored.
        QStringList stored;
        for (const QVariant &v : std::as_const(amounts))
            stored << (v.isValid() ? QString::number(v.toDouble()) : QString());
        QCOMPARE(testing::rowTexts(db, "SELECT PUA_MTH_SIGORTA, PUA_SIGORTA, PUA_MTH_ISSIZLIKISCI, PUA_ISSIZLIKISCI, "
                                       "PUA_ISSIZLIKISVEREN FROM PersonelPuantaj"),
                 QStringList{stored.join('|')});
    }

    // A file that is no institution database is refused as one of another
    // shape and left as it is; so is an earlier version's file with a
    // trigger: no step runs on it.
    void foreignFileIsLeftAlone_data()
    {
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<QString>("told");
        QTest::newRow("another program's") << QStringList{"CREATE TABLE Musteri (Ad TEXT)"}
                                            << "programın tanımadığı tablolar: Musteri.";
        QTest::newRow("earlier version with a trigger")
            << QStringList{"ALTER TABLE PersonelPuantaj DROP COLUMN PUA_UCRET", "PRAGMA user_version = 1",
                           "CREATE TRIGGER Sil AFTER UPDATE ON Firma BEGIN DELETE FROM PersonelBilgi; END"}
            << "tetikleyiciler: Sil.";
    }
    void foreignFileIsLeftAlone()
    {
        QFETCH(QStringList, sql);
        QFETCH(QString, told);
        StepEnv e;
        if (sql.first().startsWith("CREATE TABLE Musteri")) {
            QVERIFY(QFile::remove(e.path));
            QFile(e.path).open(QIODevice::WriteOnly);
        }
        {
            platform::db::Database db(e.path);
            for (const QString &statement : std::as_const(sql))
                db.execute(statement);
        }
        const QByteArray before = testing::bytesOf(e.path);
        for (const auto acilis : {core::KurumAcilisi::Gunluk, core::KurumAcilisi::Yazma}) {
            try {
                core::openKurumDatabase(1, acilis);
                QFAIL("opened");
            } catch (const platform::Error &error) {
                QCOMPARE(error.number(), int(platform::db::ErrUnrecognizedFormat));
                QVERIFY2(error.description().startsWith(e.path + " bu programın veritabanına uymuyor; "),
                         qPrintable(error.description()));
                QVERIFY2(error.description().endsWith(told), qPrintable(error.description()));
            }
        }
        QCOMPARE(testing::bytesOf(e.path), before);
    }

    // An earlier version's file that cannot be brought to this one is
    // refused with the reason before anything is written: the file stays
    // byte for byte, at its version.
    void olderFileThatCannotBeBroughtUpIsRefused_data()
    {
        QTest::addColumn<QString>("why");
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("told");
        QTest::newRow("read-only file, version 0") << "file" << 0
                                                   << "personel.mdb dosyası salt okunur; veritabanı programın bu sürümüne "
                                                      "getirilemiyor. Bu sürüme getirilmesi için dosyaya yazma izni "
                                                      "verilmelidir.";
        QTest::newRow("read-only file, version 1") << "file" << 1 << "personel.mdb dosyası salt okunur;";
        QTest::newRow("read-only folder") << "folder" << 0
                                          << "/data/1 klasörü salt okunur; veritabanı programın bu sürümüne "
                                             "getirilemiyor. Bu sürüme getirilmesi için klasöre yazma izni verilmelidir.";
        QTest::newRow("held by another copy") << "held" << 1
                                              << "personel.mdb programın bu sürümüne getirilemedi: dosya başka bir "
                                                 "kullanıcı tarafından kullanılıyor.";
        QTest::newRow("full disk") << "full" << 0 << "personel.mdb programın bu sürümüne getirilemedi.\nDiskte";
    }
    void olderFileThatCannotBeBroughtUpIsRefused()
    {
        QFETCH(QString, why);
        QFETCH(int, version);
        QFETCH(QString, told);
        StepEnv e;
        std::optional<testing::SmallFileSystem> disk;
        if (why == "full") {
            // The institution's folder on a small disk of its own.
            const QByteArray file = testing::bytesOf(e.path);
            QVERIFY(QDir(core::kurumFolder(1)).removeRecursively());
            disk.emplace(core::kurumFolder(1), "size=1m");
            if (!disk->isMounted())
                QSKIP("a small file system can be mounted by root only");
            QFile f(e.path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(file) == file.size());
        }
        testing::makeEarlierVersion(1, version, true);
        if (why == "full")
            QVERIFY(disk->fill("dolgu"));
        const QByteArray before = testing::bytesOf(e.path);
        std::unique_ptr<testing::ReadOnlyPath> readOnly;
        if (why == "file" || why == "folder") {
            readOnly = std::make_unique<testing::ReadOnlyPath>(why == "file" ? e.path : core::kurumFolder(1));
            if (!readOnly->isReadOnly())
                QSKIP("the file system cannot make it read-only");
        }
        std::optional<platform::db::Database> other;
        if (why == "held") {
            other.emplace(e.path);
            other->begin(true);
        }
        const int wait = platform::db::busyTimeout();
        platform::db::setBusyTimeout(100);
        for (const auto acilis : {core::KurumAcilisi::Gunluk, core::KurumAcilisi::Yazma}) {
            try {
                core::openKurumDatabase(1, acilis);
                QFAIL("brought up");
            } catch (const platform::Error &error) {
                QCOMPARE(error.number(), core::ErrKurumAcilamadi);
                QVERIFY2(error.description().contains(told), qPrintable(error.description()));
            }
        }
        platform::db::setBusyTimeout(wait);
        if (other)
            other->rollback();
        readOnly.reset();
        QCOMPARE(testing::bytesOf(e.path), before);
        QCOMPARE(e.version(), version);
    }

    // A file of this version accepted for writing that then gains a column
    // the template lacks is refused for writing, naming the column, and
    // accepted again once the column is gone.
    void extraColumnIsRefusedForWriting()
    {
        StepEnv e;
        QVERIFY_THROWS_NO_EXCEPTION(core::openKurumDatabase(1, core::KurumAcilisi::Yazma));
        platform::db::Database(e.path).execute("ALTER TABLE PersonelPuantaj ADD COLUMN ESKIKOLON TEXT");
        const QByteArray before = testing::bytesOf(e.path);
        try {
            core::openKurumDatabase(1, core::KurumAcilisi::Yazma);
            QFAIL("opened");
        } catch (const platform::Error &error) {
            QCOMPARE(error.number(), int(platform::db::ErrUnrecognizedFormat));
            QVERIFY2(error.description().endsWith("programın tanımadığı sütunlar: PersonelPuantaj.ESKIKOLON."),
                     qPrintable(error.description()));
        }
        QCOMPARE(testing::bytesOf(e.path), before);
        platform::db::Database(e.path).execute("ALTER TABLE PersonelPuantaj DROP COLUMN ESKIKOLON");
        QVERIFY_THROWS_NO_EXCEPTION(core::openKurumDatabase(1, core::KurumAcilisi::Yazma));
    }

    // Connections opened before the column came, for the day's work and for
    // a run, still read; each way of writing on them is refused with the
    // opener's words, nothing written and no transaction left open; once
    // the column is gone they write again.
    void extraColumnRefusedOnOpenConnections()
    {
        StepEnv e;
        core::Database daily = core::openKurumDatabase(1, core::KurumAcilisi::Gunluk);
        core::Database run = core::openKurumDatabase(1, core::KurumAcilisi::Yazma);
        const QString write = QStringLiteral("UPDATE Firma SET isyeriAdi = 'X'");
        QVERIFY_THROWS_NO_EXCEPTION(daily.execute(write));
        platform::db::Database(e.path).execute("ALTER TABLE PersonelPuantaj ADD COLUMN ESKIKOLON TEXT");
        const QByteArray before = testing::bytesOf(e.path);
        const QList<QStringList> ways{{write}, {"BEGIN IMMEDIATE"}, {"BEGIN", "SELECT count(*) FROM Firma", write}};
        for (core::Database *db : {&daily, &run}) {
            QCOMPARE(db->scalar("SELECT count(*) FROM Firma").toInt(), 1);
            for (const QStringList &way : ways) {
                try {
                    for (const QString &statement : way)
                        db->execute(statement);
                    QFAIL(qPrintable("written: " + way.join("; ")));
                } catch (const platform::Error &error) {
                    QCOMPARE(error.number(), int(platform::db::ErrUnrecognizedFormat));
                    QVERIFY2(error.description().startsWith(e.path + " bu programın veritabanına uymuyor;"),
                             qPrintable(error.description()));
                    QVERIFY2(error.description().endsWith("programın tanımadığı sütunlar: PersonelPuantaj.ESKIKOLON."),
                             qPrintable(error.description()));
                }
                QVERIFY(!db->inTransaction());
            }
        }
        QCOMPARE(testing::bytesOf(e.path), before);
        platform::db::Database(e.path).execute("ALTER TABLE PersonelPuantaj DROP COLUMN ESKIKOLON");
        QCOMPARE(daily.execute(write), 1);
        QCOMPARE(run.execute(write), 1);
    }

    // Connections that live across many writes (a bulk run's, the wage
    // update's), whose file another program changed and then gave back the
    // schema stamp it had when they last wrote: refused in the opener's
    // words, nothing written and nothing of the change run. A read before
    // the write is made by the file's schema (one by a dropped index reads
    // its rows), or, where that schema cannot serve it (a table dropped), is
    // refused in the same words, never as a damaged file.
    void changeWithTheStampPutBackIsRefused_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("read"); // a count of rows, 3 when it reads
        QTest::addColumn<bool>("readRefused");
        const QString months = QStringLiteral("SELECT count(*) FROM PersonelPuantaj WHERE TCNO = '10000000005'");
        QTest::newRow("a trigger") << "CREATE TRIGGER Sil AFTER UPDATE ON Firma BEGIN DELETE FROM PersonelBilgi; END"
                                   << "tetikleyiciler: Sil." << months << false;
        QTest::newRow("a column") << "ALTER TABLE PersonelPuantaj ADD COLUMN ESKIKOLON TEXT"
                                  << "programın tanımadığı sütunlar: PersonelPuantaj.ESKIKOLON." << months << false;
        QTest::newRow("an index dropped") << "DROP INDEX PersonelPuantaj_indexim"
                                          << "eksik dizinler: PersonelPuantaj_indexim." << months << false;
        QTest::newRow("a view") << "CREATE VIEW Liste AS SELECT Per_Ad FROM PersonelBilgi" << "görünümler: Liste."
                                << months << false;
        QTest::newRow("a table dropped") << "DROP TABLE PersonelNufus" << "eksik tablolar: PersonelNufus."
                                         << "SELECT count(*) FROM PersonelNufus" << true;
    }

    void changeWithTheStampPutBackIsRefused()
    {
        QFETCH(QString, change);
        QFETCH(QString, told);
        QFETCH(QString, read);
        QFETCH(bool, readRefused);
        StepEnv e;
        core::Database daily = core::openKurumDatabase(1, core::KurumAcilisi::Gunluk);
        core::Database run = core::openKurumDatabase(1, core::KurumAcilisi::Yazma);
        const QString write = QStringLiteral("UPDATE Firma SET isyeriAdi = 'X'");
        QCOMPARE(daily.execute(write), 1);
        QCOMPARE(run.execute(write), 1);
        for (int i = 0; i < 3; ++i) {
            daily.execute("INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY) VALUES ('10000000005', 2024, ?)", {i + 1});
            daily.execute("INSERT INTO PersonelNufus (N_ID) VALUES (?)", {i + 1});
        }
        for (core::Database *db : {&daily, &run})
            QCOMPARE(db->scalar(read).toInt(), 3);
        {
            platform::db::Database other(e.path);
            const QString stamp = other.scalar("PRAGMA schema_version").toString();
            other.execute(change);
            other.execute("PRAGMA schema_version = " + stamp);
        }
        const QByteArray before = testing::bytesOf(e.path);
        for (core::Database *db : {&daily, &run}) {
            try {
                QCOMPARE(db->scalar(read).toInt(), 3);
                QVERIFY2(!readRefused, "read");
            } catch (const core::KurumReddi &error) {
                QVERIFY2(readRefused, qPrintable(error.description()));
                QCOMPARE(error.description(), e.path + " bu programın veritabanına uymuyor; " + told);
            }
            QVERIFY(!db->inTransaction());
            for (int time = 0; time < 2; ++time) {
                try {
                    platform::db::Transaction tx(*db);
                    db->execute(write);
                    tx.commit();
                    QFAIL("written");
                } catch (const core::KurumReddi &error) {
                    QCOMPARE(error.number(), int(platform::db::ErrUnrecognizedFormat));
                    QCOMPARE(error.description(), e.path + " bu programın veritabanına uymuyor; " + told);
                }
                QVERIFY(!db->inTransaction());
            }
        }
        QCOMPARE(testing::bytesOf(e.path), before);
    }

    // sabit.mdb or user.mdb changed by another program: every write is
    // refused in the opener's words, on a connection opened before the
    // change and on one opened after, nothing written and nothing of the
    // change run; reading goes on.
    void sharedFileChangedIsRefusedForWriting_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("stampPutBack");
        QTest::addColumn<QString>("told");
        const QList<std::pair<int, QString>> files{{core::dbSabit, "GiderTanimlari"}, {core::dbUser, "kullanicilar"}};
        for (const auto &[kind, table] : files) {
            const QString file = QFileInfo(core::templateName(kind)).completeBaseName() + ".mdb, ";
            const QString trigger = "CREATE TRIGGER Sil AFTER UPDATE ON " + table + " BEGIN DELETE FROM " + table + "; END";
            QTest::newRow(qPrintable(file + "a trigger")) << kind << trigger << false << "tetikleyiciler: Sil.";
            QTest::newRow(qPrintable(file + "a trigger, the stamp put back"))
                << kind << trigger << true << "tetikleyiciler: Sil.";
            QTest::newRow(qPrintable(file + "a column"))
                << kind << "ALTER TABLE " + table + " ADD COLUMN Fazla TEXT" << false
                << "programın tanımadığı sütunlar: " + table + ".Fazla.";
            QTest::newRow(qPrintable(file + "a view"))
                << kind << "CREATE VIEW Liste AS SELECT * FROM " + table << false << "görünümler: Liste.";
        }
    }

    void sharedFileChangedIsRefusedForWriting()
    {
        QFETCH(int, kind);
        QFETCH(QString, change);
        QFETCH(bool, stampPutBack);
        QFETCH(QString, told);
        StepEnv e;
        const QString path = core::dbPath(kind);
        const QString table = kind == core::dbSabit ? "GiderTanimlari" : "kullanicilar";
        const QString write = kind == core::dbSabit ? "UPDATE GiderTanimlari SET TanimAciklamasi = 'Prim'"
                                                    : "UPDATE kullanicilar SET UsingPersonel = 8";
        core::Database before = core::openDatabase(kind);
        before.execute(kind == core::dbSabit ? "INSERT INTO GiderTanimlari VALUES (3, 'Avans')"
                                             : "INSERT INTO kullanicilar (UserID, UsingPersonel) VALUES ('M2', 7)");
        QCOMPARE(before.execute(write), 1);
        {
            platform::db::Database other(path);
            const QString stamp = other.scalar("PRAGMA schema_version").toString();
            other.execute(change);
            if (stampPutBack)
                other.execute("PRAGMA schema_version = " + stamp);
        }
        const QByteArray bytes = testing::bytesOf(path);
        core::Database after = core::openDatabase(kind);
        for (core::Database *db : {&before, &after}) {
            try {
                db->execute(write);
                QFAIL("written");
            } catch (const core::VeritabaniReddi &error) {
                QVERIFY(!dynamic_cast<const core::KurumReddi *>(&error));
                QCOMPARE(error.number(), int(platform::db::ErrUnrecognizedFormat));
                QCOMPARE(error.description(), path + " bu programın veritabanına uymuyor; " + told);
            }
            QVERIFY(!db->inTransaction());
            QCOMPARE(db->scalar("SELECT count(*) FROM " + table).toInt(), 1);
        }
        QCOMPARE(testing::bytesOf(path), bytes);
    }

    // SQLite's own statistics, which a database tool's ANALYZE leaves in a
    // file, are no foreign table: connections open before write on, the
    // institution is chosen, and every file is checked and compacted.
    void sqliteStatisticsAreNoForeignTable()
    {
        StepEnv e;
        core::Database daily = core::openKurumDatabase(1, core::KurumAcilisi::Gunluk);
        core::Database sabit = core::openDatabase(core::dbSabit);
        const QString firma = QStringLiteral("UPDATE Firma SET isyeriAdi = 'X'");
        const QString gider = QStringLiteral("INSERT INTO GiderTanimlari VALUES (?, 'Avans')");
        QCOMPARE(daily.execute(firma), 1);
        sabit.execute(gider, {3});
        core::registerCard(7);
        for (const int kind : {core::dbPersonel, core::dbSabit, core::dbUser}) {
            platform::db::Database other(core::dbPath(kind));
            other.execute("ANALYZE");
            QVERIFY(other.hasTable("sqlite_stat1"));
        }
        QCOMPARE(daily.execute(firma), 1);
        sabit.execute(gider, {4});
        core::registerCard(8);
        QCOMPARE(core::openKurumDatabase(1, core::KurumAcilisi::Yazma).execute(firma), 1);
        daily.close();
        sabit.close();
        for (const int kind : {core::dbPersonel, core::dbSabit, core::dbUser}) {
            QVERIFY_THROWS_NO_EXCEPTION(core::checkDatabaseFile(kind));
            QVERIFY_THROWS_NO_EXCEPTION(core::compactDatabase(core::dbPath(kind)));
            QVERIFY(platform::db::Database(core::dbPath(kind)).hasTable("sqlite_stat1"));
        }
    }

    // A read-only file of this version opens for the chosen institution's
    // reading; for a choice or a run that writes it is refused.
    void readOnlyFileOfThisVersion()
    {
        StepEnv e;
        testing::ReadOnlyPath readOnly(e.path);
        if (!readOnly.isReadOnly())
            QSKIP("the file system cannot make it read-only");
        core::Database db = core::openKurumDatabase(1, core::KurumAcilisi::Gunluk);
        QCOMPARE(db.scalar("SELECT count(*) FROM Firma").toInt(), 1);
        // A write is refused in the clerk's words.
        try {
            db.execute("UPDATE Firma SET isyeriAdi = 'X'");
            QFAIL("written");
        } catch (const platform::Error &error) {
            QCOMPARE(error.number(), int(platform::db::ErrDbReadOnly));
            QCOMPARE(error.description(), platform::db::readOnlyText(e.path));
        }
        db.close();
        try {
            core::openKurumDatabase(1, core::KurumAcilisi::Yazma);
            QFAIL("opened for writing");
        } catch (const platform::Error &error) {
            QCOMPARE(error.number(), core::ErrKurumAcilamadi);
            QCOMPARE(error.description(), e.path + QStringLiteral(" dosyası salt okunur; kurumun bilgileri "
                                                                  "değiştirilemez. Kurumla çalışmak için dosyaya yazma "
                                                                  "izni verilmelidir."));
        }
    }

    // A step that fails leaves the file at the version before it, nothing
    // of the step written.
    void failedStepIsUndone()
    {
        StepEnv e;
        {
            platform::db::Database db(e.path);
            db.execute("ALTER TABLE PersonelPuantaj DROP COLUMN PUA_UCRET");
            db.execute("PRAGMA user_version = 1");
        }
        // Another copy holds the file under a write lock past the wait.
        platform::db::Database other(e.path);
        other.begin(true);
        try {
            platform::db::Database db(e.path, 100);
            core::personelSemaAdimlari(db);
            QFAIL("the step ran under another copy's lock");
        } catch (const platform::Error &) {
        }
        other.rollback();
        QCOMPARE(e.version(), 1);
        QVERIFY(!e.columns("PersonelPuantaj").contains("PUA_UCRET"));
    }

    void columnsAStepAdds_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("added");
        QTest::newRow("meal, first schema") << "PersonelPuantaj" << "YemekMuaf" << 0 << true;
        QTest::newRow("meal, any case") << "personelpuantaj" << "yemekmuaf" << 0 << true;
        QTest::newRow("meal after step 1") << "PersonelPuantaj" << "YemekMuaf" << 1 << false;
        QTest::newRow("wage after step 1") << "PersonelPuantaj" << "PUA_UCRET" << 1 << true;
        QTest::newRow("wage after step 2") << "PersonelPuantaj" << "PUA_UCRET" << 2 << false;
        QTest::newRow("status after step 2") << "PersonelPuantaj" << "PUA_SSKSTATU" << 2 << true;
        QTest::newRow("status after step 3") << "PersonelPuantaj" << "PUA_SSKSTATU" << 3 << false;
        QTest::newRow("rates after step 3") << "PersonelPuantaj" << "PUA_ORAN_DESTEK" << 3 << true;
        QTest::newRow("unemployment switch after step 3") << "PersonelPuantaj" << "PUA_ISSIZLIK" << 3 << true;
        QTest::newRow("rates after step 4") << "PersonelPuantaj" << "PUA_ORAN_SGK" << 4 << false;
        QTest::newRow("a template column") << "PersonelPuantaj" << "PUA_NETUCRET" << 0 << false;
        QTest::newRow("another table") << "PersonelBilgi" << "PUA_UCRET" << 0 << false;
    }
    void columnsAStepAdds()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(int, version);
        QFETCH(bool, added);
        QCOMPARE(core::adimlaEklenir(table, column, version), added);
    }
};

PERSONEL_TEST(TestSchemaSteps);
#include "tst_schema_steps.moc"

/*
 * Checks that the earlier program's Jet databases are taken over into the program's own files, for
 * each database kind, as runs a user could hit. A take-over succeeds when the new file is read
 * back by the everyday routines and the Jet file is kept beside it byte for byte. A refusal must
 * leave the folder unchanged and give the same text that `jetTakeOverRefusal` gives before any
 * write. Each test builds a fresh `Installation`, writes fixture bytes at `core::dbPath`, then
 * calls `core::takeOverJetDatabase` either directly or through a child process that can be killed
 * or run under another user. The restore tests reach the same take-over through
 * `transfer::restoreBackup` on a password-protected zip of a Jet file.
 */
#include "failure.h"
#include "process_locale.h"
#include "institution_db.h"
#include "jet_fixture.h"
#include "modelenv.h"
#include "mount_fixture.h"
#include "quick_passwords.h"
#include "testregistry.h"
#include "tests/transfer/program_fixture.h"

#include "core/model/database.h"
#include "core/model/firma.h"
#include "core/model/jet_takeover.h"
#include "core/model/login_state.h"
#include "core/model/restore_staging.h"
#include "core/model/rights.h"
#include "core/model/users.h"
#include "parameters/model/law_parameters.h"
#include "payroll/model/month_row.h"
#include "personnel/model/card_io.h"
#include "personnel/model/pick_lists.h"
#include "transfer/model/backup.h"
#include "transfer/model/restore.h"
#include "transfer/model/zip_host.h"

#include "platform/db/jet_file.h"
#include "platform/error.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <clocale>

#include <unistd.h>

using testing::ProgramFolder;
namespace fx = testing::jetfixture;

namespace {

using testing::failureOf;

// A program folder whose database of one kind is the earlier program's file.
struct Installation {
    // Declared before `program` because members are built in declaration order and `program` is
    // built from `env`.
    testing::ModelEnv env;
    ProgramFolder program{env};
    testing::QuickPasswords quick;

    // Writes the fixture bytes of one kind at that kind's path for institution 1 and returns the
    // path, or an empty string when the file cannot be opened for writing.
    QString put(int kind)
    {
        const QString path = core::dbPath(kind, 1);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        f.write(fx::ofKind(kind));
        return path;
    }
    // The files of a folder but the ones the program left there itself.
    static QStringList entries(const QString &folder)
    {
        // Lists hidden files too, sorted by name, so a lock or temporary file left behind by a
        // take-over changes the list and fails a before/after comparison.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
};

// Used where the fixture bytes must be fully on disk before the test goes on.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // Gives true only when the file opened and every byte was written; a short write counts as
    // failure.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Overwrites whole 4096-byte pages with zeros, keeping the length, so the file stays the same size
// but loses those pages' contents.
QByteArray withPagesZeroed(QByteArray bytes, const QList<int> &pages)
{
    for (const int page : pages)
        bytes.replace(page * 4096, 4096, QByteArray(4096, '\0'));
    return bytes;
}

// A P archive of the earlier program's database of institution 1.
QString jetArchive(const Installation &in)
{
    // Builds the archive contents in a separate source folder under the test root, so the
    // program's own data folder is untouched until the restore runs.
    const QString source = in.program.root("kaynak");
    QDir().mkpath(source + "/1");
    QFile f(source + "/1/Personel.mdb");
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(fx::personel());
    f.close();
    QDir().mkpath(in.program.root("arsiv"));
    const QString archive = in.program.root("arsiv/P20261211.zip");
    // Running zip with the source folder as working directory stores the entry as the relative
    // path "1/Personel.mdb", which the restore tests later expect as the name in the question and
    // in progress reports; any non-zero exit gives an empty string.
    if (testing::runProgram("zip", {"-q", "-P", transfer::backupPassword(), archive, "1/Personel.mdb"}, source) != 0)
        return QString();
    return archive;
}

} // namespace

// Every test slot builds its own `Installation`, so no files or permissions carry over from one
// case to the next; each `_data` slot supplies the rows its test runs once per row.
class TestJetTakeOver : public QObject {
    Q_OBJECT
private slots:
    // Each kind becomes the program's own file, read by the routines that
    // read it every day; the Jet file stays beside it, byte for byte.
    void takesOverEachKind_data()
    {
        // The expected unknown tables and columns are what the take-over reports as having no
        // place in the program's template for that kind.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("unknownTables");
        QTest::addColumn<QStringList>("unknownColumns");
        // The Personel fixture has one column the template lacks and the Sabit fixture has one
        // whole table; the other two kinds map fully.
        QTest::newRow("personel.mdb") << int(core::dbPersonel) << QStringList()
                                      << QStringList{"PersonelBilgi.Per_EskiNot"};
        QTest::newRow("sabit.mdb") << int(core::dbSabit) << QStringList{"EskiAyarlar"} << QStringList();
        QTest::newRow("user.mdb") << int(core::dbUser) << QStringList() << QStringList();
        QTest::newRow("IL.mdb") << int(core::dbIl) << QStringList() << QStringList();
    }
    // Takes over one fixture of the row's kind, then checks where the Jet bytes were kept, what
    // was reported as left out, what lies in the folder, and finally reads the new file through
    // the routines the program uses for that kind.
    void takesOverEachKind()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, unknownTables);
        QFETCH(QStringList, unknownColumns);
        Installation in;
        const QString path = in.put(kind);
        QVERIFY(!path.isEmpty());
        const QByteArray jetBytes = fx::ofKind(kind);
        // Before the take-over exactly one Jet database of this kind is found for institution 1;
        // after it, none may be found.
        QCOMPARE(core::jetDatabasesOf({kind}, 1).size(), 1);

        const core::JetTakeOver done = core::takeOverJetDatabase(path, kind);
        QCOMPARE(done.keptAs, path + ".jet");
        QCOMPARE(testing::fileContent(done.keptAs), jetBytes);
        QVERIFY(!platform::db::isJetFile(path));
        QVERIFY(core::jetDatabasesOf({kind}, 1).isEmpty());
        QCOMPARE(done.unknownTables, unknownTables);
        QCOMPARE(done.unknownColumns, unknownColumns);
        const QString leftOut = core::jetLeftOutText({done});
        // Every unknown table and column must be named in the text shown to the user.
        for (const QString &name : unknownTables + unknownColumns)
            QVERIFY2(leftOut.contains(name), qPrintable(leftOut));
        // The left-out text is empty exactly when nothing was unknown, so a clean take-over shows
        // no notice.
        QCOMPARE(leftOut.isEmpty(), unknownTables.isEmpty() && unknownColumns.isEmpty());
        const QString name = QFileInfo(path).fileName();
        // `filter` keeps names containing the file name; sorted, the new file comes before its
        // `.jet` copy, and no third file with that name (such as a temporary one) may be left.
        QCOMPARE(Installation::entries(QFileInfo(path).absolutePath()).filter(name), (QStringList{name, name + ".jet"}));

        core::Database db = core::openDatabase(kind, 1);
        switch (kind) {
        case core::dbPersonel: {
            personnel::KartDegerleri kart;
            QVERIFY(personnel::kartOku(db, fx::kTcno, 3, kart));
            QCOMPARE(kart.txt[2], QStringLiteral("Şükrü"));
            QCOMPARE(kart.txt[3], QStringLiteral("Güneş"));
            QCOMPARE(kart.txt[9], QStringLiteral("2"));
            QCOMPARE(kart.ucret, 12345.67);
            QCOMPARE(kart.tarih[0], QStringLiteral("14.03.2005"));
            QCOMPARE(kart.tarih[1], QString()); // empty in the Jet file
            QVERIFY(kart.nufusVar);
            QCOMPARE(kart.nufus[0], QStringLiteral("Muğla"));
            QCOMPARE(kart.tarih[5], QStringLiteral("20.07.1970"));
            // April is read with no extra income; March below carries an extra-income code of 2
            // with its amount, so both shapes of month row are checked.
            const auto april = payroll::ayOku(db, {fx::kTcno, 2009, 4});
            QVERIFY(april.has_value());
            QCOMPARE(april->gunler[0], 30.0);
            QCOMPARE(april->sonuc.PuaNetUcret, 987.65);
            QCOMPARE(april->ekGelir[0], 0);
            const auto march = payroll::ayOku(db, {fx::kTcno, 2009, 3});
            QVERIFY(march.has_value());
            QCOMPARE(march->ekGelir[0], 2);
            QCOMPARE(march->ekGelirTutar[0], 150.25);
            QCOMPARE(march->sonuc.PuaNetUcret, 1000.01);
            // The last month with data in 2009 is 4, so the March and April rows both arrived.
            QCOMPARE(payroll::sonAy(db, fx::kTcno, 2009), 4);
            const auto firma = core::FirmaOku(db);
            QVERIFY(firma.has_value());
            QCOMPARE(firma->isyeriAdi, QStringLiteral("Öğretmenler Çay Ocağı"));
            QCOMPARE(firma->isverenAdSoyad, QStringLiteral("İsmail Işık"));
            QCOMPARE(firma->isKazaMeslekHastalikSigortasi, core::Oran::of(1.5));
            // Columns the Jet file lacks keep the template's defaults.
            QCOMPARE(firma->hastalikSigortasi, core::Oran::of(0));
            break;
        }
        case core::dbSabit: {
            // Parameter sets are looked up by date; 1 January 2009 must find the set carried over
            // from the Jet file with its amounts, rates and two tax brackets.
            const auto set = parameters::ParametreSetiOku(db, QDate(2009, 1, 1));
            QVERIFY(set.has_value());
            QCOMPARE(set->tutarlar[0], 666.0);  // sskTaban
            QCOMPARE(set->tutarlar[1], 4329.0); // sskTavan
            QCOMPARE(set->tutarlar[3], 693.45); // asgariUcret
            QCOMPARE(set->tutarlar[5], 0.0);    // ozelIndirim, empty
            QCOMPARE(set->oranlar[4], 6.6);     // damgaVergisi
            QCOMPARE(set->gunlukCalismaSaati, 8.0);
            QCOMPARE(set->sskTabanSecimi, QStringLiteral("S"));
            QCOMPARE(set->matrahlar.size(), 2);
            QCOMPARE(set->matrahlar[1].vergimatrahi, 21800.0);
            QCOMPARE(set->matrahlar[1].Orani, 20.0);
            // The user logs in with the old password, kept only as a hash.
            const auto user = core::FindUser(db, fx::kUser);
            QVERIFY(user.has_value());
            QCOMPARE(user->id, 7);
            // The old password is stored as a PBKDF2-SHA256 hash string, not as the Jet file held
            // it.
            QVERIFY(user->password.startsWith("pbkdf2-sha256$"));
            QVERIFY(core::VerifyPassword(fx::kPassword, user->password));
            // The scrambled form of the password must not verify, which shows the hash was made
            // from the plain password.
            QVERIFY(!core::VerifyPassword(core::ScrambleWith(fx::kPassword, 3), user->password));
            // A second user's password must verify as well, so the conversion covers every user
            // row and not just the first.
            QVERIFY(core::VerifyPassword("qop", core::FindUser(db, "KORVAN")->password));
            const QList<core::ScreenRight> rights = core::ReadUserRights(db, 7);
            QCOMPARE(rights.size(), 2);
            QCOMPARE(rights[0].code, QStringLiteral("1"));
            QVERIFY(rights[0].write && rights[0].read);
            QCOMPARE(rights[1].code, QStringLiteral("8"));
            QVERIFY(!rights[1].write && rights[1].read);
            // Closed before `readRights`, which reads the rights through the login path rather
            // than through this handle; screen "8" must come back read-only there too, agreeing
            // with `rights[1]`.
            db.close();
            const core::Rights viaLogin = core::readRights(7, "8");
            QVERIFY(!viaLogin.yazma && viaLogin.okuma);
            break;
        }
        case core::dbUser:
            QVERIFY(core::cardHolder(3).has_value());
            QCOMPARE(core::cardHolder(3)->userName, QStringLiteral("Gülşen"));
            QCOMPARE(core::cardHolder(3)->since, QDateTime(QDate(2010, 5, 6), QTime(14, 30)));
            // The card holder's time is stored as text in "yyyy-MM-dd HH:mm:ss" form, which the
            // `since` comparison above reads as 6 May 2010 14:30.
            QCOMPARE(db.scalar("SELECT UsingTime FROM kullanicilar").toString(), QStringLiteral("2010-05-06 14:30:00"));
            break;
        case core::dbIl:
            // The Turkish capitals İ and Ğ must come through unchanged, and districts are found by
            // the province name as stored.
            QCOMPARE(personnel::iller(db), (QStringList{"İSTANBUL", "MUĞLA"}));
            QCOMPARE(personnel::ilceler(db, "MUĞLA"), QStringList{"FETHİYE"});
            break;
        }
    }

    // A Jet file mdbtools cannot read is refused naming it; nothing changes.
    void refusesAnUnreadableJetFile()
    {
        Installation in;
        const QString path = core::dbPath(core::dbSabit);
        // Twenty bytes followed by one zeroed 4096-byte page: the file is recognised as Jet but
        // cannot be read, so the take-over must stop with `ErrJetUnreadable` instead of another
        // error.
        QByteArray bytes("\x00\x01\x00\x00Standard Jet DB\x00", 20);
        bytes.append(4096, '\0');
        in.program.write("sabit.mdb", bytes);
        const QStringList before = Installation::entries(in.env.appDir());

        QString text;
        // `failureOf` runs the call, returns the error code it ended with, and fills `text` with
        // the message.
        QCOMPARE(failureOf([&] { core::takeOverJetDatabase(path, core::dbSabit); }, &text), int(core::ErrJetUnreadable));
        QVERIFY2(text.contains(path) && text.contains("okunamadı"), qPrintable(text));
        QCOMPARE(testing::fileContent(path), bytes);
        // Nothing may be added or removed in the application folder, not even a `.jet` copy or a
        // lock.
        QCOMPARE(Installation::entries(in.env.appDir()), before);
    }

    // Amounts with decimals in every number kind, an empty text and a long
    // memo arrive as stored, whatever locale the process runs in; the
    // progress is told from none to all rows.
    void takesValuesOverAsStored_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::newRow("C") << QByteArray("C");
        QTest::newRow("tr_TR.UTF-8") << QByteArray("tr_TR.UTF-8");
    }
    // Runs the same take-over under the C locale and a Turkish one, where the decimal separator is
    // a comma; numbers must be stored the same in both.
    void takesValuesOverAsStored()
    {
        QFETCH(QByteArray, locale);
        Installation in;
        const QString path = core::dbPath(core::dbPersonel, 1);
        QVERIFY(writeFile(path, fx::personelWithMonths(600)));
        // Sets the process locale for the rest of the test; when the locale is not installed the
        // case is skipped rather than failed.
        const testing::ProcessLocale set(locale.constData());
        if (!set.ok())
            QSKIP(qPrintable("The locale " + locale + " is not generated on this machine (locale-gen)."));

        // An empty refusal means the file can be taken over, which must hold before the take-over
        // starts.
        QVERIFY(core::jetTakeOverRefusal(path, core::dbPersonel).isEmpty());
        QList<QPair<qint64, qint64>> told;
        const core::JetTakeOver done = core::takeOverJetDatabase(path, core::dbPersonel, [&](qint64 rows, qint64 total) {
            told << qMakePair(rows, total);
        });
        // 602 rows in all for this fixture; the query below finds 600 of them in
        // `PersonelPuantaj`.
        QCOMPARE(done.rows, 602);
        // More than two reports means progress was given between the start and the end, not only
        // at them.
        QVERIFY(told.size() > 2);
        QCOMPARE(told.first(), qMakePair(qint64(0), qint64(602)));
        QCOMPARE(told.last(), qMakePair(qint64(602), qint64(602)));
        // The row count never goes back and the total stays 602 in every report.
        for (qsizetype i = 1; i < told.size(); ++i)
            QVERIFY(told[i].first >= told[i - 1].first && told[i].second == 602);

        core::Database db = core::openDatabase(core::dbPersonel, 1);
        // Compared with 0.01 exactly, so a single-precision value must not come back as its
        // widened double, about 0.0099999998.
        QCOMPARE(db.scalar("SELECT isKazaMeslekHastalikSigortasi FROM Firma").toDouble(), 0.01); // a Single
        QCOMPARE(db.scalar("SELECT Per_Ucret FROM PersonelBilgi").toDouble(), 9473.73);
        QCOMPARE(db.scalar("SELECT Per_Ad FROM PersonelBilgi").toString(), QStringLiteral("Şükrü"));
        // An empty text stays an empty text value, reported as "text:", and is not turned into
        // NULL; the next line shows a NULL stays NULL.
        QCOMPARE(db.scalar("SELECT typeof(Per_Soyad) || ':' || Per_Soyad FROM PersonelBilgi").toString(), QString("text:"));
        QVERIFY(db.scalar("SELECT Per_IlkSoyadi FROM PersonelBilgi").isNull());
        QCOMPARE(db.scalar("SELECT Per_Gorev FROM PersonelBilgi").toString(), fx::longText());
        // All 600 months must hold the fractional day count, the amount and a small rate exactly;
        // one row with a separator mix-up would bring the count below 600.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM PersonelPuantaj WHERE PUA_NORMALGUN = 30.5 AND PUA_NETUCRET = 9473.73 "
                           "AND YemekMuaf = 0.00759")
                     .toInt(),
                 600);
        // The months keep the status and the rates of the card and the firm
        // taken over with them.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM PersonelPuantaj WHERE PUA_SSKSTATU IS NOT NULL AND PUA_ISSIZLIK "
                           "IS NOT NULL AND PUA_ORAN_KISAVADE = 0.01 AND PUA_ORAN_SGK IS NOT NULL")
                     .toInt(),
                 600);
    }

    // The months taken over take the rates their amounts tell, as a month
    // kept before its rates does: a pensioner's month whose card is a
    // worker's now keeps its 7,5; a month that paid unemployment insurance
    // keeps it and the law's rates it was priced at, whatever the firm's
    // switch says now; a month without amounts takes the card and the firm.
    void monthsTakenOverKeepTheRatesTheirAmountsTell()
    {
        Installation in;
        const QString path = core::dbPath(core::dbPersonel, 1);
        namespace jet = testing::jet;
        const QVariant none;
        // The card says status 1 with a 14 percent share and the firm's unemployment switch is
        // "H"; the three months then test three ways the rates are chosen.
        QVERIFY(writeFile(
            path,
            jet::file(QList<jet::Table>{
                {"Firma", {{"firmaID", jet::Long}, {"issizlikSigortasi", jet::Text, 1}}, {{1, "H"}}},
                {"PersonelBilgi",
                 {{"Per_ID", jet::Long}, {"Per_Tcno", jet::Text, 22}, {"Per_SSKStatu", jet::Text, 2},
                  {"Per_SSKKes", jet::Double}},
                 {{1, "11111111111", "1", 14.0}}},
                {"PersonelPuantaj",
                 {{"TCNO", jet::Text, 22}, {"PUA_YIL", jet::Int}, {"PUA_AY", jet::Int}, {"PUA_MTH_SIGORTA", jet::Double},
                  {"PUA_SIGORTA", jet::Currency}, {"PUA_MTH_ISSIZLIKISCI", jet::Double},
                  {"PUA_ISSIZLIKISCI", jet::Currency}, {"PUA_ISSIZLIKISVEREN", jet::Currency}},
                 {{"11111111111", 2009, 1, 3000.0, 225.0, 3000.0, 0.0, 0.0},
                  {"11111111111", 2009, 2, 3000.0, 420.0, 3000.0, 30.0, 60.0},
                  {"11111111111", 2009, 3, none, none, none, none, none}}},
            })));
        core::takeOverJetDatabase(path, core::dbPersonel);
        core::Database db = core::openDatabase(core::dbPersonel, 1);
        // Month 1: 225 / 3000 = 7.5 percent and no unemployment paid, so "H" with no unemployment
        // rates. Month 2: 420 / 3000 = 14, 30 / 3000 = 1 and 60 / 3000 = 2 percent, so "E" with
        // rates 2 and 1 although the firm says "H". Month 3 has no amounts and takes the card's 14
        // and the firm's "H".
        QCOMPARE(testing::rowTexts(db, "SELECT PUA_AY, PUA_SSKSTATU, PUA_ORAN_SGK, PUA_ISSIZLIK, PUA_ORAN_ISSIZLIKISVEREN, "
                                       "PUA_ORAN_ISSIZLIKISCI FROM PersonelPuantaj ORDER BY PUA_AY"),
                 QStringList({"1|1|7.5|H||", "2|1|14|E|2|1", "3|1|14|H||"}));
    }

    // A whole-number column keeps what the earlier program stored in it as
    // it was: a fraction or a number beyond 64 bits is neither rounded nor
    // cut, a number beyond a byte stays itself.
    void keepsNumbersWholeInWholeNumberColumns()
    {
        Installation in;
        const QString path = core::dbPath(core::dbPersonel, 1);
        namespace jet = testing::jet;
        // `Per_Cocuk` gets a fraction, 300 (more than one byte holds) and 1e20 (more than a signed
        // 64-bit integer holds, about 9.22e18); the month rows add a comma-decimal text and a
        // negative long.
        QVERIFY(writeFile(path, jet::file(QList<jet::Table>{
                                    {"PersonelBilgi",
                                     {{"Per_ID", jet::Long}, {"Per_Tcno", jet::Text, 22}, {"Per_Cocuk", jet::Double}},
                                     {{1, "1", 2.5}, {2, "2", 300.0}, {3, "3", 1e20}}},
                                    {"PersonelPuantaj",
                                     {{"TCNO", jet::Text, 22}, {"PUA_YIL", jet::Int}, {"PUA_AY", jet::Int},
                                      {"PUA_EKGELIR1", jet::Long}, {"PUA_EKGIDER1", jet::Text, 10}},
                                     {{"1", 2016, 5, 70000, "12,5"}, {"2", 2016, 5, -1, "7"}}},
                                })));
        core::takeOverJetDatabase(path, core::dbPersonel);
        core::Database db = core::openDatabase(core::dbPersonel, 1);
        auto stored = [&](const QString &sql) { return db.scalar(sql).toString(); };
        // `typeof` shows the storage class: 2.5 and 1e20 stay real, while 300 is stored as an
        // integer and not cut to a byte.
        QCOMPARE(stored("SELECT group_concat(typeof(Per_Cocuk) || ':' || Per_Cocuk, ' ') FROM PersonelBilgi"),
                 QString("real:2.5 integer:300 real:1.0e+20"));
        // The text "12,5" becomes the real 12.5 and "7" the integer 7; the long -1 stays -1.
        QCOMPARE(stored("SELECT group_concat(PUA_EKGELIR1 || '/' || typeof(PUA_EKGIDER1) || ':' || PUA_EKGIDER1, ' ') "
                        "FROM PersonelPuantaj"),
                 QString("70000/real:12.5 -1/integer:7"));
    }

    // A file that cannot be taken over whole is refused saying why, and
    // nothing changes: the Jet file stays byte for byte, nothing is added.
    void refusesWhatCannotBeTakenOverWhole_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("said");
        // Every row except the last starts from the same 600-month fixture and spoils it in a
        // different way.
        const QByteArray months = fx::personelWithMonths(600);
        const QList<int> dataPages = testing::jet::pagesOf(months, false);
        const QList<int> memoPages = testing::jet::pagesOf(months, true);
        // Half the size is rounded down to a whole page: a 1,000,000-byte file gives 500000 / 4096
        // = 122 pages, so 499712 bytes.
        QTest::newRow("cut to half") << int(core::dbPersonel) << months.left(months.size() / 2 / 4096 * 4096)
                                     << QStringList{"okunamadı"};
        // Zeroes the fourth and fifth data pages; the refusal must say how many month rows the
        // file records, which the reader could not all read.
        QTest::newRow("pages of zeros") << int(core::dbPersonel) << withPagesZeroed(months, dataPages.mid(3, 2))
                                        << QStringList{"okunamadı", "PersonelPuantaj tablosunda 600 satır kayıtlı"};
        // Zeroing the sixth memo page cuts a long text, and the refusal must name the table and
        // column it belongs to.
        QTest::newRow("a memo cut") << int(core::dbPersonel) << withPagesZeroed(months, {memoPages[5]})
                                    << QStringList{"okunamadı", "PersonelBilgi tablosunun Per_Gorev sütunundaki"};
        QTest::newRow("another program's file") << int(core::dbPersonel) << fx::addressBook()
                                                << QStringList{"bu programın tablolarından hiçbirini içermiyor"};
        // A duplicate code in a table where the program needs one row per code must be refused
        // with the table, the column and the repeated value.
        QTest::newRow("a code twice")
            << int(core::dbSabit) << fx::sabitWithCodeTwice()
            << QStringList{"GelirTanimlari tablosunun TanimKodu sütununda \"1\" değeri birden çok satırda var"};
    }
    // For each spoiled file, the refusal given beforehand and the failure of the take-over itself
    // must match, and neither may touch the folder.
    void refusesWhatCannotBeTakenOverWhole()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, said);
        Installation in;
        const QString path = core::dbPath(kind, 1);
        QVERIFY(writeFile(path, bytes));
        const QString folder = QFileInfo(path).absolutePath();
        const QStringList before = Installation::entries(folder);

        // Told beforehand in the same words, with nothing written.
        const QString diagnosed = core::jetTakeOverRefusal(path, kind);
        // `jetTakeOverRefusal` may only read; it must not add a lock or temporary file to the
        // folder.
        QCOMPARE(Installation::entries(folder), before);
        QString text;
        QCOMPARE(failureOf([&] { core::takeOverJetDatabase(path, kind); }, &text), int(core::ErrJetUnreadable));
        QCOMPARE(diagnosed, text);
        // Every refusal starts with the file's path and says the file was left as it is.
        QVERIFY2(text.startsWith(path + " dosyası ") && text.contains("bırakıldı"), qPrintable(text));
        for (const QString &words : said)
            QVERIFY2(text.contains(words), qPrintable(text));
        QCOMPARE(testing::fileContent(path), bytes);
        QCOMPARE(Installation::entries(folder), before);
        // The file is still found as a Jet database, so the program will offer the take-over
        // again.
        QCOMPARE(core::jetDatabasesOf({kind}, 1).size(), 1);
    }

    // A folder the program may not write to is named as such, not as a
    // take-over running elsewhere. Root writes anywhere, so then the
    // take-over runs in a child as nobody.
    void namesAFolderThatCannotBeWritten()
    {
        Installation in;
        const QString path = in.put(core::dbIl);
        const QString folder = QFileInfo(path).absolutePath();
        QProcess child;
        child.setProcessChannelMode(QProcess::SeparateChannels);
        // Root ignores permission bits, which is why the root case needs a different user to
        // produce the write failure.
        const bool root = ::geteuid() == 0;
        QString program = QStringLiteral(JET_TAKEOVER_CHILD);
        // rwx for the owner and r-x for group and others: enough for another user to reach and
        // read but not to write.
        const QFile::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                        | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        if (root) {
            // Walks from the database folder up to the test root, opening each folder on the way
            // so uid 65534 can reach the file.
            for (QString f = folder; f.startsWith(in.env.root()); f = QFileInfo(f).absolutePath())
                QFile::setPermissions(f, open);
            QFile::setPermissions(in.env.root(), open);
            // The build folder may lie where nobody cannot reach (a private
            // temporary folder): the child runs from the test's own folder.
            const QString copy = in.env.root() + QStringLiteral("/jet_takeover_child");
            // The copied child sits under the test root, which was just opened to all users.
            QVERIFY(QFile::copy(program, copy));
            QFile::setPermissions(copy, open);
            program = copy;
            // Runs in the child before the program starts; the group is set before the user
            // because after `setuid` the process may no longer change its group. Exit code 3 marks
            // that the switch failed.
            child.setChildProcessModifier([] {
                if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                    ::_exit(3);
            });
        } else {
            QFile::setPermissions(folder, open & ~(QFile::WriteOwner));
        }
        child.start(program, {path, QString::number(core::dbIl)});
        // Waits up to 120 seconds.
        QVERIFY(child.waitForFinished(120000));
        // Gives back write access so the test folder can be removed afterwards.
        if (!root)
            QFile::setPermissions(folder, open);
        const QString said = QString::fromUtf8(child.readAllStandardError());
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        if (root && child.exitCode() == 3)
            QSKIP("This machine has no user nobody (65534) to run the child as.");
        // Exit code 1 is the child's failure result; 3 was already taken for a missing user above.
        QCOMPARE(child.exitCode(), 1);
        QVERIFY2(said.contains(folder + " klasörüne yazılamıyor"), qPrintable(said));
        // The message must not suggest a take-over running elsewhere.
        QVERIFY2(!said.contains("başka bir bölümde"), qPrintable(said));
        QCOMPARE(testing::fileContent(path), fx::il());
    }

    // The file's folder on a disk full to the last byte, where not even the
    // take-over's lock fits: the take-over and the refusal told beforehand
    // both say that the disk is full and how much room the take-over needs
    // there (at least the template it copies); the file and its folder stay
    // as they were.
    void namesADiskFullToTheLastByte()
    {
        Installation in;
        const QString folder = QFileInfo(core::dbPath(core::dbPersonel, 1)).absolutePath();
        // Mounts a 1 MiB file system on the data folder; it needs root, so otherwise the test is
        // skipped.
        testing::SmallFileSystem disk(folder, "size=1m");
        if (!disk.isMounted())
            QSKIP("a small file system can be mounted by root only");
        const QString path = in.put(core::dbPersonel);
        QVERIFY(!path.isEmpty());
        // Fills the disk to the last byte after the Jet file is in place, so even the take-over's
        // lock cannot be created.
        QVERIFY(disk.fill(QStringLiteral("dolgu")));
        const QStringList before = Installation::entries(folder);

        // The check beforehand must already see the full disk and say the same thing the failed
        // take-over says.
        const QString told = core::jetTakeOverRefusal(path, core::dbPersonel);
        QString text;
        QCOMPARE(failureOf([&] { core::takeOverJetDatabase(path, core::dbPersonel); }, &text), int(platform::ErrDiskFull));
        QCOMPARE(told, text);
        const QString head = path + QStringLiteral(" dosyası bu programın biçimine aktarılamadı.\nDiskte yeterli boş yer "
                                                   "yok: \"")
                             + folder + QStringLiteral("\" klasörünün bulunduğu diskte gereken yer ");
        QVERIFY2(text.startsWith(head), qPrintable(text));
        // Takes the first word after the fixed text and drops its dots, so "1.234.567" becomes
        // 1234567 for the numeric check.
        const QString needed = text.mid(head.size()).section(QLatin1Char(' '), 0, 0).remove(QLatin1Char('.'));
        // The needed room must be at least the size of the personel template the take-over copies.
        QVERIFY2(needed.toLongLong() >= QFileInfo(core::mdqFolder() + QStringLiteral("/personel.mdq")).size(),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("kullanılabilir boş yer 0 bayt.")), qPrintable(text));
        QCOMPARE(testing::fileContent(path), fx::personel());
        // Neither the lock nor a partial copy may be left on the full disk.
        QCOMPARE(Installation::entries(folder), before);
    }

    // A take-over ended by a kill leaves the Jet file where it was and no
    // half-made file in its place; the next run takes it over whole.
    void killInTheMiddleLeavesTheJetFile()
    {
        Installation in;
        const QString path = in.put(core::dbPersonel);
        const QByteArray jetBytes = fx::personel();
        const QString folder = QFileInfo(path).absolutePath();

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With this set to 3 the child must end by a crash, which is checked below, so the
        // take-over is cut off after only a few rows.
        env.insert("PERSONEL_TAKEOVER_KILL_AFTER_ROWS", "3");
        // Turns off the address sanitizer's leak check in the child, so the exit status comes only
        // from how the take-over ended.
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        child.setProcessEnvironment(env);
        child.start(QStringLiteral(JET_TAKEOVER_CHILD), {path, QString::number(core::dbPersonel)});
        QVERIFY(child.waitForFinished(120000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        // The Jet file is still in place and unchanged after the crash.
        QCOMPARE(testing::fileContent(path), jetBytes);
        QVERIFY(platform::db::isJetFile(path));

        // Without the kill the same child takes it over.
        child.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        child.start(QStringLiteral(JET_TAKEOVER_CHILD), {path, QString::number(core::dbPersonel)});
        QVERIFY(child.waitForFinished(120000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(testing::fileContent(path + ".jet"), jetBytes);
        // Only the new file and its `.jet` copy are left; nothing from the killed run remains.
        QCOMPARE(Installation::entries(folder), (QStringList{"Personel.mdb", "Personel.mdb.jet"}));
        core::Database db = core::openDatabase(core::dbPersonel, 1);
        personnel::KartDegerleri kart;
        QVERIFY(personnel::kartOku(db, fx::kTcno, 3, kart));
        QCOMPARE(kart.txt[2], QStringLiteral("Şükrü"));
    }

    // A Jet file kept from an earlier take-over is never overwritten.
    void keepsAnEarlierJetFile()
    {
        Installation in;
        const QString path = in.put(core::dbIl);
        // A `.jet` copy with other contents is already in the folder before the take-over starts.
        in.program.write("IL.mdb.jet", "başka");
        const core::JetTakeOver done = core::takeOverJetDatabase(path, core::dbIl);
        // The kept name gets a ".1" before ".jet" when the plain name is taken.
        QCOMPARE(done.keptAs, path + ".1.jet");
        QCOMPARE(testing::fileContent(path + ".jet"), QByteArray("başka"));
        QCOMPARE(testing::fileContent(done.keptAs), fx::il());
    }

    // The restore of an archive of the earlier program takes its databases
    // over in the staging folder after the question; "Hayır" refuses the
    // restore with nothing changed.
    void restoresAnArchiveOfJetFiles_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Evet") << true;
        QTest::newRow("Hayır") << false;
    }
    // With "Evet" the restore takes the archived Jet database over and installs it; with "Hayır"
    // it must fail with the program's files exactly as they were.
    void restoresAnArchiveOfJetFiles()
    {
        QFETCH(bool, yes);
        Installation in;
        // Snapshotting the program's files after building the archive lets the "Hayır" case prove
        // nothing changed.
        const QString archive = jetArchive(in);
        QVERIFY(!archive.isEmpty());
        const QMap<QString, QByteArray> before = in.program.snapshot();

        QStringList asked;
        QString told;
        QStringList progressOf;
        // The first callback receives the Jet files found in the archive and answers the question;
        // the second receives the left-out notice; the third reports progress, recorded here only
        // when a file is finished.
        core::JetPrompts prompts{[&](const QStringList &paths) {
                                     asked = paths;
                                     return yes;
                                 },
                                 [&](const QString &text) { told = text; },
                                 [&](const QString &path, qint64 done, qint64 total) {
                                     if (done == total)
                                         progressOf << path;
                                 }};
        transfer::ZipHost zip(testing::ModelEnv::binDir());
        const transfer::ZipOutcome out = transfer::restoreBackup(zip, archive, in.env.appDir(), transfer::backupPassword(),
                                                                 transfer::defaultBackupPassword(), prompts);
        // The question names the file as it is stored in the archive, and it is asked in both
        // cases.
        QCOMPARE(asked, QStringList{"1/Personel.mdb"});
        // The staging folder is empty whether the restore went through or was refused.
        QCOMPARE(QDir(in.program.app("tmpydk")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        if (!yes) {
            QVERIFY(!out.ok);
            QVERIFY2(out.message.contains("aktarılmadı"), qPrintable(out.message));
            QCOMPARE(in.program.snapshot(), before);
            return;
        }
        QVERIFY2(out.ok, qPrintable(out.message));
        // The notice shown after the restore names the unknown column of the Personel fixture.
        QVERIFY(told.contains("PersonelBilgi.Per_EskiNot"));
        QCOMPARE(progressOf, QStringList{"1/Personel.mdb"}); // named as the archive names it
        QCOMPARE(testing::fileContent(in.program.app("data/1/Personel.mdb.jet")), fx::personel());
        core::Database db = core::openDatabase(core::dbPersonel, 1);
        personnel::KartDegerleri kart;
        QVERIFY(personnel::kartOku(db, fx::kTcno, 3, kart));
        QCOMPARE(kart.txt[3], QStringLiteral("Güneş"));
        QVERIFY(payroll::ayOku(db, {fx::kTcno, 2009, 3}).has_value());
    }

    // A restore killed midway through its take-over changes nothing; what
    // it extracted is gone after the next start, and the restore then
    // runs whole.
    void restoreKilledInTheTakeOverIsClearedAtTheNextStart()
    {
        Installation in;
        const QString archive = jetArchive(in);
        QVERIFY(!archive.isEmpty());
        const QMap<QString, QByteArray> before = in.program.snapshot();

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PERSONEL_TAKEOVER_KILL_AFTER_ROWS", "3");
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        child.setProcessEnvironment(env);
        // The child's error output goes straight to the test's own, so it shows up in the log.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // No file move to be killed at: the take-over ends it.
        child.start(QStringLiteral(RESTORE_CHILD), {testing::ModelEnv::binDir(), archive, "0"});
        // Waits up to 300 seconds, more than the take-over child because the restore also unpacks
        // the archive.
        QVERIFY(child.waitForFinished(300000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QCOMPARE(in.program.snapshot(), before);
        const QDir staging(in.program.app("tmpydk"));
        // The killed run leaves exactly one "geri-" folder in staging, and the program's files are
        // untouched.
        QCOMPARE(staging.entryList({"geri-*"}, QDir::Dirs).size(), 1);

        // Clears what a killed restore left in staging, as is done at the next start; the
        // installed files must stay as they were.
        core::removeAbandonedRestoreFolders(in.env.appDir());
        QCOMPARE(staging.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(in.program.snapshot(), before);

        transfer::ZipHost zip(testing::ModelEnv::binDir());
        const transfer::ZipOutcome out = transfer::restoreBackup(zip, archive, in.env.appDir(), transfer::backupPassword(),
                                                                 transfer::defaultBackupPassword());
        QVERIFY2(out.ok, qPrintable(out.message));
        // The restore from the same archive now runs whole and keeps the Jet file beside the new
        // database.
        QCOMPARE(testing::fileContent(in.program.app("data/1/Personel.mdb.jet")), fx::personel());
    }
};

PERSONEL_TEST(TestJetTakeOver);
#include "tst_jet_takeover.moc"

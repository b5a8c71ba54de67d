/*
 * Tests the import of DOS exports into institutions. The import runs in fixed steps: exports of
 * the listed firm files are collected from the DOS folder's cevir subfolder into a work folder, a
 * plan is built that lists the files to import and the refusals, and the files are then imported
 * in the order aktarimSirasi gives, each after its institution's data folder is made. The tests
 * check how base names map to institution numbers, what gets collected, and how institutions are
 * created or added to. They also check that a refused firm or a failure partway through a file
 * leaves Kurum.ini and the databases byte-for-byte as they were.
 */
#include "modelenv.h"
#include "testregistry.h"
#include "tests/transfer/dos_fixture.h"
#include "tests/transfer/program_fixture.h"

#include "transfer/model/dos_import.h"

#include "core/model/database.h"
#include "core/model/ini_store.h"
#include "core/model/institutions.h"
#include "platform/ini/ini_file.h"
#include "platform/error.h"

#include <QDir>
#include <QTest>

using core::Database;
using testing::crlfJoin;
using testing::crlfLines;

namespace {

// A program folder with institutions 1 and 2 and a copy of the DOS folder.
struct DosWorld {
    // The program folder is set up by the environment and the DOS fixture is copied under the
    // environment root, so each test can rename or rewrite exports without touching the fixture.
    explicit DosWorld(testing::ModelEnv &env) : program(env), dos(testing::copyDosFixture(env.root() + QStringLiteral("/dos")))
    {
    }
    // Path of an export inside the copied DOS folder's cevir subfolder.
    QString cevir(const QString &name) const { return dos + QStringLiteral("/cevir/") + name; }

    // Renames firm 3's firm file and exports to another base name.
    void renameFirm3(const QString &base) const
    {
        // Only the four export extensions are moved along with the firm file. QFile::rename
        // returns false for a missing source and the result is ignored, so an export the firm
        // lacks is simply skipped.
        QFile::rename(dos + QStringLiteral("/3.FIR"), dos + QLatin1Char('/') + base + QStringLiteral(".FIR"));
        for (const char *ext : {".FXT", ".SXT", ".PXT", ".TXT"})
            QFile::rename(cevir(QStringLiteral("3") + QLatin1String(ext)), cevir(base + QLatin1String(ext)));
    }

    // Collects, checks and imports as the run does; the plan.
    transfer::DosPlani run() const
    {
        // Firm files are listed by name, so the collection sees the same order on every run.
        const QStringList firms = QDir(dos).entryList({QStringLiteral("*.fir")}, QDir::Files, QDir::Name);
        const QString work = transfer::dosIsKlasoru();
        const QStringList names = transfer::dosDosyalariniTopla(firms, dos, work);
        transfer::DosPlani plan = transfer::dosPlaniHazirla(work, names);
        // The plan's own order is followed, and each file gets its institution's data folder
        // before it is imported; refused firms are not in the list at all.
        for (int i : transfer::aktarimSirasi(plan)) {
            transfer::DataKlasoruOlustur(plan.dosyalar[i].kurumNo);
            transfer::dosDosyasiniAktar(plan.dosyalar[i]);
        }
        // The plan is returned so tests can read the refusals in redler.
        return plan;
    }

    // Read as raw bytes so tests can compare before and after exactly.
    QByteArray kurumIni() const { return testing::readBytes(program.app(QStringLiteral("Kurum.ini"))); }
    QByteArray database(int n) const
    {
        return testing::readBytes(program.app(QStringLiteral("data/%1/Personel.mdb").arg(n)));
    }

    testing::ProgramFolder program;
    QString dos;
};

// Every [KURUMLAR] entry, deleted ones included.
QMap<QString, QString> kurumlar()
{
    // Keys are read one by one from the file core::KurumIniPath() names; a key whose value cannot
    // be read maps to an empty string rather than being dropped.
    QMap<QString, QString> entries;
    const QString file = core::KurumIniPath();
    for (const QString &key : platform::ini::keys(file, QStringLiteral("KURUMLAR")))
        entries.insert(key, platform::ini::readValue(file, QStringLiteral("KURUMLAR"), key).value_or(QString()));
    return entries;
}

// Opens the institution's personnel database anew on each call; the table name is pasted into the
// SQL, so only fixed names from the tests are passed.
int rows(int kurumNo, const QString &table)
{
    Database db = core::openDatabase(core::dbPersonel, kurumNo);
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

} // namespace

// Each test builds its own ModelEnv and DosWorld, so no file or database state carries over
// between rows or tests.
class TestDosImport : public QObject {
    Q_OBJECT
private slots:
    void institutionNumberOfABaseName_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<int>("number");
        // Only leading digits count: "003" gives 3, "12A" gives 12 and "A12" gives 0. "40000"
        // comes back unchanged, because the 32767 limit is checked later, when the plan is made.
        QTest::newRow("number") << "12" << 12;
        QTest::newRow("leading zeros") << "003" << 3;
        QTest::newRow("letters after the number") << "12A" << 12;
        QTest::newRow("letter first") << "A12" << 0;
        QTest::newRow("past 16 bits") << "40000" << 40000;
    }
    void institutionNumberOfABaseName()
    {
        QFETCH(QString, base);
        QFETCH(int, number);
        QCOMPARE(transfer::dosKurumNo(base), number);
    }

    // Only the exports of listed firm files are collected, after the work
    // folder is emptied.
    void collectionTakesTheListedFirmsExports()
    {
        testing::ModelEnv env;
        DosWorld world(env);
        const QString work = transfer::dosIsKlasoru();
        // A stale file is planted first, so the check of the folder's contents below shows that
        // collection empties the work folder.
        testing::writeBytes(work + QStringLiteral("/99.SXT"), "eski");
        const QStringList names = transfer::dosDosyalariniTopla({QStringLiteral("3.FIR"), QStringLiteral("12.fir")},
                                                                world.dos, work);
        QStringList sorted = names;
        sorted.sort(Qt::CaseInsensitive);
        // Names keep the case they have in cevir. Firm 12 has no .txt export, so three of its
        // files and four of firm 3's are collected.
        QCOMPARE(sorted, QStringList({"12.fxt", "12.pxt", "12.sxt", "3.FXT", "3.PXT", "3.SXT", "3.TXT"}));
        QStringList inFolder = QDir(work).entryList(QDir::Files);
        inFolder.sort(Qt::CaseInsensitive);
        QCOMPARE(inFolder, sorted);
        // The collected file must equal its source in cevir byte for byte.
        QCOMPARE(testing::readBytes(work + QStringLiteral("/3.SXT")), testing::readBytes(world.cevir(QStringLiteral("3.SXT"))));
    }

    // Nothing to import (no cevir folder, or only a file of no kind the run
    // imports) is told apart from a failure, and the work folder stays.
    void collectionWithNothingToImportFails_data()
    {
        QTest::addColumn<bool>("cevir");
        // Either the cevir folder is gone entirely, or only 3.TXT is left; 3.TXT alone still
        // counts as nothing to import, although it is collected alongside other exports.
        QTest::newRow("no cevir folder") << false;
        QTest::newRow("only 3.TXT") << true;
    }
    void collectionWithNothingToImportFails()
    {
        QFETCH(bool, cevir);
        testing::ModelEnv env;
        DosWorld world(env);
        QDir folder(world.dos + QStringLiteral("/cevir"));
        if (cevir) {
            for (const QString &name : folder.entryList(QDir::Files))
                if (name != QLatin1String("3.TXT"))
                    folder.remove(name);
        } else {
            folder.removeRecursively();
        }
        const QString work = transfer::dosIsKlasoru();
        testing::writeBytes(work + QStringLiteral("/99.SXT"), "eski");
        QVERIFY_THROWS_EXCEPTION(transfer::DosDosyasiYok,
                                 transfer::dosDosyalariniTopla({QStringLiteral("3.FIR")}, world.dos, work));
        // Unlike a successful collection, the throw leaves the stale file in the work folder.
        QCOMPARE(QDir(work).entryList(QDir::Files), QStringList{"99.SXT"});
    }

    // Both firms become institutions in one run; the active institution stays.
    void runMakesTheInstitutions()
    {
        testing::ModelEnv env;
        DosWorld world(env);
        // The active institution is set before the run so the check below shows the import does
        // not switch it.
        core::data().AktifKurumNo = 1;
        const transfer::DosPlani plan = world.run();
        QVERIFY2(plan.redler.isEmpty(), qPrintable(plan.redler.join('\n')));
        QCOMPARE(core::KurumAdiOku(QStringLiteral("3")), QStringLiteral("YILMAZ TEKSTİL SAN. VE TİC. LTD. ŞTİ."));
        QCOMPARE(core::KurumAdiOku(QStringLiteral("12")), QStringLiteral("DEMİR BAKKALİYESİ"));
        // The row counts come from the fixture exports: three register cards and four timesheet
        // rows for firm 3, two and one for firm 12.
        QCOMPARE(rows(3, QStringLiteral("PersonelBilgi")), 3);
        QCOMPARE(rows(3, QStringLiteral("PersonelPuantaj")), 4);
        QCOMPARE(rows(12, QStringLiteral("PersonelBilgi")), 2);
        QCOMPARE(rows(12, QStringLiteral("PersonelPuantaj")), 1);
        QCOMPARE(core::data().AktifKurumNo, qint16(1));
        // Institution 7 must not come from anything in the DOS folder: no data folder is made and
        // no name is written for it.
        QVERIFY(!QFileInfo::exists(world.program.app(QStringLiteral("data/7"))));
        QCOMPARE(core::KurumAdiOku(QStringLiteral("7")), QString());
    }

    // An existing institution keeps its data and gets the imported name and
    // employer columns.
    void existingInstitutionIsAddedTo()
    {
        testing::ModelEnv env;
        DosWorld world(env);
        {
            // The block ends the database handle's lifetime before the import opens the same
            // database.
            Database db = core::openDatabase(core::dbPersonel, 2);
            db.execute(QStringLiteral("INSERT INTO PersonelBilgi (Per_Tcno, Per_Ad) VALUES ('44444444444', 'ESKI')"));
            db.execute(QStringLiteral("UPDATE Firma SET isyeriAdi = 'ESKI', analikSigortasi = 11"));
        }
        // Firm 3's exports now carry base name 2, so they import into the existing institution 2.
        world.renameFirm3(QStringLiteral("2"));
        QVERIFY(world.run().redler.isEmpty());
        QCOMPARE(core::KurumAdiOku(QStringLiteral("2")), QStringLiteral("YILMAZ TEKSTİL SAN. VE TİC. LTD. ŞTİ."));
        QCOMPARE(core::KurumAdiOku(QStringLiteral("1")), QStringLiteral("Birinci Ltd"));
        Database db = core::openDatabase(core::dbPersonel, 2);
        QCOMPARE(db.scalar(QStringLiteral("SELECT isyeriAdi FROM Firma")).toString(), QStringLiteral("YILMAZ TEKSTİL"));
        // isyeriAdi is replaced by the import, but analikSigortasi keeps the 11 set above, so the
        // import replaces only some employer columns.
        QCOMPARE(db.scalar(QStringLiteral("SELECT analikSigortasi FROM Firma")).toDouble(), 11.0);
        // The three imported cards plus the one inserted above give four rows, and the old row
        // keeps its name.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM PersonelBilgi")).toInt(), 4);
        QCOMPARE(db.scalar(QStringLiteral("SELECT Per_Ad FROM PersonelBilgi WHERE Per_Tcno = '44444444444'")).toString(),
                 QStringLiteral("ESKI"));
    }

    // A firm without a firm record adds to a listed institution.
    void firmWithoutFirmRecordAddsToAListedInstitution()
    {
        testing::ModelEnv env;
        DosWorld world(env);
        world.renameFirm3(QStringLiteral("2"));
        // Without the firm record the institution name cannot come from the import, so institution
        // 2 keeps its Kurum.ini name while the timesheets are still added.
        QFile::remove(world.cevir(QStringLiteral("2.FXT")));
        QVERIFY(world.run().redler.isEmpty());
        QCOMPARE(core::KurumAdiOku(QStringLiteral("2")), QStringLiteral("Ikinci Ltd"));
        QCOMPARE(rows(2, QStringLiteral("PersonelPuantaj")), 4);
    }

    // A firm with anything wrong is refused whole, named in the message, and
    // leaves the institution's database and Kurum.ini as they were; the other
    // firm is imported.
    void refusedFirmLeavesEverythingAsItWas_data()
    {
        QTest::addColumn<QString>("base");   // firm 3's files are renamed to it
        QTest::addColumn<QString>("file");   // the export changed, "" for none
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("refusal"); // the line naming the bad file
        // The fixture exports are split into CRLF lines so single lines can be edited and joined
        // back.
        const QList<QByteArray> sxt = crlfLines(testing::dosExport(QStringLiteral("3.SXT")));
        const QList<QByteArray> pxt = crlfLines(testing::dosExport(QStringLiteral("3.PXT")));
        QList<QByteArray> shortLine = sxt;
        // Keeping only the first 31 fields of the third line puts it under the minimum of 49.
        shortLine[2] = testing::firstFields(shortLine[2], 31);
        QTest::newRow("empty firm record") << "2" << "2.FXT" << QByteArray() << "2.FXT: dosya boş.";
        QTest::newRow("short register line")
            << "2" << "2.SXT" << crlfJoin(shortLine) << "2.SXT, 3. satır: en az 49 alan olmalı, 31 alan var.";
        QList<QByteArray> wideLine = sxt;
        // Appending five separators to the second line raises its field count from 49 to 54, over
        // the maximum of 50.
        wideLine[1] += QByteArray(5, '@');
        QTest::newRow("register line with more fields than the format has")
            << "2" << "2.SXT" << crlfJoin(wideLine) << "2.SXT, 2. satır: en çok 50 alan olabilir, 54 alan var.";
        QList<QByteArray> nulLine = sxt;
        // The NUL is passed with an explicit length so it is kept inside the byte array instead of
        // ending the string.
        nulLine[0].replace("YILMAZ", QByteArray("YIL\0MAZ", 7));
        QTest::newRow("register line with a NUL byte")
            << "2" << "2.SXT" << crlfJoin(nulLine) << "2.SXT, 1. satır: 48 numaralı alanda NUL (0) karakteri var.";
        QList<QByteArray> letterInNumber = sxt;
        QList<QByteArray> line3 = letterInNumber[2].split('@');
        // Index 47 is the line's 48th field; the new value is eleven characters with a letter
        // last, and the refusal reports its eleventh position.
        line3[47] = "2345678901X";
        letterInNumber[2] = line3.join('@');
        QTest::newRow("register card the personnel card refuses")
            << "2" << "2.SXT" << crlfJoin(letterInNumber)
            << "2.SXT, 3. satır: T.C. Kimlik numarası yalnızca rakamlardan oluşur; 11. hanede \"X\" var.";
        QTest::newRow("timesheets cut short") << "2" << "2.PXT" << crlfJoin(pxt.mid(0, 26))
                                              << "2.PXT, 25. satır: kayıt eksik, satır sayısı (26) 4'ün katı değil.";
        QTest::newRow("blank firm name") << "2" << "2.FXT" << QByteArray(" @ @ ") + QByteArray(32, '@') + "\r\n"
                                         << "2.FXT, 1. satır: firma adı boş ya da \"[\", \"]\" veya \"=\" içeriyor.";
        QTest::newRow("bracket in the firm name")
            << "2" << "2.FXT" << QByteArray("A@B@YENI [A] LTD") + QByteArray(32, '@') + "\r\n"
            << "2.FXT, 1. satır: firma adı boş ya da \"[\", \"]\" veya \"=\" içeriyor.";
        // An empty file column means no export is rewritten; the refusal comes from the base name
        // alone.
        QTest::newRow("base name without a number") << "X3" << "" << QByteArray()
                                                    << "X3.FXT: dosya adı bir kurum numarası ile başlamıyor.";
        QTest::newRow("number past 32767") << "40000" << "" << QByteArray()
                                           << "40000.FXT: kurum numarası 40000 olamaz, en büyük kurum numarası 32767.";
        // "-" asks for the file to be deleted rather than rewritten; base 3 is not one of the
        // world's institutions 1 and 2.
        QTest::newRow("no firm record, no such institution")
            << "3" << "3.FXT" << QByteArray("-") << "3.PXT: firma kaydı (FXT) yok ve 3 numaralı kurum tanımlı değil.";
    }
    void refusedFirmLeavesEverythingAsItWas()
    {
        QFETCH(QString, base);
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, refusal);
        testing::ModelEnv env;
        DosWorld world(env);
        world.renameFirm3(base);
        if (bytes == "-")
            QFile::remove(world.cevir(file));
        else if (!file.isEmpty())
            testing::writeBytes(world.cevir(file), bytes);
        // State is captured after the edits but before the run, so only the run's own effects are
        // compared.
        const QMap<QString, QString> entriesBefore = kurumlar();
        const QByteArray db2 = world.database(2);
        const QStringList dataBefore = QDir(world.program.app(QStringLiteral("data"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);

        const transfer::DosPlani plan = world.run();
        QVERIFY2(plan.redler.contains(refusal), qPrintable(plan.redler.join('\n')));
        // Every refusal line must name a file of the edited firm, so firm 12 produced none.
        for (const QString &line : plan.redler)
            QVERIFY2(line.startsWith(base + QLatin1Char('.')), qPrintable(line));
        QVERIFY(transfer::redMetni(plan).contains(refusal));

        // Firm 12 is in; nothing else changed.
        QCOMPARE(rows(12, QStringLiteral("PersonelPuantaj")), 1);
        QStringList dataAfter = QDir(world.program.app(QStringLiteral("data"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // Firm 12's data folder may be new and is dropped from the list; any other new folder,
        // such as one for a refused base, fails the comparison.
        dataAfter.removeOne(QStringLiteral("12"));
        QCOMPARE(dataAfter, dataBefore);
        QCOMPARE(world.database(2), db2);
        QMap<QString, QString> entries = kurumlar();
        QCOMPARE(entries.take(QStringLiteral("12")), QStringLiteral("DEMİR BAKKALİYESİ"));
        // After firm 12's entry is taken out, Kurum.ini must hold exactly the entries it had
        // before, deleted ones included.
        QCOMPARE(entries, entriesBefore);
    }

    // A failure inside a file rolls the whole file back.
    void failureInsideAFileRollsItBack_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("setUp");
        // The setUp statement runs on institution 2's database before planning, so the plan still
        // has no refusals and the file fails only while it is imported.
        QTest::newRow("register: placeholder past 11 digits")
            << "2.SXT" << "INSERT INTO PersonelBilgi (Per_Tcno) VALUES ('99999999999')";
        QTest::newRow("firm record: no employer row") << "2.FXT" << "DELETE FROM Firma";
    }
    void failureInsideAFileRollsItBack()
    {
        QFETCH(QString, file);
        QFETCH(QString, setUp);
        testing::ModelEnv env;
        DosWorld world(env);
        world.renameFirm3(QStringLiteral("2"));
        // The temporary handle is used for this single statement only.
        core::openDatabase(core::dbPersonel, 2).execute(setUp);
        const QString work = transfer::dosIsKlasoru();
        const QStringList names = transfer::dosDosyalariniTopla({QStringLiteral("2.FIR")}, world.dos, work);
        const transfer::DosPlani plan = transfer::dosPlaniHazirla(work, names);
        QVERIFY(plan.redler.isEmpty());
        const QByteArray ini = world.kurumIni();
        const QByteArray db2 = world.database(2);
        const auto it = std::find_if(plan.dosyalar.cbegin(), plan.dosyalar.cend(),
                                     [&](const transfer::DosDosyasi &d) { return d.ad == file; });
        QVERIFY(it != plan.dosyalar.cend());
        QVERIFY_THROWS_EXCEPTION(platform::Error, transfer::dosDosyasiniAktar(*it));
        // A throw partway through the file must leave the database and Kurum.ini exactly as they
        // were.
        QCOMPARE(world.database(2), db2);
        QCOMPARE(world.kurumIni(), ini);
    }
};

PERSONEL_TEST(TestDosImport);
#include "tst_dos_import.moc"

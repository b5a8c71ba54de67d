/*
 * Tests the institution list kept in the KURUMLAR section of Kurum.ini, covering listing, number
 * choice, adding, name checks and the per-line warnings shown to the clerk. InstitutionReset
 * clears the startup, data and institution values and points AppDir at the test's folder, then
 * clears them again when it goes out of scope, so one test's cached values never reach the next.
 * Most tests write a Kurum.ini, call a core function such as KurumListesi, SonrakiKurumNo,
 * YeniKurumNo or KurumEkle, and compare lists as one string through listed. The shared
 * takenOrNamed helper runs two data tables, each checking which lines are listed, which line
 * numbers are warned about, and the text of one warning.
 */
#include "modelenv.h"
#include "testregistry.h"
#include "mount_fixture.h"

#include "core/model/database.h"
#include "core/model/institutions.h"
#include "core/model/startup_values.h"
#include "core/model/version_check.h"
#include "platform/error.h"
#include "platform/ini/ini_file.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <algorithm>

namespace {
struct InstitutionReset {
    // Declared after the ModelEnv in each test, so by language rules it is destroyed first, while
    // the env's folder still exists.
    explicit InstitutionReset(const testing::ModelEnv &env)
    {
        core::resetStartupValues();
        core::resetDataValues();
        core::resetInstitutionValues();
        // AppDir is what later calls resolve Kurum.ini and data/N folders against, as the paths
        // asserted in these tests show.
        core::startup().AppDir = env.appDir();
    }
    ~InstitutionReset()
    {
        core::resetInstitutionValues();
        core::resetDataValues();
        core::resetStartupValues();
    }
};

// Renders a list as No:Ad pairs joined by commas; for example entries {1, A} and {3, C} give
// "1:A,3:C", and an empty list gives an empty string, so whole lists compare as one string.
QString listed(const QVector<core::Kurum> &list)
{
    QStringList parts;
    for (const core::Kurum &k : list)
        parts << QString::number(k.No) + ':' + k.Ad;
    return parts.join(',');
}
// Each row: the file, the list it gives, the lines named and one of them
// as told.
void takenOrNamed()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, expected);
    QFETCH(QList<int>, named);
    QFETCH(QString, told);
    testing::ModelEnv env;
    InstitutionReset reset(env);
    env.writeFile("app/Kurum.ini", ini);
    QStringList uyarilar;
    // Warnings come back through the out-parameter from the same call that builds the list.
    const QVector<core::Kurum> list = core::KurumListesi(&uyarilar);
    QCOMPARE(listed(list), expected);
    QList<int> numbers;
    for (const QString &u : uyarilar) {
        QVERIFY2(u.startsWith(QStringLiteral("Satır ")), qPrintable(u));
        // Each warning must start with the six-character "Satır " prefix. The number up to the
        // first colon is collected, so "Satır 12: x" gives 12. The collected numbers must equal
        // named, in order.
        numbers << u.mid(6, u.indexOf(QLatin1Char(':')) - 6).toInt();
    }
    QCOMPARE(numbers, named);
    if (!told.isEmpty())
        QVERIFY2(uyarilar.join('\n').contains(told), qPrintable(uyarilar.join('\n')));
    // The main window's name is the list's, and no name of a line the
    // list does not take.
    for (int n = 1; n <= 10; ++n) {
        // Looks up number n in the returned list. A miss expects KurumAdiOku to give an empty
        // name; for example, the row with 1=A=B expects no name for 1 even though the file holds
        // that line.
        const auto k = std::find_if(list.cbegin(), list.cend(), [n](const core::Kurum &k) { return k.No == n; });
        QCOMPARE(core::KurumAdiOku(QString::number(n)), k == list.cend() ? QString() : k->Ad);
    }
}
} // namespace

// Each X_data slot adds Qt test columns and rows, and QFETCH in the matching X slot reads the
// current row.
class TestInstitutions : public QObject {
    Q_OBJECT
private slots:
    void allNamedInstitutionsInNumberOrder_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("expected");
        // With no file the list is empty. Deleted (empty) and blank names are left out without
        // renumbering, and numbers sort by value, so 10 comes after 2.
        QTest::newRow("no file") << QByteArray() << "";
        QTest::newRow("plain") << QByteArray("[KURUMLAR]\n1=A\n2=B\n") << "1:A,2:B";
        QTest::newRow("deleted one leaves no gap") << QByteArray("[KURUMLAR]\n1=A\n2=\n3=C\n") << "1:A,3:C";
        QTest::newRow("blank name") << QByteArray("[KURUMLAR]\n1=   \n2=B\n") << "2:B";
        QTest::newRow("number order") << QByteArray("[KURUMLAR]\n10=J\n2=B\n1=A\n") << "1:A,2:B,10:J";
        // Only positive decimal keys in range are taken: x, 0, -1, 3a and 40000 are all dropped
        // here, leaving 1:A.
        QTest::newRow("key not a number")
            << QByteArray("[KURUMLAR]\nx=X\n0=Z\n-1=M\n3a=Q\n40000=O\n1=A\n") << "1:A";
        // Only the line whose name holds a bracket is dropped; lines after it are still listed.
        QTest::newRow("name with bracket passed over, the list goes on") << QByteArray("[KURUMLAR]\n1=A[x\n2=B\n")
                                                                         << "2:B";
        // Blanks around both the key and the name are trimmed.
        QTest::newRow("blanks around key and name") << QByteArray("[KURUMLAR]\n 4 =  Dört  \n") << "4:Dört";
        // Numbered keys under other sections, such as 2=B here, do not join the list.
        QTest::newRow("other sections") << QByteArray("[AKTİF]\nKurum=1\n[KURUMLAR]\n1=A\n[TOVRA]\nYOL=/srv/t\n[MERLA]\n2=B\n")
                                        << "1:A";
        // By contrast, numbered lines under a header the program never writes still count as list
        // entries.
        QTest::newRow("a header the program does not write inside the list")
            << QByteArray("[AKTİF]\nKurum=1\n[KURUMLAR]\n1=A\n[X]\n2=B\n") << "1:A,2:B";
        // Bytes that are not UTF-8 are read in the encoding the row names, so the name still
        // lists.
        QTest::newRow("Windows-1254 file") << QByteArray("[KURUMLAR]\n1=\xDE\xFD\x72\x6B\x65t\n") << "1:Şırket";
    }
    void allNamedInstitutionsInNumberOrder()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, expected);
        testing::ModelEnv env;
        InstitutionReset reset(env);
        // Rows with an empty byte array write no file at all.
        if (!ini.isEmpty())
            env.writeFile("app/Kurum.ini", ini);
        QCOMPARE(listed(core::KurumListesi()), expected);
    }

    void nextNumber_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("scanned");
        // The expected value is one above the highest number key in KURUMLAR, or 1 when there is
        // none. Deleted entries still count, so 2= before 3=C gives 4 and a lone 5= gives 6. Keys
        // that are no institution number, such as 99999 or a path, do not raise it.
        QTest::newRow("no file") << QByteArray() << 1;
        QTest::newRow("no section") << QByteArray("[AKTİF]\nKurum=1\n") << 1;
        QTest::newRow("empty section") << QByteArray("[KURUMLAR]\n[AKTİF]\nKurum=1\n") << 1;
        QTest::newRow("last section") << QByteArray("[KURUMLAR]\n1=A\n2=B\n") << 3;
        QTest::newRow("section followed") << QByteArray("[KURUMLAR]\n1=A\n2=B\n[AKTİF]\nKurum=1\n") << 3;
        QTest::newRow("deleted counts") << QByteArray("[KURUMLAR]\n1=A\n2=\n3=C\n") << 4;
        QTest::newRow("deleted last counts") << QByteArray("[KURUMLAR]\n1=A\n5=\n") << 6;
        QTest::newRow("line without sign skipped") << QByteArray("[KURUMLAR]\n1=A\nbozuk\n2=B\n") << 3;
        QTest::newRow("blank lines") << QByteArray("\n[KURUMLAR]\n\n1=A\n\n7=B\n") << 8;
        QTest::newRow("keys that are no institution number")
            << QByteArray("[KURUMLAR]\n99999=X\n-1=Y\n../../etc=Z\n3a=Q\n3=C\n") << 4;
    }
    void nextNumber()
    {
        QFETCH(QByteArray, ini);
        QFETCH(int, scanned);
        testing::ModelEnv env;
        InstitutionReset reset(env);
        if (!ini.isEmpty())
            env.writeFile("app/Kurum.ini", ini);
        QCOMPARE(core::SonrakiKurumNo(), scanned);
        // Both functions agree when no data folders exist.
        QCOMPARE(core::YeniKurumNo(), scanned);
    }

    void newNumberIsNeverOneInUse()
    {
        testing::ModelEnv env;
        InstitutionReset reset(env);
        // A number whose line is passed over is still taken.
        env.writeFile("app/Kurum.ini", "[KURUMLAR]\n1=A\n3=C[x\n[AKTİF]\nKurum=1\n[KURUMLAR]\n2=B\n");
        QCOMPARE(core::SonrakiKurumNo(), 4);
        QCOMPARE(core::YeniKurumNo(), 4);
        // A data folder left without an entry is not handed out again.
        QVERIFY(QDir().mkpath(env.appDir() + "/data/4"));
        QVERIFY(QDir().mkpath(env.appDir() + "/data/5"));
        // YeniKurumNo also steps past numbers whose data/N folder exists: with 4 and 5 present it
        // returns 6.
        QCOMPARE(core::YeniKurumNo(), 6);
    }

    void addingTakesTheNumberAtThatMoment()
    {
        testing::ModelEnv env;
        InstitutionReset reset(env);
        // KurumEkle returns the number it wrote and trims the name. It reads the file at the
        // moment of the call, so the entry 2 written directly in between pushes the next add to 3.
        QCOMPARE(core::KurumEkle("İlk Kurum"), 1);
        // Another copy wrote entry 2 in the meantime.
        platform::ini::writeValue(env.appDir() + "/Kurum.ini", "KURUMLAR", "2", "Öteki");
        QCOMPARE(core::KurumEkle("  Üçüncü  "), 3);
        QCOMPARE(listed(core::KurumListesi()), QStringLiteral("1:İlk Kurum,2:Öteki,3:Üçüncü"));
        // No .lock file may remain beside Kurum.ini after adding.
        QVERIFY(!QFile::exists(env.appDir() + "/Kurum.ini.lock"));
    }

    void addingRefusesANameThatBreaksTheFile()
    {
        testing::ModelEnv env;
        InstitutionReset reset(env);
        const QByteArray before("[KURUMLAR]\r\n1=Bir\r\n");
        env.writeFile("app/Kurum.ini", before);
        // A name holding CRLF and a header line would start a new section, so KurumEkle must throw
        // and leave the file's bytes untouched.
        QVERIFY_THROWS_EXCEPTION(platform::Error, core::KurumEkle("Sahte\r\n[AKTİF]\r\nKurum=2"));
        QFile f(env.appDir() + "/Kurum.ini");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    // On a full disk, whether nothing or only part of the list can be
    // written, the clerk is told that the disk is full, no number is handed
    // out and every institution stays listed.
    void addingOnAFullDisk_data()
    {
        // leave is the free space in bytes the filler keeps, and count sets how many entries the
        // list has. 400 entries make the file larger than 4096 bytes, which the size check below
        // ensures, so at most part of the new file could fit.
        QTest::addColumn<int>("leave");
        QTest::addColumn<int>("count");
        QTest::newRow("no room at all") << 0 << 12;
        QTest::newRow("room for part of the list") << 4096 << 400;
    }
    void addingOnAFullDisk()
    {
        QFETCH(int, leave);
        QFETCH(int, count);
        testing::ModelEnv env;
        testing::SmallFileSystem disk(env.appDir(), "size=128k");
        if (!disk.isMounted())
            QSKIP("a small file system cannot be mounted here");
        InstitutionReset reset(env);
        QByteArray before("[KURUMLAR]\r\n");
        for (int n = 1; n <= count; ++n)
            before += QByteArray::number(n) + "=Kurum " + QByteArray::number(n) + "\r\n";
        env.writeFile("app/Kurum.ini", before);
        // Ensures the existing file alone is bigger than the room left, so the rewrite cannot fit.
        QVERIFY(before.size() > leave);
        QVERIFY(disk.fill(QStringLiteral("dolgu"), leave));
        try {
            core::KurumEkle(QStringLiteral("On Üçüncü"));
            QFAIL("added on a full disk");
        } catch (const platform::Error &e) {
            QVERIFY2(e.description().contains(QStringLiteral("Diskte yeterli boş yer yok")), qPrintable(e.description()));
            // The message must also name the folder.
            QVERIFY(e.description().contains(env.appDir()));
        }
        QFile f(env.appDir() + "/Kurum.ini");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        QCOMPARE(core::KurumListesi().size(), count);
        // Only the filler and Kurum.ini may remain, so no temporary or lock file is left in the
        // folder.
        QCOMPARE(QDir(env.appDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 (QStringList{QStringLiteral("dolgu"), QStringLiteral("Kurum.ini")}));
    }

    // Only data subfolders whose names are institution numbers as the program writes them, and
    // which hold personel.mdb in any letter case, are returned. They are sorted by value, so 2
    // comes before 10. Folder 3 has no database, yedek is no number, and 04 has a leading zero.
    void dataFoldersWithADatabase()
    {
        testing::ModelEnv env;
        InstitutionReset reset(env);
        QCOMPARE(core::KurumDataKlasorleri(), QStringList());
        env.writeFile("app/data/10/personel.mdb", "x");
        env.writeFile("app/data/2/PERSONEL.MDB", "x");
        env.writeFile("app/data/3/not.txt", "x");       // no database
        env.writeFile("app/data/yedek/personel.mdb", "x"); // not an institution number
        env.writeFile("app/data/04/personel.mdb", "x");  // not a folder the program names
        QCOMPARE(core::KurumDataKlasorleri(), (QStringList{env.appDir() + "/data/2", env.appDir() + "/data/10"}));
    }

    // Each line the program never writes is named once, with its number and
    // its text, and passed over; every other institution is listed, and
    // read by the settings store as the list shows it.
    void everyLineTakenOrNamed_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("expected");    // KurumListesi
        QTest::addColumn<QList<int>>("named");    // the line numbers named
        QTest::addColumn<QString>("told");        // one of the named lines, as told
        // A name typed with quotes keeps them.
        QTest::newRow("taken as written")
            << QByteArray("[KURUMLAR]\r\n1=Bir\r\n2=\r\n 3 = Üç \r\n4=\"Dört\"\r\n5='Beş'\r\n[AKTİF]\r\nKurum=3\r\n"
                          "[MERLA]\r\nYOL=/srv/merla\r\nKURUM=12-ÖRNEK\r\n[TOVRA]\r\nYOL=/srv/yok\r\n")
            << "1:Bir,3:Üç,4:\"Dört\",5:'Beş'" << QList<int>{} << "";
        // Every section the program writes ends the list, numbered keys and all.
        QTest::newRow("the program's own sections")
            << QByteArray("[KURUMLAR]\n1=Bir\n[YENIALANEKLE1]\nGUN2=14.03.2024\n[teblig]\nchkteblig=1\n29871=5000\n"
                          "[SENDIKA]\nVERGI=1\n[BILDIRGE]\nYIL=2024\n[vKONTROL]\nBUGUN=14.03.2024\n[vErsiyonOLD]\nV=NEW\n"
                          "[beniOku]\n2.0=OK\n")
            << "1:Bir" << QList<int>{} << "";
        // An unknown header inside the list is named once, and the lines below it stay listed.
        QTest::newRow("section header inside the list")
            << QByteArray("[KURUMLAR]\n1=Bir\n2=İki\n[Merkez Subeler]\n4=Dört\n7=Yedi\n8=Sekiz\n[AKTİF]\nKurum=7\n")
            << "1:Bir,2:İki,4:Dört,7:Yedi,8:Sekiz" << QList<int>{4}
            << "Satır 4: [Merkez Subeler] (programın yazmadığı bir bölüm başlığı; altındaki satırlar kurum listesinden "
               "okundu)";
        // [3]=Üç reads as a header line, so it is named that way and the list goes on past it.
        QTest::newRow("number in brackets")
            << QByteArray("[KURUMLAR]\n1=Bir\n2=İki\n[3]=Üç\n4=Dört\n7=Yedi\n") << "1:Bir,2:İki,4:Dört,7:Yedi"
            << QList<int>{4} << "Satır 4: [3]=Üç (programın yazmadığı bir bölüm başlığı";
        // Header names must match exactly, so the extra zero makes this an unknown header, and
        // 2=İki below it still lists.
        QTest::newRow("an upgrade date's section spelt otherwise")
            << QByteArray("[KURUMLAR]\n1=Bir\n[YENIALANEKLE01]\n2=İki\n") << "1:Bir,2:İki" << QList<int>{3}
            << "Satır 3: [YENIALANEKLE01] (";
        // Outside the list, only the unknown header is named, and the lines under it are not read.
        QTest::newRow("a header the program does not write, outside the list")
            << QByteArray("[AKTİF]\nKurum=1\n[Notlar]\n5=Beş\n[KURUMLAR]\n1=Bir\n") << "1:Bir" << QList<int>{3}
            << "Satır 3: [Notlar] (programın yazmadığı bir bölüm başlığı; altındaki satırlar okunmadı)";
        QTest::newRow("stray word") << QByteArray("[KURUMLAR]\n1=Bir\nbozuk\n2=İki\n") << "1:Bir,2:İki"
                                    << QList<int>{3} << "Satır 3: bozuk (\"=\" işareti yok)";
        // A comment line is named too.
        QTest::newRow("comment first") << QByteArray("[KURUMLAR]\n; kurumlar\n1=Bir\n2=İki\n") << "1:Bir,2:İki"
                                       << QList<int>{2} << "Satır 2: ; kurumlar (";
        // ;1=Eski does not claim number 1, so the later 1=Bir is listed.
        QTest::newRow("comment holding a sign") << QByteArray("[KURUMLAR]\n;1=Eski\n1=Bir\n") << "1:Bir"
                                                << QList<int>{2} << "Satır 2: ;1=Eski (kurum numarası";
        QTest::newRow("bracket in a name")
            << QByteArray("[KURUMLAR]\n1=Bir\n3=Kurum [Merkez]\n4=Dört\n5=Beş\n") << "1:Bir,4:Dört,5:Beş"
            << QList<int>{3} << "Satır 3: 3=Kurum [Merkez] (";
        // A second = makes the whole line invalid, so number 1 goes unlisted.
        QTest::newRow("equals in a name") << QByteArray("[KURUMLAR]\n1=A=B\n2=İki\n") << "2:İki" << QList<int>{2}
                                          << "Satır 2: 1=A=B (";
        // The first line for a number wins. Each later one, including 0001, which reads as 1, is
        // named with the line of the first.
        QTest::newRow("same number again")
            << QByteArray("[KURUMLAR]\n1=Bir\n1=Bir Tekrar\n0001=Bir Sıfırlı\n2=İki\n") << "1:Bir,2:İki"
            << QList<int>{3, 4} << "Satır 4: 0001=Bir Sıfırlı (1 numaralı kurum 2. satırda da var; ilki alındı)";
        // A deletion still claims its number, so a later 2=İki is named and 2 is not listed.
        QTest::newRow("deleted, then named again") << QByteArray("[KURUMLAR]\n2=\n2=İki\n") << "" << QList<int>{3}
                                                   << "Satır 3: 2=İki (";
        // 01 is refused rather than read as 1.
        QTest::newRow("leading zeros alone") << QByteArray("[KURUMLAR]\n01=Bir\n2=İki\n") << "2:İki" << QList<int>{2}
                                             << "Satır 2: 01=Bir (kurum numarası başında sıfır olmadan yazılmalı)";
        // A blank-only name is named, while an empty one (3=) is a deletion and is not named.
        QTest::newRow("blank name") << QByteArray("[KURUMLAR]\n1=   \n2=İki\n3=\n") << "2:İki" << QList<int>{2}
                                    << "Satır 2: 1= (";
        // A tab or any other control character refuses the line. The warning shows the tab as the
        // U+2409 symbol, so the text stays on one line.
        QTest::newRow("control characters")
            << QByteArray("[KURUMLAR]\n1=Bir\tTab\n2=İ\x01ki\n3=Üç\n") << "3:Üç" << QList<int>{2, 3}
            << "Satır 2: 1=Bir\u2409Tab (";
        // A second KURUMLAR header in other letter case is named, and so is each line under it,
        // blank line excepted, giving 5, 6 and 8.
        QTest::newRow("second section")
            << QByteArray("[KURUMLAR]\n1=Bir\n[AKTİF]\nKurum=1\n[kurumlar]\n2=İki\n\n3=Üç\n") << "1:Bir"
            << QList<int>{5, 6, 8} << "Satır 8: 3=Üç (5. satırda yeniden açılan bölümün içinde)";
        // A line above every header is named.
        QTest::newRow("before any section") << QByteArray("1=Bir\n[KURUMLAR]\n2=İki\n") << "2:İki" << QList<int>{1}
                                            << "Satır 1: 1=Bir (bir bölüm başlığının altında değil)";
        // Path values that climb with .. are refused in both path settings sections.
        QTest::newRow("hostile paths")
            << QByteArray("[MERLA]\nYOL=/srv/merla\nKURUM=../../x\n[TOVRA]\nYOL=../..\n[KURUMLAR]\n1=Bir\n")
            << "1:Bir" << QList<int>{3, 5} << "Satır 3: KURUM=../../x (";
        // Keys match without case, so KURUM=2 repeats Kurum=1 and the first one is kept.
        QTest::newRow("a setting met again") << QByteArray("[AKTİF]\nKurum=1\nKURUM=2\n[KURUMLAR]\n1=Bir\n2=İki\n")
                                             << "1:Bir,2:İki" << QList<int>{3}
                                             << "Satır 3: KURUM=2 (bu anahtar 2. satırda da var; ilki alındı)";
    }
    // Shares takenOrNamed with aSectionHeaderInTheWay; only the tables differ.
    void everyLineTakenOrNamed() { takenOrNamed(); }

    // A section header the program writes, met inside the list, after
    // another section or before the list: the lines below it that are no
    // key it writes there are named, each once; inside the list they stay
    // listed, as under a header the program does not write. Its own keys
    // are taken.
    void aSectionHeaderInTheWay_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QList<int>>("named");
        QTest::addColumn<QString>("told");
        // programs tells whether the program writes this header; own is empty only for the one it
        // does not.
        struct Header {
            QByteArray line;
            QByteArray own; // a key the program writes there
            bool programs;
        };
        const QList<Header> headers{
            {"[SENDIKA]", "VERGI=1", true},          {"[sendika]", "vergi=0", true},
            {"[TOVRA]", "YOL=/srv/tovra", true},     {"[tovra]", "buc=1", true},
            {"[BILDIRGE]", "T=2", true},          {"[bildirge]", "STATU=1", true},
            {"[teblig]", "29871=1300", true},        {"[TEBLIG]", "CHKTEBLIG=1", true},
            {"[vKONTROL]", "BUGUN=14.03.2024", true}, {"[vkontrol]", "bugun=14.03.2024", true},
            {"[YENIALANEKLE1]", "GUN2=14.03.2024", true}, {"[yenialanekle1]", "gun2=14.03.2024", true},
            {"[AKTİF]", "Kurum=2", true},            {"[Aktİf]", "KURUM=2", true},
            {"[MERLA]", "KURUM=3-ÜÇ", true},         {"[beniOku]", "2.0.05=OK", true},
            {"[Merkez Subeler]", "", false},
        };
        const QByteArray list = "[KURUMLAR]\n1=Bir\n2=İki\n";
        const QByteArray strays = "7=Yedi\n8=Sekiz\n";
        for (const Header &h : headers) {
            // block is the header plus its own key, so it spans blockLines lines, and the stray 7=
            // and 8= lines follow it directly.
            const QByteArray block = h.line + '\n' + (h.own.isEmpty() ? QByteArray() : h.own + '\n');
            const int blockLines = h.own.isEmpty() ? 1 : 2;
            struct Place {
                const char *name;
                QByteArray ini;
                int headerLine;
                bool inList;
            };
            // The section placed between the list and the block must be one the program writes,
            // and must differ from the header under test; hence [vErsiyonOLD] when the block is
            // [beniOku].
            const QByteArray other = h.line.startsWith("[beniOku") ? "[vErsiyonOLD]\nV=NEW\n" : "[beniOku]\n2.0=OK\n";
            const QList<Place> places{
                {"inside the list", list + block + strays, 4, true},
                {"after another section", list + other + block + strays, 6, false},
                {"before the list", block + strays + list, 1, false},
            };
            for (const Place &p : places) {
                // first is the line of 7=Yedi; for example, [SENDIKA] inside the list gives 4 + 2
                // = 6.
                const int first = p.headerLine + blockLines;
                const QString header = QString::fromUtf8(h.line);
                QList<int> named;
                QString told;
                // For a known header, both strays are named as not its keys and stay listed when
                // inside the list. For an unknown header, only the header line is named.
                if (h.programs) {
                    named = {first, first + 1};
                    told = QStringLiteral("Satır %1: 7=Yedi (%2 bölümünün anahtarı değil%3)")
                               .arg(first)
                               .arg(header, p.inList ? QStringLiteral("; kurum listesinden okundu") : QString());
                } else {
                    named = {p.headerLine};
                    told = QStringLiteral("Satır %1: %2 (programın yazmadığı bir bölüm başlığı; altındaki satırlar %3)")
                               .arg(p.headerLine)
                               .arg(header, p.inList ? QStringLiteral("kurum listesinden okundu")
                                                     : QStringLiteral("okunmadı"));
                }
                // The stray numbers join the list only when the block sits inside it.
                QTest::addRow("%s %s", h.line.constData(), p.name)
                    << p.ini << (p.inList ? "1:Bir,2:İki,7:Yedi,8:Sekiz" : "1:Bir,2:İki") << named << told;
            }
        }
        // The same number below the list and inside the section: named once.
        QTest::newRow("a number of the list again under a section")
            << QByteArray("[KURUMLAR]\n1=Bir\n2=İki\n[SENDIKA]\n2=Başka\nVERGI=1\n") << "1:Bir,2:İki" << QList<int>{5}
            << "Satır 5: 2=Başka ([SENDIKA] bölümünün anahtarı değil; 2 numaralı kurum 3. satırda da var; ilki alındı)";
    }
    void aSectionHeaderInTheWay() { takenOrNamed(); }

    // The active institution is the first [AKTİF]'s, as the settings store
    // and the selection's write find it, wherever it stands.
    void theActiveInstitutionOfTheFirstSection()
    {
        testing::ModelEnv env;
        InstitutionReset reset(env);
        env.writeFile("app/Kurum.ini", "[KURUMLAR]\n1=Bir\n2=İki\n[AKTİF]\n7=Yedi\nKurum=2\n8=Sekiz\n"
                                       "[SENDIKA]\nVERGI=1\n[aktİf]\nKurum=8\n");
        // KurumIniOku gives the active number, the list and the warnings from one pass. The first
        // [AKTİF] gives 2, and the later [aktİf] with 8 is not used, matching what
        // platform::ini::readValue returns.
        const core::KurumIni ini = core::KurumIniOku();
        QCOMPARE(ini.aktif, 2);
        QCOMPARE(platform::ini::readValue(env.appDir() + "/Kurum.ini", "AKTİF", "Kurum").value_or("?"), "2");
        // 7 and 8 under [AKTİF] right after the list are listed, as under any header met inside
        // the list.
        QCOMPARE(listed(ini.kurumlar), QStringLiteral("1:Bir,2:İki,7:Yedi,8:Sekiz"));
        QCOMPARE(ini.uyarilar.size(), 4);
    }

    // The settings the program reads besides the list come from the same
    // pass: a named one is not used.
    void settingsOfTheSamePass()
    {
        testing::ModelEnv env;
        InstitutionReset reset(env);
        env.writeFile("app/Kurum.ini", "[AKTİF]\nKurum=x\n[MERLA]\nYOL=/srv/merla\nKURUM=../../x\n[TOVRA]\n"
                                       "YOL=/srv/tovra/../..\n");
        // Seeded with a stale value to show that a refused KURUM= line clears it rather than
        // leaving the old one.
        core::data().MerlaKurum = "eski";
        // YOL is used even though the KURUM= beside it is refused. A TOVRA path holding .. is
        // refused entirely, and a non-numeric active value reads as 0.
        QCOMPARE(core::ReadMerlaYol(), QStringLiteral("/srv/merla"));
        QCOMPARE(core::data().MerlaKurum, QString());
        QCOMPARE(core::ReadTovraYol(), QString());
        QCOMPARE(core::KurumIniOku().aktif, 0);
        // In the rewritten file, the blanks around 7 are trimmed, a missing YOL gives an empty
        // path, the placeholder text is taken as written, and nothing is named.
        env.writeFile("app/Kurum.ini", "[AKTİF]\nKurum= 7 \n[MERLA]\nKURUM=Çalışılan Kurum Seçiniz\n");
        QCOMPARE(core::KurumIniOku().aktif, 7);
        QCOMPARE(core::ReadMerlaYol(), QString());
        QCOMPARE(core::data().MerlaKurum, QStringLiteral("Çalışılan Kurum Seçiniz"));
        QVERIFY(core::KurumIniUyarilari().isEmpty());
    }

    // What the program writes into a file holding named lines is taken, and
    // no line it writes is named.
    void writersKeepEveryLineTaken()
    {
        testing::ModelEnv env;
        InstitutionReset reset(env);
        env.writeFile("app/Kurum.ini", "[KURUMLAR]\n0001=Sıfırlı\nbozuk\n5=A [b]\n[AKTİF]\nKurum=1\n"
                                       "[KURUMLAR]\n7=Yedi\n");
        // Five lines are named before any write. Every writer below must leave that count
        // unchanged, so each writes only lines the reader takes.
        const int told = int(core::KurumIniUyarilari().size());
        QCOMPARE(told, 5);
        // Returns 8, one above the 7 under the reopened KURUMLAR, even though that line is not
        // listed.
        QCOMPARE(core::KurumEkle("Sekiz"), 8);
        core::KurumAdiYaz(1, "Bir");
        // KurumEkleYoksa returns 0 when the name is already listed, and otherwise the new number.
        QCOMPARE(core::KurumEkleYoksa("Sekiz"), 0);
        QCOMPARE(core::KurumEkleYoksa("Dokuz"), 9);
        core::WriteVersionDay();
        core::SetVersionMarker(true);
        // Names with brackets, tabs or only blanks are refused by both adding functions.
        for (const QString &refused : {QStringLiteral("A [b]"), QStringLiteral("A\tB"), QStringLiteral("  ")}) {
            QVERIFY_THROWS_EXCEPTION(platform::Error, core::KurumEkle(refused));
            QVERIFY_THROWS_EXCEPTION(platform::Error, core::KurumEkleYoksa(refused));
        }
        QCOMPARE(core::KurumIniUyarilari().size(), told);
        // 0001, 5=A [b] and 7 stay unlisted, and number 1 is the name KurumAdiYaz wrote.
        QCOMPARE(listed(core::KurumListesi()), QStringLiteral("1:Bir,8:Sekiz,9:Dokuz"));
    }

    // The clerk's message shows the first lines and counts the rest.
    void messageOfManyLines()
    {
        // No warnings give an empty message.
        QCOMPARE(core::KurumIniUyariMetni({}), QString());
        QStringList lines;
        for (int i = 1; i <= 45; ++i)
            lines << QStringLiteral("Satır %1: x").arg(i);
        const QString text = core::KurumIniUyariMetni(lines);
        // With 45 lines, the first 30 are shown joined by CRLF, and the other 15 are counted in
        // one closing line.
        QVERIFY(text.contains(QStringLiteral("\r\nSatır 30: x\r\n… ve 15 satır daha")));
        QVERIFY(!text.contains(QStringLiteral("Satır 31:")));
    }

    void validNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        // Blanks inside and around a name are allowed. Empty or blank-only names, brackets, equals
        // signs and tabs are refused.
        QTest::newRow("plain") << "Korvan Ltd. Şti." << true;
        QTest::newRow("blanks inside") << " A  B " << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blank") << "   " << false;
        QTest::newRow("open bracket") << "A[B" << false;
        QTest::newRow("close bracket") << "A]" << false;
        QTest::newRow("equals") << "A=B" << false;
        QTest::newRow("tab") << "A\tB" << false;
    }
    void validNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(core::IsValidKurumAdi(name), valid);
    }

    void nameLookUp()
    {
        testing::ModelEnv env;
        InstitutionReset reset(env);
        // With no file the lookup gives an empty name. Names are trimmed, and a deleted or absent
        // number gives an empty name.
        QCOMPARE(core::KurumAdiOku("1"), QString());
        env.writeFile("app/Kurum.ini", "[KURUMLAR]\n1=  Birinci  \n2=\n");
        QCOMPARE(core::KurumAdiOku("1"), QStringLiteral("Birinci"));
        QCOMPARE(core::KurumAdiOku("2"), QString());
        QCOMPARE(core::KurumAdiOku("3"), QString());
    }
};

PERSONEL_TEST(TestInstitutions);
#include "tst_institutions.moc"

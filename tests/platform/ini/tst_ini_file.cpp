/*
 * Tests the ini profile functions. readValue, readValues and keys match section, key and file
 * names without regard to case, trim blanks, strip surrounding quotes and read only the first of
 * two sections or keys with the same name. writeValue and writeValues rewrite the whole file with
 * one rename and keep every other line, its place and its line ends. A value, key or section
 * holding a line break or NUL is refused with ErrInvalidCall. Files in Windows-1254, in UTF-8 or
 * mixing both are read line by line, and a write stores UTF-8. Each write holds a .lock file
 * beside the file at the end of any symbolic links, shown through WriteLock, removeAbandonedLock
 * and the platform::fs step hook.
 */
#include "testenv.h"
#include "testregistry.h"

#include "platform/error.h"
#include "platform/fs/files.h"
#include "platform/ini/ini_file.h"
#include "read_only.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace platform::ini;

namespace {
// Returns the file's raw bytes, or nothing if it cannot be opened, so the checks compare exact
// encodings and line ends.
QByteArray contents(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
} // namespace

class TestIniFile : public QObject {
    Q_OBJECT
private slots:
    void readsWithProfileRules_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected"); // "<none>" for a missing key
        QTest::newRow("plain") << "KURUMLAR" << "1" << "ABC İNŞAAT";
        // Section names match without case: kurumlar finds [KURUMLAR].
        QTest::newRow("section case") << "kurumlar" << "2" << "Örnek Ltd";
        QTest::newRow("dotted capital I") << "AKTİF" << "Kurum" << "2";
        QTest::newRow("key case") << "AKTİF" << "KURUM" << "2";
        // Blanks around both key and value are dropped, so the line with "  Sol =  10 " gives
        // "10".
        QTest::newRow("blanks trimmed") << "Bosluk" << "Sol" << "10";
        // Quotes around a value are removed, but the blanks inside them stay.
        QTest::newRow("quotes removed") << "Bosluk" << "Ust" << " 5 ";
        QTest::newRow("empty value") << "KURUMLAR" << "3" << "";
        // Of the two lines for key 4, the first one wins.
        QTest::newRow("first of two keys") << "KURUMLAR" << "4" << "ilk";
        QTest::newRow("missing key") << "KURUMLAR" << "9" << "<none>";
        QTest::newRow("missing section") << "YOK" << "1" << "<none>";
        // Only the first [TEKRAR] is read, so key b, which sits in the second one, is missing.
        QTest::newRow("later section of same name not read") << "TEKRAR" << "b" << "<none>";
    }
    void readsWithProfileRules()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        testing::TestEnv env;
        const QString file = env.writeFile("app/Kurum.ini",
                                           "[KURUMLAR]\r\n1=ABC İNŞAAT\r\n2 = Örnek Ltd  \r\n3=\r\n4=ilk\r\n4=ikinci\r\n"
                                           "[AKTİF]\r\nKurum=2\r\n"
                                           "[Bosluk]\r\n  Sol =  10 \r\nUst=\" 5 \"\r\n"
                                           "[TEKRAR]\r\na=1\r\n[TEKRAR]\r\nb=2\r\n");
        const auto value = readValue(file, section, key);
        QCOMPARE(value ? *value : QStringLiteral("<none>"), expected);
    }

    void missingFileReadsNothing()
    {
        testing::TestEnv env;
        // A missing file reads as no value and no lines rather than as an error.
        QVERIFY(!readValue(env.appDir() + "/yok.ini", "A", "b"));
        QVERIFY(readLines(env.appDir() + "/yok.ini").isEmpty());
    }

    void writesKeepEveryOtherLine()
    {
        testing::TestEnv env;
        const QString file = env.writeFile("app/Kurum.ini",
                                           "; not\r\n[KURUMLAR]\r\n1=Bir\r\n2=İki\r\n\r\n[AKTİF]\r\nKurum=1\r\n");
        QVERIFY(writeValue(file, "kurumlar", "3", "Üç"));   // new key after the section's last key
        QVERIFY(writeValue(file, "AKTİF", "KURUM", "3"));   // replaced in place, spelling kept from the call
        QVERIFY(writeValue(file, "vKONTROL", "BUGUN", "12.12.2026")); // new section at the end
        // The note, the blank line and the untouched keys stay byte for byte. Key 3 goes before
        // the blank line after [KURUMLAR], and [vKONTROL] is appended at the end.
        QCOMPARE(contents(file), QByteArray("; not\r\n[KURUMLAR]\r\n1=Bir\r\n2=İki\r\n3=Üç\r\n\r\n[AKTİF]\r\nKURUM=3\r\n"
                                            "[vKONTROL]\r\nBUGUN=12.12.2026\r\n"));
        // The key written as KURUM is found again as kurum.
        QCOMPARE(readValue(file, "AKTİF", "kurum").value(), QStringLiteral("3"));
    }

    void firstWriteMakesTheFileAndAMissingFolderNothing()
    {
        testing::TestEnv env;
        const QString file = env.appDir() + "/Kurum.ini";
        QVERIFY(writeValue(file, "AKTİF", "Kurum", "1"));
        // The first write makes the file with just the one section and key.
        QCOMPARE(contents(file), QByteArray("[AKTİF]\r\nKurum=1\r\n"));
        // When the folder is missing, the write returns false and makes no folders.
        QVERIFY(!writeValue(env.appDir() + "/yok/klasor/Kurum.ini", "A", "b", "c"));
        QVERIFY(!QFile::exists(env.appDir() + "/yok"));
    }

    void fileNameMatchesWithoutCase()
    {
        testing::TestEnv env;
        env.writeFile("app/Kurum.ini", "[A]\nb=1\n");
        // File names match without case, so kurum.ini reads Kurum.ini.
        QCOMPARE(readValue(env.appDir() + "/kurum.ini", "a", "B").value(), QStringLiteral("1"));
        QVERIFY(writeValue(env.appDir() + "/KURUM.INI", "A", "c", "2"));
        // Either the file system ignores case, or the write went to the existing Kurum.ini instead
        // of making a separate KURUM.INI.
        QVERIFY(!QFile::exists(env.appDir() + "/KURUM.INI") || QFile::exists(env.appDir() + "/Kurum.ini"));
        QCOMPARE(contents(env.appDir() + "/Kurum.ini"), QByteArray("[A]\nb=1\nc=2\n")); // LF file stays LF
    }

    void windows1254FilesAreRead()
    {
        testing::TestEnv env;
        // "[KURUMLAR]" "1=ŞEKER ĞIDA İÇ" in Windows-1254.
        const QByteArray cp = "[KURUMLAR]\r\n1=\xDE" "EKER \xD0" "IDA \xDD\xC7 \xFD\xFE\xF0\r\n";
        const QString file = env.writeFile("app/Kurum.ini", cp);
        // Reading decodes the Windows-1254 line to the right text, and toWindows1254 turns that
        // text back into the same bytes.
        QCOMPARE(readValue(file, "KURUMLAR", "1").value(), QStringLiteral("ŞEKER ĞIDA İÇ ışğ"));
        QCOMPARE(toWindows1254(QStringLiteral("ŞEKER ĞIDA İÇ ışğ")), QByteArray("\xDE" "EKER \xD0" "IDA \xDD\xC7 \xFD\xFE\xF0"));
        // A write turns the file into UTF-8 and keeps the other lines.
        QVERIFY(writeValue(file, "KURUMLAR", "2", "Çay"));
        QCOMPARE(contents(file), QString("[KURUMLAR]\r\n1=ŞEKER ĞIDA İÇ ışğ\r\n2=Çay\r\n").toUtf8());
    }

    void oneWindows1254LineGarblesNothingElse()
    {
        testing::TestEnv env;
        // UTF-8 lines around one line written in Windows-1254 ("2=ŞEKER ĞIDA").
        const QByteArray mixed = QString("[KURUMLAR]\r\n1=Çağrı Şişe\r\n").toUtf8() + "2=\xDE" "EKER \xD0" "IDA\r\n"
                                 + QString("3=Ğüneş İnşaat\r\n[AKTİF]\r\nKurum=1\r\n").toUtf8();
        const QString file = env.writeFile("app/Kurum.ini", mixed);
        QCOMPARE(readValue(file, "KURUMLAR", "1").value(), QStringLiteral("Çağrı Şişe"));
        // Each line is decoded on its own, so the Windows-1254 line between two UTF-8 lines comes
        // out right, and so do its neighbours.
        QCOMPARE(readValue(file, "KURUMLAR", "2").value(), QStringLiteral("ŞEKER ĞIDA"));
        QCOMPARE(readValue(file, "KURUMLAR", "3").value(), QStringLiteral("Ğüneş İnşaat"));
        // Choosing an institution rewrites the file: every name stays whole.
        QVERIFY(writeValue(file, "AKTİF", "Kurum", "3"));
        QCOMPARE(contents(file), QString("[KURUMLAR]\r\n1=Çağrı Şişe\r\n2=ŞEKER ĞIDA\r\n3=Ğüneş İnşaat\r\n"
                                         "[AKTİF]\r\nKurum=3\r\n")
                                     .toUtf8());
    }

    void lineBreaksAndNulAreRefused_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // Written raw, each of these would split into further lines that open a new section or
        // key.
        QTest::newRow("section made in a value") << "KURUMLAR" << "3" << "Ad\r\n[AKTİF]\r\nKurum=2";
        QTest::newRow("line feed in a value") << "KURUMLAR" << "3" << "Ad\nKurum=2";
        QTest::newRow("carriage return in a value") << "KURUMLAR" << "3" << "Ad\rKurum=2";
        QTest::newRow("NUL in a value") << "KURUMLAR" << "3" << QString("Ad") + QChar(0) + "x";
        QTest::newRow("line break in a key") << "KURUMLAR" << "3\r\n4" << "Ad";
        QTest::newRow("line break in a section") << "KURUMLAR]\r\n[AKTİF" << "Kurum" << "2";
    }
    void lineBreaksAndNulAreRefused()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        testing::TestEnv env;
        const QByteArray before("[KURUMLAR]\r\n1=Bir\r\n[AKTİF]\r\nKurum=1\r\n");
        const QString file = env.writeFile("app/Kurum.ini", before);
        // writeValue throws platform::Error with ErrInvalidCall instead of returning false; QFAIL
        // is reached only if nothing was thrown.
        try {
            writeValue(file, section, key, value);
            QFAIL("the entry was written");
        } catch (const platform::Error &e) {
            QCOMPARE(e.number(), int(platform::ErrInvalidCall));
        }
        // After the refusal the file is unchanged byte for byte.
        QCOMPARE(contents(file), before);
        // Nor is a file made by it.
        QVERIFY_THROWS_EXCEPTION(platform::Error, writeValue(env.appDir() + "/yeni.ini", section, key, value));
        QVERIFY(!QFile::exists(env.appDir() + "/yeni.ini"));
    }

    // Only the lines that may open a section are decoded on the way to the
    // one asked for: whatever the profile rules take for a header is found,
    // and nothing else is.
    void sectionsFoundWhereverTheyStand_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected"); // "<none>" for a missing key
        // Blanks and tabs before the bracket still let the line open a section.
        QTest::newRow("blanks and a tab before it") << QByteArray("[A]\nk=1\n \t[B]\nk=2\n") << "B" << "k" << "2";
        QTest::newRow("a no-break space before it")
            << QByteArray("[A]\nk=1\n\xC2\xA0[B]\nk=2\n") << "B" << "k" << "2";
        // The single-byte no-break space of Windows-1254 counts as a leading blank too.
        QTest::newRow("a Windows-1254 no-break space before it")
            << QByteArray("[A]\nk=1\n\xA0[B]\nk=2\n") << "B" << "k" << "2";
        // A header written in Windows-1254 matches the same name asked for as a Qt string.
        QTest::newRow("a Turkish header in Windows-1254") << QByteArray("[A]\nk=1\n[AKT\xDD" "F]\nKurum=3\n")
                                                          << "AKTİF" << "Kurum" << "3";
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[A]\r\nk=1\r\n") << "A" << "k" << "1";
        // A lone CR ends a line just as LF does.
        QTest::newRow("carriage returns alone") << QByteArray("[A]\rk=1\r[B]\rk=2\r") << "B" << "k" << "2";
        QTest::newRow("section before, lines of carriage returns")
            << QByteArray("[A]\rk=1\r[B]\rk=2\r") << "A" << "k" << "1";
        // The CR ends k's line, so [B] starts the next line and opens a section, whatever brackets
        // stood before it.
        QTest::newRow("after a bracket in a value, on the next line of a carriage return")
            << QByteArray("[A]\nk=x [y] [\r[B]\nk=2\n") << "B" << "k" << "2";
        // j's value is the text "[B]" and belongs to [A]; the real [B] comes after it.
        QTest::newRow("a bracket in a value opens nothing")
            << QByteArray("[A]\nk=x [y]\nj=[B]\n[B]\nk=2\n") << "A" << "j" << "[B]";
        // A line with text before the bracket is no header, so [B] is never opened and j stays in
        // [A], as the next row shows.
        QTest::newRow("text before the bracket") << QByteArray("[A]\nk=1\nx[B]\nj=3\n") << "B" << "j" << "<none>";
        QTest::newRow("the line after text with a bracket") << QByteArray("[A]\nk=1\nx[B]\nj=3\n") << "A" << "j"
                                                            << "3";
        // Text after the closing bracket does not stop the line from being a header.
        QTest::newRow("a note after the header") << QByteArray("[A]\nk=1\n[B] ; not\nk=2\n") << "B" << "k" << "2";
        QTest::newRow("ends at the next header") << QByteArray("[A]\nk=1\n[B]\nj=2\n") << "A" << "j" << "<none>";
        QTest::newRow("last line without a line break") << QByteArray("[A]\nk=1\n[B]\nk=2") << "B" << "k" << "2";
        // A header on the last line opens a section with no keys.
        QTest::newRow("header on the last line") << QByteArray("[A]\nk=1\n[B]") << "B" << "k" << "<none>";
        QTest::newRow("a UTF-8 line among Windows-1254 ones")
            << QByteArray("[A]\nk=\xDE\n") + QString("[Ç]\nk=ğ\n").toUtf8() << "ç" << "K" << "ğ";
    }
    void sectionsFoundWhereverTheyStand()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        testing::TestEnv env;
        const QString file = env.writeFile("app/Kurum.ini", ini);
        const auto value = readValue(file, section, key);
        QCOMPARE(value ? *value : QStringLiteral("<none>"), expected);
        // The write finds the section where the reading does.
        QVERIFY(writeValue(file, section, key, "yeni"));
        QCOMPARE(readValue(file, section, key).value_or("<none>"), QStringLiteral("yeni"));
    }

    void severalKeysInOneReading()
    {
        testing::TestEnv env;
        const QString file = env.writeFile("app/Kurum.ini", "[teblig]\r\nchkteblig=1\r\n29871=1300\r\n"
                                                            "[SENDIKA]\r\nVERGI= 1 \r\n");
        // All pairs are answered in order from one reading, with nullopt for a missing section or
        // key; TEBLIG finds [teblig].
        const QList<std::optional<QString>> values =
            readValues(file, {{"SENDIKA", "VERGI"}, {"teblig", "29871"}, {"YOK", "x"}, {"TEBLIG", "chkteblig"},
                              {"teblig", "yok"}});
        QCOMPARE(values, (QList<std::optional<QString>>{"1", "1300", std::nullopt, "1", std::nullopt}));
        // A missing file gives one nullopt for each pair asked.
        QCOMPARE(readValues(env.appDir() + "/yok.ini", {{"A", "b"}, {"C", "d"}}),
                 (QList<std::optional<QString>>{std::nullopt, std::nullopt}));
    }

    // Keys taken out of a section go in the write of its new keys: every
    // line of each in the first section of that name, whatever its letter
    // case, in one rename; the same key elsewhere, and every other line,
    // stays. A missing section or key takes nothing out.
    void keysTakenOutInTheSameWrite_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("taken out, the new key written")
            << QByteArray("[A]\r\n1=x\r\nT=1\r\n2=y\r\n1=z\r\n[B]\r\n1=b\r\n[a]\r\n2=ikinci\r\n")
            << QStringList{"1", "2"} << QByteArray("[A]\r\nT=9\r\n[B]\r\n1=b\r\n[a]\r\n2=ikinci\r\n");
        QTest::newRow("letter case and blanks")
            << QByteArray("[a]\r\n eski = 1\r\nESKI=2\r\n; not\r\n") << QStringList{"Eski"}
            << QByteArray("[a]\r\n; not\r\nT=9\r\n");
        QTest::newRow("no such key") << QByteArray("[A]\r\nT=1\r\n") << QStringList{"4"} << QByteArray("[A]\r\nT=9\r\n");
        // With no [A] in the file, a new [A] holding T is appended and [B] is left as it was.
        QTest::newRow("no such section") << QByteArray("[B]\r\n4=1\r\n") << QStringList{"4"}
                                         << QByteArray("[B]\r\n4=1\r\n[A]\r\nT=9\r\n");
        // Removing T also removes t, and T=9 is then written once.
        QTest::newRow("a key taken out and written") << QByteArray("[A]\r\nT=1\r\nt=2\r\n") << QStringList{"T"}
                                                     << QByteArray("[A]\r\nT=9\r\n");
    }
    void keysTakenOutInTheSameWrite()
    {
        QFETCH(QByteArray, before);
        QFETCH(QStringList, removed);
        QFETCH(QByteArray, after);
        testing::TestEnv env;
        const QString file = env.writeFile("app/ayar.ini", before);
        int renames = 0;
        // Counts the Renamed steps, so the removals and the new key are shown to share one rename.
        platform::fs::setWholeStepHook([&](platform::fs::WholeStep step, const QString &) {
            renames += step == platform::fs::WholeStep::Renamed;
            return true;
        });
        QVERIFY(writeValues(file, "A", {{"T", "9"}}, removed));
        platform::fs::setWholeStepHook({});
        QCOMPARE(renames, 1);
        QCOMPARE(contents(file), after);
        // A removed key holding a line break throws, and the file stays as it was.
        QVERIFY_THROWS_EXCEPTION(platform::Error, writeValues(file, "A", {}, QStringList{"T\r\n[B]"}));
        QCOMPARE(contents(file), after);
    }

    // The lock is held from reading to rename and let go after, its file
    // gone; a holder writes without waiting for itself, and a lock file
    // another process left behind (its holder ended) does not stop a write.
    void theLockOfAWrite()
    {
        testing::TestEnv env;
        const QString file = env.appDir() + "/Kurum.ini";
        bool sawLock = false;
        platform::fs::setWholeStepHook([&](platform::fs::WholeStep step, const QString &) {
            if (step == platform::fs::WholeStep::Opened)
                sawLock = QFile::exists(file + ".lock");
            return true;
        });
        QVERIFY(writeValue(file, "AKTİF", "Kurum", "1"));
        QVERIFY(sawLock);
        // Once the write is over, the lock file is gone.
        QVERIFY(!QFile::exists(file + ".lock"));
        {
            WriteLock outer(file);
            QVERIFY(outer.lock());
            // A second WriteLock on the same file in the same process also succeeds.
            WriteLock inner(file);
            QVERIFY(inner.lock());
            QVERIFY(writeValue(file, "KURUMLAR", "1", "Bir"));
            // The lock file stays while WriteLock objects still hold it.
            QVERIFY(QFile::exists(file + ".lock"));
        }
        platform::fs::setWholeStepHook({});
        QVERIFY(!QFile::exists(file + ".lock"));
        // An empty lock file with no holder does not block the write, and the write removes it.
        env.writeFile("app/Kurum.ini.lock", "");
        QVERIFY(writeValue(file, "KURUMLAR", "2", "İki"));
        QVERIFY(!QFile::exists(file + ".lock"));
        // One left behind goes; one that is held stays.
        env.writeFile("app/Kurum.ini.lock", "");
        QVERIFY(removeAbandonedLock(file));
        QVERIFY(!QFile::exists(file + ".lock"));
        {
            WriteLock held(file);
            QVERIFY(held.lock());
            QVERIFY(!removeAbandonedLock(file));
            QVERIFY(QFile::exists(file + ".lock"));
        }
        // All three writes are in the file, in the order they were made.
        QCOMPARE(contents(file), QString("[AKTİF]\r\nKurum=1\r\n[KURUMLAR]\r\n1=Bir\r\n2=İki\r\n").toUtf8());
        // A missing folder: nothing made, not even the lock.
        QVERIFY(!writeValue(env.appDir() + "/yok/Kurum.ini", "A", "b", "c"));
        QVERIFY(!QFile::exists(env.appDir() + "/yok"));
    }

    // Kurum.ini a link to a file another folder shares: the lock is taken
    // beside the file at the end of the links, whichever link a write goes
    // through, the file there is written (made, where it is not yet) and
    // every link stays; no lock is left beside the link.
    void aWriteThroughALinkLocksBesideItsEnd_data()
    {
        QTest::addColumn<QStringList>("links"); // "link>its text", in the test's folder, made in order
        QTest::addColumn<bool>("endThere");
        // Each entry is "link>target"; @ becomes the test's root folder, so "@/ortak/..." is
        // absolute and "../ortak/..." is relative to the link's folder.
        const QStringList relative{"app/Kurum.ini>../ortak/Kurum.ini"};
        QTest::newRow("absolute link") << QStringList{"app/Kurum.ini>@/ortak/Kurum.ini"} << true;
        QTest::newRow("relative link") << relative << true;
        // ara/Kurum.ini is made first, so that app/Kurum.ini can point at it.
        QTest::newRow("chain of links") << QStringList{"ara/Kurum.ini>@/ortak/Kurum.ini", "app/Kurum.ini>../ara/Kurum.ini"}
                                        << true;
        // kisayol is a link to the ortak folder itself, so the end is reached through a linked
        // folder.
        QTest::newRow("through a linked folder")
            << QStringList{"kisayol>ortak", "app/Kurum.ini>../kisayol/Kurum.ini"} << true;
        // The end file does not exist yet, so the write must make it there.
        QTest::newRow("link to no file yet") << relative << false;
    }
    void aWriteThroughALinkLocksBesideItsEnd()
    {
        QFETCH(QStringList, links);
        QFETCH(bool, endThere);
        testing::TestEnv env;
        const QString root = env.root();
        QVERIFY(QDir(root).mkpath("ortak") && QDir(root).mkpath("ara"));
        const QString end = root + "/ortak/Kurum.ini";
        if (endThere)
            env.writeFile("ortak/Kurum.ini", "[KURUMLAR]\r\n1=Bir\r\n");
        for (const QString &link : std::as_const(links))
            QVERIFY(QFile::link(link.section('>', 1).replace('@', root), root + '/' + link.section('>', 0, 0)));
        const QString file = env.appDir() + "/Kurum.ini";
        QStringList seen;
        // At the Opened step, notes where the lock lies and whether the temporary file is in the
        // end's folder; canonical paths let folders reached through links compare equal.
        platform::fs::setWholeStepHook([&](platform::fs::WholeStep step, const QString &temporary) {
            if (step == platform::fs::WholeStep::Opened)
                seen << QStringLiteral("lock beside the end: %1").arg(QFile::exists(end + ".lock"))
                     << QStringLiteral("lock beside the link: %1").arg(QFile::exists(file + ".lock"))
                     << QStringLiteral("temporary beside the end: %1")
                            .arg(QFileInfo(QFileInfo(temporary).absolutePath()).canonicalFilePath()
                                 == QFileInfo(root + "/ortak").canonicalFilePath());
            return true;
        });
        QVERIFY(writeValue(file, "AKTİF", "Kurum", "1"));
        platform::fs::setWholeStepHook({});
        QCOMPARE(seen, (QStringList{"lock beside the end: 1", "lock beside the link: 0", "temporary beside the end: 1"}));
        // The write lands in the end file, after its existing line if it had one.
        QCOMPARE(contents(end), QByteArray(endThere ? "[KURUMLAR]\r\n1=Bir\r\n" : "") + QString("[AKTİF]\r\nKurum=1\r\n").toUtf8());
        // Every link is still a link and has not been replaced by a plain file.
        for (const QString &link : std::as_const(links))
            QVERIFY(QFileInfo(root + '/' + link.section('>', 0, 0)).isSymLink());
        // A lock held through the link is the one a write of the file itself waits for.
        {
            WriteLock held(file);
            QVERIFY(held.lock());
            // A WriteLock taken through the link locks the end file, so removeAbandonedLock called
            // on the end refuses.
            QVERIFY(QFile::exists(end + ".lock"));
            QVERIFY(!removeAbandonedLock(end));
        }
        // Afterwards each folder holds only Kurum.ini: no lock and no temporary file are left.
        QCOMPARE(QDir(root + "/ortak").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"Kurum.ini"});
        QCOMPARE(QDir(env.appDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                 QStringList{"Kurum.ini"});
    }

    // Links in a loop: no lock and no write, the reason given.
    void aLoopOfLinksIsNotWritten()
    {
        testing::TestEnv env;
        const QString file = env.appDir() + "/Kurum.ini";
        // Kurum.ini is made a link to itself, a loop of one link.
        QVERIFY(QFile::link("Kurum.ini", file));
        QString reason;
        WriteLock lock(file);
        QVERIFY(!lock.lock(&reason));
        QVERIFY2(reason.contains(file), qPrintable(reason));
        reason.clear();
        QVERIFY(!writeValue(file, "AKTİF", "Kurum", "1", &reason));
        QVERIFY2(reason.contains(file), qPrintable(reason));
        // Only the link itself is left: no lock and no temporary file.
        QCOMPARE(QDir(env.appDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                 QStringList{"Kurum.ini"});
    }

    // The lock's file cannot be made: the reason in the program's words,
    // nothing written.
    void aLockNotMadeSaysWhy()
    {
        testing::TestEnv env;
        const QString file = env.appDir() + "/Kurum.ini";
        QVERIFY(writeValue(file, "AKTİF", "Kurum", "1"));
        // ReadOnlyPath keeps the folder read-only until release; where that cannot be done the
        // test is skipped.
        testing::ReadOnlyPath folder(env.appDir());
        if (!folder.isReadOnly())
            QSKIP("the folder cannot be made read-only here");
        QString reason;
        // diskFull starts true, so the check below shows that lock set it to false.
        bool diskFull = true;
        WriteLock lock(file);
        QVERIFY(!lock.lock(&reason, &diskFull));
        QVERIFY(!diskFull);
        QVERIFY2(reason.contains(QStringLiteral("klasörüne yazılamıyor; yazma izni yok")), qPrintable(reason));
        reason.clear();
        QVERIFY(!writeValue(file, "AKTİF", "Kurum", "2", &reason));
        QVERIFY2(reason.contains(QStringLiteral("yazma izni yok")), qPrintable(reason));
        // The folder is made writable again before the file is read, and the file still holds
        // Kurum=1.
        folder.release();
        QCOMPARE(contents(file), QByteArray("[AKTİF]\r\nKurum=1\r\n"));
    }

    void keysInFileOrder()
    {
        testing::TestEnv env;
        const QString file = env.writeFile("app/Kurum.ini", "[KURUMLAR]\n2=b\n1=a\n10=\n[X]\n3=c\n");
        // keys returns the section's keys in file order, not sorted, including one with an empty
        // value, and finds the section without case.
        QCOMPARE(keys(file, "kurumlar"), QStringList({"2", "1", "10"}));
    }
};

PERSONEL_TEST(TestIniFile);
#include "tst_ini_file.moc"

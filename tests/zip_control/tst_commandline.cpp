/*
 * Data-driven checks of the zandrel command-line builders: each row feeds zipCommandLine or
 * unzipCommandLine its inputs and compares the display text, the argument vector and the option
 * variable with the expected ones. In these rows the text form shows the password inline, while
 * argv never carries it; the password travels in the option variable, ZIPOPT for zip and UNZIP for
 * unzip. Passwords that have no option form must make both builders refuse. splitWords must keep
 * double-quoted groups as single words.
 */
#include "testenv.h"
#include "testregistry.h"

#include "commandline.h"

#include <QTest>

using namespace zandrel;

class TestCommandLines : public QObject {
    Q_OBJECT
private slots:
    void zipLines_data()
    {
        QTest::addColumn<QString>("password"); // "<none>" when no password is set
        QTest::addColumn<QString>("options");
        QTest::addColumn<bool>("network");
        QTest::addColumn<bool>("listLine");
        QTest::addColumn<QString>("names");
        QTest::addColumn<bool>("exclude");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("argv");
        QTest::addColumn<QString>("zipopt"); // the option variable ZIPOPT; "" when none is set
        const QString p = QStringLiteral("/tmp/dovzip34-0/~zip");
        // With exclude set, the archive comes again after the names, followed by -x and the
        // exclusion value; the text quotes the archive, while argv carries it bare.
        QTest::newRow("exclusion form") << "<none>" << "-r" << false << false << "*.txt" << true
                                        << p + " -r \"/out/a.zip\" *.txt \"/out/a.zip\" -x *.bak"
                                        << QStringList{p, "-r", "/out/a.zip", "*.txt", "/out/a.zip", "-x", "*.bak"} << "";
        // Empty options leave two blanks between the program and the archive in the text, while
        // argv simply has no element for them.
        QTest::newRow("no options, no password") << "<none>" << "" << false << false << "*.mdb" << false
                                                 << p + "  \"/out/a.zip\" *.mdb"
                                                 << QStringList{p, "/out/a.zip", "*.mdb"} << "";
        // The text shows the password unquoted, but the option variable wraps it in double quotes
        // because it holds blanks; neither the blanks nor the shell characters reach argv.
        QTest::newRow("password with blanks") << "my secret; $HOME" << "-R" << false << false << "*" << false
                                              << p + " -P my secret; $HOME -R \"/out/a.zip\" *"
                                              << QStringList{p, "-R", "/out/a.zip", "*"}
                                              << "-P \"my secret; $HOME\"";
        QTest::newRow("password emptied by trimming") << "" << "" << false << false << "a b" << false
                                                      << p + " -P \"/out/a.zip\" a b"
                                                      << QStringList{p, "/out/a.zip", "a", "b"} << "-P \"\"";
        // A network target uses the staging file, and the text leaves it unquoted because
        // quoteArchive is false for this row.
        QTest::newRow("network staging file") << "<none>" << "-r" << true << false << "*" << true
                                              << p + " -r /tmp/dovzip34-0/1temp.tmp * /tmp/dovzip34-0/1temp.tmp -x *.bak"
                                              << QStringList{p, "-r", "/tmp/dovzip34-0/1temp.tmp", "*",
                                                             "/tmp/dovzip34-0/1temp.tmp", "-x", "*.bak"}
                                              << "";
        // A list line is a single name: the text quotes it and argv keeps it as one element, blank
        // included.
        QTest::newRow("list line") << "<none>" << "-r" << false << true << "my file.txt" << false
                                   << p + " -r \"/out/a.zip\" \"my file.txt\""
                                   << QStringList{p, "-r", "/out/a.zip", "my file.txt"} << "";
        // A list-line name that starts with a dash gets a ./ prefix in argv so it cannot pass for
        // an option; the text keeps it as given.
        QTest::newRow("list line that looks like an option") << "<none>" << "" << false << true << "-d.txt" << false
                                                              << p + "  \"/out/a.zip\" \"-d.txt\""
                                                              << QStringList{p, "/out/a.zip", "./-d.txt"} << "";
        // With no blanks the password needs no quoting, so the option variable holds it exactly,
        // its quote and trailing backslash included.
        QTest::newRow("password with quotes and backslashes")
            << "a\"b\\c\\" << "-R" << false << false << "*" << false << p + " -P a\"b\\c\\ -R \"/out/a.zip\" *"
            << QStringList{p, "-R", "/out/a.zip", "*"} << "-P a\"b\\c\\";
    }
    void zipLines()
    {
        QFETCH(QString, password);
        QFETCH(QString, options);
        QFETCH(bool, network);
        QFETCH(bool, listLine);
        QFETCH(QString, names);
        QFETCH(bool, exclude);
        QFETCH(QString, text);
        QFETCH(QStringList, argv);
        QFETCH(QString, zipopt);
        ZipCommand c;
        c.program = QStringLiteral("/tmp/dovzip34-0/~zip");
        // The sentinel maps to usePassword false; any other value, the empty string included,
        // turns the password on.
        c.usePassword = password != QLatin1String("<none>");
        c.password = c.usePassword ? password : QString();
        c.options = options;
        // A network row swaps in the staging file and turns off archive quoting, which matches the
        // unquoted archive in the expected text.
        c.archive = network ? QStringLiteral("/tmp/dovzip34-0/1temp.tmp") : QStringLiteral("/out/a.zip");
        c.quoteArchive = !network;
        c.names = names;
        c.listLine = listLine;
        c.exclude = exclude;
        c.excludeValue = QStringLiteral("*.bak");
        const CommandLine line = zipCommandLine(c);
        QCOMPARE(line.text, text);
        QCOMPARE(line.argv, argv);
        // The variable is named only when a value is expected; otherwise both its name and its
        // value must be empty.
        QCOMPARE(line.options.name, zipopt.isEmpty() ? QString() : QStringLiteral("ZIPOPT"));
        QCOMPARE(line.options.value, zipopt);
    }

    void unzipLines_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("entries");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("argv");
        QTest::addColumn<QString>("unzipVariable"); // the option variable UNZIP
        const QString p = QStringLiteral("/tmp/dovzip34-0/~unzip");
        QTest::newRow("placeholder password") << QString::fromLatin1(PlaceholderPassword) << "-o" << "*"
                                              << p + "  -P ~!?+=;<> -o  \"/bak/a.zip\" \"*\""
                                              << QStringList{p, "-o", "/bak/a.zip", "*"} << "-P ~!?+=;<>";
        // Unlike zip, the unzip text starts with two blanks and puts -P before the options; with
        // no entries, argv ends at the archive.
        QTest::newRow("password with blanks, no options") << "a b  c" << "" << ""
                                                          << p + "  -P a b  c  \"/bak/a.zip\""
                                                          << QStringList{p, "/bak/a.zip"} << "-P \"a b  c\"";
        // entries is passed as one argument and never split, so "a.txt b.txt" stays one argv
        // element, while the options -o -q become two.
        QTest::newRow("several entries as one piece") << "x" << "-o -q" << "a.txt b.txt"
                                                      << p + "  -P x -o -q  \"/bak/a.zip\" \"a.txt b.txt\""
                                                      << QStringList{p, "-o", "-q", "/bak/a.zip", "a.txt b.txt"}
                                                      << "-P x";
    }
    void unzipLines()
    {
        QFETCH(QString, password);
        QFETCH(QString, options);
        QFETCH(QString, entries);
        QFETCH(QString, text);
        QFETCH(QStringList, argv);
        QFETCH(QString, unzipVariable);
        const CommandLine line = unzipCommandLine(QStringLiteral("/tmp/dovzip34-0/~unzip"), password, options,
                                                  QStringLiteral("/bak/a.zip"), entries);
        QCOMPARE(line.text, text);
        QCOMPARE(line.argv, argv);
        // UNZIP is named in every row, whatever the password.
        QCOMPARE(line.options.name, QStringLiteral("UNZIP"));
        QCOMPARE(line.options.value, unzipVariable);
    }

    // A quoted word with a backslash escape is not read back reliably by the
    // programs: such a password has no option form, and the run is refused.
    void passwordsWithoutAnOptionForm_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("blanks and a double quote") << "my \"secret\"";
        QTest::newRow("blanks and a backslash") << "a \\ b";
        QTest::newRow("leading double quote") << "\"x";
    }
    void passwordsWithoutAnOptionForm()
    {
        QFETCH(QString, password);
        // Each row holds a double quote or a backslash, and passwordOption must give no form for
        // it.
        QVERIFY(!passwordOption(password));
        const CommandLine unzip = unzipCommandLine(QStringLiteral("/tmp/~unzip"), password, QString(),
                                                   QStringLiteral("/bak/a.zip"), QString());
        // The refusal is flagged on the result and no option variable is set, so the password is
        // passed nowhere.
        QVERIFY(unzip.passwordRefused);
        QVERIFY(unzip.options.name.isEmpty());
        ZipCommand c;
        c.program = QStringLiteral("/tmp/~zip");
        c.usePassword = true;
        c.password = password;
        c.archive = QStringLiteral("/out/a.zip");
        c.names = QStringLiteral("*");
        const CommandLine zip = zipCommandLine(c);
        // The zip builder refuses too, and the password must not appear anywhere in the joined
        // argv.
        QVERIFY(zip.passwordRefused);
        QVERIFY(!zip.argv.join(QLatin1Char(' ')).contains(password));
    }

    void wordsKeepQuotedGroups()
    {
        QCOMPARE(splitWords(QStringLiteral("  -x \"my file.bak\"  *.tmp ")),
                 (QStringList{"-x", "my file.bak", "*.tmp"}));
        // An empty quoted pair still yields one empty word rather than no word at all.
        QCOMPARE(splitWords(QStringLiteral("\"\"")), QStringList{QString()});
    }
};

PERSONEL_TEST(TestCommandLines);
#include "tst_commandline.moc"

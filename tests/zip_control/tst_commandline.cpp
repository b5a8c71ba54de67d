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
        const QString p = QStringLiteral("/tmp/dovzip34-0/~zip");
        QTest::newRow("exclusion form") << "<none>" << "-r" << false << false << "*.txt" << true
                                        << p + " -r \"/out/a.zip\" *.txt \"/out/a.zip\" -x *.bak"
                                        << QStringList{p, "-r", "/out/a.zip", "*.txt", "/out/a.zip", "-x", "*.bak"};
        QTest::newRow("no options, no password") << "<none>" << "" << false << false << "*.mdb" << false
                                                 << p + "  \"/out/a.zip\" *.mdb"
                                                 << QStringList{p, "/out/a.zip", "*.mdb"};
        QTest::newRow("password with blanks") << "my secret; $HOME" << "-R" << false << false << "*" << false
                                              << p + " -P my secret; $HOME -R \"/out/a.zip\" *"
                                              << QStringList{p, "-P", "my secret; $HOME", "-R", "/out/a.zip", "*"};
        QTest::newRow("password emptied by trimming") << "" << "" << false << false << "a b" << false
                                                      << p + " -P \"/out/a.zip\" a b"
                                                      << QStringList{p, "-P", "", "/out/a.zip", "a", "b"};
        QTest::newRow("network staging file") << "<none>" << "-r" << true << false << "*" << true
                                              << p + " -r /tmp/dovzip34-0/1temp.tmp * /tmp/dovzip34-0/1temp.tmp -x *.bak"
                                              << QStringList{p, "-r", "/tmp/dovzip34-0/1temp.tmp", "*",
                                                             "/tmp/dovzip34-0/1temp.tmp", "-x", "*.bak"};
        QTest::newRow("list line") << "<none>" << "-r" << false << true << "my file.txt" << false
                                   << p + " -r \"/out/a.zip\" \"my file.txt\""
                                   << QStringList{p, "-r", "/out/a.zip", "my file.txt"};
        QTest::newRow("list line that looks like an option") << "<none>" << "" << false << true << "-d.txt" << false
                                                              << p + "  \"/out/a.zip\" \"-d.txt\""
                                                              << QStringList{p, "/out/a.zip", "./-d.txt"};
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
        ZipCommand c;
        c.program = QStringLiteral("/tmp/dovzip34-0/~zip");
        c.usePassword = password != QLatin1String("<none>");
        c.password = c.usePassword ? password : QString();
        c.options = options;
        c.archive = network ? QStringLiteral("/tmp/dovzip34-0/1temp.tmp") : QStringLiteral("/out/a.zip");
        c.quoteArchive = !network;
        c.names = names;
        c.listLine = listLine;
        c.exclude = exclude;
        c.excludeValue = QStringLiteral("*.bak");
        const CommandLine line = zipCommandLine(c);
        QCOMPARE(line.text, text);
        QCOMPARE(line.argv, argv);
    }

    void unzipLines_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("entries");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("argv");
        const QString p = QStringLiteral("/tmp/dovzip34-0/~unzip");
        QTest::newRow("placeholder password") << QString::fromLatin1(PlaceholderPassword) << "-o" << "*"
                                              << p + "  -P ~!?+=;<> -o  \"/bak/a.zip\" \"*\""
                                              << QStringList{p, "-P", "~!?+=;<>", "-o", "/bak/a.zip", "*"};
        QTest::newRow("password with blanks, no options") << "a b  c" << "" << ""
                                                          << p + "  -P a b  c  \"/bak/a.zip\""
                                                          << QStringList{p, "-P", "a b  c", "/bak/a.zip"};
        QTest::newRow("several entries as one piece") << "x" << "-o -q" << "a.txt b.txt"
                                                      << p + "  -P x -o -q  \"/bak/a.zip\" \"a.txt b.txt\""
                                                      << QStringList{p, "-P", "x", "-o", "-q", "/bak/a.zip", "a.txt b.txt"};
    }
    void unzipLines()
    {
        QFETCH(QString, password);
        QFETCH(QString, options);
        QFETCH(QString, entries);
        QFETCH(QString, text);
        QFETCH(QStringList, argv);
        const CommandLine line = unzipCommandLine(QStringLiteral("/tmp/dovzip34-0/~unzip"), password, options,
                                                  QStringLiteral("/bak/a.zip"), entries);
        QCOMPARE(line.text, text);
        QCOMPARE(line.argv, argv);
    }

    void wordsKeepQuotedGroups()
    {
        QCOMPARE(splitWords(QStringLiteral("  -x \"my file.bak\"  *.tmp ")),
                 (QStringList{"-x", "my file.bak", "*.tmp"}));
        QCOMPARE(splitWords(QStringLiteral("\"\"")), QStringList{QString()});
    }
};

PERSONEL_TEST(TestCommandLines);
#include "tst_commandline.moc"

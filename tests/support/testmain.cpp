#include "testregistry.h"

#ifdef PERSONEL_TEST_NO_DISPLAY
#include <QCoreApplication>
#else
#include <QApplication>
#endif
#include <QTemporaryDir>
#include <QDir>
#include <QTest>
#include <cstdio>
#include <exception>
#include <memory>
#include <utility>

int main(int argc, char **argv)
{
#ifdef PERSONEL_TEST_NO_DISPLAY
    QCoreApplication app(argc, argv);
#else
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#endif
    app.setApplicationName("personel");

    // What runs outside a test's own folders (a screen built before its
    // test's ModelEnv, a setting read after it) writes here, never beside
    // the test program or into the user's home.
    QTemporaryDir own(QDir::tempPath() + QStringLiteral("/personel-test-XXXXXX"));
    if (!own.isValid()) {
        std::fprintf(stderr, "no temporary folder: %s\n", qPrintable(own.errorString()));
        return 1;
    }
    for (const auto &[name, sub] : {std::pair{"PERSONEL_APPDIR", "app"}, std::pair{"PERSONEL_MACHINEDIR", "machine"},
                                    std::pair{"HOME", "home"}, std::pair{"XDG_CONFIG_HOME", "home/.config"},
                                    std::pair{"XDG_DATA_HOME", "home/.local/share"}}) {
        QDir(own.path()).mkpath(QString::fromLatin1(sub));
        qputenv(name, own.filePath(QString::fromLatin1(sub)).toUtf8());
    }

    // Arguments after the program name pick test classes by name; the rest
    // (options such as -v2) go to every class.
    QStringList wanted;
    QStringList options{QString::fromLocal8Bit(argv[0])};
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith('-'))
            options << a;
        else
            wanted << a;
    }

    int failed = 0;
    for (const auto &make : testing::registry()) {
        std::unique_ptr<QObject> test(make());
        if (!wanted.isEmpty() && !wanted.contains(test->metaObject()->className()))
            continue;
        // A failure thrown out of a test function is that class's failure:
        // Qt Test notes it and throws it on; the other classes still run.
        try {
            failed += QTest::qExec(test.get(), options);
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s ended on an exception: %s\n", test->metaObject()->className(), e.what());
            ++failed;
        } catch (...) {
            std::fprintf(stderr, "%s ended on an exception\n", test->metaObject()->className());
            ++failed;
        }
    }
    if (failed != 0) {
        own.setAutoRemove(false);
        std::fprintf(stderr, "Files written outside the tests' own folders are kept in %s\n", qPrintable(own.path()));
    }
    return failed == 0 ? 0 : 1;
}

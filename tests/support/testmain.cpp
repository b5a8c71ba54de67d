#include "testregistry.h"

#ifdef PERSONEL_TEST_NO_DISPLAY
#include <QCoreApplication>
#else
#include <QApplication>
#endif
#include <QTemporaryDir>
#include <QDir>
#include <QMetaMethod>
#include <QMetaObject>
#include <QStringList>
#include <QTest>
#include <cstdio>
#include <exception>
#include <memory>
#include <utility>

namespace {

// The test functions of a class, as Qt Test finds them: private slots
// without arguments, other than the _data tables and the set-ups.
QStringList testFunctions(const QMetaObject &meta)
{
    QStringList names;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod m = meta.method(i);
        const QByteArray name = m.name();
        if (m.methodType() != QMetaMethod::Slot || m.access() != QMetaMethod::Private || m.parameterCount() != 0
            || m.returnType() != QMetaType::Void || name.endsWith("_data") || name == "initTestCase"
            || name == "cleanupTestCase" || name == "init" || name == "cleanup")
            continue;
        names << QString::fromLatin1(name);
    }
    return names;
}

} // namespace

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

    // A program registered with CTest as several (PERSONEL_TEST_SHARE=k/n)
    // runs the k-th of every n test functions, counted over its classes.
    int share = 0, shares = 1;
    if (const QString given = qEnvironmentVariable("PERSONEL_TEST_SHARE"); !given.isEmpty()) {
        const QStringList parts = given.split(QLatin1Char('/'));
        shares = parts.size() == 2 ? parts.at(1).toInt() : 0;
        share = parts.size() == 2 ? parts.at(0).toInt() - 1 : -1;
        if (shares < 1 || share < 0 || share >= shares) {
            std::fprintf(stderr, "PERSONEL_TEST_SHARE is k/n with 1 <= k <= n: %s\n", qPrintable(given));
            return 1;
        }
    }
    int counted = 0;

    int failed = 0;
    for (const auto &make : testing::registry()) {
        std::unique_ptr<QObject> test(make());
        if (!wanted.isEmpty() && !wanted.contains(test->metaObject()->className()))
            continue;
        QStringList run = options;
        if (shares > 1) {
            const QStringList functions = testFunctions(*test->metaObject());
            for (const QString &function : functions)
                if (counted++ % shares == share)
                    run << function;
            if (run.size() == options.size())
                continue;
        }
        // A failure thrown out of a test function is that class's failure:
        // Qt Test notes it and throws it on; the other classes still run.
        try {
            failed += QTest::qExec(test.get(), run);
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

#include "testregistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <functional>

namespace {

// The files of a folder (a header and its source counted as one) and the
// ones of the same folder each includes.
QHash<QString, QSet<QString>> includesWithin(const QString &sources, const QString &folder)
{
    const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*"%1/(\w+)\.h")")
                                         .arg(QRegularExpression::escape(folder)),
                                     QRegularExpression::MultilineOption);
    QHash<QString, QSet<QString>> arrows;
    const QDir dir(sources + QLatin1Char('/') + folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString from = QFileInfo(name).completeBaseName();
        arrows[from];
        for (const QRegularExpressionMatch &m : include.globalMatch(QString::fromUtf8(f.readAll())))
            if (m.captured(1) != from)
                arrows[from].insert(m.captured(1));
    }
    return arrows;
}

// Each loop as "a → b → a", found from every file in name order.
QStringList loopsOf(const QHash<QString, QSet<QString>> &arrows)
{
    QStringList loops;
    QSet<QString> done;
    QStringList path;
    std::function<void(const QString &)> walk = [&](const QString &file) {
        if (const qsizetype at = path.indexOf(file); at >= 0) {
            loops << (path.mid(at) << file).join(QStringLiteral(" → "));
            return;
        }
        if (done.contains(file))
            return;
        path << file;
        QStringList next = arrows.value(file).values();
        next.sort();
        for (const QString &to : std::as_const(next))
            walk(to);
        path.removeLast();
        done.insert(file);
    };
    QStringList files = arrows.keys();
    files.sort();
    for (const QString &file : std::as_const(files))
        walk(file);
    return loops;
}

} // namespace

class TestModelIncludes : public QObject {
    Q_OBJECT
private slots:
    // The finder itself: a loop of two, one of three through a shared file,
    // and a file reached twice without a loop.
    void findsLoops()
    {
        const QHash<QString, QSet<QString>> arrows{{"a", {"b", "c"}}, {"b", {"a"}}, {"c", {"d"}},
                                                   {"d", {"e"}},      {"e", {"c"}}, {"f", {"d", "g"}},
                                                   {"g", {"h"}},      {"h", {}}};
        QCOMPARE(loopsOf(arrows), (QStringList{"a → b → a", "c → d → e → c"}));
        QCOMPARE(loopsOf({{"a", {"b"}}, {"b", {"c"}}, {"c", {}}, {"d", {"b", "c"}}}), QStringList());
    }

    // The model's files include one another in one direction only.
    void modelFilesIncludeNoLoop()
    {
        const QString sources = qEnvironmentVariable("PERSONEL_SOURCE_DIR");
        if (sources.isEmpty() || !QFileInfo(sources + QStringLiteral("/core/model")).isDir())
            QSKIP("PERSONEL_SOURCE_DIR names no source folder (CTest gives it)");
        const QHash<QString, QSet<QString>> arrows = includesWithin(sources, QStringLiteral("core/model"));
        QVERIFY(arrows.size() > 20);
        QVERIFY(arrows.value(QStringLiteral("institutions")).contains(QStringLiteral("database")));
        QCOMPARE(loopsOf(arrows), QStringList());
    }
};

PERSONEL_TEST(TestModelIncludes);
#include "tst_model_includes.moc"

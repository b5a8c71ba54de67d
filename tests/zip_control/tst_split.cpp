/*
 * Tests the control's splitting of a file into numbered parts (name.1, name.2, ...) and joining
 * them back, through SplitZipFiles and JoinZipFiles called by meta-object name. SplitFixture
 * creates the control in a temp folder, with an EventLog for codes and texts and a SplitLog
 * collecting split/join progress values. Split tests check part sizes, part count, progress and a
 * round trip through join. Join tests check that only consecutive parts are joined and that
 * refused joins leave the destination and parts untouched.
 */
#include "controlhost.h"
#include "testenv.h"
#include "testregistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <memory>

using testing::ControlHost;

namespace {

class SplitLog : public QObject {
    Q_OBJECT
public:
    explicit SplitLog(QObject *control)
    {
        // Direct connection because the signal passes an int reference, which is valid only during
        // the emit.
        connect(control, SIGNAL(SplitZipFileProgress(int&)), this, SLOT(onProgress(int&)), Qt::DirectConnection);
    }
    QList<int> progress;
public slots:
    void onProgress(int &value) { progress << value; }
};

struct SplitFixture {
    testing::TestEnv env;
    std::unique_ptr<QObject> control;
    std::unique_ptr<testing::EventLog> log;
    // Declared after control, so it is destroyed before the control it connects to.
    std::unique_ptr<SplitLog> progress;
    SplitFixture()
    {
        testing::useTempFolder(env);
        control.reset(ControlHost::create());
        log = std::make_unique<testing::EventLog>(control.get());
        progress = std::make_unique<SplitLog>(control.get());
    }
    QString path(const QString &relative) const { return env.root() + QLatin1Char('/') + relative; }
    // disks is passed by reference through Q_ARG(int &), so the control writes the part count back
    // into the caller's variable.
    bool split(const QString &file, int size, int &disks)
    {
        bool ok = false;
        QMetaObject::invokeMethod(control.get(), "SplitZipFiles", Q_RETURN_ARG(bool, ok), Q_ARG(QString, file),
                                  Q_ARG(int, size), Q_ARG(int &, disks));
        return ok;
    }
    // A disks of -1 selects the overload without a count, so -1 itself is never passed; every
    // other value, including 0 and -2, goes through the three-argument form.
    bool join(const QString &destination, const QString &first, int disks = -1)
    {
        bool ok = false;
        if (disks == -1)
            QMetaObject::invokeMethod(control.get(), "JoinZipFiles", Q_RETURN_ARG(bool, ok),
                                      Q_ARG(QString, destination), Q_ARG(QString, first));
        else
            QMetaObject::invokeMethod(control.get(), "JoinZipFiles", Q_RETURN_ARG(bool, ok),
                                      Q_ARG(QString, destination), Q_ARG(QString, first), Q_ARG(int, disks));
        return ok;
    }
    int lastError()
    {
        int code = -1;
        QMetaObject::invokeMethod(control.get(), "LastError", Q_RETURN_ARG(int, code));
        return code;
    }
};

// Fills bytes with (i*31) xor (i>>8), cut to a char, so content is not periodic at 256 and a
// misplaced or repeated part changes the joined bytes. For example, i = 256 gives 7936 ^ 1 = 7937,
// low byte 0x01.
QByteArray patterned(int size)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 31) ^ (i >> 8));
    return b;
}

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class TestSplitAndJoin : public QObject {
    Q_OBJECT
private slots:
    void splitSizes_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("size");
        QTest::addColumn<QList<int>>("parts");
        QTest::addColumn<QList<int>>("progress");
        // 100000 bytes in 32768-byte parts: three full parts make 98304, leaving 1696. Progress
        // moves one step per part, 100/4 = 25.
        QTest::newRow("four parts") << 100000 << 32768 << QList<int>{32768, 32768, 32768, 1696}
                                    << QList<int>{0, 25, 50, 75, 100};
        QTest::newRow("exactly two") << 65536 << 32768 << QList<int>{32768, 32768} << QList<int>{0, 50, 100};
        QTest::newRow("size beyond the file") << 1000 << 5000 << QList<int>{1000} << QList<int>{0, 100};
        QTest::newRow("empty file") << 0 << 10 << QList<int>{} << QList<int>{0};
        // 14 parts of 7 make 98, leaving a 2-byte part. The empty progress list skips the progress
        // check for this row.
        QTest::newRow("small parts") << 100 << 7 << QList<int>(14, 7) + QList<int>{2} << QList<int>{};
    }
    void splitSizes()
    {
        QFETCH(int, length);
        QFETCH(int, size);
        QFETCH(QList<int>, parts);
        QFETCH(QList<int>, progress);
        SplitFixture f;
        const QByteArray content = patterned(length);
        const QString file = f.env.writeFile(QStringLiteral("b.zip"), content);
        // A read-only part of an earlier split is replaced.
        if (!parts.isEmpty()) {
            // A read-only stale first part, present only for rows that will write parts; the split
            // is expected to replace it.
            f.env.writeFile(QStringLiteral("b.zip.1"), "old");
            QFile::setPermissions(f.path("b.zip.1"), QFile::ReadOwner);
        }
        // Preset to -5 so the check below proves the split wrote the count.
        int disks = -5;
        QVERIFY(f.split(file, size, disks));
        QCOMPARE(disks, parts.size());
        for (int i = 0; i < parts.size(); ++i)
            QCOMPARE(QFileInfo(file + QLatin1Char('.') + QString::number(i + 1)).size(), qint64(parts[i]));
        // The part after the last must not exist, so no extra, empty part was made.
        QVERIFY(!QFile::exists(file + QLatin1Char('.') + QString::number(parts.size() + 1)));
        if (!progress.isEmpty())
            QCOMPARE(f.progress->progress, progress);
        QVERIFY(f.log->codes.isEmpty());

        if (!parts.isEmpty()) {
            // Joining from the first part must give back the original bytes exactly.
            QVERIFY(f.join(f.path("joined.zip"), file + QStringLiteral(".1")));
            QCOMPARE(contentOf(f.path("joined.zip")), content);
        }
    }

    void splitRefusals_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("code");
        // Code 44 for a missing file and 45 for any size of 0 or below; no part may be created in
        // either case.
        QTest::newRow("missing file") << "none.zip" << 10 << 44;
        QTest::newRow("zero size") << "b.zip" << 0 << 45;
        QTest::newRow("negative size") << "b.zip" << -1 << 45;
    }
    void splitRefusals()
    {
        QFETCH(QString, file);
        QFETCH(int, size);
        QFETCH(int, code);
        SplitFixture f;
        f.env.writeFile(QStringLiteral("b.zip"), "content");
        int disks = -5;
        QVERIFY(!f.split(f.path(file), size, disks));
        QCOMPARE(f.log->codes, QList<int>{code});
        QCOMPARE(f.lastError(), code);
        QVERIFY(!QFile::exists(f.path("b.zip.1")));
    }

    void joinCountsConsecutiveParts()
    {
        SplitFixture f;
        f.env.writeFile(QStringLiteral("p.zip.1"), "one-");
        f.env.writeFile(QStringLiteral("p.zip.2"), "two-");
        f.env.writeFile(QStringLiteral("p.zip.4"), "four");
        // Joining counts parts upward from .1 and stops at the first gap: .3 is missing, so .4 is
        // ignored. Progress is 0, 50, 100 for the two joined parts.
        QVERIFY(f.join(f.path("out.zip"), f.path("p.zip.1")));
        QCOMPARE(contentOf(f.path("out.zip")), QByteArray("one-two-"));
        QCOMPARE(f.progress->progress, (QList<int>{0, 50, 100}));
    }

    void joinRefusalsLeaveTheDestination_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("disks");
        QTest::addColumn<int>("code");
        QTest::newRow("missing third part") << "p.zip.1" << 3 << 50;
        QTest::newRow("not the first part") << "p.zip.2" << -1 << 48;
        QTest::newRow("first part missing") << "q.zip.1" << -1 << 49;
        QTest::newRow("no disks") << "p.zip.1" << 0 << 46;
        QTest::newRow("disks below -1") << "p.zip.1" << -2 << 46;
        // The destination is named as part 2 in upper case, and the test expects the refusal
        // anyway, so the comparison with part names ignores case.
        QTest::newRow("destination is a part") << "p.zip.1" << 2 << 47;
    }
    void joinRefusalsLeaveTheDestination()
    {
        QFETCH(QString, first);
        QFETCH(int, disks);
        QFETCH(int, code);
        SplitFixture f;
        f.env.writeFile(QStringLiteral("p.zip.1"), "one-");
        f.env.writeFile(QStringLiteral("p.zip.2"), "two-");
        const QString destination = f.env.writeFile(QStringLiteral("dest.zip"), "precious");
        f.control->setProperty("ZipTempFolder", QStringLiteral("ab")); // LastError 39 from before
        const int before = f.lastError();
        QCOMPARE(before, 39);
        // Only the code-47 row aims at a part name; the others aim at dest.zip, whose content must
        // survive.
        const QString target = code == 47 ? f.path("P.ZIP.2") : destination;
        QVERIFY(!f.join(target, f.path(first), disks));
        QCOMPARE(f.log->codes.constLast(), code);
        // For code 50 the event carries the part number in its text, but LastError keeps the 39
        // set before the join.
        if (code == 50) {
            QCOMPARE(f.log->texts.constLast(), QStringLiteral("The file to join number 3 isnot available in the folder "));
            QCOMPARE(f.lastError(), before); // not passed through the table
        } else {
            QCOMPARE(f.lastError(), code);
        }
        QCOMPARE(contentOf(destination), QByteArray("precious"));
        QCOMPARE(contentOf(f.path("p.zip.1")), QByteArray("one-"));
        QCOMPARE(contentOf(f.path("p.zip.2")), QByteArray("two-"));
    }
};

PERSONEL_TEST(TestSplitAndJoin);
#include "tst_split.moc"

#include "db_files.h"
#include "mount_fixture.h"
#include "testenv.h"
#include "testregistry.h"

#include "core/model/database.h"
#include "core/model/disk_space.h"
#include "core/model/startup_values.h"
#include "core/ui/data_access.h"
#include "platform/db/database.h"
#include "platform/fs/files.h"

#include <QFile>
#include <QTest>

class TestCompactRoom : public QObject {
    Q_OBJECT
private slots:
    // The compaction at the program's end on a disk of little room: the
    // step that found no room is told in a "DİKKAT" box with the folder,
    // the room it needs and the room the disk has when the box is made;
    // the database stays as it was. `room` is what the disk keeps free
    // beyond the database: none, a third of it, more than the copy but less
    // than the copy and the compaction's journal, and enough for both.
    void compactionNamesAFullDisk_data()
    {
        QTest::addColumn<double>("room"); // in sizes of the database
        QTest::addColumn<QString>("step"); // "" when the compaction is done
        QTest::newRow("no room") << 0.0 << "Compact işleminden önce datanın yedek kopyası yazılamadı.";
        QTest::newRow("a third of the file") << 0.33 << "Compact işleminden önce datanın yedek kopyası yazılamadı.";
        QTest::newRow("the copy, not the journal") << 1.6 << "Compact işlemi sırasında diskte yer kalmadı.";
        QTest::newRow("enough") << 3.0 << "";
    }
    void compactionNamesAFullDisk()
    {
        QFETCH(double, room);
        QFETCH(QString, step);
        testing::TestEnv env;
        testing::SmallFileSystem disk(env.appDir(), "size=8m");
        if (!disk.isMounted())
            QSKIP("a small file system cannot be mounted here");
        core::resetStartupValues();
        core::resetDataValues();
        core::startup().AppDir = env.appDir();
        const auto reset = qScopeGuard([] {
            core::resetDataValues();
            core::resetStartupValues();
        });
        env.installTemplates();
        const QString path = env.appDir() + "/user.mdb";
        {
            core::Database db = core::OpenDataDb(core::dbUser);
            QVERIFY(db.isOpen());
            db.begin();
            for (int i = 0; i < 300; ++i)
                db.execute("INSERT INTO kullanicilar (UserID, UserName) VALUES (?, ?)",
                           {QStringLiteral("M%1").arg(i), QString(2000, QLatin1Char('x'))});
            db.commit();
        }
        const QByteArray before = testing::bytesOf(path);
        QVERIFY(before.size() > 600 * 1024);
        QVERIFY(disk.fill(QStringLiteral("dolgu"), off_t(room * double(before.size()))));

        core::CompactDb(path);

        QCOMPARE(env.responder.messages.size(), step.isEmpty() ? 0 : 1);
        if (step.isEmpty()) {
            QVERIFY(QFile::exists(path + "x"));
            return;
        }
        const platform::ui::Message &m = env.responder.last();
        QCOMPARE(m.title, QStringLiteral("DİKKAT"));
        QVERIFY2(m.text.startsWith(step), qPrintable(m.text));
        QVERIFY2(m.text.contains(QStringLiteral("Data: ") + path), qPrintable(m.text));
        // The room the disk has now, as the box says it.
        const QString free = QStringLiteral("boş yer: ") + core::sizeText(quint64(core::freeSpace(env.appDir())));
        QVERIFY2(m.text.contains(QStringLiteral("Diskte yer kalmadı: ") + env.appDir()), qPrintable(m.text));
        QVERIFY2(m.text.contains(QStringLiteral("gereken yer: ")), qPrintable(m.text));
        QVERIFY2(m.text.contains(free), qPrintable(m.text + "\n" + free));
        QVERIFY(!m.text.contains(QLatin1String("database or disk is full")));
        QCOMPARE(testing::bytesOf(path), before);
        QVERIFY(!env.ended());
    }
};

PERSONEL_TEST(TestCompactRoom);
#include "tst_compact_room.moc"

/*
 * Tests user accounts and their screen rights on the fixed database opened from the installed
 * templates. The fixture resets startup and data values, points AppDir at the test environment,
 * opens the database, and undoes all of this when destroyed. The cases check several things: the
 * last holder of both rights of code "1" can neither be deleted nor lose them; rights of a missing
 * user are refused with nothing written; stored rights read back unscrambled; users list in
 * Turkish order; and quick password hashing lasts only while a QuickPasswords lives.
 */
#include "modelenv.h"
#include "quick_passwords.h"
#include "testregistry.h"

#include "core/base/passwords.h"
#include "core/base/scrambler.h"
#include "core/model/database.h"
#include "core/model/rights.h"
#include "core/model/startup_values.h"
#include "core/model/users.h"
#include "platform/error.h"

#include <QTest>

namespace {
struct UsersFixture {
    explicit UsersFixture(const testing::ModelEnv &env)
    {
        // Resetting both value sets first keeps values from an earlier test out of this one; the
        // destructor closes the database before resetting them again.
        core::resetStartupValues();
        core::resetDataValues();
        core::startup().AppDir = env.appDir();
        env.installTemplates();
        // Templates are installed before this opens dbSabit, whose support account KORVAN with ID
        // 1 the tests rely on.
        db = core::openDatabase(core::dbSabit);
    }
    ~UsersFixture()
    {
        db.close();
        core::resetDataValues();
        core::resetStartupValues();
    }

    // A user holding the given rights of code "1" ("wr": write and read).
    qint32 addUser(const QString &name, const QString &usersRights = QString())
    {
        const qint32 id = core::AddUser(db, name, QStringLiteral("x"));
        // The letters are read separately: "w" gives write without read, "r" read without write,
        // "wr" both, and no letters writes no rows at all.
        if (!usersRights.isEmpty())
            core::WriteRights(db, id, {{QStringLiteral("1"), usersRights.contains('w'), usersRights.contains('r')}});
        return id;
    }

    // Code -> "write read" of the stored rows.
    QMap<QString, QString> stored(qint32 id)
    {
        QMap<QString, QString> out;
        // Each stored row becomes "write read" as 0 or 1; for example, code "8" with read only
        // gives "0 1".
        for (const core::ScreenRight &r : core::ReadUserRights(db, id))
            out.insert(r.code, QStringLiteral("%1 %2").arg(int(r.write)).arg(int(r.read)));
        return out;
    }

    // Living as long as the fixture, it makes every AddUser hash use the quick iteration count.
    testing::QuickPasswords passwords;
    core::Database db;
};

constexpr qint32 kSupport = 1; // the template's account: every right
} // namespace

class TestUsers : public QObject {
    Q_OBJECT
private slots:
    // Someone always keeps both rights of the users code. `other` is a second
    // user with those rights of code "1" ("wr"), "orphan" a row of them for a
    // user who no longer exists; the support account is the one changed.
    void theLastUserManagerStays_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("remove"); // delete the account, else take its users right
        QTest::addColumn<bool>("allowed");
        QTest::newRow("delete the only manager") << "" << true << false;
        QTest::newRow("delete beside another manager") << "wr" << true << true;
        QTest::newRow("another with the write right only") << "w" << true << false;
        QTest::newRow("another with the read right only") << "r" << true << false;
        // The orphan's rights row stays in Haklar, yet it does not count as another manager, so
        // the support account must stay.
        QTest::newRow("another who no longer exists") << "orphan" << true << false;
        QTest::newRow("only manager loses the right") << "" << false << false;
        QTest::newRow("manager beside another loses it") << "wr" << false << true;
        QTest::newRow("manager beside a half one loses it") << "r" << false << false;
    }
    void theLastUserManagerStays()
    {
        QFETCH(QString, other);
        QFETCH(bool, remove);
        QFETCH(bool, allowed);
        testing::ModelEnv env;
        UsersFixture f(env);
        if (other == QLatin1String("orphan")) {
            const qint32 id = f.addUser(QStringLiteral("GİDEN"), QStringLiteral("wr"));
            // Deleting straight from kullanicilar leaves the user's rights rows behind, which
            // makes the orphan.
            f.db.execute(QStringLiteral("DELETE FROM kullanicilar WHERE ID=?"), {id});
        } else if (!other.isEmpty()) {
            f.addUser(QStringLiteral("YEDEK"), other);
        }
        const auto before = f.stored(kSupport);
        // The support account starts with a row for every screen code.
        QCOMPARE(before.size(), core::kScreenCodeCount);

        bool done = false;
        // Writing rights replaces the stored set: support keeps read of "1" and both rights of "2"
        // and drops the rest, so an allowed change leaves two rows.
        if (remove)
            done = core::DeleteUser(f.db, kSupport);
        else // every right but the users right's write
            done = core::WriteRights(f.db, kSupport, {{"1", false, true}, {"2", true, true}});
        QCOMPARE(done, allowed);
        // After the attempt, support is the last manager exactly when the change was refused.
        QCOMPARE(core::IsLastUserManager(f.db, kSupport), !allowed);
        if (allowed) {
            QCOMPARE(f.stored(kSupport).size(), remove ? 0 : 2);
            QCOMPARE(bool(core::FindUser(f.db, QStringLiteral("KORVAN"))), !remove);
        } else {
            // A refused change leaves every stored row as it was, not only the users right.
            QCOMPARE(f.stored(kSupport), before);
            QVERIFY(core::FindUser(f.db, QStringLiteral("KORVAN")));
        }
    }

    void usersWhoManageNothingComeAndGo()
    {
        testing::ModelEnv env;
        UsersFixture f(env);
        const qint32 id = f.addUser(QStringLiteral("AHMET"));
        // A user holding no rights is never the last manager.
        QVERIFY(!core::IsLastUserManager(f.db, id));
        QVERIFY(core::WriteRights(f.db, id, {{"8", false, true}, {"15", true, true}}));
        QCOMPARE(f.stored(id), (QMap<QString, QString>{{"8", "0 1"}, {"15", "1 1"}}));
        // The only manager may keep the right while the other rights change.
        QVERIFY(core::WriteRights(f.db, kSupport, {{"1", true, true}}));
        QCOMPARE(f.stored(kSupport).size(), 1);
        QVERIFY(core::DeleteUser(f.db, id));
        QVERIFY(f.stored(id).isEmpty());
        QVERIFY(!core::FindUser(f.db, QStringLiteral("AHMET")));
    }

    void rightsOfAMissingUserAreRefused_data()
    {
        QTest::addColumn<qint32>("id");
        QTest::newRow("no user chosen") << 0;
        // Neither 0 nor 77 matches a user in the freshly opened database.
        QTest::newRow("deleted meanwhile") << 77;
    }
    void rightsOfAMissingUserAreRefused()
    {
        QFETCH(qint32, id);
        testing::ModelEnv env;
        UsersFixture f(env);
        const int rows = f.db.scalar(QStringLiteral("SELECT count(*) FROM Haklar")).toInt();
        try {
            core::WriteRights(f.db, id, {{"1", true, true}, {"2", true, true}});
            QFAIL("written");
        } catch (const platform::Error &e) {
            QCOMPARE(e.number(), int(platform::ErrItemNotFound));
        }
        // Haklar keeps its row count, so the refusal comes before anything is written.
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT count(*) FROM Haklar")).toInt(), rows);
    }

    void rightsReadBackUnscrambled()
    {
        testing::ModelEnv env;
        UsersFixture f(env);
        const qint32 id = f.addUser(QStringLiteral("MEMUR"));
        // The blanks around the scrambled "1" still read as write, while "zz" is no scrambled
        // value and reads as no read.
        f.db.execute(QStringLiteral("INSERT INTO Haklar (ID, FormKodu, Yazma, Okuma) VALUES (?,?,?,?)"),
                     {id, QStringLiteral("3"), QStringLiteral(" ") + core::Scramble(QStringLiteral("1")) + ' ',
                      QStringLiteral("zz")});
        // A NULL write reads as no write.
        f.db.execute(QStringLiteral("INSERT INTO Haklar (ID, FormKodu, Yazma, Okuma) VALUES (?,?,NULL,?)"),
                     {id, QStringLiteral("4"), core::Scramble(QStringLiteral("1"))});
        // Blanks around a stored value do not count; a damaged or empty one is no right.
        QCOMPARE(f.stored(id), (QMap<QString, QString>{{"3", "1 0"}, {"4", "0 1"}}));
    }

    void listInTurkishOrderTrimmed()
    {
        testing::ModelEnv env;
        UsersFixture f(env);
        for (const char *name : {"zeynep", "Çağla ", "ılgaz", "İsmail", "Can"})
            f.addUser(QString::fromUtf8(name));
        QStringList names;
        for (const core::UserRow &u : core::ListUsers(f.db))
            names << u.name;
        // The trailing blank of "Çağla " is trimmed, Ç follows C, dotless ı comes before İ, and
        // lowercase zeynep sorts last.
        QCOMPARE(names, (QStringList{"Can", "Çağla", "ılgaz", "İsmail", "KORVAN", "zeynep"}));
    }

    void quickHashesForTests()
    {
        {
            testing::QuickPasswords quick;
            const QString hash = core::HashPassword(QStringLiteral("Gizli1"));
            // The second '$'-separated field of the hash holds the iteration count it was made
            // with.
            QCOMPARE(hash.section('$', 1, 1), QString::number(testing::QuickPasswords::kIterations));
            QVERIFY(core::VerifyPassword(QStringLiteral("Gizli1"), hash));
            QVERIFY(!core::VerifyPassword(QStringLiteral("gizli1"), hash));
        }
        // The program's own count is back.
        QCOMPARE(core::HashPassword(QStringLiteral("Gizli1")).section('$', 1, 1),
                 QString::number(core::kPasswordIterations));
        // The program's own count is pinned here at 100000.
        QCOMPARE(core::kPasswordIterations, 100000);
    }
};

PERSONEL_TEST(TestUsers);
#include "tst_users.moc"

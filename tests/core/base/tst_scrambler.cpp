#include "testenv.h"
#include "testregistry.h"

#include "core/base/passwords.h"
#include "core/base/scrambler.h"

#include <QSet>
#include <QTest>

class TestScrambler : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::newRow("right") << QStringLiteral("1");
        QTest::newRow("inner and outer blanks") << QStringLiteral("a b ");
        QTest::newRow("upper case") << QStringLiteral("PAROLA");
        QTest::newRow("lower case") << QStringLiteral("parola");
        QTest::newRow("four i letters") << QStringLiteral("IİıiÇğÜş");
        QTest::newRow("outside the alphabet") << QStringLiteral("#+-");
    }
    void roundTrip()
    {
        QFETCH(QString, plain);
        for (int t = 0; t < 6; ++t) {
            const QString stored = core::ScrambleWith(plain, t);
            QCOMPARE(stored.size(), plain.size() + 1);
            QCOMPARE(stored.back(), QChar(u'0' + t));
            QCOMPARE(core::Descramble(stored), plain);
        }
        QCOMPARE(core::Descramble(core::Scramble(plain)), plain);
    }

    void storedForms()
    {
        QCOMPARE(core::Scramble(QString()), QString());
        QCOMPARE(core::Scramble(QStringLiteral("   ")), QString());
        QCOMPARE(core::Descramble(QString()), QString());
        QCOMPARE(core::Descramble(QStringLiteral("7")), QString());
        // Characters outside the alphabet are kept as they are.
        QCOMPARE(core::ScrambleWith(QStringLiteral("#+-"), 4), QStringLiteral("#+-4"));
        // Case is kept apart: the two forms differ, each comes back.
        QVERIFY(core::ScrambleWith(QStringLiteral("ABC"), 2).left(3) != core::ScrambleWith(QStringLiteral("abc"), 2).left(3));
        // Tables 6..9 leave the text; a letter at the end reads with table 0.
        QCOMPARE(core::Descramble(QStringLiteral("xYz9")), QStringLiteral("xYz"));
        const QString t0 = core::ScrambleWith(QStringLiteral("Qz"), 0);
        QCOMPARE(core::Descramble(t0.left(2) + 'k'), QStringLiteral("Qz"));
        // Every table substitutes: no stored form shows the plain text.
        for (int t = 0; t < 6; ++t)
            QVERIFY(core::ScrambleWith(QStringLiteral("Parola1"), t).left(7) != QStringLiteral("Parola1"));
    }

    void everyTableIsDrawn()
    {
        QSet<QChar> digits;
        for (int i = 0; i < 400 && digits.size() < 6; ++i)
            digits.insert(core::Scramble(QStringLiteral("1")).back());
        QCOMPARE(digits.size(), 6);
    }

    // Hashes at the program's iteration count, each a noticeable time under
    // the sanitizers: the checks go in two functions.
    void passwordHashes()
    {
        const QString stored = core::HashPassword(QStringLiteral("Gizli1"));
        QVERIFY(stored.startsWith(QStringLiteral("pbkdf2-sha256$")));
        QVERIFY(!stored.contains(QStringLiteral("Gizli1")));
        QVERIFY(stored != core::HashPassword(QStringLiteral("Gizli1"))); // salted
        QVERIFY(core::VerifyPassword(QStringLiteral("Gizli1"), stored));
        // Empty and blank passwords are kept as the empty text.
        QCOMPARE(core::HashPassword(QStringLiteral("  ")), QString());
        QVERIFY(core::VerifyPassword(QString(), QString()));
        QVERIFY(!core::VerifyPassword(QStringLiteral("  "), QString()));
    }

    // Another password, none, a scrambled or a damaged stored value never
    // matches.
    void passwordHashesRefuse()
    {
        const QString stored = core::HashPassword(QStringLiteral("Gizli1"));
        QVERIFY(!core::VerifyPassword(QStringLiteral("gizli1"), stored));
        QVERIFY(!core::VerifyPassword(QString(), stored));
        QVERIFY(!core::VerifyPassword(QStringLiteral("qop"), core::ScrambleWith(QStringLiteral("qop"), 1)));
        QVERIFY(!core::VerifyPassword(QStringLiteral("Gizli1"), stored.left(stored.size() - 4)));
    }
};

PERSONEL_TEST(TestScrambler);
#include "tst_scrambler.moc"

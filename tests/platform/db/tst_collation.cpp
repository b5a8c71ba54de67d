/*
 * Checks the TURKCE collation in three ways. It checks the order a Database gives with COLLATE
 * TURKCE, and the order a plain QSqlDatabase connection gives once the collation is registered for
 * UTF-8 or for UTF-16 text. It also checks that compareTurkishUtf8 on UTF-8 bytes agrees with
 * compareTurkish on QStrings over every text of up to two characters. sortedBy builds a throwaway
 * in-memory connection for each call, and sign reduces comparison results to -1, 0 or 1 so that
 * only their direction is compared.
 */
#include "testenv.h"
#include "testregistry.h"

#include "platform/db/collation.h"
#include "platform/db/database.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <algorithm>

using namespace platform::db;

namespace {

// The words of a column in TURKCE order, on a connection that has the
// collation registered for the given text form only.
QStringList sortedBy(CollationText form, const QStringList &words)
{
    // Each text form gets its own connection name, which addDatabase registers and removeDatabase
    // below takes back.
    const QString name = form == CollationText::Utf8 ? QStringLiteral("utf8") : QStringLiteral("utf16");
    QStringList order;
    {
        // db and q live only inside this block so that both are gone before removeDatabase; Qt
        // warns when a connection is removed while still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QStringLiteral(":memory:"));
        // On failure the one-element list cannot equal any expected order, so QCOMPARE fails with
        // that text in its output.
        if (!db.open() || !registerTurkishCollation(db, form))
            return {QStringLiteral("no connection")};
        QSqlQuery q(db);
        q.exec(QStringLiteral("CREATE TABLE t (ad TEXT)"));
        // One prepared insert, bound again for each word; with :memory: the table lives only as
        // long as this connection.
        q.prepare(QStringLiteral("INSERT INTO t VALUES (?)"));
        for (const QString &w : words) {
            q.bindValue(0, w);
            q.exec();
        }
        q.exec(QStringLiteral("SELECT ad FROM t ORDER BY ad COLLATE TURKCE"));
        while (q.next())
            order << q.value(0).toString();
    }
    QSqlDatabase::removeDatabase(name);
    return order;
}

// (r > 0) - (r < 0): for r = -37 that is 0 - 1 = -1, for 12 it is 1 - 0 = 1, for 0 it is 0.
int sign(int r) { return (r > 0) - (r < 0); }

} // namespace

class TestCollation : public QObject {
    Q_OBJECT
private slots:
    void turkishOrderWithoutCase()
    {
        testing::TestEnv env;
        const QString path = env.writeFile("app/liste.db", QByteArray());
        Database db(path);
        db.execute("CREATE TABLE t (ad TEXT)");
        // Names mix cases and the letters Ç, Ğ, I, ı, İ, Ö, Ş, Ü with their base letters, inserted
        // in no sorted order.
        for (const char *name : {"Zeynep", "ömer", "Osman", "İsmail", "Işık", "ılgaz", "Çağla", "cem", "Ünal", "Uğur",
                                 "şule", "Selin", "Gül", "Ğ", "Deniz"})
            db.execute("INSERT INTO t VALUES (?)", {QString::fromUtf8(name)});
        Recordset rs = db.openSnapshot("SELECT ad FROM t ORDER BY ad COLLATE TURKCE");
        QStringList order;
        for (; !rs.eof(); rs.moveNext())
            order << rs.text("ad");
        QCOMPARE(order, QStringList({"cem", "Çağla", "Deniz", "Gül", "Ğ", "ılgaz", "Işık", "İsmail", "Osman", "ömer",
                                     "Selin", "şule", "Uğur", "Ünal", "Zeynep"}));
    }

    // The collation for UTF-8 texts must keep the order the UTF-16 one gave.
    void sameOrderInBothTextForms_data()
    {
        QTest::addColumn<bool>("utf8");
        QTest::newRow("UTF-8") << true;
        QTest::newRow("UTF-16") << false;
    }
    void sameOrderInBothTextForms()
    {
        QFETCH(bool, utf8);
        // Blanks and digits come before letters, and digits compare one character at a time, so 10
        // ev precedes 2 ada. Where only case differs, as in Cam and cam, the order between them is
        // fixed.
        const QStringList expected = QStringList{"  ", " ada", "10 ev", "2 ada", "9", "a-b", "ab", "ada", "ada 2", "ada ev", "ada2", "Âşık", "Cam",
                                          "cam", "Cihan", "çam", "Çiğdem", "dağ", "Gökçe", "Göksel", "gül", "Ğ", "I",
                                          "ı", "ılık", "Irmak", "Işık", "i", "İ", "İnci", "inek", "ise", "Oya", "ördek",
                                          "Özer", "Öztürk", "Sahin", "Sema", "Şahin", "şeker", "Uçak", "Uysal", "ümit",
                                          "Ümran", "Zarf"};
        QStringList shuffled = expected;
        // Reversing and then rotating by seven gives input that is neither sorted nor reversed;
        // the rotation needs at least seven entries.
        std::reverse(shuffled.begin(), shuffled.end());
        std::rotate(shuffled.begin(), shuffled.begin() + 7, shuffled.end());
        QCOMPARE(sortedBy(utf8 ? CollationText::Utf8 : CollationText::Utf16, shuffled), expected);
    }

    // Every text of up to two characters from the letters, digits and
    // blanks the UTF-8 comparison knows (and a few it hands on), in the
    // same order as the collator's.
    void utf8OrderIsTheCollatorOrder()
    {
        // The last character is U+0307, a combining dot above; q, w and x lie outside the Turkish
        // alphabet.
        const QString alphabet = QString::fromUtf8(" 09azAZçÇğĞıIiİöÖşŞüÜqQwWxXgGoOsSuUcCâ-.'\u0307");
        // The empty text is included so it is compared with every other text.
        QStringList texts{QString()};
        // With n characters this gives 1 + n + n² texts: the empty one, every single character and
        // every ordered pair.
        for (const QChar c : alphabet) {
            texts << QString(c);
            for (const QChar d : alphabet)
                texts << QString(c) + d;
        }
        // Decomposed u with a combining diaeresis beside precomposed ü, so both spellings are
        // ordered.
        texts << QString::fromUtf8("u\u0308") << QString::fromUtf8("ua") << QString::fromUtf8("üa")
              << QString::fromUtf8("U\u0308b");
        QList<QByteArray> utf8;
        for (const QString &t : texts)
            utf8 << t.toUtf8();
        QStringList byCollator = texts;
        std::sort(byCollator.begin(), byCollator.end(),
                  [](const QString &a, const QString &b) { return platform::db::compareTurkish(a, b) < 0; });
        // The byte comparison takes explicit lengths rather than zero-terminated strings.
        std::sort(utf8.begin(), utf8.end(), [](const QByteArray &a, const QByteArray &b) {
            return compareTurkishUtf8(a.constData(), a.size(), b.constData(), b.size()) < 0;
        });
        QStringList byUtf8;
        for (const QByteArray &t : utf8)
            byUtf8 << QString::fromUtf8(t);
        QCOMPARE(byUtf8, byCollator);
        // Equal texts may sit in either order after a sort, so each adjacent pair is also compared
        // in both directions; the two comparisons must agree on ties and on which side wins.
        for (qsizetype i = 1; i < utf8.size(); ++i) {
            const QByteArray &a = utf8.at(i - 1), &b = utf8.at(i);
            QCOMPARE(sign(compareTurkishUtf8(a.constData(), a.size(), b.constData(), b.size())),
                     sign(platform::db::compareTurkish(byCollator.at(i - 1), byCollator.at(i))));
            QCOMPARE(sign(compareTurkishUtf8(b.constData(), b.size(), a.constData(), a.size())),
                     sign(platform::db::compareTurkish(byCollator.at(i), byCollator.at(i - 1))));
        }
    }

    void compareTurkish_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("sign");
        QTest::newRow("C before Ç") << "Cz" << "Ça" << -1;
        QTest::newRow("I before İ") << "Iz" << "İa" << -1;
        // a before b decides here, although lowercase a (97) comes after uppercase B (66) by code
        // point.
        QTest::newRow("case does not decide first") << "ali" << "Bora" << -1;
        QTest::newRow("same name, case kept apart") << "ALİ" << "ALİ" << 0;
    }
    void compareTurkish()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, sign);
        const int r = platform::db::compareTurkish(a, b);
        QCOMPARE((r > 0) - (r < 0), sign);
    }
};

PERSONEL_TEST(TestCollation);
#include "tst_collation.moc"

#include "testenv.h"
#include "testregistry.h"

#include "platform/db/collation.h"
#include "platform/db/database.h"

#include <QFile>
#include <QTest>

using namespace platform::db;

class TestCollation : public QObject {
    Q_OBJECT
private slots:
    void turkishOrderWithoutCase()
    {
        testing::TestEnv env;
        const QString path = env.writeFile("app/liste.db", QByteArray());
        Database db(path);
        db.execute("CREATE TABLE t (ad TEXT)");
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

    void compareTurkish_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("sign");
        QTest::newRow("C before Ç") << "Cz" << "Ça" << -1;
        QTest::newRow("I before İ") << "Iz" << "İa" << -1;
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

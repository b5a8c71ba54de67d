#include "modelenv.h"
#include "testregistry.h"

#include "core/model/sealed_text.h"
#include "platform/error.h"

#include <QFile>
#include <QTest>

using namespace core;

namespace {

// Readable and writable by its owner, by nobody else.
bool ownerOnly(const QString &path)
{
    const QFile::Permissions p = QFile::permissions(path);
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
        | QFile::WriteOther | QFile::ExeOther;
    return p.testFlag(QFile::ReadOwner) && p.testFlag(QFile::WriteOwner) && !(p & others);
}

} // namespace

class TestSealedText : public QObject {
    Q_OBJECT
private slots:
    // The key is made on first use for its owner only; the sealed form
    // does not hold the text and opens again to it, Turkish letters too.
    void sealsAndOpens()
    {
        testing::ModelEnv env;
        const QString key = env.machineDir() + "/eBildirge.key";
        QVERIFY(!QFile::exists(key));
        const QString plain = QStringLiteral("şifreĞİ 12");
        const QString sealed = sealText(plain, key);
        QVERIFY(sealed.startsWith("ENC1:"));
        QVERIFY(!sealed.contains("ifre"));
        QCOMPARE(QFile(key).size(), 32);
        QVERIFY(ownerOnly(key));
        QCOMPARE(openSealedText(sealed, key), plain);
        // A fresh nonce each time, and the same key afterwards.
        const QString again = sealText(plain, key);
        QVERIFY(again != sealed);
        QCOMPARE(openSealedText(again, key), plain);
    }

    // A key file that holds no key is named in Turkish, never taken for a
    // key nor replaced unasked; made anew, it seals and opens again.
    void damagedKey_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("cut short") << 31;
        QTest::newRow("too long") << 33;
    }
    void damagedKey()
    {
        QFETCH(int, size);
        testing::ModelEnv env;
        const QString key = env.machineDir() + "/eBildirge.key";
        QVERIFY(!isKeyDamaged(key)); // missing is not damaged
        sealText("gizli", key);
        QVERIFY(!isKeyDamaged(key));
        QVERIFY(QFile::resize(key, size));
        QVERIFY(isKeyDamaged(key));
        try {
            sealText("gizli", key);
            QFAIL("sealed with a damaged key");
        } catch (const platform::Error &e) {
            QVERIFY2(e.description().contains(QStringLiteral("anahtar dosyası boş ya da bozuk")),
                     qPrintable(e.description()));
        }
        QCOMPARE(QFile(key).size(), size);
        makeKeyAnew(key);
        QVERIFY(!isKeyDamaged(key));
        QVERIFY(ownerOnly(key));
        QCOMPARE(openSealedText(sealText("yeni", key), key), QStringLiteral("yeni"));
    }

    // The longest password the screen takes, in Turkish letters, fits the
    // settings reader's 254 characters once sealed.
    void longestPasswordFits()
    {
        testing::ModelEnv env;
        const QString key = env.machineDir() + "/k";
        QVERIFY(sealText(QString(64, QChar(u'Ğ')), key).size() <= 254);
    }

    // What does not open reads as empty; a clear value of an older file
    // reads as it stands.
    void whatDoesNotOpen_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("no key") << "no key";
        QTest::newRow("another key") << "another key";
        QTest::newRow("altered") << "altered";
        QTest::newRow("cut short") << "cut";
        QTest::newRow("not base64") << "garbage";
    }
    void whatDoesNotOpen()
    {
        QFETCH(QString, change);
        testing::ModelEnv env;
        const QString key = env.machineDir() + "/eBildirge.key";
        QString sealed = sealText("gizli", key);
        if (change == "no key") {
            QFile::remove(key);
        } else if (change == "another key") {
            QFile::remove(key);
            sealText("x", key);
        } else if (change == "altered") {
            QByteArray raw = QByteArray::fromBase64(sealed.mid(5).toLatin1());
            raw[raw.size() - 1] = char(raw[raw.size() - 1] ^ 1);
            sealed = "ENC1:" + QString::fromLatin1(raw.toBase64());
        } else if (change == "cut") {
            sealed = sealed.left(12);
        } else {
            sealed = "ENC1:*not*base64*";
        }
        QCOMPARE(openSealedText(sealed, key), QString());
    }

    void clearValueReadsAsItStands()
    {
        testing::ModelEnv env;
        QCOMPARE(openSealedText("eski şifre", env.machineDir() + "/none.key"), QStringLiteral("eski şifre"));
        QVERIFY(!isSealedText("eski şifre"));
    }
};

PERSONEL_TEST(TestSealedText);
#include "tst_sealed_text.moc"

/*
 * Checks that KurumAdiYaz writes an institution's name under [KURUMLAR] in the application
 * folder's Kurum.ini. The entry for the given number is replaced or added with the name trimmed,
 * other entries stay, and no Kurum.ini.lock is left behind. A number or name the list cannot hold
 * is refused with platform::Error, and the file's bytes are left unchanged.
 */
#include "modelenv.h"
#include "testregistry.h"

#include "core/model/database.h"
#include "core/model/institutions.h"
#include "core/model/startup_values.h"
#include "platform/error.h"

#include <QFile>
#include <QTest>

namespace {

QByteArray kurumIni(const testing::ModelEnv &env)
{
    // A missing or unreadable file yields an empty array, so a refusal that removed Kurum.ini
    // would still fail the comparison with the earlier bytes.
    QFile f(env.appDir() + "/Kurum.ini");
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Points AppDir at the test's own folder so Kurum.ini is read and written there, and resets the
// startup values again on destruction so nothing carries into the next test.
struct AppDirReset {
    explicit AppDirReset(const testing::ModelEnv &env)
    {
        core::resetStartupValues();
        core::startup().AppDir = env.appDir();
    }
    ~AppDirReset() { core::resetStartupValues(); }
};

} // namespace

class TestKurumAdiYaz : public QObject {
    Q_OBJECT
private slots:
    // The entry of a given number is replaced, the others stay.
    void writesTheEntryOfTheNumber()
    {
        testing::ModelEnv env;
        AppDirReset reset(env);
        env.writeFile("app/Kurum.ini", "[KURUMLAR]\r\n1=Bir\r\n12=Eski Ad\r\n");
        core::KurumAdiYaz(12, QStringLiteral("  Yeni Ad Ltd.  "));
        core::KurumAdiYaz(40, QStringLiteral("Kırk"));
        QCOMPARE(core::KurumAdiOku(QStringLiteral("12")), QStringLiteral("Yeni Ad Ltd."));
        QCOMPARE(core::KurumAdiOku(QStringLiteral("40")), QStringLiteral("Kırk"));
        QCOMPARE(core::KurumAdiOku(QStringLiteral("1")), QStringLiteral("Bir"));
        QVERIFY(!QFile::exists(env.appDir() + "/Kurum.ini.lock"));
    }

    void refusesWhatCannotBeListed_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("name");
        QTest::newRow("number 0") << 0 << "Ad";
        // 32768 is one past the largest signed 16-bit value, 32767.
        QTest::newRow("past 16 bits") << 32768 << "Ad";
        QTest::newRow("blank name") << 5 << "   ";
        QTest::newRow("section sign") << 5 << "A [B]";
        QTest::newRow("key sign") << 5 << "A=B";
    }
    void refusesWhatCannotBeListed()
    {
        QFETCH(int, number);
        QFETCH(QString, name);
        testing::ModelEnv env;
        AppDirReset reset(env);
        const QByteArray before("[KURUMLAR]\r\n1=Bir\r\n");
        env.writeFile("app/Kurum.ini", before);
        QVERIFY_THROWS_EXCEPTION(platform::Error, core::KurumAdiYaz(number, name));
        // Bytes are compared rather than read-back values, so the refused call must not even
        // rewrite the file.
        QCOMPARE(kurumIni(env), before);
    }
};

PERSONEL_TEST(TestKurumAdiYaz);
#include "tst_kurum_adi_yaz.moc"

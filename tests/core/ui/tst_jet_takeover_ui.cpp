#include "testenv.h"
#include "testregistry.h"
#include "tests/platform/db/jet_writer.h"

#include "core/model/database.h"
#include "core/model/startup_values.h"
#include "core/ui/data_access.h"
#include "core/ui/jet_takeover.h"

#include "platform/db/jet_file.h"

#include <QFile>
#include <QTest>

using namespace platform::ui;

namespace {

struct Installation {
    testing::TestEnv env;
    QString path;
    QByteArray jet;

    // user.mdb as the earlier program left it, or a file that only claims to be one.
    explicit Installation(bool readable)
    {
        core::resetStartupValues();
        core::resetDataValues();
        core::resetJetTakeOverState();
        core::startup().AppDir = env.appDir();
        env.installTemplates();
        if (readable) {
            jet = testing::jet::file("kullanicilar",
                                     {{"UserID", testing::jet::Text, 40}, {"UserName", testing::jet::Text, 40}},
                                     {{QStringLiteral("M1"), QStringLiteral("Gülşen")}});
        } else {
            jet = QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20);
            jet.append(4096, '\0');
        }
        path = env.writeFile("app/user.mdb", jet);
    }
    ~Installation()
    {
        core::resetJetTakeOverState();
        core::resetDataValues();
        core::resetStartupValues();
    }
    QByteArray content() const
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
};

} // namespace

// The opener asks once before a Jet file is taken over; "Hayır" leaves the
// file as it is and the opener goes on as it does for a file it cannot read.
class TestJetTakeOverUi : public QObject {
    Q_OBJECT
private slots:
    void openerAsksOnce_data()
    {
        QTest::addColumn<bool>("readable");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("opened");
        QTest::newRow("Evet") << true << int(vbYes) << true;
        QTest::newRow("Hayır") << true << int(vbNo) << false;
        QTest::newRow("unreadable Jet file") << false << int(vbYes) << false;
    }
    void openerAsksOnce()
    {
        QFETCH(bool, readable);
        QFETCH(int, answer);
        QFETCH(bool, opened);
        Installation in(readable);
        in.env.responder.answers << answer << vbOK << vbOK << vbOK << vbOK;

        QCOMPARE(core::OpenDataDb(core::dbUser).isOpen(), opened);
        const Message question = in.env.responder.messages.value(0);
        QCOMPARE(question.text, QStringLiteral("Eski programın\r\n\r\n") + in.path
                                    + QStringLiteral("\r\n\r\ndosyaları bu programın biçimine aktarılacak; eski dosyalar "
                                                     ".jet adıyla saklanacak. Devam edilsin mi?"));
        QCOMPARE(question.buttons(), int(vbYesNo));
        QCOMPARE(QFile::exists(in.path + ".jet"), opened);
        if (opened) {
            QCOMPARE(in.env.responder.messages.size(), 1);
            QVERIFY(!platform::db::isJetFile(in.path));
            core::Database db = core::OpenDataDb(core::dbUser);
            QCOMPARE(db.scalar("SELECT UserName FROM kullanicilar").toString(), QStringLiteral("Gülşen"));
            return;
        }
        QCOMPARE(in.content(), in.jet);
        if (!readable)
            QVERIFY(in.env.responder.messages.value(1).text.contains(in.path + " dosyası eski programın veritabanı "
                                                                                "olarak okunamadı"));
        // Not asked again in this run: the opener only reports the file.
        const qsizetype told = in.env.responder.messages.size();
        QVERIFY(!core::OpenDataDb(core::dbUser).isOpen());
        QCOMPARE(in.env.responder.messages.size(), told + 1);
        QVERIFY(!in.env.responder.last().text.contains("Devam edilsin mi?"));
        QCOMPARE(in.content(), in.jet);
    }
};

PERSONEL_TEST(TestJetTakeOverUi);
#include "tst_jet_takeover_ui.moc"

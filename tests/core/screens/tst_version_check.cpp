/*
 * Checks the version comparison, the once-a-day check, the on-demand check and the start of the
 * updater against a server set up by VersionFixture. prepare turns a Server case into fixture
 * calls, answerNotice stands in for the user on the newer-version notice, and each test reads back
 * the stored check day and the OLD/NEW marker through the fixture after the call. The daily check
 * says nothing when the server cannot be reached, while the on-demand check reports it, which the
 * two data tables set side by side.
 */
#include "testenv.h"
#include "testregistry.h"
#include "version_fixture.h"
#include "core/screens/version_update.h"

#include "core/screens/frm_newVersion.h"
#include "core/model/version_check.h"
#include "platform/fs/files.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

using namespace platform::ui;
using testing::VersionFixture;

namespace {
const QString kUpToDate = QStringLiteral("Güncel versiyonu kullanıyorsunuz.");
const QString kUnreachable = QStringLiteral("Versiyon sunucusuna ulaşılamadı. Lütfen daha sonra tekrar deneyiniz.");
const QString kRefused = QStringLiteral("Versiyon sunucusundaki bilgiler okunamadı: sunucu, programın sorgusunu "
                                        "yerine getirmedi. Lütfen daha sonra tekrar deneyiniz.");
const QString kNoUpdater = QStringLiteral(
    "versiyon.exe programı bilgisayarda bulunamadı.\n"
    "Yeni versiyonları yükleyebilmeniz için versiyon.exe, program klasörünüzde olmalıdır.\n\n"
    "versiyon.exe programını şimdi indirmek istermisiniz ?");

// Lists puts the given value on the server, NoRow lists a version in a row that is not this
// program's, Missing prepares nothing, Broken makes the server fail the query, SiteDown lists but
// takes the site down, and NoSite and NoServer blank the address settings.
enum class Server { Lists, NoRow, Missing, Broken, SiteDown, NoSite, NoServer };

void prepare(VersionFixture &f, Server server, const QVariant &listed)
{
    switch (server) {
    case Server::Lists:
        f.serverLists(listed);
        break;
    case Server::NoRow:
        f.serverLists(QStringLiteral("9.9.99"), QStringLiteral("02"));
        break;
    case Server::Missing:
        break;
    case Server::Broken:
        f.brokenServer();
        break;
    case Server::SiteDown:
        f.serverLists(listed);
        f.siteDown();
        break;
    case Server::NoSite:
        f.serverLists(listed);
        f.setSetting("WEB", "SITE", QString());
        break;
    case Server::NoServer:
        f.setSetting("UZAKSUNUCU", "SURUCU", QString());
        f.setSetting("UZAKSUNUCU", "SUNUCU", QString());
        break;
    }
}

// Answers the notice of a newer version with one of its buttons.
void answerNotice(testing::TestEnv &env, int button, QStringList *seen = nullptr)
{
    // Every modal passes through here; its object name is recorded when seen is given, and only a
    // frm_newVersion gets a button clicked, index 0 starting the install and 1 putting it off.
    env.responder.onModal = [button, seen](QWidget *w) {
        if (seen)
            seen->append(w->objectName());
        if (auto *notice = qobject_cast<core::frm_newVersion *>(w))
            notice->XPButton1[button]->click();
        return 0;
    };
}
} // namespace

// Registering Server with the meta-type system lets it be a column type in the data tables and be
// read with QFETCH.
Q_DECLARE_METATYPE(Server)

class TestVersionCheck : public QObject {
    Q_OBJECT
private slots:
    // Parts compare as numbers, major first: 3.0.6 is older than 3.0.54 since 6 is less than 54,
    // 3.0.054 equals 3.0.54, a part's leading digits count when text follows, a version with no
    // digits is not newer even than 0.0.00, and a 23-digit major still counts as larger.
    void comparesPartByPart_data()
    {
        QTest::addColumn<QString>("remote");
        QTest::addColumn<QString>("local");
        QTest::addColumn<bool>("newer");
        QTest::newRow("minor grew") << "3.1.00" << "3.0.54" << true;
        QTest::newRow("same") << "3.0.54" << "3.0.54" << false;
        QTest::newRow("empty") << "" << "3.0.54" << false;
        QTest::newRow("shorter revision is older") << "3.0.6" << "3.0.54" << false;
        QTest::newRow("major beats a long minor") << "4.0.0" << "3.10.0" << true;
        QTest::newRow("long minor is not newer than next major") << "3.10.0" << "4.0.0" << false;
        QTest::newRow("two-digit minor") << "3.10.0" << "3.9.99" << true;
        QTest::newRow("leading zeros") << "3.0.054" << "3.0.54" << false;
        QTest::newRow("trailing text") << "3.1beta.0" << "3.0.99" << true;
        QTest::newRow("no digits") << "yeni" << "0.0.00" << false;
        QTest::newRow("missing parts") << "3" << "2.9.99" << true;
        QTest::newRow("huge number") << "99999999999999999999999.0.0" << "3.0.0" << true;
    }
    void comparesPartByPart()
    {
        QFETCH(QString, remote);
        QFETCH(QString, local);
        QFETCH(bool, newer);
        QCOMPARE(core::isNewerVersion(remote, local), newer);
    }

    // VersionText pads the revision to two digits, so revision 5 shows as 05 yet compares as 5; a
    // version is not newer than itself.
    void versionTextKeepsTwoRevisionDigits()
    {
        const core::ProgramVersion v = core::programVersion();
        QCOMPARE(core::VersionText(),
                 QStringLiteral("%1.%2.%3").arg(v.major).arg(v.minor).arg(v.revision, 2, 10, QLatin1Char('0')));
        QVERIFY(!core::isNewerVersion(core::VersionText(), core::VersionText()));
    }

    // BUGUN in Kurum.ini's vKONTROL section counts only when it holds the fixture's today with
    // dots or slashes; a missing file, another day or year, another form and non-date text all
    // count as unchecked.
    void checkedToday_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("checked");
        QTest::newRow("today") << "15.03.2024" << true;
        QTest::newRow("today with slashes") << "15/03/2024" << true;
        QTest::newRow("yesterday") << "14.03.2024" << false;
        QTest::newRow("same day last year") << "15.03.2023" << false;
        QTest::newRow("other form") << "2024-03-15" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("no date") << "bugün" << false;
    }
    void checkedToday()
    {
        QFETCH(QString, stored);
        QFETCH(bool, checked);
        testing::TestEnv env;
        VersionFixture f(env);
        QVERIFY(!core::VersionCheckedToday()); // no Kurum.ini
        core::IniOkuYaz("YAZ", core::KurumIniPath(), "vKONTROL", "BUGUN", stored);
        QCOMPARE(core::VersionCheckedToday(), checked);
    }

    // A newer listing opens the notice, stores the day and leaves the marker OLD; no newer
    // version, whether same, older, null or absent, stores the day with NEW; an unreachable server
    // or site stores neither and says nothing, while a failing server is reported once.
    void dailyCheck_data()
    {
        QTest::addColumn<Server>("server");
        QTest::addColumn<QVariant>("listed");
        QTest::addColumn<bool>("noticeShown");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QString>("told"); // the one message, if any
        // The program's own version is 1.0.00 or later; 0.x is always older.
        QTest::newRow("newer, remind later") << Server::Lists << QVariant("999.0.00") << true << "15.03.2024" << "OLD" << "";
        QTest::newRow("same") << Server::Lists << QVariant(core::VersionText()) << false << "15.03.2024" << "NEW" << "";
        QTest::newRow("older") << Server::Lists << QVariant("0.9.99") << false << "15.03.2024" << "NEW" << "";
        QTest::newRow("null") << Server::Lists << QVariant() << false << "15.03.2024" << "NEW" << "";
        QTest::newRow("no row for this program") << Server::NoRow << QVariant() << false << "15.03.2024" << "NEW" << "";
        QTest::newRow("server unreachable") << Server::Missing << QVariant() << false << "" << "" << "";
        QTest::newRow("server fails") << Server::Broken << QVariant() << false << "" << "" << kRefused;
        QTest::newRow("site unreachable") << Server::SiteDown << QVariant("999.0.00") << false << "" << "" << "";
    }
    void dailyCheck()
    {
        QFETCH(Server, server);
        QFETCH(QVariant, listed);
        QFETCH(bool, noticeShown);
        QFETCH(QString, day);
        QFETCH(QString, marker);
        QFETCH(QString, told);
        testing::TestEnv env;
        VersionFixture f(env);
        prepare(f, server, listed);
        QStringList modals;
        answerNotice(env, 1, &modals);

        core::DailyVersionCheck(nullptr);

        QCOMPARE(modals, noticeShown ? QStringList{"frm_newVersion"} : QStringList{});
        QCOMPARE(VersionFixture::day(), day);
        QCOMPARE(VersionFixture::marker(), marker);
        QCOMPARE(env.responder.messages.size(), told.isEmpty() ? 0 : 1);
        if (!told.isEmpty()) {
            QCOMPARE(env.responder.last().text, told);
            QCOMPARE(env.responder.last().title, QStringLiteral("KORVAN VURIDAVURU"));
        }
        QCOMPARE(f.site.hits() > 0, server != Server::SiteDown); // the site is asked first
        QVERIFY(!env.ended());
    }

    // Up to date and each server or address fault give one message, only an unreachable site stays
    // silent, and the day is stored only when the check succeeds; every failure leaves the marker
    // reading OLD.
    void onDemandCheck_data()
    {
        QTest::addColumn<Server>("server");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("marker");
        QTest::newRow("up to date") << Server::Lists << kUpToDate << "15.03.2024" << "NEW";
        QTest::newRow("server unreachable") << Server::Missing << kUnreachable << "" << "OLD";
        QTest::newRow("server fails") << Server::Broken << kRefused << "" << "OLD";
        QTest::newRow("site unreachable") << Server::SiteDown << QString() << "" << "OLD";
        QTest::newRow("no site set") << Server::NoSite
                                     << "Bu işlemin adresi tanımlı değil.\r\n\r\nAdres, program klasöründeki "
                                        "personel.ini dosyasının [WEB] bölümünde SITE satırına yazılır."
                                     << "" << "OLD";
        QTest::newRow("no server set") << Server::NoServer
                                       << "Bu işlemin adresi tanımlı değil.\r\n\r\nAdres, program klasöründeki "
                                          "personel.ini dosyasının [UZAKSUNUCU] bölümünde SUNUCU satırına yazılır."
                                       << "" << "OLD";
    }
    void onDemandCheck()
    {
        QFETCH(Server, server);
        QFETCH(QString, message);
        QFETCH(QString, day);
        QFETCH(QString, marker);
        testing::TestEnv env;
        VersionFixture f(env);
        prepare(f, server, QVariant(core::VersionText()));
        core::SetVersionMarker(true);

        core::CheckForNewVersion(nullptr);

        if (message.isEmpty()) {
            QVERIFY(env.responder.messages.isEmpty());
        } else {
            QCOMPARE(env.responder.messages.size(), 1);
            QCOMPARE(env.responder.last().text, message);
            QCOMPARE(env.responder.last().title, QStringLiteral("KORVAN VURIDAVURU"));
        }
        QCOMPARE(VersionFixture::day(), day);
        QCOMPARE(VersionFixture::marker(), marker);
    }

    // A newer version opens the notice instead of a message; putting it off stores the day and
    // keeps the marker OLD.
    void onDemandCheckOffersTheNewerVersion()
    {
        testing::TestEnv env;
        VersionFixture f(env);
        f.serverLists(QStringLiteral("999.0.00"));
        QStringList modals;
        answerNotice(env, 1, &modals);
        core::CheckForNewVersion(nullptr);
        QCOMPARE(modals, QStringList{"frm_newVersion"});
        QVERIFY(env.responder.messages.isEmpty());
        QCOMPARE(VersionFixture::marker(), QStringLiteral("OLD"));
        QCOMPARE(VersionFixture::day(), QStringLiteral("15.03.2024"));
    }

    void installStartsTheUpdater()
    {
        testing::TestEnv env;
        VersionFixture f(env);
        f.serverLists(QStringLiteral("999.0.00"));
        f.setSetting("VERSIYON", "ARGUMAN", "--kur \"Program Klasörü\"");
        const QString out = env.root() + "/updater.out";
        const QString script = env.writeFile("program/versiyon", QStringLiteral("#!/bin/sh\nprintf '%s|' \"$@\" > '%1'\n").arg(out).toUtf8());
        platform::fs::setExecutableDir(env.root() + "/program");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        core::SetVersionMarker(true);
        answerNotice(env, 0);

        core::DailyVersionCheck(nullptr);

        const auto written = [&out] {
            QFile file(out);
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        // The updater runs on its own, so its output is polled until it appears; once it has
        // started, the day is stored and the marker reads NEW.
        QTRY_COMPARE(written(), QStringLiteral("--kur|Program Klasörü|"));
        QCOMPARE(VersionFixture::day(), QStringLiteral("15.03.2024"));
        QCOMPARE(VersionFixture::marker(), QStringLiteral("NEW"));
        QVERIFY(env.responder.messages.isEmpty());
    }

    // Only the program's own folder counts: an updater in the data folder
    // is not started.
    void missingUpdaterOffersItsDownload_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("inDataFolder");
        QTest::newRow("yes") << int(vbYes) << false;
        QTest::newRow("no") << int(vbNo) << false;
        QTest::newRow("only in the data folder") << int(vbNo) << true;
    }
    // With no versiyon in the program folder the install shows one yes/no information box; yes
    // opens the download address under the site's Dosyalar folder and no opens nothing, and in
    // every row the marker reads OLD and no day is stored.
    void missingUpdaterOffersItsDownload()
    {
        QFETCH(int, answer);
        QFETCH(bool, inDataFolder);
        testing::TestEnv env;
        VersionFixture f(env);
        QVERIFY(QDir().mkpath(env.root() + "/program"));
        platform::fs::setExecutableDir(env.root() + "/program");
        if (inDataFolder)
            QFile::setPermissions(env.writeFile("app/versiyon", "#!/bin/sh\n"),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        testing::UrlRecorder urls;
        core::SetVersionMarker(false);
        env.responder.answers.enqueue(answer);

        core::InstallNewVersion();

        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text, kNoUpdater);
        QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT"));
        QCOMPARE(env.responder.last().buttons(), int(vbYesNo));
        QCOMPARE(env.responder.last().icon(), Icon::Information);
        QCOMPARE(VersionFixture::marker(), QStringLiteral("OLD"));
        QCOMPARE(VersionFixture::day(), QString()); // the notice comes again next start
        if (answer == vbYes)
            QCOMPARE(urls.opened, QList<QUrl>{QUrl(f.site.base() + "/Dosyalar/versiyon.exe")});
        else
            QVERIFY(urls.opened.isEmpty());
    }
};

PERSONEL_TEST(TestVersionCheck);
#include "tst_version_check.moc"

/*
 * Tests what OpenDataDb does when user.mdb is a Jet file. It asks one yes/no question. On Evet it
 * takes the file over: the old file is kept under a .jet suffix and the converted database opens.
 * On Hayır, or on a file it refuses, the file stays byte for byte as it was. Installation builds a
 * fresh application directory holding the given user.mdb, and it resets the startup, data and
 * take-over state on both construction and destruction, so each case runs as a fresh run. A second
 * test watches the progress window through a zero-delay timer while the take-over runs, and then
 * drives the same window through jetPrompts().
 */
#include "testenv.h"
#include "testregistry.h"
#include "tests/platform/db/jet_writer.h"

#include "core/model/database.h"
#include "core/model/startup_values.h"
#include "core/ui/data_access.h"
#include "core/ui/jet_takeover.h"

#include "platform/db/jet_file.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace platform::ui;

namespace {

// Members are built in declaration order, so env and its directory exist before the constructor
// body uses appDir().
struct Installation {
    testing::TestEnv env;
    QString path;
    QByteArray jet;

    // user.mdb as the earlier program left it, or another file in its place.
    explicit Installation(const QByteArray &file)
    {
        // Clears the global state that OpenDataDb and the take-over read, so no earlier case's
        // answer or open database carries over.
        core::resetStartupValues();
        core::resetDataValues();
        core::resetJetTakeOverState();
        core::startup().AppDir = env.appDir();
        env.installTemplates();
        // Keeps the bytes written, so a refused file can later be compared against them.
        jet = file;
        // writeFile is relative to the environment root, and appDir() is its "app" directory, so
        // this is the file OpenDataDb opens for dbUser.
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
        // If the file cannot be opened, readAll gives an empty array, and the comparison against
        // jet then fails.
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
};

namespace jet = testing::jet;

QByteArray users(const QList<QVariantList> &rows)
{
    // Builds a Jet file holding a kullanicilar table with two 40-character text columns; each row
    // supplies UserID and then UserName.
    return jet::file("kullanicilar", {{"UserID", jet::Text, 40}, {"UserName", jet::Text, 40}}, rows);
}

// A file that only claims to be a Jet database.
QByteArray unreadable()
{
    // Builds a 20-byte header followed by 4096 zero bytes. The opener treats this as a Jet file
    // and asks its question, but then cannot read any table from it.
    QByteArray bytes("\x00\x01\x00\x00Standard Jet DB\x00", 20);
    bytes.append(4096, '\0');
    return bytes;
}

} // namespace

// The opener asks once before a Jet file is taken over; "Hayır" leaves the
// file as it is and the opener goes on as it does for a file it cannot read.
class TestJetTakeOverUi : public QObject {
    Q_OBJECT
private slots:
    void openerAsksOnce_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QString>("refusal"); // after "<path> dosyası "
        const QByteArray readable = users({{QStringLiteral("M1"), QStringLiteral("Gülşen")}});
        // Only Evet with a readable file of this program's tables ends with an open database.
        QTest::newRow("Evet") << readable << int(vbYes) << true << QString();
        QTest::newRow("Hayır") << readable << int(vbNo) << false << QString();
        QTest::newRow("unreadable Jet file") << unreadable() << int(vbYes) << false
                                             << QString("eski programın veritabanı olarak okunamadı");
        // A well-formed Jet file without this program's tables is refused after the question, with
        // its own reason.
        QTest::newRow("another program's Access file")
            << jet::file("Adresler", {{"Ad", jet::Text, 40}}, {{QStringLiteral("Ayşe")}}) << int(vbYes) << false
            << QString("bu programın tablolarından hiçbirini içermiyor");
        // Two rows with UserID M1 are refused, and the message names the table, the column and the
        // duplicated value.
        QTest::newRow("one machine twice")
            << users({{QStringLiteral("M1"), QStringLiteral("Gülşen")}, {QStringLiteral("M1"), QStringLiteral("Ali")}})
            << int(vbYes) << false
            << QString("aktarılmadı ve olduğu gibi bırakıldı: kullanicilar tablosunun UserID sütununda \"M1\" değeri "
                       "birden çok satırda var");
    }
    void openerAsksOnce()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, answer);
        QFETCH(bool, opened);
        QFETCH(QString, refusal);
        Installation in(file);
        // The first answer goes to the question, and the vbOK answers cover the refusal notice and
        // the report from the second open.
        in.env.responder.answers << answer << vbOK << vbOK << vbOK << vbOK;

        QCOMPARE(core::OpenDataDb(core::dbUser).isOpen(), opened);
        const Message question = in.env.responder.messages.value(0);
        QCOMPARE(question.text, QStringLiteral("Eski programın\r\n\r\n") + in.path
                                    + QStringLiteral("\r\n\r\ndosyaları bu programın biçimine aktarılacak; eski dosyalar "
                                                     ".jet adıyla saklanacak. Devam edilsin mi?"));
        QCOMPARE(question.buttons(), int(vbYesNo));
        // The .jet copy exists only when the file was taken over.
        QCOMPARE(QFile::exists(in.path + ".jet"), opened);
        if (opened) {
            // A successful take-over shows the question and nothing else.
            QCOMPARE(in.env.responder.messages.size(), 1);
            // The path now holds a converted database, so it no longer tests as Jet.
            QVERIFY(!platform::db::isJetFile(in.path));
            core::Database db = core::OpenDataDb(core::dbUser);
            QCOMPARE(db.scalar("SELECT UserName FROM kullanicilar").toString(), QStringLiteral("Gülşen"));
            return;
        }
        // Whatever the reason for not opening, the file is left unchanged.
        QCOMPARE(in.content(), in.jet);
        if (!refusal.isEmpty()) {
            const Message refused = in.env.responder.messages.value(1);
            QVERIFY2(refused.text.contains(in.path + " dosyası " + refusal), qPrintable(refused.text));
            QCOMPARE(refused.title, QStringLiteral("DİKKAT"));
        }
        // A refusal does not end the program.
        QVERIFY(!in.env.ended());
        // Not asked again in this run: the opener only reports the file.
        const qsizetype told = in.env.responder.messages.size();
        QVERIFY(!core::OpenDataDb(core::dbUser).isOpen());
        QCOMPARE(in.env.responder.messages.size(), told + 1);
        QVERIFY(!in.env.responder.last().text.contains("Devam edilsin mi?"));
        QCOMPARE(in.content(), in.jet);
    }

    // While a file is taken over a window shows which and how far, and the
    // screens repaint: a timer fires during the take-over and finds it.
    void showsProgressWhileTakingOver()
    {
        QList<QVariantList> rows;
        // 3000 rows give the take-over enough work for the zero-delay timer to fire while it runs.
        for (int i = 0; i < 3000; ++i)
            rows << QVariantList{QStringLiteral("M%1").arg(i), QStringLiteral("Gülşen")};
        Installation in(users(rows));
        in.env.responder.answers << vbYes;
        QString seen;
        QObject timers; // ends the probe with the test
        // The probe captures itself by reference and re-arms with zero delay until it has read the
        // label, or until the file has stopped being Jet, so it keeps running through the whole
        // take-over.
        std::function<void()> probe = [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == "frmJetAktarim" && w->isVisible())
                    if (auto *label = w->findChild<QLabel *>("lblDosya"))
                        seen = label->text();
            if (seen.isEmpty() && platform::db::isJetFile(in.path))
                QTimer::singleShot(0, &timers, probe);
        };
        QTimer::singleShot(0, &timers, probe);

        // The probe can only run if the take-over processes events while it works, so a non-empty
        // label shows the window repainting.
        QVERIFY(core::OpenDataDb(core::dbUser).isOpen());
        QVERIFY2(seen.contains(in.path), qPrintable(seen));
        // After the take-over the progress window is hidden.
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(w->objectName() != "frmJetAktarim" || !w->isVisible());
        QCOMPARE(core::OpenDataDb(core::dbUser).scalar("SELECT COUNT(*) FROM kullanicilar").toInt(), 3000);

        // The restore's prompts show the same window while it lives.
        {
            const core::JetPrompts prompts = core::jetPrompts();
            // progress takes a name, a done count and a total. At 50 of 100 the window is shown
            // with the name in lblDosya.
            prompts.progress("1/Personel.mdb", 50, 100);
            QWidget *window = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == "frmJetAktarim" && w->isVisible())
                    window = w;
            QVERIFY(window);
            QVERIFY(window->findChild<QLabel *>("lblDosya")->text().contains("1/Personel.mdb"));
            // Reaching the total hides the window.
            prompts.progress("1/Personel.mdb", 100, 100);
            QVERIFY(!window->isVisible());
        }
        // Once the prompts go out of scope, no top-level frmJetAktarim remains.
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(w->objectName() != "frmJetAktarim");
    }
};

PERSONEL_TEST(TestJetTakeOverUi);
#include "tst_jet_takeover_ui.moc"

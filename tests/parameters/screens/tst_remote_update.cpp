/*
 * Tests the remote update run by XPButton6 on frm_kanunParametreleri. RemoteFixture writes the WEB
 * and UZAKSUNUCU settings to point at a local HTTP server and at a SQLite file, sunucu.db. It
 * creates the two parameter tables in that file, and addSet fills them. Each test builds its local
 * sets, runs Form_Load, queues any answer on env.responder and clicks the button. It then checks
 * the messages, the first row of sprTarihler, and what ParametreSetiOku reads back locally.
 */
#include "../../platform/net/local_http_server.h"
#include "fixture.h"
#include "testregistry.h"
#include "core/ui/data_access.h"

#include "core/model/settings.h"
#include "parameters/screens/frm_kanunParametreleri.h"
#include "parameters/model/law_parameters.h"
#include "platform/ini/ini_file.h"

#include <QPushButton>
#include <QRadioButton>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace platform::ui;
using parameters::frm_kanunParametreleri;

namespace {

// The maker's site on 127.0.0.1 and its parameter server as a local SQLite file.
struct RemoteFixture {
    // The file lies in the application directory under the same name that the VERITABANI setting
    // gives.
    explicit RemoteFixture(const testing::TestEnv &env) : path(env.appDir() + "/sunucu.db")
    {
        core::Setting("WEB", "SITE"); // makes the settings file
        set("WEB", "SITE", site.base());
        set("UZAKSUNUCU", "SURUCU", "SQLITE");
        set("UZAKSUNUCU", "VERITABANI", "sunucu.db");
        // A named connection keeps these setup queries apart from the program's own connections.
        // The destructor drops it by that name so that the next test can add it again.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "remote_fixture");
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        // The schema carries only some of the local columns, and sskTabanSecimi is text.
        q.exec("CREATE TABLE KanunParametreleri (GecerlilikTarihi TEXT, sskTaban REAL, sskTavan REAL, "
               "asgariUcret REAL, AGIyillik REAL, isverenIssizlikSigorta REAL, isciIssizlikSigorta REAL, "
               "damgaVergisi REAL, gunlukCalismaSaati INTEGER, sskTabanSecimi TEXT)");
        q.exec("CREATE TABLE VergiMatrahlari (GecerlilikTarihi TEXT, vergimatrahi REAL, Orani REAL)");
    }
    ~RemoteFixture() { QSqlDatabase::removeDatabase("remote_fixture"); }

    // This is static so that a test can overwrite a setting after the constructor, as notConnected
    // does with the site.
    static void set(const char *section, const char *key, const QString &value)
    {
        platform::ini::writeValue(core::PersonelIniPath(), section, key, value);
    }
    void addSet(const QString &iso, double ceiling, const QList<QPair<double, double>> &brackets) const
    {
        QSqlQuery q(QSqlDatabase::database("remote_fixture"));
        // Values are positional in declared column order. The bound ceiling lands in sskTavan,
        // which the tests read back as tutarlar[1]. sskTabanSecimi is a lowercase 's'.
        q.prepare("INSERT INTO KanunParametreleri VALUES (?, 1000, ?, 1647, 19764, 2, 1, 7.59, 8, 's')");
        q.addBindValue(iso);
        q.addBindValue(ceiling);
        q.exec();
        for (const auto &b : brackets) {
            // The query is prepared again for each bracket, since it was last prepared for the
            // parameter insert.
            q.prepare("INSERT INTO VergiMatrahlari VALUES (?, ?, ?)");
            q.addBindValue(iso);
            q.addBindValue(b.first);
            q.addBindValue(b.second);
            q.exec();
        }
    }

    testing::LocalHttpServer site;
    QString path;
};

// Only the ceiling and a single bracket of 12600 at 15 are set locally. The tests tell local and
// remote sets apart by the ceiling.
void addLocalSet(const QDate &date, double ceiling)
{
    core::Database db = core::OpenDataDb(core::dbSabit);
    parameters::KanunParametreSeti set;
    set.GecerlilikTarihi = date;
    set.tutarlar[1] = ceiling;
    set.matrahlar = {{12600, 15}};
    parameters::ParametreSetiKaydet(db, set);
}

// Returns an empty optional when no set exists at that date; the tests use it to prove nothing was
// stored.
std::optional<parameters::KanunParametreSeti> stored(const QDate &date)
{
    core::Database db = core::OpenDataDb(core::dbSabit);
    return parameters::ParametreSetiOku(db, date);
}

} // namespace

class TestRemoteUpdate : public QObject {
    Q_OBJECT
private slots:
    // Local 2015-01-01 against remote 2015-07-01 and 2016-01-01: only the newest set is offered
    // and stored. Its five brackets are inserted out of order and are read back from 12600 up to
    // 999999999.
    void newerSetWithItsOwnBrackets()
    {
        testing::TestEnv env;
        ParametersFixture f(env);
        RemoteFixture remote(env);
        addLocalSet(QDate(2015, 1, 1), 1000);
        // Older remote sets carry brackets that must not come along.
        remote.addSet("2015-07-01", 2000, {{10000, 10}, {20000, 20}, {30000, 30}, {40000, 40}, {50000, 50}});
        remote.addSet("2016-01-01", 3000, {{999999999, 35}, {12600, 15}, {69000, 27}, {30000, 20}, {150000, 40}});
        frm_kanunParametreleri screen;
        screen.Form_Load();
        // Answers must be queued before the click, because the question is asked during it.
        env.responder.answers << vbYes;
        screen.XPButton6->click();

        QCOMPARE(env.responder.messages.first().text,
                 QStringLiteral("01.01.2016 tarihine ait parametrik değerler mevcut. Güncellemek ister misiniz ?"));
        QCOMPARE(env.responder.messages.first().defaultButton(), int(vbYes));
        QCOMPARE(env.responder.last().text, QStringLiteral("Kayıt işlemi başarıyla tamamlanmıştır."));
        QCOMPARE(screen.sprTarihler->GetText(1, 1), QStringLiteral("01.01.2016"));
        // The lowercase 's' does not select optSSK, unlike the "S" in the round-trip test.
        QVERIFY(screen.optAsgari->isChecked()); // "s" is not "S"
        const auto set = stored(QDate(2016, 1, 1));
        QVERIFY(set);
        QCOMPARE(set->tutarlar[1], 3000.0);
        QCOMPARE(set->matrahlar.size(), 5);
        QCOMPARE(set->matrahlar.first().vergimatrahi, 12600.0);
        QCOMPARE(set->matrahlar.last().vergimatrahi, 999999999.0);
        QCOMPARE(set->matrahlar.last().Orani, 35.0);
    }

    // A remote newest date equal to the local one asks nothing, and the local ceiling of 1000
    // stays.
    void sameOrOlderDateDoesNothing()
    {
        testing::TestEnv env;
        ParametersFixture f(env);
        RemoteFixture remote(env);
        addLocalSet(QDate(2016, 1, 1), 1000);
        remote.addSet("2016-01-01", 3000, {{12600, 15}});
        frm_kanunParametreleri screen;
        screen.Form_Load();
        screen.XPButton6->click();
        QVERIFY(env.responder.messages.isEmpty());
        QCOMPARE(stored(QDate(2016, 1, 1))->tutarlar[1], 1000.0);
    }

    // With no local set, the remote set becomes the only row of the date list.
    void noLocalSetTakesTheFirstOne()
    {
        testing::TestEnv env;
        ParametersFixture f(env);
        RemoteFixture remote(env);
        remote.addSet("2016-01-01", 3000, {{12600, 15}, {999999999, 35}});
        frm_kanunParametreleri screen;
        screen.Form_Load();
        env.responder.answers << vbYes;
        screen.XPButton6->click();
        QCOMPARE(env.responder.last().text, QStringLiteral("Kayıt işlemi başarıyla tamamlanmıştır."));
        QCOMPARE(screen.sprTarihler->MaxRows(), 1);
        QCOMPARE(stored(QDate(2016, 1, 1))->matrahlar.size(), 2);
    }

    // Answering vbNo keeps the list on 01.01.2015 and stores no 2016 set.
    void answeringNoChangesNothing()
    {
        testing::TestEnv env;
        ParametersFixture f(env);
        RemoteFixture remote(env);
        addLocalSet(QDate(2015, 1, 1), 1000);
        remote.addSet("2016-01-01", 3000, {{12600, 15}});
        frm_kanunParametreleri screen;
        screen.Form_Load();
        env.responder.answers << vbNo;
        screen.XPButton6->click();
        QCOMPARE(screen.sprTarihler->GetText(1, 1), QStringLiteral("01.01.2015"));
        QVERIFY(!stored(QDate(2016, 1, 1)));
    }

    void notConnected()
    {
        testing::TestEnv env;
        ParametersFixture f(env);
        RemoteFixture remote(env);
        // This is written after the constructor to replace the live server's address with one
        // where nothing answers.
        RemoteFixture::set("WEB", "SITE", testing::LocalHttpServer::closedBase());
        frm_kanunParametreleri screen;
        screen.Form_Load();
        screen.XPButton6->click();
        QCOMPARE(env.responder.last().text,
                 QStringLiteral("Şu anda internete veya yerel ağ'a bağlı değilsiniz. Lütfen daha sonra tekrar deneyiniz."));
        QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT !"));
    }

    // A server that cannot be reached although the site answers, or that
    // answers otherwise than asked, is told in the program's words, never
    // in the server's own; nothing changes.
    void serverFailureIsToldInTheProgramsWords_data()
    {
        // serverChange holds SQL statements run on the server file, or the word "gone", which
        // deletes that file.
        QTest::addColumn<QStringList>("serverChange");
        QTest::addColumn<QString>("told");
        const QString refused = QStringLiteral("Parametre sunucusundaki bilgiler okunamadı: sunucu, programın "
                                               "sorgusunu yerine getirmedi. Lütfen daha sonra tekrar deneyiniz.");
        QTest::newRow("table missing") << QStringList{"DROP TABLE KanunParametreleri"} << refused;
        QTest::newRow("brackets missing") << QStringList{"DROP TABLE VergiMatrahlari"} << refused;
        // Here KanunParametreleri still exists by name, but only as a view joined with an FTS5
        // virtual table. The expected message is the same refusal as for a missing table.
        QTest::newRow("a view over a virtual table")
            << QStringList{"ALTER TABLE KanunParametreleri RENAME TO kp",
                           "CREATE VIRTUAL TABLE metin USING fts5(GecerlilikTarihi)",
                           "CREATE VIEW KanunParametreleri AS SELECT kp.* FROM kp JOIN metin "
                           "ON metin.GecerlilikTarihi = kp.GecerlilikTarihi"}
            << refused;
        QTest::newRow("server file gone") << QStringList{"gone"}
                                          << QStringLiteral("Parametre sunucusuna ulaşılamadı. Lütfen daha sonra "
                                                            "tekrar deneyiniz.");
    }
    void serverFailureIsToldInTheProgramsWords()
    {
        QFETCH(QStringList, serverChange);
        QFETCH(QString, told);
        testing::TestEnv env;
        ParametersFixture f(env);
        RemoteFixture remote(env);
        addLocalSet(QDate(2015, 1, 1), 1000);
        remote.addSet("2016-01-01", 3000, {{12600, 15}});
        for (const QString &change : serverChange) {
            if (change == "gone") {
                // The connection is closed before the file is removed.
                QSqlDatabase::database("remote_fixture").close();
                QVERIFY(QFile::remove(remote.path));
                continue;
            }
            QSqlQuery q(QSqlDatabase::database("remote_fixture"));
            // Each setup statement must succeed, so that a failure here is not mistaken for the
            // screen's behaviour.
            QVERIFY2(q.exec(change), qPrintable(q.lastError().text()));
        }
        frm_kanunParametreleri screen;
        screen.Form_Load();
        screen.XPButton6->click();
        // Exactly one message: the failure is reported without any question being asked first.
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text, told);
        QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT !"));
        QCOMPARE(env.responder.last().icon(), Icon::Critical);
        QCOMPARE(screen.sprTarihler->GetText(1, 1), QStringLiteral("01.01.2015"));
        QVERIFY(!stored(QDate(2016, 1, 1)));
        // The run does not end the program: env.ended() stays false.
        QVERIFY(!env.ended());
    }
};

PERSONEL_TEST(TestRemoteUpdate);
#include "tst_remote_update.moc"

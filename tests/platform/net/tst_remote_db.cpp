#include "testenv.h"
#include "testregistry.h"

#include "platform/net/remote_db.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <future>
#include <thread>

using namespace platform::net;

namespace {
QString makeServerFile(const testing::TestEnv &env)
{
    const QString path = env.root() + "/server.db";
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "make_server");
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("server file");
        QSqlQuery q(db);
        q.exec("CREATE TABLE Versiyonlar (ProgramKodu TEXT, SonVersiyon TEXT)");
        // Two rows, so a WHERE clause that let its value become SQL would return more than the one
        // row asked for.
        q.exec("INSERT INTO Versiyonlar VALUES ('01', '3.1.00'), ('02', '9.9.99')");
        // A view that reads what a trusted schema could: the build's options.
        q.exec("CREATE VIEW Derleme AS SELECT * FROM pragma_compile_options");
        db.close();
    }
    // Called after the block has ended db, because Qt keeps a connection in use while any
    // QSqlDatabase copy of it remains.
    QSqlDatabase::removeDatabase("make_server");
    return path;
}
} // namespace

class TestRemoteDb : public QObject {
    Q_OBJECT
private slots:
    void sqliteStandInAnswersSchemaQualifiedSql()
    {
        testing::TestEnv env;
        // korvan is the name that the SQL below puts before its tables.
        SqliteRemoteDatabase server(makeServerFile(env), "korvan");
        server.open();
        QVERIFY(server.isOpen());
        const auto rows = server.select("SELECT SonVersiyon FROM korvan.Versiyonlar WHERE ProgramKodu=?", {"01"});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value("SonVersiyon").toString(), QStringLiteral("3.1.00"));
        // A value reaches the SQL only bound.
        QVERIFY(server.select("SELECT * FROM korvan.Versiyonlar WHERE ProgramKodu=?", {"01' OR '1'='1"}).isEmpty());
        server.close();
        QVERIFY(!server.isOpen());
    }

    void missingFileIsAnUnreachableServer()
    {
        testing::TestEnv env;
        SqliteRemoteDatabase server(env.root() + "/yok.db", "korvan");
        try {
            server.open();
            QFAIL("opened a missing server");
        } catch (const RemoteUnavailable &e) {
            // The exception carries the unavailability number as well as its type.
            QCOMPARE(e.number(), ErrRemoteUnavailable);
        }
        QVERIFY(!server.isOpen());
    }

    void otherFailuresAreNotUnavailability()
    {
        testing::TestEnv env;
        SqliteRemoteDatabase server(makeServerFile(env), "korvan");
        server.open();
        try {
            server.select("SELECT x FROM korvan.Yok");
            QFAIL("queried a missing table");
        } catch (const RemoteUnavailable &) {
            QFAIL("a bad query counted as an unreachable server");
        } catch (const platform::Error &e) {
            QCOMPARE(e.number(), ErrRemoteFailed);
        }
    }

    // The server's file is trusted no more than the program's own: its
    // schema runs nothing unsafe and no statement loads code.
    void sqliteStandInIsHardened_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("view over a pragma table") << "SELECT * FROM korvan.Derleme";
        QTest::newRow("extension") << "SELECT load_extension('libyok.so')";
    }
    void sqliteStandInIsHardened()
    {
        QFETCH(QString, sql);
        testing::TestEnv env;
        SqliteRemoteDatabase server(makeServerFile(env), "korvan");
        server.open();
        // With trusted_schema off, SQLite refuses views and triggers that use functions or virtual
        // tables not marked innocuous, which is why the Derleme view fails.
        QCOMPARE(server.select("PRAGMA trusted_schema").value(0).first().toInt(), 0);
        try {
            server.select(sql);
            QFAIL("the statement ran");
        } catch (const platform::Error &e) {
            QCOMPARE(e.number(), ErrRemoteFailed);
        }
    }

    void odbcConnectionStringBracesEveryValue()
    {
        OdbcSettings s; // the FreeTDS driver unless told otherwise
        s.server = "sql.example";
        s.database = "db";
        s.user = "u;x";
        s.password = "p}w;PWD=x";
        // Every value is braced and each } inside a value is doubled (p}w becomes p}}w), so a ; or
        // PWD= in the user or password stays part of the value; the port defaults to 1433.
        QCOMPARE(odbcConnectionString(s),
                 QStringLiteral("DRIVER={FreeTDS};SERVER={sql.example};PORT={1433};DATABASE={db};UID={u;x};"
                                "PWD={p}}w;PWD=x};ClientCharset={UTF-8};"));
        s.port = 14330;
        QVERIFY(odbcConnectionString(s).contains(QStringLiteral(";PORT={14330};")));
    }

    // The installed driver reads the string built here: it finds the server
    // at the address and port of the string and opens the SQL Server
    // conversation (a TDS pre-login packet, type 0x12). The listener drops
    // the connection, so the login fails as an unreachable server.
    void freeTdsDriverReachesTheServerOfTheString()
    {
        if (!QSqlDatabase::isDriverAvailable("QODBC"))
            QSKIP("the ODBC driver of Qt SQL is not installed");
        // The listener runs on its own thread because open() blocks the test thread while the
        // driver connects.
        std::promise<quint16> listening;
        QByteArray firstByte;
        std::thread listener([&] {
            QTcpServer server;
            if (!server.listen(QHostAddress::LocalHost, 0)) {
                // Port 0 tells the test thread the listener could not start, so the QVERIFY below
                // fails instead of waiting.
                listening.set_value(0);
                return;
            }
            listening.set_value(server.serverPort());
            if (!server.waitForNewConnection(30000))
                return;
            QTcpSocket *socket = server.nextPendingConnection();
            if (socket->waitForReadyRead(30000))
                firstByte = socket->read(1);
            socket->abort();
        });
        // Blocks until the listener has a port or has given up.
        const quint16 port = listening.get_future().get();
        QVERIFY(port != 0);

        OdbcSettings s;
        s.server = "127.0.0.1";
        s.port = port;
        s.database = "korvan";
        s.user = "kullanici";
        s.password = "Gizli;Parola}";
        OdbcRemoteDatabase server(s, 30);
        QString failure;
        try {
            server.open();
        } catch (const RemoteUnavailable &e) {
            failure = e.description();
        }
        // Joined before the checks, so the other thread has stopped writing firstByte.
        listener.join();
        QVERIFY2(!failure.isEmpty(), "a server that dropped the connection counted as open");
        QVERIFY2(!failure.contains("Data source name not found"), qPrintable(failure)); // driver registered
        // The password holds a ; and a }, so its escaping reaches the driver, and no part of it
        // may appear in the failure text.
        QVERIFY(!failure.contains("Gizli"));
        QCOMPARE(firstByte, QByteArray("\x12"));
    }

    void odbcFailureNeverShowsThePassword()
    {
        if (!QSqlDatabase::isDriverAvailable("QODBC"))
            QSKIP("the ODBC driver of Qt SQL is not installed");
        OdbcSettings s;
        // An unknown driver name makes open fail; its message must still not echo the password.
        s.driver = "No Such Driver";
        s.server = "127.0.0.1";
        s.database = "korvan";
        s.user = "kullanici";
        s.password = "GizliParola42";
        OdbcRemoteDatabase server(s, 2);
        try {
            server.open();
            QFAIL("opened a server through a missing driver");
        } catch (const RemoteUnavailable &e) {
            QVERIFY(!e.description().contains("GizliParola42"));
        }
        QVERIFY(!server.isOpen());
    }
};

PERSONEL_TEST(TestRemoteDb);
#include "tst_remote_db.moc"

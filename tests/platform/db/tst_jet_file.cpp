#include "jet_writer.h"
#include "testregistry.h"

#include "platform/db/database.h"
#include "platform/db/jet_file.h"
#include "platform/db/sibling_file.h"
#include "platform/error.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace platform::db;

namespace {

int errorOf(const std::function<void()> &body)
{
    try {
        body();
    } catch (const platform::Error &e) {
        return e.number();
    }
    return 0;
}

class FakeSibling : public SiblingFile {
public:
    explicit FakeSibling(QString path) : m_path(std::move(path)) {}
    QString path() const override { return m_path; }
    QStringList tableNames() override { return {"T"}; }
    QVector<SiblingRow> rows(const QString &) override { return {SiblingRow({"Ad"}, {QStringLiteral("x")})}; }

private:
    QString m_path;
};

} // namespace

class TestJetFile : public QObject {
    Q_OBJECT
private slots:
    void readsAJet4File()
    {
        namespace jet = testing::jet;
        QTemporaryDir dir;
        const QString path = dir.filePath("FIRBIL.MDB");
        const QVector<jet::Column> cols{{"FIRMA_SIRA", jet::Long}, {"FIRMA_AD", jet::Text, 100},
                                        {"FIRMA_VNO", jet::Text, 40}, {"KURULUS", jet::DateTime},
                                        {"SERMAYE", jet::Double},     {"ADET", jet::Int}};
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(jet::file("FIRTABLO", cols,
                          {{7, QStringLiteral("ÖRNEK TİCARET ŞĞ"), "123 456", QDateTime(QDate(2009, 12, 31), QTime(0, 0)),
                            2500.5, 3},
                           {12, "B", QVariant(), QDateTime(QDate(2020, 2, 29), QTime(13, 30)), QVariant(), -1}}));
        f.close();
        // The file is one that mdbtools' own export reads.
        QProcess exporter;
        exporter.start("mdb-export", {path, "FIRTABLO"});
        QVERIFY(exporter.waitForFinished(30000));
        QCOMPARE(exporter.exitCode(), 0);
        QVERIFY(QString::fromUtf8(exporter.readAllStandardOutput()).contains("7,\"ÖRNEK TİCARET ŞĞ\",\"123 456\""));

        const auto file = openSiblingFile(path);
        QCOMPARE(file->tableNames(), QStringList{"FIRTABLO"}); // the catalog itself left out
        const QVector<SiblingRow> rows = file->rows("firtablo");
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].columns(), (QStringList{"FIRMA_SIRA", "FIRMA_AD", "FIRMA_VNO", "KURULUS", "SERMAYE", "ADET"}));
        QCOMPARE(rows[0].value("FIRMA_SIRA"), QVariant(qlonglong(7)));
        QCOMPARE(rows[0].value("FIRMA_AD"), QVariant(QStringLiteral("ÖRNEK TİCARET ŞĞ")));
        QCOMPARE(rows[0].value("KURULUS"), QVariant(QDate(2009, 12, 31)));
        QCOMPARE(rows[0].value("SERMAYE").toDouble(), 2500.5);
        QCOMPARE(rows[1].value("ADET"), QVariant(qlonglong(-1)));
        QVERIFY(rows[1].value("FIRMA_VNO").isNull());
        QVERIFY(rows[1].value("SERMAYE").isNull());
        QCOMPARE(rows[1].value("KURULUS"), QVariant(QDateTime(QDate(2020, 2, 29), QTime(13, 30))));
        QCOMPARE(errorOf([&] { file->rows("YOK"); }), int(platform::ErrTableNotFound));
    }

    void refusesWhatIsNoJetFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("error");
        QTest::newRow("missing") << QByteArray() << int(platform::ErrFileNotFound);
        QTest::newRow("empty") << QByteArray("") << int(ErrUnrecognizedFormat);
        QTest::newRow("text") << QByteArray("FIRMA_KOD;FIRMA_AD\n1;A\n") << int(ErrUnrecognizedFormat);
        QTest::newRow("sqlite header") << QByteArray("SQLite format 3").append(4096, '\0') << int(ErrUnrecognizedFormat);
    }
    void refusesWhatIsNoJetFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, error);
        QTemporaryDir dir;
        const QString path = dir.filePath("FIRBIL.MDB");
        if (!content.isNull()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        QCOMPARE(errorOf([&] { JetFile file(path); }), error);
        QCOMPARE(errorOf([&] { openSiblingFile(path); }), error);
    }

    void anInstalledOpenerTakesOverUntilRemoved()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("x.mdb");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not jet");
        f.close();
        setSiblingOpener([](const QString &p) { return std::make_unique<FakeSibling>(p); });
        const auto file = openSiblingFile(path);
        const SiblingRow row = file->rows("T").value(0);
        // Column names are found without regard to letter case.
        QCOMPARE(row.text("AD"), QStringLiteral("x"));
        QVERIFY(row.value("Soyad").isNull());
        // A missing file is refused before the opener is asked.
        QCOMPARE(errorOf([&] { openSiblingFile(dir.filePath("yok.mdb")); }), int(platform::ErrFileNotFound));
        setSiblingOpener({});
        QCOMPARE(errorOf([&] { openSiblingFile(path); }), int(ErrUnrecognizedFormat));
    }
};

PERSONEL_TEST(TestJetFile);
#include "tst_jet_file.moc"

/*
 * Tests the Jet (.mdb) reader by building files with the test Jet writer in temporary folders and
 * reading them back through JetFile and openSiblingFile. The checks cover typed values,
 * independence from the process locale, memo values of every length, rows handed out one at a
 * time, the refusal of damaged or non-Jet files, and an installed opener that replaces the reader.
 * Each test writes its own file, so the only state the tests share is the sibling opener, which
 * the last test installs and then clears.
 */
#include "failure.h"
#include "process_locale.h"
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

#include <clocale>

using namespace platform::db;

namespace {

using testing::failureOf;

// Gives true only when the file opens and every byte is written; Truncate drops anything the path
// held before.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Text of n characters: Turkish letters (two bytes each in the compressed
// form's wide stretches) among plain ones, ending in a mark to see the end.
QString longText(int n)
{
    // The loop appends whole patterns until the text has at least n-4 characters, cuts it to
    // exactly n-4, then adds the four-character end mark. For n = 10, one 41-character pattern is
    // cut to 6 characters, and "SON." makes 10.
    const QString pattern = QStringLiteral("Çalışma süresi ğüşıöç İĞÜŞÖÇ 0123456789; ");
    QString text;
    while (text.size() < n - 4)
        text += pattern;
    text.truncate(n - 4);
    return text + QStringLiteral("SON.");
}

namespace jet = testing::jet;

// A table of 300 rows, over several data pages, and one of memo values in
// long-value pages.
QByteArray twoTables()
{
    // Rows are numbered 1 to 300 in order, so a reader that hands them out in order gives Sira
    // equal to the count seen so far.
    QList<QVariantList> rows;
    for (int i = 1; i <= 300; ++i)
        rows << QVariantList{i, QStringLiteral("Personel %1").arg(i)};
    // The memo table comes second, so its data page is the file's last data page;
    // refusesADamagedFile relies on that order.
    return jet::file(QList<jet::Table>{{"PersonelPuantaj", {{"Sira", jet::Long}, {"Ad", jet::Text, 100}}, rows},
                                       {"Notlar", {{"Sira", jet::Long}, {"Aciklama", jet::Memo}},
                                        {{1, longText(20000)}, {2, longText(3000)}}}});
}

// A sibling reader that never looks at the file: it reports one table "T" holding one row, whose
// "Ad" is "x", for whatever table name it is asked.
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
    // Writes a six-column table with two rows, the second full of nulls and a negative Int, and
    // checks it both with mdb-export and with the program's own reader.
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
        // mdb-export must be on the PATH; if it cannot be started or takes longer than 30 seconds,
        // the test fails here.
        QVERIFY(exporter.waitForFinished(30000));
        QCOMPARE(exporter.exitCode(), 0);
        QVERIFY(QString::fromUtf8(exporter.readAllStandardOutput()).contains("7,\"ÖRNEK TİCARET ŞĞ\",\"123 456\""));

        const auto file = openSiblingFile(path);
        QCOMPARE(file->tableNames(), QStringList{"FIRTABLO"}); // the catalog itself left out
        // The table is asked for in lower case, so table lookup must ignore letter case.
        const QVector<SiblingRow> rows = file->rows("firtablo");
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].columns(), (QStringList{"FIRMA_SIRA", "FIRMA_AD", "FIRMA_VNO", "KURULUS", "SERMAYE", "ADET"}));
        // Long and Int columns both arrive as qlonglong.
        QCOMPARE(rows[0].value("FIRMA_SIRA"), QVariant(qlonglong(7)));
        QCOMPARE(rows[0].value("FIRMA_AD"), QVariant(QStringLiteral("ÖRNEK TİCARET ŞĞ")));
        // A date stored at midnight arrives as a plain QDate, while row 1's 13:30 arrives as a
        // QDateTime.
        QCOMPARE(rows[0].value("KURULUS"), QVariant(QDate(2009, 12, 31)));
        QCOMPARE(rows[0].value("SERMAYE").toDouble(), 2500.5);
        QCOMPARE(rows[1].value("ADET"), QVariant(qlonglong(-1)));
        QVERIFY(rows[1].value("FIRMA_VNO").isNull());
        QVERIFY(rows[1].value("SERMAYE").isNull());
        QCOMPARE(rows[1].value("KURULUS"), QVariant(QDateTime(QDate(2020, 2, 29), QTime(13, 30))));
        // failureOf runs the call and yields the number of the error it throws, here for a table
        // that does not exist.
        QCOMPARE(failureOf([&] { file->rows("YOK"); }), int(platform::ErrTableNotFound));
    }

    // Stored values arrive exactly, whatever locale the process runs in (the
    // program's users run a Turkish one, with "," for the decimal point).
    void readsValuesWhateverTheLocale_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::newRow("C") << QByteArray("C");
        QTest::newRow("tr_TR.UTF-8") << QByteArray("tr_TR.UTF-8");
    }
    // The file is written before the locale is switched, so only the reading runs under the tested
    // locale.
    void readsValuesWhateverTheLocale()
    {
        QFETCH(QByteArray, locale);
        QTemporaryDir dir;
        const QString path = dir.filePath("sabit.mdb");
        const QVector<jet::Column> cols{{"Oran", jet::Double},          {"Tek", jet::Single},
                                        {"Tutar", jet::Currency},       {"Tarih", jet::DateTime},
                                        {"Ad", jet::Text, 40},          {"Kisa", jet::Text, 40, true},
                                        {"Uzun", jet::Memo, 0, true}};
        const QList<QVariantList> values{
            {9473.73, 110.933, 12345.67, QDateTime(QDate(2009, 12, 31), QTime(0, 0)), QStringLiteral("İĞÜŞÖÇ ığüşöç"),
             QStringLiteral("Muğla 48"), QStringLiteral("Şube")},
            {0.00759, 0.01, -0.01, QDateTime(QDate(2020, 2, 29), QTime(13, 30, 15)), QString(""), QString(""), QString("")},
            {-2.5e-7, -1234.5, 92233720368.5477, QDateTime(QDate(1899, 12, 29), QTime(6, 0)), QVariant(), QVariant(),
             QVariant()},
        };
        QVERIFY(writeFile(path, jet::file("KanunParametreleri", cols, values)));

        // The locale stays set while this object lives, which covers the reading on the next
        // lines.
        testing::ProcessLocale set(locale.constData());
        if (!set.ok())
            QSKIP(qPrintable("The locale " + locale + " is not generated on this machine (locale-gen)."));
        const QVector<SiblingRow> rows = JetFile(path).rows("KanunParametreleri");
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].value("Oran"), QVariant(9473.73));
        QCOMPARE(rows[1].value("Oran"), QVariant(0.00759));
        QCOMPARE(rows[2].value("Oran"), QVariant(-2.5e-7));
        // A Single arrives as the decimal it was typed as.
        QCOMPARE(rows[0].value("Tek"), QVariant(110.933));
        QCOMPARE(rows[1].value("Tek"), QVariant(0.01));
        QCOMPARE(rows[2].value("Tek"), QVariant(-1234.5));
        QCOMPARE(rows[0].value("Tutar"), QVariant(12345.67));
        QCOMPARE(rows[1].value("Tutar"), QVariant(-0.01));
        // A large magnitude with four decimals, which must come through without rounding.
        QCOMPARE(rows[2].value("Tutar"), QVariant(92233720368.5477));
        QCOMPARE(rows[0].value("Tarih"), QVariant(QDate(2009, 12, 31)));
        QCOMPARE(rows[1].value("Tarih"), QVariant(QDateTime(QDate(2020, 2, 29), QTime(13, 30, 15))));
        // The day before 1899-12-30, the day zero of Jet dates, so the stored day number is
        // negative, yet the time must still read 06:00.
        QCOMPARE(rows[2].value("Tarih"), QVariant(QDateTime(QDate(1899, 12, 29), QTime(6, 0))));
        QCOMPARE(rows[0].value("Ad"), QVariant(QStringLiteral("İĞÜŞÖÇ ığüşöç")));
        QCOMPARE(rows[0].value("Kisa"), QVariant(QStringLiteral("Muğla 48")));
        QCOMPARE(rows[0].value("Uzun"), QVariant(QStringLiteral("Şube")));
        // An empty text is not an empty cell.
        for (const char *column : {"Ad", "Kisa", "Uzun"}) {
            // Row 1 holds empty texts and must give non-null empty QStrings; row 2 holds nulls and
            // must give null variants.
            QCOMPARE(rows[1].value(column).typeId(), int(QMetaType::QString));
            QVERIFY2(!rows[1].value(column).toString().isNull(), column);
            QCOMPARE(rows[1].value(column).toString(), QString(""));
            QVERIFY2(rows[2].value(column).isNull(), column);
        }
    }

    // Memo values arrive whole, however long: kept in the row, in one row of
    // a long-value page, or in a chain of them; plain or compressed.
    void readsLongMemoValuesWhole_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("compressed");
        // Ten rows in all: five lengths, each plain and compressed. The shortest fits in the row,
        // and the longest needs a chain of pages several times over.
        for (const int length : {10, 1900, 8200, 20000, 70000})
            for (const bool compressed : {false, true})
                QTest::addRow("%d %s", length, compressed ? "compressed" : "plain") << length << compressed;
    }
    void readsLongMemoValuesWhole()
    {
        QFETCH(int, length);
        QFETCH(bool, compressed);
        QTemporaryDir dir;
        const QString path = dir.filePath("personel.mdb");
        const QString text = longText(length);
        // The fourth column field turns on compression; row 2's null and row 3's short text check
        // that the rows around a long value read correctly.
        QVERIFY(writeFile(path, jet::file("PersonelBilgi", {{"Per_ID", jet::Long}, {"Per_Not", jet::Memo, 0, compressed}},
                                          {{1, text}, {2, QVariant()}, {3, QStringLiteral("kısa")}})));
        const QVector<SiblingRow> rows = JetFile(path).rows("PersonelBilgi");
        QCOMPARE(rows.size(), 3);
        // Comparing the length first makes a mismatch show a count rather than a 70000-character
        // diff.
        QCOMPARE(rows[0].text("Per_Not").size(), length);
        QCOMPARE(rows[0].text("Per_Not"), text);
        QVERIFY(rows[1].value("Per_Not").isNull());
        QCOMPARE(rows[2].text("Per_Not"), QStringLiteral("kısa"));
    }

    // Rows are handed out one by one as they are read, with the count the
    // table declares and its columns known before.
    void handsOutRowsAsTheyAreRead()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("personel.mdb");
        QVERIFY(writeFile(path, twoTables()));
        JetFile file(path);
        // The declared row count and the column names are available before any row is read, and
        // the table name is again matched without regard to case.
        QCOMPARE(file.declaredRows("personelpuantaj"), 300);
        QCOMPARE(file.columnNames("PersonelPuantaj"), (QStringList{"Sira", "Ad"}));
        int seen = 0;
        // forEachRow calls the receiver once for each row, in stored order.
        file.forEachRow("PersonelPuantaj", [&](const SiblingRow &row) {
            ++seen;
            QCOMPARE(row.value("Sira"), QVariant(qlonglong(seen)));
        });
        QCOMPARE(seen, 300);
        // What the receiver throws ends the reading and reaches the caller.
        seen = 0;
        QCOMPARE(failureOf([&] {
                     // Throwing on the fifth row must stop the reading; seen staying at 5 proves
                     // no later row reached the receiver.
                     file.forEachRow("PersonelPuantaj", [&](const SiblingRow &) {
                         if (++seen == 5)
                             throw platform::Error(platform::ErrInvalidCall, "dur");
                     });
                 }),
                 int(platform::ErrInvalidCall));
        QCOMPARE(seen, 5);
    }

    // A damaged file is refused, naming the table (and the column of a long
    // value), instead of handing out what could be read of it.
    void refusesADamagedFile_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("named");
        // Each row gives a damage kind, the table to ask for, and a part of the Turkish error
        // text. A lost or blank data page must name the 300 rows the table declares.
        QTest::newRow("cut short") << "cut" << "PersonelPuantaj" << "PersonelPuantaj tablosunda 300 satır kayıtlı";
        QTest::newRow("a data page of zeros") << "data" << "PersonelPuantaj" << "PersonelPuantaj tablosunda 300 satır kayıtlı";
        QTest::newRow("the last data page of zeros") << "last data" << "PersonelPuantaj" << "PersonelPuantaj tablosunda";
        QTest::newRow("a long-value page of zeros") << "long value" << "Notlar" << "Notlar tablosunun Aciklama sütunundaki";
    }
    void refusesADamagedFile()
    {
        QFETCH(QString, damage);
        QFETCH(QString, table);
        QFETCH(QString, named);
        QTemporaryDir dir;
        const QString path = dir.filePath("personel.mdb");
        QByteArray bytes = twoTables();
        // Overwrites page number `page` with zeros, taking pages as 4096 bytes each.
        const auto zero = [&](int page) { bytes.replace(page * 4096, 4096, QByteArray(4096, '\0')); };
        const QList<int> dataPages = jet::pagesOf(bytes, false);
        const QList<int> longValuePages = jet::pagesOf(bytes, true);
        // At least four data pages keep the chosen indices apart, and index size-2 is the
        // personnel table's own last page.
        QVERIFY(dataPages.size() >= 4);
        QVERIFY(longValuePages.size() >= 3);
        // Truncating at the start of the third data page removes that page and everything after
        // it.
        if (damage == "cut")
            bytes.truncate(dataPages[2] * 4096);
        else if (damage == "data")
            zero(dataPages[1]);
        else if (damage == "last data")
            zero(dataPages[dataPages.size() - 2]); // the last one is the memo table's
        else
            zero(longValuePages[1]);
        QVERIFY(writeFile(path, bytes));

        QString text;
        const int error = failureOf(
            [&] {
                JetFile file(path);
                // An empty receiver is passed, since only the reading itself should fail.
                for (const QString &t : file.tableNames())
                    file.forEachRow(t, {});
            },
            &text);
        // Either error number is accepted, but the message must always name the file's path.
        QVERIFY2(error == int(platform::ErrDatabaseDamaged) || error == int(ErrUnrecognizedFormat), qPrintable(text));
        QVERIFY2(text.contains(path), qPrintable(text));
        if (!named.isEmpty())
            QVERIFY2(text.contains(named), qPrintable(text));
        // The same through the sibling reader's rows.
        QVERIFY(failureOf([&] { openSiblingFile(path)->rows(table); }) != 0);
    }

    void refusesWhatIsNoJetFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("error");
        // A null array means no file is written at all (see the isNull check below), while "empty"
        // writes a file of zero bytes.
        QTest::newRow("missing") << QByteArray() << int(platform::ErrFileNotFound);
        QTest::newRow("empty") << QByteArray("") << int(ErrUnrecognizedFormat);
        QTest::newRow("text") << QByteArray("FIRMA_KOD;FIRMA_AD\n1;A\n") << int(ErrUnrecognizedFormat);
        // An SQLite header followed by a page of zeros, long enough to look like a page but not a
        // Jet one.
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
        // The constructor alone must throw, before any table is asked for.
        QCOMPARE(failureOf([&] { JetFile file(path); }), error);
        QCOMPARE(failureOf([&] { openSiblingFile(path); }), error);
    }

    void anInstalledOpenerTakesOverUntilRemoved()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("x.mdb");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not jet");
        f.close();
        // The opener is installed for the whole process and stays until it is cleared below. A
        // file of plain text still opens, because the installed opener is asked instead of the Jet
        // reader.
        setSiblingOpener([](const QString &p) { return std::make_unique<FakeSibling>(p); });
        const auto file = openSiblingFile(path);
        // value(0) gives a default row if the fake returned none, so the checks below fail instead
        // of crashing.
        const SiblingRow row = file->rows("T").value(0);
        // Column names are found without regard to letter case.
        QCOMPARE(row.text("AD"), QStringLiteral("x"));
        QVERIFY(row.value("Soyad").isNull());
        // A missing file is refused before the opener is asked.
        QCOMPARE(failureOf([&] { openSiblingFile(dir.filePath("yok.mdb")); }), int(platform::ErrFileNotFound));
        // Clearing the opener brings back the Jet reader, which refuses the text file; later tests
        // depend on this reset.
        setSiblingOpener({});
        QCOMPARE(failureOf([&] { openSiblingFile(path); }), int(ErrUnrecognizedFormat));
    }
};

PERSONEL_TEST(TestJetFile);
#include "tst_jet_file.moc"

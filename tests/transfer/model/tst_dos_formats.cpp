/*
 * Tests the readers of DOS export files. They split bytes into lines, tell the file kind from the
 * extension, and store firm (FXT), register (SXT) and timesheet (PXT) records in an institution
 * database; the checker dosHatasi names the first bad record. Tests that store data open a fresh
 * institution 1 database, built from the template through Institution. The fixture exports are
 * read as bytes and are either passed unchanged or altered line by line with crlfLines, crlfJoin
 * and firstFields. Timesheet tests import the register first, since months are matched to cards by
 * SGK number and unmatched numbers are skipped. Local helpers build register lines of 49 fields
 * and timesheet records of 96 fields spread over four lines.
 */
#include "institution_db.h"
#include "modelenv.h"
#include "testregistry.h"
#include "tests/transfer/dos_fixture.h"

#include "transfer/model/dos_formats.h"
#include "transfer/model/dos_import.h"

#include "core/model/database.h"
#include "core/model/startup_values.h"
#include "platform/error.h"

#include <QTest>

using core::Database;
using testing::crlfJoin;
using testing::crlfLines;
using testing::dosExport;

namespace {

// Returns the first column of the first row, used here for counts and single values.
QVariant cell(Database &db, const QString &sql, const QVariantList &params = {})
{
    return db.scalar(sql, params);
}

// The table name is joined into the SQL, so only fixed names are passed.
int count(Database &db, const QString &table)
{
    return cell(db, QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

// A card of institution 1 as the card screen would have left it.
void addCard(Database &db, const QString &tcno, const QString &sgkNo, const QString &ad = QStringLiteral("ESKI"))
{
    // Sets only the identity number, SGK number, first name and calculation type 'N'. The
    // replacement test later expects an import to change that 'N' to the register's value.
    db.execute(QStringLiteral("INSERT INTO PersonelBilgi (Per_Tcno, Per_SGKno, Per_Ad, Per_HesaplamaTipi) "
                              "VALUES (?, ?, ?, 'N')"),
               {tcno, sgkNo, ad});
}

// Institution 1's database, made from the built template.
Database institution(const testing::ModelEnv &env)
{
    core::resetStartupValues();
    core::resetDataValues();
    // The templates must be in place before createKurumData(1) builds institution 1 from them.
    env.installTemplates();
    core::createKurumData(1);
    return core::openDatabase(core::dbPersonel, 1);
}

// Declared after the ModelEnv in each test, so the database is destroyed before the environment it
// was made in.
struct Institution {
    explicit Institution(const testing::ModelEnv &env) : db(institution(env)) {}
    Database db;
};

// A register line of 49 fields with the given ones set.
QByteArray registerLine(const QMap<int, QByteArray> &fields)
{
    // Forty-nine fields give 48 separators. For example, {{2, "X"}} yields "@@X" followed by 46
    // more "@".
    QList<QByteArray> all(49);
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        all[it.key()] = it.value();
    // CR LF ends the line, as in the DOS exports, so several lines can be concatenated into one
    // register.
    return all.join('@') + "\r\n";
}

// A timesheet record of 96 fields, "0" but the given ones, in September
// 2023, written over four lines.
QByteArray timesheetRecord(const QMap<int, QByteArray> &fields)
{
    // Fields 3 and 4 are the year and month; a field in the map may still overwrite them.
    QList<QByteArray> all(96, "0");
    all[3] = "2023";
    all[4] = "9";
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        all[it.key()] = it.value();
    const QByteArray record = all.join('@');
    // Cuts at quarter lengths, with any remainder going to the last line. A record of 401 bytes,
    // for example, gives lines of 100, 100, 100 and 101 bytes. Cuts may fall inside a field, so
    // the reader must join a record's four lines before splitting on "@".
    const qsizetype q = record.size() / 4;
    return record.left(q) + "\r\n" + record.mid(q, q) + "\r\n" + record.mid(2 * q, q) + "\r\n" + record.mid(3 * q)
           + "\r\n";
}

} // namespace

class TestDosFormats : public QObject {
    Q_OBJECT
private slots:
    // A line ends at CR LF or a lone CR, while a lone LF stays inside the line. A Ctrl-Z ends the
    // data, even in the middle of a line. Empty lines between others are kept, but nothing follows
    // the last terminator, and empty input gives no lines.
    void linesEndAtCrLfOrCrAndAtALastCtrlZ_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::newRow("CR LF") << QByteArray("a@b\r\nc\r\n") << QList<QByteArray>{"a@b", "c"};
        QTest::newRow("CR alone") << QByteArray("a\rb\r") << QList<QByteArray>{"a", "b"};
        QTest::newRow("no end on the last line") << QByteArray("a\r\nb") << QList<QByteArray>{"a", "b"};
        QTest::newRow("Ctrl-Z after the last line") << QByteArray("a\r\nb\r\n\x1a") << QList<QByteArray>{"a", "b"};
        QTest::newRow("Ctrl-Z ends an open line") << QByteArray("a\r\nb\x1a") << QList<QByteArray>{"a", "b"};
        QTest::newRow("empty lines count") << QByteArray("\r\n\r\nx\r\n") << QList<QByteArray>{"", "", "x"};
        QTest::newRow("line feed alone stays in the line") << QByteArray("a\nb\r\n") << QList<QByteArray>{"a\nb"};
        QTest::newRow("empty file") << QByteArray() << QList<QByteArray>{};
    }
    void linesEndAtCrLfOrCrAndAtALastCtrlZ()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<QByteArray>, lines);
        QCOMPARE(transfer::dosSatirlari(bytes), lines);
    }

    // The kind is read from the text between the first and second dot, compared without case. So
    // "3.PXT.OLD" is a timesheet, but "3.ESKI.FXT" is Diger because its first extension is ESKI.
    void extensionGivesTheKind_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::newRow("FXT") << "3.FXT" << int(transfer::DosTur::Firma);
        QTest::newRow("lower case") << "12.sxt" << int(transfer::DosTur::Sicil);
        QTest::newRow("mixed case") << "12.pXt" << int(transfer::DosTur::Puantaj);
        QTest::newRow("between the first two dots") << "3.PXT.OLD" << int(transfer::DosTur::Puantaj);
        QTest::newRow("other") << "3.TXT" << int(transfer::DosTur::Diger);
        QTest::newRow("second extension only") << "3.ESKI.FXT" << int(transfer::DosTur::Diger);
    }
    void extensionGivesTheKind()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QCOMPARE(int(transfer::dosTuru(name)), kind);
    }

    // The fixture's firm record: raw fields, CP857 letters, the seven parts
    // of the SGK number, the flags; columns it does not carry keep theirs.
    void firmRecordFillsTheEmployerRow()
    {
        testing::ModelEnv env;
        Institution inst(env);
        // Columns the FXT record does not carry are given values first, so the comparison below
        // shows the import leaves them as they were.
        inst.db.execute(QStringLiteral("UPDATE Firma SET isKazaMeslekHastalikSigortasi = 2.5, ePosta = 'a@b.c'"));
        // The returned institution name is the title trimmed, while the isyeriUnvani column below
        // keeps its surrounding blanks.
        const QString name = transfer::FirmatxtAcKaydet(dosExport(QStringLiteral("3.FXT")), inst.db);
        QCOMPARE(name, QStringLiteral("YILMAZ TEKSTİL SAN. VE TİC. LTD. ŞTİ."));
        core::Recordset rs = inst.db.openSnapshot(QStringLiteral("SELECT * FROM Firma WHERE firmaID = 1"));
        const QList<QPair<const char *, QVariant>> expected{
            {"isverenAdSoyad", "AHMET YILMAZ"},
            {"isyeriAdi", "YILMAZ TEKSTİL"},
            {"isyeriUnvani", " YILMAZ TEKSTİL SAN. VE TİC. LTD. ŞTİ. "},
            {"ilAdi", "İSTANBUL"},
            {"ilceAdi", "KADIKÖY"},
            {"bucakKoy", ""},
            {"semtMevki", "MODA"},
            {"caddeSokak", "BAHARİYE CAD."},
            {"binaNO", "12/3"},
            {"telefon", "2163334455"},
            {"sskNo", "212345061234567890340145"},
            {"vergiDairesi", "KADIKÖY"},
            {"vergiNosu", "1234567890"},
            {"BolCalNo", "001"},
            {"issizlikSigortasi", "E"},
            {"pstaKodu", "34710"},
            {"BagliSSK", "KADIKÖY SGK"},
            {"vergi", "E"},
            {"damgaPulu", "H"},
            {"tehlikeSinifi", "3"},
            {"tehlikeDerecesi", "1"},
            {"isKazaMeslekHastalikSigortasi", 2.5},
            {"ePosta", "a@b.c"},
        };
        // Every value is compared as a string, so the number 2.5 and the text columns share one
        // check.
        for (const auto &[column, value] : expected)
            QCOMPARE(rs.value(QString::fromLatin1(column)).toString(), value.toString());
        // The seven parts are joined to a 24-character number.
        QCOMPARE(rs.text(QStringLiteral("sskNo")).size(), 24);
        // The template's employer row is updated in place rather than a second row being added.
        QCOMPARE(count(inst.db, QStringLiteral("Firma")), 1);
    }

    // The name is field 2 (the title) trimmed, else field 1 (the workplace) trimmed, else field 0
    // (the employer). When the title is blank, isyeriUnvani takes the chosen field as written,
    // blanks included.
    void institutionNameFallsBackToWorkplaceThenEmployer_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("unvan");
        QTest::newRow("title") << QByteArray("AHMET@ATOLYE@ ATOLYE LTD @") << "ATOLYE LTD" << " ATOLYE LTD ";
        QTest::newRow("title blank: workplace") << QByteArray("AHMET@ ATOLYE @  @") << "ATOLYE" << " ATOLYE ";
        QTest::newRow("both blank: employer") << QByteArray("AHMET YILMAZ@ @@") << "AHMET YILMAZ" << "AHMET YILMAZ";
    }
    void institutionNameFallsBackToWorkplaceThenEmployer()
    {
        QFETCH(QByteArray, first);
        QFETCH(QString, name);
        QFETCH(QString, unvan);
        testing::ModelEnv env;
        Institution inst(env);
        // first has four fields, and 31 more separators make 35, the fewest an FXT line may have
        // according to the fault rows below.
        QByteArray line = first + QByteArray(31, '@') + "\r\n";
        QCOMPARE(transfer::FirmatxtAcKaydet(line, inst.db), name);
        QCOMPARE(cell(inst.db, QStringLiteral("SELECT isyeriUnvani FROM Firma")).toString(), unvan);
    }

    void firmRecordWithoutEmployerRowFails()
    {
        testing::ModelEnv env;
        Institution inst(env);
        // With no employer row the reader must throw, and it must not create one.
        inst.db.execute(QStringLiteral("DELETE FROM Firma"));
        QVERIFY_THROWS_EXCEPTION(platform::Error, transfer::FirmatxtAcKaydet(dosExport(QStringLiteral("3.FXT")), inst.db));
        QCOMPARE(count(inst.db, QStringLiteral("Firma")), 0);
    }

    // The seven parts of the SGK number are joined as the firm screen joins
    // them: a short part is a code set right in its places, so zeros mend it;
    // a part too long, not of digits, or left empty among filled ones cannot
    // be mended, and the record is refused naming its line and field.
    void sgkNumberPartsJoinedAsTheFirmScreenDoes_data()
    {
        QTest::addColumn<QStringList>("parts"); // fields 10 to 15 and 34
        QTest::addColumn<QString>("sskNo");
        QTest::addColumn<QString>("fault");
        const QString part = QStringLiteral("1. satır: SSK NO'nun ");
        // Widths of the parts are 1, 5, 2, 9, 3, 2 and 2, for 24 digits. In the short-parts row,
        // zeros pad each part on the left: "4110" becomes 04110, "1" becomes 01, "1234567" becomes
        // 001234567 and "34" becomes 034, giving 204110010012345670340112.
        QTest::newRow("full widths") << QStringList{"2", "41100", "01", "001234567", "034", "01", "12"}
                                     << "241100010012345670340112" << QString();
        QTest::newRow("short parts") << QStringList{"2", "4110", "1", "1234567", "34", "1", "12"}
                                     << "204110010012345670340112" << QString();
        QTest::newRow("blanks around parts") << QStringList{" 2", "4110 ", "01", "1234567", "034", "01", "12"}
                                             << "204110010012345670340112" << QString();
        // All seven parts empty means no number: no fault, and an empty sskNo is stored.
        QTest::newRow("no number") << QStringList(7) << QString() << QString();
        QTest::newRow("a part too long")
            << QStringList{"2", "411000", "01", "1234567", "034", "01", "12"} << QString()
            << part + "2. parçası (11 numaralı alan) en çok 5 hane alır, \"411000\" 6 hane.";
        QTest::newRow("a letter in the last part")
            << QStringList{"2", "4110", "01", "1234567", "034", "01", "1A"} << QString()
            << part + "7. parçası (34 numaralı alan) yalnız rakamlardan oluşmalıdır, \"1A\" var.";
        QTest::newRow("a blank inside a part")
            << QStringList{"2", "4110", "01", "123 567", "034", "01", "12"} << QString()
            << part + "4. parçası (13 numaralı alan) yalnız rakamlardan oluşmalıdır, \"123 567\" var.";
        QTest::newRow("an empty part among filled ones")
            << QStringList{"2", "4110", "01", "1234567", "", "01", "12"} << QString()
            << part + "5. parçası (14 numaralı alan) boş; SSK NO'nun yedi parçası ya hep boş ya hep dolu olmalıdır.";
    }
    void sgkNumberPartsJoinedAsTheFirmScreenDoes()
    {
        QFETCH(QStringList, parts);
        QFETCH(QString, sskNo);
        QFETCH(QString, fault);
        testing::ModelEnv env;
        Institution inst(env);
        QList<QByteArray> fields = crlfLines(dosExport(QStringLiteral("3.FXT"))).first().split('@');
        // Field positions of the seven parts in the FXT line, in the order of the parts list.
        const int positions[] = {10, 11, 12, 13, 14, 15, 34};
        for (int i = 0; i < 7; ++i)
            fields[positions[i]] = parts[i].toLatin1();
        const QByteArray line = fields.join('@') + "\r\n";
        // The checker runs first with the template column widths; the same line then goes to the
        // reader, which must agree with it.
        QCOMPARE(transfer::dosHatasi(transfer::DosTur::Firma, line, transfer::dosSablonGenislikleri()), fault);
        if (fault.isEmpty()) {
            transfer::FirmatxtAcKaydet(line, inst.db);
            QCOMPARE(cell(inst.db, QStringLiteral("SELECT sskNo FROM Firma")).toString(), sskNo);
            return;
        }
        // The reader refuses it too, and stores nothing.
        try {
            transfer::FirmatxtAcKaydet(line, inst.db);
            QFAIL("a number that cannot be mended was stored");
        } catch (const platform::Error &e) {
            QCOMPARE(e.description(), fault);
        }
        // isverenAdSoyad stays empty, showing no field of the refused record was written.
        QCOMPARE(cell(inst.db, QStringLiteral("SELECT isverenAdSoyad FROM Firma")).toString(), QString());
    }

    // Every column of the fixture's register, for its three persons.
    void registerColumns_data()
    {
        QTest::addColumn<QString>("tcno");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        const QString a = QStringLiteral("12345678901");
        const QString b = QStringLiteral("99900000001"); // field 47 empty: the first placeholder
        const QString c = QStringLiteral("23456789012"); // field 47 with blanks around it
        auto row = [](const QString &tcno, const char *column, const QVariant &value) {
            QTest::addRow("%s %s", qPrintable(tcno), column) << tcno << QString::fromLatin1(column) << value;
        };
        row(a, "Per_SGKno", "1234567");
        row(a, "Per_Ad", "MEHMET");
        row(a, "Per_Soyad", "ALİ KAYA");
        row(a, "Per_TTF", "TTF1");
        row(a, "Per_Bolum", "01");
        row(a, "Per_Adres", "MERKEZ MAH.GÜLLÜ SOK. 5");
        row(a, "Per_MedeniDurum", "2");
        row(a, "Per_Tahsil", "4");
        row(a, "Per_EsiCalisiyor", "1");
        row(a, "Per_AGI", "1");
        row(a, "Per_Cocuk", 2);
        row(a, "Per_OncekiIsi", "TORNACI");
        row(a, "Per_OncekiIsindenAyrilisTarihi", "2019-01-31");
        row(a, "Per_IseIlkGirisTarihi", "2019-02-01");
        row(a, "Per_SonGirisTarihi", "2020-03-01");
        row(a, "Per_KarneTarihi", "2019-02-05");
        row(a, "Per_IstenCikisTarihi", QVariant());
        row(a, "Per_Sendika", "DİSK");
        row(a, "Per_SendikaTipi", "1");
        row(a, "Per_SSKStatu", "1");
        row(a, "Per_SSKKes", 14.0);
        row(a, "Per_UcretTipi", "1");
        row(a, "Per_Ucret", 1234.56);
        row(a, "Per_HesaplamaTipi", "B");
        row(a, "Per_IlkSoyadi", "YILMAZ");
        row(a, "N_Cilt", "12");
        row(a, "N_IL", "ANKARA");
        row(a, "N_Ilce", "ÇANKAYA");
        row(a, "N_Cinsiyet", "E");
        row(a, "N_DogumTarihi", "1975-04-12");
        row(a, "N_BabaAdi", "HASAN");
        row(a, "N_AnneAdi", QVariant());
        row(b, "Per_Ad", "AYŞE");
        row(b, "Per_Soyad", "soyad");
        row(b, "Per_EsiCalisiyor", "2");
        row(b, "Per_AGI", "0");
        row(b, "Per_SSKStatu", "2"); // "n" is not "N"
        row(b, "Per_SSKKes", 7.5);
        row(b, "Per_UcretTipi", "2");
        row(b, "Per_Ucret", 1234.0); // "1234,56": the leading number stops at ","
        row(b, "Per_Tahsil", "0");
        row(b, "N_IL", "İZMİR");
        row(b, "N_Ilce", QVariant());
        row(b, "N_DogumTarihi", QVariant());
        row(c, "Per_Ad", "ALİ");
        row(c, "Per_Soyad", "RıZA ÖZTÜRK"); // code page 857 "ı"
        row(c, "Per_EsiCalisiyor", "");
        row(c, "Per_AGI", "0");
        row(c, "Per_Cocuk", 0);
        row(c, "Per_SSKStatu", "2");
        row(c, "Per_UcretTipi", "2"); // "a" is not "A"
        row(c, "N_IL", QVariant());
        row(c, "N_Ilce", QVariant());
        row(c, "N_DogumTarihi", QVariant()); // 30 February
    }
    void registerColumns()
    {
        QFETCH(QString, tcno);
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        testing::ModelEnv env;
        Institution inst(env);
        transfer::siciltxtAcKaydet(dosExport(QStringLiteral("3.SXT")), inst.db);
        QCOMPARE(count(inst.db, QStringLiteral("PersonelBilgi")), 3);
        QCOMPARE(count(inst.db, QStringLiteral("PersonelNufus")), 3);
        // The column name goes into the SQL directly. Joining N_ID to Per_ID links each card to
        // its civil-registry row.
        const QVariant stored = cell(inst.db,
                                     QStringLiteral("SELECT ") + column
                                         + QStringLiteral(" FROM PersonelBilgi JOIN PersonelNufus ON N_ID = Per_ID "
                                                          "WHERE Per_Tcno = ?"),
                                     {tcno});
        // A null expected value requires a NULL column. A string is compared as text and anything
        // else as a number, so the expected 14.0 matches a stored 14.
        if (value.isNull()) {
            QVERIFY2(stored.isNull(), qPrintable(stored.toString()));
        } else if (value.typeId() == QMetaType::QString) {
            QCOMPARE(stored.toString(), value.toString());
        } else {
            QCOMPARE(stored.toDouble(), value.toDouble());
        }
    }

    // Field 12 carries province and district together, split on a blank, underscore or slash, and
    // only the first two pieces are kept. For "ANKARA - POLATLI" the test expects an empty
    // district.
    void registerFieldTwelveSplit_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QVariant>("il");
        QTest::addColumn<QVariant>("ilce");
        QTest::newRow("blank") << QByteArray("ANKARA POLATLI") << QVariant("ANKARA") << QVariant("POLATLI");
        QTest::newRow("underscore") << QByteArray("ANKARA_POLATLI") << QVariant("ANKARA") << QVariant("POLATLI");
        QTest::newRow("slash") << QByteArray("ANKARA/POLATLI") << QVariant("ANKARA") << QVariant("POLATLI");
        QTest::newRow("blank dash blank") << QByteArray("ANKARA - POLATLI") << QVariant("ANKARA") << QVariant("");
        QTest::newRow("third piece dropped") << QByteArray("A/B/C") << QVariant("A") << QVariant("B");
    }
    void registerFieldTwelveSplit()
    {
        QFETCH(QByteArray, field);
        QFETCH(QVariant, il);
        QFETCH(QVariant, ilce);
        testing::ModelEnv env;
        Institution inst(env);
        // Field 47 gets a valid identity number so the line passes the card checks and reaches the
        // split.
        transfer::siciltxtAcKaydet(registerLine({{12, field}, {47, "11111111111"}}), inst.db);
        core::Recordset rs = inst.db.openSnapshot(QStringLiteral("SELECT N_IL, N_Ilce FROM PersonelNufus"));
        QCOMPARE(rs.value(QStringLiteral("N_IL")), il);
        QCOMPARE(rs.value(QStringLiteral("N_Ilce")), ilce);
    }

    // A person already carded keeps the card and its civil-registry row; the
    // imported columns are replaced.
    void existingPersonIsReplacedNotAdded()
    {
        testing::ModelEnv env;
        Institution inst(env);
        addCard(inst.db, QStringLiteral("12345678901"), QStringLiteral("1"));
        const int id = cell(inst.db, QStringLiteral("SELECT Per_ID FROM PersonelBilgi")).toInt();
        // The fixture's register has a father's name for this person, but the existing
        // civil-registry row is expected to keep its own.
        inst.db.execute(QStringLiteral("INSERT INTO PersonelNufus (N_ID, N_BabaAdi) VALUES (?, 'ESKİ BABA')"), {id});
        transfer::siciltxtAcKaydet(dosExport(QStringLiteral("3.SXT")), inst.db);
        QCOMPARE(cell(inst.db, QStringLiteral("SELECT COUNT(*) FROM PersonelBilgi WHERE Per_Tcno = '12345678901'")).toInt(), 1);
        core::Recordset rs = inst.db.openSnapshot(
            QStringLiteral("SELECT Per_ID, Per_Ad, Per_HesaplamaTipi FROM PersonelBilgi WHERE Per_Tcno = '12345678901'"));
        QCOMPARE(rs.value(QStringLiteral("Per_ID")).toInt(), id);
        QCOMPARE(rs.text(QStringLiteral("Per_Ad")), QStringLiteral("MEHMET"));
        // The calculation type moved from the card's 'N' to the register's 'B', while Per_ID
        // stayed, so imported columns replace card values on the same card.
        QCOMPARE(rs.text(QStringLiteral("Per_HesaplamaTipi")), QStringLiteral("B"));
        QCOMPARE(cell(inst.db, QStringLiteral("SELECT COUNT(*) FROM PersonelNufus WHERE N_ID = ?"), {id}).toInt(), 1);
        QCOMPARE(cell(inst.db, QStringLiteral("SELECT N_BabaAdi FROM PersonelNufus WHERE N_ID = ?"), {id}).toString(),
                 QStringLiteral("ESKİ BABA"));
    }

    // Placeholders follow each other and the numbers stored, and never take
    // a number that a card or a line of the register holds.
    void placeholders_data()
    {
        // The expected numbers start at 99900000001, continue after the highest stored 999 number,
        // and skip numbers held by any card or by any line of the register. Field 47 values that
        // are not eleven digits ("123" or twelve digits) also get placeholders.
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QList<QByteArray>>("numbers"); // field 47 of each line
        QTest::addColumn<QStringList>("cards");         // Per_Tcno of the lines, in order
        QTest::newRow("no card") << QStringList{} << QList<QByteArray>{"", "123", "123456789012"}
                                 << QStringList{"99900000001", "99900000002", "99900000003"};
        // The highest stored placeholder is 99900000005, so new ones go on from 06; the ordinary
        // number 12345678901 plays no part.
        QTest::newRow("after stored placeholders")
            << QStringList{"99900000005", "99900000004", "12345678901"} << QList<QByteArray>{"", ""}
            << QStringList{"99900000006", "99900000007"};
        QTest::newRow("after a stored number above the base")
            << QStringList{"99912345678"} << QList<QByteArray>{""} << QStringList{"99912345679"};
        // The third line holds 99900000002, so the second empty line skips it and takes 03.
        QTest::newRow("a later line's number is passed over")
            << QStringList{} << QList<QByteArray>{"", "", "99900000002"}
            << QStringList{"99900000001", "99900000003", "99900000002"};
    }
    void placeholders()
    {
        QFETCH(QStringList, stored);
        QFETCH(QList<QByteArray>, numbers);
        QFETCH(QStringList, cards);
        testing::ModelEnv env;
        Institution inst(env);
        for (const QString &tcno : stored)
            addCard(inst.db, tcno, QString());
        QByteArray bytes;
        for (int i = 0; i < numbers.size(); ++i)
            bytes += registerLine({{2, "KISI " + QByteArray::number(i)}, {47, numbers.at(i)}});
        transfer::siciltxtAcKaydet(bytes, inst.db);
        QStringList imported;
        for (int i = 0; i < numbers.size(); ++i)
            imported << cell(inst.db, QStringLiteral("SELECT Per_Tcno FROM PersonelBilgi WHERE Per_Ad = 'KISI' AND Per_Soyad = ?"),
                             {QString::number(i)})
                            .toString();
        QCOMPARE(imported, cards);
        // Every line adds a card; none of the stored cards is replaced.
        QCOMPARE(count(inst.db, QStringLiteral("PersonelBilgi")), int(stored.size() + numbers.size()));
    }

    // The reader itself stores no card that the card's checks refuse: it
    // fails naming the line.
    void readerRefusesACardTheCardRefuses()
    {
        testing::ModelEnv env;
        Institution inst(env);
        // The second line's identity number has a dot as its eleventh character.
        const QByteArray bytes = registerLine({{2, "ALI KAYA"}, {47, "12345678901"}})
                                 + registerLine({{2, "VELI ER"}, {47, "1234567890."}});
        QString hata;
        try {
            transfer::siciltxtAcKaydet(bytes, inst.db);
        } catch (const platform::Error &e) {
            hata = e.description();
        }
        QCOMPARE(hata, QStringLiteral("2. satır: T.C. Kimlik numarası yalnızca rakamlardan oluşur; 11. hanede \".\" var."));
        // The refused line left no card behind.
        QCOMPARE(cell(inst.db, QStringLiteral("SELECT COUNT(*) FROM PersonelBilgi WHERE Per_Ad = 'VELI'")).toInt(), 0);
    }

    void placeholderPastElevenDigitsFails()
    {
        testing::ModelEnv env;
        Institution inst(env);
        // The highest card already holds 99999999999, so the next placeholder would need twelve
        // digits. Both GeriyeSAR and a register line that needs a placeholder must throw.
        addCard(inst.db, QStringLiteral("99999999999"), QString());
        QVERIFY_THROWS_EXCEPTION(platform::Error, transfer::GeriyeSAR(inst.db));
        QVERIFY_THROWS_EXCEPTION(platform::Error, transfer::siciltxtAcKaydet(registerLine({{47, ""}}), inst.db));
    }

    // The fixture's timesheets over the fixture's register: the tenths, "."
    // read as the decimal point, text as 0, the codes, the name's full stop
    // kept.
    void timesheetColumns_data()
    {
        QTest::addColumn<QString>("tcno");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        const QString a = QStringLiteral("12345678901");
        auto row = [](const QString &tcno, int month, const char *column, const QVariant &value) {
            QTest::addRow("%s/%d %s", qPrintable(tcno), month, column) << tcno << month << QString::fromLatin1(column) << value;
        };
        row(a, 1, "PUA_PER_SGKNO", "1234567");
        row(a, 1, "PUA_NORMALGUN", 22.5); // 225 tenths
        row(a, 1, "PUA_NORMALGELIR", 1850.75); // "1850" at a line end, ".75" on the next line
        row(a, 1, "PUA_HAFTATATILI", 4.0);
        row(a, 1, "PUA_HAFTATATILIGELIR", 300.0);
        row(a, 1, "PUA_GENELTATIL", 1.0);
        row(a, 1, "PUA_GENELTATILGELIR", 82.25);
        row(a, 1, "PUA_YILLIKIZIN", 2.0);
        row(a, 1, "PUA_MAZERETIZINGUNU", 1.0);
        row(a, 1, "PUA_MAZERETIZINGELIRI", 75.0);
        row(a, 1, "PUA_EKSIKSAAT", 7.5);
        row(a, 1, "PUA_EKSIKSAATGIDERI", 40.5);
        row(a, 1, "PUA_GENELMESAI", 2.0);
        row(a, 1, "PUA_FAZLAMESAI", 1.5);
        row(a, 1, "PUA_FAZLAMESAIGELIRI", 90.0);
        row(a, 1, "PUA_EKGELIRTUTAR1", 100.0);
        row(a, 1, "PUA_EKGELIRTUTAR5", 50.0);
        row(a, 1, "PUA_EKGELIRTUTAR6", QVariant());
        row(a, 1, "PUA_EKGELIR1", 3.0);
        row(a, 1, "PUA_EKGELIR5", 7.0);
        row(a, 1, "PUA_EKGELIR6", QVariant());
        row(a, 1, "PUA_AGI", 63.45);
        row(a, 1, "PUA_IKRAMIYE", 500.0);
        row(a, 1, "PUA_EKGIDERTUTAR1", 10.0);
        row(a, 1, "PUA_EKGIDERTUTAR6", 20.0);
        row(a, 1, "PUA_EKGIDER1", 5.0);
        row(a, 1, "PUA_EKGIDER6", 9.0);
        row(a, 1, "PUA_MTH_BRUT", 2500.5);
        row(a, 1, "PUA_BRUT", 2500.5);
        row(a, 1, "PUA_SSKGUNU", 30.0);
        row(a, 1, "PUA_MTH_SIGORTA", 2500.5);
        row(a, 1, "PUA_SIGORTA", 350.07);
        row(a, 1, "PUA_VERGIINDIRIMI", 1000.0);
        row(a, 1, "PUA_VERGI", 200.1);
        row(a, 1, "PUA_DAMGAVERGISI", 18.98);
        row(a, 1, "PUA_NETUCRET", 2000.25);
        row(a, 1, "PUA_ISSIZLIKISCI", 12.5);
        row(a, 1, "PUA_ISSIZLIKISVEREN", 25.0);
        row(a, 1, "PUA_KUMVERGIMATRAHI", 12000.0);
        row(a, 1, "PUA_KUMVERGI", 1800.0);
        row(a, 1, "PUA_EKSIKGUNNEDENI", 1.0);
        row(a, 1, "PUA_PER_ADSOYAD", "M. ALİ KAYA");
        row(a, 1, "PUA_MTH_VERGI", QVariant());
        row(a, 2, "PUA_NORMALGUN", 30.0);
        row(QStringLiteral("99900000001"), 1, "PUA_NORMALGELIR", 0.0); // text
        row(QStringLiteral("23456789012"), 1, "PUA_NORMALGUN", 31.0);  // "1111" finds "0001111"
    }
    void timesheetColumns()
    {
        QFETCH(QString, tcno);
        QFETCH(int, month);
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        testing::ModelEnv env;
        Institution inst(env);
        transfer::siciltxtAcKaydet(dosExport(QStringLiteral("3.SXT")), inst.db);
        // The register is imported first so the timesheet months find their cards by SGK number.
        transfer::PuantajtxtAcKaydet(dosExport(QStringLiteral("3.PXT")), inst.db);
        const QVariant stored = cell(inst.db,
                                     QStringLiteral("SELECT ") + column
                                         + QStringLiteral(" FROM PersonelPuantaj WHERE TCNO = ? AND PUA_YIL = 2023 AND PUA_AY = ?"),
                                     {tcno, month});
        // Same comparison rules as registerColumns: NULL, text or number.
        if (value.isNull()) {
            QVERIFY2(stored.isNull(), qPrintable(stored.toString()));
        } else if (value.typeId() == QMetaType::QString) {
            QCOMPARE(stored.toString(), value.toString());
        } else {
            QCOMPARE(stored.toDouble(), value.toDouble());
        }
    }

    // Unknown and zero SGK numbers are skipped and named (a card without an
    // SGK number gets nothing), a second record of a month is named as such,
    // and a second import adds nothing and changes nothing; the counts say
    // so.
    void timesheetRowsOncePerPersonAndMonth()
    {
        testing::ModelEnv env;
        Institution inst(env);
        // This card has no SGK number, and the row list below shows it receives no month.
        addCard(inst.db, QStringLiteral("55555555555"), QString());
        transfer::siciltxtAcKaydet(dosExport(QStringLiteral("3.SXT")), inst.db);
        const QByteArray pxt = dosExport(QStringLiteral("3.PXT"));
        const transfer::DosPuantajSonucu once = transfer::PuantajtxtAcKaydet(pxt, inst.db);
        const QString rows = QStringLiteral("SELECT group_concat(TCNO || '/' || PUA_AY || '/' || PUA_NORMALGELIR, ' ') FROM "
                                            "(SELECT * FROM PersonelPuantaj ORDER BY TCNO, PUA_AY)");
        const QString first = cell(inst.db, rows).toString();
        // Person 12345678901 has months 1 and 2, and the two other matched cards have one month
        // each.
        QCOMPARE(first, QStringLiteral("12345678901/1/1850.75 12345678901/2/2000.0 23456789012/1/0.0 99900000001/1/0.0"));
        const QStringList unknown{
            QStringLiteral("999999 SGK numaralı BILINMEYEN, Ocak 2023: kurumda bu SGK numaralı personel kartı yok."),
            QStringLiteral("0000 SGK numaralı SIFIR, Ocak 2023: kurumda bu SGK numaralı personel kartı yok.")};
        // yazilan counts months written, kayitli months already present, kartsiz records with no
        // matching card, and ikinciKez repeated months within the file.
        QCOMPARE(once.yazilan, 4);
        QCOMPARE(once.kayitli, 0);
        QCOMPARE(once.kartsiz, unknown);
        QCOMPARE(once.ikinciKez, QStringList{QStringLiteral(
                                     "1234567 SGK numaralı IKINCI KAYIT, Ocak 2023: bu kişinin bu ayı dosyada daha önce "
                                     "de var; dosyadaki ilk kaydı aktarıldı.")});
        QCOMPARE(cell(inst.db, "SELECT PUA_PER_ADSOYAD FROM PersonelPuantaj WHERE TCNO = '12345678901' AND PUA_AY = 1")
                     .toString(),
                 QStringLiteral("M. ALİ KAYA"));
        // Each month keeps the status and the rates of its card and the firm.
        QCOMPARE(cell(inst.db, "SELECT count(*) FROM PersonelPuantaj WHERE PUA_SSKSTATU IS NULL OR PUA_ISSIZLIK IS NULL "
                               "OR PUA_ORAN_SGK IS NULL OR PUA_ORAN_DESTEK IS NULL")
                     .toInt(),
                 0);
        // The second run finds the 4 written months plus the repeated January record as present,
        // so kayitli is 5. ikinciKez is empty because the repeat now counts as already stored.
        const transfer::DosPuantajSonucu twice = transfer::PuantajtxtAcKaydet(pxt, inst.db);
        QCOMPARE(cell(inst.db, rows).toString(), first);
        QCOMPARE(twice.yazilan, 0);
        QCOMPARE(twice.kayitli, 5);
        QCOMPARE(twice.kartsiz, unknown);
        QVERIFY(twice.ikinciKez.isEmpty());
    }

    // Only the number fields take the comma: the SGK number and the name
    // keep their full stops as the export writes them.
    void timesheetTextsKeepTheirFullStops()
    {
        testing::ModelEnv env;
        Institution inst(env);
        // The record's field 5 is "1111." with a full stop, and the month is still matched to this
        // card.
        addCard(inst.db, QStringLiteral("11111111111"), QStringLiteral("1111"));
        const transfer::DosPuantajSonucu r = transfer::PuantajtxtAcKaydet(
            timesheetRecord({{5, "1111."}, {22, "1.5"}, {52, "1234.56"}, {93, "A.B. KAYA"}}), inst.db);
        QCOMPARE(r.yazilan, 1);
        core::Recordset rs = inst.db.openSnapshot(
            QStringLiteral("SELECT PUA_PER_SGKNO, PUA_PER_ADSOYAD, PUA_NORMALGELIR, PUA_BRUT FROM PersonelPuantaj"));
        QCOMPARE(rs.text(QStringLiteral("PUA_PER_SGKNO")), QStringLiteral("1111."));
        QCOMPARE(rs.text(QStringLiteral("PUA_PER_ADSOYAD")), QStringLiteral("A.B. KAYA"));
        QCOMPARE(rs.number(QStringLiteral("PUA_NORMALGELIR")), 1.5);
        QCOMPARE(rs.number(QStringLiteral("PUA_BRUT")), 1234.56);
    }

    // Each month is written with its card's status and the rates its
    // amounts tell, today's card and firm for what they do not: the same
    // reading as a month kept before its rates (core::tutarlardanOranlar).
    void timesheetMonthsKeepTheRatesTheirAmountsTell_data()
    {
        QTest::addColumn<QString>("cardStatus");
        QTest::addColumn<double>("cardRate");
        QTest::addColumn<QString>("firmSwitch");
        QTest::addColumn<QStringList>("amounts"); // SGK base, premium, worker's and employer's unemployment
        QTest::addColumn<QString>("kept");        // status|SGK rate|switch|employer's|worker's unemployment rate
        // Field 54 is the SGK base, 55 the premium, and 19 and 20 the worker's and employer's
        // unemployment. In the first row, 420 of 3000 gives 14%, and 30 and 60 give 1% and 2%, so
        // the switch is E although the firm says H.
        QTest::newRow("unemployment paid, the firm's switch HAYIR now")
            << "1" << 14.0 << "H" << QStringList{"3000.00", "420.00", "30.00", "60.00"} << "1|14|E|2|1";
        // 225 of 3000 gives 7.5%; with no unemployment paid the switch is H and both unemployment
        // rates stay empty.
        QTest::newRow("premium at 7,5 where the card says 14")
            << "2" << 14.0 << "E" << QStringList{"3000", "225", "0", "0"} << "2|7.5|H||";
        // Without a base the card's rate and the firm's switch are kept.
        QTest::newRow("no SGK base: the firm's switch H")
            << "1" << 14.0 << "H" << QStringList{"0", "0", "0", "0"} << "1|14|H||";
        QTest::newRow("no SGK base: the firm's switch E")
            << "1" << 14.0 << "E" << QStringList{"0", "0", "0", "0"} << "1|14|E||";
        // 350.07 of 2500.50 gives 14%. The worker's 12.50 gives 0.5, while the employer's 25 is
        // expected to leave its rate empty.
        QTest::newRow("an employer's share no rate gives")
            << "1" << 14.0 << "H" << QStringList{"2500.50", "350.07", "12.50", "25"} << "1|14|E||0.5";
    }
    void timesheetMonthsKeepTheRatesTheirAmountsTell()
    {
        QFETCH(QString, cardStatus);
        QFETCH(double, cardRate);
        QFETCH(QString, firmSwitch);
        QFETCH(QStringList, amounts);
        QFETCH(QString, kept);
        testing::ModelEnv env;
        Institution inst(env);
        inst.db.execute(QStringLiteral("INSERT INTO PersonelBilgi (Per_Tcno, Per_SGKno, Per_Ad, Per_SSKStatu, Per_SSKKes) "
                                       "VALUES ('11111111111', '1111', 'ALİ', ?, ?)"),
                        {cardStatus, cardRate});
        // yaslilikSigortasi is set to 2 so the check on PUA_ORAN_EMEKLI_KISAVADE shows that this
        // rate comes from the firm.
        inst.db.execute(QStringLiteral("UPDATE Firma SET issizlikSigortasi = ?, yaslilikSigortasi = 2"), {firmSwitch});
        transfer::PuantajtxtAcKaydet(timesheetRecord({{5, "1111"},
                                                      {54, amounts[0].toLatin1()},
                                                      {55, amounts[1].toLatin1()},
                                                      {19, amounts[2].toLatin1()},
                                                      {20, amounts[3].toLatin1()}}),
                                     inst.db);
        QCOMPARE(testing::rowTexts(inst.db, QStringLiteral("SELECT PUA_SSKSTATU, PUA_ORAN_SGK, PUA_ISSIZLIK, "
                                                           "PUA_ORAN_ISSIZLIKISVEREN, PUA_ORAN_ISSIZLIKISCI FROM "
                                                           "PersonelPuantaj")),
                 QStringList{kept});
        QCOMPARE(cell(inst.db, QStringLiteral("SELECT PUA_ORAN_EMEKLI_KISAVADE FROM PersonelPuantaj")).toDouble(), 2.0);
    }

    // Of two cards with one SGK number the first carded gets the months.
    void sgkNumberOfTwoCardsGoesToTheFirst()
    {
        testing::ModelEnv env;
        Institution inst(env);
        // The first card stores the number with leading zeros, yet it still matches "1234567"
        // before the second card does.
        addCard(inst.db, QStringLiteral("22222222222"), QStringLiteral("0001234567"));
        addCard(inst.db, QStringLiteral("11111111111"), QStringLiteral("1234567"));
        const transfer::SgkKartlari cards(inst.db);
        QCOMPARE(transfer::SSKno2TCNO(QStringLiteral("1234567"), cards), QStringLiteral("22222222222"));
        // A comma and digits after the number are expected not to change the match.
        QCOMPARE(transfer::SSKno2TCNO(QStringLiteral("1234567,89"), cards), QStringLiteral("22222222222"));
        QCOMPARE(transfer::SSKno2TCNO(QStringLiteral("7654321"), cards), QString());
    }

    void faultsNameTheFirstBadRecord_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("fault");
        const QByteArray fxt = dosExport(QStringLiteral("3.FXT"));
        const QList<QByteArray> sxt = crlfLines(dosExport(QStringLiteral("3.SXT")));
        const QList<QByteArray> pxt = crlfLines(dosExport(QStringLiteral("3.PXT")));
        const int firma = int(transfer::DosTur::Firma);
        const int sicil = int(transfer::DosTur::Sicil);
        const int puantaj = int(transfer::DosTur::Puantaj);
        QTest::newRow("sound FXT") << firma << fxt << QString();
        QTest::newRow("sound SXT") << sicil << crlfJoin(sxt) << QString();
        QTest::newRow("sound PXT") << puantaj << crlfJoin(pxt) << QString();
        // Empty input and input of only Ctrl-Z are both reported as an empty file.
        QTest::newRow("empty FXT") << firma << QByteArray() << "dosya boş.";
        QTest::newRow("FXT of Ctrl-Z only") << firma << QByteArray("\x1a") << "dosya boş.";
        // firstFields keeps 34 fields, one fewer than an FXT line needs.
        QTest::newRow("FXT of 34 fields") << firma << testing::firstFields(fxt, 34)
                                          << "1. satır: en az 35 alan olmalı, 34 alan var.";
        // Thirty-five fields pass the count, but the names are only blanks, so the name check
        // refuses the line.
        QTest::newRow("FXT with blank names") << firma << QByteArray(" @ @  ") + QByteArray(32, '@')
                                              << "1. satır: firma adı boş ya da \"[\", \"]\" veya \"=\" içeriyor.";
        QTest::newRow("FXT name with =") << firma << QByteArray("A@B@X=Y") + QByteArray(32, '@')
                                         << "1. satır: firma adı boş ya da \"[\", \"]\" veya \"=\" içeriyor.";
        QList<QByteArray> shortLine = sxt;
        shortLine[1] = testing::firstFields(shortLine[1], 31);
        QTest::newRow("SXT line 2 of 31 fields") << sicil << crlfJoin(shortLine)
                                                 << "2. satır: en az 49 alan olmalı, 31 alan var.";
        QList<QByteArray> emptyLine = sxt;
        emptyLine.insert(2, QByteArray());
        QTest::newRow("SXT empty line") << sicil << crlfJoin(emptyLine) << "3. satır: en az 49 alan olmalı, 1 alan var.";
        QTest::newRow("PXT missing its last line") << puantaj << crlfJoin(pxt.mid(0, pxt.size() - 1))
                                                   << "25. satır: kayıt eksik, satır sayısı (27) 4'ün katı değil.";
        QList<QByteArray> shortRecord = pxt;
        shortRecord[7] = testing::firstFields(shortRecord[7], int(shortRecord[7].count('@')) + 1 - 2);
        QTest::newRow("PXT record 2 of 95 fields") << puantaj << crlfJoin(shortRecord)
                                                   << "5. satır: en az 96 alan olmalı, 95 alan var.";

        // Absurd lines: more fields than the format has, a NUL byte, a value
        // longer than its column.
        QTest::newRow("FXT of 37 fields") << firma << fxt.trimmed() + "@X\r\n"
                                          << "1. satır: en çok 36 alan olabilir, 37 alan var.";
        QList<QByteArray> manyFields = sxt;
        // Two million separators make 2000001 fields, and the checker reports that count.
        manyFields[1] = QByteArray(2000000, '@');
        QTest::newRow("SXT line of 2.000.000 @") << sicil << crlfJoin(manyFields)
                                                 << "2. satır: en çok 50 alan olabilir, 2000001 alan var.";
        QList<QByteArray> nul = sxt;
        nul[0].replace("YILMAZ", QByteArray("YIL\0MAZ", 7));
        QTest::newRow("SXT NUL byte in a name") << sicil << crlfJoin(nul)
                                                << "1. satır: 48 numaralı alanda NUL (0) karakteri var.";
        QList<QByteArray> longName = sxt;
        // chopped(2) removes the CR LF that registerLine adds, because crlfJoin adds its own.
        longName[0] = registerLine({{2, QByteArray(1000000, 'A')}}).chopped(2);
        QTest::newRow("SXT first name of a million letters") << sicil << crlfJoin(longName)
                                              << "1. satır: Per_Ad en çok 50 karakter alır, 1000000 karakter var.";
        QList<QByteArray> longFather = sxt;
        longFather[1] = registerLine({{18, QByteArray(21, 'B')}}).chopped(2);
        QTest::newRow("SXT father's name of 21 letters") << sicil << crlfJoin(longFather)
                                                         << "2. satır: N_BabaAdi en çok 20 karakter alır, 21 karakter var.";
        // Cards the personnel card would refuse; a line without a hire date
        // (line 2 of the sound register) passes.
        const QString rakam = "2. satır: T.C. Kimlik numarası yalnızca rakamlardan oluşur; ";
        const std::pair<const char *, QString> badNumbers[] = {{"1234567890A", rakam + "11. hanede \"A\" var."},
                                                               {"12345 78901", rakam + "6. hanede boşluk var."}};
        for (const auto &[number, reason] : badNumbers) {
            QList<QByteArray> lines = sxt;
            QList<QByteArray> line2 = lines[1].split('@');
            line2[47] = number;
            lines[1] = line2.join('@');
            QTest::newRow(qPrintable("SXT identity number " + QString::fromLatin1(number))) << sicil << crlfJoin(lines)
                                                                                           << reason;
        }
        QList<QByteArray> oneWordName = sxt;
        // "ALI " splits into the first name ALI and an empty surname, which the card refuses.
        oneWordName.insert(1, registerLine({{2, "ALI "}, {47, "12345678902"}}).chopped(2));
        QTest::newRow("SXT one-word name and a blank")
            << sicil << crlfJoin(oneWordName)
            << "2. satır: TC Numarası, Ad veya Soyad bilgilerinden herhangibiri BOŞ olamaz.";
        QList<QByteArray> longTitle = crlfLines(fxt);
        QList<QByteArray> titleFields = longTitle[0].split('@');
        titleFields[2] = QByteArray(51, 'T');
        longTitle[0] = titleFields.join('@');
        QTest::newRow("FXT title of 51 letters") << firma << crlfJoin(longTitle)
                                                 << "1. satır: isyeriUnvani en çok 50 karakter alır, 51 karakter var.";
        QList<QByteArray> longPersonName = pxt;
        QList<QByteArray> lastLine = longPersonName[7].split('@');
        // The name field of the second record gets 102 letters, one more than PUA_PER_ADSOYAD
        // holds.
        lastLine[lastLine.size() - 4] = QByteArray(102, 'P');
        longPersonName[7] = lastLine.join('@');
        QTest::newRow("PXT name of 102 letters") << puantaj << crlfJoin(longPersonName)
                                                 << "5. satır: PUA_PER_ADSOYAD en çok 101 karakter alır, 102 karakter var.";
    }
    void faultsNameTheFirstBadRecord()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, fault);
        testing::ModelEnv env;
        // The column widths passed to the checker come from the installed templates, so these are
        // installed even though no database is opened.
        env.installTemplates();
        QCOMPARE(transfer::dosHatasi(transfer::DosTur(kind), bytes, transfer::dosSablonGenislikleri()), fault);
    }
};

PERSONEL_TEST(TestDosFormats);
#include "tst_dos_formats.moc"

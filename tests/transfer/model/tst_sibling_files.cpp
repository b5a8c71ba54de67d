/*
 * Tests readers and writers for the files of two sibling bookkeeping programs. They read a
 * fixed-column staff text file, read firm tables ordered by sequence number, write a firm and its
 * staff into a Personel database in one transaction, build account file names, and read firm and
 * account lists. The sibling tables are built as SQLite files through SqliteSiblings and opened
 * with platform::db::openSiblingFile.
 */
#include "sibling_files.h"
#include "testregistry.h"
#include "tests/transfer/program_fixture.h"

#include "transfer/model/merla.h"
#include "transfer/model/tovra_firms.h"

#include "platform/db/database.h"

#include <QTest>

using testing::SqliteSiblings;

namespace {

// Lists each PersonelBilgi row in Per_ID order as identity number, first name, last name, first
// entry date and position, joined by bars, with a Null date shown as NULL, so that whole table
// states can be compared as one string.
QString cards(platform::db::Database &db)
{
    QStringList out;
    auto rs = db.openSnapshot("SELECT Per_Tcno, Per_Ad, Per_Soyad, Per_IseIlkGirisTarihi, Per_Gorev FROM PersonelBilgi "
                              "ORDER BY Per_ID");
    for (; !rs.eof(); rs.moveNext()) {
        const QVariant date = rs.value("Per_IseIlkGirisTarihi");
        out << QStringList{rs.text("Per_Tcno"), rs.text("Per_Ad"), rs.text("Per_Soyad"),
                           date.isNull() ? "NULL" : date.toString(), rs.text("Per_Gorev")}
                   .join('|');
    }
    return out.join('\n');
}

} // namespace

class TestSiblingFiles : public QObject {
    Q_OBJECT
private slots:
    // The first line fixes the columns: 15 characters for the identity number, 20 for the first
    // name, 20 for the last name, and the date from column 55 on.
    void staffListIsCutByPosition()
    {
        testing::ModelEnv env;
        QByteArray text;
        // Windows-1254: ş 0xFE, İ 0xDD, ğ 0xF0, ı 0xFD.
        text += QByteArray("12345678901    ") + "Ay\xFE" "e" + QByteArray(16, ' ') + "Y\xFD" "lmaz" + QByteArray(14, ' ')
                + "01.02.2020\r\n";
        text += "   \r\n";                                                     // blank
        text += QByteArray(15, ' ') + "Sahipsiz" + QByteArray(12, ' ') + "Ad\r\n"; // no identity number
        text += QByteArray("98765432109    ") + "\xDD" "lk\r\n";               // short line
        text += QByteArray("555  ") + QByteArray(10, ' ') + QByteArray(20, ' ') + "Da\xF0" "\n"; // LF only
        const QString path = env.writeFile("tovra/FRM3/ISCIBIL.TXT", text);
        const QVector<transfer::TovraIsci> lines = transfer::iscibilOku(path);
        // Of the five lines, the blank one and the one without an identity number are dropped,
        // which leaves three.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0].tcno, QStringLiteral("12345678901"));
        QCOMPARE(lines[0].ad, QStringLiteral("Ayşe"));
        QCOMPARE(lines[0].soyad, QStringLiteral("Yılmaz"));
        QCOMPARE(lines[0].ilkGiris, QStringLiteral("01.02.2020"));
        // The short line keeps its first name, and the fields past the line's end come out empty.
        QCOMPARE(lines[1].ad, QStringLiteral("İlk"));
        QVERIFY(lines[1].soyad.isEmpty() && lines[1].ilkGiris.isEmpty());
        // The fifth line has no first name in its 20 columns and ends in LF only, yet its last
        // name is still read.
        QCOMPARE(lines[2].tcno, QStringLiteral("555"));
        QCOMPARE(lines[2].soyad, QStringLiteral("Dağ"));
        // The path is made of the trimmed folder and sequence number, found
        // in any spelling.
        QCOMPARE(transfer::iscibilPath(" " + env.root() + "/tovra ", " 3 "), path);
        // A file that does not exist gives an empty list and raises nothing.
        QVERIFY(transfer::iscibilOku(env.root() + "/yok/ISCIBIL.TXT").isEmpty());
    }

    void firmsAreOrderedBySequenceNumber()
    {
        testing::ModelEnv env;
        SqliteSiblings siblings;
        const QString path = env.root() + "/FIRBIL.MDB";
        SqliteSiblings::table(path, "FIRTABLO",
                              {"FIRMA_KOD", "FIRMA_AD", "FIRMA_CDY", "FIRMA_VNO", "FIRMA_SIRA", "FIRMA_FAAL"},
                              {{"K10", "On", "2024", "10", 10, "E"},
                               {"K2", "İki", QVariant(), "2", 2, "H"},
                               {"K1", "Bir", "2023", "1", 1, QVariant()}});
        auto file = platform::db::openSiblingFile(path);
        const auto firms = transfer::tovraFirmalari(*file);
        QCOMPARE(firms.size(), 3);
        // Sorting by FIRMA_SIRA as a number gives 1, 2, 10; sorting it as text would put K10
        // before K2.
        QCOMPARE(firms[0].kod + firms[1].kod + firms[2].kod, QStringLiteral("K1K2K10"));
        QCOMPARE(firms[1].cdy, QString()); // Null as empty
        // The sequence number comes back as text.
        QCOMPARE(firms[2].sira, QStringLiteral("10"));
    }

    void firmAndStaffAreWrittenTogether()
    {
        testing::ModelEnv env;
        testing::ProgramFolder program(env);
        platform::db::Database db(program.app("data/1/Personel.mdb"));
        // The template's employer row is edited in place.
        QCOMPARE(db.scalar("SELECT count(*) FROM Firma").toInt(), 1);
        db.execute("UPDATE Firma SET isyeriAdi = 'Eski', sskNo = '123'");
        db.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_Ad, Per_Soyad, Per_IseIlkGirisTarihi, Per_Gorev) "
                   "VALUES ('11111111111', 'Eski', 'Ad', '2001-01-01', 'Usta')");
        // The name and number are passed padded with spaces, and the row below shows them trimmed.
        transfer::tovraFirmaYaz(db, " Yeni Firma ", " 123 ",
                                {{"11111111111", "Ali", "Can", "05.06.2019"},
                                 {"22222222222", "Veli", "Ak", "31.02.2019"},
                                 {"33333333333", "O'Neil", "Ek", ""}});
        // Writing again keeps a single employer row and does not add a second one.
        QCOMPARE(db.scalar("SELECT count(*) FROM Firma").toInt(), 1);
        QCOMPARE(db.scalar("SELECT isyeriAdi || '|' || vergiNosu || '|' || sskNo FROM Firma").toString(),
                 QStringLiteral("Yeni Firma|123|123"));
        // Without an employer row one is added.
        db.execute("DELETE FROM Firma");
        // An empty staff list writes only the employer.
        transfer::tovraFirmaYaz(db, "Ikinci", "9", {});
        QCOMPARE(db.scalar("SELECT isyeriAdi || '|' || vergiNosu FROM Firma").toString(), QStringLiteral("Ikinci|9"));
        // The card already there is updated in place; a date that is no
        // date is stored as Null.
        QCOMPARE(cards(db), QStringLiteral("11111111111|Ali|Can|2019-06-05|Usta\n"
                                           "22222222222|Veli|Ak|NULL|\n"
                                           "33333333333|O'Neil|Ek|NULL|"));
    }

    void aFailedFirmWritesNothing()
    {
        testing::ModelEnv env;
        testing::ProgramFolder program(env);
        platform::db::Database db(program.app("data/2/Personel.mdb"));
        // A staff row the table refuses.
        db.execute("CREATE TRIGGER ret BEFORE INSERT ON PersonelBilgi WHEN NEW.Per_Tcno = '999' "
                   "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        QVERIFY_THROWS_EXCEPTION(platform::Error,
                                 transfer::tovraFirmaYaz(db, "Firma", "1", {{"1", "A", "B", ""}, {"999", "C", "D", ""}}));
        // Neither the employer's new name nor the first staff row remains after the failure, so
        // the firm and its staff are written in one transaction.
        QCOMPARE(db.scalar("SELECT count(*) FROM Firma WHERE isyeriAdi = 'Firma'").toInt(), 0);
        QCOMPARE(db.scalar("SELECT count(*) FROM PersonelBilgi").toInt(), 0);
    }

    void accountFileName_data()
    {
        QTest::addColumn<QString>("kurum");
        QTest::addColumn<QString>("name");
        // The name takes the part before the first dash, so 12-ÖRNEK TİCARET gives MHA2026.12 and
        // 7-A-B gives MHA2026.7.
        QTest::newRow("firm chosen") << "12-ÖRNEK TİCARET" << "MHA2026.12";
        QTest::newRow("name with a dash") << "7-A-B" << "MHA2026.7";
        // Text with no dash is used whole, and empty text leaves only the dot after the year.
        QTest::newRow("prompt") << "Çalışılan Kurum Seçiniz" << "MHA2026.Çalışılan Kurum Seçiniz";
        QTest::newRow("empty") << "" << "MHA2026.";
    }
    void accountFileName()
    {
        QFETCH(QString, kurum);
        QFETCH(QString, name);
        QCOMPARE(transfer::merlaHesapDosyasi("/x/PROG", kurum, 2026), "/x/PROG/" + name);
    }

    void accountsAndFirmsOfTheTradesmenProgram()
    {
        testing::ModelEnv env;
        SqliteSiblings siblings;
        const QString firtan = env.root() + "/merla/FIRTAN.MDB";
        SqliteSiblings::table(firtan, "FIRTABLO", {"FIRMA_SIRA", "FIRMA_ADI"},
                              {{12, " ÖRNEK TİCARET "}, {3, QVariant()}});
        // Firms are listed by FIRMA_SIRA as the sequence number, a dash and the trimmed name, and
        // a Null name gives just 3-.
        QCOMPARE(transfer::merlaFirmalari(*platform::db::openSiblingFile(firtan)),
                 (QStringList{"3-", "12-ÖRNEK TİCARET"}));
        const QString mha = env.root() + "/merla/MHA2026.12";
        SqliteSiblings::table(mha, "MHATABLO", {"MHA_KOD", "MHA_ACIKLAMA", "MHA_SIRA"},
                              {{" 770 ", " Genel Yönetim ", 20}, {"100", "Kasa", 5}});
        const auto accounts = transfer::merlaHesaplari(*platform::db::openSiblingFile(mha));
        // Accounts are ordered by MHA_SIRA, 5 before 20, and codes and descriptions are trimmed
        // before being joined with a dash.
        QCOMPARE(accounts.hesaplar, (QStringList{"100-Kasa", "770-Genel Yönetim"}));
        QCOMPARE(accounts.siralar, (QStringList{"5", "20"}));
    }
};

PERSONEL_TEST(TestSiblingFiles);
#include "tst_sibling_files.moc"

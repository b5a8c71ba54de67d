/*
 * Tests the functions that fill core::firmValues() from the active institution's database, and the
 * code-description lookup, using databases built from templates that TestEnv installs. FirmReset
 * clears the startup, data and firm values around each test and points AppDir at the scratch
 * folder, so no test sees another's state. activeInstitution selects institution 1, has
 * DataKontrolEt create its database, and opens the personnel database. Rows are seeded through
 * that handle before the function under test runs. Any message the responder records counts as a
 * failure, except where a test expects one.
 */
#include "testenv.h"
#include "testregistry.h"
#include "core/ui/data_access.h"

#include "core/model/database.h"
#include "core/model/firm_values.h"
#include "core/model/startup_values.h"

#include <QDir>
#include <QTest>

namespace {
// The constructor clears startup, data and firm values in that order, and the destructor clears
// them in reverse. Values set during a test are therefore gone when the test leaves its scope.
struct FirmReset {
    explicit FirmReset(const testing::TestEnv &env)
    {
        core::resetStartupValues();
        core::resetDataValues();
        core::resetFirmValues();
        // AppDir must point at the scratch folder before templates are installed and any database
        // is opened.
        core::startup().AppDir = env.appDir();
        env.installTemplates();
    }
    ~FirmReset()
    {
        core::resetFirmValues();
        core::resetDataValues();
        core::resetStartupValues();
    }
};

// Institution 1, active, with its database made from the template.
core::Database activeInstitution()
{
    core::data().AktifKurumNo = 1;
    // The tests rely on this call to create institution 1's database from the template before it
    // is opened.
    core::DataKontrolEt("H", 1);
    return core::OpenDataDb(core::dbPersonel);
}
} // namespace

class TestFirmValues : public QObject {
    Q_OBJECT
private slots:
    void sgkNumberPieces_data()
    {
        QTest::addColumn<QString>("sskNo");
        QTest::addColumn<QString>("formatted");
        // The 24 characters are cut into pieces of 1, 5, 2, 9, 3, 2 and 2, joined with dashes.
        QTest::newRow("24 characters") << "123456789012345678901234" << "1-23456-78-901234567-890-12-34";
        // Blanks around the number are trimmed before it is cut.
        QTest::newRow("blanks around") << "  123456789012345678901234 " << "1-23456-78-901234567-890-12-34";
        // A short number keeps all seven pieces. "1234567890" fills 1, 5 and 2 characters, then
        // "90" of the 9-character piece, leaving three empty pieces and "---" at the end.
        QTest::newRow("short") << "1234567890" << "1-23456-78-90---";
        // "7" fills only the first piece and is followed by six dashes. Empty input gives the six
        // dashes alone.
        QTest::newRow("one character") << "7" << "7------";
        QTest::newRow("empty") << "" << "------";
        // Characters beyond the 24th are dropped.
        QTest::newRow("longer is cut") << "123456789012345678901234XX" << "1-23456-78-901234567-890-12-34";
    }
    void sgkNumberPieces()
    {
        QFETCH(QString, sskNo);
        QFETCH(QString, formatted);
        QCOMPARE(core::SskNoFormatla(sskNo), formatted);
    }

    void firmValuesFromTheActiveInstitution_data()
    {
        QTest::addColumn<QVariantList>("address"); // caddeSokak binaNO semtMevki bucakKoy ilceAdi ilAdi
        QTest::addColumn<QString>("expected");
        QTest::newRow("all parts") << QVariantList{"Çarşı Cd.", "12", "Merkez", "Köy", "Çankaya", "Ankara"}
                                   << "Çarşı Cd. 12 Merkez Köy Çankaya Ankara";
        // Each part is trimmed and joined with a single space, and empty parts are not skipped. An
        // empty semtMevki therefore leaves two spaces in a row.
        QTest::newRow("empty semtMevki") << QVariantList{"Cd", "5", "", "Köy", "İlçe", "İl"} << "Cd 5  Köy İlçe İl";
        // Five empty parts give five leading spaces before İzmir.
        QTest::newRow("only ilAdi") << QVariantList{"", "", "", "", "", "İzmir"} << "     İzmir";
        QTest::newRow("nulls and blanks")
            << QVariantList{QVariant(), " A ", QVariant(), "B", QVariant(), QVariant()} << " A  B  ";
    }
    void firmValuesFromTheActiveInstitution()
    {
        QFETCH(QVariantList, address);
        QFETCH(QString, expected);
        testing::TestEnv env;
        FirmReset reset(env);
        {
            // The seeding handle lives only in this inner block, so its scope ends before
            // AktifKurumBilgileriOku reads.
            core::Database db = activeInstitution();
            db.execute("UPDATE Firma SET isverenAdSoyad=?, isyeriAdi=?, isyeriUnvani=NULL, vergiDairesi=?, "
                       "vergiNosu=?, sskNo=?, caddeSokak=?, binaNO=?, semtMevki=?, bucakKoy=?, ilceAdi=?, ilAdi=?",
                       QVariantList{" Ayşe Yılmaz ", "Merkez Şube", "Kızılay ", " 1234567890",
                                    "  123456789012345678901234"}
                           + address);
        }
        // The stale "eski" must be replaced by an empty string read from the NULL column.
        core::firmValues().IsyeriUnvani = "eski";
        core::AktifKurumBilgileriOku();
        const core::FirmValues &f = core::firmValues();
        QCOMPARE(f.IsverenAdSoyad, QStringLiteral("Ayşe Yılmaz"));
        QCOMPARE(f.IsyeriAdi, QStringLiteral("Merkez Şube"));
        QCOMPARE(f.IsyeriUnvani, QString());
        QCOMPARE(f.IsyeriAdresi, expected);
        QCOMPARE(f.VergiDairesi, QStringLiteral("Kızılay"));
        QCOMPARE(f.VergiNosu, QStringLiteral("1234567890"));
        QCOMPARE(f.SskNoFormatli, QStringLiteral("1-23456-78-901234567-890-12-34"));
        QVERIFY(env.responder.messages.isEmpty());
    }

    void noFirmRowKeepsThePreviousValues()
    {
        testing::TestEnv env;
        FirmReset reset(env);
        {
            core::Database db = activeInstitution();
            // With no Firma row there is nothing to read. The earlier values must stay, and no
            // message is shown.
            db.execute("DELETE FROM Firma");
        }
        core::firmValues().IsyeriAdi = "Önceki Kurum";
        core::firmValues().SskNoFormatli = "1-2-3-4-5-6-7";
        core::AktifKurumBilgileriOku();
        QCOMPARE(core::firmValues().IsyeriAdi, QStringLiteral("Önceki Kurum"));
        QCOMPARE(core::firmValues().SskNoFormatli, QStringLiteral("1-2-3-4-5-6-7"));
        QVERIFY(env.responder.messages.isEmpty());
    }

    void aFailureIsReportedAndKeepsWhatWasRead()
    {
        testing::TestEnv env;
        FirmReset reset(env);
        {
            core::Database db = activeInstitution();
            db.execute("UPDATE Firma SET isyeriAdi='Yeni Ad'");
            // Dropping vergiDairesi makes the read fail partway through.
            db.execute("ALTER TABLE Firma DROP COLUMN vergiDairesi");
        }
        core::firmValues().VergiNosu = "eski";
        core::AktifKurumBilgileriOku();
        // isyeriAdi was read before the failure, while VergiNosu keeps its old value. The failure
        // is reported once under the function's name and does not end the program.
        QCOMPARE(core::firmValues().IsyeriAdi, QStringLiteral("Yeni Ad"));
        QCOMPARE(core::firmValues().VergiNosu, QStringLiteral("eski"));
        QCOMPARE(env.responder.messages.size(), 1);
        QVERIFY(env.responder.last().text.contains("AktifKurumBilgileriOku"));
        QVERIFY(!env.ended());
    }

    void personnelCount()
    {
        testing::TestEnv env;
        FirmReset reset(env);
        core::firmValues().KayitliPersonelSayisi = 9;
        // The reset leaves no institution chosen, so the count is set to 0 and no data folder is
        // created.
        core::personelSayisi(); // no institution chosen: nothing opened
        QCOMPARE(core::firmValues().KayitliPersonelSayisi, qint16(0));
        QVERIFY(!QDir(env.appDir() + "/data").exists());

        {
            core::Database db = activeInstitution();
            // Three personnel rows must give a count of 3.
            for (const char *tc : {"11111111110", "22222222220", "33333333330"})
                db.execute("INSERT INTO PersonelBilgi (Per_Tcno) VALUES (?)", {QString(tc)});
        }
        core::personelSayisi();
        QCOMPARE(core::firmValues().KayitliPersonelSayisi, qint16(3));
        QVERIFY(env.responder.messages.isEmpty());
    }

    void codeDescriptions_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("description");
        // kind selects the table: 1 is GelirTanimlari, 2 GiderTanimlari, 3 IstenAyrilmaNedenleri
        // and 4 EksikGunNedenleri. The income row is stored with blanks, so this row also shows
        // that the result is trimmed.
        QTest::newRow("income") << 7 << 1 << "Prim";
        QTest::newRow("deduction") << 7 << 2 << "Sendika Aidatı";
        QTest::newRow("leaving") << 7 << 3 << "İstifa";
        QTest::newRow("missing day") << 7 << 4 << "Raporlu";
        // Code 255 checks the top of the quint8 range.
        QTest::newRow("highest code") << 255 << 4 << "Son";
        // An unknown code or an unknown kind gives an empty string and no message.
        QTest::newRow("unknown code") << 8 << 1 << "";
        QTest::newRow("unknown kind") << 7 << 5 << "";
    }
    void codeDescriptions()
    {
        QFETCH(int, code);
        QFETCH(int, kind);
        QFETCH(QString, description);
        testing::TestEnv env;
        FirmReset reset(env);
        {
            // Descriptions are seeded in the dbSabit database, not the personnel one.
            core::Database db = core::OpenDataDb(core::dbSabit);
            db.execute("INSERT INTO GelirTanimlari (TanimKodu, TanimAciklamasi) VALUES (7, ' Prim ')");
            db.execute("INSERT INTO GiderTanimlari (TanimKodu, TanimAciklamasi) VALUES (7, 'Sendika Aidatı')");
            db.execute("INSERT INTO IstenAyrilmaNedenleri (TanimKodu, TanimAciklamasi) VALUES (7, 'İstifa')");
            db.execute("INSERT INTO EksikGunNedenleri (TanimKodu, TanimAciklamasi) VALUES (7, 'Raporlu')");
            db.execute("INSERT INTO EksikGunNedenleri (TanimKodu, TanimAciklamasi) VALUES (255, 'Son')");
        }
        QCOMPARE(core::ParametreAciklamasiOku(quint8(code), kind), description);
        QVERIFY(env.responder.messages.isEmpty());
    }

    void codeZeroOpensNothing()
    {
        testing::TestEnv env;
        FirmReset reset(env);
        QCOMPARE(core::ParametreAciklamasiOku(0, 1), QString());
        // Code 0 returns an empty string without opening anything, so sabit.mdb is never even
        // created.
        QVERIFY(!QFile::exists(env.appDir() + "/sabit.mdb"));
    }
};

PERSONEL_TEST(TestFirmValues);
#include "tst_firm_values.moc"

#include "screen_fixture.h"
#include "sibling_files.h"
#include "testregistry.h"
#include "tests/transfer/ledger_fixture.h"

#include "transfer/screens/tovra_aktar.h"
#include "sgk_documents/screens/frm_belgeler.h"

#include "payroll/engine/calc_state.h"

#include "core/model/firm_values.h"
#include "platform/grid/grid.h"
#include "platform/ini/ini_file.h"
#include "platform/widgets/picture_box.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace platform::ui;
using testing::ScreenFixture;
using testing::SqliteLedgers;
using testing::SqliteSiblings;

namespace {

const QString kTitle = QStringLiteral("2009 - Aralık");

// What the documents screen hands the export, listing the persons.
struct Belgeler : QWidget {
    explicit Belgeler(const QStringList &listed)
    {
        values.yil = "2009";
        values.ay = "12";
        values.donemBasligi = kTitle;
        values.tcNolari = listed;
        values.chkBU = new QCheckBox("BRÜT ÜCRET", this);
        values.chkSI = new QCheckBox("SGK İŞVEREN PAYI", this);
        values.chkII = new QCheckBox("İŞSİZLİK İŞVEREN PAYI", this);
        values.PicBAR = new platform::widgets::PictureBox(this);
        values.PicBAR->resize(300, 20);
    }
    sgk_documents::BelgeEkrani values;
};

// The institution, its month, the bookkeeping program's firm list and the
// firm's empty ledger.
struct Export {
    explicit Export(ScreenFixture &fixture, const QString &switches = QStringLiteral("BUC=1\nSIP=1\nIIP=1\n")) : f(fixture)
    {
        tovra = f.env.root() + "/tovra";
        ledger = tovra + "/FRM7/IDH2025.mdb";
        f.program.write("Kurum.ini",
                        QStringLiteral("[KURUMLAR]\n1=Birinci Ltd\n[TOVRA]\nYOL=%1\n%2").arg(tovra, switches).toUtf8());
        core::firmValues().VergiNosu = QStringLiteral("123 456-789");
        payroll::calcState().KanunIsverenIssizlikOrani = core::Oran::of(2);
        SqliteSiblings::table(tovra + "/FIRBIL.MDB", "FIRTABLO", {"FIRMA_VNO", "FIRMA_SIRA", "FIRMA_CDY"},
                              {{"555", 1, "1"}, {"123456789", 7, "2025"}});
        SqliteLedgers::make(ledger);
        platform::db::Database db(f.program.app("data/1/Personel.mdb"));
        db.execute("UPDATE Firma SET vergiNosu = '123 456-789', isKazaMeslekHastalikSigortasi = 2, "
                   "analikSigortasi = 11, hastalikSigortasi = 7.5");
        const QList<QVariantList> month{{"11111111111", "100", "Ali Can", 2500.5},
                                        {"22222222222", "200", "Veli Ak", 1000},
                                        {"33333333333", "300", "Ayrılan Kişi", 500}};
        for (const QVariantList &m : month)
            db.execute("INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_PER_SGKNO, PUA_PER_ADSOYAD, "
                       "PUA_MTH_SIGORTA) VALUES (?, 2009, 12, ?, ?, ?)",
                       m);
    }
    ~Export()
    {
        core::resetFirmValues();
        payroll::calcState().KanunIsverenIssizlikOrani = core::Oran::of(0);
    }

    // Runs the export over the listed persons, answering its question Yes.
    void run(const QStringList &listed = {"11111111111", "22222222222"})
    {
        Belgeler belgeler(listed);
        f.responder.answers << vbYes;
        transfer::Tovra_Aktar(belgeler.values);
    }
    QString mark(const QString &tc) const
    {
        return platform::ini::readValue(f.program.app("Ent.ini"), tc, "Aralık2009").value_or("-");
    }
    QString marks() const { return mark("11111111111") + mark("22222222222") + mark("33333333333"); }

    ScreenFixture &f;
    SqliteSiblings siblings;
    SqliteLedgers ledgers;
    QString tovra;
    QString ledger;
};

} // namespace

class TestTovraAktar : public QObject {
    Q_OBJECT
private slots:
    void listedPersonsAreSentAndMarked()
    {
        testing::TestEnv env;
        ScreenFixture f(env);
        Export e(f);
        e.run();
        QCOMPARE(f.responder.messages.size(), 2);
        const Message question = f.responder.messages[0];
        QCOMPARE(question.text, kTitle + " bordro bilgileri Tovra Programına GİDER olarak ilgili ay'a aktarılacaktır.\r\n\r\n"
                                          "Aktarılan belgeler : BRÜT ÜCRET, SGK İŞVEREN PAYI, İŞSİZLİK İŞVEREN PAYI\r\n\r\n"
                                          "Devam etmek istiyor musunuz ?");
        QCOMPARE(question.title, QStringLiteral("DİKKAT !!!"));
        QCOMPARE(question.defaultButton(), int(vbNo));
        QCOMPARE(f.responder.last().text, kTitle + " Aktarımı tamamlanmıştır.");
        QCOMPARE(f.responder.last().icon(), Icon::Information);
        const QStringList rows{"0001|PB11111111111|2009-12-31|Ali Can B.Ücret|137|2500.5|2500.5",
                               "0002|PB11111111111|2009-12-31|Ali Can SGK.İşv.|138|512.61|512.61",
                               "0003|PB11111111111|2009-12-31|Ali Can İŞSZ.İşv.|139|50.01|50.01",
                               "0004|PB22222222222|2009-12-31|Veli Ak B.Ücret|137|1000|1000",
                               "0005|PB22222222222|2009-12-31|Veli Ak SGK.İşv.|138|205|205",
                               "0006|PB22222222222|2009-12-31|Veli Ak İŞSZ.İşv.|139|20|20"};
        QCOMPARE(SqliteLedgers::rows(e.ledger), rows);
        // The person off the screen's list is neither sent nor marked.
        QCOMPARE(e.marks(), QStringLiteral("++-"));
        // A second export rewrites the same rows.
        e.run();
        QCOMPARE(SqliteLedgers::rows(e.ledger), rows);
        QCOMPARE(f.responder.last().text, kTitle + " Aktarımı tamamlanmıştır.");
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message"); // {root} stands for the test's folder
        QTest::newRow("no tax number") << "vergi"
                                       << "FİRMA/FİRMA BİLGİLERİ/VERGİ NUMARASI alanı boş. Lütfen kontrol ediniz.";
        QTest::newRow("no folder") << "yol"
                                   << "FİRMA/DİĞER PARAMETRELER/TOVRA ENTEGRASYONU bölümünde tanımınız bulunamadı.";
        QTest::newRow("no firm list") << "firbil" << "{root}/tovra/firbil.mdb dosyası bulunamadı.";
        QTest::newRow("no firm") << "firma" << "123456789 Vergi Numaralı bir kayıt Tovra Programında bulunamadı.";
        QTest::newRow("no ledger") << "defter" << "{root}/tovra/FRM7/IDH2025.mdb dosyası bulunmadı. Lütfen kontrol ediniz";
        QTest::newRow("Jet ledger") << "jet"
                                    << "{root}/tovra/FRM7/IDH2025.mdb dosyasına aktarım yapılamıyor: muhasebe "
                                       "programının Access dosyalarına yazılamıyor.";
    }
    void refusals()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        testing::TestEnv env;
        ScreenFixture f(env);
        Export e(f);
        if (fault == "vergi")
            core::firmValues().VergiNosu = " - ";
        else if (fault == "yol")
            f.program.write("Kurum.ini", "[TOVRA]\nYOL=  \nBUC=1\n");
        else if (fault == "firbil")
            QFile::remove(e.tovra + "/FIRBIL.MDB");
        else if (fault == "firma")
            platform::db::Database(e.tovra + "/FIRBIL.MDB").execute("UPDATE FIRTABLO SET FIRMA_VNO='1234567890'");
        else if (fault == "defter")
            QFile::remove(e.ledger);
        else if (fault == "jet")
            transfer::setDefterAcici({});
        e.run();
        QCOMPARE(f.responder.messages.size(), 2);
        QCOMPARE(f.responder.last().text, QString(message).replace("{root}", env.root()));
        QCOMPARE(f.responder.last().title, QStringLiteral("DİKKAT"));
        QCOMPARE(f.responder.last().icon(), Icon::Critical);
        if (QFile::exists(e.ledger))
            QCOMPARE(SqliteLedgers::rows(e.ledger), QStringList());
        QCOMPARE(e.marks(), QStringLiteral("---"));
    }

    void aPersonWhoseLineFailsIsLeftUnmarked()
    {
        testing::TestEnv env;
        ScreenFixture f(env);
        Export e(f);
        testing::SqliteLedger::failAt = 2; // Ali Can's second line
        e.run();
        QCOMPARE(f.responder.messages.size(), 3);
        QVERIFY(f.responder.messages[1].text.contains("IGHmdb_Yaz"));
        QCOMPARE(f.responder.last().text, kTitle + " Aktarımı tamamlanmıştır.\r\n\r\n1 personelin satırları yazılamadığından "
                                                   "aktarılmadı.");
        // His lines are taken back; the next person is sent whole.
        const QStringList rows = SqliteLedgers::rows(e.ledger);
        QCOMPARE(rows.size(), 3);
        QVERIFY(rows[0].startsWith("0001|PB22222222222|"));
        QCOMPARE(e.marks(), QStringLiteral("-+-"));
    }

    void endings_data()
    {
        QTest::addColumn<QString>("switches");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QString>("marks");
        QTest::newRow("no switch") << "BUC=0\nSIP=2\n" << QStringList{"11111111111"} << " Aktarımı tamamlanmıştır." << "+--";
        QTest::newRow("nobody listed") << "BUC=1\n" << QStringList{"99999999999"} << " aktarımı yapılamadı." << "---";
    }
    void endings()
    {
        QFETCH(QString, switches);
        QFETCH(QStringList, listed);
        QFETCH(QString, ending);
        QFETCH(QString, marks);
        testing::TestEnv env;
        ScreenFixture f(env);
        Export e(f, switches);
        e.run(listed);
        QCOMPARE(f.responder.messages[0].text.contains("Aktarılan belgeler : \r\n"), !switches.contains("=1"));
        QCOMPARE(f.responder.last().text, kTitle + ending);
        QCOMPARE(SqliteLedgers::rows(e.ledger), QStringList());
        QCOMPARE(e.marks(), marks);
    }

    void aMonthWithoutPayrollOrAnswerNo()
    {
        testing::TestEnv env;
        ScreenFixture f(env);
        Export e(f);
        platform::db::Database(f.program.app("data/1/Personel.mdb")).execute("DELETE FROM PersonelPuantaj");
        e.run();
        QCOMPARE(f.responder.last().text, kTitle + " Bordro hesaplaması bulunamadı.");
        QCOMPARE(f.responder.last().icon(), Icon::Critical);

        f.responder.messages.clear();
        Belgeler belgeler({"11111111111"});
        transfer::Tovra_Aktar(belgeler.values); // No
        QCOMPARE(f.responder.messages.size(), 1);
    }
};

PERSONEL_TEST(TestTovraAktar);
#include "tst_tovra_aktar.moc"

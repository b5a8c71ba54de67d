#include "screen_fixture.h"
#include "sibling_files.h"
#include "testregistry.h"
#include "tests/transfer/ledger_fixture.h"

#include "transfer/screens/tovra_aktar.h"
#include "sgk_documents/screens/frm_belgeler.h"
#include "sgk_documents/screens/screens.h"

#include "payroll/engine/calc_state.h"

#include "core/model/firm_values.h"
#include "core/screens/frm_anaform.h"
#include "core/ui/child_forms.h"
#include "platform/grid/grid.h"
#include "platform/ini/ini_file.h"
#include "platform/widgets/picture_box.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace platform::ui;
using testing::ScreenFixture;
using testing::SqliteLedgers;
using testing::SqliteSiblings;

namespace {

// The period title the export repeats in every message; the tests build each expected text by
// prefixing it.
const QString kTitle = QStringLiteral("2009 - Aralık");

// What the documents screen hands the export, listing the persons.
struct Belgeler : QWidget {
    // Holds only the three document check boxes and the progress picture as children of this
    // widget, so they are destroyed with it once run() returns.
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
    // The screen state handed to Tovra_Aktar; tcNolari decides who is sent, whatever else the
    // month's payroll holds.
    sgk_documents::BelgeEkrani values;
};

// The institution, its month, the law set in force (employer unemployment
// 2 %), the bookkeeping program's firm list and the firm's empty ledger.
struct Export {
    // The switches are the [TOVRA] keys written after YOL, with 1 turning a document on. lawFrom
    // is the GecerlilikTarihi of the only law row, so it decides whether a law set is in force for
    // December 2009.
    explicit Export(ScreenFixture &fixture, const QString &switches = QStringLiteral("BUC=1\nSIP=1\nIIP=1\n"),
                    const QString &lawFrom = QStringLiteral("2009-01-01"))
        : f(fixture)
    {
        tovra = f.env.root() + "/tovra";
        // The folder name and file name come from the firm-list row whose FIRMA_VNO is 123456789:
        // FIRMA_SIRA 7 gives FRM7 and FIRMA_CDY 2025 gives IDH2025.mdb.
        ledger = tovra + "/FRM7/IDH2025.mdb";
        f.program.write("Kurum.ini",
                        QStringLiteral("[KURUMLAR]\n1=Birinci Ltd\n[TOVRA]\nYOL=%1\n%2").arg(tovra, switches).toUtf8());
        // Written with a space and a dash, yet it has to find the firm-list row 123456789. The "no
        // firm" refusal quotes it as 123456789, with the separators gone.
        core::firmValues().VergiNosu = QStringLiteral("123 456-789");
        platform::db::Database(f.program.app("sabit.mdb"))
            .execute("INSERT INTO KanunParametreleri (GecerlilikTarihi, sskTavan, isverenIssizlikSigorta, "
                     "isciIssizlikSigorta, gunlukCalismaSaati) VALUES (?, 50000, 2, 1, 8)",
                     {lawFrom});
        // What another screen left in the calculation state.
        payroll::calcState().KanunIsverenIssizlikOrani = core::Oran::of(9);
        // The row for 555 is a second firm that must not be picked.
        SqliteSiblings::table(tovra + "/FIRBIL.MDB", "FIRTABLO", {"FIRMA_VNO", "FIRMA_SIRA", "FIRMA_CDY"},
                              {{"555", 1, "1"}, {"123456789", 7, "2025"}});
        // The ledger starts with no rows, so every row a test reads was written by the export.
        SqliteLedgers::make(ledger);
        platform::db::Database db(f.program.app("data/1/Personel.mdb"));
        db.execute("UPDATE Firma SET vergiNosu = '123 456-789', isKazaMeslekHastalikSigortasi = 2, "
                   "analikSigortasi = 11, hastalikSigortasi = 7.5, yaslilikSigortasi = 2, "
                   "sosyalGuvenlikDestekPrimi = 22.5, issizlikSigortasi = 'E'");
        const QList<QVariantList> month{{"11111111111", "100", "Ali Can", 2500.5},
                                        {"22222222222", "200", "Veli Ak", 1000},
                                        {"33333333333", "300", "Ayrılan Kişi", 500}};
        // All three persons have December pay, but "Ayrılan Kişi" is never passed in run()'s
        // default list, so his row checks that only listed persons are sent.
        for (const QVariantList &m : month)
            db.execute("INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_PER_SGKNO, PUA_PER_ADSOYAD, "
                       "PUA_MTH_SIGORTA) VALUES (?, 2009, 12, ?, ?, ?)",
                       m);
    }
    // Clears the tax number and the 9 % rate left in the shared calculation state.
    ~Export()
    {
        core::resetFirmValues();
        payroll::calcState().KanunIsverenIssizlikOrani = core::Oran::of(0);
    }

    // Runs the export over the listed persons, answering its question Yes.
    void run(const QStringList &listed = {"11111111111", "22222222222"})
    {
        // Queues one Yes for the confirmation question. If the export stops before asking, the
        // answer stays queued and is never read.
        Belgeler belgeler(listed);
        f.responder.answers << vbYes;
        transfer::Tovra_Aktar(belgeler.values);
    }
    QString mark(const QString &tc) const
    {
        // Each person's mark lives in a section named by his TC number under the key "Aralık2009";
        // "-" means no mark was written.
        return platform::ini::readValue(f.program.app("Ent.ini"), tc, "Aralık2009").value_or("-");
    }
    // Always reads the same three persons in order, so "++-" means Ali and Veli were marked and
    // the third was not.
    QString marks() const { return mark("11111111111") + mark("22222222222") + mark("33333333333"); }

    // Kept by reference, so an Export must not outlive the ScreenFixture it was built from.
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
    // The two messages are the question and the closing notice. The first run's ledger rows are
    // numbered 0001 onward in person order: gross wage 137, employer SGK 138, employer
    // unemployment 139. Ali's 50.01 is 2 % of 2500.5, the law row's rate, not the 9 % the
    // calculation state holds, which would give 225.05.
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
        // The question's default button is No, so only an explicit Yes goes on.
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
        // Running again leaves exactly the same six rows, numbered the same way, rather than
        // adding a second set.
        QCOMPARE(SqliteLedgers::rows(e.ledger), rows);
        QCOMPARE(f.responder.last().text, kTitle + " Aktarımı tamamlanmıştır.");
    }

    // The clerk's way: the documents screen opened from the menu on the
    // month, "Tovra Entegrasyonu" clicked. Each person's shares are what the
    // landscape payroll prints for his card's status: a pensioner's
    // short-term and support premium on the SGK line, nothing on the
    // unemployment line; a worker's unemployment share at the rate of the
    // month's law set, not the calculation state's.
    void throughTheDocumentsScreen()
    {
        testing::TestEnv env;
        ScreenFixture f(env);
        Export e(f);
        // Fixes "today" in the month exported, so the documents screen opens on December 2009 and
        // shows kTitle in lblGoster[4].
        env.setEnv("PERSONEL_TODAY", "15.12.2009");
        sgk_documents::registerScreens();
        platform::db::Database db(f.program.app("data/1/Personel.mdb"));
        const QList<QStringList> cards{{"11111111111", "Ali", "Can", "1", ""},
                                       {"22222222222", "Veli", "Ak", "1", ""},
                                       {"33333333333", "Ayrılan", "Kişi", "1", "2009-11-30"},
                                       {"44444444444", "Emine", "Er", "2", ""}};
        // The third card's leaving date, 2009-11-30, is before December, and his mark stays "-".
        // Emine's status "2" is the pensioner case: her unemployment line carries 0, and her SGK
        // line of 1230.18 is about 24.5 % of 5021.17, against the 20.5 % that 1000 gives 205 for
        // Veli.
        for (const QStringList &c : cards)
            db.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_Ad, Per_Soyad, Per_SSKStatu, Per_IseIlkGirisTarihi, "
                       "Per_IstenCikisTarihi) VALUES (?, ?, ?, ?, '2005-03-01', ?)",
                       {c[0], c[1], c[2], c[3], c[4].isEmpty() ? QVariant() : QVariant(c[4])});
        db.execute("INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_PER_SGKNO, PUA_PER_ADSOYAD, "
                   "PUA_MTH_SIGORTA) VALUES ('44444444444', 2009, 12, '400', 'Emine Er', 5021.17)");
        // Menu item (3, 2) opens frm_belgeler as the open child form; the cast fails and QVERIFY
        // stops the test if another form opened.
        core::anaform()->VerticalMenu1_MenuItemClick(3, 2);
        auto *belgeler = qobject_cast<sgk_documents::frm_belgeler *>(core::AcikForm().data());
        QVERIFY(belgeler);
        QCOMPARE(belgeler->lblGoster[4]->text(), kTitle);
        // Set again after the screen opens, so the export sees the 9 % and has to ignore it in
        // favour of the law set's 2 %.
        payroll::calcState().KanunIsverenIssizlikOrani = core::Oran::of(9);
        f.responder.answers << vbYes;
        // XPButton8 is the screen's "Tovra Entegrasyonu" button; it builds the BelgeEkrani itself
        // instead of taking it from Belgeler.
        belgeler->XPButton8->click();
        QCOMPARE(f.responder.last().text, kTitle + " Aktarımı tamamlanmıştır.");
        QCOMPARE(SqliteLedgers::rows(e.ledger),
                 (QStringList{"0001|PB11111111111|2009-12-31|Ali Can B.Ücret|137|2500.5|2500.5",
                              "0002|PB11111111111|2009-12-31|Ali Can SGK.İşv.|138|512.61|512.61",
                              "0003|PB11111111111|2009-12-31|Ali Can İŞSZ.İşv.|139|50.01|50.01",
                              "0004|PB22222222222|2009-12-31|Veli Ak B.Ücret|137|1000|1000",
                              "0005|PB22222222222|2009-12-31|Veli Ak SGK.İşv.|138|205|205",
                              "0006|PB22222222222|2009-12-31|Veli Ak İŞSZ.İşv.|139|20|20",
                              "0007|PB44444444444|2009-12-31|Emine Er B.Ücret|137|5021.17|5021.17",
                              "0008|PB44444444444|2009-12-31|Emine Er SGK.İşv.|138|1230.18|1230.18",
                              "0009|PB44444444444|2009-12-31|Emine Er İŞSZ.İşv.|139|0|0"}));
        // e.marks() covers only the first three persons, so Emine's mark is read separately.
        QCOMPARE(e.marks() + e.mark("44444444444"), QStringLiteral("++-+"));
    }

    // The unemployment line needs the law set in force for the month
    // exported; without one it is refused before anything is written,
    // whatever rate the calculation state holds. The other lines need none.
    void unemploymentLineNeedsTheMonthsLawSet_data()
    {
        QTest::addColumn<QString>("lawFrom");
        QTest::addColumn<QString>("switches");
        QTest::addColumn<QStringList>("aliLines"); // accounts and amounts, empty when refused
        // A validity date on December 31 still counts as in force for December 2009. A date of
        // 2010-01-01 leaves December without a law set.
        QTest::newRow("set from the month's last day")
            << "2009-12-31" << "BUC=1\nSIP=1\nIIP=1\n" << QStringList{"137|2500.5", "138|512.61", "139|50.01"};
        QTest::newRow("first set after the month") << "2010-01-01" << "BUC=1\nSIP=1\nIIP=1\n" << QStringList{};
        // With IIP=0 no unemployment line is asked for, so the same missing law set does not stop
        // the 137 and 138 lines.
        QTest::newRow("no unemployment line")
            << "2010-01-01" << "BUC=1\nSIP=1\nIIP=0\n" << QStringList{"137|2500.5", "138|512.61"};
    }
    void unemploymentLineNeedsTheMonthsLawSet()
    {
        QFETCH(QString, lawFrom);
        QFETCH(QString, switches);
        QFETCH(QStringList, aliLines);
        testing::TestEnv env;
        ScreenFixture f(env);
        Export e(f, switches, lawFrom);
        e.run();
        QStringList ali;
        for (const QString &row : SqliteLedgers::rows(e.ledger))
            if (row.contains("PB11111111111"))
                ali << row.section('|', 4, 5);
        QCOMPARE(ali, aliLines);
        // When Ali has lines the export finished, so only the closing notice is checked.
        if (!aliLines.isEmpty()) {
            QCOMPARE(f.responder.last().text, kTitle + " Aktarımı tamamlanmıştır.");
            return;
        }
        // The refusal is the second and last message, after the question, with an empty ledger and
        // no marks. So the law set is checked before any person is written.
        QCOMPARE(f.responder.messages.size(), 2);
        QCOMPARE(f.responder.last().text,
                 kTitle + " ayında yürürlükte olan kanun parametresi bulunamadı; İŞSİZLİK İŞVEREN PAYI aktarılamaz. "
                          "Kanun Parametreleri'ne bu ayı kapsayan bir geçerlilik tarihiyle parametre giriniz.");
        QCOMPARE(f.responder.last().title, QStringLiteral("DİKKAT"));
        QCOMPARE(f.responder.last().icon(), Icon::Critical);
        QCOMPARE(SqliteLedgers::rows(e.ledger), QStringList());
        QCOMPARE(e.marks(), QStringLiteral("---"));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message"); // {root} stands for the test's folder
        QTest::newRow("no tax number") << "vergi"
                                       << "FİRMA/FİRMA BİLGİLERİ/VERGİ NUMARASI alanı boş. Lütfen kontrol ediniz.";
        QTest::newRow("no folder") << "yol"
                                   << "FİRMA/DİĞER PARAMETRELER/TOVRA ENTEGRASYONU bölümünde tanımınız bulunamadı.";
        // The paths are compared after {root} is replaced by the test folder.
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
        // Each fault breaks one input after the Export is built. A tax number of only separators
        // counts as empty, a YOL of blanks counts as undefined, a changed FIRMA_VNO leaves no
        // matching firm row, and clearing the ledger opener leaves the export unable to write the
        // ledger.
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
        // The ledger is checked only when the fault did not remove it.
        if (QFile::exists(e.ledger))
            QCOMPARE(SqliteLedgers::rows(e.ledger), QStringList());
        // Every refusal comes after the question and before any person is marked.
        QCOMPARE(e.marks(), QStringLiteral("---"));
    }

    void aPersonWhoseLineFailsIsLeftUnmarked()
    {
        testing::TestEnv env;
        ScreenFixture f(env);
        Export e(f);
        // Makes the second row written fail; that is Ali's SGK line, because each person's lines
        // are written in account order.
        testing::SqliteLedger::failAt = 2; // Ali Can's second line
        e.run();
        // Three messages: the question, the write error naming IGHmdb_Yaz, and the closing notice
        // that counts one person left out.
        QCOMPARE(f.responder.messages.size(), 3);
        QVERIFY(f.responder.messages[1].text.contains("IGHmdb_Yaz"));
        QCOMPARE(f.responder.last().text, kTitle + " Aktarımı tamamlanmıştır.\r\n\r\n1 personelin satırları yazılamadığından "
                                                   "aktarılmadı.");
        // His lines are taken back; the next person is sent whole.
        const QStringList rows = SqliteLedgers::rows(e.ledger);
        // Ali's first line is taken back, and Veli's three lines are numbered from 0001.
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
        // Only the value 1 turns a document on, so BUC=0 and SIP=2 send no line. Ali is still
        // marked and the export still reports success. A TC number with no December payroll gives
        // the "yapılamadı" ending and no marks.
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
        // The question's document list is empty exactly when no switch equals 1.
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
        // With the month's payroll deleted the export ends on this error; the Yes queued by run()
        // may be left unread.
        QCOMPARE(f.responder.last().text, kTitle + " Bordro hesaplaması bulunamadı.");
        QCOMPARE(f.responder.last().icon(), Icon::Critical);

        f.responder.messages.clear();
        Belgeler belgeler({"11111111111"});
        // Nothing is queued this time, which the responder takes as No, so the question is the
        // only message shown and nothing follows it.
        transfer::Tovra_Aktar(belgeler.values); // No
        QCOMPARE(f.responder.messages.size(), 1);
    }
};

PERSONEL_TEST(TestTovraAktar);
#include "tst_tovra_aktar.moc"

/*
 * Drives the two sibling-program pages placed in the parameters screen. The bookkeeping page lists
 * FIRBIL.MDB's firms in a grid, saves its folder and ticks, and turns ticked firms into
 * institutions with their staff. The tradesmen page fills a combo from FIRTAN.MDB and saves the
 * chosen firm. Each test writes sibling databases and Kurum.ini with SqliteSiblings and
 * ScreenFixture, then builds a fresh screen through Screen. Only after that does it set folders,
 * click buttons or call the handlers directly. Results are read back from Kurum.ini, the data
 * folders, the grid, the combo and the responder's recorded messages, through the small helpers in
 * the anonymous namespace.
 */
#include "screen_fixture.h"
#include "sibling_files.h"
#include "testregistry.h"

#include "transfer/screens/frm_parametreler_merla.h"
#include "transfer/screens/frm_parametreler_tovra.h"

#include "parameters/screens/frm_parametreler.h"

#include "core/model/ini_store.h"
#include "platform/db/database.h"
#include "platform/grid/grid.h"
#include "platform/ini/ini_file.h"
#include "platform/widgets/folder_list.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace platform::ui;
using testing::ScreenFixture;
using testing::SqliteSiblings;
using transfer::frm_parametreler_merla;
using transfer::frm_parametreler_tovra;

namespace {

// The combo's first entry: with no firm file it is the only item, and it is chosen when the stored
// firm is not listed.
const QString kPrompt = QStringLiteral("Çalışılan Kurum Seçiniz");

// The parameters screen with the two pages placed in it, loaded.
struct Screen {
    // Form_Load is called directly, so the pages load their stored folders without the screen
    // being shown. The qobject_casts leave a null pointer if a tab holds a page of another type,
    // which the first test checks.
    explicit Screen(ScreenFixture &f)
    {
        screen = f.keep(new parameters::frm_parametreler);
        screen->setAttribute(Qt::WA_DeleteOnClose, false);
        screen->Form_Load();
        tovra = qobject_cast<frm_parametreler_tovra *>(screen->tovraPage);
        merla = qobject_cast<frm_parametreler_merla *>(screen->merlaPage);
    }
    parameters::frm_parametreler *screen = nullptr;
    frm_parametreler_tovra *tovra = nullptr;
    frm_parametreler_merla *merla = nullptr;
};

// An absent key yields "<yok>", which tells a missing setting apart from one stored empty.
QString ini(const ScreenFixture &f, const QString &section, const QString &key)
{
    return platform::ini::readValue(f.program.app("Kurum.ini"), section, key).value_or("<yok>");
}

// Grid rows are 1-based, from 1 through MaxRows, and GetText takes the column first. Two rows
// holding K1 and K2 give "K1,K2", and an empty grid gives "".
QString column(const platform::grid::Grid *grid, int col)
{
    QStringList cells;
    for (int row = 1; row <= grid->MaxRows(); ++row)
        cells << grid->GetText(col, row);
    return cells.join(',');
}

// FIRBIL.MDB with its firms in the folder.
void firbil(const QString &folder, const QList<QVariantList> &firms)
{
    SqliteSiblings::table(folder + "/FIRBIL.MDB", "FIRTABLO",
                          {"FIRMA_KOD", "FIRMA_AD", "FIRMA_CDY", "FIRMA_VNO", "FIRMA_SIRA", "FIRMA_FAAL"}, firms);
}

// Returns one "tc first last" entry per PersonelBilgi row in Per_ID order, joined by commas; an
// empty table gives an empty string. The unnamed expression column is read through the first field
// name.
QString cards(const QString &db)
{
    platform::db::Database d(db);
    QStringList out;
    auto rs = d.openSnapshot("SELECT Per_Tcno || ' ' || Per_Ad || ' ' || Per_Soyad FROM PersonelBilgi ORDER BY Per_ID");
    for (; !rs.eof(); rs.moveNext())
        out << rs.value(rs.fieldNames().first()).toString();
    return out.join(',');
}

} // namespace

class TestSiblingPages : public QObject {
    Q_OBJECT
private slots:
    void pagesStartFromTheStoredFolders()
    {
        testing::TestEnv env;
        ScreenFixture f(env);
        SqliteSiblings siblings;
        const QString tovra = env.root() + "/tovra";
        QDir().mkpath(tovra);
        // The bookkeeping folder exists and BUC=1, SIP=0 should tick only Check1. The tradesmen
        // folder points at a "yok" subfolder that is never created.
        f.program.write("Kurum.ini", QStringLiteral("[KURUMLAR]\n1=Birinci Ltd\n[TOVRA]\nYOL=%1\nBUC=1\nSIP=0\n"
                                                    "[MERLA]\nYOL=%2/yok\n")
                                         .arg(tovra, env.root())
                                         .toUtf8());
        Screen s(f);
        QVERIFY(s.tovra && s.merla);
        // The two pages sit at tab indexes 2 and 3, and the screen opens on tab 0.
        QCOMPARE(s.screen->SSTab1->widget(2), s.tovra);
        QCOMPARE(s.screen->SSTab1->tabText(2), QStringLiteral("Tovra Entegrasyonu"));
        QCOMPARE(s.screen->SSTab1->widget(3), s.merla);
        QCOMPARE(s.screen->SSTab1->tabText(3), QStringLiteral("Merla Entegrasyonu"));
        QCOMPARE(s.screen->SSTab1->currentIndex(), 0);
        QCOMPARE(s.tovra->txtTovraYol->text(), tovra);
        QVERIFY(s.tovra->Check1->isChecked());
        QVERIFY(!s.tovra->Check2->isChecked() && !s.tovra->Check3->isChecked());
        QVERIFY(s.tovra->XPButton1->isEnabled() && s.tovra->XPButton2->isEnabled());
        // The stored folder holds no FIRBIL.MDB, so no firm rows appear even though the buttons
        // are on.
        QCOMPARE(s.tovra->sprFirma->MaxRows(), 0);
        // A folder that is gone leaves the program folder chosen.
        QCOMPARE(s.merla->txtMerlaYol->text(), QDir::cleanPath(env.appDir()));
        QCOMPARE(s.merla->cmbKurumlar->count(), 1);
        QCOMPARE(s.merla->cmbKurumlar->currentText(), kPrompt);

        // Without Kurum.ini, the bookkeeping page falls back to the program folder and both firm
        // buttons stay off.
        QFile::remove(env.appDir() + "/Kurum.ini");
        Screen fresh(f);
        QCOMPARE(fresh.tovra->txtTovraYol->text(), QDir::cleanPath(env.appDir()));
        QVERIFY(!fresh.tovra->XPButton1->isEnabled() && !fresh.tovra->XPButton2->isEnabled());
        QVERIFY(f.responder.messages.isEmpty());
    }

    void firmsAreListedTickedAndChosen()
    {
        testing::TestEnv env;
        ScreenFixture f(env);
        SqliteSiblings siblings;
        const QString tovra = env.root() + "/tovra";
        // The rows are inserted K2 first, yet the grid lists K1 before K2. A null FIRMA_CDY shows
        // as an empty cell.
        firbil(tovra, {{"K2", "İkinci", "2024", "2", 2, "E"}, {"K1", "Birinci", QVariant(), "1", 1, "H"}});
        Screen s(f);
        s.tovra->Dir1->setPath(tovra);
        platform::grid::Grid *grid = s.tovra->sprFirma;
        QCOMPARE(s.tovra->txtTovraYol->text(), tovra);
        QCOMPARE(grid->MaxRows(), 2);
        QCOMPARE(column(grid, 1), QStringLiteral("K1,K2"));
        QCOMPARE(column(grid, 3), QStringLiteral(",2024"));
        QCOMPARE(column(grid, 6), QStringLiteral("H,E"));
        // Column 11 holds the tick, and every listed firm starts ticked.
        QCOMPARE(column(grid, 11), QStringLiteral("1,1"));
        // A double click on any column of a row toggles that row's tick; this one hits column 3,
        // the next hits the tick column itself.
        emit grid->DblClick(3, 2);
        QCOMPARE(column(grid, 11), QStringLiteral("1,0"));
        emit grid->DblClick(11, 2);
        QCOMPARE(column(grid, 11), QStringLiteral("1,1"));
        // The buttons are enabled only by a stored folder.
        QVERIFY(!s.tovra->XPButton2->isEnabled());
        // The handler is called directly because the button is off. The first call clears every
        // tick and relabels it "Seç", and the second ticks all again and relabels it "İptal".
        s.tovra->XPButton2_Click();
        QCOMPARE(column(grid, 11), QStringLiteral("0,0"));
        QCOMPARE(s.tovra->XPButton2->text(), QStringLiteral("Seç"));
        s.tovra->XPButton2_Click();
        QCOMPARE(column(grid, 11), QStringLiteral("1,1"));
        QCOMPARE(s.tovra->XPButton2->text(), QStringLiteral("İptal"));
        // Another folder empties the list.
        s.tovra->Dir1->setPath(env.appDir());
        QCOMPARE(grid->MaxRows(), 0);
        QVERIFY(f.responder.messages.isEmpty());
    }

    void aFirmListThatCannotBeReadGoesToTheErrorBox()
    {
        testing::TestEnv env;
        ScreenFixture f(env);
        SqliteSiblings siblings;
        const QString tovra = env.root() + "/tovra";
        // FIRBIL.MDB exists but has no FIRTABLO, so reading fails: the grid stays empty and one
        // message names the reading step.
        SqliteSiblings::table(tovra + "/FIRBIL.MDB", "BASKA", {"A"}, {});
        Screen s(f);
        s.tovra->Dir1->setPath(tovra);
        QCOMPARE(s.tovra->sprFirma->MaxRows(), 0);
        QCOMPARE(f.responder.messages.size(), 1);
        QVERIFY(f.responder.last().text.contains("FIRBIL OKU"));
    }

    void saveWritesTheSettingsOnlyForABookkeepingFolder()
    {
        testing::TestEnv env;
        ScreenFixture f(env);
        SqliteSiblings siblings;
        const QString tovra = env.root() + "/tovra";
        QDir().mkpath(tovra);
        Screen s(f);
        s.tovra->Dir1->setPath(tovra);
        s.tovra->Check2->setChecked(true);
        s.tovra->btnKaydet->click(); // no FIRBIL.MDB there
        QCOMPARE(ini(f, "TOVRA", "YOL"), QStringLiteral("<yok>"));
        QVERIFY(!s.tovra->XPButton1->isEnabled());

        firbil(tovra, {{"K1", "Bir", "", "1", 1, ""}});
        s.tovra->btnKaydet->click();
        QCOMPARE(ini(f, "TOVRA", "YOL"), tovra);
        // Check1 to Check3 map to BUC, SIP and IIP in that order, so ticking only Check2 stores 0,
        // 1, 0.
        QCOMPARE(ini(f, "TOVRA", "BUC") + ini(f, "TOVRA", "SIP") + ini(f, "TOVRA", "IIP"), QStringLiteral("010"));
        QVERIFY(s.tovra->XPButton1->isEnabled() && s.tovra->XPButton2->isEnabled());

        // Saving without Kurum.ini neither creates the file nor shows a message.
        QFile::remove(env.appDir() + "/Kurum.ini");
        s.tovra->btnKaydet->click();
        QVERIFY(!QFile::exists(env.appDir() + "/Kurum.ini"));
        QVERIFY(f.responder.messages.isEmpty());
    }

    void firmsBecomeInstitutionsWithTheirStaff()
    {
        testing::TestEnv env;
        ScreenFixture f(env);
        SqliteSiblings siblings;
        const QString tovra = env.root() + "/tovra";
        // FIRMA_VNO " 111 " is stored trimmed, as the Firma row check below shows.
        firbil(tovra, {{"K1", "Yeni Bir", "", " 111 ", 1, ""},
                       {"K2", "Birinci Ltd", "", "", 2, ""},  // already an institution
                       {"K3", "Atlanan", "", "", 3, ""},      // unticked
                       {"K4", "Kötü=Ad", "", "", 4, ""},      // no name for Kurum.ini
                       {"K5", "Yeni İki", "", "", 5, ""},     // no staff list
                       {"K6", "birinci ltd", "", "", 6, ""}}); // another letter case
        // Builds one fixed-width staff record: TC number padded to 15 characters, first name and
        // surname to 20 each, then the date and CRLF. For example, "12345678901" gets four
        // trailing spaces.
        auto line = [](const char *tc, const char *ad, const char *soyad, const char *date) {
            return QByteArray(tc).leftJustified(15, ' ') + QByteArray(ad).leftJustified(20, ' ')
                   + QByteArray(soyad).leftJustified(20, ' ') + date + "\r\n";
        };
        // ISCIBIL.TXT sits under FRM1, matching K1's FIRMA_SIRA 1. The second record has no TC
        // number and makes no card.
        f.program.write("../tovra/FRM1/ISCIBIL.TXT",
                        line("12345678901", "Ali", "Can", "01.02.2020") + line("", "Adsiz", "Kisi", ""));
        // Data left behind under the next number is not merged into.
        f.program.write("data/3/personel.mdb", "eski");
        Screen s(f);
        s.tovra->Dir1->setPath(tovra);
        // Unticks row 3, which is K3.
        s.tovra->sprFirma->SetText(11, 3, "0");
        f.responder.answers << vbYes;
        s.tovra->XPButton1_Click();

        QCOMPARE(f.responder.messages.size(), 3);
        QCOMPARE(f.responder.messages[0].title, QStringLiteral("KORVAN VURIDAVURU"));
        QCOMPARE(f.responder.messages[0].icon(), Icon::Question);
        QVERIFY(f.responder.messages[1].text.contains("Kötü=Ad"));
        // Three files are opened, for K1, K5 and K6. K2 matches an existing institution name
        // exactly, K3 is unticked and K4's name is refused with its own message.
        QCOMPARE(f.responder.last().text, QStringLiteral("3 adet Firma dosyası açıldı."));
        QCOMPARE(f.responder.last().title, QStringLiteral("Korvan Vuridavuru"));
        QCOMPARE(f.responder.last().icon(), Icon::Information);
        // Because data/3 already holds a file, the first new institution takes number 4, and the
        // next ones take 5 and 6.
        QCOMPARE(ini(f, "KURUMLAR", "4"), QStringLiteral("Yeni Bir"));
        QCOMPARE(ini(f, "KURUMLAR", "5"), QStringLiteral("Yeni İki"));
        QCOMPARE(ini(f, "KURUMLAR", "6"), QStringLiteral("birinci ltd"));
        QCOMPARE(cards(f.program.app("data/4/personel.mdb")), QStringLiteral("12345678901 Ali Can"));
        // K5 has no staff file, so its personel.mdb is made with no cards.
        QCOMPARE(cards(f.program.app("data/5/personel.mdb")), QString());
        platform::db::Database db(f.program.app("data/4/personel.mdb"));
        QCOMPARE(db.scalar("SELECT isyeriAdi || '|' || vergiNosu FROM Firma").toString(), QStringLiteral("Yeni Bir|111"));
        // The work goes on in the institution chosen before.
        QCOMPARE(core::data().AktifKurumNo, qint16(1));
    }

    void aFailedFirmIsTakenBackAndTheNextGoesOn()
    {
        testing::TestEnv env;
        ScreenFixture f(env);
        SqliteSiblings siblings;
        {
            platform::db::Database mdq(f.program.app("MDQ/personel.mdq"));
            // The template's employer row is edited by the import; a rule of
            // the template's own refuses one name (a trigger would make
            // every file made from it one the program does not open).
            mdq.execute("PRAGMA writable_schema = ON");
            // writable_schema lets the stored CREATE text of the template's Firma table be
            // rewritten, adding a CHECK that refuses the name "Bozuk".
            mdq.execute("UPDATE sqlite_master SET sql = replace(sql, 'isyeriAdi TEXT(50)', "
                        "'isyeriAdi TEXT(50) CHECK (isyeriAdi <> ''Bozuk'')') WHERE name = 'Firma'");
            mdq.execute("PRAGMA writable_schema = OFF");
        }
        const QString tovra = env.root() + "/tovra";
        // K1 fails on the template's CHECK, and K2 must still be taken over.
        firbil(tovra, {{"K1", "Bozuk", "", "", 1, ""}, {"K2", "Sağlam", "", "", 2, ""}});
        Screen s(f);
        s.tovra->Dir1->setPath(tovra);
        f.responder.answers << vbYes;
        s.tovra->XPButton1_Click();
        // The three messages are the question, the failure naming the take-over step, and the
        // closing count.
        QCOMPARE(f.responder.messages.size(), 3);
        QVERIFY(f.responder.messages[1].text.contains("Firmaları Aktar"));
        QCOMPARE(f.responder.last().text, QStringLiteral("1 adet Firma dosyası açıldı."));
        // The failed firm's entry and folder are gone; the next took its own number.
        QCOMPARE(ini(f, "KURUMLAR", "3"), QString());
        QVERIFY(!QDir(f.program.app("data/3")).exists());
        QCOMPARE(ini(f, "KURUMLAR", "4"), QStringLiteral("Sağlam"));
        QVERIFY(QFile::exists(f.program.app("data/4/personel.mdb")));
    }

    void noTickOrNoMeansNothing()
    {
        testing::TestEnv env;
        ScreenFixture f(env);
        SqliteSiblings siblings;
        const QString tovra = env.root() + "/tovra";
        firbil(tovra, {{"K1", "Yeni", "", "", 1, ""}});
        // Kurum.ini's bytes are read before the screen is built.
        const QByteArray before = [&] {
            QFile k(f.program.app("Kurum.ini"));
            k.open(QIODevice::ReadOnly);
            return k.readAll();
        }();
        Screen s(f);
        s.tovra->Dir1->setPath(tovra);
        s.tovra->XPButton1_Click(); // answered No
        s.tovra->XPButton2_Click(); // every tick off
        f.responder.answers << vbYes;
        s.tovra->XPButton1_Click();
        QCOMPARE(f.responder.messages.size(), 2);
        // With every tick off, the Yes answer changes nothing: Kurum.ini keeps its bytes and no
        // data/3 folder appears.
        QFile k(f.program.app("Kurum.ini"));
        QVERIFY(k.open(QIODevice::ReadOnly));
        QCOMPARE(k.readAll(), before);
        QVERIFY(!QDir(f.program.app("data/3")).exists());
    }

    void tradesmenFirmIsChosenAndSaved()
    {
        testing::TestEnv env;
        ScreenFixture f(env);
        SqliteSiblings siblings;
        const QString merla = env.root() + "/merla";
        SqliteSiblings::table(merla + "/FIRTAN.MDB", "FIRTABLO", {"FIRMA_SIRA", "FIRMA_ADI"},
                              {{12, " ÖRNEK TİCARET "}, {3, "Üç"}});
        f.program.write("Kurum.ini", QStringLiteral("[KURUMLAR]\n1=Birinci Ltd\n[MERLA]\nYOL=%1\nKURUM=12-ÖRNEK TİCARET\n")
                                         .arg(merla)
                                         .toUtf8());
        Screen s(f);
        QComboBox *firms = s.merla->cmbKurumlar;
        QCOMPARE(s.merla->txtMerlaYol->text(), merla);
        // The prompt plus two firms; "3-Üç" comes right after the prompt although it was inserted
        // second.
        QCOMPARE(firms->count(), 3);
        QCOMPARE(firms->itemText(1), QStringLiteral("3-Üç"));
        // The stored KURUM matches the trimmed item, so that item is chosen on load.
        QCOMPARE(firms->currentText(), QStringLiteral("12-ÖRNEK TİCARET"));

        firms->setCurrentIndex(1);
        s.merla->btnMerlaKaydet->click();
        QCOMPARE(ini(f, "MERLA", "KURUM"), QStringLiteral("3-Üç"));
        // A folder without the firm file leaves the prompt; saving stores it.
        s.merla->Dir2->setPath(env.appDir());
        QCOMPARE(firms->count(), 1);
        s.merla->btnMerlaKaydet->click();
        // A folder without FIRTAN.MDB is still stored, together with the prompt as the firm.
        QCOMPARE(ini(f, "MERLA", "YOL"), QDir::cleanPath(env.appDir()));
        QCOMPARE(ini(f, "MERLA", "KURUM"), kPrompt);
        // Back in the firm's folder a stored choice that is not listed
        // leaves the prompt chosen.
        s.merla->Dir2->setPath(merla);
        QCOMPARE(firms->count(), 3);
        QCOMPARE(firms->currentText(), kPrompt);
        QVERIFY(f.responder.messages.isEmpty());

        // As on the bookkeeping page, saving without Kurum.ini does not create it.
        QFile::remove(env.appDir() + "/Kurum.ini");
        s.merla->btnMerlaKaydet->click();
        QVERIFY(!QFile::exists(env.appDir() + "/Kurum.ini"));
    }

    // A firm whose number would name a folder is never stored, and one
    // stored by hand is not chosen.
    void tradesmenFirmNamingAFolderIsNotKept()
    {
        testing::TestEnv env;
        ScreenFixture f(env);
        SqliteSiblings siblings;
        const QString merla = env.root() + "/merla";
        // FIRMA_SIRA here is text that, once placed in the item, forms a relative path.
        SqliteSiblings::table(merla + "/FIRTAN.MDB", "FIRTABLO", {"FIRMA_SIRA", "FIRMA_ADI"},
                              {{"../../x", "Kaçak"}, {3, "Üç"}});
        const QByteArray before =
            QStringLiteral("[KURUMLAR]\n1=Birinci Ltd\n[MERLA]\nYOL=%1\nKURUM=../../x-Kaçak\n").arg(merla).toUtf8();
        f.program.write("Kurum.ini", before);
        Screen s(f);
        QComboBox *firms = s.merla->cmbKurumlar;
        QCOMPARE(firms->count(), 3);
        // The stored choice is listed but not chosen; the prompt stays current.
        QCOMPARE(firms->currentText(), kPrompt);
        firms->setCurrentIndex(firms->findText(QStringLiteral("../../x-Kaçak")));
        s.merla->btnMerlaKaydet->click();
        // Saving it shows one message quoting the item and leaves Kurum.ini byte for byte as
        // written.
        QCOMPARE(f.responder.messages.size(), 1);
        QVERIFY2(f.responder.last().text.contains(QStringLiteral("../../x-Kaçak")), qPrintable(f.responder.last().text));
        QFile k(f.program.app("Kurum.ini"));
        QVERIFY(k.open(QIODevice::ReadOnly));
        QCOMPARE(k.readAll(), before);
    }

    void aTradesmenFirmListThatCannotBeRead()
    {
        testing::TestEnv env;
        ScreenFixture f(env);
        SqliteSiblings siblings;
        const QString merla = env.root() + "/merla";
        // FIRTAN.MDB lacks FIRTABLO, so only the prompt is listed and one message names the
        // filling step.
        SqliteSiblings::table(merla + "/FIRTAN.MDB", "BASKA", {"A"}, {});
        Screen s(f);
        s.merla->Dir2->setPath(merla);
        QCOMPARE(s.merla->cmbKurumlar->count(), 1);
        QCOMPARE(f.responder.messages.size(), 1);
        QVERIFY(f.responder.last().text.contains("MerlaComboDoldur"));
    }
};

PERSONEL_TEST(TestSiblingPages);
#include "tst_sibling_pages.moc"

// Walks the program as a user does on a display of 1366 x 768: logs in,
// chooses an institution and opens every screen of the menu through its
// item. Each screen must lie on the display with every control reachable and
// readable, show what it loads, and give the main window back on "Çıkış".
// A picture of each screen is left in a folder of the system's temporary
// folder that the test names at its start. What is typed into the screens'
// boxes is walked by tests/walk_entries, their keys by tests/walk_keys.
#include "walk_world.h"

#include "table_parts.h"
#include "testregistry.h"
#include "window_manager_close.h"

#include "core/model/ini_store.h"
#include "core/model/startup_values.h"
#include "core/model/database.h"
#include "core/model/remote_server.h"
#include "core/model/rights.h"
#include "core/model/settings.h"
#include "app/all_screens.h"
#include "core/screens/frm_Logo.h"
#include "core/screens/frm_anaform.h"
#include "core/screens/frm_formlar.h"
#include "core/screens/frm_kullaniciGirisi.h"
#include "core/screens/frm_kurumSec.h"
#include "core/screens/menu.h"
#include "core/ui/child_forms.h"
#include "core/ui/data_access.h"
#include "parameters/screens/frm_kanunParametreleri.h"
#include "parameters/screens/frm_parametreler.h"
#include "parameters/screens/frm_sabitler.h"
#include "payroll/screens/frm_puantaj.h"
#include "platform/grid/grid.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <memory>
#include <tuple>

using namespace walk;

namespace {

// What each screen shows when it opens on the template databases.
void firmScreenLoaded(QWidget *screen, const testing::TestEnv &)
{
    auto *s = qobject_cast<parameters::frm_sabitler *>(screen);
    QVERIFY(s);
    // The template's employer row: empty texts, every switch "E", degree "N",
    // every rate 0.
    for (int i : {2, 3, 0, 1, 4, 14, 24})
        QVERIFY2(s->txt[i]->text().isEmpty(), qPrintable(s->txt[i]->objectName()));
    for (int i : {0, 2, 4})
        QVERIFY(s->XPOption1[i]->isChecked());
    QVERIFY(s->XPOption2[2]->isChecked());
    for (int i : {0, 1, 2, 4, 5, 6, 7}) {
        QVERIFY2(!s->spRX[i]->GetText(1, 1).isEmpty(), qPrintable(s->spRX[i]->objectName()));
        QCOMPARE(s->spRX[i]->GetValue(1, 1).toDouble(), 0.0);
    }
}

void usersScreenLoaded(QWidget *screen, const testing::TestEnv &)
{
    auto *f = qobject_cast<core::frm_formlar *>(screen);
    QVERIFY(f);
    // The template's one user, the support account, chosen.
    const bool listed = f->sprUser->MaxRows() == 1 && f->sprUser->GetText(1, 1) == QLatin1String("KORVAN")
                        && f->sprUser->ActiveRow() == 1;
    QVERIFY2(listed, "the users list shows the support account");
}

void lawScreenLoaded(QWidget *screen, const testing::TestEnv &)
{
    auto *k = qobject_cast<parameters::frm_kanunParametreleri *>(screen);
    QVERIFY(k);
    // No set in the template: one empty date row to enter a date in, no
    // brackets, no values, the communiqué option off.
    QCOMPARE(k->sprTarihler->MaxRows(), 1);
    QCOMPARE(k->sprTarihler->GetText(1, 1), QString());
    QCOMPARE(k->sprTarihler->ActiveRow(), 1);
    QCOMPARE(k->sprMatrahlar->MaxRows(), 0);
    for (const auto *cell : k->sprDoubleS)
        QCOMPARE(cell->GetText(1, 1), QString());
    QVERIFY(!k->chkTeblig->isChecked());
}

void codesScreenLoaded(QWidget *screen, const testing::TestEnv &env)
{
    auto *p = qobject_cast<parameters::frm_parametreler *>(screen);
    QVERIFY(p);
    // Empty code tables, the program folder chosen for both sibling
    // programs, the first tab shown.
    for (const auto *list : p->sprParametre)
        QCOMPARE(list->MaxRows(), 0);
    QCOMPARE(p->SSTab1->currentIndex(), 0);
    for (const char *folderBox : {"txtTovraYol", "txtMerlaYol"}) {
        const auto *box = p->findChild<QLineEdit *>(QLatin1String(folderBox));
        QVERIFY(box);
        QCOMPARE(QFileInfo(box->text()).canonicalFilePath(), QFileInfo(env.appDir()).canonicalFilePath());
    }
    const auto *firms = p->findChild<QComboBox *>(QStringLiteral("cmbKurumlar"));
    QVERIFY(firms);
    QCOMPARE(firms->currentText(), QStringLiteral("Çalışılan Kurum Seçiniz"));
    QVERIFY(!p->chkSendika->isChecked());
}

using ContentCheck = void (*)(QWidget *, const testing::TestEnv &);

const QHash<QString, ContentCheck> &contentChecks()
{
    static const QHash<QString, ContentCheck> checks{
        {QStringLiteral("frm_sabitler"), firmScreenLoaded},
        {QStringLiteral("frm_formlar"), usersScreenLoaded},
        {QStringLiteral("frm_kanunParametreleri"), lawScreenLoaded},
        {QStringLiteral("frm_parametreler"), codesScreenLoaded},
    };
    return checks;
}

// The screen lies on the display, every control is reachable and readable,
// and a picture of it is saved.
void checkScreen(QWidget *screen, const QString &name)
{
    QVERIFY(screen->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(screen));
    QCoreApplication::processEvents();
    QVERIFY2(savePicture(screen, name), qPrintable(picturesDir()));
    const QStringList faults = walk::layoutFaults(screen, kScreenArea);
    QVERIFY2(faults.isEmpty(), qPrintable(faultText(name, faults)));
    const QStringList limits = testing::lengthLimitFaults(screen);
    QVERIFY2(limits.isEmpty(), qPrintable(faultText(name, limits)));
}

// The caption of the button that closes a screen: "Çıkış", unless the
// screen names its own.
QString exitCaption(const QWidget *screen)
{
    static const QHash<QString, QString> own{{QStringLiteral("frm_Aktar"), QStringLiteral("İptal Et")}};
    return own.value(screen->objectName(), QStringLiteral("Çıkış"));
}

// "Çıkış" closes the screen and gives the main window back.
void leaveScreen(QWidget *screen, core::frm_anaform *main)
{
    QPointer<QWidget> guard(screen);
    QPushButton *exit = buttonOf(screen, exitCaption(screen));
    QVERIFY2(exit, qPrintable(QStringLiteral("the screen has a visible \"%1\" button").arg(exitCaption(screen))));
    QTest::mouseClick(exit, Qt::LeftButton);
    QTRY_VERIFY(guard.isNull());
    QVERIFY(core::AcikForm().isNull());
    QVERIFY(main->isEnabled());
}

// Descriptions as long as the code tables take (50 letters, capitals, cut
// where the table cuts them): six incomes, six deductions, a missing-day
// reason; and an exit reason of as many letters.
const QStringList kGelirler{"MÜŞTERİ MEMNUNİYETİ VE SATIŞ HEDEFİ GERÇEKLEŞME PR",
                            "ŞEHİRLERARASI GÖREVLENDİRME YOL VE KONAKLAMA GİDER",
                            "BAYRAM VE YILBAŞI MÜNASEBETİYLE ÖDENEN GIDA YARDIM",
                            "HAFTA SONU VE RESMİ TATİL GÜNLERİ ÇALIŞMA FAZLA ME",
                            "YILLIK PERFORMANS DEĞERLENDİRMESİ SONUCU PRİM ÖDEM",
                            "EVLİLİK, DOĞUM VE ÖĞRENİM YARDIMI İLE AİLE YARDIMI"};
const QStringList kGiderler{"ÜCRET AVANSI GERİ ÖDEMESİ VE ÖNCEKİ DÖNEM MAHSUPLA",
                            "İCRA MÜDÜRLÜĞÜ MAAŞ HACZİ KESİNTİSİ DOSYA NO 2024/",
                            "İŞYERİ SENDİKASI ÜYELİK AİDATI VE DAYANIŞMA FONU K",
                            "BİREYSEL EMEKLİLİK SİSTEMİ OTOMATİK KATILIM KESİNT",
                            "MAHKEME KARARIYLA ÖDENEN İŞTİRAK VE YOKSULLUK NAFA",
                            "ÖZEL SAĞLIK SİGORTASI PRİMİ PERSONEL KATKI PAYI KE"};
const QString kEksikGun = QStringLiteral("DOKTOR RAPORUYLA BELGELENEN HASTALIK NEDENİYLE İST");
const QString kIstenAyrilma = QStringLiteral("BELİRSİZ SÜRELİ İŞ SÖZLEŞMESİNİN İŞÇİ TARAFINDAN F");
// The widest codes a table holds beside them.
const QList<int> kKodlar{1, 22, 100, 150, 201, 255};

// The income, deduction and missing-day tables filled with those
// descriptions.
void fillCodeTables()
{
    for (const QString &text : kGelirler + kGiderler + QStringList{kEksikGun, kIstenAyrilma})
        QCOMPARE(text.size(), 50);
    core::Database sabit = core::openDatabase(core::dbSabit);
    for (int i = 0; i < 6; ++i) {
        sabit.execute("INSERT INTO GelirTanimlari VALUES (?, ?, '1', '1')", {kKodlar[i], kGelirler[i]});
        sabit.execute("INSERT INTO GiderTanimlari VALUES (?, ?)", {kKodlar[i], kGiderler[i]});
    }
    sabit.execute("INSERT INTO EksikGunNedenleri VALUES (1, ?)", {kEksikGun});
}

// The lines of a list that do not show whole on one line inside it.
QStringList linesCut(const QListWidget *list)
{
    QStringList cut;
    const int margin = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem *item = list->item(i);
        // The part of the line inside the list.
        const QRect rect = list->visualItemRect(item).intersected(list->viewport()->rect());
        const int need = list->fontMetrics().horizontalAdvance(item->text()) + margin;
        if (need > rect.width() || rect.height() > list->fontMetrics().height() + 2 * margin)
            cut << QStringLiteral("%1 \"%2\" (needs %3 px, has %4)")
                       .arg(list->objectName(), item->text())
                       .arg(need)
                       .arg(rect.width());
    }
    return cut;
}

// The texts of a grid's column that do not show whole on one line.
QStringList cellsCut(const platform::grid::Grid *grid, int col)
{
    QStringList cut;
    const int margin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    const int room = std::min(grid->columnWidth(col - 1), grid->viewport()->width());
    for (int row = 1; row <= grid->MaxRows(); ++row) {
        const QString text = grid->GetText(col, row);
        const int need = grid->fontMetrics().horizontalAdvance(text) + margin;
        if (need > room)
            cut << QStringLiteral("%1 row %2 \"%3\" (needs %4 px, has %5)")
                       .arg(grid->objectName())
                       .arg(row)
                       .arg(text)
                       .arg(need)
                       .arg(room);
    }
    return cut;
}

} // namespace

class TestWalk : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        Q_UNUSED(kScreenConfigured);
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), kScreenArea);
        app::registerAllScreens();
        QVERIFY2(!picturesDir().isEmpty(), "no folder for the pictures");
        qInfo("Pictures of the screens: %s", qPrintable(picturesDir()));
    }

    void loginAndInstitutionScreensFit()
    {
        testing::TestEnv env;
        Walk walk(env);
        Walk::markCheckedToday();
        walk.start();
        QCOMPARE(walk.modals, QStringList({"frm_kullaniciGirisi", "frm_kurumSec"}));
        QVERIFY(core::user().GirisBasarili);
        QCOMPARE(core::data().AktifKurumNo, qint16(1));
        for (const QString &name : {QStringLiteral("frm_kullaniciGirisi"), QStringLiteral("frm_kurumSec_yeni"), QStringLiteral("frm_kurumSec")}) {
            QVERIFY2(walk.pictures.value(name), qPrintable(name));
            QVERIFY2(walk.faults.value(name).isEmpty(), qPrintable(faultText(name, walk.faults.value(name))));
        }
    }

    // The logo strip and the main window with each menu group open.
    void mainWindowFits()
    {
        testing::TestEnv env;
        Walk walk(env);
        Walk::markCheckedToday();
        core::frm_anaform *main = walk.start();
        core::frm_Logo *strip = core::logoStrip();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        QVERIFY(savePicture(strip, QStringLiteral("frm_Logo")));
        QStringList faults = walk::layoutFaults(strip, kScreenArea);
        QVERIFY2(faults.isEmpty(), qPrintable(faultText(QStringLiteral("frm_Logo"), faults)));
        for (int group = 1; group <= main->VerticalMenu1->groupCount(); ++group) {
            QTest::mouseClick(main->VerticalMenu1->groupButton(group), Qt::LeftButton);
            QCOMPARE(main->VerticalMenu1->currentGroup(), group);
            Walk::settle(main);
            const QString name = QStringLiteral("frm_anaform_%1").arg(group);
            QVERIFY(savePicture(main, name));
            faults = walk::layoutFaults(main, kScreenArea);
            QVERIFY2(faults.isEmpty(), qPrintable(faultText(name, faults)));
        }
        // A close through the window manager asks through the exit screen
        // and leaves both windows whole.
        QVERIFY(main->windowHandle());
        QVERIFY(!testing::windowManagerClose(main));
        QTRY_VERIFY(walk.modals.contains(QStringLiteral("frm_cikis")));
        QVERIFY(main->isVisible());
        QVERIFY(strip->isVisible());
        QVERIFY(savePicture(main, QStringLiteral("frm_anaform_kapatildi")));
    }

private:
    // One row for every menu item that opens a screen; an item whose screen
    // is not part of the program yet is skipped.
    // Each function takes every eighth row: a screen opened through the menu
    // and looked over takes long on a busy machine.
    void walkRows(testing::TablePart part)
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("item");
        for (const core::MenuEntry &e : core::menuTable())
            if (e.action == core::MenuAction::Screen)
                if (part.takes())
                    QTest::newRow(qPrintable(walkName(e))) << e.group << e.item;
    }
    void walk()
    {
        QFETCH(int, group);
        QFETCH(int, item);
        const core::MenuEntry *entry = core::findMenuEntry(group, item);
        QVERIFY(entry);
        if (std::unique_ptr<QWidget> probe(core::createScreen(entry->screen)); !probe)
            QSKIP("not part of the program yet");

        testing::TestEnv env;
        Walk walk(env);
        Walk::markCheckedToday();
        core::frm_anaform *main = walk.start();
        QVERIFY(core::user().GirisBasarili);
        QCOMPARE(main->VerticalMenu1->itemButton(group, item)->text(), entry->caption);

        const qsizetype said = env.responder.messages.size();
        QWidget *screen = openThroughMenu(main, group, item);
        QVERIFY2(screen, "the menu item opens its screen");
        QCOMPARE(env.responder.messages.size(), said);
        QVERIFY(!main->isEnabled());
        checkScreen(screen, walkName(*entry));
        if (QTest::currentTestFailed())
            return;
        if (const ContentCheck check = contentChecks().value(entry->screen)) {
            check(screen, env);
            if (QTest::currentTestFailed())
                return;
        }
        leaveScreen(screen, main);
    }

private slots:
    PERSONEL_TABLE_PART(walk, 1, 8)
    PERSONEL_TABLE_PART(walk, 2, 8)
    PERSONEL_TABLE_PART(walk, 3, 8)
    PERSONEL_TABLE_PART(walk, 4, 8)
    PERSONEL_TABLE_PART(walk, 5, 8)
    PERSONEL_TABLE_PART(walk, 6, 8)
    PERSONEL_TABLE_PART(walk, 7, 8)
    PERSONEL_TABLE_PART(walk, 8, 8)

    // The timesheet on a month that uses every code, each with a description
    // as long as its table takes (50 letters, capitals, cut where the table
    // cuts them): every description shows whole, from its first letter, and
    // the codes show whole in their boxes.
    void timesheetDescriptionsShowWhole()
    {
        testing::TestEnv env;
        Walk walk(env);
        Walk::markCheckedToday();
        core::frm_anaform *main = walk.start();
        fillCodeTables();
        {
            core::Database sabit = core::openDatabase(core::dbSabit);
            sabit.execute("INSERT INTO KanunParametreleri (GecerlilikTarihi, sskTavan, gunlukCalismaSaati) "
                          "VALUES ('2024-01-01', 100000, 8)");
            sabit.execute("INSERT INTO IstenAyrilmaNedenleri VALUES (3, 'Belirsiz süreli iş sözleşmesinin işçi "
                          "tarafından feshi')");
            const QList<int> &codes = kKodlar;
            core::Database db = core::openDatabase(core::dbPersonel, 1);
            db.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_Ad, Per_Soyad, Per_IseIlkGirisTarihi, "
                       "Per_IstenCikisTarihi, Per_AyrilisNedeni, Per_UcretTipi, Per_HesaplamaTipi, Per_Ucret) "
                       "VALUES ('11111111110', 'ALİ', 'KAYA', '2020-01-01', '2024-03-31', '3', '1', 'B', 30000)");
            QStringList columns{"TCNO", "PUA_YIL", "PUA_AY", "PUA_NORMALGUN", "PUA_EKSIKGUN", "PUA_EKSIKGUNNEDENI"};
            QVariantList values{"11111111110", 2024, 3, 29, 1, 1};
            for (int i = 0; i < 6; ++i) {
                columns << QStringLiteral("PUA_EKGELIR%1").arg(i + 1) << QStringLiteral("PUA_EKGELIRTUTAR%1").arg(i + 1)
                        << QStringLiteral("PUA_EKGIDER%1").arg(i + 1) << QStringLiteral("PUA_EKGIDERTUTAR%1").arg(i + 1);
                values << codes[i] << 100 << codes[i] << 10;
            }
            db.execute("INSERT INTO PersonelPuantaj (" + columns.join(',') + ") VALUES ("
                           + QStringList(columns.size(), "?").join(',') + ")",
                       values);
        }
        const qsizetype said = env.responder.messages.size();
        auto *screen = qobject_cast<payroll::frm_puantaj *>(openThroughMenu(main, 2, 2));
        QVERIFY(screen);
        QCOMPARE(env.responder.messages.size(), said);
        checkScreen(screen, QStringLiteral("frm_puantaj_kodlar"));
        QStringList cut;
        for (int i = 0; i < 16; ++i) {
            for (const QLineEdit *box : {screen->txtG[size_t(i)], screen->txtAciklama[size_t(i)]}) {
                if (!box)
                    continue;
                QStyleOptionFrame opt;
                opt.initFrom(box);
                opt.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box);
                const int room = box->style()->subElementRect(QStyle::SE_LineEditContents, &opt, box).width() - 4;
                const int need = box->fontMetrics().horizontalAdvance(box->text());
                if (box->text().isEmpty() || need > room)
                    cut << QStringLiteral("%1 \"%2\" (needs %3 px, has %4)")
                               .arg(box->objectName(), box->text())
                               .arg(need)
                               .arg(room);
            }
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
        leaveScreen(screen, main);
    }

    // The timesheet's pick list of each group, on a month being entered:
    // every line shows whole, code and description, on one line.
    void timesheetPickListsShowWhole()
    {
        testing::TestEnv env;
        Walk walk(env);
        Walk::markCheckedToday();
        core::frm_anaform *main = walk.start();
        fillCodeTables();
        {
            core::Database sabit = core::openDatabase(core::dbSabit);
            sabit.execute("INSERT INTO KanunParametreleri (GecerlilikTarihi, sskTavan, gunlukCalismaSaati) "
                          "VALUES ('2024-01-01', 100000, 8)");
            core::Database db = core::openDatabase(core::dbPersonel, 1);
            db.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_Ad, Per_Soyad, Per_IseIlkGirisTarihi, "
                       "Per_UcretTipi, Per_HesaplamaTipi, Per_Ucret) "
                       "VALUES ('11111111110', 'ALİ', 'KAYA', '2020-01-01', '1', 'B', 30000)");
        }
        auto *screen = qobject_cast<payroll::frm_puantaj *>(openThroughMenu(main, 2, 2));
        QVERIFY(screen);
        screen->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(screen));
        for (const auto &[box, name, lines] : {std::tuple{0, "gelir", 6}, std::tuple{6, "gider", 6},
                                               std::tuple{15, "eksik_gun", 1}}) {
            screen->txtG[size_t(box)]->setFocus(Qt::OtherFocusReason);
            QTRY_VERIFY(screen->XPFrm->isVisible());
            QCOMPARE(screen->lstBox->count(), lines);
            checkScreen(screen, QStringLiteral("frm_puantaj_kod_listesi_%1").arg(QLatin1String(name)));
            const QStringList cut = linesCut(screen->lstBox);
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
            QTest::mouseClick(screen->XPButton1, Qt::LeftButton); // İptal
            QVERIFY(!screen->XPFrm->isVisible());
        }
        leaveScreen(screen, main);
    }

    // "Diğer Parametreler" with every code table holding descriptions of 50
    // capitals: each list shows every description whole, on one line. A
    // reason of leaving as long as its table takes (140 letters) wraps whole
    // over its row.
    void codeTablesShowWhole()
    {
        testing::TestEnv env;
        Walk walk(env);
        Walk::markCheckedToday();
        core::frm_anaform *main = walk.start();
        fillCodeTables();
        const QString uzun = QStringLiteral("İŞVEREN TARAFINDAN HAKLI NEDENLE DERHAL FESİH, İŞÇİNİN AHLAK VE İYİ NİYET "
                                            "KURALLARINA AYKIRI DAVRANIŞI NEDENİYLE SÖZLEŞMENİN SONA ERDİRİLMES");
        QCOMPARE(uzun.size(), 140);
        {
            core::Database sabit = core::openDatabase(core::dbSabit);
            sabit.execute("INSERT INTO IstenAyrilmaNedenleri VALUES (3, ?)", {kIstenAyrilma});
            sabit.execute("INSERT INTO IstenAyrilmaNedenleri VALUES (4, ?)", {uzun});
        }
        auto *screen = qobject_cast<parameters::frm_parametreler *>(openThroughMenu(main, 1, 4));
        QVERIFY(screen);
        QStringList cut;
        for (int tab = 0; tab < 2; ++tab) {
            screen->SSTab1->setCurrentIndex(tab);
            checkScreen(screen, QStringLiteral("frm_parametreler_kodlar_%1").arg(tab + 1));
            for (int list = 2 * tab; list < 2 * tab + 2; ++list) {
                platform::grid::Grid *grid = screen->sprParametre[size_t(list)];
                const bool ayrilma = list == 2;
                QCOMPARE(grid->MaxRows(), list < 2 ? 6 : ayrilma ? 2 : 1);
                if (ayrilma)
                    grid->setMaxRows(1); // the long reason is looked at below
                for (int col = 1; col <= grid->MaxCols(); ++col)
                    cut << cellsCut(grid, col);
            }
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));

        screen->SpreadDoldur();
        const platform::grid::Grid *ayrilma = screen->sprParametre[2];
        QCOMPARE(ayrilma->GetText(2, 2), uzun);
        const int margin = 2 * (ayrilma->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, ayrilma) + 1);
        const QRect need = ayrilma->fontMetrics().boundingRect(QRect(0, 0, ayrilma->columnWidth(1) - margin, 10000),
                                                               Qt::TextWordWrap, uzun);
        QVERIFY2(need.height() > ayrilma->fontMetrics().height(), "the long reason takes several lines");
        QVERIFY2(ayrilma->rowHeight(1) >= need.height(),
                 qPrintable(QStringLiteral("needs %1 px, has %2").arg(need.height()).arg(ayrilma->rowHeight(1))));
        screen->SSTab1->setCurrentIndex(1);
        QVERIFY(savePicture(screen, QStringLiteral("frm_parametreler_kodlar_uzun")));
        leaveScreen(screen, main);
    }

    // A new user on a new installation: the institution is made on the
    // choice screen, and the firm screen opens by itself.
    void firstSetUpOpensTheFirmScreenOnTheDisplay()
    {
        testing::TestEnv env;
        Walk walk(env);
        core::frm_anaform *main = walk.start();
        QCOMPARE(walk.modals, QStringList({"frm_kullaniciGirisi", "frm_kurumSec"}));
        QVERIFY(walk.pictures.value(QStringLiteral("frm_kurumSec_yeni")));
        QCOMPARE(env.responder.last().text,
                 QStringLiteral("Kurumunuza ait tanım bilgilerini girmeniz için yönlendirileceksiniz."));
        QWidget *screen = core::AcikForm();
        QVERIFY(screen);
        QCOMPARE(screen->objectName(), QStringLiteral("frm_sabitler"));
        checkScreen(screen, QStringLiteral("frm_sabitler_ilk"));
        if (QTest::currentTestFailed())
            return;
        for (const QString &caption : {QStringLiteral("SİL"), QStringLiteral("Kaydet")})
            QVERIFY2(buttonOf(screen, caption), qPrintable(caption));
        leaveScreen(screen, main);
    }

    // Tab goes through the firm screen's boxes in the order they are laid
    // out, and Shift+Tab goes back the same way.
    void firmScreenTabOrderFollowsTheLayout()
    {
        testing::TestEnv env;
        Walk walk(env);
        Walk::markCheckedToday();
        core::frm_anaform *main = walk.start();
        QWidget *screen = openThroughMenu(main, 1, 1);
        QVERIFY(screen);
        auto *firm = qobject_cast<parameters::frm_sabitler *>(screen);
        QVERIFY(firm);
        firm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(firm));

        QStringList laidOut;
        for (int i : {2, 3, 0, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 36})
            laidOut << firm->txt[i]->objectName();

        // The boxes met on the way round, each once, from the first.
        auto walkBoxes = [firm](Qt::Key key, Qt::KeyboardModifiers modifiers) {
            QStringList met;
            firm->txt[2]->setFocus(Qt::OtherFocusReason);
            for (int step = 0; step < 200; ++step) {
                QWidget *focus = QApplication::focusWidget();
                if (!focus || !firm->isAncestorOf(focus))
                    break;
                if (auto *box = qobject_cast<QLineEdit *>(focus)) {
                    if (!met.isEmpty() && box->objectName() == met.first())
                        break;
                    met << box->objectName();
                }
                QTest::keyClick(focus, key, modifiers);
            }
            return met;
        };
        QCOMPARE(walkBoxes(Qt::Key_Tab, Qt::NoModifier), laidOut);
        QStringList back(laidOut.rbegin(), laidOut.rend());
        back.prepend(back.takeLast());
        QCOMPARE(walkBoxes(Qt::Key_Backtab, Qt::ShiftModifier), back);
    }
};

PERSONEL_TEST(TestWalk);
#include "tst_walk.moc"

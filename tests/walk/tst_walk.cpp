// Walks the program as a user does on a display of 1366 x 768: logs in,
// chooses an institution and opens every screen of the menu through its
// item. Each screen must lie on the display with every control reachable and
// readable, show what it loads, and give the main window back on "Çıkış".
// A picture of each screen is left in a folder of the system's temporary
// folder that the test names at its start.
#include "cell_box_keys.h"
#include "drop_text.h"
#include "layout_faults.h"
#include "length_limits.h"
#include "real_message_box.h"
#include "testenv.h"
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

namespace {

const QRect kScreenArea(0, 0, 1366, 768);

// The offscreen platform gets a display of that size; set before the
// application starts.
const bool kScreenConfigured = [] {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" PERSONEL_WALK_SCREEN_CONFIG);
    return true;
}();

const QString kToday = QStringLiteral("15.03.2024");
const QString kInstitution = QStringLiteral("Deneme Ltd");

// Where the pictures go: PERSONEL_SCREENS_DIR, else a new folder of the
// system's temporary folder, kept after the run (the start names it).
QString picturesDir()
{
    static const QString dir = [] {
        const QString env = qEnvironmentVariable("PERSONEL_SCREENS_DIR");
        if (!env.isEmpty())
            return env;
        QTemporaryDir made(QDir::tempPath() + QStringLiteral("/personel-screens-XXXXXX"));
        made.setAutoRemove(false);
        return made.path();
    }();
    return dir;
}

// Leaves a picture of the window as the user sees it.
bool savePicture(QWidget *window, const QString &name)
{
    QDir().mkpath(picturesDir());
    return window->grab().save(picturesDir() + QLatin1Char('/') + name + QStringLiteral(".png"));
}

QString faultText(const QString &what, const QStringList &faults)
{
    return what + QStringLiteral(":\n  ") + faults.join(QStringLiteral("\n  "));
}

// The screen's visible button with that caption, or nullptr.
QPushButton *buttonOf(QWidget *screen, const QString &caption)
{
    const QList<QPushButton *> buttons = screen->findChildren<QPushButton *>();
    for (QPushButton *b : buttons)
        if (b->isVisible() && b->text() == caption)
            return b;
    return nullptr;
}

// An option is clicked on its round mark, as a wide option takes no click
// beyond its caption.
void clickOption(QRadioButton *option)
{
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(option->height() / 2, option->height() / 2));
}

// The picture and row name of a menu item: its screen, and the value the
// item hands over when two items open the same screen.
QString walkName(const core::MenuEntry &e)
{
    return e.strValue.isEmpty() ? e.screen : e.screen + QLatin1Char('_') + e.strValue;
}

// A new installation on a machine without internet: the program folder with
// the database templates, today fixed.
struct Walk {
    explicit Walk(testing::TestEnv &env) : env(env)
    {
        core::resetStartupValues();
        core::resetDataValues();
        core::resetUserValues();
        core::startup().AppDir = env.appDir();
        env.installTemplates();
        env.setEnv("PERSONEL_TODAY", kToday);
        // No government page is reached: the e-declaration's address is off.
        core::Setting(QString::fromLatin1(core::kWebSection), QString::fromLatin1(core::kWebEBildirgeKey));
        core::IniOkuYaz(QStringLiteral("YAZ"), core::PersonelIniPath(), QString::fromLatin1(core::kWebSection),
                        QString::fromLatin1(core::kWebEBildirgeKey), QString());
        answerModals();
    }
    ~Walk()
    {
        if (QWidget *child = core::AcikForm())
            delete child;
        core::AcikForm() = nullptr;
        core::destroyMainWindow();
        core::resetUserValues();
        core::resetDataValues();
        core::resetStartupValues();
    }

    // The daily check has run today, so no first set-up follows the login.
    static void markCheckedToday()
    {
        core::IniOkuYaz(QStringLiteral("YAZ"), core::KurumIniPath(), QStringLiteral("vKONTROL"), QStringLiteral("BUGUN"), kToday);
    }

    // Shows the main window; its first activation runs the login and the
    // institution choice, answered below.
    core::frm_anaform *start()
    {
        core::showMainWindow();
        core::frm_anaform *main = core::anaform();
        main->Form_Activate();
        return main;
    }

    // The login and institution screens are shown and used as a user does:
    // the support account logs in; a new institution is made when the list
    // has none, then chosen. Their faults and pictures are kept.
    void answerModals()
    {
        env.responder.onModal = [this](QWidget *w) {
            modals.append(w->objectName());
            w->show();
            settle(w);
            if (auto *login = qobject_cast<core::frm_kullaniciGirisi *>(w)) {
                look(login, login->objectName());
                QTest::keyClicks(login->XPText1[0], QStringLiteral("KORVAN"));
                QTest::keyClicks(login->XPText1[1], QStringLiteral("qop"));
                QTest::mouseClick(login->XPButton1, Qt::LeftButton);
            } else if (auto *kurum = qobject_cast<core::frm_kurumSec *>(w)) {
                if (!kurum->frm2->isVisible() && kurum->spRX->MaxRows() == 0)
                    clickOption(kurum->XPOption1[1]);
                settle(kurum);
                if (kurum->frm2->isVisible()) {
                    look(kurum, QStringLiteral("frm_kurumSec_yeni"));
                    QTest::keyClicks(kurum->xpKurum, kInstitution);
                    QTest::mouseClick(kurum->XPButton1, Qt::LeftButton);
                    settle(kurum);
                }
                look(kurum, kurum->objectName());
                QTest::mouseClick(kurum->btn_Sec, Qt::LeftButton);
            }
            w->hide();
            return 0;
        };
    }

    // Lets the window lay itself out, as the event loop would while the user
    // looks at it.
    static void settle(QWidget *window)
    {
        if (QTest::qWaitForWindowExposed(window))
            QCoreApplication::processEvents();
    }

    void look(QWidget *window, const QString &name)
    {
        faults[name] = walk::layoutFaults(window, kScreenArea) + testing::lengthLimitFaults(window);
        pictures[name] = savePicture(window, name);
    }

    testing::TestEnv &env;
    QStringList modals;
    QHash<QString, QStringList> faults;
    QHash<QString, bool> pictures;
};

// Opens the menu item as a user does: its group's header, then the item.
QWidget *openThroughMenu(core::frm_anaform *main, int group, int item)
{
    QTest::mouseClick(main->VerticalMenu1->groupButton(group), Qt::LeftButton);
    Walk::settle(main);
    QPushButton *button = main->VerticalMenu1->itemButton(group, item);
    if (!button || !button->isVisible())
        return nullptr;
    QTest::mouseClick(button, Qt::LeftButton);
    return core::AcikForm();
}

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

// Shows the page of every tab and stack the widget lies on.
void bringForward(QWidget *w)
{
    for (QWidget *child = w, *p = w->parentWidget(); p; child = p, p = p->parentWidget())
        if (auto *stack = qobject_cast<QStackedWidget *>(p))
            stack->setCurrentWidget(child);
}

// What a screen needs before its boxes take entries: a new card, the
// sick-visit paper's panel.
void prepareEntry(QWidget *screen)
{
    for (const char *button : {"BtnYeni", "cmdVizite"})
        if (auto *b = screen->findChild<QPushButton *>(QLatin1String(button)))
            b->click();
    screen->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(screen));
}

// Opens the menu item's screen as the menu does, or nullptr.
QWidget *openAsItOpens(Walk &walk, int group, int item)
{
    Walk::markCheckedToday();
    return openThroughMenu(walk.start(), group, item);
}

// Opens the menu item's screen ready for entries, or nullptr.
QWidget *openForEntry(Walk &walk, int group, int item)
{
    QWidget *screen = openAsItOpens(walk, group, item);
    if (screen)
        prepareEntry(screen);
    return screen;
}

// Gives a grid's cell 1,1 the focus with its editor open, as a key or F2 does.
QLineEdit *openCellEditor(platform::grid::Grid *grid)
{
    grid->setFocus(Qt::OtherFocusReason);
    grid->SetActiveCell(1, 1);
    if (!qobject_cast<QLineEdit *>(QApplication::focusWidget()))
        QTest::keyClick(grid, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    return editor && grid->isAncestorOf(editor) ? editor : nullptr;
}

// Types `typed` over a cell's text in its editor as the clerk does and
// confirms with Enter; a message box the entry shows is left to the caller's
// closer. Returns when the entry is over.
void typeIntoCell(platform::grid::Grid *grid, const QString &typed)
{
    QLineEdit *editor = openCellEditor(grid);
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, typed);
    QCOMPARE(editor->text(), typed);
    const QPointer<QLineEdit> open(editor);
    testing::inEventLoop([&] { QTest::keyClick(editor, Qt::Key_Return); });
    QTRY_VERIFY(!open || !open->isVisible()); // the entry is over
}

// Typed and pasted into every box that filters what is typed.
const QString kMixedEntry = QStringLiteral("1x%2,3.4-5/6a");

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

    // One row for every menu item that opens a screen; an item whose screen
    // is not part of the program yet is skipped.
    void walk_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("item");
        for (const core::MenuEntry &e : core::menuTable())
            if (e.action == core::MenuAction::Screen)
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

    // Text pasted into a box that filters what is typed goes in as the same
    // characters typed one by one do: text boxes and the editors of number
    // and date cells, on every screen that has them. (An identity-number box
    // refuses a paste holding anything but a number: its own tests.)
    void pastedAsTyped_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("box");
        auto rows = [](int group, int item, const QStringList &boxes) {
            const QString screen = core::findMenuEntry(group, item)->screen;
            for (const QString &box : boxes)
                QTest::addRow("%s %s", qPrintable(screen), qPrintable(box)) << group << item << box;
        };
        rows(1, 1, {"txt_0", "txt_10", "txt_11", "txt_12", "txt_17", "txt_18", "txt_19", "txt_20", "txt_21", "txt_22",
                    "txt_23", "txt_36", "spRX_0", "spRX_6"});
        rows(1, 3, {"sprTarihler", "sprDoubleS_0", "sprSingleS_0"});
        rows(1, 4, {"txtParametre_0", "txtParametre_2", "txtParametre_4", "txtParametre_6"});
        rows(2, 1, {"txt_1", "txt_9", "mTxt_0", "mTxt_1", "pTarih_0", "pTarih_5"});
        rows(2, 4, {"sprDoubleS", "sprDoubleSS"});
        rows(3, 2, {"pTarih"});
    }
    void pastedAsTyped()
    {
        QFETCH(int, group);
        QFETCH(int, item);
        QFETCH(QString, box);
        testing::TestEnv env;
        Walk walk(env);
        QWidget *screen = openForEntry(walk, group, item);
        QVERIFY(screen);
        QWidget *target = screen->findChild<QWidget *>(box);
        QVERIFY2(target, qPrintable(box));
        bringForward(target);
        QVERIFY2(target->isVisible() && target->isEnabled(), qPrintable(box));

        QLineEdit *edit = qobject_cast<QLineEdit *>(target);
        auto *grid = qobject_cast<platform::grid::Grid *>(target);
        if (grid)
            edit = openCellEditor(grid);
        QVERIFY2(edit && !edit->isReadOnly(), qPrintable(box));
        edit->setFocus(Qt::OtherFocusReason);
        edit->clear();
        QTest::keyClicks(edit, kMixedEntry);
        const QString typed = edit->text();
        QVERIFY2(typed != kMixedEntry, "the box filters what is typed");
        edit->clear();
        QGuiApplication::clipboard()->setText(kMixedEntry);
        QTest::keySequence(edit, QKeySequence::Paste);
        QCOMPARE(edit->text(), typed);
        if (grid)
            QTest::keyClick(edit, Qt::Key_Escape);
    }

    // Control characters, direction overrides and format characters that
    // show nothing pasted or dropped into a name or address box are dropped,
    // as typing them puts nothing in; a line break between two words is one
    // blank.
    void controlCharactersPastedAreDropped_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("box");
        auto rows = [](int group, int item, const QStringList &boxes) {
            const QString screen = core::findMenuEntry(group, item)->screen;
            for (const QString &box : boxes)
                QTest::addRow("%s %s", qPrintable(screen), qPrintable(box)) << group << item << box;
        };
        rows(1, 1, {"txt_2", "txt_3", "txt_8"});
        rows(2, 1, {"txt_2", "txt_3", "txt_8"});
    }
    void controlCharactersPastedAreDropped()
    {
        QFETCH(int, group);
        QFETCH(int, item);
        QFETCH(QString, box);
        const QString pasted =
            QStringLiteral("Ali\u001B[31m Ve\u200Bli\u0000\u0007\r\n\u202EKa\u00ADya\u2066\u200D\u2069\t\u0085\uFEFF");
        const QString kept = QStringLiteral("Ali[31m Veli Kaya");
        testing::TestEnv env;
        Walk walk(env);
        QWidget *screen = openForEntry(walk, group, item);
        QVERIFY(screen);
        auto *edit = screen->findChild<QLineEdit *>(box);
        QVERIFY2(edit, qPrintable(box));
        bringForward(edit);
        QVERIFY2(edit->isVisible() && edit->isEnabled() && !edit->isReadOnly(), qPrintable(box));
        edit->setFocus(Qt::OtherFocusReason);
        edit->clear();
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keySequence(edit, QKeySequence::Paste);
        QCOMPARE(edit->text(), kept);

        edit->clear();
        testing::dropText(edit, pasted);
        QCOMPARE(edit->text(), kept);
    }

    // An invalid date typed over a date and entered is refused with the date
    // message, and the box gets back the date it had; every date box.
    void invalidDateRefused_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        auto row = [](int group, int item, const QString &box, const QString &typed) {
            const QString screen = core::findMenuEntry(group, item)->screen;
            QTest::addRow("%s %s %s", qPrintable(screen), qPrintable(box), qPrintable(typed))
                << group << item << box << typed;
        };
        for (int i = 0; i < 6; ++i)
            row(2, 1, QStringLiteral("pTarih_%1").arg(i), i == 0 ? "32.01.2016" : "29.02.2015");
        row(2, 1, "pTarih_5", "1.1.2016");
        row(3, 2, "pTarih", "31.02.2016");
        row(3, 2, "pTarih", "01.13.2016");
        row(1, 3, "sprTarihler", "31.04.2016");
    }
    void invalidDateRefused()
    {
        QFETCH(int, group);
        QFETCH(int, item);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        testing::TestEnv env;
        Walk walk(env);
        QWidget *screen = openForEntry(walk, group, item);
        QVERIFY(screen);
        auto *grid = screen->findChild<platform::grid::Grid *>(box);
        QVERIFY2(grid, qPrintable(box));
        const QString before = QStringLiteral("01.01.2016");
        grid->SetText(1, 1, before);

        testing::RealMessageBoxes real;
        testing::MessageBoxCloser closer(Qt::Key_Return);
        typeIntoCell(grid, typed);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(closer.texts, QStringList{QStringLiteral("Lütfen geçerli bir tarih giriniz.")});
        QVERIFY(!closer.stuck);
        QCOMPARE(grid->GetText(1, 1), before);
    }

    // A number typed beyond what its box takes and entered is refused with a
    // message naming the box and its range, and the box keeps its value;
    // the largest value the box takes is taken.
    void numberBeyondRangeRefused_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: taken
        QTest::addColumn<QString>("shown");   // in the box afterwards
        auto row = [](int group, int item, const QString &box, const QString &typed, const QString &message,
                      const QString &shown) {
            const QString screen = core::findMenuEntry(group, item)->screen;
            QTest::addRow("%s %s %s", qPrintable(screen), qPrintable(box), qPrintable(typed))
                << group << item << box << typed << message << shown;
        };
        auto refused = [](const QString &caption, const QString &typed, const QString &range) {
            return QStringLiteral("\"%1\" kutusuna yazılan \"%2\" değeri alınmadı: bu kutuya %3 arasında bir değer "
                                  "girilebilir. Kutu önceki değerini korudu.")
                .arg(caption, typed, range);
        };
        const QString amounts = QStringLiteral("0,00 ile 99.999.999,99");
        const QString rates = QStringLiteral("0,00 ile 100,00");
        const QString kept = QStringLiteral("5,00");
        row(1, 3, "sprSingleS_0", "150", refused("İşsizlik Sigortası (İşveren %)", "150", rates), kept);
        row(1, 3, "sprSingleS_4", "100,01", refused("Damga Vergisi (BİNDE)", "100,01", rates), kept);
        row(1, 3, "sprSingleS_1", "100", QString(), "100,00");
        row(1, 3, "sprDoubleS_9", "100000000", refused("Sakatlık İndirimi 2-", "100000000", amounts), kept);
        row(1, 3, "sprDoubleS_12", "999.999.999", refused("AGİ ile telafi sınırı", "999.999.999", amounts), kept);
        row(2, 4, "sprDoubleS", "999.999.999", refused("Yeni ÜCRET", "999.999.999", amounts), kept);
        row(2, 4, "sprDoubleSS", "1,2,3", refused("Yeni ÜCRET", "1,2,3", amounts), kept);
        row(2, 4, "sprDoubleSS", "99999999,99", QString(), "99999999,99");
    }
    void numberBeyondRangeRefused()
    {
        QFETCH(int, group);
        QFETCH(int, item);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        testing::TestEnv env;
        Walk walk(env);
        QWidget *screen = openForEntry(walk, group, item);
        QVERIFY(screen);
        auto *grid = screen->findChild<platform::grid::Grid *>(box);
        QVERIFY2(grid, qPrintable(box));
        bringForward(grid);
        grid->SetText(1, 1, QStringLiteral("5"));

        testing::RealMessageBoxes real;
        testing::MessageBoxCloser closer(Qt::Key_Return);
        typeIntoCell(grid, typed);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!closer.stuck);
        QCOMPARE(closer.texts, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(grid->GetText(1, 1), shown);
    }

    // Tab and Enter leave every one-cell box of every screen as it opens.
    void cellBoxKeys_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("key");
        for (const core::MenuEntry &e : core::menuTable())
            if (e.action == core::MenuAction::Screen)
                for (const auto &[name, key] : {std::pair{"Tab", Qt::Key_Tab}, std::pair{"Enter", Qt::Key_Return}})
                    QTest::newRow(qPrintable(walkName(e) + QLatin1String(", ") + QLatin1String(name)))
                        << e.group << e.item << int(key);
    }
    void cellBoxKeys()
    {
        QFETCH(int, group);
        QFETCH(int, item);
        QFETCH(int, key);
        const core::MenuEntry *entry = core::findMenuEntry(group, item);
        QVERIFY(entry);
        if (std::unique_ptr<QWidget> probe(core::createScreen(entry->screen)); !probe)
            QSKIP("not part of the program yet");
        testing::TestEnv env;
        Walk walk(env);
        QWidget *screen = openAsItOpens(walk, group, item);
        QVERIFY(screen);
        QVERIFY(QTest::qWaitForWindowActive(screen->window()));
        QCOMPARE(testing::cellBoxesKeyKeeps(screen, Qt::Key(key), env), QStringList());
    }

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

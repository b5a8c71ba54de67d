/*
 * The program's main window: a frameless, fixed-size window with a vertical menu on the left, a
 * news panel and the user and personnel labels on the right, and links and the institution name at
 * the bottom. showMainWindow gets the instance through anaform(), calls Form_Load and shows it.
 * Form_Load sets m_loaded, so later window activations post Form_Activate. The first activation
 * runs the login dialog, institution choice, daily version check and first set-up prompt. Every
 * activation, and every "KURUM SEÇ" click, may open the version notes, recounts personnel and
 * refreshes the labels. Menu clicks are looked up by group and item and either open a child screen
 * through openScreen or run one of the other menu actions.
 */
#include "core/screens/frm_anaform.h"

#include "core/ui/actions.h"
#include "core/ui/child_forms.h"
#include "core/ui/error_box.h"
#include "core/model/file_helpers.h"
#include "core/screens/frm_Korvan.h"
#include "core/screens/frm_Logo.h"
#include "core/screens/frm_kullaniciGirisi.h"
#include "core/model/database.h"
#include "core/model/ini_store.h"
#include "core/screens/institution_links.h"
#include "core/ui/keyboard.h"
#include "core/ui/page_view.h"
#include "core/model/login_state.h"
#include "core/screens/menu.h"
#include "core/model/remote_server.h"
#include "core/model/rights.h"
#include "core/model/settings.h"
#include "core/model/version_check.h"

#include "platform/fs/files.h"
#include "platform/net/http.h"
#include "platform/ui/messages.h"
#include "platform/ui/units.h"
#include "core/ui/data_access.h"
#include "core/screens/version_update.h"
#include "core/ui/shell.h"

#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <utility>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QVBoxLayout>

namespace core {

namespace ui = platform::ui;
namespace fs = platform::fs;
using platform::ui::twips;

void ClickLabel::mousePressEvent(QMouseEvent *event)
{
    // The base handler runs first; the press is remembered only for the left button.
    QLabel::mousePressEvent(event);
    core::RunAction(this, [&] {
        if (event->button() == Qt::LeftButton)
            m_pressed = true;
    });
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    core::RunAction(this, [&] {
        if (event->button() != Qt::LeftButton)
            return;
        // The flag is cleared whatever happens next, so a later release without its own press does
        // not click.
        const bool pressed = std::exchange(m_pressed, false);
        // A release outside the label's rectangle cancels the click, so dragging off the label
        // does nothing.
        if (pressed && rect().contains(event->position().toPoint()))
            emit clicked();
    });
}

namespace {

ClickLabel *linkLabel(const QString &text, const QString &name, QWidget *parent)
{
    // Link labels are ClickLabels with a pointing-hand cursor; the caller connects their clicked
    // signal.
    auto *label = new ClickLabel(text, parent);
    label->setObjectName(name);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

QLabel *boldLabel(const QString &name, const QString &color, Qt::Alignment align, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(align);
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(color));
    return label;
}

// Callers treat an empty result as "no notes file to open".
QString notesFile() { return fs::findExisting(programFile(QStringLiteral("Versiyonda.html"))); }

} // namespace

frm_anaform::frm_anaform(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_anaform"));
    setWindowTitle(QStringLiteral("Mouse ile çift tıklayın"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // Sizes are given in twips and converted by twips().
    setFixedSize(twips(14520), twips(9090));
    platform::ui::setBackColor(this, 0x00CFB48D);
    setMainWindow(this);

    XPButton1 = new QPushButton(QStringLiteral("KURUM SEÇ"), this);
    XPButton1->setObjectName(QStringLiteral("XPButton1"));
    XPButton1->setStyleSheet(QStringLiteral("color: yellow; font-weight: bold;"));
    XPButton1->setFixedWidth(twips(2085));

    VerticalMenu1 = new VerticalMenu(this);
    VerticalMenu1->setObjectName(QStringLiteral("VerticalMenu1"));
    VerticalMenu1->setFixedSize(twips(2085), twips(8265) - 60);
    QList<QStringList> items;
    const QStringList groups = menuGroupCaptions();
    // Groups and items are numbered from 1. A group's captions run from item 1 up to the first
    // item number findMenuEntry does not find. For example, if items 1–5 exist and 6 does not, the
    // group gets five captions.
    for (int g = 1; g <= groups.size(); ++g) {
        QStringList captions;
        for (int i = 1; const MenuEntry *e = findMenuEntry(g, i); ++i)
            captions << e->caption;
        items << captions;
    }
    VerticalMenu1->setMenus(groups, items);
    VerticalMenu1->openGroup(kStartGroup);

    frmWeb = new QFrame(this);
    frmWeb->setObjectName(QStringLiteral("frmWeb"));
    // The news panel stays hidden until newsArrived finds a page with news in it.
    frmWeb->setFixedSize(twips(12225), twips(5310));
    frmWeb->setFrameShape(QFrame::Box);
    auto *webLayout = new QVBoxLayout(frmWeb);
    webLayout->setContentsMargins(2, 2, 2, 2);
    Command2 = new QPushButton(QStringLiteral("X"), frmWeb);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setStyleSheet(QStringLiteral("color: white; background: red; font-weight: bold;"));
    Command2->setFixedSize(24, 22);
    webLayout->addWidget(Command2, 0, Qt::AlignRight);
    frmWeb->hide();

    lblUser = boldLabel(QStringLiteral("lblUser"), QStringLiteral("darkred"), Qt::AlignRight, this);
    // The text stays empty until ShowMainLabels sets the personnel count.
    lblPersonel = linkLabel(QString(), QStringLiteral("lblPersonel"), this);
    lblPersonel->setAlignment(Qt::AlignRight);
    lblPersonel->setStyleSheet(QStringLiteral("color: darkred; font-weight: bold;"));
    lblPersonel->setMinimumWidth(twips(3000));
    lblPersonel->setMinimumHeight(16);

    cmdVersiyonNew = new QPushButton(QStringLiteral("Yeni Versiyonu İndir"), this);
    cmdVersiyonNew->setObjectName(QStringLiteral("cmdVersiyonNew"));
    // The button stays hidden until firstActivation decides whether to show it.
    cmdVersiyonNew->hide();

    Label1 = linkLabel(QStringLiteral("PROGRAM KULLANIM KİTAPÇIĞI"), QStringLiteral("Label1"), this);
    lblKurum = boldLabel(QStringLiteral("lblKurum"), QStringLiteral("dimgray"), Qt::AlignCenter, this);
    lblKORVAN = linkLabel(QStringLiteral("KORVAN VURIDAVURU Hakkında"), QStringLiteral("lblKORVAN"), this);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);

    // Left: button and menu; right: labels above the news panel; bottom:
    // links, institution and status bar.
    auto *left = new QVBoxLayout;
    left->addWidget(XPButton1);
    left->addWidget(VerticalMenu1, 1);
    auto *labels = new QVBoxLayout;
    labels->addWidget(lblUser);
    labels->addWidget(lblPersonel, 0, Qt::AlignRight);
    auto *right = new QVBoxLayout;
    right->addLayout(labels);
    right->addWidget(frmWeb, 0, Qt::AlignHCenter);
    right->addStretch(1);
    right->addWidget(cmdVersiyonNew, 0, Qt::AlignHCenter);
    auto *top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(right, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Label1);
    bottom->addWidget(lblKurum, 1);
    bottom->addWidget(lblKORVAN);
    auto *layout = new QVBoxLayout(this);
    // The bottom margin is zero so the status bar sits on the window's lower edge.
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    layout->addWidget(StatusBar1);

    core::connectAction(XPButton1, &QPushButton::clicked, this, &frm_anaform::XPButton1_Click);
    core::connectAction(VerticalMenu1, &VerticalMenu::MenuItemClick, this, &frm_anaform::VerticalMenu1_MenuItemClick);
    core::connectAction(Command2, &QPushButton::clicked, this, &frm_anaform::Command2_Click);
    core::connectAction(lblPersonel, &ClickLabel::clicked, this, &frm_anaform::lblPersonel_Click);
    core::connectAction(cmdVersiyonNew, &QPushButton::clicked, this, &frm_anaform::cmdVersiyonNew_Click);
    core::connectAction(Label1, &ClickLabel::clicked, this, &frm_anaform::Label1_Click);
    core::connectAction(lblKORVAN, &ClickLabel::clicked, this, &frm_anaform::lblKORVAN_Click);
}

bool frm_anaform::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    // The activation runs after the event, as modal screens open from it.
    RunAction(this, [&] {
        // m_loaded keeps activations that come before Form_Load from starting the login sequence.
        if (event->type() == QEvent::WindowActivate && m_loaded)
            postAction(this, &frm_anaform::Form_Activate);
    });
    return handled;
}

void frm_anaform::closeEvent(QCloseEvent *event)
{
    core::RunAction(this, [&] {
        // When the helper refuses the close, the base handler is not called.
        if (refuseWindowManagerClose(this, event))
            return;
        QWidget::closeEvent(event);
    });
}

void frm_anaform::Form_Load()
{
    m_loaded = true;
    // Armed here, so the first activation after loading runs firstActivation.
    m_firstActivation = true;
    logoStrip()->Form_Load();
    frmWeb->hide();
    // The request is asynchronous; Form_Load goes on at once and the panel appears later, if at
    // all.
    loadNews();
    ShowMainLabels();
}

void frm_anaform::loadNews()
{
    const QUrl page = MakerAddress(QStringLiteral("/haber/personel.asp"));
    // With no address configured or no internet connection, no request is made and the panel stays
    // hidden.
    if (page.isEmpty() || !InternetVar())
        return;
    platform::net::httpGetAsync(page, this, [this, page](const platform::net::HttpReply &reply) {
        // Failed replies are dropped, leaving the panel hidden.
        if (reply.ok())
            RunAction(this, [&] { newsArrived(reply.body, page); });
    });
}

bool pageHasNews(const QByteArray &html)
{
    // Matches a tag starting with a letter that has an id attribute equal to atlm, quoted or not,
    // followed by a quote, space, slash or ">". For example, <div class="a" id="atlm"> matches,
    // while id=atlmx does not. Case is ignored.
    static const QRegularExpression newsElement(QStringLiteral("<[a-z][^>]*\\sid\\s*=\\s*[\"']?atlm(?=[\"'\\s/>])"),
                                                QRegularExpression::CaseInsensitiveOption);
    return newsElement.match(QString::fromUtf8(html)).hasMatch();
}

void frm_anaform::newsArrived(const QByteArray &html, const QUrl &url)
{
    // The panel shows only a page that carries the news element.
    const PageView &view = pageView();
    // The panel is also hidden when no page view is installed to display it.
    if (!pageHasNews(html) || !view.installed()) {
        frmWeb->hide();
        return;
    }
    // The view is made on the first news and reused for any later page.
    if (!WebBrowser1) {
        WebBrowser1 = view.make(frmWeb);
        WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
        static_cast<QVBoxLayout *>(frmWeb->layout())->addWidget(WebBrowser1, 1);
    }
    frmWeb->show();
    view.show(WebBrowser1, QString::fromUtf8(html), url);
}

// Re-entry guard: the modal dialogs opened by the first activation re-activate the window and post
// Form_Activate again, and that nested call returns at once.
void frm_anaform::Form_Activate()
{
    if (m_activating)
        return;
    m_activating = true;
    if (m_firstActivation)
        firstActivation();
    everyActivation();
    m_activating = false;
}

void frm_anaform::firstActivation()
{
    // Cleared before anything runs, so re-entry or a later activation never repeats the login.
    m_firstActivation = false;
    {
        // The scope destroys the login dialog before the institution choice starts.
        frm_kullaniciGirisi login(this);
        ui::runModal(&login);
    }
    if (user().GirisBasarili)
        runInstitutionSelection(this, QString());
    else
        ui::MsgBox(QStringLiteral("hata"), ui::vbOKOnly);
    cmdVersiyonNew->hide();
    // The first set-up prompt is reached only on a start where the daily version check has not run
    // yet that day.
    if (!VersionCheckedToday()) {
        DailyVersionCheck(this);
        if (!IlkKurulumKontrol()) {
            ui::MsgBox(QStringLiteral("Kurumunuza ait tanım bilgilerini girmeniz için yönlendirileceksiniz."),
                       ui::vbInformation, QStringLiteral("Dikkat"));
            openScreen(QStringLiteral("frm_sabitler"), QStringLiteral("2"), true, QStringLiteral("2"));
        }
    }
    // No button for a check that has no server to ask.
    cmdVersiyonNew->setVisible(!VersionMarkerIsNew() && VersionCheckPossible());
}

void frm_anaform::everyActivation()
{
    const QString version = VersionText();
    // The notes open when the institution ini has no "OK" mark for this version under beniOku.
    // m_notesShown stops them from opening again in this run when the mark could not be written.
    if (!m_notesShown
        && IniOkuYaz(QStringLiteral("OKU"), KurumIniPath(), QStringLiteral("beniOku"), version) != QLatin1String("OK")) {
        const QString notes = notesFile();
        if (!notes.isEmpty()) {
            ShellOpen(notes);
            // A mark that cannot be kept leaves them shown once this run;
            // the next start shows them again.
            m_notesShown = !Trap(QStringLiteral("IniOkuYaz"), [&] {
                IniOkuYaz(QStringLiteral("YAZ"), KurumIniPath(), QStringLiteral("beniOku"), version, QStringLiteral("OK"));
            });
        }
    }
    // The personnel count is refreshed before the labels that show it.
    countPersonnel();
    ShowMainLabels();
    SetDefaultCursor();
}

bool IlkKurulumKontrol()
{
    // A damaged database has been named at the choice; no screen can fill it.
    if (AktifKurumDataBozuk())
        return true;
    // Stays false when loading the name fails inside Trap, so a read error counts as "not filled".
    bool filled = false;
    Trap(QStringLiteral("IlkKurulumKontrol"), [&] { filled = !loadWorkplaceName().trimmed().isEmpty(); });
    return filled;
}

void frm_anaform::ShowMainLabels()
{
    const int no = core::data().AktifKurumNo;
    lblKurum->setText(QStringLiteral("Çalışılan Kurum : (%1) %2").arg(no).arg(institutionName(no)));
    lblUser->setText(user().KullaniciAdi);
    const int count = personnelCount();
    // A count of zero or less leaves the label blank.
    lblPersonel->setText(count <= 0 ? QString() : QStringLiteral("Kayıtlı Personel : %1").arg(count));
    const QString strip = institutionLabelText();
    // The logo strip's institution label is overwritten only when there is text for it.
    if (!strip.isEmpty())
        logoStrip()->lblKurum->setText(strip);
}

void frm_anaform::openScreen(const QString &name, const QString &rightsCode, bool atLeftEdge, const QString &silent,
                             const QString &strValue)
{
    QWidget *screen = createScreen(name);
    if (!screen) {
        BolumYok(name);
        return;
    }
    // The screen deletes itself when closed.
    screen->setAttribute(Qt::WA_DeleteOnClose);
    if (!strValue.isEmpty())
        screen->setProperty("Str", strValue);
    // OpenChildForm works on the screen held in AcikForm(). If that value is no longer this screen
    // afterwards, the screen was never shown and is deleted.
    AcikForm() = screen;
    OpenChildForm(rightsCode, atLeftEdge, silent);
    if (AcikForm() != screen)
        delete screen; // refused: never shown
}

void frm_anaform::VerticalMenu1_MenuItemClick(int group, int item)
{
    const MenuEntry *entry = findMenuEntry(group, item);
    // Clicks with no registered entry are ignored.
    if (!entry)
        return;
    // The previous message is cleared before the new action runs.
    StatusBar1->clearMessage();
    switch (entry->action) {
    case MenuAction::Screen:
        openScreen(entry->screen, entry->rightsCode, entry->atLeftEdge, QString(), entry->strValue);
        break;
    case MenuAction::Exit:
        ShowExitScreen(this);
        break;
    case MenuAction::VersionNotes:
        if (const QString notes = notesFile(); !notes.isEmpty())
            ShellOpen(notes);
        break;
    case MenuAction::VersionCheck:
        CheckForNewVersion(this);
        break;
    case MenuAction::RemoteSupport:
        StartRemoteSupport();
        break;
    }
}

void frm_anaform::XPButton1_Click()
{
    runInstitutionSelection(this, QStringLiteral("E"));
    // The labels and personnel count are refreshed for the institution just chosen.
    everyActivation();
}

void frm_anaform::Command2_Click() { frmWeb->hide(); }

// Does the same as clicking item 1 of menu group 2.
void frm_anaform::lblPersonel_Click() { VerticalMenu1_MenuItemClick(2, 1); }

void frm_anaform::cmdVersiyonNew_Click() { CheckForNewVersion(this); }

void frm_anaform::Label1_Click()
{
    const QUrl manual = MakerAddress(QStringLiteral("/Dosyalar/Personel.pdf"));
    // With no address configured, a message names the missing settings section and key.
    if (manual.isEmpty()) {
        ui::MsgBox(AddressNotSetText(kWebSection, kWebSiteKey), ui::vbExclamation, QStringLiteral("DİKKAT"));
        return;
    }
    ShellOpen(manual.toString());
}

void frm_anaform::lblKORVAN_Click()
{
    frm_Korvan about(this);
    ui::runModal(&about);
}

void StartRemoteSupport()
{
    // Code runs from the program's own folder, never from the data folder.
    const QString program = fs::findExisting(fs::join(fs::executableDir(), QStringLiteral("system/Alpemix")));
    // When the program is not found, its download address from the settings opens, or a message
    // names the missing setting.
    if (program.isEmpty()) {
        const QString download = Setting(QString::fromLatin1(kWebSection), QString::fromLatin1(kWebSupportKey));
        if (download.isEmpty())
            ui::MsgBox(AddressNotSetText(kWebSection, kWebSupportKey), ui::vbExclamation, QStringLiteral("DİKKAT"));
        else
            ShellOpen(download);
        return;
    }
    // The program starts detached, with its own folder as the working directory. On failure, the
    // message shows the error number and the program path.
    if (!QProcess::startDetached(program, {}, QFileInfo(program).absolutePath()))
        ui::MsgBox(QStringLiteral("Hata numarası : %1 %2").arg(platform::ErrFileNotFound).arg(QStringLiteral("Başlatılamadı: ") + program),
                   ui::vbOKOnly);
}

static QPointer<frm_anaform> &mainWindowPtr()
{
    // The QPointer becomes null when the window is deleted, so anaform() then builds a new one.
    static QPointer<frm_anaform> ptr;
    return ptr;
}

frm_anaform *anaform()
{
    if (!mainWindowPtr())
        mainWindowPtr() = new frm_anaform;
    return mainWindowPtr();
}

void showMainWindow()
{
    frm_anaform *main = anaform();
    main->Form_Load();
    main->show();
    main->raise();
    main->activateWindow();
}

void destroyMainWindow()
{
    // The logo strip is torn down before the main window.
    destroyLogoStrip();
    delete mainWindowPtr().data();
    mainWindowPtr() = nullptr;
}

} // namespace core

/*
 * A dialog that looks up a person's SSK registry number on the SSK website through a hidden
 * browser. On its first show it opens the query page, waits for it, then lists the person's
 * details (tcno, Adi, Soyadi, BabaAdi, DogumYili, IlkSoyad) in Label1 and enables the button. The
 * button types the identity number into the page and presses the query; three seconds later Timer1
 * reads the "sicilNo" input, emits sicilNoBulundu with it or reports that none was found, and
 * closes. Hiding the dialog stops the timer and cancels the page wait.
 */
#include "personnel/screens/frm_Ssk.h"

#include "core/model/settings.h"
#include "core/ui/actions.h"
#include "core/ui/keyboard.h"
#include "core/ui/screen_parts.h"
#include "core/ui/web_form.h"
#include "core/ui/web_page.h"
#include "platform/ui/messages.h"
#include "platform/ui/units.h"
#include "platform/web/browser.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace personnel {

namespace ui = platform::ui;
using platform::web::BrowserClosed;
using ui::twips;

namespace {

// Joined with the SGK registry site's key in the constructor to form SayfaAdresi.
const char kSayfaYolu[] = "/sicilsorgulama/hosgeldiniz.do";

} // namespace

frm_Ssk::frm_Ssk(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frm_Ssk"));
    setFixedSize(twips(8535), twips(2475));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::Monospace);
    f.setPointSizeF(9.75);
    Label1->setFont(f);
    QPalette p = Label1->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 128));
    Label1->setPalette(p);
    Label1->setFixedSize(twips(6465), twips(2130));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    command1 = core::makeButton(this, QStringLiteral("command1"), QStringLiteral("SSK Numarası Oku"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 6, 6, 6);
    row->addWidget(Label1);
    auto *right = new QVBoxLayout;
    right->addStretch();
    right->addWidget(command1);
    row->addLayout(right);

    // Out of the user's sight.
    VMBrowser1 = new platform::web::WebBrowser(this);
    VMBrowser1->setObjectName(QStringLiteral("VMBrowser1"));
    VMBrowser1->hide();
    Text1 = core::makeBox(this, QStringLiteral("Text1"), 100);
    Text1->hide();
    Command2 = core::makeButton(this, QStringLiteral("Command2"), QString());
    Command2->hide();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The gap between pressing the query and reading the answer; Timer1_Timer stops the timer at
    // once, so it reads only once per click.
    Timer1->setInterval(3000);

    SayfaAdresi = core::WebPageAddress(QString::fromUtf8(core::kWebSgkSicilKey), QString::fromUtf8(kSayfaYolu));
    web = new core::WebPage(VMBrowser1, core::WebSite(QString::fromUtf8(core::kWebSgkSicilKey)), this);

    core::connectAction(command1, &QPushButton::clicked, this, &frm_Ssk::command1_Click);
    // Command2 is hidden, so reading the number runs from here only when the button is clicked in
    // code.
    core::connectAction(Command2, &QPushButton::clicked, this, &frm_Ssk::SicilNoOku);
    core::connectAction(Timer1, &QTimer::timeout, this, &frm_Ssk::Timer1_Timer);
    core::connectAction(VMBrowser1, &platform::web::WebBrowser::downloadBegin, Label1,
            [this] { Label1->setText(QStringLiteral("Lütfen bekleyiniz....")); });
    // After the page's own completion test (connected first, in WebPage).
    core::connectAction(VMBrowser1, &platform::web::WebBrowser::documentComplete, Label1, [this] {
        Label1->setText(IlkAcilis ? QStringLiteral("SSK web sitesi ile ilk bağlantısı kuruluyor...")
                                  : QStringLiteral("SSK web sitesinden numara sorgusu yapılıyor....."));
    });
}

frm_Ssk::~frm_Ssk() = default;

void frm_Ssk::showEvent(QShowEvent *event)
{
    // Form_Load runs once. Form_Activate is posted rather than called, so the dialog appears
    // before the page wait starts.
    core::RunAction(this, [&] {
        if (!m_loaded)
            Form_Load();
        QDialog::showEvent(event);
        if (IlkAcilis)
            core::postAction(this, &frm_Ssk::Form_Activate);
    });
}

void frm_Ssk::hideEvent(QHideEvent *event)
{
    core::RunAction(this, [&] {
        Timer1->stop();
        web->iptal();
        QDialog::hideEvent(event);
    });
}

void frm_Ssk::Form_Load()
{
    m_loaded = true;
    IlkAcilis = true;
    core::CenterForm(this);
    setWindowTitle(QStringLiteral("SSK Numarası Okuma"));
    web->BeklemeIptal = false;
    // Stays disabled until Form_Activate has the page ready, so a query cannot be sent to a page
    // that has not loaded.
    command1->setEnabled(false);
    Timer1->stop();
}

QString frm_Ssk::bilgiler() const
{
    return QStringLiteral("TC NO     : ") + tcno + QStringLiteral("\r\nADI       : ") + Adi
        + QStringLiteral("\r\nSOYADI    : ") + Soyadi + QStringLiteral("\r\nBABA ADI  : ") + BabaAdi
        + QStringLiteral("\r\nDOĞUM YILI: ") + DogumYili + QStringLiteral("\r\nILK SOYADI: ") + IlkSoyad;
}

void frm_Ssk::Form_Activate()
{
    // m_aciliyor is never cleared here, so even after the browser closes mid-wait, a later show
    // returns at this line and does not retry.
    if (!IlkAcilis || m_aciliyor)
        return;
    m_aciliyor = true; // the page is awaited once, however often the screen is shown
    try {
        if (web->WebSayfasi_Ac(SayfaAdresi, SayfaAdresi))
            web->SayfaBekle(SayfaAdresi);
    } catch (const BrowserClosed &) {
        return; // the screen is gone
    }
    Text1->clear();
    // bilgiler() joins its lines with "\r\n" for the message box; the label gets plain "\n".
    Label1->setText(QString(bilgiler()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    command1->setEnabled(true);
    IlkAcilis = false;
}

void frm_Ssk::command1_Click()
{
    setWindowTitle(QStringLiteral("Lütfen bekleyiniz......"));
    try {
        core::FillWebElement(QStringLiteral("tcKimlikNo"), tcno, *VMBrowser1, 1);
        core::FillWebElement(QStringLiteral("Sorgula"), QString(), *VMBrowser1, 3);
    } catch (const BrowserClosed &) {
        return;
    } catch (const platform::Error &) {
        // A page that did not open has nothing to fill.
    }
    // The timer starts even when filling failed with platform::Error; the read then finds no
    // number and the "not found" message is shown.
    Timer1->start();
    command1->setEnabled(false);
}

void frm_Ssk::SicilNoOku()
{
    try {
        // Takes the first INPUT named "sicilNo". If none is found, or the browser raises
        // platform::Error, Text1 keeps whatever it held (Form_Activate clears it). BrowserClosed
        // is passed on to Timer1_Timer.
        for (const platform::web::Element &e : VMBrowser1->tags(QStringLiteral("INPUT"))) {
            if (e.Name() == u"sicilNo") {
                Text1->setText(e.Value());
                break;
            }
        }
    } catch (const BrowserClosed &) {
        throw;
    } catch (const platform::Error &) {
    }
}

void frm_Ssk::Timer1_Timer()
{
    // A timeout that arrives after the timer was stopped, for example by hideEvent, does nothing.
    if (!Timer1->isActive())
        return;
    Timer1->stop();
    try {
        SicilNoOku();
    } catch (const BrowserClosed &) {
        return;
    }
    // A number of only spaces counts as not found; a real number is emitted untrimmed.
    if (!Text1->text().trimmed().isEmpty())
        emit sicilNoBulundu(Text1->text());
    else
        ui::MsgBox(QStringLiteral("Girilen bilgiere ait bir SSK Sicil numarası bulunamadı. Lütfen bilgilerin "
                                  "doğruluğunu kontrol edin.\r\n")
                       + bilgiler(),
                   ui::vbCritical, QStringLiteral("!!! Dikkat !!!"));
    // Closes after either outcome; hideEvent then stops the timer and cancels the web page.
    close();
}

} // namespace personnel

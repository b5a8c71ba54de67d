/*
 * Checks a card's identity number, names and birth year on a public verification page that runs in
 * a hidden browser. On the first showing, Form_Load puts the opener's values into the visible
 * labels, and a posted Form_Activate opens the page once and shows its security picture. The user
 * types the picture's digits; command1_Click fills the page's fields, presses its verify button
 * and starts a three-second timer. Timer1_Timer reads the result table into hidden boxes, shows
 * the verdict from XPButton1_Click and closes the screen. A BrowserClosed exception ends any step
 * without a message, and hiding the screen stops the timer and cancels a wait in progress.
 */
#include "personnel/screens/frm_TcNo.h"

#include "core/model/settings.h"
#include "core/ui/actions.h"
#include "core/ui/keyboard.h"
#include "core/ui/screen_parts.h"
#include "core/ui/web_form.h"
#include "core/ui/web_page.h"
#include "platform/ui/messages.h"
#include "platform/ui/units.h"
#include "platform/web/browser.h"

#include <QHideEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

namespace personnel {

namespace ui = platform::ui;
using platform::web::BrowserClosed;
using ui::twips;

namespace {

// Joined with the address configured under core::kWebTcKimlikKey to make SayfaAdresi.
const char kSayfaYolu[] = "/Web/VerifyIdentityNumber.aspx";

// An empty name leaves the object name unset, as for the unnamed hint label below.
QLabel *maviEtiket(QWidget *parent, const QString &name, const QString &text = QString())
{
    auto *l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    l->setPalette(p);
    return l;
}

} // namespace

// Only builds and connects the widgets. The values to check are put into tcno, Adi, Soyadi and
// DogumYili by the opener and are first used in Form_Load.
frm_TcNo::frm_TcNo(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frm_TcNo"));
    setFixedSize(twips(5010), twips(2730));

    auto *frame = new QGroupBox(this);
    vBrowser2 = new QLabel(frame);
    vBrowser2->setObjectName(QStringLiteral("vBrowser2"));
    vBrowser2->setFixedSize(twips(2655), twips(1245));
    vBrowser2->setScaledContents(true);
    vBrowser2->setFrameShape(QFrame::StyledPanel);
    txtResim = core::makeBox(frame, QStringLiteral("txtResim"), 20);
    QFont kod(QStringLiteral("Tahoma"), 12);
    kod.setBold(true);
    txtResim->setFont(kod);
    txtResim->setAlignment(Qt::AlignCenter);
    auto *ipucu = maviEtiket(frame, QString(), QStringLiteral("Resimdeki rakamları girin"));
    command1 = core::makeButton(frame, QStringLiteral("command1"), QStringLiteral("Ad Soyad Doğrula"));
    auto *yan = new QVBoxLayout;
    yan->addWidget(txtResim);
    yan->addWidget(ipucu);
    yan->addWidget(command1);
    auto *ust = new QHBoxLayout(frame);
    ust->setContentsMargins(4, 4, 4, 4);
    ust->addWidget(vBrowser2);
    ust->addLayout(yan);

    auto *bilgi = new QGridLayout;
    const QStringList basliklar{QStringLiteral("Adı Soyadı"), QStringLiteral("TC No"), QStringLiteral("Doğum Yılı")};
    for (int i = 0; i < 3; ++i) {
        bilgi->addWidget(new QLabel(basliklar[i], this), i, 0);
        // Index 0 shows the name, 1 the number and 2 the birth year, the same order Form_Load
        // fills.
        LBLbilgi[size_t(i)] = maviEtiket(this, QStringLiteral("LBLbilgi_%1").arg(i));
        bilgi->addWidget(LBLbilgi[size_t(i)], i, 1);
    }
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(6, 6, 6, 6);
    page->setSpacing(2);
    page->addWidget(frame);
    page->addWidget(Label1);
    page->addLayout(bilgi);

    // Out of the user's sight: the page's browser, the result boxes and the
    // buttons that read and judge it.
    VMBrowser1 = new platform::web::WebBrowser(this);
    VMBrowser1->setObjectName(QStringLiteral("VMBrowser1"));
    VMBrowser1->hide();
    const QStringList kutular{QStringLiteral("Adı"), QStringLiteral("Soyadı"), QStringLiteral("Doğum Yılı")};
    for (int i = 0; i < 3; ++i) {
        // Box order is first name, surname, birth year, matching the first three rows that
        // SonucOku copies from the result table.
        txtBilgi[size_t(i)] = core::makeBox(this, QStringLiteral("txtBilgi_%1").arg(i), 100);
        txtBilgi[size_t(i)]->setToolTip(kutular[i]);
        txtBilgi[size_t(i)]->setReadOnly(true);
        ui::setBackColor(txtBilgi[size_t(i)], 0xC0FFFF);
        // XPButton1_Click trims this blank, so the box still counts as empty until SonucOku writes
        // a real value into it.
        txtBilgi[size_t(i)]->setText(QStringLiteral(" "));
        txtBilgi[size_t(i)]->hide();
    }
    Command2 = core::makeButton(this, QStringLiteral("Command2"), QStringLiteral("OKU"));
    Command2->hide();
    XPButton1 = core::makeButton(this, QStringLiteral("XPButton1"), QStringLiteral("Aktar"));
    XPButton1->hide();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Three seconds pass between pressing the page's verify button and reading its result.
    Timer1->setInterval(3000);

    SayfaAdresi = core::WebPageAddress(QString::fromUtf8(core::kWebTcKimlikKey), QString::fromUtf8(kSayfaYolu));
    // Shares VMBrowser1 with this screen, and its site is what sitedenMi compares picture
    // addresses against.
    web = new core::WebPage(VMBrowser1, core::WebSite(QString::fromUtf8(core::kWebTcKimlikKey)), this);

    core::connectAction(command1, &QPushButton::clicked, this, &frm_TcNo::command1_Click);
    core::connectAction(Command2, &QPushButton::clicked, this, &frm_TcNo::SonucOku);
    core::connectAction(XPButton1, &QPushButton::clicked, this, &frm_TcNo::XPButton1_Click);
    core::connectAction(Timer1, &QTimer::timeout, this, &frm_TcNo::Timer1_Timer);
    core::connectAction(VMBrowser1, &platform::web::WebBrowser::downloadBegin, Label1,
            [this] { Label1->setText(QStringLiteral("Yükleniyor...")); });
    core::connectAction(VMBrowser1, &platform::web::WebBrowser::documentComplete, Label1,
            [this] { Label1->setText(QStringLiteral("Yükleme Tamamlandı")); });
    core::installEnterAsTab(txtResim);
    for (QLineEdit *box : txtBilgi)
        core::installEnterAsTab(box);
}

frm_TcNo::~frm_TcNo() = default;

// m_loaded limits Form_Load to the first showing. Form_Activate is posted rather than called, so
// the page opens after the show event returns and the screen is already visible.
void frm_TcNo::showEvent(QShowEvent *event)
{
    core::RunAction(this, [&] {
        if (!m_loaded)
            Form_Load();
        QDialog::showEvent(event);
        // The page opens once the screen is on view.
        if (IlkAcilis)
            core::postAction(this, &frm_TcNo::Form_Activate);
    });
}

// Stopping the timer first means no verdict can fire after the screen is gone.
void frm_TcNo::hideEvent(QHideEvent *event)
{
    core::RunAction(this, [&] {
        // Closed: a wait in progress ends and the verdict timer stops.
        Timer1->stop();
        web->iptal();
        QDialog::hideEvent(event);
    });
}

// Resets IlkAcilis so the next Form_Activate may open the page. The labels are cleared before they
// are refilled from the opener's fields.
void frm_TcNo::Form_Load()
{
    m_loaded = true;
    IlkAcilis = true;
    for (QLabel *l : LBLbilgi)
        l->clear();
    core::CenterForm(this);
    web->BeklemeIptal = false;
    Timer1->stop();
    setWindowTitle(QStringLiteral("T.C. Kimlik Numarası Doğrulama"));
    // The name label shows the first name and surname joined by one space.
    LBLbilgi[0]->setText(Adi + u' ' + Soyadi);
    LBLbilgi[1]->setText(tcno);
    LBLbilgi[2]->setText(DogumYili);
}

// m_aciliyor is set and never cleared, so the page is opened at most once in the screen's life.
// IlkAcilis becomes false even when WebSayfasi_Ac returns false. After a BrowserClosed it stays
// true, but the m_aciliyor guard still blocks another try.
void frm_TcNo::Form_Activate()
{
    if (!IlkAcilis || m_aciliyor)
        return;
    m_aciliyor = true; // the page is awaited once, however often the screen is shown
    try {
        if (web->WebSayfasi_Ac(SayfaAdresi, SayfaAdresi)) {
            GuvenlikResmiGoster();
            web->SayfaBekle(SayfaAdresi);
        }
    } catch (const BrowserClosed &) {
        return; // the screen is gone
    }
    IlkAcilis = false;
}

// Reads the src of the mimgSecurityCode element and clears the old picture. A new one is shown
// only when that address belongs to the page's own site, and the image is taken from the browser's
// element. BrowserClosed is passed on so callers stop. Any other platform::Error leaves the
// picture empty.
void frm_TcNo::GuvenlikResmiGoster()
{
    GuvenlikResmiAdresi = core::GetWebElementSrc(*VMBrowser1, QStringLiteral("mimgSecurityCode"));
    vBrowser2->clear();
    // Only a picture of the page's own site is shown, taken from the page.
    if (!web->sitedenMi(GuvenlikResmiAdresi))
        return;
    try {
        const auto resim = VMBrowser1->item(QStringLiteral("mimgSecurityCode"));
        if (resim)
            vBrowser2->setPixmap(QPixmap::fromImage(resim->picture()));
    } catch (const BrowserClosed &) {
        throw;
    } catch (const platform::Error &) {
    }
}

// The title stays "Lütfen bekleyiniz...." until the screen closes. The picture is refreshed before
// the fields are filled.
void frm_TcNo::command1_Click()
{
    setWindowTitle(QStringLiteral("Lütfen bekleyiniz...."));
    try {
        GuvenlikResmiGoster();
        // The code as typed, leading zeros included; blanks do not count.
        QString kod = txtResim->text();
        // Every whitespace character is removed, so " 04 27 " is sent as "0427".
        kod.remove(QRegularExpression(QStringLiteral("\\s")));
        core::FillWebElement(QStringLiteral("mnbxSecurityCode"), kod, *VMBrowser1, 1);
        core::FillWebElement(QStringLiteral("ctlIdentityNumber"), tcno, *VMBrowser1, 1);
        core::FillWebElement(QStringLiteral("txtAd"), Adi, *VMBrowser1, 1);
        core::FillWebElement(QStringLiteral("txtSoyad"), Soyadi, *VMBrowser1, 1);
        core::FillWebElement(QStringLiteral("txtDogumYili"), DogumYili, *VMBrowser1, 1);
        // The verify button is pressed last, after all five fields hold their values.
        core::FillWebElement(QStringLiteral("ctlVerify"), QStringLiteral("T.C. Kimlik No Doğrula"), *VMBrowser1, 3);
    } catch (const BrowserClosed &) {
        return;
    } catch (const platform::Error &) {
        // A page that did not open has nothing to fill.
    }
    // The timer starts even after a platform::Error, so the read and the verdict still follow.
    Timer1->start();
}

// Takes the first TABLE whose ID is Table4. Column 1 of its rows 0 to 2, trimmed, goes into the
// three hidden boxes. When no such table is found, the boxes keep what they held.
void frm_TcNo::SonucOku()
{
    try {
        for (const platform::web::Element &t : VMBrowser1->tags(QStringLiteral("TABLE"))) {
            if (t.ID() != u"Table4")
                continue;
            for (int i = 0; i < 3; ++i)
                txtBilgi[size_t(i)]->setText(t.rows().value(i).value(1).trimmed());
            break;
        }
    } catch (const BrowserClosed &) {
        throw;
    } catch (const platform::Error &) {
    }
}

// The verdict depends only on whether the first box is non-blank. The surname and birth year that
// were read back are not compared with the card's values.
void frm_TcNo::XPButton1_Click()
{
    if (!txtBilgi[0]->text().trimmed().isEmpty())
        ui::MsgBox(QStringLiteral("Bu TC Kimlik Numarası girilen bilgilerle uyuşmaktadır."), ui::vbInformation,
                   QStringLiteral("KORVAN Vuridavuru"));
    else
        ui::MsgBox(QStringLiteral("Bu TC Kimlik Numarası girilen bilgilerle doğrulanamamıştır.\r\nLütfen kontrol ediniz."),
                   ui::vbCritical, QStringLiteral("DİKKAT !"));
}

// The isActive check ignores a timeout that arrives after the timer was stopped, for example by
// hideEvent. Stopping before the reads keeps events that run during them from starting this path a
// second time.
void frm_TcNo::Timer1_Timer()
{
    if (!Timer1->isActive())
        return;
    Timer1->stop(); // acts once; the reads below let events run
    try {
        SonucOku();
        // The picture is refreshed after the result is read and before the verdict. A
        // BrowserClosed in either step skips the verdict and the close.
        GuvenlikResmiGoster();
    } catch (const BrowserClosed &) {
        return;
    }
    XPButton1_Click();
    close();
}

} // namespace personnel

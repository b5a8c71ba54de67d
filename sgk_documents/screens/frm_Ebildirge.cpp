/*
 * Login screen for the e-declaration service: entry boxes on the left and the service's login page
 * in a browser on the right. On the first show, Form_Load reads the remembered values from
 * eBildirge.ini and opens the two passwords with the key. Form_Activate, posted after that show,
 * loads the login page once and puts the page's picture next to the code box. GİRİŞ first writes
 * the values back, with the passwords sealed, then types them and the code into the page and
 * presses its button. A BrowserClosed exception stops each step, because it means the screen is
 * gone.
 */
#include "sgk_documents/screens/frm_Ebildirge.h"

#include "core/model/ini_store.h"
#include "core/model/sealed_text.h"
#include "core/model/settings.h"
#include "core/ui/actions.h"
#include "core/ui/child_forms.h"
#include "core/ui/error_box.h"
#include "core/ui/screen_parts.h"
#include "core/ui/web_form.h"
#include "core/ui/web_page.h"
#include "platform/fs/files.h"
#include "platform/ui/messages.h"
#include "platform/web/browser.h"

#include <QCoreApplication>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace sgk_documents {

namespace ui = platform::ui;
using platform::web::BrowserClosed;

namespace {

// Added to the service's configured site address to form the login page's address.
const char kGirisYolu[] = "/WPEB/amp/loginldap";
// The one settings section that both Form_Load and degerleriYaz use.
const char kBolum[] = "eBildirge";
// The sealed form of 64 letters, Turkish ones included, stays within the
// 254 characters the settings reader gives back.
constexpr int kSifreUzunlugu = 64;

} // namespace

frm_Ebildirge::frm_Ebildirge(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::Tool)
{
    setObjectName(QStringLiteral("frm_Ebildirge"));
    setWindowTitle(QStringLiteral("e-Bildirge"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1000, 590); // within the area below the logo strip

    // The numbers cap what each box takes; both password boxes take kSifreUzunlugu.
    Text1 = core::makeBox(this, QStringLiteral("Text1"), 11);
    Text4 = core::makeBox(this, QStringLiteral("Text4"), 50);
    Text2 = core::makeBox(this, QStringLiteral("Text2"), kSifreUzunlugu);
    Text3 = core::makeBox(this, QStringLiteral("Text3"), kSifreUzunlugu);
    for (QLineEdit *sifre : {Text2, Text3})
        sifre->setEchoMode(QLineEdit::Password);
    txtCaptcha = core::makeBox(this, QStringLiteral("txtCaptcha"), 20);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setFixedSize(120, 40);
    Image1->setFrameShape(QFrame::StyledPanel);
    command1 = core::makeButton(this, QStringLiteral("command1"), QStringLiteral("GİRİŞ"));
    BtnExit = core::makeButton(this, QStringLiteral("BtnExit"), QStringLiteral("Çıkış"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Kullanıcı Adı"), Text1);
    form->addRow(QStringLiteral("Kontrol No"), Text4);
    form->addRow(QStringLiteral("Sistem Şifresi"), Text2);
    form->addRow(QStringLiteral("İşyeri Şifresi"), Text3);
    auto *kod = new QHBoxLayout;
    kod->addWidget(txtCaptcha);
    kod->addWidget(Image1);
    form->addRow(QString(), kod);
    auto *sol = new QVBoxLayout;
    sol->addLayout(form);
    sol->addWidget(command1);
    sol->addStretch();
    sol->addWidget(BtnExit);

    // The browser gets stretch 1, so it takes all the width the left column does not need.
    VMBrowser1 = new platform::web::WebBrowser(this);
    VMBrowser1->setObjectName(QStringLiteral("VMBrowser1"));
    auto *page = new QHBoxLayout(this);
    page->setContentsMargins(6, 6, 6, 6);
    page->addLayout(sol);
    page->addWidget(VMBrowser1, 1);

    // Status text, below the screen's visible area.
    Label1 = new QLabel(QStringLiteral(" ..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->hide();

    // The address is worked out once, when the screen is built; Form_Activate refuses to load when
    // it is empty.
    GirisAdresi = core::WebPageAddress(QString::fromUtf8(core::kWebEBildirgeKey), QString::fromUtf8(kGirisYolu));
    web = new core::WebPage(VMBrowser1, core::WebSite(QString::fromUtf8(core::kWebEBildirgeKey)), this);
    web->karsilastirma = Qt::CaseSensitive;

    core::connectAction(command1, &QPushButton::clicked, this, &frm_Ebildirge::command1_Click);
    core::connectAction(BtnExit, &QPushButton::clicked, this, &frm_Ebildirge::BtnExit_Click);
    // Both connections are made with Label1 as the context object, so they end when the label
    // goes.
    core::connectAction(VMBrowser1, &platform::web::WebBrowser::downloadBegin, Label1,
            [this] { Label1->setText(QStringLiteral("Yükleniyor...")); });
    core::connectAction(VMBrowser1, &platform::web::WebBrowser::documentComplete, Label1,
            [this] { Label1->setText(QStringLiteral("Yükleme Tamamlandı")); });
}

frm_Ebildirge::~frm_Ebildirge() = default;

QString frm_Ebildirge::iniPath()
{
    return platform::fs::resolve(platform::fs::join(platform::fs::programDir(), QStringLiteral("eBildirge.ini")));
}

void frm_Ebildirge::showEvent(QShowEvent *event)
{
    // Form_Load runs only on the first show. Form_Activate is posted rather than called, so the
    // window is shown before the page load starts to wait.
    core::RunAction(this, [&] {
        if (!m_loaded)
            Form_Load();
        QWidget::showEvent(event);
        if (IlkAcilis)
            core::postAction(this, &frm_Ebildirge::Form_Activate);
    });
}

void frm_Ebildirge::hideEvent(QHideEvent *event)
{
    core::RunAction(this, [&] {
        // Each hide calls web->iptal() before the base hide handling.
        web->iptal();
        QWidget::hideEvent(event);
    });
}

void frm_Ebildirge::Form_Load()
{
    m_loaded = true;
    // Setting IlkAcilis here is what lets showEvent post Form_Activate.
    IlkAcilis = true;
    web->BeklemeIptal = false;
    // Pending events run before the settings file is read.
    QCoreApplication::processEvents();
    const QString dosya = iniPath();
    const QString bolum = QString::fromUtf8(kBolum);
    const QString anahtar = core::eBildirgeKeyPath();
    // Inside one Trap, a failed read stops the remaining reads, and boxes filled before it keep
    // their values.
    core::Trap(QStringLiteral("Form_Load"), [&] {
        Text1->setText(core::IniOkuYaz(QStringLiteral("OKU"), dosya, bolum, QStringLiteral("j_username")));
        Text4->setText(core::IniOkuYaz(QStringLiteral("OKU"), dosya, bolum, QStringLiteral("isyeri_kod")));
        // A password that does not open here reads as empty.
        Text2->setText(core::openSealedText(
            core::IniOkuYaz(QStringLiteral("OKU"), dosya, bolum, QStringLiteral("j_password")), anahtar));
        Text3->setText(core::openSealedText(
            core::IniOkuYaz(QStringLiteral("OKU"), dosya, bolum, QStringLiteral("isyeri_sifre")), anahtar));
    });
}

void frm_Ebildirge::Form_Activate()
{
    // Form_Activate returns at once if the first load is done or already under way. Because
    // m_aciliyor stays set, later shows post it but it does nothing.
    if (!IlkAcilis || m_aciliyor)
        return;
    m_aciliyor = true; // the page is awaited once, however often the screen is shown
    // Without an address, IlkAcilis is cleared and only the message is shown; no page is
    // requested.
    if (GirisAdresi.isEmpty()) {
        IlkAcilis = false;
        ui::MsgBox(QStringLiteral("e-Bildirge adresi ayarlarda tanımlı değil."), ui::vbExclamation,
                   QStringLiteral("Dikkat"));
        return;
    }
    try {
        // The picture is taken only when WebSayfasi_Ac reports the page as opened.
        if (web->WebSayfasi_Ac(GirisAdresi, GirisAdresi))
            GuvenlikResmiAl();
    } catch (const BrowserClosed &) {
        return; // the screen is gone
    }
    // IlkAcilis is cleared after the attempt whether the page opened or not. It stays set only
    // when BrowserClosed ended the attempt.
    IlkAcilis = false;
}

void frm_Ebildirge::GuvenlikResmiAl()
{
    // The old picture is removed first, so a failed or refused read leaves the box blank rather
    // than stale.
    Image1->clear();
    try {
        // The fifteenth picture of the login page, when the page has one
        // from the service's own site.
        const QList<platform::web::Element> resimler = VMBrowser1->tags(QStringLiteral("IMG"));
        // The size check comes before the index, so a page with fewer than 15 pictures returns
        // without touching resimler[14].
        if (resimler.size() < 15 || !web->sitedenMi(resimler[14].src()))
            return;
        Image1->setPixmap(QPixmap::fromImage(resimler[14].picture()));
    } catch (const BrowserClosed &) {
        // BrowserClosed is passed on so Form_Activate stops. Other platform errors leave the
        // picture blank and are not reported.
        throw;
    } catch (const platform::Error &) {
    }
}

// Saves the four entry boxes to the settings file, each value trimmed.
void frm_Ebildirge::degerleriYaz()
{
    const QString dosya = iniPath();
    const QString bolum = QString::fromUtf8(kBolum);
    const QString anahtar = core::eBildirgeKeyPath();
    // A key that holds no key is said and made anew: what was sealed with
    // it is lost, what the screen holds is sealed with the new one.
    if (core::isKeyDamaged(anahtar)) {
        try {
            core::makeKeyAnew(anahtar);
        } catch (const platform::Error &e) {
            ui::MsgBox(core::damagedKeyText(anahtar) + QStringLiteral("\n\n") + e.description(), ui::vbExclamation,
                       QStringLiteral("Dikkat"));
            return;
        }
        ui::MsgBox(core::damagedKeyText(anahtar)
                       + QStringLiteral("\n\nYeni bir anahtar oluşturuldu; ekrandaki şifreler onunla saklanacak. "
                                        "Boş görünen şifreleri yeniden giriniz."),
                   ui::vbExclamation, QStringLiteral("Dikkat"));
    }
    auto muhurlu = [&anahtar](const QString &sifre) {
        // An empty password is stored as empty instead of being sealed, so Form_Load reads it back
        // as an empty box.
        return sifre.isEmpty() ? QString() : core::sealText(sifre, anahtar);
    };
    core::Trap(QStringLiteral("command1_Click"), [&] {
        // Sealed first: a password is never written in clear.
        const QString sistem = muhurlu(Text2->text().trimmed());
        const QString isyeri = muhurlu(Text3->text().trimmed());
        core::IniYaz(dosya, bolum,
                     {{QStringLiteral("j_username"), Text1->text().trimmed()},
                      {QStringLiteral("isyeri_kod"), Text4->text().trimmed()},
                      {QStringLiteral("j_password"), sistem},
                      {QStringLiteral("isyeri_sifre"), isyeri}});
    });
    // After a write the file is limited to owner read and write. A file that does not exist is
    // left alone.
    if (QFile::exists(dosya))
        QFile::setPermissions(dosya, QFile::ReadOwner | QFile::WriteOwner);
}

void frm_Ebildirge::command1_Click()
{
    // The values are written before the page is touched, so they are saved even when the page has
    // no form to fill.
    degerleriYaz();
    try {
        // The page gets the untrimmed box texts, while degerleriYaz stores the trimmed ones.
        core::FillWebElement(QStringLiteral("j_username"), Text1->text(), *VMBrowser1, 1);
        core::FillWebElement(QStringLiteral("isyeri_kod"), Text4->text(), *VMBrowser1, 1);
        core::FillWebElement(QStringLiteral("j_password"), Text2->text(), *VMBrowser1, 1);
        core::FillWebElement(QStringLiteral("isyeri_sifre"), Text3->text(), *VMBrowser1, 1);
        core::FillWebElement(QStringLiteral("isyeri_guvenlik"), txtCaptcha->text(), *VMBrowser1, 1);
        // The button is pressed last, after all five fields are filled.
        core::FillWebElement(QStringLiteral("buttonOK"), QString(), *VMBrowser1, 3);
    } catch (const BrowserClosed &) {
        return;
    } catch (const platform::Error &) {
        // No page loaded: nothing to fill.
    }
}

void frm_Ebildirge::BtnExit_Click()
{
    // Calls core::CloseChildForm before closing; WA_DeleteOnClose then deletes the screen.
    core::CloseChildForm();
    close();
}

} // namespace sgk_documents

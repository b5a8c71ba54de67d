/*
 * Takes a card photo from a webcam for the identity number given to the constructor. The
 * constructor works out a fixed layout. The first showing turns the preview on, fills the device
 * list and copies the preview settings into controls placed out of view inside the frame. Choosing
 * a device switches to it and falls back to the previous one on failure, and m_secimYok makes the
 * list's handler ignore changes made by code. "Kaydet" grabs a frame, encodes it as BMP in memory,
 * stores it with fotoYaz, sets FotoAlindi and accepts the dialog, while "Vazgeç" rejects it.
 */
#include "personnel/screens/frm_webcam.h"

#include "personnel/model/photo.h"

#include "core/base/numbers.h"
#include "core/ui/actions.h"
#include "core/ui/screen_parts.h"
#include "platform/capture/video_capture.h"
#include "platform/ui/messages.h"
#include "platform/ui/units.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace personnel {

namespace ui = platform::ui;
using ui::twips;

// The reason is added after a blank line only when it is not empty.
void fotoHatasi(const QString &reason)
{
    ui::MsgBox(QStringLiteral("Fotoğraf işlemi yapılamadı.") + (reason.isEmpty() ? QString() : QStringLiteral("\n\n") + reason),
               ui::vbCritical | ui::vbOKOnly, QStringLiteral("Dikkat"));
}

// The number is trimmed, and an empty one makes "Kaydet" do nothing.
frm_webcam::frm_webcam(const QString &tcno, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
    , FotoTcNo(tcno.trimmed())
{
    setObjectName(QStringLiteral("frm_webcam"));
    setFixedSize(twips(5040), twips(4200));
    ui::setBackColor(this, 0xEED5B5);

    // The list and the buttons take one row at the window's foot; the
    // frame keeps the height above it.
    cbDriver = new QComboBox(this);
    cbDriver->setObjectName(QStringLiteral("cbDriver"));
    cbDriver->setEditable(false);
    btnCapture = core::makeButton(this, QStringLiteral("btnCapture"), QStringLiteral("Kaydet"));
    btnVazgec = core::makeButton(this, QStringLiteral("btnVazgec"), QStringLiteral("Vazgeç"));
    const int kenar = twips(75);
    // The row height is the taller of the list's and button's size hints, and never less than 26
    // pixels.
    const int satir = std::max({cbDriver->sizeHint().height(), btnCapture->sizeHint().height(), 26});
    const int alt = height() - kenar - satir;

    frmEzvidC = new QFrame(this);
    frmEzvidC->setObjectName(QStringLiteral("frmEzvidC"));
    // The frame's height is the smaller of 3675 twips and the space that ends one margin above the
    // bottom row.
    frmEzvidC->setGeometry(kenar, twips(60), twips(4890), std::min(twips(3675), alt - kenar - twips(60)));
    ui::setBackColor(frmEzvidC, 0xFFFFFF);
    ezVidCap1 = new platform::capture::VideoCapture(frmEzvidC);
    ezVidCap1->setObjectName(QStringLiteral("ezVidCap1"));
    ezVidCap1->setStretchPreview(true);
    ezVidCap1->setAutoSize(false);
    ezVidCap1->setAutoCenter(false);
    ezVidCap1->setGeometry(0, 0, twips(2400), twips(1800));

    // Below the frame's visible area.
    const int gizli = frmEzvidC->height() + 10;
    chkAutoSize = new QCheckBox(QStringLiteral("AutoSize"), frmEzvidC);
    chkAutoSize->setObjectName(QStringLiteral("chkAutoSize"));
    chkAutoSize->setChecked(true);
    chkCenter = new QCheckBox(QStringLiteral("AutoCenter"), frmEzvidC);
    chkCenter->setObjectName(QStringLiteral("chkCenter"));
    chkCenter->setChecked(true);
    chkStretch = new QCheckBox(QStringLiteral("StretchPreview"), frmEzvidC);
    chkStretch->setObjectName(QStringLiteral("chkStretch"));
    txtWidth = core::makeBox(frmEzvidC, QStringLiteral("txtWidth"), 10);
    txtWidth->setText(QStringLiteral("160"));
    txtHeight = core::makeBox(frmEzvidC, QStringLiteral("txtHeight"), 10);
    txtHeight->setText(QStringLiteral("120"));
    cmdWidth = core::makeButton(frmEzvidC, QStringLiteral("cmdWidth"), QStringLiteral("Set Width"));
    cmdHeight = core::makeButton(frmEzvidC, QStringLiteral("cmdHeight"), QStringLiteral("Set Height"));
    int x = 0;
    for (QWidget *w : std::initializer_list<QWidget *>{chkAutoSize, chkCenter, chkStretch, txtWidth, cmdWidth,
                                                       txtHeight, cmdHeight}) {
        // Each control is 60 by 20 pixels and starts 62 pixels after the one before it.
        w->setGeometry(x, gizli, 60, 20);
        x += 62;
    }

    // The buttons keep their whole captions; the list takes what is left.
    const int dugme = std::max(btnCapture->sizeHint().width(), btnVazgec->sizeHint().width());
    // The x position just past the frame's right edge, used to right-align the buttons with the
    // frame.
    const int sag = frmEzvidC->geometry().right() + 1;
    // The list width is the smaller of 2400 twips and the space left after both buttons, the
    // 6-pixel gap between them and an 8-pixel gap before them.
    cbDriver->setGeometry(kenar, alt, std::min(twips(2400), sag - kenar - 2 * dugme - 8 - 6), satir);
    btnVazgec->setGeometry(sag - dugme, alt, dugme, satir);
    btnCapture->setGeometry(btnVazgec->x() - 6 - dugme, alt, dugme, satir);

    // currentIndexChanged also fires on clear, addItem and setCurrentIndex, which is why
    // cbDriver_Click checks m_secimYok.
    core::connectAction(cbDriver, &QComboBox::currentIndexChanged, this, &frm_webcam::cbDriver_Click);
    core::connectAction(chkAutoSize, &QCheckBox::clicked, this, &frm_webcam::chkAutoSize_Click);
    core::connectAction(chkCenter, &QCheckBox::clicked, this, &frm_webcam::chkCenter_Click);
    core::connectAction(chkStretch, &QCheckBox::clicked, this, &frm_webcam::chkStretch_Click);
    core::connectAction(cmdWidth, &QPushButton::clicked, this, &frm_webcam::cmdWidth_Click);
    core::connectAction(cmdHeight, &QPushButton::clicked, this, &frm_webcam::cmdHeight_Click);
    core::connectAction(btnCapture, &QPushButton::clicked, this, &frm_webcam::btnCapture_Click);
    core::connectAction(btnVazgec, &QPushButton::clicked, this, &frm_webcam::btnVazgec_Click);
}

// m_hazir limits KameraHazirla to the first showing, after the base show event has run.
void frm_webcam::showEvent(QShowEvent *event)
{
    core::RunAction(this, [&] {
        QDialog::showEvent(event);
        if (!m_hazir)
            KameraHazirla();
    });
}

// m_secimYok is held true while the list is cleared and refilled, so the index changes this causes
// do not switch devices. Afterwards the hidden controls mirror the capture's current settings.
void frm_webcam::KameraHazirla()
{
    m_hazir = true;
    ezVidCap1->setPreview(true);
    m_secimYok = true;
    cbDriver->clear();
    const int adet = ezVidCap1->deviceCount();
    if (adet <= 0) {
        // Nothing to choose: the list stays empty; "Kaydet" says why.
        cbDriver->setEnabled(false);
        m_secimYok = false;
        ui::MsgBox(QStringLiteral("WebCam cihazı bulunamadı!"), ui::vbInformation, QStringLiteral("Korvan Vuridavuru"));
    } else {
        cbDriver->setEnabled(true);
        for (int i = 0; i < adet; ++i)
            cbDriver->addItem(ezVidCap1->deviceName(i));
        cbDriver->setCurrentIndex(ezVidCap1->currentDevice());
        m_secimYok = false;
    }
    txtWidth->setText(QString::number(ezVidCap1->previewWidth()));
    txtHeight->setText(QString::number(ezVidCap1->previewHeight()));
    chkAutoSize->setChecked(ezVidCap1->autoSize());
    chkCenter->setChecked(ezVidCap1->autoCenter());
    chkStretch->setChecked(ezVidCap1->stretchPreview());
}

// Ignores changes made by code, the index -1 a cleared list reports, and the case of no devices.
// Choosing the device already in use, or a switch that succeeds, ends here.
void frm_webcam::cbDriver_Click(int index)
{
    if (m_secimYok || index < 0 || ezVidCap1->deviceCount() <= 0)
        return;
    const int onceki = ezVidCap1->currentDevice();
    if (index == onceki || ezVidCap1->setCurrentDevice(index))
        return;
    // On failure the previous device is restored and the list is set back under the guard, so this
    // handler is not re-entered before the message.
    ezVidCap1->setCurrentDevice(onceki);
    m_secimYok = true;
    cbDriver->setCurrentIndex(onceki);
    m_secimYok = false;
    ui::MsgBox(QStringLiteral("Bağlantı Kurulamadı!"), ui::vbCritical, QStringLiteral("DİKKAT !"));
}

void frm_webcam::chkAutoSize_Click() { ezVidCap1->setAutoSize(chkAutoSize->isChecked()); }
void frm_webcam::chkCenter_Click() { ezVidCap1->setAutoCenter(chkCenter->isChecked()); }
void frm_webcam::chkStretch_Click() { ezVidCap1->setStretchPreview(chkStretch->isChecked()); }

void frm_webcam::cmdWidth_Click()
{
    // The box is rewritten with the width the capture reports afterwards, so a value it refused
    // shows as the width in force.
    ezVidCap1->setPreviewWidth(int(core::Val(txtWidth->text())));
    txtWidth->setText(QString::number(ezVidCap1->previewWidth()));
}

void frm_webcam::cmdHeight_Click()
{
    ezVidCap1->setPreviewHeight(int(core::Val(txtHeight->text())));
    txtHeight->setText(QString::number(ezVidCap1->previewHeight()));
}

void frm_webcam::btnCapture_Click()
{
    if (FotoTcNo.isEmpty())
        return;
    // A failed capture stores nothing, leaves the older photo in place and
    // says why; the screen stays open for another try or "Vazgeç".
    QByteArray bmp;
    try {
        const QImage kare = ezVidCap1->grabFrame();
        QBuffer buffer(&bmp);
        // A failure to open the buffer or to encode the frame is thrown as platform::Error, so it
        // reaches the same message as a failed grab.
        if (!buffer.open(QIODevice::WriteOnly) || !kare.save(&buffer, "BMP"))
            throw platform::Error(platform::ErrPathFileAccess, QStringLiteral("Görüntü resme çevrilemedi."));
    } catch (const platform::Error &e) {
        ui::MsgBox(QStringLiteral("WebCam'den resim alınamadı.\n\n") + e.description(), ui::vbExclamation | ui::vbOKOnly,
                   QStringLiteral("DİKKAT !"));
        return;
    }
    try {
        // A failure to store the photo leaves the screen open and shows the reason through
        // fotoHatasi.
        fotoYaz(FotoTcNo, bmp);
    } catch (const platform::Error &e) {
        fotoHatasi(e.description());
        return;
    }
    // FotoAlindi becomes true only on this path. Cancelling or a failed capture leaves it as it
    // was.
    FotoAlindi = true;
    accept();
}

void frm_webcam::btnVazgec_Click() { reject(); }

} // namespace personnel

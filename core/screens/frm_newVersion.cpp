/*
 * Shows a frameless, fixed-size notice with a bold title and two buttons, and closes it as soon as
 * either button is pressed. The first show calls Form_Load once to centre the notice. Button 0
 * emits installRequested and closes the dialog as Accepted. Button 1 writes the version day, sets
 * the version marker inside Trap, and closes it as Rejected.
 */
#include "core/screens/frm_newVersion.h"

#include "core/model/version_check.h"
#include "core/ui/actions.h"
#include "core/ui/error_box.h"
#include "core/ui/keyboard.h"

#include "platform/ui/units.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace core {

using platform::ui::twips;

frm_newVersion::frm_newVersion(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_newVersion"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(twips(6885), twips(1995));
    platform::ui::setBackColor(this, 0x00404040);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    auto *layout = new QVBoxLayout(this);
    Image1 = new QLabel(QStringLiteral("YENİ VERSİYON"), this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    QFont big = Image1->font();
    big.setBold(true);
    big.setPointSizeF(14);
    Image1->setFont(big);
    layout->addWidget(Image1, 1);

    auto *buttons = new QHBoxLayout;
    const QString captions[2] = {QStringLiteral("YÜKLE"), QStringLiteral("Daha Sonra Hatırlat")};
    for (int i = 0; i < 2; ++i) {
        XPButton1[i] = new QPushButton(captions[i], this);
        XPButton1[i]->setObjectName(QStringLiteral("XPButton1_%1").arg(i));
        // Each lambda captures its own index, so one slot serves both buttons and tells them apart
        // by number.
        core::connectAction(XPButton1[i], &QPushButton::clicked, this, [this, i] { XPButton1_Click(i); });
        buttons->addWidget(XPButton1[i]);
    }
    // Only the install button gets the bold blue caption, which sets it apart from the reminder
    // button.
    QFont bold = XPButton1[0]->font();
    bold.setBold(true);
    XPButton1[0]->setFont(bold);
    XPButton1[0]->setStyleSheet(QStringLiteral("color: blue;"));
    layout->addLayout(buttons);
}

void frm_newVersion::showEvent(QShowEvent *event)
{
    core::RunAction(this, [&] {
        QDialog::showEvent(event);
        // m_loaded limits Form_Load to the first show of this dialog object, so a later show does
        // not centre it again.
        if (!m_loaded) {
            m_loaded = true;
            Form_Load();
        }
    });
}

void frm_newVersion::Form_Load() { CenterForm(this); }

void frm_newVersion::XPButton1_Click(int index)
{
    if (index == 0) {
        // The signal is emitted before done(), so a directly connected handler runs while the
        // notice is still open.
        emit installRequested();
    } else {
        // Marks that cannot be kept are told; the notice closes all the same.
        Trap(QStringLiteral("IniOkuYaz"), [] {
            WriteVersionDay();
            SetVersionMarker(true);
        });
    }
    done(index == 0 ? QDialog::Accepted : QDialog::Rejected);
}

} // namespace core

/*
 * Builds the about dialog in code, showing a bold title, the version text and the maker's site
 * address. A release of the mouse on the address label is caught through an event filter and opens
 * the site. The Tamam button accepts the dialog, and the first show centres it.
 */
#include "core/screens/frm_Korvan.h"

#include "core/model/file_helpers.h"
#include "core/ui/actions.h"
#include "core/ui/keyboard.h"
#include "core/model/remote_server.h"
#include "core/model/version_check.h"
#include "core/ui/shell.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace core {

frm_Korvan::frm_Korvan(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_Korvan"));
    setWindowTitle(QStringLiteral("KORVAN VURIDAVURU Hakkında"));
    auto *layout = new QVBoxLayout(this);
    auto *name = new QLabel(QStringLiteral("KORVAN VURIDAVURU"), this);
    QFont f = name->font();
    f.setBold(true);
    // The title is set half again as large as the label's default font.
    f.setPointSizeF(f.pointSizeF() * 1.5);
    name->setFont(f);
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);
    lblVersiyon = new QLabel(QStringLiteral("v") + VersionText(), this);
    lblVersiyon->setObjectName(QStringLiteral("lblVersiyon"));
    lblVersiyon->setAlignment(Qt::AlignCenter);
    layout->addWidget(lblVersiyon);
    // An empty site gives an empty label, and clicking it then opens nothing.
    lblWeb = new QLabel(MakerSite().toString(), this);
    lblWeb->setObjectName(QStringLiteral("lblWeb"));
    lblWeb->setAlignment(Qt::AlignCenter);
    lblWeb->setCursor(Qt::PointingHandCursor);
    lblWeb->installEventFilter(this);
    layout->addWidget(lblWeb);
    XPButton1 = new QPushButton(QStringLiteral("Tamam"), this);
    XPButton1->setObjectName(QStringLiteral("XPButton1"));
    layout->addWidget(XPButton1);
    core::connectAction(XPButton1, &QPushButton::clicked, this, &frm_Korvan::XPButton1_Click);
}

void frm_Korvan::showEvent(QShowEvent *event)
{
    core::RunAction(this, [&] {
        QDialog::showEvent(event);
        // m_loaded makes Form_Load run on the first show only, not each time the dialog is shown
        // again.
        if (!m_loaded) {
            m_loaded = true;
            Form_Load();
        }
    });
}

bool frm_Korvan::eventFilter(QObject *watched, QEvent *event)
{
    return core::RunAction(this, false, [&]() -> bool {
        // The click fires on button release, not on press. The event still goes on to QDialog's
        // own filter, and its result is returned.
        if (watched == lblWeb && event->type() == QEvent::MouseButtonRelease)
            lblWeb_Click();
        return QDialog::eventFilter(watched, event);
    });
}

void frm_Korvan::Form_Load() { CenterForm(this); }

void frm_Korvan::lblWeb_Click()
{
    const QUrl site = MakerSite();
    if (!site.isEmpty())
        ShellOpen(site.toString());
}

void frm_Korvan::XPButton1_Click() { accept(); }

} // namespace core

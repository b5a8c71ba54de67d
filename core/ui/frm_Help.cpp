/*
 * A modal help window that shows the text stored under the key the caller puts in Wform, and can
 * write an edited text back under that key. ShowHelp sets Wform and runs the dialog. The first
 * showEvent calls Form_Load, which copies the key into the hidden Text1 and loads the text through
 * ReadHelpText. The "Kapat" label works as a close link through the event filter. The hidden save
 * button writes the shown text under Text1's key, and a failure is raised as an error for the
 * error box.
 */
#include "core/ui/frm_Help.h"

#include "core/ui/actions.h"
#include "core/ui/error_box.h"
#include "core/model/help_texts.h"

#include "platform/error.h"
#include "platform/ui/messages.h"
#include "platform/ui/units.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace core {

namespace ui = platform::ui;

frm_Help::frm_Help(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frm_Help"));
    setWindowTitle(QStringLiteral("YARDIM"));
    setModal(true);

    txtHelp = new QPlainTextEdit(this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->setFrameShape(QFrame::NoFrame);
    txtHelp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtHelp->setReadOnly(true); // read and scrolled, not edited
    QPalette p = txtHelp->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, ui::vbColor(0x000080));
    txtHelp->setPalette(p);
    txtHelp->setFont(QFont(QStringLiteral("Tahoma"), 9));

    Label1 = new QLabel(QStringLiteral("Kapat"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont underlined = Label1->font();
    underlined.setUnderline(true);
    Label1->setFont(underlined);
    Label1->setCursor(Qt::PointingHandCursor);
    // QLabel has no click signal, so the dialog watches the label's events and eventFilter turns a
    // left-button release into Label1_Click.
    Label1->installEventFilter(this);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->hide();
    XPButton1 = new QPushButton(this);
    XPButton1->setObjectName(QStringLiteral("XPButton1"));
    XPButton1->setAutoDefault(false);
    XPButton1->hide();
    core::connectAction(XPButton1, &QPushButton::clicked, this, &frm_Help::XPButton1_Click);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 4, 4);
    grid->addWidget(txtHelp, 0, 0, 1, 2);
    grid->addWidget(Label1, 1, 1, Qt::AlignRight);
    grid->setColumnStretch(0, 1);

    setFixedSize(ui::twips(5010), ui::twips(8280));
}

void frm_Help::showEvent(QShowEvent *event)
{
    core::RunAction(this, [&] {
        QDialog::showEvent(event);
        // m_loaded makes the load happen once, so showing the dialog again does not replace text
        // that is already in the editor.
        if (!m_loaded)
            Form_Load();
    });
}

void frm_Help::Form_Load()
{
    // Set before loading, so a direct call to this public slot also stops the later showEvent from
    // loading again.
    m_loaded = true;
    txtHelp->clear();
    // Text1 keeps the key the window opened with; the save writes under that key even if Wform is
    // changed afterwards.
    Text1->setText(Wform);
    LoadHelpText(Wform);
}

void frm_Help::LoadHelpText(const QString &key)
{
    txtHelp->setPlainText(ReadHelpText(key));
}

void frm_Help::Label1_Click() { close(); }

void frm_Help::XPButton1_Click()
{
    // Trap reports a failure with the go-on flag, so the window stays open. Because the disk-full
    // number is one ReportCurrentError treats apart, a full disk gets a "DİKKAT" box with this
    // description rather than the error box.
    Trap(QStringLiteral("frm_Help"), [this] {
        QString reason;
        bool diskFull = false;
        if (!WriteHelpText(Text1->text(), txtHelp->toPlainText(), &reason, &diskFull))
            throw platform::Error(diskFull ? platform::ErrDiskFull : platform::ErrPathFileAccess,
                                  QStringLiteral("Yardım metni kaydedilemedi; dosya eski hâliyle duruyor: ")
                                      + HelpFilePath(Text1->text()) + QLatin1Char('\n') + reason);
    });
}

bool frm_Help::eventFilter(QObject *watched, QEvent *event)
{
    return core::RunAction(this, false, [&]() -> bool {
        if (watched == Label1 && event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            Label1_Click();
            // Returning true consumes the release, so the label gets nothing more from it; every
            // other event goes on to the base filter.
            return true;
        }
        return QDialog::eventFilter(watched, event);
    });
}

void ShowHelp(QWidget *owner, const QString &key)
{
    // The dialog is a local object and is destroyed when ShowHelp returns.
    frm_Help help(owner);
    help.Wform = key;
    ui::runModal(&help);
}

} // namespace core

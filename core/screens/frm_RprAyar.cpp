/*
 * Edits the four page margins (left, right, top, bottom) of the active report held in
 * activeReportAyar(). The constructor builds four whole-number boxes and three buttons, then calls
 * Form_Load. Form_Load centres the window, calls ApplyReportMargins on the active report before
 * reading the four values from the settings, fills the boxes and keeps the opening values in
 * m_opening. "Göster" copies the boxes into the shared settings, writes them for the report and
 * restarts it while the dialog stays open. "Kaydet ve Çık" does the same and closes. "Vazgeç" puts
 * the opening values back and writes them only when a preview had stored others. The event filter
 * moves focus between the boxes with Enter and the arrow keys.
 */
#include "core/screens/frm_RprAyar.h"

#include "core/ui/actions.h"
#include "core/ui/error_box.h"
#include "core/ui/report_margins.h"
#include "core/ui/report_viewer.h"
#include "platform/report/report.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/character_limit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

using core::activeReportAyar;

frm_RprAyar::frm_RprAyar(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_RprAyar"));
    setWindowTitle(QStringLiteral("Sayfa Boşluk Ayarı"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto *fields = new QGridLayout;
    // The caption order fixes the index order of XPText1 (0 left, 1 right, 2 top, 3 bottom), which
    // Form_Load, readFields and m_opening all rely on.
    const char *captions[4] = {"Soldan", "Sağdan", "Üstten", "Alttan"};
    for (int i = 0; i < 4; ++i) {
        Label1[size_t(i)] = new QLabel(QString::fromUtf8(captions[i]), Frame1);
        Label1[size_t(i)]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        XPText1[size_t(i)] = platform::widgets::makeWholeNumberBox(Frame1, QStringLiteral("XPText1_%1").arg(i), 3);
        QLineEdit *edit = XPText1[size_t(i)];
        edit->setAlignment(Qt::AlignCenter);
        // Wide enough for a decimal typed in whole.
        const int chars = platform::widgets::characterLimit(edit);
        // The width is the larger of 60 pixels and the width of the box's character limit in zeros
        // plus 16 pixels of padding. For example, with a limit of 3 and a 7-pixel zero, 21 + 16 =
        // 37, so 60 is used.
        edit->setFixedWidth(std::max(60, edit->fontMetrics().horizontalAdvance(QString(chars, u'0')) + 16));
        // The dialog filters each box's events so that eventFilter sees its focus changes and key
        // presses.
        edit->installEventFilter(this);
        fields->addWidget(Label1[size_t(i)], i, 0);
        fields->addWidget(edit, i, 1);
    }
    ProgressBar1 = new QFrame(Frame1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setFrameShape(QFrame::VLine);
    btnGoster = new QPushButton(QStringLiteral("Göster"), Frame1);
    btnGoster->setObjectName(QStringLiteral("btnGoster"));
    btnIptal = new QPushButton(QStringLiteral("Vazgeç"), Frame1);
    btnIptal->setObjectName(QStringLiteral("btnIptal"));
    btnKatdet = new QPushButton(QStringLiteral("Kaydet ve Çık"), Frame1);
    btnKatdet->setObjectName(QStringLiteral("btnKatdet"));
    // With auto-default off, no button becomes the dialog's default, so Return in a box is not
    // taken as a button press and the filter can use it to move focus.
    for (QPushButton *b : {btnGoster, btnIptal, btnKatdet})
        b->setAutoDefault(false);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(btnGoster);
    buttons->addWidget(btnIptal);
    buttons->addWidget(btnKatdet);
    buttons->addStretch();
    auto *row = new QHBoxLayout(Frame1);
    row->addLayout(fields);
    row->addWidget(ProgressBar1);
    row->addLayout(buttons);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(Frame1);
    // The dialog's size follows its contents and cannot be dragged, matching the fixed-size window
    // hint.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    core::connectAction(btnGoster, &QPushButton::clicked, this, &frm_RprAyar::btnGoster_Click);
    core::connectAction(btnIptal, &QPushButton::clicked, this, &frm_RprAyar::btnIptal_Click);
    core::connectAction(btnKatdet, &QPushButton::clicked, this, &frm_RprAyar::btnKatdet_Click);
    // Runs inside the constructor, so the boxes are filled before the dialog is first shown.
    Form_Load();
}

void frm_RprAyar::Form_Load()
{
    // The size is settled first, because the centring below uses rect().
    adjustSize();
    // With no primary screen, the window keeps its position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    auto &s = activeReportAyar();
    if (s.AktifRapor)
        core::ApplyReportMargins(*s.AktifRapor);
    const int values[4] = {s.SolBosluk, s.SagBosluk, s.UstBosluk, s.AltBosluk};
    for (int i = 0; i < 4; ++i) {
        XPText1[size_t(i)]->setText(QString::number(values[i]));
        // The opening values are what "Vazgeç" restores into the settings.
        m_opening[size_t(i)] = qint16(values[i]);
    }
}

// Fields that are empty or not a number count as 0.
void frm_RprAyar::readFields()
{
    auto &s = activeReportAyar();
    // The values go straight into the shared settings, so they change even if storing later fails;
    // "Vazgeç" resets them from m_opening.
    s.SolBosluk = core::MarginValue(XPText1[0]->text());
    s.SagBosluk = core::MarginValue(XPText1[1]->text());
    s.UstBosluk = core::MarginValue(XPText1[2]->text());
    s.AltBosluk = core::MarginValue(XPText1[3]->text());
}

// False, the failure told and the file as it was, when the margins could
// not be stored: the dialog then stays and the report is not run again.
bool frm_RprAyar::SaveMarginFields()
{
    auto &s = activeReportAyar();
    // With no active report there is nothing to store, and this counts as success so the callers
    // still close.
    if (!s.AktifRapor)
        return true;
    return core::Trap(QStringLiteral("IniOkuYaz"), [&] {
        core::WriteReportMargins(s.AktifRapor->Name, s.SolBosluk, s.SagBosluk, s.UstBosluk, s.AltBosluk);
    });
}

void frm_RprAyar::RestartAndClose()
{
    // The restart is skipped when there is no active report; the dialog closes either way.
    if (auto &report = activeReportAyar().AktifRapor)
        report->Restart();
    close();
}

void frm_RprAyar::btnGoster_Click()
{
    readFields();
    if (!SaveMarginFields())
        return;
    // Set only after a successful write, so "Vazgeç" rewrites the file only when a preview really
    // changed it.
    m_shown = true;
    if (auto &report = activeReportAyar().AktifRapor)
        report->Restart();
}

// The values at opening go back to the file when "Göster" changed it;
// otherwise the file holds them still.
void frm_RprAyar::btnIptal_Click()
{
    auto &s = activeReportAyar();
    s.SolBosluk = m_opening[0];
    s.SagBosluk = m_opening[1];
    s.UstBosluk = m_opening[2];
    s.AltBosluk = m_opening[3];
    // With no preview, it closes without writing. After a preview, it writes the opening values
    // and closes only if that write succeeds; on failure the dialog stays.
    if (!m_shown || SaveMarginFields())
        RestartAndClose();
}

// Stores the fields and runs the report once with them.
void frm_RprAyar::btnKatdet_Click()
{
    readFields();
    // A failed write keeps the dialog open, and the report is not restarted.
    if (SaveMarginFields())
        RestartAndClose();
}

bool frm_RprAyar::eventFilter(QObject *watched, QEvent *event)
{
    return core::RunAction(this, false, [&]() -> bool {
        auto *edit = qobject_cast<QLineEdit *>(watched);
        if (!edit)
            return QDialog::eventFilter(watched, event);
        if (event->type() == QEvent::FocusIn) {
            // Posted rather than called, so the selection happens after the focus change has been
            // fully handled.
            core::postAction(edit, &QLineEdit::selectAll);
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // The position of the box in XPText1, from 0 to 3. The filter is installed only on
            // those four boxes.
            const int index = int(std::find(XPText1.begin(), XPText1.end(), edit) - XPText1.begin());
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
                // Enter or Down on boxes 0–2 moves to the next box; on box 3 it moves to "Göster".
                // Returning true keeps the key from reaching the box.
                if (index < 3)
                    XPText1[size_t(index + 1)]->setFocus();
                else
                    btnGoster->setFocus();
                return true;
            }
            if (key == Qt::Key_Up) {
                // Up on box 0 stays put, but the key is still consumed.
                if (index > 0)
                    XPText1[size_t(index - 1)]->setFocus();
                return true;
            }
        }
        return QDialog::eventFilter(watched, event);
    });
}

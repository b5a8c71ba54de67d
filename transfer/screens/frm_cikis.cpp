/*
 * Asks before ending the program and, when the backup box is ticked, runs a silent backup through
 * a frm_zipper before leaving. The Evet button first lets a screen open over the main window
 * close. It then either shows a warning with a timed bar that ends the program by itself, or asks
 * once more and backs up. Timer2 fills the bar and ends the program when it is full, and Timer1 is
 * a later exit that also ends it. m_backupRunning keeps a full bar from ending the program while
 * the backup runs.
 */
#include "transfer/screens/frm_cikis.h"

#include "transfer/screens/frm_zipper.h"

#include "core/ui/actions.h"
#include "core/ui/child_forms.h"
#include "core/ui/data_access.h"
#include "core/ui/keyboard.h"
#include "platform/ui/messages.h"
#include "platform/ui/units.h"
#include "platform/widgets/builders.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace transfer {

namespace ui = platform::ui;

frm_cikis::frm_cikis(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint), ControlFolder(QCoreApplication::applicationDirPath())
{
    setObjectName(QStringLiteral("frm_cikis"));
    setWindowTitle(QStringLiteral("ÇIKIŞ"));
    ui::setBackColor(this, 0x00CFB48D);

    XPFrame1 = new QFrame(this);
    XPFrame1->setObjectName(QStringLiteral("XPFrame1"));
    XPFrame1->setFrameShape(QFrame::Box);

    Image1 = new QLabel(XPFrame1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardPixmap(QStyle::SP_MessageBoxQuestion));
    Label1[1] = new QLabel(QStringLiteral("PROGRAMDAN ÇIKMAK İSTİYOR MUSUNUZ ?"), XPFrame1);
    Label1[1]->setObjectName(QStringLiteral("Label1_1"));
    Label1[1]->setStyleSheet(QStringLiteral("font-weight: bold;"));
    Label2 = new QLabel(QStringLiteral("Çıkışta YEDEKLE seçeneğini işaretlemediniz. Yedek almanız, datalarınızda "
                                       "oluşabilecek olan kayıpların önüne geçmek için önemlidir. "),
                        XPFrame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    Label2->setStyleSheet(QStringLiteral("color: darkred; font-weight: bold;"));
    chk1 = new QCheckBox(QStringLiteral("Çıkışta Bilgileri YEDEKLE"), XPFrame1);
    chk1->setObjectName(QStringLiteral("chk1"));
    pBar = new QProgressBar(XPFrame1);
    pBar->setObjectName(QStringLiteral("pBar"));
    pBar->setRange(0, 100);
    pBar->setValue(0);
    XPButton1[0] = platform::widgets::makeButton(XPFrame1, QStringLiteral("XPButton1_0"), QStringLiteral("Evet"));
    XPButton1[1] = platform::widgets::makeButton(XPFrame1, QStringLiteral("XPButton1_1"), QStringLiteral("Hayır"));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Timer1's 3000 ms is later than the bar path: at 10 per 250 ms tick from 0, the tenth tick
    // (2500 ms) reaches 100 and the eleventh (2750 ms) ends the program, so Timer1 fires only if
    // that did not happen first.
    Timer1->setInterval(3000);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(250);

    auto *grid = new QGridLayout(XPFrame1);
    grid->addWidget(Image1, 0, 0, 3, 1, Qt::AlignTop);
    // The warning takes the question's place.
    grid->addWidget(Label1[1], 0, 1);
    grid->addWidget(Label2, 0, 1);
    grid->addWidget(chk1, 1, 1);
    grid->addWidget(pBar, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(XPButton1[0]);
    buttons->addWidget(XPButton1[1]);
    grid->addLayout(buttons, 3, 0, 1, 2);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(4, 4, 4, 4);
    page->addWidget(XPFrame1);
    setFixedSize(ui::twips(6600), ui::twips(2700));

    // Only the question shows at first; the bar and the warning appear only after Evet is pressed.
    pBar->hide();
    Label2->hide();

    core::connectAction(XPButton1[0], &QPushButton::clicked, this, [this] { XPButton1_Click(0); });
    core::connectAction(XPButton1[1], &QPushButton::clicked, this, [this] { XPButton1_Click(1); });
    core::connectAction(Timer1, &QTimer::timeout, this, &frm_cikis::Timer1_Timer);
    core::connectAction(Timer2, &QTimer::timeout, this, &frm_cikis::Timer2_Timer);
}

void frm_cikis::showEvent(QShowEvent *event)
{
    core::RunAction(this, [&] {
        // Form_Load runs on the first show only, so the hide and show in XPButton1_Click do not
        // reset the labels or timers.
        if (!m_loaded)
            Form_Load();
        QWidget::showEvent(event);
    });
}

void frm_cikis::Form_Load()
{
    m_loaded = true;
    core::CenterForm(this);
    // Puts the screen back in its question state: no bar, no warning, both timers stopped.
    pBar->hide();
    Timer2->stop();
    Timer1->stop();
    Label2->hide();
}

void frm_cikis::XPButton1_Click(int index)
{
    // Index 1 is Hayır: the screen closes and the program keeps running.
    if (index == 1) {
        close();
        return;
    }
    // The screen open over the main window first: a month or set not saved
    // there is asked about with this box out of its way, and staying there
    // goes back to the program.
    if (const QWidget *acik = core::AcikForm(); acik && acik->isVisible()) {
        hide();
        // If the open screen was not closed, this box is closed rather than shown again.
        if (!core::AcikFormuKapat()) {
            close();
            return;
        }
        show();
    }
    // The frame stays disabled from here on, so neither button can start a second exit while the
    // timers or the backup run.
    XPFrame1->setEnabled(false);
    pBar->hide();
    // With the backup box unticked, the warning replaces the question and the timers end the
    // program with no further question.
    if (!chk1->isChecked()) {
        pBar->setValue(0);
        pBar->show();
        Label1[1]->hide();
        Label2->show();
        Label2->raise();
        Timer1->start();
        Timer2->start();
        return;
    }
    const int answer = ui::MsgBox(
        QStringLiteral("Yedekleme sırasında diğer kullanıcıların programdan çıkmış olması gerekmektedir.\n"
                       "Bu mesaj esnasında, diğer kullanıcıların sistemden çıktıklarından emin olunuz.\n\n"
                       "Yedekleme işlemine devam etmek istermisiniz ?"),
        ui::vbYesNo | ui::vbQuestion, QStringLiteral("Dikkat"));
    // Answering no to the other-users warning still exits, only without a backup.
    if (answer == ui::vbYes)
        backUpAndLeave();
    else
        leave();
}

void frm_cikis::backUpAndLeave()
{
    pBar->setValue(0);
    pBar->show();
    Label1[1]->hide();
    // Only Timer2 starts here, because Timer1 would end the program in the middle of the backup.
    Timer2->start();

    m_backupRunning = true;
    core::SetBusyCursor();
    bool done = false;
    QString failure;
    {
        // The zipper exists only inside this block, so it is destroyed before the cursor is
        // restored and any question is asked.
        frm_zipper zipper;
        zipper.ControlFolder = ControlFolder;
        done = zipper.CikistanYedekAl();
        failure = zipper.failureText();
    }
    core::SetDefaultCursor();
    m_backupRunning = false;

    // On failure both timers stop, so the bar cannot end the program while the user decides. Hayır
    // is the default, and choosing it closes this screen and keeps the program running.
    if (!done) {
        Timer1->stop();
        Timer2->stop();
        const int answer = ui::MsgBox(failure + QStringLiteral("\n\nYedek alınmadan programdan çıkmak istiyor musunuz ?"),
                                      ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, QStringLiteral("Dikkat"));
        if (answer != ui::vbYes) {
            close();
            return;
        }
    }
    leave();
}

void frm_cikis::leave()
{
    Timer1->stop();
    Timer2->stop();
    core::ExitProgram(QString());
}

void frm_cikis::Timer2_Timer()
{
    // The bar grows by 10 up to its maximum of 100, and the tick after it reaches 100 stops both
    // timers.
    if (pBar->value() < pBar->maximum()) {
        pBar->setValue(pBar->value() + 10);
    } else {
        Timer1->stop();
        Timer2->stop();
        // While the backup runs, its end ends the program.
        if (!m_backupRunning)
            core::ExitProgram(QString());
    }
    // repaint paints at once instead of queueing an update.
    repaint();
}

void frm_cikis::Timer1_Timer() { leave(); }

} // namespace transfer

/*
 * Backs up the program's data into a zip archive in a chosen folder, or restores the data from an
 * archive chosen in the list. Str sets the mode when the screen is prepared: "z" ticks the backup
 * option and "u" the restore option, and the start button follows whichever is ticked. Each run
 * creates a ZipHost whose progress drives the bar and disables the window, and every run ends
 * through endRun. SessizMod, which only CikistanYedekAl sets, silences the backup's messages so
 * the exit screen can read the failure text instead.
 */
#include "transfer/screens/frm_zipper.h"

#include "transfer/model/backup.h"
#include "transfer/model/restore.h"
#include "transfer/model/zip_host.h"

#include "core/model/database.h"
#include "core/model/file_helpers.h"
#include "core/model/restore_staging.h"
#include "core/ui/actions.h"
#include "core/ui/child_forms.h"
#include "core/ui/error_box.h"
#include "core/ui/jet_takeover.h"
#include "platform/fs/files.h"
#include "platform/ui/messages.h"
#include "platform/ui/units.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/busy_cursor.h"
#include "platform/widgets/folder_list.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace transfer {

namespace ui = platform::ui;
using platform::widgets::FileList;
using platform::widgets::FolderList;

namespace {

const QString kTitle = QStringLiteral("Korvan Vuridavuru");

// Colours only the list's background (the palette's Base role); vbColor turns the given value into
// a colour.
void setListColor(QWidget *list, unsigned int bgr)
{
    QPalette pal = list->palette();
    pal.setColor(QPalette::Base, ui::vbColor(bgr));
    list->setPalette(pal);
}

} // namespace

frm_zipper::frm_zipper(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::Tool),
      ControlFolder(QCoreApplication::applicationDirPath())
{
    setObjectName(QStringLiteral("frm_zipper"));
    setWindowTitle(QStringLiteral("Data Yedekleme"));
    ui::setBackColor(this, 0x00CFB48D);

    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);

    Dir1 = new FolderList(frame);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Drive1 = platform::widgets::makeDriveBox(frame, QStringLiteral("Drive1"), Dir1);
    setTabOrder(Drive1, Dir1);
    Label1 = new QLabel(QStringLiteral("Alınan Yedekler"), frame);
    Label1->setObjectName(QStringLiteral("Label1"));
    File1 = new FileList(QStringLiteral("*.zip"), frame);
    File1->setObjectName(QStringLiteral("File1"));
    pBar = new QProgressBar(frame);
    pBar->setObjectName(QStringLiteral("pBar"));
    pBar->setRange(0, 100);
    pBar->setValue(0);

    Image1 = new QLabel(frame);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardPixmap(QStyle::SP_DriveHDIcon));
    XPButton2 = platform::widgets::makeButton(frame, QStringLiteral("XPButton2"), QStringLiteral("İşlemi Başlat"));
    BtnExit = platform::widgets::makeButton(frame, QStringLiteral("BtnExit"), QStringLiteral("Çıkış"));

    // The mode options: set by the mode, never seen by the user.
    Frame1 = new QFrame(frame);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto *options = new QVBoxLayout(Frame1);
    const QStringList captions{QStringLiteral("Yedekleniyor"), QStringLiteral("Yedek Geri Alınıyor")};
    for (int i = 0; i < 2; ++i) {
        optYedek[i] = new QRadioButton(captions.at(i), Frame1);
        optYedek[i]->setObjectName(QStringLiteral("optYedek_%1").arg(i));
        options->addWidget(optYedek[i]);
    }
    Frame1->setEnabled(false);
    Frame1->hide();

    auto *grid = new QGridLayout(frame);
    grid->addWidget(Drive1, 0, 0);
    grid->addWidget(Dir1, 1, 0);
    grid->addWidget(Label1, 0, 1);
    grid->addWidget(File1, 1, 1);
    grid->addWidget(pBar, 2, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Image1);
    buttons->addWidget(Frame1);
    buttons->addStretch(1);
    buttons->addWidget(XPButton2);
    buttons->addWidget(BtnExit);
    grid->addLayout(buttons, 3, 0, 1, 2);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(4, 4, 4, 4);
    page->addWidget(frame);
    resize(ui::twips(8400), ui::twips(6000));

    core::connectAction(Dir1, &FolderList::Change, this, &frm_zipper::Dir1_Change);
    core::connectAction(XPButton2, &QPushButton::clicked, this, &frm_zipper::XPButton2_Click);
    core::connectAction(BtnExit, &QPushButton::clicked, this, &frm_zipper::BtnExit_Click);
}

frm_zipper::~frm_zipper() = default;

void frm_zipper::showEvent(QShowEvent *event)
{
    core::RunAction(this, [&] {
        if (!m_loaded)
            Form_Load();
        QWidget::showEvent(event);
    });
}

void frm_zipper::Form_Load()
{
    m_loaded = true;
    // Showing the screen clears silent mode, so a backup started from its button shows its
    // messages.
    SessizMod.clear();
    EkraniHazirla();
}

void frm_zipper::EkraniHazirla()
{
    // Any other Str leaves both options unticked, and the start button then takes the restore
    // branch.
    if (Str == QLatin1String("z")) {
        optYedek[0]->setChecked(true);
        setListColor(File1, 0x00C0FFFF);
    }
    if (Str == QLatin1String("u")) {
        optYedek[1]->setChecked(true);
        setListColor(File1, 0x00DBD0BB);
    }
    const QString appDir = core::appDirPath();
    // HedefKlasor is reset to the default backup folder derived from the program folder and
    // created when missing; YedekAl later replaces it with the folder picked in Dir1.
    core::makeStagingFolder(appDir);
    HedefKlasor = backupFolder(appDir);
    if (!core::PathExists(HedefKlasor, true))
        core::MakePath(HedefKlasor);
    platform::widgets::selectDrive(Drive1, appDir);
    Dir1->setPath(HedefKlasor);
}

void frm_zipper::Dir1_Change(const QString &path) { File1->setPath(path); }

void frm_zipper::XPButton2_Click()
{
    // m_running blocks a second start while a run is under way.
    if (m_running)
        return;
    const int answer = ui::MsgBox(
        QStringLiteral("Yedekleme işlemleri sırasında programın başka bir bilgisayarda kullanılmadığından emin olun.\n\n"
                       "Açık olan program dataları yedekleme işlemine alınırsa fiziksel bozulmalar yaşanabilir.\n\n"
                       "İşleme devam etmek istiyor musunuz ?"),
        ui::vbYesNo | ui::vbCritical | ui::vbDefaultButton2);
    // Hayır is the default; any answer other than Evet cancels.
    if (answer != ui::vbYes)
        return;
    if (optYedek[0]->isChecked())
        YedekAl();
    else
        YedekGeriAl();
}

void frm_zipper::BtnExit_Click()
{
    // Leaving is refused while a run is under way.
    if (m_running)
        return;
    core::CloseChildForm();
    close();
}

void frm_zipper::beginRun()
{
    m_running = true;
    pBar->setValue(0);
    // The whole window is disabled, not only the buttons, so no folder or file can change during a
    // run.
    setEnabled(false);
}

void frm_zipper::endRun()
{
    // Destroying the host also removes its progress connection to the bar.
    ZZip.reset();
    setEnabled(true);
    m_running = false;
}

bool frm_zipper::YedekAl()
{
    m_failure.clear();
    bool ok = false;
    beginRun();
    const bool ran = core::Trap(QStringLiteral("yedekleme"), [&] {
        platform::widgets::BusyCursor busy;
        const QString appDir = core::appDirPath();
        // The target is the folder picked in Dir1, which need not be the default folder set by
        // EkraniHazirla.
        HedefKlasor = Dir1->path();
        const BackupNames names = backupNames();
        ZZip = std::make_unique<ZipHost>(ControlFolder);
        core::connectAction(ZZip.get(), &ZipHost::Progress, pBar, &QProgressBar::setValue);
        const ZipOutcome outcome = takeBackup(*ZZip, appDir, HedefKlasor, names, backupPassword());
        // endRun comes before any message, so the window is enabled and the host released while
        // the box is up.
        endRun();
        Dir1->setPath(Dir1->path());
        if (!outcome.ok) {
            m_failure = outcome.message;
            // In silent mode no box appears, and the message stays in m_failure for the caller.
            if (SessizMod.trimmed().isEmpty())
                ui::MsgBox(outcome.message, ui::vbExclamation, QStringLiteral("Dikkat"));
            return;
        }
        if (SessizMod.trimmed().isEmpty())
            ui::MsgBox(QStringLiteral("Dosyalarınızın yedeği ") + HedefKlasor + QLatin1Char('/') + names.p
                           + QStringLiteral(" olarak alınmıştır."),
                       ui::vbInformation, kTitle);
        ok = true;
    });
    // If the lambda threw before reaching its own endRun, m_running is still set and the run is
    // ended here. On the normal path endRun is not called a second time.
    if (m_running)
        endRun();
    // Trap returns false when an error escaped the lambda. A generic text then replaces any
    // earlier message, so the caller always gets a reason.
    if (!ran)
        m_failure = QStringLiteral("Yedekleme sırasında bir hata oluştu.");
    return ok;
}

bool frm_zipper::YedekGeriAl()
{
    m_failure.clear();
    bool ok = false;
    core::Trap(QStringLiteral("yedek geri alma"), [&] {
        const QString name = File1->fileName();
        // With no file chosen, a message is shown and the method returns before beginRun, with ok
        // false and m_failure empty.
        if (name.trimmed().isEmpty()) {
            ui::MsgBox(QStringLiteral("Lütfen listeden bir yedek dosyası seçiniz."), ui::vbCritical, QStringLiteral("Dikkat"));
            return;
        }
        beginRun();
        const QString archive = platform::fs::join(Dir1->path(), name);
        ZZip = std::make_unique<ZipHost>(ControlFolder);
        core::connectAction(ZZip.get(), &ZipHost::Progress, pBar, &QProgressBar::setValue);
        // Both the current and the default backup password are passed to restoreBackup.
        const ZipOutcome outcome =
            restoreBackup(*ZZip, archive, core::appDirPath(), backupPassword(), defaultBackupPassword(), core::jetPrompts());
        endRun();
        // Restore ignores SessizMod, so its messages always show.
        if (!outcome.ok) {
            m_failure = outcome.message;
            ui::MsgBox(outcome.message, ui::vbExclamation, QStringLiteral("Dikkat"));
            return;
        }
        ui::MsgBox(QStringLiteral("Yedeklenmiş dosyalarınız geri alınmıştır."), ui::vbInformation, kTitle);
        ok = true;
    });
    // Unlike YedekAl, an error caught by Trap here sets no failure text.
    if (m_running)
        endRun();
    return ok;
}

bool frm_zipper::CikistanYedekAl()
{
    // Prepares the screen's state without showing it. Form_Load clears SessizMod, so silent mode
    // must be set after it, as happens below.
    if (!m_loaded)
        Form_Load();
    EkraniHazirla();
    SessizMod = QStringLiteral("E");
    // Str is not consulted: YedekAl is called directly, whichever option is ticked.
    return YedekAl();
}

} // namespace transfer

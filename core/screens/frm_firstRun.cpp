#include "core/screens/frm_firstRun.h"

#include "core/ui/data_access.h"
#include "core/ui/error_box.h"
#include "core/ui/jet_takeover.h"
#include "core/ui/unfinished_restore.h"
#include "core/model/file_helpers.h"
#include "core/screens/frm_anaform.h"
#include "core/model/machine_id.h"
#include "core/model/shortcut.h"
#include "core/model/startup_values.h"
#include "platform/fs/files.h"
#include "platform/ui/program.h"
#include "platform/ui/units.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QStyle>

namespace core {

using platform::ui::twips;

frm_firstRun::frm_firstRun(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_firstRun"));
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setFixedSize(twips(4710), twips(2655));
    platform::ui::setBackColor(this, 0x00C0FFFF);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twips(240), twips(240), twips(4230), twips(2175));
    Frame1->setAutoFillBackground(true);
    QPalette white = Frame1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Frame1->setPalette(white);

    auto *grid = new QGridLayout(Frame1);
    const QStringList captions{QStringLiteral("Bölgesel Ayarlar"), QStringLiteral("Adres Bilgileri")};
    // The ticks get their picture as they show (showTick): looking it up
    // would keep the window from the screen.
    for (int i = 0; i < 2; ++i) {
        Label1[i] = new QLabel(captions.at(i), Frame1);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        imgX[i] = new QLabel(Frame1);
        imgX[i]->setObjectName(QStringLiteral("imgX_%1").arg(i));
        grid->addWidget(Label1[i], i, 0);
        grid->addWidget(imgX[i], i, 1);
    }
}

void frm_firstRun::showTick(int step)
{
    if (imgX[step]->pixmap().isNull())
        imgX[step]->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(16, 16));
    imgX[step]->show();
}

void frm_firstRun::Form_Load()
{
    auto &s = startup();
    int step = -2;
    try {
        // step -2: the page-margin folder
        const QString bosluk = platform::fs::machineDir() + QStringLiteral("/Bosluk");
        if (!PathExists(bosluk, true))
            MakePath(bosluk);
        // step -1: program and photo folders
        step = -1;
        s.AppDir = ShortPath(platform::fs::programDir());
        s.FotoDir = s.AppDir + QStringLiteral("/Fotolar");
        // step 0: the desktop
        step = 0;
        const QString desktop = DesktopPath();
        TrapSilently([&] {
            const QString link = desktop + QStringLiteral("/personel.desktop");
            if (!desktop.isEmpty() && !PathExists(link)) {
                const QString target = s.AppDir + '/' + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
                MakeDesktopShortcut(link, target, QStringLiteral("CTRL+I"), QStringLiteral("Kısayolu"));
            }
        });
    } catch (...) {
        m_failed = true;
        ReportCurrentError(QStringLiteral("<%1 > LOAD").arg(step), true);
        close();
        // Without the set-up there is no main window to go on with.
        platform::ui::endProgram(0);
        return;
    }

    for (QLabel *img : imgX)
        img->hide();
    if (QScreen *screen = this->screen())
        move(screen->geometry().center() - rect().center());
    show();
    // On screen before the slower steps below run.
    platform::ui::waitUntilOnScreen(this);

    ForceRegionalSettings();
    showTick(0);
    MacAdresi();
    showTick(1);

    TrapSilently([&] {
        if (!PathExists(s.FotoDir, true))
            MakePath(s.FotoDir);
    });

    close();
    // A restore cut short is settled before any database is opened, an
    // earlier installation's Jet files are taken over, then the shared files
    // are tested before anyone logs in with them.
    if (!RecoverUnfinishedRestore())
        return;
    TrapSilently([] { removeOwnAbandonedTemporaries(); });
    QList<JetNotTaken> notTaken;
    TakeOverJetDatabases(jetDatabasesOf({dbSabit, dbUser, dbIl}), false, &notTaken);
    if (!CheckSharedDatabases(notTaken))
        return;
    KartKilitleriniBirak();
    showMainWindow();
}

} // namespace core

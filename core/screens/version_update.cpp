#include "core/screens/version_update.h"

#include "core/model/database.h"
#include "core/model/remote_server.h"
#include "core/model/settings.h"
#include "core/screens/frm_newVersion.h"
#include "core/ui/actions.h"
#include "core/ui/error_box.h"
#include "core/ui/shell.h"

#include "platform/error.h"
#include "platform/fs/files.h"
#include "platform/ui/messages.h"

#include <QProcess>

namespace core {

namespace ui = platform::ui;
namespace fs = platform::fs;

namespace {
const QString kTitle = QStringLiteral("KORVAN VURIDAVURU");
}

VersionState YeniVersiyonVar()
{
    try {
        return latestVersionState();
    } catch (...) {
        ReportCurrentError(QStringLiteral("YeniVersiyonVar"));
        return VersionState::Unknown;
    }
}

// The check's marks in Kurum.ini: one that cannot be kept is told and the
// check goes on (it is made again at the next start).
static void markVersion(bool checkedToday, bool pending)
{
    Trap(QStringLiteral("IniOkuYaz"), [&] {
        if (checkedToday)
            WriteVersionDay();
        SetVersionMarker(pending);
    });
}

static void showNotice(QWidget *owner)
{
    auto *notice = new frm_newVersion(owner);
    notice->setAttribute(Qt::WA_DeleteOnClose);
    core::connectAction(notice, &frm_newVersion::installRequested, notice, &InstallNewVersion);
    ui::runModal(notice);
}

bool VersionCheckPossible() { return !MakerSite().isEmpty() && RemoteServer() != nullptr; }

// The check of both kinds: the one the user asks for says what it found.
static void runVersionCheck(QWidget *owner, bool onDemand)
{
    if (onDemand && MakerSite().isEmpty()) {
        ui::MsgBox(AddressNotSetText(kWebSection, kWebSiteKey), ui::vbExclamation, kTitle);
        return;
    }
    if (onDemand && !RemoteServer()) {
        ui::MsgBox(AddressNotSetText(kRemoteSection, kRemoteServerKey), ui::vbExclamation, kTitle);
        return;
    }
    if (!InternetVar())
        return;
    switch (YeniVersiyonVar()) {
    case VersionState::Newer:
        showNotice(owner);
        break;
    case VersionState::Current:
        if (onDemand)
            ui::MsgBox(QStringLiteral("Güncel versiyonu kullanıyorsunuz."), ui::vbInformation, kTitle);
        markVersion(true, false);
        break;
    case VersionState::Unknown:
        // Nothing learnt: no marker, so the next start asks again.
        if (onDemand)
            ui::MsgBox(RemoteUnreachableText(QStringLiteral("Versiyon")), ui::vbExclamation, kTitle);
        break;
    case VersionState::Refused:
        // A server that answers wrongly is told on every check; no marker.
        ui::MsgBox(RemoteRefusedText(QStringLiteral("Versiyon")), ui::vbExclamation, kTitle);
        break;
    }
}

void DailyVersionCheck(QWidget *owner) { runVersionCheck(owner, false); }

void CheckForNewVersion(QWidget *owner) { runVersionCheck(owner, true); }

void InstallNewVersion()
{
    // Code runs from the program's own folder, never from the data folder.
    const QString updater = fs::findExisting(fs::join(fs::executableDir(), QStringLiteral("versiyon")));
    if (!updater.isEmpty()) {
        const QStringList arguments = QProcess::splitCommand(
            Setting(QString::fromLatin1(kUpdaterSection), QString::fromLatin1(kUpdaterArgumentsKey)));
        if (QProcess::startDetached(updater, arguments, appDirPath())) {
            markVersion(true, false);
        } else {
            markVersion(false, true);
            ShowErrorBox(platform::ErrFileNotFound, QStringLiteral("Başlatılamadı: %1").arg(updater),
                         QStringLiteral("InstallNewVersion"), true);
        }
        return;
    }
    markVersion(false, true);
    const int answer = ui::MsgBox(
        QStringLiteral("versiyon.exe programı bilgisayarda bulunamadı.\n"
                       "Yeni versiyonları yükleyebilmeniz için versiyon.exe, program klasörünüzde olmalıdır.\n\n"
                       "versiyon.exe programını şimdi indirmek istermisiniz ?"),
        ui::vbInformation | ui::vbYesNo, QStringLiteral("DİKKAT"));
    if (answer == ui::vbYes) {
        const QUrl download = MakerAddress(QStringLiteral("/Dosyalar/versiyon.exe"));
        if (!download.isEmpty())
            ShellOpen(download.toString());
    }
}

} // namespace core

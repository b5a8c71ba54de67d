/*
 * Finds out whether a newer program version exists and records checks in the institution ini file.
 * The build's version is compared part by part with the SonVersiyon value a remote server returns
 * for the program code. The daily and on-demand checks share runVersionCheck, which first tests
 * that the maker's site is reachable, then shows the frm_newVersion notice or writes the check day
 * and the "NEW" marker. InstallNewVersion starts an updater from the program folder, or offers to
 * download one, and writes the "OLD" marker when none was started.
 */
#include "version_check.h"

#include "database.h"
#include "error_box.h"
#include "file_helpers.h"
#include "frm_newVersion.h"
#include "ini_store.h"
#include "remote_server.h"
#include "settings.h"
#include "text_utils.h"

#include "platform/fs/files.h"
#include "platform/net/http.h"
#include "platform/ui/messages.h"

#include <QProcess>
#include <limits>

namespace core {

namespace ui = platform::ui;
namespace fs = platform::fs;

namespace {

// The version of this build.
constexpr ProgramVersion kVersion{1, 0, 0};

const QString kProgramCode = QStringLiteral("01");
const QString kTitle = QStringLiteral("KORVAN VURIDAVURU");

// Reads digits from the trimmed start up to the first non-digit, so "3b" is 3 and "" or "x" is 0.
qint64 leadingNumber(const QString &part)
{
    qint64 value = 0;
    for (const QChar c : part.trimmed()) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        // Stops before value * 10 + 9 could overflow qint64, keeping the digits read so far.
        if (value > (std::numeric_limits<qint64>::max() - 9) / 10)
            break;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

QString todayText() { return fs::today().toString(QStringLiteral("dd.MM.yyyy")); }

QString kurumIni(const QString &action, const QString &section, const QString &key, const QString &value = QString())
{
    return IniOkuYaz(action, KurumIniPath(), section, key, value);
}

} // namespace

ProgramVersion programVersion() { return kVersion; }

QString VersionText()
{
    const ProgramVersion v = programVersion();
    // The revision is padded to two digits, so 1.0.0 gives "1.0.00"; versionParts reads "00" back
    // as 0, so the padding does not change comparisons.
    return QStringLiteral("%1.%2.%3").arg(v.major).arg(v.minor).arg(v.revision, 2, 10, QLatin1Char('0'));
}

VersionParts versionParts(const QString &text)
{
    // Missing parts read as 0 because QStringList::value gives an empty string past the end: "2"
    // is 2.0.0.
    const QStringList parts = text.split(QLatin1Char('.'));
    VersionParts v;
    v.major = leadingNumber(parts.value(0));
    v.minor = leadingNumber(parts.value(1));
    v.revision = leadingNumber(parts.value(2));
    return v;
}

// Compares major, then minor, then revision as numbers: "1.2.3" against "1.10.0" is false. Equal
// versions give false.
bool isNewerVersion(const QString &remote, const QString &local)
{
    const VersionParts r = versionParts(remote);
    const VersionParts l = versionParts(local);
    if (r.major != l.major)
        return r.major > l.major;
    if (r.minor != l.minor)
        return r.minor > l.minor;
    return r.revision > l.revision;
}

bool InternetVar()
{
    const QUrl site = MakerSite();
    // An empty maker site counts as no connection.
    if (site.isEmpty())
        return false;
    return platform::net::reachable(site);
}

VersionState YeniVersiyonVar()
{
    VersionState state = VersionState::Unknown;
    try {
        auto server = RemoteServer();
        // With no server there is no message, only Unknown.
        if (!server)
            return VersionState::Unknown;
        server->open();
        const QList<QVariantMap> rows = server->select(
            QStringLiteral("SELECT SonVersiyon FROM %1.Versiyonlar WHERE ProgramKodu=?").arg(QLatin1String(kRemoteSchema)),
            {kProgramCode});
        server->close();
        // Current is set only after the query and close succeed. With no row, or a null
        // SonVersiyon, the empty text reads as 0.0.0 and the state stays Current.
        state = VersionState::Current;
        if (!rows.isEmpty()) {
            const QVariant latest = rows.first().value(QStringLiteral("SonVersiyon"));
            if (isNewerVersion(latest.isNull() ? QString() : latest.toString(), VersionText()))
                state = VersionState::Newer;
        }
    } catch (const platform::net::RemoteUnavailable &) {
        state = VersionState::Unknown;
    } catch (...) {
        ReportCurrentError(QStringLiteral("YeniVersiyonVar"));
        state = VersionState::Unknown;
    }
    return state;
}

bool VersionCheckedToday()
{
    if (!fs::isFile(KurumIniPath()))
        return false;
    const QString day = kurumIni(QStringLiteral("OKU"), QStringLiteral("vKONTROL"), QStringLiteral("BUGUN"));
    // The day is read by position as dd.MM.yyyy, the form todayText writes; a missing file or a
    // text IsValidDate rejects means not checked today.
    if (!IsValidDate(day))
        return false;
    const QDate date(day.mid(6, 4).toInt(), day.mid(3, 2).toInt(), day.left(2).toInt());
    return date == fs::today();
}

void WriteVersionDay() { kurumIni(QStringLiteral("YAZ"), QStringLiteral("vKONTROL"), QStringLiteral("BUGUN"), todayText()); }

void SetVersionMarker(bool pending)
{
    kurumIni(QStringLiteral("YAZ"), QStringLiteral("vErsiyonOLD"), QStringLiteral("V"),
             pending ? QStringLiteral("OLD") : QStringLiteral("NEW"));
}

bool VersionMarkerIsNew()
{
    // True only for the exact text "NEW".
    return kurumIni(QStringLiteral("OKU"), QStringLiteral("vErsiyonOLD"), QStringLiteral("V")) == QLatin1String("NEW");
}

static void showNotice(QWidget *owner)
{
    auto *notice = new frm_newVersion(owner);
    // The notice is freed when it closes after the modal run.
    notice->setAttribute(Qt::WA_DeleteOnClose);
    ui::runModal(notice);
}

// The check of both kinds: the one the user asks for says what it found.
static void runVersionCheck(QWidget *owner, bool onDemand)
{
    if (!InternetVar())
        return;
    switch (YeniVersiyonVar()) {
    case VersionState::Newer:
        // No day or marker is written here, so VersionCheckedToday stays false after a newer
        // version is found.
        showNotice(owner);
        break;
    case VersionState::Current:
        if (onDemand)
            ui::MsgBox(QStringLiteral("Güncel versiyonu kullanıyorsunuz."), ui::vbInformation, kTitle);
        // The day and the "NEW" marker are written only when the server confirmed this version.
        WriteVersionDay();
        SetVersionMarker(false);
        break;
    case VersionState::Unknown:
        // Nothing learnt: no marker, so the next start asks again.
        if (onDemand)
            ui::MsgBox(QStringLiteral("Versiyon sunucusuna ulaşılamadı. Lütfen daha sonra tekrar deneyiniz."),
                       ui::vbExclamation, kTitle);
        break;
    }
}

void DailyVersionCheck(QWidget *owner) { runVersionCheck(owner, false); }

void CheckForNewVersion(QWidget *owner) { runVersionCheck(owner, true); }

void InstallNewVersion()
{
    // The updater is looked up under the name "versiyon" in the program folder. Its arguments come
    // from a setting split as a command line, and it runs with the program folder as working
    // directory.
    const QString updater = fs::findExisting(fs::join(appDirPath(), QStringLiteral("versiyon")));
    if (!updater.isEmpty()) {
        const QStringList arguments = QProcess::splitCommand(
            Setting(QString::fromLatin1(kUpdaterSection), QString::fromLatin1(kUpdaterArgumentsKey)));
        // A started updater writes the day and "NEW"; a failed start writes "OLD" and shows an
        // error.
        if (QProcess::startDetached(updater, arguments, appDirPath())) {
            WriteVersionDay();
            SetVersionMarker(false);
        } else {
            SetVersionMarker(true);
            ShowErrorBox(platform::ErrFileNotFound, QStringLiteral("Başlatılamadı: %1").arg(updater),
                         QStringLiteral("InstallNewVersion"), true);
        }
        return;
    }
    SetVersionMarker(true);
    const int answer = ui::MsgBox(
        QStringLiteral("versiyon.exe programı bilgisayarda bulunamadı.\n"
                       "Yeni versiyonları yükleyebilmeniz için versiyon.exe, program klasörünüzde olmalıdır.\n\n"
                       "versiyon.exe programını şimdi indirmek istermisiniz ?"),
        ui::vbInformation | ui::vbYesNo, QStringLiteral("DİKKAT"));
    // The download is opened only on Yes, and only when the maker address is not empty.
    if (answer == ui::vbYes) {
        const QUrl download = MakerAddress(QStringLiteral("/Dosyalar/versiyon.exe"));
        if (!download.isEmpty())
            ShellOpen(download.toString());
    }
}

} // namespace core

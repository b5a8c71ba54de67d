/*
 * Compares this build's version with the newest one listed on the maker's server, and keeps the
 * state of the daily check in Kurum.ini. Version texts are split on dots, and each part is read as
 * its leading digits, so the two versions compare part by part as numbers. latestVersionState
 * opens the server, reads the row for this program's code and turns server failures into states.
 * The ini helpers read and write the day of the last check and the pending-version marker.
 */
#include "core/model/version_check.h"

#include "core/model/database.h"
#include "core/model/file_helpers.h"
#include "core/model/ini_store.h"
#include "core/model/remote_server.h"
#include "core/model/settings.h"
#include "core/base/text_utils.h"

#include "platform/fs/files.h"
#include "platform/net/http.h"

#include <QProcess>
#include <limits>

namespace core {

namespace fs = platform::fs;

namespace {

// The version of this build.
constexpr ProgramVersion kVersion{1, 0, 0};

const QString kProgramCode = QStringLiteral("01");

qint64 leadingNumber(const QString &part)
{
    qint64 value = 0;
    // Only leading digits count: " 54b" reads 54, and "b5" reads 0.
    for (const QChar c : part.trimmed()) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        // The loop stops before value * 10 + 9 could overflow qint64, so an overlong part reads as
        // its longest prefix that fits.
        if (value > (std::numeric_limits<qint64>::max() - 9) / 10)
            break;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

} // namespace

QString todayText() { return fs::today().toString(QStringLiteral("dd.MM.yyyy")); }

namespace {

QString kurumIni(const QString &action, const QString &section, const QString &key, const QString &value = QString())
{
    return IniOkuYaz(action, KurumIniPath(), section, key, value);
}

} // namespace

ProgramVersion programVersion() { return kVersion; }

QString VersionText()
{
    const ProgramVersion v = programVersion();
    // The revision is padded to two digits: version 1.0.5 reads "1.0.05".
    return QStringLiteral("%1.%2.%3").arg(v.major).arg(v.minor).arg(v.revision, 2, 10, QLatin1Char('0'));
}

VersionParts versionParts(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    VersionParts v;
    v.major = leadingNumber(parts.value(0));
    v.minor = leadingNumber(parts.value(1));
    v.revision = leadingNumber(parts.value(2));
    return v;
}

bool isNewerVersion(const QString &remote, const QString &local)
{
    const VersionParts r = versionParts(remote);
    const VersionParts l = versionParts(local);
    // Parts compare as numbers, not as text, so "1.10.0" is newer than "1.9.5" because 10 > 9.
    if (r.major != l.major)
        return r.major > l.major;
    if (r.minor != l.minor)
        return r.minor > l.minor;
    return r.revision > l.revision;
}

bool InternetVar()
{
    const QUrl site = MakerSite();
    if (site.isEmpty())
        return false;
    return platform::net::reachable(site);
}

VersionState latestVersionState()
{
    VersionState state = VersionState::Unknown;
    try {
        auto server = RemoteServer();
        if (!server)
            return VersionState::Unknown;
        server->open();
        const QList<QVariantMap> rows = server->select(
            QStringLiteral("SELECT SonVersiyon FROM %1.Versiyonlar WHERE ProgramKodu=?").arg(QLatin1String(kRemoteSchema)),
            {kProgramCode});
        server->close();
        state = VersionState::Current;
        // With no row for the program code, the state stays Current.
        if (!rows.isEmpty()) {
            const QVariant latest = rows.first().value(QStringLiteral("SonVersiyon"));
            // A NULL SonVersiyon reads as the empty text, whose parts are all 0, so it is never
            // newer.
            if (isNewerVersion(latest.isNull() ? QString() : latest.toString(), VersionText()))
                state = VersionState::Newer;
        }
    } catch (const platform::net::RemoteUnavailable &) {
        state = VersionState::Unknown;
    } catch (const platform::Error &e) {
        // Only ErrRemoteFailed becomes Refused; every other platform error goes on to the caller.
        if (e.number() != platform::net::ErrRemoteFailed)
            throw;
        state = VersionState::Refused;
    }
    return state;
}

bool VersionCheckedToday()
{
    if (!fs::isFile(KurumIniPath()))
        return false;
    const QString day = kurumIni(QStringLiteral("OKU"), QStringLiteral("vKONTROL"), QStringLiteral("BUGUN"));
    // A missing or unreadable date gives no value, so the day counts as not yet checked.
    const std::optional<QDate> date = ReadDate(day);
    return date && *date == fs::today();
}

void WriteVersionDay() { kurumIni(QStringLiteral("YAZ"), QStringLiteral("vKONTROL"), QStringLiteral("BUGUN"), todayText()); }

void SetVersionMarker(bool pending)
{
    kurumIni(QStringLiteral("YAZ"), QStringLiteral("vErsiyonOLD"), QStringLiteral("V"),
             pending ? QStringLiteral("OLD") : QStringLiteral("NEW"));
}

bool VersionMarkerIsNew()
{
    // Any value other than exactly "NEW" gives false.
    return kurumIni(QStringLiteral("OKU"), QStringLiteral("vErsiyonOLD"), QStringLiteral("V")) == QLatin1String("NEW");
}

} // namespace core

#pragma once
// The program's version against the newest one the maker's server lists:
// at most once a day on its own, on demand from the main window. The state
// of the check lives in Kurum.ini.
#include <QString>
#include <QtGlobal>

namespace core {

// The program's own version.
struct ProgramVersion {
    int major = 0;
    int minor = 0;
    int revision = 0;
};
ProgramVersion programVersion();
// major "." minor "." revision with at least two digits: 3.0.54, 1.0.05.
QString VersionText();

// Major, minor and revision of a version text, each read as the number of
// its leading digits (0 when it has none); missing parts are 0.
struct VersionParts {
    qint64 major = 0;
    qint64 minor = 0;
    qint64 revision = 0;
};
VersionParts versionParts(const QString &text);
// True when `remote` is a later version than `local`, part by part.
bool isNewerVersion(const QString &remote, const QString &local);

// True when the maker's home page answers; false when no site is set.
bool InternetVar();

enum class VersionState {
    Newer,   // the server lists a newer version
    Current, // the server lists no newer version
    Unknown, // the server could not be reached or refused the login
    Refused, // the server answered otherwise than asked (a table or column
             // it lacks, a statement it refuses)
};
// Asks the maker's server for this program's newest version; failures of
// the server are states, other failures throw.
VersionState latestVersionState();

// True when Kurum.ini [vKONTROL] BUGUN holds today's date.
bool VersionCheckedToday();
// [vKONTROL] BUGUN = today.
void WriteVersionDay();
// [vErsiyonOLD] V = "OLD" when a newer version is pending, else "NEW".
void SetVersionMarker(bool pending);
// True when [vErsiyonOLD] V is "NEW".
bool VersionMarkerIsNew();

// Today as dd.MM.yyyy.
QString todayText();

// [VERSIYON] ARGUMAN in personel.ini: the updater's arguments.
inline constexpr char kUpdaterSection[] = "VERSIYON";
inline constexpr char kUpdaterArgumentsKey[] = "ARGUMAN";

} // namespace core

#pragma once
// The backup archives: their folders, names, password and contents, and the
// compression runs that write them through the zip control.
//
// Two archives per backup, both encrypted with the backup password:
//   P<yyyymmdd>.zip  every *.mdb under AppDir/data, paths relative to it;
//   i<yyyymmdd>.zip  every *.ini, *.sys and sabit.mdb under AppDir, paths
//                    relative to it, personel.ini left out (it holds the
//                    program's secrets).
// An archive already at the destination is updated, never replaced.
//
// Of the databases, only the program's own (ownedDatabaseKind) are checked,
// at backup and at restore; other *.mdb files go in and come back as they
// are.
#include "core/model/jet_takeover.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace transfer {

class ZipHost;

// Folders under the program folder.
QString stagingFolder(const QString &appDir);  // AppDir/tmpydk: the control stages archives there
QString backupFolder(const QString &appDir);   // AppDir/Yedek: the default destination

// The kind (core::dbPersonel .. core::dbIl) of a database the program owns.
using core::ownedDatabaseKind;

// "dd.mm.yyyy" as eight digits year, month, day. A text that is no valid
// date is first replaced by today's date (the argument changes with it).
QString TarihToYmd(QString &tarih);
// Today as "dd.mm.yyyy" (the machine's date, or PERSONEL_TODAY in tests).
QString todayText();

// The archive names of a backup started now: "P" and "i", today's eight
// digits and ".zip"; the date is read once for each name.
struct BackupNames {
    QString p;
    QString i;
};
BackupNames backupNames();

// The password of the archives: personel.ini [YEDEK] SIFRE, its default when
// the entry is missing. The default is also the password of archives made
// before the setting existed.
QString backupPassword();
QString defaultBackupPassword();

// Deletes the archives a stopped run may have left in the staging folder.
// Throws when one cannot be deleted.
void clearStagedArchives(const QString &appDir);

// What a backup writes, one row for each compression run, and so all that a
// restore of that kind of archive may write: the files named `pattern`
// anywhere under `folder` (relative to the program folder; the archive
// holds their paths relative to it), but not the files `skipFiles` at the
// top of that folder nor anything in its folders `skipFolders`. The runs
// give the same exclusions to the archive program; names are compared
// without regard to letter case.
enum class ArchiveKind { Institutions, Settings }; // "P", "i"
struct ArchiveRule {
    ArchiveKind kind;
    QString folder;
    QString pattern;
    QStringList skipFiles;
    QStringList skipFolders;
};
const QVector<ArchiveRule> &archiveRules();

// The kind of an archive by its name: "P" or "p" first, the institutions'.
ArchiveKind archiveKindOf(const QString &archiveName);

// True when a backup of that kind writes an entry of this name (a file, or
// a folder that such a file may lie in).
bool isBackupEntry(ArchiveKind kind, const QString &entryName);

// How a backup or restore went. A failure names the archive and carries
// what went wrong (`errorText`); `message` is what the user is told.
struct ZipOutcome {
    bool ok = true;
    QString archive;
    QString errorText;
    QString message;
};

// The backup into `destination`: one compression run for each of
// archiveRules(), with the staging folder and the password set on the
// control first. The backup holds the staging folder alone (another copy of
// the program backing up or restoring refuses it, with nothing written) and
// settles what an earlier backup cut short left there. Before the runs, each
// of the program's databases that goes into an archive is checked against
// its template (a Jet file of the earlier program: that it can be read); the
// first one that fails refuses the backup naming it, with nothing written.
// The runs update copies of the day's archives in the staging folder; both
// archives then go beside their places under pending names and are put in
// place together under the backup's journal, so the destination holds the
// earlier pair or the new one, never half of each. Stops at the first failed
// run with the destination as it was. An archive that no run wrote (nothing
// to back up) is a failure too. Throws platform::Error for a failure of the
// host itself.
ZipOutcome takeBackup(ZipHost &zip, const QString &appDir, const QString &destination, const BackupNames &names,
                      const QString &password);

// Test seam: called with the number of each compression run (1 to 4) before
// it starts. Empty: nothing is called.
void setBackupRunHook(std::function<void(int run)> hook);
// Test seam: called before each file step of a backup (a copy, a run, a
// move, a journal mark), counted from 1. Empty: nothing is called.
void setBackupStepHook(std::function<void(int step)> hook);

} // namespace transfer

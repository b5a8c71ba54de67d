#pragma once
// The take-over of an earlier installation's Jet database files: a database
// of one of the four kinds that is still a Jet file becomes an SQLite file
// made from its template, each template table filled from the Jet table of
// the same name. The Jet file itself is kept beside it as "<name>.jet" and
// never written; a failure or a kill midway leaves it where it was.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace core {

// Thrown when a Jet file is not taken over and stays as it is: it cannot be
// read whole, holds none of the program's tables, or its rows break a rule
// of the template (one value twice where each may be once). The
// description names the file and says why.
inline constexpr int ErrJetUnreadable = 30010;

// One Jet database: its path and its kind (dbPersonel .. dbIl).
struct JetDatabase {
    QString path;
    int kind = 0;
};

// What a take-over did.
struct JetTakeOver {
    QString path;               // now the SQLite file
    QString keptAs;             // the Jet file, kept
    int rows = 0;               // rows taken over
    QStringList unknownTables;  // Jet tables the template does not have
    QStringList unknownColumns; // "table.column" of Jet columns the template lacks
};

// Where the Jet file at `path` is kept: "<name>.jet", or "<name>.<n>.jet"
// when that name holds another file already.
QString jetKeepPath(const QString &path);

// The kind of a database by its file name (personel.mdb, sabit.mdb,
// user.mdb, IL.mdb, any letter case); 0 for any other name.
int kindOfDatabaseName(const QString &fileName);

// Told how far a take-over is: rows written of the rows to write; first
// with 0, last with done == total.
using JetProgress = std::function<void(qint64 done, qint64 total)>;

// Takes the Jet file at `path` over as a database of `kind` from the
// kind's template in the MDQ folder. Every template table that the Jet file
// has gets the Jet table's rows in place of its own, in one transaction;
// columns are matched without regard to letter case and values converted to
// the template column's kind; passwords of sabit.mdb's users become the
// stored hash and its rights values the stored form. The new file is
// written under a temporary name in the same folder, synced, and renamed
// over `path` once the Jet file is kept. The rows are written table by
// table as they are read, none kept in memory. A Jet file that cannot be
// read whole (rows fewer or more than its tables declare, a long value cut),
// that holds none of the kind's tables or whose rows give one value twice
// where the template allows it once throws ErrJetUnreadable and nothing
// changes; a folder that cannot be written throws ErrPathFileAccess saying
// so; a missing template throws ErrMdqMissing.
JetTakeOver takeOverJetDatabase(const QString &path, int kind, const JetProgress &progress = {});

// Why a take-over of the Jet file at `path` would leave it as it is, in the
// words takeOverJetDatabase would throw (cut or damaged, another program's,
// one value twice, a folder the program may not write to); empty when it
// would take it over. Nothing is written beside the file: the rows go into
// a template copy in a temporary folder, thrown away.
QString jetTakeOverRefusal(const QString &path, int kind);

// The kind of a database the program owns, by its path relative to the
// program folder: sabit.mdb, user.mdb and IL.mdb in the folder itself,
// personel.mdb in an institution's folder data/<n> (any letter case). 0 for
// every other file.
int ownedDatabaseKind(const QString &relative);

// The databases of those kinds that are Jet files (kind 1: the given
// institution's, or the active one's for 0).
QList<JetDatabase> jetDatabasesOf(const QList<int> &kinds, int kurumNo = 0);
// The database files under `folder` of a known kind that are Jet files.
QList<JetDatabase> jetDatabasesUnder(const QString &folder);

// What the user is told and asked, for the screens and the restore.
struct JetPrompts {
    // Asked once, with the files and their folders; false keeps everything
    // as it is. Empty: take over without asking.
    std::function<bool(const QStringList &paths)> ask;
    // Told what was not taken over. Empty: nothing is told.
    std::function<void(const QString &text)> tell;
    // Told how far the take-over of each file is (see JetProgress). Empty:
    // nothing is told.
    std::function<void(const QString &path, qint64 done, qint64 total)> progress = {};
};

// The question before a take-over of these files.
QString jetQuestionText(const QStringList &paths);
// Why a file stays as it is after the question was answered "Hayır".
QString jetDeclinedText(const QString &path);
// The Jet tables and columns that were not taken over, named per file;
// empty when everything was.
QString jetLeftOutText(const QList<JetTakeOver> &done);

// Takes over every Jet database under a restore's staging folder after one
// question. The empty text when there was none or all were taken over;
// otherwise why the staged files cannot be restored (the question declined,
// a file unreadable). Files taken over before a refusal stay taken over in
// the staging folder.
// Only the databases the program owns are taken over: `prefix` is where the
// folder's files go, relative to the program folder ("data/" for the
// institutions' archive); any other .mdb file is restored as it is.
QString takeOverStagedJetDatabases(const QString &folder, const JetPrompts &prompts, const QString &prefix = {});

} // namespace core

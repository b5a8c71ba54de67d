#pragma once
// Puts a set of new files in place of the current ones so that a stop at any
// instant (a kill, a power cut) leaves either the whole old set or the whole
// new set recoverable.
//
// The new files and the current files they replace live in the swap folder
// AppDir/geriyukle while they move: new files under "yeni", the current ones
// under "eski". Before the first move a journal names every move (written,
// synced, then renamed into place); it is removed once every file is in
// place. A journal found at start means a run was cut short: it is finished
// (or, when a new file has gone missing, undone) before any database is
// opened.
#include <QString>
#include <QVector>

#include <functional>

namespace core {

// AppDir/geriyukle.
QString swapFolder(const QString &appDir);
// The folder of the new files inside it.
QString swapNewFolder(const QString &appDir);

// Error numbers of the swap.
inline constexpr int ErrSwapPending = 30010;  // a cut-short run's journal is still there
inline constexpr int ErrSwapFailed = 30011;   // a file could not be put in place; everything went back
inline constexpr int ErrSwapStuck = 30012;    // ... and going back failed: the journal stays

// One file: its place under the new-files folder and the path it goes to.
struct SwapFile {
    QString relative;
    QString target;
};

// Prepares the swap folder for a run: a run cut short before its journal was
// written (or after it was removed) leaves nothing worth keeping there, so
// it is removed. Throws ErrSwapPending while a journal is there.
void clearSwapFolder(const QString &appDir);

// Puts each file under swapNewFolder() in place of its target; the current
// targets are moved aside into the swap folder and removed when the run is
// done. `label` names the run to the user at recovery (the archive). A move
// that fails undoes the moves before it and throws ErrSwapFailed naming the
// target; if undoing fails too, the journal stays (the next start finishes
// the work) and ErrSwapStuck is thrown.
void swapFiles(const QString &appDir, const QVector<SwapFile> &files, const QString &label);

// What the start-up found of a cut-short run.
struct SwapRecovery {
    enum Result { Nothing, Completed, Undone, Busy, Failed };
    Result result = Nothing;
    QString label;  // the run's label
    QString detail; // for Failed: what could not be moved
};
// Finishes (or undoes) a run that a journal shows was cut short. A run that a
// live program still holds is left alone (Busy).
SwapRecovery recoverUnfinishedSwap(const QString &appDir);

// Test seam: called before move n (1-based) and with the number after the
// last one once every file is in place, before the journal goes. Empty:
// nothing is called.
void setSwapMoveHook(std::function<void(int move)> hook);

} // namespace core

#pragma once
// Profile files with the Windows profile-function semantics: sections and
// keys match without regard to letter case, values come back trimmed, a
// file is made by its first write, and every other line keeps its place.
// Files are written in UTF-8; a line that is not valid UTF-8 is read as
// Windows-1254 (lines written by the Windows program), each line on its own.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace platform::ini {

// The value of a key, trimmed (a pair of enclosing quotes removed as the
// profile functions do); nothing when the file, section or key is missing.
// Only the lines of the key's section are decoded: the rest of the file is
// passed over as bytes, so a long section elsewhere costs next to nothing.
std::optional<QString> readValue(const QString &file, const QString &section, const QString &key);
// Several keys, of one section or several, in one reading of the file: for
// each (section, key) asked, in that order, what readValue gives.
QList<std::optional<QString>> readValues(const QString &file, const QList<std::pair<QString, QString>> &keys);

// Writes the key (made with its section when missing; a new key goes after
// the last key of its section, a new section at the end of the file).
// The file is read, changed and written whole (platform::fs::writeWhole)
// under its WriteLock, so a line another process wrote meanwhile is never
// written over. False when it could not be (a missing folder, a lock that
// cannot be made, a full disk), with the reason in `error`, and the file
// stays as it was; `diskFull`, when given, tells a full disk. A
// section, key or value holding a line break or NUL is refused: it throws
// platform::Error (ErrInvalidCall) and nothing is written.
bool writeValue(const QString &file, const QString &section, const QString &key, const QString &value,
                QString *error = nullptr, bool *diskFull = nullptr);
// The same for several keys of one section, in one write of the file:
// every key or none.
bool writeValues(const QString &file, const QString &section, const QList<std::pair<QString, QString>> &values,
                 QString *error = nullptr, bool *diskFull = nullptr);
// The same, and the keys `removed` taken out of the section (every line of
// each in the first section of that name) in that one write.
bool writeValues(const QString &file, const QString &section, const QList<std::pair<QString, QString>> &values,
                 const QStringList &removed, QString *error = nullptr, bool *diskFull = nullptr);

// The lock every write of `file` holds from its reading to its rename: a
// file of its own (its name + ".lock", removed when let go) held under
// flock, beside the file the write replaces: where `file` is a symbolic
// link, beside the file at the end of its links, so that every link to one
// file finds one lock. Another process waits for it, and so does another
// thread; the thread that holds it takes it again without waiting, so a
// caller can read, decide and write (through writeValues) as one step.
struct LockHolder;
class WriteLock {
public:
    explicit WriteLock(const QString &file);
    ~WriteLock();
    WriteLock(const WriteLock &) = delete;
    WriteLock &operator=(const WriteLock &) = delete;
    // Waits until the lock is this caller's. False when its file cannot be
    // made (a missing folder, no permission, a full disk), with the reason
    // in `error` and `diskFull` telling a full disk.
    bool lock(QString *error = nullptr, bool *diskFull = nullptr);

private:
    QString m_file;
    QString m_path;
    LockHolder *m_holder = nullptr;
};

// Removes the lock file of `file` when no one holds it: one a process that
// was stopped while holding it left behind. True when it was removed.
bool removeAbandonedLock(const QString &file);

// Called (tests) each time a lock is found held by another process, before
// waiting for it; empty: nothing is called.
void setLockWaitHook(std::function<void()> hook);

// The keys of a section in file order (first section of that name).
QStringList keys(const QString &file, const QString &section);

// The file's lines as text, in the encoding rules above; empty when missing.
QStringList readLines(const QString &file);

// A line as the reader above sees it: the name of the section it opens
// (trimmed, without the brackets), or nothing when it opens none.
std::optional<QString> sectionName(const QString &line);
// The text after a key's "=" as readValue gives it back: trimmed, a pair of
// enclosing quotes removed.
QString valueText(const QString &afterEquals);

// Each line UTF-8 when it is valid UTF-8, else Windows-1254.
QString decode(const QByteArray &bytes);
QString fromWindows1254(const QByteArray &bytes);
QByteArray toWindows1254(const QString &text); // unknown letters become '?'

} // namespace platform::ini

#pragma once
// The one error box of the program and the trapping helpers around it.
#include "core/base/traps.h"

#include <QString>

namespace core {

// Shows the error report. Without the go-on flag the program ends after the
// box, whatever the answer; with it (any value) only Cancel ends it.
void ShowErrorBox(int number, const QString &description, const QString &section);
void ShowErrorBox(int number, const QString &description, const QString &section, bool goOn);

// The report text of the box, CR LF after every line.
QString errorBoxText(int number, const QString &description, const QString &section);

bool IsCompiled();

// Inside a catch block: reports the exception being handled under `section`.
// A file another copy held past the wait (platform::db::ErrDbLocked) is
// told in plain words (busyFileText), and a full disk (platform::ErrDiskFull)
// and the refusal of a database file by its opener (core::VeritabaniReddi)
// in the words of their description, each in a "DİKKAT" box, never in the
// error box; the program goes on.
void ReportCurrentError(const QString &section, bool goOn = true);

// Why nothing was stored: another copy of the program is working on `path`.
QString busyFileText(const QString &path);

// Runs `body`; a failure goes to the error box under `section` with the
// go-on flag. True when the body ran to its end.
template <class F>
bool Trap(const QString &section, F &&body)
{
    try {
        body();
        return true;
    } catch (...) {
        ReportCurrentError(section);
        return false;
    }
}

} // namespace core

#pragma once
// The take-over of the earlier program's Jet files as the screens run it:
// one question for the files found, then the take-over, the tables and
// columns left out told, an unreadable file refused with its message.
#include "core/model/jet_takeover.h"

namespace core {

// The question and the notice through the program's message boxes.
JetPrompts jetPrompts();

// A file that stays an earlier program's file after a take-over, and why.
struct JetNotTaken {
    QString path;
    QString reason; // the refusal's message, or jetDeclinedText
};

// Takes the files over after one question. True when none of them is a Jet
// file any more; false when the user answered "Hayır" or a file could not
// be taken over, and everything is then as it was. A file refused (cut,
// another program's, in a folder the program may not write to) is named
// with the reason in one "DİKKAT" box. A file declined once is not asked
// about again in this run unless `askAgain` (the user chose it again).
// Given `notTaken`, the files that stay as they were are put there with
// their reasons instead of being told, for the caller's one message.
bool TakeOverJetDatabases(const QList<JetDatabase> &files, bool askAgain = false,
                          QList<JetNotTaken> *notTaken = nullptr);

// Forgets the files declined in this run (tests).
void resetJetTakeOverState();

} // namespace core

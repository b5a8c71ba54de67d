#pragma once
// The take-over of the earlier program's Jet files as the screens run it:
// one question for the files found, then the take-over, the tables and
// columns left out told, an unreadable file refused with its message.
#include "core/model/jet_takeover.h"

namespace core {

// The question and the notice through the program's message boxes.
JetPrompts jetPrompts();

// Takes the files over after one question. True when none of them is a Jet
// file any more; false when the user answered "Hayır" or a file could not
// be taken over, and everything is then as it was. A file refused (cut,
// another program's, in a folder the program may not write to) is named
// with the reason in one "DİKKAT" box. A file declined once is not asked
// about again in this run.
bool TakeOverJetDatabases(const QList<JetDatabase> &files);

// Forgets the files declined in this run (tests).
void resetJetTakeOverState();

} // namespace core

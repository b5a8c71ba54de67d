#pragma once

namespace core {

// At start, before any database is opened: removes what a restore killed
// before its swap left in the staging folder, finishes (or undoes) a
// restore that was cut short and tells the user which. When it can be neither, the
// user is told where the files are and the program ends; false then.
bool RecoverUnfinishedRestore();

} // namespace core

#pragma once
// The version check as the user meets it: the new-version window, the
// messages, the updater.
#include "core/model/version_check.h"

class QWidget;

namespace core {

// The check of the maker's server; failures other than the server's go to
// the error box under "YeniVersiyonVar" and give Unknown.
VersionState YeniVersiyonVar();
// The check of the first activation of a day: offers the newer version, or
// marks the day as checked; says nothing when the server cannot be reached,
// and tells a server that answers otherwise than asked.
void DailyVersionCheck(QWidget *owner);
// True when the version server and the maker's site, which the check and
// the download need, are both set.
bool VersionCheckPossible();
// The check the user asks for.
void CheckForNewVersion(QWidget *owner);
// Starts the updater from the program folder, or offers its download.
void InstallNewVersion();

} // namespace core

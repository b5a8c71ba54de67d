#pragma once
// Removing an institution: its data folder's contents and its name in the
// institution list (the key stays, empty, so its number is never reused).
#include <QStringList>

namespace parameters {

// Empties the institution's data folder and blanks its [KURUMLAR] name.
// Returns what could not be removed (paths below the data folder); empty
// when everything went.
QStringList KurumSil(int kurumNo);

} // namespace parameters

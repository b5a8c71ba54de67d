#pragma once
// What the main window needs of the institutions and their firm values,
// gathered in one place.
#include <QString>

class QWidget;

namespace core {

// Shows the institution selection modally; `sorma` is its public Sorma.
void runInstitutionSelection(QWidget *owner, const QString &sorma);
// The institution's name, and the label text the selection set.
QString institutionName(int kurumNo);
QString institutionLabelText();
// Loads the active institution's firm values; gives the workplace name.
QString loadWorkplaceName();
// Counts the active institution's personnel; gives the count.
int countPersonnel();
int personnelCount();

} // namespace core

#include "institution_links.h"

namespace core {

// The institution selection and the firm values are not part of the program
// yet: nothing is selected and nothing is counted.
void runInstitutionSelection(QWidget *, const QString &) {}
QString institutionName(int) { return {}; }
QString institutionLabelText() { return {}; }
QString loadWorkplaceName() { return {}; }
int countPersonnel() { return 0; }
int personnelCount() { return 0; }

} // namespace core

#pragma once
// Values the start-up sets once and the rest of the program reads.
#include <QString>

namespace core {

struct StartupValues {
    QString AppDir;   // the program folder, no trailing "/"
    QString FotoDir;  // AppDir + "/Fotolar"
    QString MakineId; // this machine's identifier
};

StartupValues &startup();
void resetStartupValues();

// Regional settings forced for this program: numbers and dates are written
// and read under them.
struct RegionalSettings {
    QString decimal = QStringLiteral(",");
    QString thousands = QStringLiteral(".");
    QString currencyDecimal = QStringLiteral(",");
    QString currencyThousands = QStringLiteral(".");
    QString shortDate = QStringLiteral("dd.MM.yyyy");
};

RegionalSettings &regional();
// Sets the program's own number and date forms; nothing system-wide changes.
void ForceRegionalSettings();

} // namespace core

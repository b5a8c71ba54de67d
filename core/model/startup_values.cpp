#include "core/model/startup_values.h"

#include <QLocale>

namespace core {

StartupValues &startup()
{
    static StartupValues values;
    return values;
}

void resetStartupValues() { startup() = StartupValues{}; }

RegionalSettings &regional()
{
    static RegionalSettings settings;
    return settings;
}

void ForceRegionalSettings()
{
    regional() = RegionalSettings{};
    // Widgets that format numbers themselves follow the same separators.
    QLocale locale(QLocale::Turkish, QLocale::Turkey);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(locale);
}

} // namespace core

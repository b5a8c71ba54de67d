#pragma once
// Page margins of each report layout, kept per layout on this machine in
// Bosluk/Bosluklar.sys of the machine folder, in whole millimetres.
#include <QString>

namespace platform::report {
class Report;
}

namespace core {

// The margins file.
QString MarginsFilePath();

// After a layout has set its own margins: the stored margins replace them
// while the stored left or top margin is not 0; otherwise the layout's own
// margins are written to the file, and kept for this run only when the
// file cannot take them.
void ApplyReportMargins(platform::report::Report &report);
void WriteReportMargin(const QString &section, const QString &key, const QString &value);
// The four margins of a layout in one write: all kept or none (IniYaz).
void WriteReportMargins(const QString &section, int sol, int sag, int ust, int alt);

// The whole part of mm x 56.7.
double MmToTwips(double mm);
// Twips rounded to a whole number (halves to even), then the whole part of
// that / 56.7.
int TwipsToMm(double twips);

// A stored or typed margin: its number rounded to a whole one (halves to
// even); empty or not a number gives 0.
int MarginValue(const QString &text);

} // namespace core

/*
 * Reads and writes each report layout's margins through the ini store, using the report's name as
 * the section, and converts them between the stored whole millimetres and the page settings'
 * twips. ApplyReportMargins fills the shared report settings from the file. It then either puts
 * those margins on the page or, when nothing usable is stored, takes the page's own margins into
 * the settings and the file.
 */
#include "core/ui/report_margins.h"

#include "core/base/traps.h"
#include "core/base/value_utils.h"

#include "core/model/ini_store.h"
#include "core/ui/report_viewer.h"
#include "platform/fs/files.h"
#include "platform/report/report.h"

#include <cmath>

namespace core {

namespace {
// Used by both conversions: 25 mm gives floor(25 x 56.7) = floor(1417.5) = 1417 twips, and 1440
// twips give floor(1440 / 56.7) = floor(25.39...) = 25 mm.
constexpr double kTwipsPerMm = 56.7;

QString readMargin(const QString &section, const QString &key)
{
    return IniOkuYaz(QStringLiteral("OKU"), MarginsFilePath(), section, key);
}
} // namespace

QString MarginsFilePath()
{
    return platform::fs::join(platform::fs::machineDir(), QStringLiteral("Bosluk/Bosluklar.sys"));
}

int MarginValue(const QString &text)
{
    const double value = NumOrZeroValue(text);
    // A value that is not finite or lies outside the int range gives 0, so the conversion below
    // cannot overflow; "12.5" gives 12 and "13.5" gives 14.
    if (!std::isfinite(value) || std::fabs(value) > 2147483647.0)
        return 0;
    return int(std::nearbyint(value)); // the default rounding: halves to even
}

double MmToTwips(double mm) { return std::floor(mm * kTwipsPerMm); }

int TwipsToMm(double twips) { return int(std::floor(std::nearbyint(twips) / kTwipsPerMm)); }

void WriteReportMargin(const QString &section, const QString &key, const QString &value)
{
    IniOkuYaz(QStringLiteral("YAZ"), MarginsFilePath(), section, key, value);
}

void ApplyReportMargins(platform::report::Report &report)
{
    ActiveReportAyar &s = activeReportAyar();
    const QString section = report.Name;
    s.SolBosluk = MarginValue(readMargin(section, QStringLiteral("sol")));
    s.UstBosluk = MarginValue(readMargin(section, QStringLiteral("ust")));
    s.SagBosluk = MarginValue(readMargin(section, QStringLiteral("sag")));
    s.AltBosluk = MarginValue(readMargin(section, QStringLiteral("alt")));

    auto &page = report.pageSettings;
    // Only left and top decide: a stored left and top of 0 count as nothing stored, even when
    // right or bottom hold values.
    if (s.SolBosluk != 0 || s.UstBosluk != 0) {
        page.LeftMargin = MmToTwips(s.SolBosluk);
        page.TopMargin = MmToTwips(s.UstBosluk);
        page.RightMargin = MmToTwips(s.SagBosluk);
        page.BottomMargin = MmToTwips(s.AltBosluk);
        return;
    }
    // The layout's twips are turned into whole millimetres, so the file and the settings hold the
    // same numbers that a later run will read back.
    s.SolBosluk = TwipsToMm(page.LeftMargin);
    s.UstBosluk = TwipsToMm(page.TopMargin);
    s.SagBosluk = TwipsToMm(page.RightMargin);
    s.AltBosluk = TwipsToMm(page.BottomMargin);
    // The paper never waits on its margins: when they cannot be kept (a
    // full disk) the layout's own serve this run and are offered again at
    // the next.
    TrapSilently([&] { WriteReportMargins(section, s.SolBosluk, s.SagBosluk, s.UstBosluk, s.AltBosluk); });
}

void WriteReportMargins(const QString &section, int sol, int sag, int ust, int alt)
{
    IniYaz(MarginsFilePath(), section,
           {{QStringLiteral("sol"), QString::number(sol)},
            {QStringLiteral("sag"), QString::number(sag)},
            {QStringLiteral("ust"), QString::number(ust)},
            {QStringLiteral("alt"), QString::number(alt)}});
}

} // namespace core

/*
 * Provides a two-row landscape report whose ReportStart sets the design margins and then hands
 * them to ApplyReportMargins, so tests can compare the result with the design values. The starts
 * and fetched counters record how often a run began and how many rows came, and duringFetch lets a
 * test act in the middle of a run.
 */
#pragma once
// A layout that hands its events to the shared report behaviour, as every
// report layout of the program does.
#include "core/ui/report_margins.h"
#include "core/ui/report_viewer.h"
#include "platform/report/report.h"

#include <functional>

class MarginLayout : public platform::report::Report {
public:
    int starts = 0;
    // Read again at each ReportStart, so a test can change them before the next run.
    double designLeft = 340, designTop = 56, designRight = 396, designBottom = 226;

    MarginLayout()
    {
        Name = QStringLiteral("ar_A4YatayBordro");
        pageHeader().height = 300;
        pageHeader().addLabel(QStringLiteral("lblBaslik"), 0, 0, 5000, 300, QStringLiteral("ÜCRET BORDROSU"));
        detail().height = 250;
        detail().addField(QStringLiteral("Field3"), 0, 0, 4000, 250, QStringLiteral("ad"));
        setRows({{{QStringLiteral("ad"), QStringLiteral("Ayşe Yılmaz")}}, {{QStringLiteral("ad"), QStringLiteral("İsmail Öztürk")}}});
    }
    void ReportStart() override
    {
        ++starts;
        core::SetupReportViewer(*this);
        pageSettings.Orientation = platform::report::OrientLandscape;
        pageSettings.LeftMargin = designLeft;
        pageSettings.RightMargin = designRight;
        pageSettings.TopMargin = designTop;
        pageSettings.BottomMargin = designBottom;
        // Called after the design margins are set, so it works on these values and not on the page
        // defaults.
        core::ApplyReportMargins(*this);
        Title = QStringLiteral("AYLIK PRİM VE HİZMET BELGESİ - ÖN SAYFA");
    }
    // Runs after each fetched row, for clicks during a run.
    std::function<void(int)> duringFetch;
    int fetched = 0;
    void FetchData(bool &eof) override
    {
        Report::FetchData(eof);
        // The callback runs only for a real row, never at the end; with the two rows it gets 1,
        // then 2.
        if (!eof && duringFetch)
            duringFetch(++fetched);
    }
    void ReportEnd() override { core::FinishReportViewer(*this); }
    void ToolbarClick(platform::report::Tool &tool) override { core::HandleReportToolbar(*this, tool, Title); }
};

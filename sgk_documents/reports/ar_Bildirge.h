#pragma once
// The insured's employment start declaration (Ek-2): one page for one person
// from the declaration row and the answers of the declaration panel.
#include "platform/report/report.h"

#include <QString>
#include <QStringList>
#include <array>

namespace sgk_documents {

// What the declaration prints.
struct BildirgeGirdisi {
    QStringList satir;                           // the person's declaration row, 27 columns
    std::array<QString, 7> txt;                  // the panel's text boxes
    std::array<bool, 4> evet{};                  // Check1 items fully ticked
    std::array<bool, 7> secili{};                // XPOption2 items chosen
};

class ar_Bildirge : public platform::report::Report {
    Q_OBJECT
public:
    explicit ar_Bildirge(QObject *parent = nullptr);

    // Set by the documents screen before each run.
    BildirgeGirdisi girdi;

    void ReportStart() override;
    void ReportEnd() override;
    void ToolbarClick(platform::report::Tool &tool) override;

    // Every value of the page from the input, the employer block and today.
    void Doldur();

    static constexpr int kGenislik = 11000;

private:
    void buildPageHeader();
    void buildDetail();
    QString hucre(int col) const;
};

} // namespace sgk_documents

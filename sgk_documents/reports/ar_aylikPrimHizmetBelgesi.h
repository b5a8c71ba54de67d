#pragma once
// The front page of the monthly premium and service document: the employer,
// the month totals and premiums, and the first seven insured of the rows.
#include "sgk_documents/reports/sgk_form.h"

#include "platform/report/report.h"

#include <cstdint>

namespace sgk_documents {

class ar_aylikPrimHizmetBelgesi : public platform::report::Report {
    Q_OBJECT
public:
    explicit ar_aylikPrimHizmetBelgesi(QObject *parent = nullptr);

    // Set by the documents screen before each run.
    PrimBelgesiGirdisi girdi;

    // The run's state.
    int SiraNo = 1;
    int SayfaSigortaliSayisi = 0;
    double SayfaGunToplami = 0;
    std::int64_t SayfaPekToplami = 0; // kuruş
    bool EmekliBelgesi = false;
    int ToplamSayfaSayisi = 0;

    void ReportStart() override;
    void FetchData(bool &eof) override;
    void ReportEnd() override;
    void ToolbarClick(platform::report::Tool &tool) override;

    // Empties the numbered fields: the detail's only, or every section's.
    void AlanlariTemizle(bool detailOnly);
    // Fills the page header from the firm, the month totals and the rates.
    void BilgiOku();
    void PageFooter_Format();

private:
    void buildPageHeader();
    void buildDetail();
    void buildPageFooter();
};

} // namespace sgk_documents

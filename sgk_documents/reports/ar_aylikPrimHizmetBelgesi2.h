#pragma once
// The continuation pages of the monthly premium and service document: the
// rows from the 8th on, 25 a page, with the totals carried from the front
// page (given with the rows) and from page to page as numbers.
#include "sgk_documents/reports/sgk_form.h"

#include "platform/report/report.h"

#include <cstdint>

namespace sgk_documents {

class ar_aylikPrimHizmetBelgesi2 : public platform::report::Report {
    Q_OBJECT
public:
    explicit ar_aylikPrimHizmetBelgesi2(QObject *parent = nullptr);

    // Set by the documents screen before each run.
    PrimBelgesiGirdisi girdi;

    // The run's state.
    int GridSatiri = 8;
    int SiraNo = 1;
    int SayfaKisiSayisi = 0;
    double SayfaGunToplami = 0;
    std::int64_t SayfaPekToplami = 0; // kuruş
    // The totals up to the last page printed: the next page carries them.
    int DevirKisi = 0;
    double DevirGun = 0;
    std::int64_t DevirMatrah = 0; // kuruş

    void ReportStart() override;
    void FetchData(bool &eof) override;
    void ReportEnd() override;
    void ToolbarClick(platform::report::Tool &tool) override;

    // Empties the detail's numbered fields and, unless `keep`, the page
    // header's and the footer's.
    void AlanlariTemizle(bool keep);
    void BilgiOku();
    void PageFooter_Format();

private:
    void buildPageHeader();
    void buildDetail();
    void buildPageFooter();
};

} // namespace sgk_documents

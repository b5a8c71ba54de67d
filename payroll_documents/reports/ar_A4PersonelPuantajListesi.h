#pragma once
// The yearly timesheet list on A4 portrait: for each person of a yearly
// payroll table a heading, one line per stored month and the
// person's totals; at the end the table's totals row.
#include "payroll_documents/reports/bordro_raporu.h"

namespace payroll_documents {

class ar_A4PersonelPuantajListesi : public BordroRaporu {
    Q_OBJECT
public:
    explicit ar_A4PersonelPuantajListesi(BordroGirdisi girdi, QObject *parent = nullptr);

    // Each person on pages of his own; set before the run.
    bool LTipi = false;

    void Initialize() override;
    void ReportStart() override;
    void FetchData(bool &eof) override;

private:
    // The totals of the person of table row `satir`.
    void kisiToplamlari(int satir);
    void genelToplamlar(int toplamSatiri);
};

} // namespace payroll_documents

#pragma once
// The monthly timesheet list on A4 portrait: one line per person of a
// monthly payroll table with the month's days, gross, deductions and net,
// and the table's totals row as the report total.
#include "payroll_documents/reports/bordro_raporu.h"

namespace payroll_documents {

class ar_A4PuantajListesi : public BordroRaporu {
    Q_OBJECT
public:
    explicit ar_A4PuantajListesi(BordroGirdisi girdi, QObject *parent = nullptr);

    void ReportStart() override;
    void FetchData(bool &eof) override;

private:
    void raporToplamlari(int toplamSatiri);
};

} // namespace payroll_documents

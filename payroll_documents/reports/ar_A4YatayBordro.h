#pragma once
// The monthly wage payroll on A4 landscape: one line per person of a
// monthly payroll table with the employer's two shares beside it, and the
// report totals at the end.
#include "payroll_documents/model/basili_bordro.h"
#include "payroll_documents/model/bordro_table.h"
#include "payroll_documents/reports/bordro_raporu.h"

namespace payroll_documents {

class ar_A4YatayBordro : public BordroRaporu {
    Q_OBJECT
public:
    explicit ar_A4YatayBordro(BordroGirdisi girdi, QObject *parent = nullptr);

    void ReportStart() override;
    void FetchData(bool &eof) override;

private:
    // The employer's amounts of the rows: each month's as it was priced.
    void isverenPaylariniHesapla();
    void raporToplamlari(int toplamSatiri);

    // The employer's amounts of the rows.
    BasiliIsverenPaylari m_isveren;
};

} // namespace payroll_documents

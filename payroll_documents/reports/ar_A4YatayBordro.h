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

    // The rates of the last run.
    const IsverenOranlari &oranlar() const { return m_oranlar; }

    void ReportStart() override;
    void FetchData(bool &eof) override;

private:
    void firmaOranlariniOku();
    void raporToplamlari(int toplamSatiri);

    IsverenOranlari m_oranlar;
    // The employer's amounts of the rows, from the rates of the run.
    BasiliIsverenPaylari m_isveren;
};

} // namespace payroll_documents

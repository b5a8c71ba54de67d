#pragma once
// The payslip envelopes of the month on A5 landscape: one page per person of
// a monthly payroll table with the employer, the person, the days,
// earnings and deductions, and the receipt line to sign. No totals.
#include "payroll_documents/reports/bordro_raporu.h"

namespace payroll_documents {

class ar_A4TEKBordro : public BordroRaporu {
    Q_OBJECT
public:
    explicit ar_A4TEKBordro(BordroGirdisi girdi, QObject *parent = nullptr);

    void Initialize() override;
    void ReportStart() override;
    void FetchData(bool &eof) override;

private:
    bool m_kisiVar = false; // a person's group is open
};

} // namespace payroll_documents

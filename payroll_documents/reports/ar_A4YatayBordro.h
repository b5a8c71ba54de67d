#pragma once
// The monthly wage payroll on A4 landscape: one line per person of the
// payroll screen's table with the employer's two shares beside it, and the
// report totals at the end.
#include "payroll_documents/model/bordro_table.h"
#include "platform/report/report.h"

namespace payroll_documents {

class frm_bordro;

class ar_A4YatayBordro : public platform::report::Report {
    Q_OBJECT
public:
    // Reads the screen's payroll table and period title while it runs.
    explicit ar_A4YatayBordro(const frm_bordro &ekran, QObject *parent = nullptr);

    // The rates of the last run.
    const IsverenOranlari &oranlar() const { return m_oranlar; }

    void ReportStart() override;
    void FetchData(bool &eof) override;
    void ReportEnd() override;
    void ToolbarClick(platform::report::Tool &tool) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void firmaOranlariniOku();
    void raporToplamlari(int toplamSatiri);
    QString hucre(int row, int col) const;

    const frm_bordro &m_ekran;
    int m_satir = 1;
    IsverenOranlari m_oranlar;
    double m_primToplami = 0;
    double m_issizlikToplami = 0;
};

} // namespace payroll_documents

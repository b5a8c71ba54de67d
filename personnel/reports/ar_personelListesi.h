#pragma once
// The personnel list: every card of the active institution in identity-number
// order under the employer block, in the report window.
#include "core/model/database.h"
#include "platform/report/report.h"

class QWidget;

namespace personnel {

class ar_personelListesi : public platform::report::Report {
    Q_OBJECT
public:
    explicit ar_personelListesi(QObject *parent = nullptr);
    ~ar_personelListesi() override;

    void ReportStart() override;
    void FetchData(bool &eof) override;
    void ReportEnd() override;
    void ToolbarClick(platform::report::Tool &tool) override;

    // Opens the active institution's database and its cards; a failure is
    // reported under "DataOku" and the report stays empty.
    void DataOku();

private:
    void kapat();

    core::Database m_db;
    core::Recordset m_rs;
};

// Shows the personnel list modally over `owner`, maximised.
void ShowPersonelListesi(QWidget *owner);

} // namespace personnel

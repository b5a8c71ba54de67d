#pragma once
// "Merla Entegrasyon Kodları": pairs payroll amounts with the account codes
// of the tradesmen program's firm for the current year. Nothing is stored.
#include <QDialog>

class QPushButton;

namespace platform::grid {
class Grid;
}

namespace transfer {

class frm_Merla : public QDialog {
    Q_OBJECT
public:
    explicit frm_Merla(QWidget *owner = nullptr);

    platform::grid::Grid *SPR1 = nullptr;
    QPushButton *btnEkle = nullptr;
    QPushButton *btnSil = nullptr;
    QPushButton *XPButton2 = nullptr;

public slots:
    void Form_Load();
    void LoadMerlaAccounts(const QString &path);
    void btnEkle_Click();
    void btnSil_Click();
    void XPButton2_Click();
    void SPR1_Change(int col, int row);

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_loaded = false;
};

// The documents screen's "Merla Entegrasyonu": frm_Merla modal over it.
void MerlaEntegrasyonu(QWidget *belgeler);

} // namespace transfer

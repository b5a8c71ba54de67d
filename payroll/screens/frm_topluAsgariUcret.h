#pragma once
// A new wage written into many cards at once: the marked persons of the
// active institution, or every person of the marked institutions; and, when
// ticked, the minimum wage of the law-parameter set in force today.
#include <QWidget>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace platform::grid {
class Grid;
}

namespace payroll {

class frm_topluAsgariUcret : public QWidget {
    Q_OBJECT
public:
    explicit frm_topluAsgariUcret(QWidget *parent = nullptr);
    ~frm_topluAsgariUcret() override;

    using Grid = platform::grid::Grid;

    QTabWidget *SSTab1 = nullptr;

    // "TOPLU PERSONEL ÜCRETİ GÜNCELLEME"
    QLabel *Label1 = nullptr; // the minimum wage in force today
    QLabel *Label2 = nullptr;
    Grid *sprDoubleS = nullptr;
    QPushButton *cmdKurumDegistir = nullptr;
    QGroupBox *XPFrame1 = nullptr;
    Grid *sprPersonel = nullptr; // Per_Ad, Per_Soyad, Per_ID, Per_Tcno, mark
    std::array<QLineEdit *, 2> txtAra{};
    std::array<QPushButton *, 2> cmdSec{}; // mark all, unmark all
    QCheckBox *Check1 = nullptr;
    QPushButton *btnKaydet = nullptr;

    // "TÜM KURUMLARA OTOMATİK ÜCRET GÜNCELLEME"
    QLabel *Label4 = nullptr;
    Grid *sprDoubleSS = nullptr;
    QGroupBox *XPFrame2 = nullptr;
    Grid *sprKurum = nullptr; // number, name, -, -, mark
    std::array<QPushButton *, 2> cmdSec2{}; // unmark all, mark all
    QCheckBox *Check2 = nullptr;
    QPushButton *XPButton1 = nullptr;

    std::array<QLabel *, 4> Label3{};
    QPushButton *BtnExit = nullptr;
    QLabel *Image2 = nullptr; // help

public slots:
    void Form_Load();
    void BilgileriYenile();
    void PersonelDoldur();
    void ListeDoldur();
    void cmdKurumDegistir_Click();
    void cmdSec_Click(int index);
    void cmdSec2_Click(int index);
    void sprPersonel_DblClick(int col, int row);
    void sprKurum_DblClick(int col, int row);
    void sprDoubleS_KeyDown(int keyCode);
    void btnKaydet_Click();
    void XPButton1_Click();
    void BtnExit_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildPersonTab();
    QWidget *buildInstitutionTab();
    // The amount of a wage cell, or 0 after telling the user it is missing.
    double yeniUcret(Grid *cell);
    bool soruOnay(const QString &firstLine);
    // The law-parameter update after either tab's persons; false when it
    // failed into the error box.
    bool KanunParametresiGuncelle(double amount);
    // The run's end message; `notTaken` the blocks of institutions whose
    // earlier program's file was not taken over and of the lines of
    // Kurum.ini passed over.
    void sonucMesaji(int updated, const QStringList &missing, const QString &notTaken = {});

    bool m_loaded = false;
    // The lines of Kurum.ini the institution list passed over.
    QStringList m_kurumIniSatirlari;
};

} // namespace payroll

#pragma once
// Bulk changes of the active institution's cards: seven coded fields written
// into the ticked cards, and one person's identity number changed in the
// card and all its months.
#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace platform::grid {
class Grid;
}

namespace personnel {

class frm_topluBilgiDegistir : public QWidget {
    Q_OBJECT
public:
    explicit frm_topluBilgiDegistir(QWidget *parent = nullptr);
    ~frm_topluBilgiDegistir() override;

    using Grid = platform::grid::Grid;

    // The list column of the last search: 1 first name, 2 surname.
    qint16 AramaKolonu = 0;

    QTabWidget *SSTab1 = nullptr;

    // "TOPLU BİLGİ DEĞİŞTİR"
    Grid *sprPer2 = nullptr; // Per_Ad, Per_Soyad, Per_ID, Per_Tcno, tick
    std::array<QLineEdit *, 2> txtAra2{};
    std::array<QPushButton *, 2> cmdSec{}; // tick all, untick all
    std::array<QComboBox *, 7> xpCombo{};
    std::array<QCheckBox *, 7> chkXp{};
    QPushButton *XPButton1 = nullptr; // Değiştir

    // "TC NUMARASI DEĞİŞTİR"
    Grid *sprPersonel = nullptr; // Per_Ad, Per_Soyad, Per_ID, Per_Tcno
    std::array<QLineEdit *, 2> txtAra{};
    QLineEdit *XPText1 = nullptr; // the new identity number
    QPushButton *btnKaydet = nullptr; // TC NO Değiştir
    QLabel *Label1 = nullptr;

    QPushButton *cmdKurumDegistir = nullptr;
    QPushButton *BtnExit = nullptr;

public slots:
    void Form_Load();
    // Fills both lists with every card of the active institution, unticked.
    void PersonelDoldur();
    void SecenekleriDoldur();
    void BilgileriAktar();
    void TcNoGuncelle();
    void cmdSec_Click(int index);
    void sprPer2_DblClick(int row);
    void cmdKurumDegistir_Click();
    void BtnExit_Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildBulkTab();
    QWidget *buildNumberTab();
    void XPText1_Edited();

    bool m_loaded = false;
};

} // namespace personnel

#pragma once
// The code-table screen: income, deduction, leaving and missing-day codes,
// the union-dues switch, and the settings pages of the two sibling programs.
#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace platform::grid {
class Grid;
}

namespace platform::widgets {
class FolderList;
}
namespace parameters {
using platform::widgets::FolderList;

class frm_parametreler : public QWidget {
    Q_OBJECT
public:
    explicit frm_parametreler(QWidget *parent = nullptr);

    using Grid = platform::grid::Grid;

    QTabWidget *SSTab1 = nullptr;
    std::array<QLineEdit *, 8> txtParametre{}; // even: code boxes, odd: description boxes
    std::array<Grid *, 4> sprParametre{};
    QGroupBox *XPFrame1 = nullptr; // SİGORTA
    QGroupBox *XPFrame2 = nullptr; // VERGİ
    std::array<QRadioButton *, 4> optSigorta{};
    std::array<QPushButton *, 4> BtnSil{};
    QCheckBox *chkSendika = nullptr;
    QPushButton *BtnExit = nullptr;
    QLabel *Image2 = nullptr;
    QLabel *Label1_8 = nullptr;

    // "Tovra Entegrasyonu"
    QComboBox *Drive1 = nullptr;
    FolderList *Dir1 = nullptr;
    QLineEdit *txtTovraYol = nullptr;
    Grid *sprFirmalar = nullptr;
    QCheckBox *chkBrutUcret = nullptr;
    QCheckBox *chkSgkIsverenPayi = nullptr;
    QCheckBox *chkIssizlikIsverenPayi = nullptr;
    QPushButton *btnTovraKaydet = nullptr;
    QPushButton *btnFirmalariAktar = nullptr;
    QPushButton *btnTovraIptal = nullptr;
    // "Merla Entegrasyonu"
    QComboBox *Drive2 = nullptr;
    FolderList *Dir2 = nullptr;
    QLineEdit *txtMerlaYol = nullptr;
    QComboBox *cmbKurumlar = nullptr;
    QPushButton *btnMerlaKaydet = nullptr;

public slots:
    void Form_Load();
    void SpreadDoldur();
    bool KayitVar(int kutu);
    void KayitOlustur(int kutu);
    void KayitSIL(int liste);
    void KutulariTemizle(const QString &kutu);
    void BtnExit_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void selectFolder(QComboBox *drive, FolderList *dir, const QString &folder);
    void Dir1_Change(const QString &folder);
    void Dir2_Change(const QString &folder);
    bool boxKeyDown(int kutu, int keyCode);

    bool m_loaded = false;
};

} // namespace parameters

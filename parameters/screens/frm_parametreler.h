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

namespace parameters {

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

    // The sibling programs' pages, made by the screens registered under
    // "frm_parametreler_tovra" and "frm_parametreler_merla" (an empty page
    // when none is); each has a slot Form_Load doing its part of the load.
    QWidget *tovraPage = nullptr;
    QWidget *merlaPage = nullptr;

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
    bool boxKeyDown(int kutu, int keyCode);

    bool m_loaded = false;
};

} // namespace parameters

#pragma once
// The firm definitions screen: reads and stores the institution's one
// employer row.
#include <QWidget>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform::grid {
class Grid;
}

namespace parameters {

class frm_sabitler : public QWidget {
    Q_OBJECT
public:
    explicit frm_sabitler(QWidget *parent = nullptr);

    using Grid = platform::grid::Grid;

    std::array<QLineEdit *, 37> txt{};
    std::array<QRadioButton *, 6> XPOption1{}; // EVET, HAYIR of the three switches
    std::array<QRadioButton *, 3> XPOption2{}; // ÜST, ALT, NORMAL
    std::array<Grid *, 8> spRX{};              // member 3 does not exist
    QLabel *Image2 = nullptr;
    QPushButton *XPButton3 = nullptr; // SİL
    QPushButton *XPButton1 = nullptr; // Kaydet
    QPushButton *XPButton2 = nullptr; // Çıkış

    bool Kaydedildi = true;  // nothing unsaved
    bool Yukleniyor = false; // filling itself

public slots:
    void Form_Load();
    void AlanlariTemizle();
    void BilgiOku();
    void Kaydet();
    void XPButton1_Click();
    void XPButton2_Click();
    void XPButton3_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The typed pieces of the SGK number; false (with the message naming the
    // piece) when they make no number.
    QStringList sskNoKutulari() const;
    bool sskNoGecerli();
    void closeScreen();
    bool m_loaded = false;
};

} // namespace parameters

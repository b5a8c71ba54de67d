#pragma once
// The law-parameter screen: lists the validity dates, shows the set of the
// chosen date with its tax brackets, and stores, adds and deletes sets.
#include "parameters/model/law_table.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform::grid {
class Grid;
}

namespace parameters {

struct KanunParametreSeti;

class frm_kanunParametreleri : public QWidget {
    Q_OBJECT
public:
    explicit frm_kanunParametreleri(QWidget *parent = nullptr);

    using Grid = platform::grid::Grid;

    QGroupBox *fraTarihler = nullptr; // "Geçerlilik Tarihi"
    QPushButton *XPButton3 = nullptr; // Yeni Tarih
    Grid *sprTarihler = nullptr;
    QPushButton *XPButton5 = nullptr; // Tarih Sil
    // The boxes of kKanunParametreleri; sprDoubleS[kTebligKutusu] is the
    // net-wage floor of the communiqué frame.
    std::array<Grid *, kutuSayisi(KutuTuru::Tutar)> sprDoubleS{}; // amounts
    std::array<Grid *, kutuSayisi(KutuTuru::Oran)> sprSingleS{};  // rates
    QLineEdit *txtCalismaSaati = nullptr;
    QRadioButton *optSSK = nullptr;
    QRadioButton *optAsgari = nullptr;
    Grid *sprMatrahlar = nullptr;
    QPushButton *XPButton4 = nullptr; // Yeni Matrah Gir
    QGroupBox *fraTeblig = nullptr;   // "GELİR VERGİSİ GENEL TEBLİĞİ "
    QCheckBox *chkTeblig = nullptr;   // "AGİ ile telafi sınırı"
    QPushButton *btnTeblig = nullptr; // "Tebliği Görüntüle"
    QPushButton *XPButton6 = nullptr; // Güncelle
    QPushButton *XPButton1 = nullptr; // Kaydet
    QPushButton *XPButton2 = nullptr; // Çıkış
    QLabel *Image2 = nullptr;

    // True while the screen fills itself at opening.
    bool Yukleniyor = false;

public slots:
    void Form_Load();
    void TarihleriGetir();
    void TarihOku(int row);
    void MatrahlariOku(int row);
    // False when a value was refused and nothing was stored.
    bool AyrintiKaydet(int row);
    void EkraniTemizle();
    void TarihSil();

    void XPButton1_Click();
    void XPButton2_Click();
    void XPButton3_Click();
    void XPButton4_Click();
    void XPButton5_Click();
    void XPButton6_Click();
    void chkTeblig_Click();
    void btnTeblig_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The box of a row of kKanunParametreleri.
    Grid *kutusu(const KanunParametresi &p) const;
    void valueCellKeyDown(Grid *cell, int keyCode);
    // Names the first value that does not fit where the set stores it.
    KanunParametreSeti ekrandakiSet() const;
    bool degerlerSigiyor(const KanunParametreSeti &set);
    QString tarihMetniAt(int row);
    void TebligOku();

    // A date of the list chosen: asks first when the set shown was changed.
    void tarihSecildi(int row);
    // Before the set shown is left: when it was changed and not saved, asks
    // whether to save it. False keeps the screen as it is ("İptal", or a
    // save that did not go through).
    bool setiBirak();

    bool m_loaded = false;
    int m_gosterilenSatir = 0; // the list row whose set the boxes show
    bool m_degisti = false;    // a value of that set changed since it was shown
};

} // namespace parameters

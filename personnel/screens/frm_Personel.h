#pragma once
// The personnel card screen: the institution's persons by letter and name,
// the type-ahead search, and one card loaded from and saved to the database.
#include "personnel/model/card_io.h"

#include <QImage>
#include <QString>
#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QAction;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace platform::grid {
class Grid;
}
namespace core {
class KodSecimListesi;
class PersonelPaneli;
}

namespace personnel {

struct KartDegerleri;

class frm_Personel : public QWidget {
    Q_OBJECT
    // Identity number whose card opens at the end of the opening; set by the
    // timesheet screen before it shows this screen.
    Q_PROPERTY(QString GunBilgisiYOK MEMBER GunBilgisiYOK)
public:
    explicit frm_Personel(QWidget *parent = nullptr);
    ~frm_Personel() override;

    using Grid = platform::grid::Grid;

    // Screen state.
    QString SeciliHarf;      // caption of the chosen letter; "*" lists everyone
    int AramaKolonu = 0;     // column of the last type-ahead: 1 first name, 2 surname
    qint32 SonKayitId = 0;   // Per_ID the next refill opens; 0 opens row 1
    bool Yukleniyor = false; // the screen opens or a card is being filled in
    bool Kaydedildi = true;  // the card shown has no unsaved change
    bool YeniKayitModu = false;
    QString GunBilgisiYOK;

    // The card loaded to its end: its Per_ID and stored identity number
    // (0 and "" while none is).
    qint32 YuklenenPerId = 0;
    QString YuklenenTcNo;
    QString YuklenenAd, YuklenenSoyad; // its stored names

    QFrame *frmANA = nullptr;

    // Letter strip and list.
    std::array<QPushButton *, 29> optF{};
    QCheckBox *XPCheck1 = nullptr; // Soyadına Göre
    Grid *sprPersonel = nullptr;
    std::array<QLineEdit *, 2> txtAra{};
    QPushButton *cmdKurumDegistir = nullptr;
    QPushButton *XPButton3 = nullptr; // Personel Listesi
    QPushButton *btnSonraki = nullptr;
    QLabel *Image2 = nullptr;

    // The card.
    std::array<QLineEdit *, 22> txt{};
    QLineEdit *txtistenAyrilisnedeni = nullptr;
    std::array<QLineEdit *, 8> txtNufus{};
    std::array<Grid *, 6> pTarih{};
    std::array<Grid *, 2> mTxt{};
    std::array<QComboBox *, 10> xpCombo{};
    std::array<QComboBox *, 2> CmbILILCE{};
    std::array<QRadioButton *, 2> opthspSekli{}; // BRÜT, NET
    QRadioButton *opterkek = nullptr;
    QRadioButton *optKadin = nullptr;
    QPushButton *XPButton1 = nullptr; // identity page
    QPushButton *XPButton2 = nullptr; // registry page
    QTabWidget *SSTab1 = nullptr;
    QGroupBox *frmFoto = nullptr;
    QLabel *Picture1 = nullptr;
    std::array<QPushButton *, 2> cmdResimAl{};
    QMenu *mnuP = nullptr; // the photo's pop-up menu
    QAction *deletePhoto = nullptr;

    // Button bar.
    QPushButton *BtnYeni = nullptr;
    QPushButton *BtnDuzelt = nullptr;
    QPushButton *btnAdsoyadChange = nullptr;
    QPushButton *BtnSil = nullptr;
    QPushButton *btnKaydet = nullptr;
    QPushButton *BtnExit = nullptr;

    // Hidden panels.
    QFrame *XPFrm = nullptr; // exit-reason picker
    QListWidget *lstBox = nullptr;
    QPushButton *XPButton4 = nullptr; // İptal
    QPushButton *XPButton5 = nullptr; // Seç
    QFrame *frmAdsoyadDegistir = nullptr;
    std::array<QLineEdit *, 4> XPText1{};
    QPushButton *XPButton6 = nullptr; // İptal
    QPushButton *XPButton7 = nullptr; // Değiştir

public slots:
    void Form_Load();
    // Refills the list from the letter and the sort, then opens a card.
    void PersonelDoldur();
    void HarfVurgula(int index);
    // Opens the card of the list row holding the identity number.
    void TcKartiAc(const QString &tcno);
    // Shows the card of a list row and takes this machine's lock on it.
    void PersonelOKU(int row);
    // Stores the card; mode "E" comes from the load's question. True when
    // the card was stored.
    bool Kaydet(const QString &mode = QString());
    void SecenekleriDoldur();
    void IlDoldur();
    void IlceleriDoldur();
    void KartTemizle();
    // Opens the card for editing; a card whose load failed stays locked.
    void DuzenlemeyeAc();
    void FotoGoster();

    // The photo: from a picture file (0) or the webcam (1), stored at once
    // under the identity number; deleted from the pop-up menu.
    void cmdResimAl_Click(int index);
    // Stores the picture on screen as the photo of the number in "TC KİMLİK
    // NO"; false when it could not be written (the user has been told).
    bool FotoKaydet();
    void deletePhoto_Click();

    // The identity-number page and the registry-number page.
    void XPButton1_Click();
    void XPButton2_Click();

    void optF_Click(int index);
    void XPCheck1_Click();
    void cmdKurumDegistir_Click();
    void BtnExit_Click();

    // Field rules.
    void OncekiKayitlarKontrolu();
    bool ListeDoldur(const QString &tablo);
    void XPButton4_Click();
    void XPButton5_Click();

    // Button bar and the rename panel.
    void BtnYeni_Click();
    void BtnDuzelt_Click();
    void BtnSil_Click();
    void btnAdsoyadChange_Click();
    void XPButton6_Click();
    void AdsoyadDegistir();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildList();
    QWidget *buildHeader();
    QWidget *buildWorkTab();
    QWidget *buildCivilTab();
    QWidget *buildButtons();
    void buildPanels();
    void bindEvents();
    void bindFields();
    // The checks made when a field is left.
    void tcKontrol();
    // "TC KİMLİK NO" keeps its digits, at most 11.
    void tcSadeRakam();

    // The card's values from the controls and into them.
    KartDegerleri kartDegerleri() const;
    void kartGoster(const KartDegerleri &kart);
    // Asks about unsaved changes; false when they are to stay on screen.
    bool degisiklikleriSor();
    void degisti();
    // "SSK Kesintisi %" after the choice of "SSK Statü".
    void sskVarsayilani(int index);
    void satirSec(int row);
    int perIdSatiri(qint32 perId) const;

    bool m_loaded = false;
    core::PersonelPaneli *m_panel = nullptr;
    QVector<ListeSatiri> m_liste; // the list's rows, read again at each fill
    core::KodSecimListesi *m_kodListesi = nullptr;
    // Names the texts of a card that its boxes would cut.
    void sigmayanMetinleriBildir(const QVector<SigmayanMetin> &sigmayan);
    bool m_yuklemeHatali = false; // the card on screen stopped half-filled
    bool m_kilitOkunamadi = false; // the card lock could not be read at the last load
    // The write right, and a lock that was read: false after the message.
    bool degistirilebilir();
    QImage m_foto;                // the picture Picture1 shows
    void fotoKoy(const QImage &image);
    void fotoBosalt();
    // The launchers' test of the card's values; false after the message.
    bool webBilgileriTamam(bool sicil);
};

} // namespace personnel

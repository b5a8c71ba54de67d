#pragma once
// The documents screen: the month and its staff list, and the SGK papers of
// that month (the premium and service document with its page choice).
#include "sgk_documents/model/prim_rows.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

namespace payroll {
struct CalcState;
}

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform::db {
class Database;
}
namespace platform::grid {
class Grid;
}
namespace platform::report {
class Report;
}
namespace platform::widgets {
class PercentProgress;
class PictureBox;
}

namespace sgk_documents {

class ar_Bildirge;
class ar_aylikPrimHizmetBelgesi;
class ar_aylikPrimHizmetBelgesi2;
class ar_vizitePersonel;
class ar_vizitePersonel2;
struct BildirgeGirdisi;
struct PrimBelgesiGirdisi;

class frm_belgeler;

// The screen's month and list as work on it reads them, and the switches
// and percent bar that work sets.
struct BelgeEkrani {
    QString yil, ay;        // the period boxes' texts
    QString donemBasligi;
    QStringList tcNolari;   // the listed persons' identity numbers, in list order
    QCheckBox *chkBU = nullptr;
    QCheckBox *chkSI = nullptr;
    QCheckBox *chkII = nullptr;
    platform::widgets::PictureBox *PicBAR = nullptr;
};

// Work that another part of the program does on this screen ("Tovra_Aktar",
// "frm_Merla"): it is handed the screen. A name without work says so in the
// main window's status bar when clicked.
using BelgeIslemi = std::function<void(frm_belgeler *belgeler)>;
// An empty function takes the work off again.
void setBelgeIslemi(const QString &ad, BelgeIslemi islem);

class frm_belgeler : public QWidget {
    Q_OBJECT
public:
    explicit frm_belgeler(QWidget *parent = nullptr);
    ~frm_belgeler() override;

    using Grid = platform::grid::Grid;

    // The last day of the chosen month, dd.MM.yyyy.
    QString DonemSonu;
    // Grid column of the last search: 1 first name, 2 surname, 0 none yet.
    int AramaKolonu = 0;

    // Everything but the panels.
    QFrame *frmANA = nullptr;
    QGroupBox *XPFrame3 = nullptr; // PUANTAJ AY'ı
    std::array<QLineEdit *, 2> TXTzaman{};
    std::array<QPushButton *, 4> ZamanSec{};
    std::array<QLabel *, 5> lblGoster{}; // only 4 is used
    Grid *sprPersonel = nullptr;
    std::array<QLineEdit *, 2> txtAra{};
    QPushButton *cmdVizite = nullptr;
    QPushButton *cmdPrim = nullptr;
    QPushButton *cmdIseGiris = nullptr;
    QPushButton *XPButton7 = nullptr; // Personel Listesi
    QPushButton *XPButton8 = nullptr; // Tovra Entegrasyonu
    QPushButton *XPButton9 = nullptr; // Merla Entegrasyonu, never shown
    QPushButton *XPButton2 = nullptr; // Çıkış
    QLabel *Image2 = nullptr;
    platform::widgets::PictureBox *PicBAR = nullptr;
    QCheckBox *chkBU = nullptr;
    QCheckBox *chkSI = nullptr;
    QCheckBox *chkII = nullptr;

    // The panels, outside frmANA.
    QGroupBox *frmVizite = nullptr;
    QGroupBox *frmAylikPrim = nullptr;
    QGroupBox *frmIseGiris = nullptr;
    std::array<QRadioButton *, 2> Option1{};   // NORMAL, EMEKLİ
    std::array<QRadioButton *, 2> XPOption1{}; // İlk Sayfa, Diğer Sayfalar
    QPushButton *cmdPrimListesi = nullptr;     // Liste Al
    QPushButton *XPButton3 = nullptr;          // İptal

    // Work tables the papers read.
    Grid *sprVizite = nullptr;
    Grid *sprPuantaj = nullptr;
    // The premium document's rows as texts; the papers take primSatirlari().
    Grid *sprPrim = nullptr;
    Grid *sprBildirge = nullptr;

    // The sick-visit panel frmVizite.
    std::array<QRadioButton *, 2> optKendisi{};   // KENDİSİ için, YAKINI için
    QGroupBox *frmYakin = nullptr;                // PERSONEL YAKINI'nın
    std::array<QLineEdit *, 5> txtYakin{};        // identity number, name, nationality, birthplace, birth date
    std::array<QRadioButton *, 2> xoptCinsiyet{}; // ERKEK, KADIN
    std::array<QRadioButton *, 2> xoptYAK{};      // EŞİ, ÇOCUĞU
    Grid *pTarih = nullptr;                       // Belge Tarihi
    QPushButton *XPButton1 = nullptr;             // Liste Al
    QPushButton *XPButton4 = nullptr;             // İptal
    // The two sick-visit papers, made on first use.
    ar_vizitePersonel *viziteRaporu() const { return m_vizite; }
    ar_vizitePersonel2 *yakinViziteRaporu() const { return m_yakinVizite; }

    // The start declaration panel frmIseGiris.
    QGroupBox *XPFrame4 = nullptr; // the pension branch
    QGroupBox *XPFrame5 = nullptr; // the nature of the document
    // Eski Hükümlü, Sakat, HiçBiri; Sosyal Güvenlik Destek Primi, Tüm Sigorta
    // Kolları; İLK, TEKRAR.
    std::array<QRadioButton *, 7> XPOption2{};
    // EVET of TC Emekli Sandığı, Bağ-Kur and Diğer; the photo on the paper.
    std::array<QCheckBox *, 4> Check1{};
    // The three institutions' numbers, the previous workplace, its title,
    // its address (several lines) and the start date.
    std::array<QWidget *, 7> txt{};
    QPushButton *XPButton5 = nullptr; // Liste Al
    QPushButton *XPButton6 = nullptr; // İptal
    QString txtMetni(int index) const;
    void setTxtMetni(int index, const QString &text);
    // The panel's answers and the declaration row, as the paper reads them.
    BildirgeGirdisi bildirgeGirdisi() const;
    // The declaration, made on first use.
    ar_Bildirge *bildirgeRaporu() const { return m_bildirge; }

    // The premium document's rows of the last build.
    const QList<BelgeSatiri> &primSatirlari() const { return m_primSatirlari; }
    // The premium document's two reports, made on first use.
    ar_aylikPrimHizmetBelgesi *ilkSayfaRaporu() const { return m_ilkSayfa; }
    ar_aylikPrimHizmetBelgesi2 *devamSayfalariRaporu() const { return m_devamSayfalari; }

    BelgeEkrani ekranDegerleri() const;

public slots:
    void Form_Load();
    // Title, period end and the law parameters in force at the period end.
    void DonemAyarla();
    // Refills the staff list for the chosen month.
    void PersonelDoldur();
    // Rebuilds the premium document's rows for the month and status chosen,
    // and sprPrim with their texts.
    void primListesiHazirla();

    void ZamanSec_Click(int index);
    void cmdVizite_Click();
    void cmdPrim_Click();
    void cmdIseGiris_Click();
    void cmdPrimListesi_Click();
    void XPButton3_Click();
    void XPButton7_Click();
    void XPButton8_Click();
    void XPButton9_Click();
    void XPButton2_Click();

    // The sick-visit panel.
    void ViziteDoldur();
    void YakinOku();
    void YakinYaz();
    void optKendisi_Click(int index);
    void xoptYAK_Click(int index);
    void xoptCinsiyet_Click(int index);
    void XPButton1_Click();
    void XPButton4_Click();

    // The start declaration panel.
    void BildirgeDoldur();
    void XPButton5_Click();
    void XPButton6_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildPeriodAndList();
    QWidget *buildButtons();
    void buildPanels();
    void buildViziteKontrolleri();
    void buildBildirgeKontrolleri();
    // The identity number of the active staff list row, trimmed.
    QString seciliTcno() const;
    // Runs `doldur` under the error section with the active person's identity
    // number and the institution's database; nothing without either.
    void seciliKisiIcin(const QString &bolum,
                        const std::function<void(platform::db::Database &, const QString &)> &doldur);
    void bindEvents();
    void panelAc(QGroupBox *panel);
    // The period as the messages name it: the year, "-", the month's name.
    QString donemAdi() const;
    // Names the month rows of the status that the staff list leaves out of
    // the document, and why; nothing when there are none.
    void listeDisiSatirlariBildir();
    // The rates the front page declares: those the rows' months were priced
    // at (the law's unemployment rates in `kanun` for a month that kept
    // none). Rows of differing rates are named and false is returned.
    bool oranlariSec(PrimBelgesiGirdisi &girdi, const payroll::CalcState &kanun) const;
    // The document on the screen as its front page keeps it.
    bildirge::IlkSayfaKaydi ilkSayfaKaydi(const PrimBelgesiGirdisi &girdi) const;
    // "2009-Aralık NORMAL", with the institution when asked.
    QString belgeAdi(const bildirge::IlkSayfa &belge, bool kurumla) const;
    // The totals the continuation pages carry, from the front page kept for
    // this document with these rows, into `girdi`; otherwise why there are
    // no pages to print (bildirge::devamKarari) is told and false returned.
    bool devamSayfalariDevri(PrimBelgesiGirdisi &girdi) const;
    void panelKapat(QGroupBox *panel);
    void belgeIslemi(const QString &ad);
    // The personnel list report; one place, so that the report joins here.
    void personelListesiAc();

    bool m_loaded = false;
    QList<BelgeSatiri> m_primSatirlari;
    std::unique_ptr<platform::widgets::PercentProgress> m_primIlerlemesi; // PicBAR's drawing
    ar_aylikPrimHizmetBelgesi *m_ilkSayfa = nullptr;
    ar_aylikPrimHizmetBelgesi2 *m_devamSayfalari = nullptr;
    ar_vizitePersonel *m_vizite = nullptr;
    ar_vizitePersonel2 *m_yakinVizite = nullptr;
    ar_Bildirge *m_bildirge = nullptr;
};

} // namespace sgk_documents

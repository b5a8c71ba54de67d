#pragma once
// The timesheet screen: the month and the persons employed in it, and one
// person's card and month put into the calculation state.
#include "payroll/model/code_pick.h"
#include "payroll/model/bulk_month.h"
#include "payroll/model/month_calc.h"
#include "payroll/model/month_save.h"
#include "payroll/model/staff_list.h"
#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <bitset>
#include <memory>
#include <optional>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace platform::grid {
class Grid;
}
namespace platform::widgets {
class PacedProgress;
}
namespace core {
class KodSecimListesi;
class PersonelPaneli;
}
namespace platform::db {
class Database;
class Recordset;
}
namespace platform {
class Error;
}

namespace payroll {

struct PuantajSatiri;
struct Kumulatif;
struct TopluKisiSonucu;
struct AyKaydi;
struct SigmayanDeger;

class frm_puantaj : public QWidget {
    Q_OBJECT
public:
    explicit frm_puantaj(QWidget *parent = nullptr);
    ~frm_puantaj() override;

    using Grid = platform::grid::Grid;

    // True while the screen opens and while a person is loaded; the letter
    // buttons ignore clicks then.
    bool Yukleniyor = false;
    // Grid column of the last type-ahead: 1 first name, 2 surname, 0 none yet.
    int AramaKolonu = 0;
    // Caption of the last letter clicked; "" or "*" lists everyone.
    QString SeciliHarf;
    // "-" or "+" after a period arrow going back or forward, "" before any.
    QString DonemYonu;
    // The last day of the chosen month, dd.MM.yyyy.
    QString DonemSonu;
    // Identity number to choose again after a period change.
    QString SeciliTcNo;
    // True while the bulk calculation runs: the SGK-day count and check keep
    // their messages back.
    bool TopluHesap = false;
    // The outcome of the last SGK-day check (or of a count that refused).
    bool SskGunTamam = false;

    // Index of the code box whose pick list is open, -1 while it is closed.
    int KodSecimAlani = -1;

    // The net of the month shown (calculated or stored), 0 for none; its
    // label shows it.
    double AyNeti = 0;
    // The SGK and tax flags of the six income codes; lblEH shows them.
    std::array<EkGelir, kEkSlotSayisi> GelirBayraklari{};
    // An income slot's flags ("10", "01", "11", "00"; "" for none), into
    // the values and their labels.
    void gelirBayraklariYaz(int slot, const QString &flags);

    // What the SGK-day count came to.
    enum class SayimSonucu { Uygun, Reddedildi, Hata };

    // Everything but the pick list and the bulk frame, disabled while the
    // pick list is open.
    QWidget *frmAna = nullptr;

    // Period: year and month boxes, the arrows and the title.
    QGroupBox *frmDonem = nullptr; // PUANTAJ AY'ı
    std::array<QLineEdit *, 2> TXTzaman{};
    std::array<QPushButton *, 4> ZamanSec{};

    // Person list, search, letters.
    Grid *sprPersonel = nullptr;
    std::array<QLineEdit *, 2> txtAra{};
    QPushButton *cmdKurumDegistir = nullptr;
    QPushButton *btnSonraki = nullptr;
    std::array<QPushButton *, 29> optF{};
    QCheckBox *XPCheck1 = nullptr; // Soyadına Göre
    QLabel *Image2 = nullptr;

    // The person (display only, but for the wage).
    QGroupBox *frmPersonel = nullptr;
    std::array<QLabel *, 7> lblGoster{}; // 3 is not used
    QComboBox *cmbTip = nullptr;
    std::array<QLabel *, 35> Label1{};   // 1: "Ücret"; 29 to 34: the bases
    QLabel *Picture1 = nullptr;
    QLabel *Label4 = nullptr;

    // The month.
    QGroupBox *frmHesap = nullptr;
    QFrame *Shape1 = nullptr; // red frame over frmHesap while a saved month is shown
    std::array<Grid *, 44> spRX{};
    std::array<QLineEdit *, 16> txtG{};        // 12 and 13 are not used
    std::array<QLineEdit *, 16> txtAciklama{}; // 12 and 13 are not used
    std::array<QLabel *, 12> lblEH{};
    std::array<QPushButton *, 16> btnSil{};    // 12 and 13 are not used

    QPushButton *btnPuantaj = nullptr; // Maaş Hesapla
    QPushButton *btnKaydet = nullptr;
    QPushButton *XPButton4 = nullptr;  // Hesap Sil
    QPushButton *cmdDuzelt = nullptr;  // Maaş Düzelt
    QPushButton *PuaAktar = nullptr;   // Sonraki Ay'a Aktar
    QPushButton *btnIlkMaas = nullptr; // Toplu Hesaplama
    QPushButton *XPButton2 = nullptr;  // Çıkış

    // Code pick list.
    QFrame *XPFrm = nullptr;
    QListWidget *lstBox = nullptr;
    QPushButton *XPButton3 = nullptr; // Seç
    QPushButton *XPButton1 = nullptr; // İptal

    // Bulk calculation.
    QGroupBox *frm_Toplu = nullptr;
    std::array<Grid *, 10> sprT{};
    std::array<QRadioButton *, 2> Option1{};
    QPushButton *XPButton6 = nullptr; // Maaş Hesapla
    QPushButton *XPButton7 = nullptr; // İptal
    QProgressBar *Pbar = nullptr;
    QLabel *lblPers = nullptr;
    Grid *sprKURUM = nullptr;
    Grid *sprPersonelX = nullptr;

public slots:
    void Form_Load();
    // Title, period end and the law parameters in force at the period end.
    void DonemAyarla();
    // Fills the person list for the period, letter and sort, and loads the
    // person chosen again (or row 1).
    void PersonelDoldur();
    void HarfRenklendir(int index);
    // Loads the person of a list row into the screen and the calculation
    // state; nothing for a row below 1.
    void PersonelOKU(int row);
    void EkranTemizle();
    // The firm's three switches, with the apprentice's and the pensioner's rules.
    void FirmaBilgileriOku();
    void FotoGoster(const QString &tcno);

    void ZamanSec_Click(int index);
    void optF_Click(int index);
    void XPCheck1_Click();
    void cmdKurumDegistir_Click();
    void XPButton2_Click();

    // Entry computations.
    void OzelKesintiToplami();
    void GunlukUcretHesapla();
    void SaatTutariHesapla(int index);
    SayimSonucu GunTutarlariHesapla();
    SayimSonucu SskGunuBul();
    // False, with the values named, when the month holds one the
    // calculation cannot read as a byte.
    bool okunabilir(const AyDegerleri &d);
    bool SskGunUygun();
    // The month's calculation (the model's, on the boxes).
    void MaasHesapla();
    void btnPuantaj_Click();
    // The month's row: save, load, delete and reopen.
    void ClearHesapSonuc();
    // Writes the month of the grid's active person into the institution's
    // database through the one save (ayiKaydet): checked, asked, calculated
    // and written by the model, and shown again.
    void PuantajKaydet(Grid *grid, int kurumNo);
    // The carried-in cumulative values, and a stored month shown locked.
    void PuantajOKU();
    // True when the shown month is the highest stored in its year.
    bool SonAyMi(const QString &tcno);
    // Unlocks the shown month with the carried-in cumulative values.
    void MaasDuzelt();
    void btnKaydet_Click();
    void XPButton4_Click();
    void cmdDuzelt_Click();
    // Carries the shown month into the next one and moves there.
    void PuaAktar_Click();

    // Bulk calculation.
    // Opens the panel after the question; nothing without listed persons.
    void btnIlkMaas_Click();
    void Option1_Click(int index);
    // Runs the chosen scope after the write right is tested once.
    void XPButton6_Click();
    void XPButton7_Click();
    // sprKURUM: every named institution of Kurum.ini.
    void KurumDoldur();
    void AktifKurumTopluHesapla();
    void TumKurumlarTopluHesapla();
    // The run shows its progress at most once in this many ms (0: at each person).
    void setIlerlemeAraligi(int ms);
    // sprPersonelX: the institution's persons employed in the month.
    void KurumPersonelDoldur(int kurumNo);
    // Loads the card of a sprPersonelX row from the institution's database.
    void KurumPersoneliOKU(int row, int kurumNo);

    // Code pick list.
    // Opens the list of the slot's code table over the screen.
    void txtG_GotFocus(int index);
    // Fills lstBox from the code table of the group, in code order; false
    // when the table could not be read.
    bool ListeDoldur(KodGrubu grup);
    // Takes the selected line into slot KodSecimAlani ("Seç", double-click).
    void XPButton3_Click();
    // Closes the list, nothing changes ("İptal").
    void XPButton1_Click();
    // Empties slot i.
    void btnSil_Click(int index);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPeriodAndList(QWidget *page);
    QWidget *buildPerson();
    QWidget *buildMonth();
    QWidget *buildButtons();
    // "Toplu Hesaplama" lies outside frmAna, over its place in the button row,
    // so that it stays usable while frmAna is disabled.
    void topluDugmesiniYerlestir();
    QWidget *m_topluDugmeYeri = nullptr;
    void buildPickList();
    void buildBulkFrame();
    void bindEvents();

    // Makes the row the active cell without the grid's own load.
    void satirSec(int row);
    void spRX_KeyDown(int index, int keyCode);
    void spRX_LostFocus(int index);
    // A box's number as it shows it; empty or no number reads 0.
    double kutu(int index) const;
    int ayGunu() const;
    // The wage type by cmbTip; no item chosen counts as none.
    int ucretTipi() const;
    // The SGK days expected with the boxes' entry, exit and missing days;
    // lowers the missing days box when it holds more.
    std::uint8_t beklenenGun();
    // The hand-over of a person without a wage type to the card screen.
    void personelEkraninaGonder();
    // A stored month is locked: the red frame shown, the month's frame off.
    void ayKilidi(bool kilitli);
    bool ayKilitli() const;
    // The year and month boxes as numbers.
    int donemYili() const;
    int donemAyi() const;
    // The month's boxes, codes, descriptions and flags as the calculation
    // takes them; the second writes back the boxes a step wrote.
    AyDegerleri degerleriOku() const;
    void degerleriYaz(const AyDegerleri &d);
    // The results of a calculation into the result boxes and labels; the
    // second empties them.
    void sonuclariGoster();
    void sonuclariTemizle();
    // The net and its label; none empties both.
    void netGoster(std::optional<double> net);
    // The period as the calculation takes it.
    int hesapYili() const;
    int hesapAyi() const;
    // The calculation's steps trapped under the screen's section names.
    static AdimCalistirici adimTuzagi();
    // The messages of a check or count that refused, and SskGunTamam.
    void sayimMesaji(const SskSayimi &sayim);
    void kontrolSonucu(const GunKontrolu &k);
    // Hides the pick list and gives the screen back, the focus on the
    // slot's amount (the missing days for the reason).
    void listeyiKapat();

    // Card, month and cumulative values from an open institution database;
    // these throw. kartYukle is false when the card is not found.
    bool kartYukle(platform::db::Database &db, const QString &tcno);
    // The card at the recordset's current row.
    void kartGoster(const platform::db::Recordset &rs);
    void ayYukle(platform::db::Database &db, const QString &tcno);
    // The carried-in values and the stored month (shown locked), if any.
    void ayGoster(const std::optional<Kumulatif> &onceki, const std::optional<PuantajSatiri> &ay);
    void kumulatifYukle(platform::db::Database &db, const QString &tcno);
    QVector<PersonelSatiri> kurumPersonelListesi(platform::db::Database &db) const;
    void kurumPersonelDoldur(platform::db::Database &db);
    // A code's description and an income code's flags.
    QString kodAciklamasi(int code, int kind);
    QString gelirKoduBayraklari(int code);
    // One person of a run, the grid row's: the progress shown, the month
    // calculated; what to store or why not.
    TopluKisiSonucu topluKisi(TopluAyHesabi &hesap, const QString &ad, const QString &soyad, const QString &tcno,
                              bool aktifKurum);
    void topluCalistir(bool tumKurumlar);
    void paneliKapat();

    // The list row of the person shown, 0 when none is.
    int yukluSatir() const;
    // True while the month shown was computed or changed and is not saved.
    bool ayKaydedilmedi() const;
    // Before the month shown is left: when it is not saved, asks whether to
    // save it. False keeps the screen as it is ("İptal", or a save that did
    // not go through).
    bool ayiBirak();
    // The one save of the month shown, behind "Kaydet" and every "Evet" of
    // the question before a way out: the value being typed taken, the
    // SGK-day check and the checks of what no calculation takes, then (with
    // `onaySor`) the confirmation, then the model's save, which calculates
    // the month once and writes it; the screen shows what it calculated. A
    // refusal shows its message and keeps the screen as it is. True when
    // written.
    bool ayiKaydet(Grid *grid, int kurumNo, bool onaySor);
    // An amount without its code, or a value no calculation reads, refused
    // with its message.
    bool hesaplanabilir();
    // The month's calculation on the boxes with its messages; true when it
    // calculated within the SGK ceiling.
    bool ayiHesaplaGoster();
    // A calculation's boxes and results on the screen, with its messages;
    // true when it calculated within the SGK ceiling.
    bool hesabiGoster(const AyDegerleri &d, const AyHesabi &h);
    // The figures a save calculated from what is stored now, when the card,
    // switches, law or month before are not those read: those taken, the
    // new figures shown with the word that they changed elsewhere.
    void yeniHesabiGoster(const AyKaydi &k);
    // What this screen read of the card, the firm's switches and the month
    // before; a save compares what is stored then with it.
    AyinDayanaklari okunanDayanaklar() const;
    std::optional<FirmaAnahtarlari> m_okunanFirma;
    // The stored month as this screen read it (none for a month not
    // stored), and the clerk's answer for it when its kept rates differ
    // from today's: asked at its first calculation, it holds while the
    // month is open.
    std::optional<PuantajSatiri> m_okunanAy;
    OranCevabi m_oranCevabi;
    // The status and rates the month shown is calculated with: none for
    // today's (the state's), the month's own when the clerk chose them. Asks
    // when the month is stored with a status or rates other than today's
    // and the answer is not for them; false on "İptal".
    bool hesapOranlari(std::optional<StatuVeOranlar> &oranlar);
    // "SSK Statü" shows the status the month shown is calculated with, or
    // was stored with: `ayin`, a stored month's own, or the card's.
    void statuGoster(const std::optional<core::SgkStatu> &ayin);
    std::optional<Kumulatif> m_okunanOnceki;
    std::optional<double> m_okunanAyUcreti; // the stored month's own wage
    // A search the clerk chose to stay at ("İptal"): the letters typed on
    // in the search boxes do not ask again until the focus leaves them.
    bool m_aramadaKalindi = false;
    bool m_aramadan = false; // the search has just chosen the row being loaded
    // The value being typed into a month box, taken as Enter takes it: the
    // open editor committed to its cell, and the amount of an hour box and
    // the deductions' total worked out for the boxes changed since their
    // last computation. The day boxes are counted by the check that follows.
    void yazilaniAl();
    bool m_ayDegisti = false; // a box or code of the month changed since it was loaded
    // The stored month as this screen read it, so that a save or a carry
    // does not replace what another copy stored or deleted since.
    struct AcilanAy {
        AyAnahtari anahtar;
        AyIzi iz;
        AyIzi oncesi; // the latest earlier month of the year
    };
    std::optional<AcilanAy> m_acilanAy;
    // What this screen read of the month of `key`; none for another month.
    std::optional<AyIzi> acilanIz(const AyAnahtari &key) const;
    // For a failure of reading a value as a byte: the values of the card and
    // the displayed month that do not fit (taken over so); true when found.
    bool sigmayaniBul(const platform::Error &e, platform::db::Database &db, const QString &tcno,
                      QVector<SigmayanDeger> &sigmayan);
    // Tells them, with what was not done for them.
    void sigmayaniBildir(const QString &yapilmayan, const QVector<SigmayanDeger> &sigmayan);
    // Tells the clerk that the month (for a carry, the month carried, the
    // month before it or the next) was changed elsewhere since he opened it;
    // true to go on with his own save, carry or delete, false after the
    // stored month is loaded again.
    enum class Islem { Kayit, Aktarim, Silme };
    bool baskaYerdeDegisti(Islem islem);
    // Boxes the clerk changed whose computation has not run since.
    std::bitset<KAyKutuSayisi> m_bekleyen;
    // The day boxes (days, entry, exit, missing days) and the wage as last
    // counted: a box left with them unchanged is not counted (and refused)
    // again.
    std::optional<std::array<double, 9>> m_sayilanGunler;
    std::array<double, 9> gunKutulari() const;

    // The bulk run's progress and the person it is at, given to the bar and
    // the person's label at each drawing.
    int m_ilerleme = 0;
    QString m_ilerlemeAdi;
    std::unique_ptr<platform::widgets::PacedProgress> m_ilerlemeCizimi;
    // The lines of Kurum.ini the institution list passed over.
    QStringList m_kurumIniSatirlari;
    // The card shown, as the calculation reads it.
    AyKarti m_kart;

    bool m_loaded = false;
    core::PersonelPaneli *m_panel = nullptr;
    core::KodSecimListesi *m_kodListesi = nullptr;
    bool m_hesapliyor = false; // a key's computation runs: leaving the box does not repeat it
};

} // namespace payroll

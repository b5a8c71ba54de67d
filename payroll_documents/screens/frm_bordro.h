#pragma once
// The payroll screen: a month and the persons employed in it, the payroll
// table built from their stored months, and the payroll documents.
#include "payroll_documents/model/bordro_table.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform::grid {
class Grid;
}
namespace platform::widgets {
class PercentProgress;
class PictureBox;
}

namespace payroll_documents {

struct BordroGirdisi;
class ar_A4PersonelPuantajListesi;
class ar_A4PuantajListesi;
class ar_A4TEKBordro;
class ar_A4YatayBordro;

class frm_bordro : public QWidget {
    Q_OBJECT
public:
    explicit frm_bordro(QWidget *parent = nullptr);
    ~frm_bordro() override;

    using Grid = platform::grid::Grid;

    // The last day of the chosen month, dd.MM.yyyy.
    QString DonemSonu;
    // Column of the last search: 1 first name, 2 surname, 0 none yet.
    int AramaKolonu = 0;

    QFrame *frmANA = nullptr;
    // The staff list: first name, surname, SGK number, identity number, the
    // tick ("1"/"0"), SSK status.
    Grid *sprPersonel = nullptr;
    std::array<QPushButton *, 2> cmdSec{}; // tick all, untick all
    std::array<QLineEdit *, 2> txtAra{};   // by first name, by surname
    QGroupBox *frmDonem = nullptr;         // LİSTELENECEK PUANTAJ AY'ı
    std::array<QLineEdit *, 2> TXTzaman{};
    std::array<QPushButton *, 4> ZamanSec{};
    std::array<QLabel *, 5> lblGoster{}; // only 4 is used
    QLabel *Image2 = nullptr;
    platform::widgets::PictureBox *PicBAR = nullptr;
    // The payroll table; never shown.
    Grid *sprBORDRO = nullptr;
    QPushButton *cmdTopluBordro = nullptr;    // Toplu Bordro
    QPushButton *cmdTekA4 = nullptr;          // Bordro Zarfı
    QPushButton *cmdPersonel = nullptr;       // Yıllık Bordro
    QPushButton *cmdPuantajListesi = nullptr; // Puantaj Listesi
    QPushButton *XPButton2 = nullptr;         // Çıkış
    // The yearly panel.
    QGroupBox *frmYazdir1 = nullptr;
    QCheckBox *chkTumu = nullptr;
    QPushButton *cmdListeAl = nullptr;
    QPushButton *cmdIptal = nullptr;

    // The landscape payroll of the last "Toplu Bordro", while the screen lives.
    ar_A4YatayBordro *YatayBordro() const;
    // The timesheet list of the last "Puantaj Listesi".
    ar_A4PuantajListesi *PuantajListesi() const;
    // The payslip envelopes of the last "Bordro Zarfı".
    ar_A4TEKBordro *TekBordro() const;
    // The yearly list of the last "Liste Al".
    ar_A4PersonelPuantajListesi *PersonelPuantajListesi() const;

public slots:
    void Form_Load();
    // Title, period end and the law parameters in force at the period end.
    void DonemAyarla();
    // The persons employed in the month, all ticked.
    void PersonelDoldur();
    // The monthly build of the payroll table from the ticked persons.
    void PersonelOKU();
    // The yearly build: every stored month of the year of the ticked persons.
    void PersonelBazindaBordroHazirla();

    void ZamanSec_Click(int index);
    void sprPersonel_DblClick(int col, int row);
    void cmdSec_Click();
    void cmdTopluBordro_Click();
    void cmdTekA4_Click();
    void cmdPuantajListesi_Click();
    void cmdPersonel_Click();
    void cmdListeAl_Click();
    void cmdIptal_Click();
    void XPButton2_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    // The staff list rows whose tick reads "1".
    QVector<int> isaretliSatirlar() const;
    // The progress bar of the builders: `islenen` persons of `toplam`; 0 at
    // the start of a build.
    void ilerlemeCiz(int islenen, int toplam);
    void bindEvents();
    // The table into sprBORDRO, in the columns' formats.
    void tabloyuYaz(const BordroTablosu &tablo);
    // The monthly build; false (after the message) when it left no row.
    bool aylikTabloHazir();
    // What the papers print: the last build's table, the period title and
    // the year; with `kanunOrani` the employer's unemployment rate of the
    // law set in force at the end of the chosen month.
    BordroGirdisi raporGirdisi() const;

    bool m_loaded = false;
    std::unique_ptr<platform::widgets::PercentProgress> m_ilerleme; // PicBAR's drawing
    BordroTablosu m_tablo; // as the last build left it
    QPointer<ar_A4YatayBordro> m_yatayBordro;
    QPointer<ar_A4PuantajListesi> m_puantajListesi;
    QPointer<ar_A4TEKBordro> m_tekBordro;
    QPointer<ar_A4PersonelPuantajListesi> m_personelPuantajListesi;
};

} // namespace payroll_documents

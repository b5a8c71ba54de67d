#pragma once
// Bulk carry-forward: the stored month of the chosen period carried into the
// next month for the marked persons of the active institution (first tab),
// or for every person of the marked institutions (second tab).
#include "payroll/model/bulk_carry.h"

#include <QString>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace platform::db {
class Database;
}
namespace platform::grid {
class Grid;
}
namespace platform::widgets {
class PercentProgress;
class PictureBox;
}

namespace payroll {

class frm_puantajTOPLU : public QWidget {
    Q_OBJECT
public:
    explicit frm_puantajTOPLU(QWidget *parent = nullptr);
    ~frm_puantajTOPLU() override;

    using Grid = platform::grid::Grid;

    // The last day of the source month, "dd.mm.yyyy".
    QString DonemSonu;

    QGroupBox *XPFrame3 = nullptr;
    std::array<QLineEdit *, 2> TXTzaman{};   // year, month of the source month
    std::array<QPushButton *, 4> ZamanSec{}; // year -1, year +1, month -1, month +1
    std::array<QLabel *, 5> lblGoster{};     // 4 source title, 0 target title
    QLabel *Label2 = nullptr;
    QLabel *Image2 = nullptr;
    QTabWidget *SSTab1 = nullptr;

    // "Toplu Personel Puantaj Aktarma"
    Grid *sprPersonel = nullptr; // Per_Ad, Per_Soyad, Per_SGKno, Per_Tcno, mark
    std::array<QLineEdit *, 2> txtAra{};
    std::array<QPushButton *, 2> cmdSec{}; // mark all, unmark all
    QPushButton *cmdKurumDegistir = nullptr;
    QPushButton *XPButton1 = nullptr;
    platform::widgets::PictureBox *PicBAR = nullptr;
    // 0-3 the person being carried, 4-5 the first tab's counts, 6-7 the
    // second tab's counts.
    std::array<QLabel *, 8> Label1{};

    // "Tüm Kurumlara Otomatik Puantaj Aktarma"
    Grid *sprKurum = nullptr; // number, name, -, -, mark
    std::array<QPushButton *, 2> cmdSec2{}; // unmark all, mark all
    QPushButton *XPButton3 = nullptr;
    platform::widgets::PictureBox *PicBar2 = nullptr;
    Grid *Spersonel2 = nullptr; // never shown: the persons of the institution carried

    QPushButton *XPButton2 = nullptr; // Çıkış

public slots:
    void Form_Load();
    void DonemYenile();
    void PersonelDoldur();
    void ListeDoldur();
    void ZamanSec_Click(int index);
    void sprPersonel_DblClick(int row);
    void cmdSec_Click(int index);
    void cmdKurumDegistir_Click();
    void XPButton1_Click();
    void sprKurum_DblClick(int row);
    void cmdSec2_Click(int index);
    void XPButton3_Click();
    void XPButton2_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildPersonTab();
    QWidget *buildInstitutionTab();
    // The question of a run; `kayitli` of the `kisi` persons have the next month stored.
    bool soruSor(int kayitli, int kisi);
    bool hazirla();
    // The run of the first tab; each next month compared with `okunan`, as
    // the question read them.
    void YeniPuantaj(const HedefOkumasi &okunan, const OranCevabi &oranCevabi);
    // The state a run prices the next month at (aktarimaHazirla on a copy
    // of the calculation state); none when the law cannot be loaded.
    std::optional<CalcState> aktarimDurumu();
    // The question of the stored next months whose kept rates differ from
    // today's: `cevap` gets the choice; false for "İptal". No month, no
    // question and no answer.
    bool oranlariSor(const QVector<OranKarsilastirmasi> &farklar, OranCevabi &cevap);
    void TopluPuantajHazirla();
    void KurumPersoneliDoldur(platform::db::Database &db);
    // The institution's persons carried; the opener's refusal of its file
    // goes to `reddi`, for the end message.
    int kurumPersoneliniAktar(platform::db::Database &db, int toplam, const HedefOkumasi &okunan,
                              const OranCevabi &oranCevabi, QString &reddi);
    // The persons the run over institutions passed over, and the number of
    // the institution being carried.
    AtlananKisiler m_atlanan;
    QString m_kurumNo;
    QString m_kurumAdi;
    // "number - name" of the institutions whose carry stopped at a file
    // another copy held past the wait.
    QStringList m_yarimKalan;
    // The lines of Kurum.ini the institution list passed over.
    QStringList m_kurumIniSatirlari;
    // The bars' drawing, with the labels shown beside them: PicBAR with the
    // person carried and the first tab's counts, PicBar2 with the second's.
    std::unique_ptr<platform::widgets::PercentProgress> m_kisiIlerlemesi, m_kurumIlerlemesi;
    bool m_loaded = false;
};

} // namespace payroll

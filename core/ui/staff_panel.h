#pragma once
// The person list the staff screens share: the list grid with its two
// type-ahead boxes (first name, surname) and, where a screen shows them, the
// letter index, "Sonrakine Git" and "Soyadına Göre". The screen fills the
// list with its own rows and places the letters and buttons where it wants;
// the list and the boxes lie in the panel's column.
#include "core/ui/list_rows.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <QWidget>
#include <array>
#include <functional>

class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace platform::grid {
class Grid;
}

namespace core {

// The letters of the index, "*" last (everyone).
inline constexpr int kHarfSayisi = 29;
QString harfEtiketi(int index);

class PersonelPaneli : public QWidget {
    Q_OBJECT
public:
    using Grid = platform::grid::Grid;

    struct Secenekler {
        QString aramaAdi = QStringLiteral("txtAra"); // the boxes are <aramaAdi>_0 and _1
        bool aramaUstte = false;   // the boxes above the list, else below
        bool ipucuYazisi = false;  // "Adı"/"Soyadı" shown in the empty boxes too
        bool ipucuBalonu = true;   // and as their tool tips
        bool renkliOdak = true;    // the boxes tinted while they have the focus
        int harfGenislik = 0;      // > 0: the letter index optF_0..28, this wide
        bool harfYazisiKalin = false; // the letters in bold Tahoma and dark red from the start
        bool sonraki = false;      // btnSonraki
        bool soyadaGore = false;   // XPCheck1
        // An empty list answers "Sonrakine Git" with row 1 (the screen
        // empties its card then); else the button does nothing there.
        bool bosListedeIlkSatir = false;
    };

    // Takes the list grid over into the panel's column.
    PersonelPaneli(Grid *liste, const Secenekler &secenekler, QWidget *parent);

    Grid *liste() const { return m_liste; }
    // The panel's column: the screen may add rows above and below.
    QVBoxLayout *sutun() const { return m_sutun; }
    // The row of the two boxes: the screen may add controls after them.
    QHBoxLayout *aramaSatiri() const { return m_arama; }

    std::array<QLineEdit *, 2> txtAra{};
    std::array<QPushButton *, kHarfSayisi> optF{}; // null without the index
    QWidget *harfSeridi = nullptr;  // the letters in a row, for the screen to place
    QPushButton *btnSonraki = nullptr;
    QCheckBox *XPCheck1 = nullptr;

    // Rows of a list that loads the person of its active row: the grid's
    // click, arrow keys and change of row go through one load, and the
    // type-ahead and "Sonrakine Git" load what they find. Without it they
    // only make the row active and show it.
    void setSatirYukleyici(std::function<void(int row)> yukle);
    // Makes the row active without loading it.
    void satirSec(int row);

    // Empties the list, then fills it: one entry a row, the cells from
    // column 1 on (texts as texts, other values as values). Changes of the
    // active row load nothing meanwhile.
    void bosalt();
    void doldur(const QVector<QVector<QVariant>> &satirlar);
    // The same for `satirSayisi` rows whose cells `satir` writes into the
    // list, row by row (rows from 1), with no copy of the rows between.
    void doldur(int satirSayisi, const std::function<void(platform::grid::Grid *liste, int row)> &satir);

    // The chosen letter on a yellow ground, the others dark red.
    void HarfVurgula(int index);

    // Column of the last type-ahead: 1 first name, 2 surname, 0 none yet.
    int aramaKolonu() const { return m_aramaKolonu; }
    // The row "Sonrakine Git" goes to, 0 for none: the next row (row 1 after
    // the last) while both boxes are empty, else the next row that begins
    // with the last type-ahead's text.
    int sonrakiSatir() const;

signals:
    void harfTiklandi(int index);
    void siralamaDegisti();
    // A type-ahead box changed; `kolon` is its column.
    void arandi(int kolon);

private:
    void ara(int index);
    void sonrakineGit();
    void bul(int row);

    Grid *m_liste;
    Secenekler m_secenekler;
    QVBoxLayout *m_sutun = nullptr;
    QHBoxLayout *m_arama = nullptr;
    int m_aramaKolonu = 0;
    std::function<void(int)> m_yukle;
    ListRowLoads m_satirlar{[this](int row) {
        if (m_yukle)
            m_yukle(row);
    }};
};

} // namespace core

#pragma once
// The marked lists of the bulk screens: a grid of rows picked by a tick in
// column 5 (columns 3 and 4 hidden), marked and unmarked by double clicks or
// all at once, and the institution list of Kurum.ini.
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

class QWidget;

namespace platform::grid {
class Grid;
}

namespace payroll {

inline constexpr int kIsaretKolonu = 5;

// A list with the two visible headings and the "Seç" column; no cell is
// edited in place.
platform::grid::Grid *isaretliListe(QWidget *parent, const QString &name, const QString &baslik1,
                                    const QString &baslik2);
bool isaretli(platform::grid::Grid *grid, int row);
void isaretle(platform::grid::Grid *grid, int row, bool on);
// Turns the mark of a row over; rows outside the list are ignored.
void isaretDegistir(platform::grid::Grid *grid, int row);
void hepsiniIsaretle(platform::grid::Grid *grid, bool on);
QVector<int> isaretliSatirlar(platform::grid::Grid *grid);
// Every named institution of Kurum.ini, number and name, all marked; the
// lines of the file passed over, for the run's report. A failure goes to
// the error box under "ListeDoldur".
QStringList kurumlariListele(platform::grid::Grid *grid);

// The earlier program's Personel.mdb files of these institutions offered for
// take-over in one question, as the institution choice does (a file declined
// before is asked about again). The institutions whose file stays as it was,
// each with why; a run passes them over.
QMap<int, QString> eskiDosyalariAktar(const QVector<int> &kurumlar);
// The end message's block naming them ("no - name: why" under its
// heading); empty when there are none. `adlar` gives each number's name.
QString aktarilmayanKurumlar(const QMap<int, QString> &kalan, const QMap<int, QString> &adlar);

} // namespace payroll

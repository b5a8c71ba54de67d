/*
 * Keeps marked lists in grids whose column 5 holds the text "1" or "0" for each row, with row 0 as
 * headings and rows 1 to MaxRows as data. The helpers build such a grid, flip, set and collect
 * marks, fill it with institutions, and offer the earlier program's personnel files for take-over,
 * returning the institutions left behind.
 */
#include "payroll/screens/marked_list.h"

#include "core/model/database.h"
#include "core/model/institutions.h"
#include "core/model/jet_takeover.h"
#include "core/ui/error_box.h"
#include "core/ui/jet_takeover.h"
#include "platform/grid/grid.h"

namespace payroll {

using platform::grid::Grid;

Grid *isaretliListe(QWidget *parent, const QString &name, const QString &baslik1, const QString &baslik2)
{
    // Starts with no data rows; the headings go into row 0.
    auto *grid = new Grid(0, kIsaretKolonu, parent);
    grid->setObjectName(name);
    grid->SetText(1, 0, baslik1);
    grid->SetText(2, 0, baslik2);
    grid->SetText(kIsaretKolonu, 0, QStringLiteral("Seç"));
    grid->setCheckBoxColumn(kIsaretKolonu);
    for (int c = 1; c <= kIsaretKolonu; ++c)
        grid->setColLocked(c, true); // only a double click marks
    grid->setColHidden(3, true);
    grid->setColHidden(4, true);
    grid->setColWidth(kIsaretKolonu, 34);
    return grid;
}

// Only the exact text "1" counts as marked; "0", empty or any other text is unmarked.
bool isaretli(Grid *grid, int row) { return grid->GetText(kIsaretKolonu, row) == QLatin1String("1"); }

void isaretle(Grid *grid, int row, bool on)
{
    grid->SetText(kIsaretKolonu, row, on ? QStringLiteral("1") : QStringLiteral("0"));
}

void isaretDegistir(Grid *grid, int row)
{
    // Row 0 is the heading row, so it is never flipped.
    if (row >= 1 && row <= grid->MaxRows())
        isaretle(grid, row, !isaretli(grid, row));
}

void hepsiniIsaretle(Grid *grid, bool on)
{
    for (int r = 1; r <= grid->MaxRows(); ++r)
        isaretle(grid, r, on);
}

QVector<int> isaretliSatirlar(Grid *grid)
{
    QVector<int> satirlar;
    for (int r = 1; r <= grid->MaxRows(); ++r)
        if (isaretli(grid, r))
            satirlar.append(r);
    return satirlar;
}

QStringList kurumlariListele(Grid *grid)
{
    // Emptied first, so a failure before the list is read leaves no stale rows.
    grid->setMaxRows(0);
    QStringList gecilen;
    core::Trap(QStringLiteral("ListeDoldur"), [&] {
        // Every named institution, past deleted ones.
        const QVector<core::Kurum> kurumlar = core::KurumListesi(&gecilen);
        grid->setMaxRows(int(kurumlar.size()));
        for (int i = 0; i < kurumlar.size(); ++i) {
            grid->SetText(1, i + 1, QString::number(kurumlar[i].No));
            grid->SetText(2, i + 1, kurumlar[i].Ad);
            // Every institution starts marked; row i + 1 holds kurumlar[i].
            isaretle(grid, i + 1, true);
        }
    });
    return gecilen;
}

QMap<int, QString> eskiDosyalariAktar(const QVector<int> &kurumlar)
{
    QList<core::JetDatabase> dosyalar;
    QMap<QString, int> kurumu;
    for (const int n : kurumlar) {
        for (const core::JetDatabase &d : core::jetDatabasesOf({core::dbPersonel}, n)) {
            dosyalar << d;
            // Maps each file back to its institution, so the reasons below can be keyed by number.
            kurumu.insert(d.path, n);
        }
    }
    QMap<int, QString> kalan;
    if (dosyalar.isEmpty())
        return kalan;
    QList<core::JetNotTaken> aktarilmayan;
    core::TakeOverJetDatabases(dosyalar, true, &aktarilmayan);
    for (const core::JetNotTaken &a : std::as_const(aktarilmayan))
        kalan.insert(kurumu.value(a.path), a.reason);
    return kalan;
}

QString aktarilmayanKurumlar(const QMap<int, QString> &kalan, const QMap<int, QString> &adlar)
{
    if (kalan.isEmpty())
        return QString();
    QString metin = QStringLiteral("Eski programın dosyası aktarılmadığı için işlenmeyen kurum:");
    for (auto it = kalan.cbegin(); it != kalan.cend(); ++it)
        metin += QStringLiteral("\r\n") + QString::number(it.key()) + QStringLiteral(" - ") + adlar.value(it.key())
                 + QStringLiteral(": ") + it.value();
    return metin;
}

} // namespace payroll

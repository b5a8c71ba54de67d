/*
 * Builds the person panel of the staff screens and routes its searches and row changes. The
 * constructor lays out the two type-ahead boxes and the list grid in one column, and it adds the
 * letter strip, the next button and the surname check only when the options ask for them. Typing
 * searches the list by prefix in the box's column. After setSatirYukleyici, the found row and the
 * grid's clicks, keys and row changes reach the loader through ListRowLoads. Filling or emptying
 * marks the change as the program's own, so row changes during doldur and bosalt load nothing.
 */
#include "core/ui/staff_panel.h"

#include "core/ui/actions.h"
#include "core/ui/grid_utils.h"
#include "core/ui/keyboard.h"
#include "core/ui/screen_parts.h"
#include "platform/grid/grid.h"
#include "platform/ui/units.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace core {

namespace {

// The height of the boxes in pixels; the letter buttons are two pixels higher.
constexpr int kSatir = 20;

// The array is sized by kHarfSayisi, so the letters and that constant must change together; "*"
// stays last.
const std::array<const char *, kHarfSayisi> kHarfler = {"A", "B", "C", "Ç", "D", "E", "F", "G", "H", "I",
                                                        "İ", "J", "K", "L", "M", "N", "O", "Ö", "P", "R",
                                                        "S", "Ş", "T", "U", "Ü", "V", "Y", "Z", "*"};

// The letter text colour, which HarfVurgula also restores for every letter not chosen.
const QColor kHarfRengi = platform::ui::vbColor(0x80);

} // namespace

QString harfEtiketi(int index)
{
    // An index outside 0..28 gives an empty text and does not read past the array.
    return index >= 0 && index < kHarfSayisi ? QString::fromUtf8(kHarfler[size_t(index)]) : QString();
}

PersonelPaneli::PersonelPaneli(Grid *liste, const Secenekler &secenekler, QWidget *parent)
    : QWidget(parent), m_liste(liste), m_secenekler(secenekler)
{
    for (int i = 0; i < 2; ++i) {
        const QString ipucu = i == 0 ? QStringLiteral("Adı") : QStringLiteral("Soyadı");
        // Box 0 is the first name and box 1 the surname; with the default name they are "txtAra_0"
        // and "txtAra_1".
        txtAra[size_t(i)] = makeBox(this, QStringLiteral("%1_%2").arg(secenekler.aramaAdi).arg(i), 50);
        txtAra[size_t(i)]->setFixedHeight(kSatir);
        if (secenekler.ipucuBalonu)
            txtAra[size_t(i)]->setToolTip(ipucu);
        if (secenekler.ipucuYazisi)
            txtAra[size_t(i)]->setPlaceholderText(ipucu);
        if (secenekler.renkliOdak)
            installFocusTint(txtAra[size_t(i)]);
        // Each box passes its own index, so ara searches the matching column.
        core::connectAction(txtAra[size_t(i)], &QLineEdit::textChanged, this, [this, i] { ara(i); });
    }

    m_sutun = new QVBoxLayout(this);
    m_sutun->setContentsMargins(0, 0, 0, 0);
    m_sutun->setSpacing(3);
    m_arama = new QHBoxLayout;
    m_arama->setSpacing(2);
    m_arama->addWidget(txtAra[0]);
    m_arama->addWidget(txtAra[1]);
    if (secenekler.aramaUstte)
        m_sutun->addLayout(m_arama);
    // The list takes the spare height through stretch 1, and the boxes sit either above or below
    // it.
    m_sutun->addWidget(m_liste, 1);
    if (!secenekler.aramaUstte)
        m_sutun->addLayout(m_arama);

    if (secenekler.harfGenislik > 0) {
        harfSeridi = new QWidget(this);
        harfSeridi->setObjectName(QStringLiteral("harfSeridi"));
        auto *satir = new QHBoxLayout(harfSeridi);
        satir->setContentsMargins(0, 0, 0, 0);
        satir->setSpacing(2);
        QFont kalin(QStringLiteral("Tahoma"));
        kalin.setPointSizeF(9.75);
        kalin.setBold(true);
        for (int i = 0; i < kHarfSayisi; ++i) {
            QPushButton *b = makeButton(harfSeridi, QStringLiteral("optF_%1").arg(i), harfEtiketi(i));
            b->setFixedSize(secenekler.harfGenislik, kSatir + 2);
            b->setAutoFillBackground(true);
            if (secenekler.harfYazisiKalin) {
                b->setFont(kalin);
                // With bold letters, every letter but "*" gets the dark colour at once; "*" keeps
                // the default colour until HarfVurgula changes it.
                if (i < kHarfSayisi - 1) {
                    QPalette p = b->palette();
                    p.setColor(QPalette::ButtonText, kHarfRengi);
                    b->setPalette(p);
                }
            }
            satir->addWidget(b);
            optF[size_t(i)] = b;
            // The panel only emits the index; what a letter does is left to the screen.
            core::connectAction(b, &QPushButton::clicked, this, [this, i] { emit harfTiklandi(i); });
        }
    }
    if (secenekler.sonraki) {
        btnSonraki = makeButton(this, QStringLiteral("btnSonraki"), QStringLiteral("Sonrakine Git"));
        core::connectAction(btnSonraki, &QPushButton::clicked, this, &PersonelPaneli::sonrakineGit);
    }
    if (secenekler.soyadaGore) {
        XPCheck1 = new QCheckBox(QStringLiteral("Soyadına Göre"), this);
        XPCheck1->setObjectName(QStringLiteral("XPCheck1"));
        core::connectAction(XPCheck1, &QCheckBox::toggled, this, &PersonelPaneli::siralamaDegisti);
    }
}

void PersonelPaneli::setSatirYukleyici(std::function<void(int)> yukle)
{
    m_yukle = std::move(yukle);
    core::connectAction(m_liste, &Grid::Click, this, [this](int, int row) { m_satirlar.click(row); });
    // A key passes the grid's active row as it stands after the key has moved it.
    core::connectAction(m_liste, &Grid::KeyUp, this, [this](int keyCode, int) { m_satirlar.keyUp(keyCode, m_liste->ActiveRow()); });
    core::connectAction(m_liste, &Grid::LeaveCell, this,
            [this](int, int row, int, int newRow) { m_satirlar.leaveCell(row, newRow); });
}

void PersonelPaneli::satirSec(int row) { m_satirlar.select(m_liste, row); }

void PersonelPaneli::bosalt()
{
    // Emptying may move the active row, so this is marked as the program's own selecting and loads
    // no person.
    m_satirlar.setProgramSelecting(true);
    m_liste->setMaxRows(0);
    m_satirlar.setProgramSelecting(false);
}

void PersonelPaneli::doldur(const QVector<QVector<QVariant>> &satirlar)
{
    doldur(int(satirlar.size()), [&satirlar](platform::grid::Grid *liste, int row) {
        // Grid rows and columns start at 1 and the vectors at 0, so row r reads satirlar[r - 1]
        // and cell c goes to column c + 1.
        const QVector<QVariant> &hucreler = satirlar[row - 1];
        for (int c = 0; c < hucreler.size(); ++c) {
            const QVariant &v = hucreler[c];
            if (v.typeId() == QMetaType::QString)
                liste->SetText(c + 1, row, v.toString());
            else
                liste->SetValue(c + 1, row, v);
        }
    });
}

void PersonelPaneli::doldur(int satirSayisi, const std::function<void(platform::grid::Grid *liste, int row)> &satir)
{
    m_satirlar.setProgramSelecting(true);
    m_liste->setMaxRows(satirSayisi);
    QAbstractItemModel *model = m_liste->model();
    {
        // The view is told once for the whole list, not once a cell.
        const QSignalBlocker birKez(model);
        for (int r = 1; r <= satirSayisi; ++r)
            satir(m_liste, r);
    }
    // Once the blocker ends, a single dataChanged over the whole model refreshes the view; an
    // empty model is skipped because it has no valid corner index.
    if (model->rowCount() > 0 && model->columnCount() > 0)
        emit model->dataChanged(model->index(0, 0), model->index(model->rowCount() - 1, model->columnCount() - 1));
    m_satirlar.setProgramSelecting(false);
}

void PersonelPaneli::HarfVurgula(int index)
{
    for (int i = 0; i < kHarfSayisi; ++i) {
        QPushButton *b = optF[size_t(i)];
        // Without the letter strip every button is null, so the call changes nothing.
        if (!b)
            continue;
        QPalette p = b->palette();
        const bool secili = i == index;
        // Non-chosen letters get the application's button colour back; an index such as -1 leaves
        // every letter unchosen.
        p.setColor(QPalette::Button,
                   secili ? platform::ui::vbColor(0xFFFF00) : QApplication::palette().color(QPalette::Button));
        p.setColor(QPalette::ButtonText, secili ? QColor(Qt::black) : kHarfRengi);
        b->setPalette(p);
    }
}

void PersonelPaneli::ara(int index)
{
    // Box 0 or 1 becomes column 1 or 2, and the column is kept for sonrakiSatir.
    m_aramaKolonu = index + 1;
    emit arandi(m_aramaKolonu);
    // The search starts at row 1; a result of 0 or less means no match, and nothing is loaded.
    const int row = FindSprPrefixRow(m_liste, 1, m_aramaKolonu, txtAra[size_t(index)]->text());
    if (row > 0)
        bul(row);
}

int PersonelPaneli::sonrakiSatir() const
{
    const int rows = m_liste->MaxRows();
    // On an empty list with bosListedeIlkSatir set and both boxes empty, an active row of 0 is at
    // least 0 rows, so the answer becomes row 1.
    if (rows == 0 && !m_secenekler.bosListedeIlkSatir)
        return 0;
    const int active = m_liste->ActiveRow();
    if (txtAra[0]->text().isEmpty() && txtAra[1]->text().isEmpty())
        return active >= rows ? 1 : active + 1;
    // Text in a box before any type-ahead has run gives no next row.
    if (m_aramaKolonu != 1 && m_aramaKolonu != 2)
        return 0;
    const QString text = txtAra[size_t(m_aramaKolonu - 1)]->text();
    if (text.trimmed().isEmpty())
        return 0;
    // The search starts after the active row.
    return NextSprPrefixRow(m_liste, active, m_aramaKolonu, text);
}

void PersonelPaneli::sonrakineGit()
{
    const int row = sonrakiSatir();
    if (row > 0)
        bul(row);
}

void PersonelPaneli::bul(int row)
{
    if (!m_yukle) {
        // Without a loader the row is only made active and scrolled into view.
        m_liste->SetActiveCell(1, row);
        m_liste->ShowCell(1, row);
        return;
    }
    // A row beyond the list, such as row 1 of an empty list, is not selected but still goes to the
    // loader so the screen can empty its card.
    if (row <= m_liste->MaxRows())
        satirSec(row);
    m_yukle(row);
}

} // namespace core

// The sick-visit panel of the documents screen: the choice of paper, the
// relative's details kept per person in the relative file, the document
// date, and the two papers it opens.
#include "sgk_documents/screens/frm_belgeler.h"
#include "core/ui/actions.h"

#include "sgk_documents/model/vizite.h"
#include "sgk_documents/reports/ar_vizitePersonel.h"
#include "sgk_documents/reports/ar_vizitePersonel2.h"
#include "sgk_documents/screens/is_tablolari.h"

#include "core/base/numbers.h"
#include "core/model/database.h"
#include "core/ui/error_box.h"
#include "core/ui/data_access.h"
#include "core/ui/grid_utils.h"
#include "core/ui/keyboard.h"
#include "core/ui/screen_parts.h"
#include "platform/grid/grid.h"
#include "platform/ui/messages.h"

#include <QButtonGroup>
#include <algorithm>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sgk_documents {

namespace ui = platform::ui;
using platform::grid::Grid;

namespace {

// Puts the two options in one exclusive button group owned by parent, so checking one unchecks the
// other; callers drop the returned pointer because the parent keeps the group.
QButtonGroup *cift(QWidget *parent, const std::array<QRadioButton *, 2> &options)
{
    auto *group = new QButtonGroup(parent);
    group->addButton(options[0]);
    group->addButton(options[1]);
    return group;
}

} // namespace

// Builds the sick-visit panel inside frmVizite: the self/relative choice, the relative's box
// group, the one-cell date grid and the two buttons, then wires their signals; it must run before
// cmdVizite_Click and the handlers, which use these widgets.
void frm_belgeler::buildViziteKontrolleri()
{
    QGroupBox *p = frmVizite;
    optKendisi[0] = core::makeOption(p, QStringLiteral("optKendisi_0"), QStringLiteral("KENDİSİ için"));
    optKendisi[1] = core::makeOption(p, QStringLiteral("optKendisi_1"), QStringLiteral("YAKINI için"));
    cift(p, optKendisi);
    // The defaults are set before the signals are connected below, so building the panel runs none
    // of the click handlers.
    optKendisi[0]->setChecked(true);

    frmYakin = new QGroupBox(QStringLiteral("PERSONEL YAKINI'nın"), p);
    frmYakin->setObjectName(QStringLiteral("frmYakin"));
    // Stays disabled until optKendisi_Click sees the relative option chosen.
    frmYakin->setEnabled(false);
    const QStringList basliklar{QStringLiteral("TC Kimlik No"), QStringLiteral("Adı Soyadı"), QStringLiteral("Uyruğu"),
                                QStringLiteral("Doğum Yeri"), QStringLiteral("Doğum Tarihi")};
    // The length handed to makeBox for each box, matched by index with basliklar: 11 for the TC
    // number, 50 for the name, and so on.
    const int uzunluklar[5] = {11, 50, 15, 15, 10};
    auto *yakin = new QGridLayout(frmYakin);
    yakin->setContentsMargins(6, 4, 6, 4);
    yakin->setVerticalSpacing(2);
    for (int i = 0; i < 5; ++i) {
        txtYakin[size_t(i)] = core::makeBox(frmYakin, QStringLiteral("txtYakin_%1").arg(i), uzunluklar[i]);
        core::installFocusTint(txtYakin[size_t(i)]);
        yakin->addWidget(new QLabel(basliklar[i], frmYakin), i, 0);
        // Each box spans columns 1 and 2, so the gender and kinship rows below can put one option
        // in each of those columns.
        yakin->addWidget(txtYakin[size_t(i)], i, 1, 1, 2);
    }
    xoptCinsiyet[0] = core::makeOption(frmYakin, QStringLiteral("xoptCinsiyet_0"), QStringLiteral("ERKEK"));
    xoptCinsiyet[1] = core::makeOption(frmYakin, QStringLiteral("xoptCinsiyet_1"), QStringLiteral("KADIN"));
    cift(frmYakin, xoptCinsiyet);
    xoptCinsiyet[0]->setChecked(true);
    xoptYAK[0] = core::makeOption(frmYakin, QStringLiteral("xoptYAK_0"), QStringLiteral("EŞİ"));
    xoptYAK[1] = core::makeOption(frmYakin, QStringLiteral("xoptYAK_1"), QStringLiteral("ÇOCUĞU"));
    cift(frmYakin, xoptYAK);
    xoptYAK[0]->setChecked(true);
    yakin->addWidget(new QLabel(QStringLiteral("Cinsiyeti"), frmYakin), 5, 0);
    yakin->addWidget(xoptCinsiyet[0], 5, 1);
    yakin->addWidget(xoptCinsiyet[1], 5, 2);
    yakin->addWidget(new QLabel(QStringLiteral("Yakınlığı"), frmYakin), 6, 0);
    yakin->addWidget(xoptYAK[0], 6, 1);
    yakin->addWidget(xoptYAK[1], 6, 2);

    pTarih = new Grid(p);
    pTarih->setObjectName(QStringLiteral("pTarih"));
    // pTarih is a one-cell grid in date form; its cell (1,1) is read as the document date by
    // ViziteDoldur and XPButton1_Click.
    pTarih->makeCellBox();
    core::makeDateColumn(pTarih);
    pTarih->setFixedSize(82, 22);
    core::installFocusTint(pTarih);
    // Focusing the grid makes its only cell active, so typing lands in cell (1,1).
    core::connectAction(pTarih, &Grid::GotFocus, this, [this] { pTarih->SetActiveCell(1, 1); });

    XPButton1 = core::makeButton(p, QStringLiteral("XPButton1"), QStringLiteral("Liste Al"));
    XPButton4 = core::makeButton(p, QStringLiteral("XPButton4"), QStringLiteral("İptal"));

    auto *secim = new QHBoxLayout;
    secim->addWidget(optKendisi[0]);
    secim->addWidget(optKendisi[1]);
    auto *tarih = new QHBoxLayout;
    tarih->addWidget(new QLabel(QStringLiteral("Belge Tarihi"), p));
    tarih->addWidget(pTarih);
    tarih->addStretch();
    auto *dugmeler = new QHBoxLayout;
    dugmeler->addWidget(XPButton1);
    dugmeler->addWidget(XPButton4);
    auto *layout = new QVBoxLayout(p);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setSpacing(4);
    layout->addLayout(secim);
    layout->addWidget(frmYakin);
    layout->addLayout(tarih);
    layout->addLayout(dugmeler);

    // toggled fires for both the button turning off and the one turning on; handling only on ==
    // true runs each click handler once per change of choice.
    for (int i = 0; i < 2; ++i) {
        core::connectAction(optKendisi[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optKendisi_Click(i);
        });
        core::connectAction(xoptYAK[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                xoptYAK_Click(i);
        });
        core::connectAction(xoptCinsiyet[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                xoptCinsiyet_Click(i);
        });
    }
    core::connectAction(XPButton1, &QPushButton::clicked, this, &frm_belgeler::XPButton1_Click);
    core::connectAction(XPButton4, &QPushButton::clicked, this, &frm_belgeler::XPButton4_Click);
}

// Resets the panel before opening it. setChecked emits no toggled signal when the option is
// already checked, so optKendisi_Click is called directly to make sure the relative group is
// cleared and disabled. The sick-visit grid is emptied so no earlier person's row remains.
void frm_belgeler::cmdVizite_Click()
{
    optKendisi[0]->setChecked(true);
    optKendisi_Click(0);
    sprVizite->setMaxRows(0);
    for (QLineEdit *box : txtYakin)
        box->clear();
    panelAc(frmVizite);
}

// Any change of choice empties the five relative boxes. With the relative option chosen, the
// stored record of the selected person is loaded and the group enabled; otherwise the group is
// only disabled.
void frm_belgeler::optKendisi_Click(int index)
{
    Q_UNUSED(index)
    for (QLineEdit *box : txtYakin)
        box->clear();
    if (optKendisi[1]->isChecked()) {
        YakinOku();
        frmYakin->setEnabled(true);
    } else {
        frmYakin->setEnabled(false);
    }
}

// The relative file keeps a record per spouse/child choice (YakinOku passes xoptYAK[0]), so
// switching kinship reloads the boxes, but only while the relative option is on.
void frm_belgeler::xoptYAK_Click(int index)
{
    Q_UNUSED(index)
    if (optKendisi[1]->isChecked())
        YakinOku();
}

// Only reloads for a child. For a spouse, YakinOku itself sets the gender from the record, which
// fires this handler again; the guard stops that from reloading in a loop.
void frm_belgeler::xoptCinsiyet_Click(int index)
{
    Q_UNUSED(index)
    if (optKendisi[1]->isChecked() && xoptYAK[1]->isChecked())
        YakinOku();
}

// Reads the TC number from column 4 of sprPersonel's active row. An active row below 1 counts as
// row 1, and a row past MaxRows gives an empty string; for example, with an empty grid (MaxRows 0)
// row 1 > 0 and nothing is returned.
QString frm_belgeler::seciliTcno() const
{
    // Until a row is chosen the first one is the active one.
    const int row = std::max(sprPersonel->ActiveRow(), 1);
    if (row > sprPersonel->MaxRows())
        return QString();
    return sprPersonel->GetText(4, row).trimmed();
}

// Runs doldur with the open personnel database and the selected TC number, inside core::Trap
// labelled bolum. Nothing is run when no person is selected or the database does not open.
void frm_belgeler::seciliKisiIcin(const QString &bolum,
                                  const std::function<void(platform::db::Database &, const QString &)> &doldur)
{
    core::Trap(bolum, [this, &doldur] {
        const QString tcno = seciliTcno();
        if (tcno.isEmpty())
            return;
        core::ScopedDb db(core::dbPersonel);
        if (db.isOpen())
            doldur(*db, tcno);
    });
}

// Loads the selected person's relative record for the current spouse/child and gender choice into
// the five boxes. For a spouse the stored gender is applied to the options, which fires
// xoptCinsiyet_Click without reloading.
void frm_belgeler::YakinOku()
{
    core::Trap(QStringLiteral("YakinOku"), [this] {
        const YakinKaydi kayit =
            yakinOku(core::viziteYakinDosyasi(), seciliTcno(), xoptYAK[0]->isChecked(), xoptCinsiyet[0]->isChecked());
        for (int i = 0; i < 5; ++i)
            txtYakin[size_t(i)]->setText(kayit.alanlar[size_t(i)]);
        if (xoptYAK[0]->isChecked())
            xoptCinsiyet[kayit.erkek ? 0 : 1]->setChecked(true);
    });
}

// The reverse of YakinOku: stores the five boxes and the gender under the selected person and the
// spouse/child choice.
void frm_belgeler::YakinYaz()
{
    core::Trap(QStringLiteral("YakinYaz"), [this] {
        YakinKaydi kayit;
        for (int i = 0; i < 5; ++i)
            kayit.alanlar[size_t(i)] = txtYakin[size_t(i)]->text();
        kayit.erkek = xoptCinsiyet[0]->isChecked();
        yakinYaz(core::viziteYakinDosyasi(), seciliTcno(), xoptYAK[0]->isChecked(), kayit);
    });
}

// Empties sprVizite first, so a person with no record leaves zero rows, which XPButton1_Click
// reads as not found. Row 1 takes the person's values column by column except column 11, which is
// then set to the leave total from hizmetAylari; sprPuantaj gets one row per service month counted
// against the document date.
void frm_belgeler::ViziteDoldur()
{
    sprVizite->setMaxRows(0);
    seciliKisiIcin(QStringLiteral("Vizite doldur"), [this](platform::db::Database &db, const QString &tcno) {
        const std::optional<QStringList> kisi = viziteKisisi(db, tcno);
        if (!kisi)
            return;
        sprVizite->setMaxRows(1);
        for (int c = 1; c <= kisi->size(); ++c)
            if (c != 11)
                core::SetSprTxt(sprVizite, 1, c, kisi->at(c - 1));
        sprPuantaj->setMaxRows(0);
        const HizmetAylari aylar = hizmetAylari(db, tcno, viziteBelgeTarihi(core::GetSprTxt(pTarih, 1, 1)));
        for (const QStringList &ay : aylar.aylar) {
            // Appends a row by growing MaxRows by one, then fills it.
            const int row = sprPuantaj->MaxRows() + 1;
            sprPuantaj->setMaxRows(row);
            for (int c = 1; c <= ay.size(); ++c)
                core::SetSprTxt(sprPuantaj, row, c, ay[c - 1]);
        }
        core::SetSprTxt(sprVizite, 1, 11, core::CStr(aylar.izin));
    });
}

// Refills the grids and shows an error if no person was found. Otherwise it gathers the grids,
// date, relative boxes and options into one ViziteGirdisi and opens the own-visit or
// relative-visit report; for a relative the boxes are saved to the relative file first. Each
// report is made on first use with this as parent and reused later with new input. The panel
// closes in every case.
void frm_belgeler::XPButton1_Click()
{
    ViziteDoldur();
    if (sprVizite->MaxRows() <= 0) {
        ui::MsgBox(QStringLiteral("Kayıtlı personel bulunamadı."), ui::vbCritical | ui::vbOKOnly, QStringLiteral("Dikkat"));
    } else {
        // The empty braces are the yakin array, filled from the boxes in the loop below.
        ViziteGirdisi girdi{isTablosuSatiri(sprVizite, 1), isTablosuSatirlari(sprPuantaj), core::GetSprTxt(pTarih, 1, 1),
                            {}, xoptYAK[0]->isChecked(), xoptCinsiyet[0]->isChecked()};
        for (int i = 0; i < 5; ++i)
            girdi.yakin[size_t(i)] = txtYakin[size_t(i)]->text();
        if (optKendisi[0]->isChecked()) {
            if (!m_vizite)
                m_vizite = new ar_vizitePersonel(this);
            m_vizite->girdi = girdi;
            core::Trap(QStringLiteral("XPButton1_Click"), [this] { m_vizite->ShowModal(); });
        } else {
            YakinYaz();
            if (!m_yakinVizite)
                m_yakinVizite = new ar_vizitePersonel2(this);
            m_yakinVizite->girdi = girdi;
            core::Trap(QStringLiteral("XPButton1_Click"), [this] { m_yakinVizite->ShowModal(); });
        }
    }
    XPButton4_Click();
}

void frm_belgeler::XPButton4_Click() { panelKapat(frmVizite); }

} // namespace sgk_documents

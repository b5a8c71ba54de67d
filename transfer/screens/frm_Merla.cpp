#include "transfer/screens/frm_Merla.h"

#include "transfer/model/merla.h"

#include "core/model/database.h"
#include "core/model/institutions.h"
#include "core/ui/actions.h"
#include "core/ui/error_box.h"
#include "core/ui/keyboard.h"
#include "core/ui/screen_parts.h"

#include "platform/fs/files.h"
#include "platform/grid/grid.h"
#include "platform/ui/messages.h"
#include "platform/ui/units.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace transfer {

namespace ui = platform::ui;
namespace fs = platform::fs;
using platform::grid::Grid;

// Dialog for matching payroll items (column 1) to accounts (column 2) and their orders (column 3).
// It deletes itself when closed, so it must be made with new.
frm_Merla::frm_Merla(QWidget *owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frm_Merla"));
    setWindowTitle(QStringLiteral("Merla Entegrasyon Kodları"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    ui::setBackColor(this, 0x808080);
    SPR1 = new Grid(0, 3, this);
    SPR1->setObjectName(QStringLiteral("SPR1"));
    for (int c = 1; c <= 3; ++c)
        SPR1->setChoiceColumn(c, QString());
    SPR1->setColWidth(1, ui::twips(2600));
    SPR1->setColWidth(2, ui::twips(4200));
    SPR1->setColWidth(3, ui::twips(1200));
    btnEkle = core::makeButton(this, QStringLiteral("btnEkle"), QStringLiteral("Satır Ekle"));
    btnSil = core::makeButton(this, QStringLiteral("btnSil"), QStringLiteral("Satır Sil"));
    XPButton2 = core::makeButton(this, QStringLiteral("XPButton2"), QStringLiteral("Çıkış"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnEkle);
    buttons->addWidget(btnSil);
    buttons->addStretch();
    buttons->addWidget(XPButton2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SPR1, 1);
    layout->addLayout(buttons);
    resize(ui::twips(9000), ui::twips(5400));

    core::connectAction(btnEkle, &QPushButton::clicked, this, &frm_Merla::btnEkle_Click);
    core::connectAction(btnSil, &QPushButton::clicked, this, &frm_Merla::btnSil_Click);
    core::connectAction(XPButton2, &QPushButton::clicked, this, &frm_Merla::XPButton2_Click);
    core::connectAction(SPR1, &Grid::Change, this, &frm_Merla::SPR1_Change);
}

void frm_Merla::showEvent(QShowEvent *event)
{
    core::RunAction(this, [&] {
        if (!m_loaded)
            Form_Load();
        QDialog::showEvent(event);
    });
}

void frm_Merla::Form_Load()
{
    m_loaded = true;
    const QString folder = core::ReadMerlaYol();
    core::CenterForm(this);
    // Clearing first and then setting one row leaves a single empty row, even when the checks
    // below fail.
    SPR1->setMaxRows(0);
    SPR1->setMaxRows(1);
    SPR1->SetActiveCell(1, 1);
    if (!fs::isDir(folder)) {
        ui::MsgBox(folder + QStringLiteral(" klasörü bulunamadı"), ui::vbCritical | ui::vbOKOnly, QStringLiteral("DİKKAT"));
        return;
    }
    // The account file depends on the folder, the chosen institution and the current year.
    const QString path = merlaHesapDosyasi(folder, core::data().MerlaKurum, fs::today().year());
    if (!fs::isFile(path)) {
        ui::MsgBox(path + QStringLiteral(" dosyası bulunamadı"), ui::vbCritical | ui::vbOKOnly, QStringLiteral("DİKKAT"));
        return;
    }
    LoadMerlaAccounts(path);
}

void frm_Merla::LoadMerlaAccounts(const QString &path)
{
    core::Trap(QStringLiteral("LoadMerlaAccounts"), [&] {
        MerlaHesaplari hesaplar;
        {
            // The file handle lives only inside the braces, so it is gone before the grid is
            // filled.
            const auto file = platform::db::openSiblingFile(fs::resolve(path));
            hesaplar = merlaHesaplari(*file);
        }
        // Each item is followed by a tab, the trailing one included: for example {"a","b"} gives
        // "a\tb\t".
        auto tabEnded = [](const QStringList &items) {
            QString text;
            for (const QString &item : items)
                text += item + QLatin1Char('\t');
            return text;
        };
        // Without accounts, columns 2 and 3 keep their empty lists; column 1 is filled either way.
        if (!hesaplar.hesaplar.isEmpty()) {
            SPR1->setChoiceColumn(2, tabEnded(hesaplar.hesaplar));
            SPR1->setChoiceColumn(3, tabEnded(hesaplar.siralar));
        }
        SPR1->setChoiceColumn(1, tabEnded(merlaBordroKalemleri()));
    });
}

void frm_Merla::SPR1_Change(int col, int row)
{
    if (col != 2)
        return;
    // Picking an account puts the order at the same index into column 3: with accounts {A,B} and
    // orders {1,2}, choosing B gives 2, and a text not in the list clears the cell.
    const int i = SPR1->choiceItems(2).indexOf(SPR1->GetText(2, row));
    SPR1->SetText(3, row, i >= 0 ? SPR1->choiceItems(3).value(i) : QString());
}

void frm_Merla::btnEkle_Click()
{
    const int row = SPR1->MaxRows() + 1;
    SPR1->setMaxRows(row);
    SPR1->SetActiveCell(1, row);
    SPR1->ShowCell(1, row);
}

void frm_Merla::btnSil_Click()
{
    // The grid always has a row; without an active cell the first is meant.
    const int row = qMax(1, SPR1->ActiveRow());
    // The question shows the row number the user will lose.
    if (ui::MsgBox(QString::number(row) + QStringLiteral(" satırındaki bilgiyi silmek istiyor musunuz ?"),
                   ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, QStringLiteral("DİKKAT"))
        != ui::vbYes)
        return;
    SPR1->DeleteRows(row, 1);
    // The count goes down only while more than one row is left, so the grid never drops below one
    // row.
    if (SPR1->MaxRows() > 1)
        SPR1->setMaxRows(SPR1->MaxRows() - 1);
}

void frm_Merla::XPButton2_Click() { close(); }

void MerlaEntegrasyonu(QWidget *belgeler)
{
    // The dialog frees itself when closed, so nothing here keeps or deletes it.
    auto *screen = new frm_Merla(belgeler);
    ui::runModal(screen);
}

} // namespace transfer

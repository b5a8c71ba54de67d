/*
 * Sets up the link to the bookkeeping program. Its folder and three cost-line flags are kept in
 * Kurum.ini's TOVRA section, and the firms read from its firm file fill a grid where each firm can
 * be ticked. Choosing a folder lists the firms, all of them ticked. Double-clicks and the
 * Seç/İptal button change the ticks, and saving the settings enables the take-over buttons. The
 * take-over creates an institution for each ticked firm with a usable name, builds its data and
 * writes the firm and its staff into it. An institution whose take-over failed is removed again.
 */
#include "transfer/screens/frm_parametreler_tovra.h"

#include "transfer/model/tovra_firms.h"

#include "core/base/numbers.h"
#include "core/model/database.h"
#include "core/model/ini_store.h"
#include "core/model/institutions.h"
#include "core/ui/actions.h"
#include "core/ui/data_access.h"
#include "core/ui/error_box.h"
#include "core/ui/screen_parts.h"
#include "core/ui/sibling_db.h"

#include "platform/error.h"
#include "platform/fs/files.h"
#include "platform/grid/grid.h"
#include "platform/ui/messages.h"
#include "platform/widgets/busy_cursor.h"
#include "platform/widgets/folder_list.h"
#include "platform/widgets/character_limit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace transfer {

namespace ui = platform::ui;
namespace fs = platform::fs;
using platform::grid::Grid;
using platform::widgets::FolderList;

namespace {

const QString kTovra = QStringLiteral("TOVRA");
// Column 11 holds the tick as "1" or "0"; columns 1 to 6 carry the firm fields and columns 7 to 10
// are hidden.
constexpr int kTickCol = 11;

QString iniOku(const QString &key)
{
    // Reads one key from the TOVRA section of Kurum.ini; "OKU" selects reading in the shared
    // read/write call.
    return core::IniOkuYaz(QStringLiteral("OKU"), core::KurumIniPath(), kTovra, key);
}

QCheckBox *makeCheck(QWidget *parent, const QString &name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

// Removes what a failed take-over made of the institution.
void undoKurum(int n)
{
    // An n of 0 or less means no institution was created, so there is nothing to remove.
    if (n <= 0)
        return;
    // A failure while clearing the KURUMLAR entry is ignored, so the folder is still removed.
    try {
        core::IniOkuYaz(QStringLiteral("YAZ"), core::KurumIniPath(), QStringLiteral("KURUMLAR"), QString::number(n),
                        QString());
    } catch (...) {
    }
    const QString folder = fs::findExisting(core::kurumFolder(n));
    if (!folder.isEmpty())
        QDir(folder).removeRecursively();
}

} // namespace

frm_parametreler_tovra::frm_parametreler_tovra(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_parametreler_tovra"));
    Dir1 = new FolderList(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Drive1 = platform::widgets::makeDriveBox(this, QStringLiteral("Drive1"), Dir1);
    setTabOrder(Drive1, Dir1);
    txtTovraYol = new QLineEdit(this);
    txtTovraYol->setObjectName(QStringLiteral("txtTovraYol"));
    txtTovraYol->setEnabled(false);
    platform::widgets::limitCharacters(txtTovraYol, 140);
    Check1 = makeCheck(this, QStringLiteral("Check1"), QStringLiteral("BRÜT ÜCRET"));
    Check2 = makeCheck(this, QStringLiteral("Check2"), QStringLiteral("SGK İŞVEREN PAYI"));
    Check3 = makeCheck(this, QStringLiteral("Check3"), QStringLiteral("İŞSİZLİK İŞVEREN PAYI"));
    btnKaydet = core::makeButton(this, QStringLiteral("btnKaydet"), QStringLiteral("Kaydet"));
    // Zero rows and kTickCol columns. The tick column is locked, and its ticks are changed in code
    // by a double-click and by XPButton2.
    sprFirma = new Grid(0, kTickCol, this);
    sprFirma->setObjectName(QStringLiteral("sprFirma"));
    sprFirma->setCheckBoxColumn(kTickCol);
    sprFirma->setColLocked(kTickCol, true);
    const QStringList headings{"FIRMA_KOD", "FIRMA_AD", "FIRMA_CDY", "FIRMA_VNO", "FIRMA_SIRA", "FIRMA_FAAL"};
    for (int c = 1; c <= headings.size(); ++c) {
        sprFirma->SetText(c, 0, headings[c - 1]);
        sprFirma->setColLocked(c, true);
    }
    for (int c = 7; c < kTickCol; ++c)
        sprFirma->setColHidden(c, true);
    XPButton1 = core::makeButton(this, QStringLiteral("XPButton1"), QStringLiteral("Firmaları Aktar"));
    XPButton2 = core::makeButton(this, QStringLiteral("XPButton2"), QStringLiteral("İptal"));
    // The take-over buttons stay off until Form_Load finds a stored folder or btnKaydet_Click
    // saves one.
    XPButton1->setEnabled(false);
    XPButton2->setEnabled(false);

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("1 - KORVAN TOVRA PROGRAMINI SEÇİN"), this), 0, 0);
    layout->addWidget(Drive1, 1, 0);
    layout->addWidget(Dir1, 2, 0, 3, 1);
    layout->addWidget(txtTovraYol, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("2 - GİDER BELGESİ OLARAK AKTARILACAKLARI SEÇİN"), this), 2, 1);
    auto *checks = new QHBoxLayout;
    checks->addWidget(Check1);
    checks->addWidget(Check2);
    checks->addWidget(Check3);
    checks->addStretch();
    checks->addWidget(btnKaydet);
    layout->addLayout(checks, 3, 1);
    auto *firms = new QVBoxLayout;
    firms->addWidget(new QLabel(QStringLiteral("3 - FİRMALARDAKİ ÇALIŞANLARI AKTARIN"), this));
    firms->addWidget(sprFirma, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(XPButton1);
    buttons->addWidget(XPButton2);
    firms->addLayout(buttons);
    layout->addLayout(firms, 4, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(4, 1);

    core::connectAction(Dir1, &FolderList::Change, this, &frm_parametreler_tovra::Dir1_Change);
    core::connectAction(btnKaydet, &QPushButton::clicked, this, &frm_parametreler_tovra::btnKaydet_Click);
    core::connectAction(XPButton1, &QPushButton::clicked, this, &frm_parametreler_tovra::XPButton1_Click);
    core::connectAction(XPButton2, &QPushButton::clicked, this, &frm_parametreler_tovra::XPButton2_Click);
    core::connectAction(sprFirma, &Grid::DblClick, this, &frm_parametreler_tovra::sprFirma_DblClick);
}

void frm_parametreler_tovra::Form_Load()
{
    core::RunAction(this, [&] {
        sprFirma->setMaxRows(0);
        QString yol;
        // Without Kurum.ini the folder and flags are not read, and the check boxes keep their
        // current state.
        if (core::KurumIniExists()) {
            yol = core::ReadTovraYol();
            // Any stored value that core::Val reads as non-zero ticks the box.
            Check1->setChecked(core::Val(iniOku(QStringLiteral("BUC"))) != 0);
            Check2->setChecked(core::Val(iniOku(QStringLiteral("SIP"))) != 0);
            Check3->setChecked(core::Val(iniOku(QStringLiteral("IIP"))) != 0);
        }
        QString folder = core::appDirPath();
        if (!yol.trimmed().isEmpty()) {
            // A stored folder enables the take-over even when that folder no longer exists.
            XPButton1->setEnabled(true);
            XPButton2->setEnabled(true);
            // A stored folder that is gone leaves the program folder chosen.
            if (fs::isDir(yol.trimmed()))
                folder = fs::resolve(yol.trimmed());
        }
        platform::widgets::selectDrive(Drive1, folder);
        Dir1->setPath(folder);
    });
}

void frm_parametreler_tovra::Dir1_Change(const QString &folder)
{
    txtTovraYol->setText(folder);
    ListTovraFirms();
}

void frm_parametreler_tovra::ListTovraFirms()
{
    sprFirma->setMaxRows(0);
    // A folder without the firm file leaves the grid empty.
    const QString path = firbilPath(txtTovraYol->text());
    if (!fs::isFile(path))
        return;
    core::Trap(QStringLiteral("FIRBIL OKU"), [&] {
        struct Close {
            // Runs closeAdoBaglanti on every way out of the lambda, including a failed open and a
            // thrown error.
            ~Close() { core::closeAdoBaglanti(); }
        } close;
        if (!core::MdbDb_ac(path))
            return;
        for (const TovraFirma &f : tovraFirmalari(*core::AdoBaglanti())) {
            const int row = sprFirma->MaxRows() + 1;
            sprFirma->setMaxRows(row);
            const QStringList values{f.kod, f.ad, f.cdy, f.vno, f.sira, f.faal};
            for (int c = 1; c <= values.size(); ++c)
                sprFirma->SetText(c, row, values[c - 1]);
            // Every listed firm starts ticked, which matches XPButton2's starting caption İptal.
            sprFirma->SetText(kTickCol, row, QStringLiteral("1"));
        }
    });
}

void frm_parametreler_tovra::btnKaydet_Click()
{
    const QString yol = txtTovraYol->text();
    // An invalid folder or a missing Kurum.ini ends the click silently.
    if (!core::IsTovraYol(yol) || !core::KurumIniExists())
        return;
    core::Trap(QStringLiteral("btnKaydet"), [&] {
        const auto bayrak = [](const QCheckBox *box) { return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); };
        core::IniYaz(core::KurumIniPath(), kTovra,
                     {{QStringLiteral("YOL"), yol},
                      {QStringLiteral("BUC"), bayrak(Check1)},
                      {QStringLiteral("SIP"), bayrak(Check2)},
                      {QStringLiteral("IIP"), bayrak(Check3)}});
        // Reached only after IniYaz returns, so a failed write leaves the take-over buttons as
        // they were.
        XPButton1->setEnabled(true);
        XPButton2->setEnabled(true);
    });
}

void frm_parametreler_tovra::sprFirma_DblClick(int col, int row)
{
    Q_UNUSED(col)
    if (row < 1 || row > sprFirma->MaxRows())
        return;
    // Any text other than "1", including an empty cell, becomes "1".
    sprFirma->SetText(kTickCol, row, sprFirma->GetText(kTickCol, row) == QLatin1String("1") ? "0" : "1");
}

void frm_parametreler_tovra::XPButton2_Click()
{
    if (sprFirma->MaxRows() == 0)
        return;
    // The caption Seç ticks every row and turns into İptal, and İptal unticks every row and turns
    // into Seç. An empty grid changes neither the ticks nor the caption.
    const bool choose = XPButton2->text() == QStringLiteral("Seç");
    for (int row = 1; row <= sprFirma->MaxRows(); ++row)
        sprFirma->SetText(kTickCol, row, choose ? "1" : "0");
    XPButton2->setText(choose ? QStringLiteral("İptal") : QStringLiteral("Seç"));
}

void frm_parametreler_tovra::XPButton1_Click()
{
    const int rows = sprFirma->MaxRows();
    if (rows == 0)
        return;
    if (ui::MsgBox(QStringLiteral("Basit Usul Programındaki Firma Listesi Personel programına aktarılacaktır.\r\n"
                                  "İşleme devam etmek istiyor musunuz ?"),
                   ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, QStringLiteral("KORVAN VURIDAVURU"))
        != ui::vbYes)
        return;
    int count = 0;
    QStringList refused;
    for (int row = 1; row <= rows; ++row) {
        if (sprFirma->GetText(kTickCol, row) != QLatin1String("1"))
            continue;
        const QString ad = sprFirma->GetText(2, row);
        // Names that cannot serve as institution names are skipped and listed together at the end.
        if (!core::IsValidKurumAdi(ad)) {
            refused << ad.trimmed();
            continue;
        }
        int n = 0;
        try {
            platform::widgets::BusyCursor busy;
            // n stays 0 if this call throws, so undoKurum then removes nothing. An n of 0 or less
            // skips the firm without counting it.
            n = core::KurumEkleYoksa(ad);
            if (n <= 0)
                continue;
            core::DataKontrolEt(QStringLiteral("H"), n);
            // The data must exist after the check; otherwise the error below sends the firm
            // through the undo path.
            if (core::kurumDataState(n) != core::KurumDataState::Present)
                throw platform::Error(core::ErrDataNotCreated, QStringLiteral("Data yaratmada sorunla karşılaşıldı."));
            core::Database db = core::openKurumDatabase(n, core::KurumAcilisi::Yazma);
            // Column 4 (FIRMA_VNO) goes in with the name, and column 5 (FIRMA_SIRA) picks the
            // firm's staff file in the chosen program folder.
            tovraFirmaYaz(db, ad, sprFirma->GetText(4, row),
                          iscibilOku(iscibilPath(txtTovraYol->text(), sprFirma->GetText(5, row))));
            db.close();
            // A firm is counted only after its database has been written and closed.
            ++count;
        } catch (const platform::Error &e) {
            core::ReportCurrentError(QStringLiteral("Firmaları Aktar"));
            undoKurum(n);
            // A disk without room for this firm has none for the next.
            if (e.number() == platform::ErrDiskFull)
                break;
        } catch (...) {
            // Any other error is reported and undone as well, but the loop goes on to the next
            // ticked firm.
            core::ReportCurrentError(QStringLiteral("Firmaları Aktar"));
            undoKurum(n);
        }
    }
    if (!refused.isEmpty())
        ui::MsgBox(QStringLiteral("Bu firma adları kurum adı olarak kullanılamadığından aktarılmadı:\r\n")
                       + refused.join(QStringLiteral("\r\n")),
                   ui::vbExclamation | ui::vbOKOnly, QStringLiteral("KORVAN VURIDAVURU"));
    // The count message appears only when at least one firm was taken over.
    if (count >= 1)
        ui::MsgBox(QString::number(count) + QStringLiteral(" adet Firma dosyası açıldı."),
                   ui::vbInformation | ui::vbOKOnly, QStringLiteral("Korvan Vuridavuru"));
}

} // namespace transfer

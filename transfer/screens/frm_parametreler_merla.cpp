/*
 * Lets the user pick the tradesmen program's folder and one of its firms, and saves both to
 * Kurum.ini's MERLA section. Each folder change refills the firm box from the file firtanPath
 * finds in that folder, with a prompt entry first. If the firm stored in Kurum.ini is listed, it
 * is selected again. Saving checks both values first and writes nothing when Kurum.ini is absent.
 */
#include "transfer/screens/frm_parametreler_merla.h"

#include "transfer/model/merla.h"

#include "core/model/database.h"
#include "core/model/ini_store.h"
#include "core/model/institutions.h"
#include "core/ui/actions.h"
#include "core/ui/error_box.h"
#include "core/ui/screen_parts.h"

#include "platform/fs/files.h"
#include "platform/ui/messages.h"
#include "platform/widgets/folder_list.h"
#include "platform/widgets/character_limit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace transfer {

namespace fs = platform::fs;
using platform::widgets::FolderList;

namespace {
const QString kMerla = QStringLiteral("MERLA");
// Always the first combo entry, so a count below 2 means no firm was read.
const QString kPrompt = QString::fromUtf16(core::kMerlaKurumSecilmedi);
} // namespace

frm_parametreler_merla::frm_parametreler_merla(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_parametreler_merla"));
    Dir2 = new FolderList(this);
    Dir2->setObjectName(QStringLiteral("Dir2"));
    Drive2 = platform::widgets::makeDriveBox(this, QStringLiteral("Drive2"), Dir2);
    setTabOrder(Drive2, Dir2);
    txtMerlaYol = new QLineEdit(this);
    txtMerlaYol->setObjectName(QStringLiteral("txtMerlaYol"));
    txtMerlaYol->setEnabled(false);
    platform::widgets::limitCharacters(txtMerlaYol, 140);
    cmbKurumlar = new QComboBox(this);
    cmbKurumlar->setObjectName(QStringLiteral("cmbKurumlar"));
    cmbKurumlar->setEditable(false);
    btnMerlaKaydet = core::makeButton(this, QStringLiteral("btnMerlaKaydet"), QStringLiteral("Kaydet"));

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Korvan Merla Programı"), this), 0, 0);
    layout->addWidget(Drive2, 1, 0);
    layout->addWidget(Dir2, 2, 0, 3, 1);
    layout->addWidget(txtMerlaYol, 1, 1);
    layout->addWidget(cmbKurumlar, 2, 1);
    layout->addWidget(btnMerlaKaydet, 3, 1, Qt::AlignRight | Qt::AlignTop);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(4, 1);

    core::connectAction(Dir2, &FolderList::Change, this, &frm_parametreler_merla::Dir2_Change);
    core::connectAction(btnMerlaKaydet, &QPushButton::clicked, this, &frm_parametreler_merla::btnMerlaKaydet_Click);
}

void frm_parametreler_merla::Form_Load()
{
    core::RunAction(this, [&] {
        const QString yol = core::ReadMerlaYol().trimmed();
        // A stored folder that is gone leaves the program folder chosen.
        const QString folder = !yol.isEmpty() && fs::isDir(yol) ? fs::resolve(yol) : core::appDirPath();
        platform::widgets::selectDrive(Drive2, folder);
        Dir2->setPath(folder);
    });
}

void frm_parametreler_merla::Dir2_Change(const QString &folder)
{
    txtMerlaYol->setText(folder);
    // The box is rebuilt on every folder change, so firms from an earlier folder never remain.
    cmbKurumlar->clear();
    cmbKurumlar->addItem(kPrompt);
    cmbKurumlar->setCurrentIndex(0);
    const QString path = firtanPath(folder);
    if (fs::isFile(path))
        MerlaComboDoldur(path);
    // With only the prompt in the box there is nothing to match against the stored firm.
    if (cmbKurumlar->count() < 2)
        return;
    // Any failure while reading Kurum.ini is swallowed and leaves the prompt selected. The match
    // must be on the exact text, so a stored name that differs in any character is not selected.
    try {
        const core::KurumIni ini = core::KurumIniOku();
        if (!ini.dosyaVar)
            return;
        const int i = cmbKurumlar->findText(ini.merlaKurum, Qt::MatchExactly);
        if (i >= 0)
            cmbKurumlar->setCurrentIndex(i);
    } catch (...) {
    }
}

void frm_parametreler_merla::MerlaComboDoldur(const QString &path)
{
    core::Trap(QStringLiteral("MerlaComboDoldur"), [&] {
        // Trap catches any error from opening or reading the file. The names are added in one
        // call, so a failure adds none and the box keeps only the prompt.
        const auto firtan = platform::db::openSiblingFile(fs::resolve(path));
        cmbKurumlar->addItems(merlaFirmalari(*firtan));
    });
}

void frm_parametreler_merla::btnMerlaKaydet_Click()
{
    // Without Kurum.ini the click does nothing and shows no message.
    if (!core::KurumIniExists())
        return;
    const QString yol = txtMerlaYol->text(), kurum = cmbKurumlar->currentText();
    // Nothing is kept that Kurum.ini's reader would pass over.
    if (!core::IsMerlaYol(yol) || !core::IsMerlaKurum(kurum)) {
        platform::ui::MsgBox(QStringLiteral("Seçilen klasör ve firma Kurum.ini dosyasına kaydedilemez:\r\n") + yol + QStringLiteral("\r\n") + kurum,
                             platform::ui::vbExclamation | platform::ui::vbOKOnly, QStringLiteral("DİKKAT"));
        return;
    }
    core::Trap(QStringLiteral("btnMerlaKaydet"), [&] {
        // YOL and KURUM are written together under MERLA in one call.
        core::IniYaz(core::KurumIniPath(), kMerla, {{QStringLiteral("YOL"), yol}, {QStringLiteral("KURUM"), kurum}});
    });
}

} // namespace transfer

/*
 * Lists the *.FIR firm files of the chosen folder, and on "Data Çevir" gathers their DOS files
 * into a work folder (FirmaOku), then imports them (DataAKTAR). DataAKTAR builds a plan, opens the
 * institutions and then goes through the work files in the passes of kGecisler, showing rejected,
 * unopened and skipped records in "DİKKAT" boxes. While m_running is set, both buttons do nothing.
 * A run that finishes without a failure closes the screen.
 */
#include "transfer/screens/frm_Aktar.h"

#include "transfer/model/dos_import.h"

#include "core/model/database.h"
#include "core/ui/actions.h"
#include "core/ui/child_forms.h"
#include "core/ui/error_box.h"
#include "platform/error.h"
#include "platform/grid/grid.h"
#include "platform/ui/messages.h"
#include "platform/ui/units.h"
#include "platform/widgets/builders.h"
#include "platform/widgets/busy_cursor.h"
#include "platform/widgets/folder_list.h"
#include "platform/widgets/progress.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace transfer {

namespace ui = platform::ui;
using platform::widgets::FileList;
using platform::widgets::FolderList;

namespace {

// One import pass: which file kind it takes, the section name its per-file failures are trapped
// under, and the text put after the institution number.
struct Gecis {
    DosTur tur;
    const char *okuyucu; // the reader's name: the section of its error box
    const char *etiket;  // Label1 after a file of the pass
};

// The order of the rows is the order of the passes: firms, then registers, then timesheets.
const Gecis kGecisler[] = {
    {DosTur::Firma, "FirmatxtAcKaydet", ". Kurum ==> Firma"},
    {DosTur::Sicil, "siciltxtAcKaydet", ". Kurum ==> Sicil"},
    {DosTur::Puantaj, "PuantajtxtAcKaydet", ". Kurum ==> Puantaj"},
};

} // namespace

frm_Aktar::frm_Aktar(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::Tool)
{
    setObjectName(QStringLiteral("frm_Aktar"));
    setWindowTitle(QStringLiteral("DOS Datası Aktar"));
    ui::setBackColor(this, 0x00CFB48D);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAutoFillBackground(true);
    QPalette back = Image1->palette();
    back.setColor(QPalette::Window, ui::vbColor(0x00E0CDB4));
    Image1->setPalette(back);

    auto *baslik = new QLabel(QStringLiteral("DOS Datası Aktar"), this);
    baslik->setObjectName(QStringLiteral("lblBaslik"));
    QFont kalin = baslik->font();
    kalin.setBold(true);
    baslik->setFont(kalin);

    Dir1 = new FolderList(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    // The drive box is tied to Dir1, so choosing a drive moves the folder list.
    Drive1 = platform::widgets::makeDriveBox(this, QStringLiteral("Drive1"), Dir1);
    setTabOrder(Drive1, Dir1);
    // Every listed *.FIR file is taken by FirmaOku, so selection is turned off.
    File1 = new FileList(QStringLiteral("*.FIR"), this);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setSelectionMode(QAbstractItemView::NoSelection);
    // Hidden; FirmaOku points it at the work folder, and DataAKTAR reads its names.
    File2 = new FileList(QStringLiteral("*.*XT"), this);
    File2->setObjectName(QStringLiteral("File2"));
    File2->hide();
    // Hidden one-column grid used as the work list; rows are numbered from 1.
    Spr = new platform::grid::Grid(0, 1, this);
    Spr->setObjectName(QStringLiteral("Spr"));
    Spr->hide();

    PbarX = new QProgressBar(this);
    PbarX->setObjectName(QStringLiteral("PbarX"));
    PbarX->setRange(0, 100);
    PbarX->setValue(0);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // ilerle only stores m_ilerleme and asks for an update; this callback is what writes the value
    // into PbarX.
    m_ilerlemeCizimi = std::make_unique<platform::widgets::PacedProgress>(
        QList<QWidget *>{PbarX, Label1}, [this] { PbarX->setValue(int(m_ilerleme)); });
    XPButton1 = platform::widgets::makeButton(this, QStringLiteral("XPButton1"), QStringLiteral("Data Çevir"));
    XPButton2 = platform::widgets::makeButton(this, QStringLiteral("XPButton2"), QStringLiteral("İptal Et"));

    auto *grid = new QGridLayout;
    grid->addWidget(Drive1, 0, 0);
    grid->addWidget(Dir1, 1, 0);
    grid->addWidget(File1, 0, 1, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(XPButton1);
    buttons->addWidget(XPButton2);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(8, 8, 8, 8);
    page->addWidget(baslik);
    page->addLayout(grid, 1);
    page->addWidget(Label1);
    page->addWidget(PbarX);
    page->addLayout(buttons);
    // Image1 lies behind every other widget as a backdrop; resizeEvent stretches it over the whole
    // form.
    Image1->lower();
    resize(ui::twips(7800), ui::twips(5400));

    core::connectAction(Dir1, &FolderList::Change, this, &frm_Aktar::Dir1_Change);
    core::connectAction(XPButton1, &QPushButton::clicked, this, &frm_Aktar::XPButton1_Click);
    core::connectAction(XPButton2, &QPushButton::clicked, this, &frm_Aktar::XPButton2_Click);
}

frm_Aktar::~frm_Aktar() = default;

void frm_Aktar::showEvent(QShowEvent *event)
{
    core::RunAction(this, [&] {
        // Form_Load runs only on the first show.
        if (!m_loaded)
            Form_Load();
        QWidget::showEvent(event);
    });
}

void frm_Aktar::resizeEvent(QResizeEvent *event)
{
    core::RunAction(this, [this] { Image1->setGeometry(rect()); });
    QWidget::resizeEvent(event);
}

void frm_Aktar::Form_Load()
{
    m_loaded = true;
    PbarX->hide();
    Label1->clear();
    const QString appDir = core::appDirPath();
    platform::widgets::selectDrive(Drive1, appDir);
    Dir1->setPath(appDir);
}

void frm_Aktar::Dir1_Change(const QString &path) { File1->setPath(path); }

void frm_Aktar::XPButton1_Click()
{
    // Ignored during a run or when the folder has no firm files.
    if (m_running || File1->count() == 0)
        return;
    const int answer = ui::MsgBox(QString::number(File1->count())
                                      + QStringLiteral(" adet FİRMA bulundu.\r\nDOS dataları çevrilecektir. "
                                                       "İşleme devam etmek istiyor musunuz ?"),
                                  ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, QStringLiteral("DİKKAT"));
    if (answer != ui::vbYes)
        return;
    // Lets pending events run after the question box closes, before the bar is shown and the work
    // starts.
    QCoreApplication::processEvents();
    PbarX->setRange(0, 100);
    PbarX->setValue(0);
    PbarX->show();
    PbarX->raise();
    FirmaOku();
}

void frm_Aktar::XPButton2_Click()
{
    // Closing is refused while an import runs; DataAKTAR clears m_running before calling this at
    // its end.
    if (m_running)
        return;
    core::CloseChildForm();
    close();
}

void frm_Aktar::FirmaOku()
{
    QString yok; // nothing to import: told in the clerk's words
    const bool ok = core::Trap(QStringLiteral("FirmaOku"), [&] {
        platform::widgets::BusyCursor busy;
        QStringList firmalar;
        for (int i = 0; i < File1->count(); ++i)
            firmalar << File1->item(i)->text();
        const QString isKlasoru = dosIsKlasoru();
        try {
            // Copies the firm exports from Dir1's folder into the work folder. DosDosyasiYok is
            // caught inside the trap, so a missing file is told as "nothing to import", not as a
            // failure.
            dosDosyalariniTopla(firmalar, Dir1->path(), isKlasoru);
        } catch (const DosDosyasiYok &e) {
            yok = e.description();
            return;
        }
        // DataAKTAR reads its work list from File2, so this must come before it.
        File2->setPath(isKlasoru);
    });
    // yok is checked before ok, because the early return leaves the trap without a failure.
    if (!yok.isEmpty()) {
        aktarilacakDosyaYok(yok);
        return;
    }
    if (ok)
        DataAKTAR();
}

void frm_Aktar::aktarilacakDosyaYok(const QString &metin)
{
    PbarX->setValue(0);
    PbarX->hide();
    ui::MsgBox(metin, ui::vbOKOnly | ui::vbExclamation, QStringLiteral("DİKKAT"));
}

void frm_Aktar::ilerle(double adim)
{
    // The value wraps instead of stopping at 100: for example 90 plus a step of 25 gives 115, so
    // it restarts at 25.
    m_ilerleme = m_ilerleme + adim <= 100 ? m_ilerleme + adim : adim;
    m_ilerlemeCizimi->update();
}

void frm_Aktar::yenile()
{
    m_ilerlemeCizimi->finish();
    repaint();
}

void frm_Aktar::DataAKTAR()
{
    m_running = true;
    // Starts from the bar's current value, which XPButton1_Click sets to 0.
    m_ilerleme = PbarX->value();
    m_ilerlemeCizimi->restart();
    QString atlanan; // the records the run skipped, told at its end
    QString yok;     // the work folder holds nothing to import
    const bool ok = core::Trap(QStringLiteral("DataAKTAR"), [&] {
        // Setting the row count to 0 first empties any work list left from an earlier run.
        Spr->setMaxRows(0);
        QStringList adlar;
        for (int i = 0; i < File2->count(); ++i)
            adlar << File2->item(i)->text();
        Spr->setMaxRows(int(adlar.size()));
        for (int row = 1; row <= adlar.size(); ++row)
            Spr->SetText(1, row, adlar.at(row - 1));
        if (!aktarilacakDosyaVar(adlar)) {
            yok = aktarilacakDosyaYokMetni(File2->path());
            return;
        }
        // One step per work file: for example 4 files give 25.
        const double adim = 100.0 / double(adlar.size());

        DosPlani plan;
        {
            platform::widgets::BusyCursor busy;
            plan = dosPlaniHazirla(File2->path(), adlar);
        }
        // The rejection box comes between the two busy blocks, so it shows with the normal cursor.
        const QString red = redMetni(plan);
        if (!red.isEmpty())
            ui::MsgBox(red, ui::vbExclamation, QStringLiteral("DİKKAT"));
        {
            platform::widgets::BusyCursor busy;
            dosKurumlariniAc(plan);
        }
        if (const QString acilamayan = acilamayanKurumMetni(plan); !acilamayan.isEmpty())
            ui::MsgBox(acilamayan, ui::vbExclamation, QStringLiteral("DİKKAT"));
        // Maps each work file name to its index in plan.dosyalar, for the look-ups in the passes.
        QHash<QString, int> dosyalar;
        for (int i = 0; i < plan.dosyalar.size(); ++i)
            dosyalar.insert(plan.dosyalar[i].ad, i);

        platform::widgets::BusyCursor busy;
        for (const Gecis &gecis : kGecisler) {
            // Each handled row is deleted and the scan starts again from row 1, because deleting
            // shifts the rows below; the pass ends when a full scan finds no row of its kind.
            for (bool bulundu = true; bulundu;) {
                bulundu = false;
                for (int row = 1; row <= Spr->MaxRows(); ++row) {
                    // The step is added for every row scanned, matching or not, so the bar moves
                    // more than once per file and wraps past 100.
                    ilerle(adim);
                    const QString ad = Spr->GetText(1, row);
                    if (dosTuru(ad) != gecis.tur)
                        continue;
                    const int i = dosyalar.value(ad);
                    if (!plan.dosyalar[i].reddedildi) {
                        QString kurumHatasi;
                        // Each file is trapped on its own under its reader's name, so one failing
                        // file does not end the run; its institution error is shown afterwards.
                        core::Trap(QString::fromLatin1(gecis.okuyucu), [&] { kurumHatasi = dosDosyasiniIsle(plan, i); });
                        if (!kurumHatasi.isEmpty())
                            ui::MsgBox(kurumHatasi, ui::vbExclamation, QStringLiteral("DİKKAT"));
                        Label1->setText(QString::number(plan.dosyalar[i].kurumNo) + QString::fromUtf8(gecis.etiket));
                        if (plan.dosyalar[i].aktarildi)
                            emit dosyaAktarildi(ad);
                    }
                    // The row goes away whether the file was rejected or imported, so every file
                    // of the pass is visited once and the loop ends.
                    Spr->DeleteRows(row, 1);
                    Spr->setMaxRows(Spr->MaxRows() - 1);
                    bulundu = true;
                    break;
                }
            }
            yenile();
        }
        atlanan = atlananMetni(plan);
    });
    // Reached after a failure too, so the bar shows how far the run got.
    m_ilerlemeCizimi->finish(); // as far as a failure let it go
    m_running = false;
    if (!yok.isEmpty()) {
        aktarilacakDosyaYok(yok);
        return;
    }
    if (!ok)
        return;
    if (!atlanan.isEmpty())
        ui::MsgBox(atlanan, ui::vbExclamation, QStringLiteral("DİKKAT"));
    yenile();
    PbarX->setValue(0);
    PbarX->hide();
    ui::MsgBox(QStringLiteral("Data aktarımı tamamlanmıştır. Lütfen bilgilerinizi kontrol ediniz."),
               ui::vbOKOnly | ui::vbInformation, QStringLiteral("Dikkat"));
    // The run has ended, so this closes the screen.
    XPButton2_Click();
}

} // namespace transfer

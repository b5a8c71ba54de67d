/*
 * Sends one month's payroll costs of the persons the documents screen lists into the bookkeeping
 * program's ledger. run checks the screen's controls, sets the three document switches from the
 * institution ini, asks for confirmation, then finds the firm's ledger through firbil.mdb by tax
 * number and opens it. Each person's lines are written inside a ledger transaction that is
 * committed or rolled back for that person alone, and each committed person is marked in Ent.ini
 * under the month's key. Tovra_Aktar runs all of this inside core::Trap under its own name.
 */
#include "transfer/screens/tovra_aktar.h"

#include "transfer/model/tovra_export.h"

#include "payroll/engine/calc_state.h"
#include "payroll/model/law_params.h"
#include "payroll/model/staff_list.h"
#include "sgk_documents/screens/frm_belgeler.h"

#include "core/base/numbers.h"
#include "core/model/database.h"
#include "core/model/firm_values.h"
#include "core/model/firma.h"
#include "core/model/institutions.h"
#include "core/model/ini_store.h"
#include "core/ui/data_access.h"
#include "core/ui/error_box.h"
#include "core/ui/sibling_db.h"

#include "platform/error.h"
#include "platform/fs/files.h"
#include "platform/ui/messages.h"
#include "platform/ui/units.h"
#include "platform/widgets/busy_cursor.h"
#include "platform/widgets/picture_box.h"
#include "platform/widgets/progress.h"

#include <QCheckBox>

namespace transfer {

namespace ui = platform::ui;
namespace fs = platform::fs;

namespace {

const QString kDikkat = QStringLiteral("DİKKAT");

// Answers the widget unchanged, or throws ErrObjectRequired naming the control when the screen did
// not give it, so run stops before reading or sending anything.
template <class T>
T *control(T *w, const char *name)
{
    if (!w)
        throw platform::Error(platform::ErrObjectRequired, QStringLiteral("Object required: ") + QLatin1String(name));
    return w;
}

// Every refusal is a critical OK-only box under the DİKKAT title; run returns right after it, so
// nothing has been sent by then.
void refuse(const QString &text) { ui::MsgBox(text, ui::vbCritical | ui::vbOKOnly, kDikkat); }

void run(const sgk_documents::BelgeEkrani &belgeler)
{
    QCheckBox *chkBU = control(belgeler.chkBU, "chkBU");
    QCheckBox *chkSI = control(belgeler.chkSI, "chkSI");
    QCheckBox *chkII = control(belgeler.chkII, "chkII");
    platform::widgets::PictureBox *PicBAR = control(belgeler.PicBAR, "PicBAR");
    const QString ini = core::KurumIniPath();
    // A switch is on only when its key in the TOVRA section of the institution ini reads as the
    // number 1; any other value leaves its box unchecked.
    auto flag = [&](const QString &key) {
        return core::Val(core::IniOkuYaz(QStringLiteral("OKU"), ini, QStringLiteral("TOVRA"), key)) == 1;
    };
    chkBU->setChecked(flag(QStringLiteral("BUC")));
    chkSI->setChecked(flag(QStringLiteral("SIP")));
    chkII->setChecked(flag(QStringLiteral("IIP")));
    // The confirmation names the texts of the checked boxes joined by commas; with none checked
    // the list is empty and the question is still asked.
    QStringList lines;
    for (QCheckBox *box : {chkBU, chkSI, chkII})
        if (box->isChecked())
            lines << box->text();
    const QString title = belgeler.donemBasligi;
    // Any answer but Yes ends the run; the second button, No, is the default.
    if (ui::MsgBox(title + QStringLiteral(" bordro bilgileri Tovra Programına GİDER olarak ilgili ay'a aktarılacaktır.\r\n\r\n"
                                          "Aktarılan belgeler : ")
                       + lines.join(QStringLiteral(", ")) + QStringLiteral("\r\n\r\nDevam etmek istiyor musunuz ?"),
                   ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, QStringLiteral("DİKKAT !!!"))
        != ui::vbYes)
        return;
    const QString yilText = belgeler.yil;
    const int yil = int(core::Val(yilText));
    const int ay = int(core::Val(belgeler.ay));
    // The key under which every person sent this month is marked in Ent.ini.
    const QString key = entKey(ay, yilText);

    // The firm's tax number in the form the ledger lookup takes; an empty result refuses the run.
    const QString vno = tovraVergiNo(core::firmValues().VergiNosu);
    if (vno.isEmpty())
        return refuse(QStringLiteral("FİRMA/FİRMA BİLGİLERİ/VERGİ NUMARASI alanı boş. Lütfen kontrol ediniz."));
    const QString yol = core::ReadTovraYol();
    if (yol.trimmed().isEmpty())
        return refuse(QStringLiteral("FİRMA/DİĞER PARAMETRELER/TOVRA ENTEGRASYONU bölümünde tanımınız bulunamadı."));
    // firbil.mdb in the configured folder holds the firms and must exist before it is opened.
    const QString firbil = fs::join(yol, QStringLiteral("firbil.mdb"));
    if (!fs::isFile(firbil))
        return refuse(firbil + QStringLiteral(" dosyası bulunamadı."));
    // When opening fails, run ends without a refusal box of its own.
    if (!core::MdbDb_ac(firbil))
        return;
    std::optional<QString> defterYolu;
    // The connection is closed on both paths: the catch closes it and rethrows, and the normal
    // path closes it before the lookup result is used.
    try {
        defterYolu = tovraDefterYolu(*core::AdoBaglanti(), yol, vno);
    } catch (...) {
        core::closeAdoBaglanti();
        throw;
    }
    core::closeAdoBaglanti();
    // No ledger path means the tax number has no firm record there.
    if (!defterYolu)
        return refuse(vno + QStringLiteral(" Vergi Numaralı bir kayıt Tovra Programında bulunamadı."));

    // The ledger is opened and checked before anyone is sent.
    if (!fs::isFile(*defterYolu))
        return refuse(*defterYolu + QStringLiteral(" dosyası bulunmadı. Lütfen kontrol ediniz"));
    // The ledger is checked for writability before any line is sent, so a ledger that cannot be
    // written refuses the whole run.
    std::unique_ptr<Defter> defter = defterAc(*defterYolu);
    if (!defter->yazilabilir())
        return refuse(defter->path()
                      + QStringLiteral(" dosyasına aktarım yapılamıyor: muhasebe programının Access dosyalarına yazılamıyor."));

    // The employer unemployment rate of the law set in force for the month,
    // loaded as the landscape payroll loads it.
    core::Oran issizlikOrani;
    // The law set is loaded only when the unemployment share is sent; otherwise issizlikOrani
    // keeps its default value and is still copied into the period below.
    if (chkII->isChecked()) {
        std::optional<payroll::CalcState> kanun;
        // An error thrown while loading is handled by Trap and ends the run; a load that finds no
        // law set for the month refuses it with a hint to add one.
        if (!core::Trap(QStringLiteral("KanunParametreleriOKU"), [&] { kanun = payroll::ayinKanunu({yil, ay}); }))
            return;
        if (!kanun)
            return refuse(title + QStringLiteral(" ayında yürürlükte olan kanun parametresi bulunamadı; İŞSİZLİK İŞVEREN "
                                                 "PAYI aktarılamaz. Kanun Parametreleri'ne bu ayı kapsayan bir geçerlilik "
                                                 "tarihiyle parametre giriniz."));
        issizlikOrani = kanun->KanunIsverenIssizlikOrani;
    }

    // The busy cursor and the personnel database are scoped objects held until run returns.
    platform::widgets::BusyCursor busy;
    core::ScopedDb db(core::dbPersonel);
    if (!db.isOpen())
        return;
    TovraDonem donem;
    donem.yil = yil;
    donem.ay = ay;
    donem.listedekiler = belgeler.tcNolari;
    donem.brutUcret = chkBU->isChecked();
    donem.sgkIsverenPayi = chkSI->isChecked();
    donem.issizlikIsverenPayi = chkII->isChecked();
    donem.firma = core::FirmaOku(*db);
    donem.isverenIssizlikOrani = issizlikOrani;
    int aylik = 0;
    // tovraSatirlari returns one line group per person and sets aylik, which is both the progress
    // total and, when nobody was sent, the choice between the two failure boxes.
    const QVector<KisiSatirlari> kisiler = tovraSatirlari(*db, donem, &aylik);
    const QString ent = fs::join(core::appDirPath(), QStringLiteral("Ent.ini"));
    int aktarilan = 0;
    int basarisiz = 0;
    int sira = 0;
    QString isaretlenemedi; // why a mark in Ent.ini could not be written
    // The screen's picture box shows the percent, stepped once per person.
    platform::widgets::PercentProgress ilerleme(PicBAR, ui::vbColor(0xFF), ui::vbColor(0xFFFFFF));
    for (const KisiSatirlari &kisi : kisiler) {
        ++sira;
        ilerleme.step(sira, aylik, QStringLiteral("Personel >>> ") + kisi.adSoyad);
        // The first line that throws is reported, the person's remaining lines are skipped, the
        // transaction is rolled back with geriAl and the person counts as failed; the loop goes on
        // with the next person.
        defter->basla();
        bool tamam = true;
        for (const DefterSatiri &satir : kisi.satirlar) {
            try {
                IGHmdb_Yaz(*defter, satir);
            } catch (...) {
                core::ReportCurrentError(QStringLiteral("IGHmdb_Yaz"));
                tamam = false;
                break;
            }
        }
        if (!tamam) {
            defter->geriAl();
            ++basarisiz;
            continue;
        }
        // A committed person counts as sent before the mark is tried.
        defter->onayla();
        ++aktarilan;
        // The lines are sent: a mark that cannot be kept stops nothing.
        try {
            // A failed mark keeps only the last error text; the loop goes on and the final box
            // becomes a warning that shows it.
            core::IniOkuYaz(QStringLiteral("YAZ"), ent, kisi.tcno, key, QStringLiteral("+"));
        } catch (const platform::Error &e) {
            isaretlenemedi = e.description();
        }
    }
    ilerleme.finish();
    const QString baslik = QStringLiteral("KORVAN VURIDAVURU");
    // Example: 10 persons with 2 failing give the completed box noting 2 not sent. With none sent,
    // aylik above zero means lines existed but none could be written, and aylik of zero means no
    // payroll calculation was found.
    if (aktarilan >= 1) {
        QString text = title + QStringLiteral(" Aktarımı tamamlanmıştır.");
        if (basarisiz > 0)
            text += QStringLiteral("\r\n\r\n") + QString::number(basarisiz)
                    + QStringLiteral(" personelin satırları yazılamadığından aktarılmadı.");
        if (!isaretlenemedi.isEmpty())
            text += QStringLiteral("\r\n\r\nAktarılan personeller Ent.ini dosyasında işaretlenemedi:\r\n") + isaretlenemedi;
        ui::MsgBox(text, (isaretlenemedi.isEmpty() ? ui::vbInformation : ui::vbExclamation) | ui::vbOKOnly, baslik);
    } else if (aylik > 0) {
        ui::MsgBox(title + QStringLiteral(" aktarımı yapılamadı."), ui::vbCritical | ui::vbOKOnly, baslik);
    } else {
        ui::MsgBox(title + QStringLiteral(" Bordro hesaplaması bulunamadı."), ui::vbCritical | ui::vbOKOnly, baslik);
    }
}

} // namespace

void Tovra_Aktar(const sgk_documents::BelgeEkrani &belgeler)
{
    // The documents screen's button lands here; an error thrown anywhere in run is handled by
    // Trap.
    core::Trap(QStringLiteral("Tovra_Aktar"), [&] { run(belgeler); });
}

} // namespace transfer

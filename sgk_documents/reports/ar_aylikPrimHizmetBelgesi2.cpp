/*
 * Lays out and fills the continuation page of the monthly premium and service document: an
 * employer and period header, one detail row for each insured person after those the front page
 * holds, and a footer with this page's totals, the totals carried in and the running totals.
 * ReportStart clears the fields, fills the header through BilgiOku and seeds the carried totals
 * from girdi.ilkSayfa. FetchData then walks girdi.satirlar from the row after the front page's,
 * adding each row's days, base and person to the page totals. PageFooter_Format prints those
 * totals, folds them into the carried ones and zeroes them for the next page, so girdi must be set
 * before the run starts.
 */
#include "sgk_documents/reports/ar_aylikPrimHizmetBelgesi2.h"

#include "sgk_documents/model/prim_rows.h"

#include "core/base/numbers.h"
#include "core/base/value_utils.h"
#include "core/model/database.h"
#include "core/model/firma.h"
#include "core/ui/data_access.h"
#include "core/ui/error_box.h"
#include "core/ui/keyboard.h"
#include "core/ui/report_margins.h"
#include "core/ui/report_viewer.h"
#include "platform/report/viewer.h"

namespace sgk_documents {

using platform::report::Item;
using platform::report::Section;

namespace {

// Starts with a space because BilgiOku puts the front page's page count right before it; with no
// count the text begins with that space.
const QString kBeyan =
    QStringLiteral(" sayfadan ibaret bu belgede yazılı bilgilerin işyeri defter ve kayıtlarına uygun olduğunu beyan "
                   "ve kabul ederiz.");
// Joins the three firm lines that BilgiOku writes into Field10.
const QString kCrLf = QStringLiteral("\r\n");

// The last row table row the first page reaches: rows 8 to 32 fill it.
constexpr int kIlkSayfaSonSatiri = kIlkSayfaSatiri + kDevamSayfaSatiri;

// Detail columns: field, left, width; the heading stands in the page header.
struct Sutun {
    const char *field;
    int left;
    int width;
};
// Each column starts where the one before ends (45 + 360 = 405, 405 + 765 = 1170), the last ending
// at 15234 + 918 = 16152, inside the page title's span of 45 to 16167. FetchData and
// AlanlariTemizle find these fields by their numbered names, so a renamed entry is no longer
// filled or cleared.
constexpr Sutun kSutunlar[15] = {
    {"Field66", 45, 360},    {"Field67", 405, 765},   {"Field68", 1170, 1905}, {"Field69", 3075, 1344},
    {"Field70", 4419, 1629}, {"Field71", 6048, 1629}, {"Field72", 7677, 918},  {"Field73", 8595, 495},
    {"Field74", 9090, 1485}, {"Field75", 10575, 495}, {"Field76", 11070, 975}, {"Field77", 12045, 1065},
    {"Field78", 13110, 1200}, {"Field79", 14310, 924}, {"Field80", 15234, 918}};

// The footer's day and base totals: right edges inside the columns of the
// rows above them, 120 twips apart.
constexpr int kGunToplamiSol = 8145;
// The day box runs from 8145 to 9030, so it is 885 wide, with its right edge 60 short of the day
// column's end at 8595 + 495 = 9090.
constexpr int kGunToplamiSag = 9030;
constexpr int kMatrahToplamiSol = 9150;
// The base box runs from 9150 to 10515, so it is 1365 wide, with its right edge 60 inside the base
// column's span of 9090 to 10575.
constexpr int kMatrahToplamiSag = 10515;

// Turns a kuruş amount into its printed text; it is used for the page base total, the carried base
// total and the running base total.
QString tutar(std::int64_t kurus) { return core::paraMetni(kurus, false); }

} // namespace

ar_aylikPrimHizmetBelgesi2::ar_aylikPrimHizmetBelgesi2(QObject *parent) : Report(parent)
{
    Name = QStringLiteral("ar_aylikPrimHizmetBelgesi2");
    sgkYazisi(*this);
    // This matches the padding in FetchData: when the data is shorter, the page gets exactly the
    // rows from kIlkSayfaSatiri + 1 to kIlkSayfaSonSatiri.
    detailRowsPerPage = kDevamSayfaSatiri;
    // BilgiOku, FetchData and PageFooter_Format look up the items built here by name, so those
    // names must stay as built.
    buildPageHeader();
    buildDetail();
    buildPageFooter();
    // A long value is drawn smaller, never cut.
    shrinkFieldsToFit();
}

void ar_aylikPrimHizmetBelgesi2::buildPageHeader()
{
    Section &h = pageHeader();
    h.height = 2580;
    Item &baslik = etiket(h, QStringLiteral("lblBaslik"), 45, 0, 16122, 225,
                          QStringLiteral("EK - 9    ( DEVAM SAYFASI)"), 8, true);
    baslik.alignment = Qt::AlignHCenter | Qt::AlignTop;
    h.addPicture(QStringLiteral("Image1"), 270, 405, 2112, 1050, sgkAmblemi());

    etiket(h, QStringLiteral("lblSicilNo"), 3930, 240, 8280, 225, QStringLiteral("İŞ YERİ SİCİL NO"), 7, true);
    sicilKutulariEkle(h, 465);

    etiket(h, QStringLiteral("lblIsverenin"), 3930, 1050, 4140, 285, QStringLiteral("İŞVERENİN"), 7, true);
    // Holds the three firm lines that BilgiOku joins with CRLF.
    alan(h, QStringLiteral("Field10"), 3930, 1335, 4140, 490);
    // Each choice's tick box after its own caption.
    etiket(h, QStringLiteral("lblAracinin"), 8070, 1050, 950, 285, QStringLiteral("ARACININ"), 7, true);
    h.addCheckBox(QStringLiteral("chkARACI"), 9040, 1095, 180, 180, QString());
    etiket(h, QStringLiteral("lblDevirAlanin"), 9330, 1050, 2600, 285, QStringLiteral("SİGORTALIYI DEVİR ALANIN"), 7,
           true);
    h.addCheckBox(QStringLiteral("chkDevir"), 11960, 1095, 180, 180, QString());
    alan(h, QStringLiteral("Field11"), 8070, 1335, 4140, 490);

    etiket(h, QStringLiteral("lblBelgenin"), 12390, 240, 3790, 225, QStringLiteral("BELGENİN"), 7, true);
    etiket(h, QStringLiteral("lblMahiyeti"), 12390, 915, 3790, 225, QStringLiteral("Mahiyeti"));
    h.addCheckBox(QStringLiteral("chkMahiyet1"), 13260, 885, 885, 321, QStringLiteral("ASIL"));
    h.addCheckBox(QStringLiteral("CheckBox1"), 14205, 885, 744, 321, QStringLiteral("EK"));
    h.addCheckBox(QStringLiteral("CheckBox2"), 15015, 885, 885, 321, QStringLiteral("İPTAL"));
    etiket(h, QStringLiteral("lblAitOldugu"), 12390, 465, 879, 450, QStringLiteral("Ait Olduğu "));
    etiket(h, QStringLiteral("lblYil"), 13230, 465, 1305, 225, QStringLiteral("Yıl"));
    etiket(h, QStringLiteral("lblAy"), 13230, 690, 1305, 225, QStringLiteral("Ay"));
    alan(h, QStringLiteral("Field60"), 14520, 465, 1665, 225);
    alan(h, QStringLiteral("Field61"), 14520, 690, 1665, 225);
    const QStringList belge{QStringLiteral("Belge Türü"), QStringLiteral("Düzenlenmesine Esas Kanun No"),
                            QStringLiteral("Sayfa No")};
    // The three rows sit at 1140, 1365 and 1590. Field65, the page number, stays empty here and is
    // written by PageFooter_Format on each page.
    const QStringList alanlar{QStringLiteral("Field62"), QStringLiteral("Field63"), QStringLiteral("Field65")};
    for (int i = 0; i < 3; ++i) {
        etiket(h, QStringLiteral("lblBelge%1").arg(i + 1), 12390, 1140 + i * 225, 2100, 225, belge[i], 6);
        alan(h, alanlar[i], 14520, 1140 + i * 225, 1665, 225);
    }

    etiket(h, QStringLiteral("lblCalistirilan"), 45, 1860, 16122, 269,
           QStringLiteral("2 - AY İÇİNDE ÇALIŞTIRILAN SİGORTALILAR"), 8, true);

    // Column headings, 450 high unless split in two.
    const QStringList basliklar{QStringLiteral("Sıra"),          QStringLiteral("Değişiklik"),
                                QStringLiteral("Sigorta Sicil No"), QStringLiteral("T.C. Kimlik No"),
                                QStringLiteral("Adı"),           QStringLiteral("Soyadı"),
                                QStringLiteral("İlk Soyadı"),    QStringLiteral("Gün Sayısı"),
                                QStringLiteral("Prime Esas Kazanç"), QStringLiteral("Gün"),
                                QStringLiteral("Ücreti"),        QStringLiteral("İşe Giriş Tarihi"),
                                QStringLiteral("İşten Çıkış Tarihi"), QStringLiteral("Eksik Gün Nedeni"),
                                QStringLiteral("İşten Çıkış Nedeni")};
    for (int i = 0; i < 15; ++i) {
        const Sutun &s = kSutunlar[i];
        // Columns 9 and 10 sit under lblGunUst (10575 to 12051), and columns 11 and 12 sit under
        // lblAyIcinde (12051 to 14316), taking the lower 225 from 2340. Every other heading fills
        // the full 450 from 2115.
        const bool alt = i >= 9 && i <= 12; // under "Gün" or "Ay İçinde"
        Item &it = etiket(h, QStringLiteral("lblSutun%1").arg(i + 1), s.left, alt ? 2340 : 2115, s.width,
                          alt ? 225 : 450, basliklar[i], 6, true);
        it.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    }
    Item &gun = etiket(h, QStringLiteral("lblGunUst"), 10575, 2115, 1476, 225, QStringLiteral("Gün"), 6, true);
    gun.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    Item &ayIcinde = etiket(h, QStringLiteral("lblAyIcinde"), 12051, 2115, 2265, 225, QStringLiteral("Ay İçinde"), 6, true);
    ayIcinde.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
}

void ar_aylikPrimHizmetBelgesi2::buildDetail()
{
    Section &d = detail();
    d.height = 225;
    for (const Sutun &s : kSutunlar) {
        // fromLatin1 is enough because the field names are plain ASCII.
        Item &f = alan(d, QString::fromLatin1(s.field), s.left, 0, s.width, 225);
        f.wordWrap = false;
    }
}

void ar_aylikPrimHizmetBelgesi2::buildPageFooter()
{
    Section &f = pageFooter();
    f.height = 2355;
    // PageFooter_Format adds the page totals into the carried ones on every call, so each page's
    // footer must be formatted only once or the carry counts a page twice.
    f.onFormat = [this] { PageFooter_Format(); };
    const QStringList basliklar{QStringLiteral("Bu Sayfanın Toplamı"), QStringLiteral("Önceki Sayfalardan Devirler"),
                                QStringLiteral("Bu Sayfa Dahil Toplamlar")};
    // Each row holds person count, days and base: this page's totals in 87 to 89, carried in from
    // earlier pages in 92 to 94, and totals including this page in 95 to 97.
    const int alanlar[3][3] = {{87, 88, 89}, {92, 93, 94}, {95, 96, 97}};
    for (int i = 0; i < 3; ++i) {
        const int top = i * 225;
        etiket(f, QStringLiteral("lblToplam%1").arg(i + 1), 1620, top, 3855, 225, basliklar[i], 7, true);
        etiket(f, QStringLiteral("lblSigortali%1").arg(i + 1), 5640, top, 1743, 225, QStringLiteral("Sigortalı Sayısı"));
        // The running totals grow past the row columns' widths: the person
        // count gives up room it never needs, so the days hold 99999,5 and
        // the base 9999999999,99 at the type's own size. Each total stands
        // right in its box with a gap before the next one.
        alan(f, QStringLiteral("Field%1").arg(alanlar[i][0]), 7395, top, 700, 225);
        alan(f, QStringLiteral("Field%1").arg(alanlar[i][1]), kGunToplamiSol, top, kGunToplamiSag - kGunToplamiSol, 225)
            .alignment = Qt::AlignRight | Qt::AlignTop;
        alan(f, QStringLiteral("Field%1").arg(alanlar[i][2]), kMatrahToplamiSol, top,
             kMatrahToplamiSag - kMatrahToplamiSol, 225)
            .alignment = Qt::AlignRight | Qt::AlignTop;
    }
    // The declaration stands inside the frame, clear of its lines.
    f.addBox(QStringLiteral("Shape1"), 45, 990, 16125, 1152);
    // Left empty here; BilgiOku writes the page count followed by kBeyan into it.
    etiket(f, QStringLiteral("Label75"), 135, 1050, 15945, 270, QString(), 7, true);
    etiket(f, QStringLiteral("lblMuhur1"), 150, 1350, 1755, 795,
           QStringLiteral("İŞVERENİN-ARACININ SİGORTALIYI DEVİR ALANIN ADI-SOYADI MÜHÜR veya KAŞESİ"), 6);
    alan(f, QStringLiteral("Field90"), 1980, 1410, 3597, 410);
    etiket(f, QStringLiteral("lblMuhur2"), 5670, 1350, 2169, 795,
           QStringLiteral("SERBEST MUHASEBECİ MALİ MÜŞAVİR ADI-SOYADI MÜHÜR veya KAŞESİ"), 6);
    alan(f, QStringLiteral("Field91"), 7920, 1410, 3315, 410);
    etiket(f, QStringLiteral("lblUniteTarih"), 11355, 1350, 2310, 795, QStringLiteral("ÜNİTEYE VERİLDİĞİ TARİH"), 6);
    // The tick box after the caption, as on the front page.
    etiket(f, QStringLiteral("lblResen"), 13770, 1545, 1800, 225, QStringLiteral("RESEN DÜZENLENMİŞTİR"), 6);
    f.addBox(QStringLiteral("Shape2"), 15660, 1545, 330, 225);
    etiket(f, QStringLiteral("lblKurumca"), 13770, 1785, 2310, 270, QStringLiteral("(Kurum tarafından doldurulacaktır)"), 6);
}

void ar_aylikPrimHizmetBelgesi2::ReportStart()
{
    core::SetupReportViewer(*this);
    pageSettings.Orientation = platform::report::OrientLandscape;
    pageSettings.LeftMargin = 283;
    pageSettings.RightMargin = 396;
    pageSettings.TopMargin = 226;
    pageSettings.BottomMargin = 567;
    core::ApplyReportMargins(*this);
    // A full clear, header and footer included, so nothing from an earlier run of the same object
    // survives before BilgiOku fills the header again.
    AlanlariTemizle(false);
    BilgiOku();
    // Starts after the rows the front page prints. With rows 8 to 32 on this page, kIlkSayfaSatiri
    // is 7, so the first row fetched is girdi.satirlar[7], the eighth row.
    GridSatiri = kIlkSayfaSatiri + 1;
    // These are reset because FetchData and PageFooter_Format only ever add to them; the carried
    // totals start from the front page's totals.
    SiraNo = 1;
    SayfaKisiSayisi = 0;
    SayfaGunToplami = 0;
    SayfaPekToplami = 0;
    DevirKisi = girdi.ilkSayfa.kisi;
    DevirGun = girdi.ilkSayfa.gun;
    DevirMatrah = girdi.ilkSayfa.matrahKurus;
    // ToolbarClick hands Tag to the toolbar handler.
    Tag = Title = QStringLiteral("AYLIK PRİM VE HİZMET BELGESİ");
    sgkKagidiGoster(*this);
}

void ar_aylikPrimHizmetBelgesi2::AlanlariTemizle(bool keep)
{
    // Field92 to Field97 fall outside these ranges, but PageFooter_Format rewrites them on every
    // page.
    if (!keep) {
        alanlariBosalt(pageHeader(), 1, 65);
        alanlariBosalt(pageFooter(), 87, 91);
    }
    alanlariBosalt(detail(), 66, 80);
}

void ar_aylikPrimHizmetBelgesi2::BilgiOku()
{
    core::SetBusyCursor();
    // A return inside this lambda leaves only the lambda, so SetDefaultCursor still runs. A closed
    // database, however, also skips the declaration text below.
    core::Trap(QStringLiteral("BilgiOku"), [this] {
        Section &h = pageHeader();
        h.item(QStringLiteral("Field60")).setText(girdi.yil);
        h.item(QStringLiteral("Field61")).setText(girdi.ay);
        {
            core::Database db = core::OpenDataDb(core::dbPersonel);
            if (!db.isOpen())
                return;
            // Without a firm record, the registry boxes, Field10 and Field90 stay as
            // AlanlariTemizle left them.
            if (const std::optional<core::Firma> firma = core::FirmaOku(db)) {
                sicilKutulariDoldur(h, firma->sskNo);
                pageFooter().item(QStringLiteral("Field90")).setText(firma->isverenAdSoyad);
                h.item(QStringLiteral("Field10"))
                    .setText(firma->isyeriAdi + kCrLf + firma->isverenAdSoyad + kCrLf + firma->isyeriUnvani);
            }
        }
        // No front page (a page count of 0): the statement starts with its blank.
        const int sayfalar = girdi.ilkSayfa.sayfaSayisi;
        pageFooter().item(QStringLiteral("Label75"))
            .setText((sayfalar > 0 ? QString::number(sayfalar) : QString()) + kBeyan);
    });
    core::SetDefaultCursor();
}

void ar_aylikPrimHizmetBelgesi2::FetchData(bool &eof)
{
    const int satirlar = int(girdi.satirlar.size());
    Section &d = detail();
    // Past the last data row, blank rows are added up to kIlkSayfaSonSatiri, after which the run
    // ends. With 10 rows and kIlkSayfaSatiri at 7, rows 8 to 10 print data, 11 to 32 print blanks
    // numbered 4 to 25, and GridSatiri 33 ends the run. If the data runs past kIlkSayfaSonSatiri,
    // the run ends right after the last data row, with no padding.
    if (GridSatiri > satirlar) {
        if (GridSatiri > kIlkSayfaSonSatiri) {
            eof = true;
            return;
        }
        AlanlariTemizle(true);
    } else {
        // GridSatiri counts from 1, hence the - 1.
        const BelgeSatiri &satir = girdi.satirlar[GridSatiri - 1];
        const QStringList metinler = belgeSatiriMetinleri(satir);
        // Text c goes into Field(67 + c), so the first text goes to Field68, the Sigorta Sicil No
        // column.
        for (int c = 1; c <= kPrimKolonSayisi; ++c)
            d.item(QStringLiteral("Field%1").arg(67 + c)).setText(metinler[c - 1]);
        SayfaGunToplami += primSatiriGunu(satir);
        SayfaPekToplami += primSatiriKurusu(satir);
        // A row with a blank T.C. number still adds its days and base but not a person.
        if (!satir.tcNo.trimmed().isEmpty())
            ++SayfaKisiSayisi;
    }
    eof = false;
    // Blank rows are numbered too. SiraNo counts this report's rows from 1, independent of
    // GridSatiri.
    d.item(QStringLiteral("Field66")).setText(QString::number(SiraNo));
    ++GridSatiri;
    ++SiraNo;
}

void ar_aylikPrimHizmetBelgesi2::PageFooter_Format()
{
    Section &f = pageFooter();
    auto alan = [&f](int n) -> Item & { return f.item(QStringLiteral("Field%1").arg(n)); };
    // An empty page total prints nothing; money with its two decimals.
    alan(87).setText(core::NumOrBlank(SayfaKisiSayisi).toString());
    alan(88).setText(core::NumOrBlank(SayfaGunToplami).toString());
    alan(89).setText(SayfaPekToplami == 0 ? QString() : tutar(SayfaPekToplami));
    // The page number is written during the footer's formatting, from pageNumber() + 1.
    pageHeader().item(QStringLiteral("Field65")).setText(QString::number(pageNumber() + 1));

    // Carried in: the front page's totals, then the page before's.
    alan(92).setText(QString::number(DevirKisi));
    alan(93).setText(core::CStr(DevirGun));
    // Unlike the page total, a zero carried or running base is still printed through tutar.
    alan(94).setText(tutar(DevirMatrah));
    // The carried values are printed first and the totals after the addition. With 7 carried in
    // and 25 on this page, for example, the footer shows 7 and then 32, and the next page carries
    // in 32.
    DevirKisi += SayfaKisiSayisi;
    DevirGun += SayfaGunToplami;
    DevirMatrah += SayfaPekToplami;
    alan(95).setText(QString::number(DevirKisi));
    alan(96).setText(core::CStr(DevirGun));
    alan(97).setText(tutar(DevirMatrah));
    // Zeroed so that the next page's FetchData calls start its totals from nothing.
    SayfaKisiSayisi = 0;
    SayfaGunToplami = 0;
    SayfaPekToplami = 0;
}

void ar_aylikPrimHizmetBelgesi2::ReportEnd() { core::FinishReportViewer(*this); }

void ar_aylikPrimHizmetBelgesi2::ToolbarClick(platform::report::Tool &tool)
{
    core::HandleReportToolbar(*this, tool, Tag);
}

} // namespace sgk_documents

/*
 * Builds and fills the front page of the monthly premium and service document (Ek-9) in landscape.
 * The constructor lays out three parts: a header with the employer, the month's totals and the
 * premium table; a one-line detail per insured; and a footer with the page totals and stamp boxes.
 * ReportStart sets the margins, empties the numbered fields, runs BilgiOku for the header and then
 * resets the row counters. FetchData then fills one detail line per call from girdi.satirlar and
 * adds to the page totals until it reports eof, and the footer's onFormat hook prints those totals
 * through PageFooter_Format. The counters are members, so each run must reset them before the
 * first FetchData.
 */
#include "sgk_documents/reports/ar_aylikPrimHizmetBelgesi.h"

#include "sgk_documents/model/prim_rows.h"

#include "core/base/numbers.h"
#include "core/base/text_utils.h"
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

// Follows the total page count in Label75, so the footer reads the number and then this sentence.
const QString kBeyan =
    QStringLiteral(" sayfadan ibaret bu belgede yazılı bilgilerin işyeri defter ve kayıtlarına uygun olduğunu beyan "
                   "ve kabul ederiz.");
// Separates the three firm lines written into the tall Field10.
const QString kCrLf = QStringLiteral("\r\n");

// Left edge and width of each detail column.
struct Sutun {
    int left;
    int width;
};
// The columns run without gaps from 0 to 16305, the page's PrintWidth: each left edge is the
// previous left plus its width, e.g. kGun 7700 + 700 = kKazanc 8400. Header captions, detail boxes
// and footer totals all use these values, so a column is changed in one place.
constexpr Sutun kSira{0, 400}, kSicil{400, 2000}, kAd{2400, 1900}, kSoyad{4300, 1900}, kIlkSoyad{6200, 1500},
    kGun{7700, 700}, kKazanc{8400, 1500}, kGirisGun{9900, 450}, kGirisAy{10350, 450}, kCikisGun{10800, 450},
    kCikisAy{11250, 450}, kEksikNeden{11700, 2300}, kCikisNeden{14000, 2305};

// Top of each line of the premium table.
int primSatiriUst(int line) { return 4080 + line * 240; }

// Fields of each premium line: base, rate, amount.
const QString kPrimAlanlari[7][3] = {
    {QStringLiteral("Field39"), QStringLiteral("Field40"), QStringLiteral("Field41")},
    {QStringLiteral("Field42"), QStringLiteral("Field43"), QStringLiteral("Field44")},
    {QStringLiteral("Field45"), QStringLiteral("Field46"), QStringLiteral("Field47")},
    {QStringLiteral("Field51"), QStringLiteral("Field52"), QStringLiteral("Field53")},
    {QStringLiteral("Field54"), QStringLiteral("Field55"), QStringLiteral("Field56")},
    {QStringLiteral("Field54X"), QStringLiteral("Field55X"), QStringLiteral("Field56X")},
    {QStringLiteral("Field57"), QStringLiteral("Field58"), QStringLiteral("Field59")},
};

// The day and month of a date as plain numbers; nothing for none.
void gunAy(const QDate &tarih, Item &gun, Item &ay)
{
    // Day and month print without leading zeros, e.g. the seventh of March gives "7" and "3"; an
    // invalid date empties both items.
    gun.setText(tarih.isValid() ? QString::number(tarih.day()) : QString());
    ay.setText(tarih.isValid() ? QString::number(tarih.month()) : QString());
}

} // namespace

ar_aylikPrimHizmetBelgesi::ar_aylikPrimHizmetBelgesi(QObject *parent) : Report(parent)
{
    Name = QStringLiteral("ar_aylikPrimHizmetBelgesi");
    // 16305 is the right edge of the last detail column, kCikisNeden.
    PrintWidth = 16305;
    sgkYazisi(*this);
    buildPageHeader();
    buildDetail();
    buildPageFooter();
    // A long value is drawn smaller, never cut.
    shrinkFieldsToFit();
}

void ar_aylikPrimHizmetBelgesi::buildPageHeader()
{
    Section &h = pageHeader();
    // Header height 7890 is where the column captions end: 6990 + 900.
    h.height = 7890;

    // Title and the caption at the left.
    Item &ek = etiket(h, QStringLiteral("lblEk9"), 3930, 0, 8280, 300, QStringLiteral("EK - 9"), 11, true);
    ek.alignment = Qt::AlignHCenter | Qt::AlignTop;
    const QStringList kurumBasligi{QStringLiteral("T.C."), QStringLiteral("Sosyal Güvenlik Kurumu"),
                             QStringLiteral("Aylık Prim ve Hizmet Belgesi"), QStringLiteral("(4/a sigortalıları için)")};
    // Only the first three lines are bold; the 4/a line is plain.
    for (int i = 0; i < kurumBasligi.size(); ++i)
        etiket(h, QStringLiteral("lblKurum%1").arg(i + 1), 0, i * 225, 3800, 225, kurumBasligi[i], 8, i < 3);

    // Workplace registry number.
    etiket(h, QStringLiteral("lblSicilNo"), 3930, 330, 8280, 225, QStringLiteral("İŞ YERİ SİCİL NO"), 7, true);
    sicilKutulariEkle(h, 555);

    // The document block.
    etiket(h, QStringLiteral("lblBelgenin"), 12390, 330, 3900, 225, QStringLiteral("BELGENİN"), 7, true);
    etiket(h, QStringLiteral("lblAitOldugu"), 12390, 555, 879, 450, QStringLiteral("Ait Olduğu "));
    etiket(h, QStringLiteral("lblYil"), 13290, 555, 1200, 225, QStringLiteral("Yıl"));
    etiket(h, QStringLiteral("lblAy"), 13290, 780, 1200, 225, QStringLiteral("Ay"));
    // Field60 and Field61 get girdi's year and month in BilgiOku.
    alan(h, QStringLiteral("Field60"), 14520, 555, 1665, 225);
    alan(h, QStringLiteral("Field61"), 14520, 780, 1665, 225);
    etiket(h, QStringLiteral("lblMahiyeti"), 12390, 1005, 879, 225, QStringLiteral("Mahiyeti"));
    h.addCheckBox(QStringLiteral("chkMahiyet1"), 13260, 1005, 885, 225, QStringLiteral("ASIL"));
    h.addCheckBox(QStringLiteral("CheckBox1"), 14205, 1005, 744, 225, QStringLiteral("EK"));
    h.addCheckBox(QStringLiteral("CheckBox2"), 15015, 1005, 885, 225, QStringLiteral("İPTAL"));
    const QStringList belge{QStringLiteral("Belge Türü"), QStringLiteral("Düzenlenmesine Esas Kanun No"),
                            QStringLiteral("Toplam Sayfa Sayısı"), QStringLiteral("Sayfa No")};
    // Field62 to Field65 sit beside their captions; BilgiOku writes Field64, the page count, and
    // Field65, the page number.
    for (int i = 0; i < belge.size(); ++i) {
        const int top = 1230 + i * 225;
        etiket(h, QStringLiteral("lblBelge%1").arg(i + 1), 12390, top, 2100, 225, belge[i], 6);
        alan(h, QStringLiteral("Field%1").arg(62 + i), 14520, top, 1665, 225);
    }

    // The parties: only the employer's column is filled.
    etiket(h, QStringLiteral("lblIsverenin"), 2700, 1200, 4700, 225, QStringLiteral("İŞVERENİN"), 7, true);
    // Each choice's tick box after its own caption.
    etiket(h, QStringLiteral("lblAracinin"), 7450, 1200, 950, 225, QStringLiteral("ARACININ"), 7, true);
    h.addCheckBox(QStringLiteral("chkARACI"), 8420, 1220, 180, 180, QString());
    etiket(h, QStringLiteral("lblDevirAlanin"), 8750, 1200, 2700, 225, QStringLiteral("SİGORTALIYI DEVİR ALANIN"), 7,
           true);
    h.addCheckBox(QStringLiteral("chkDevir"), 11480, 1220, 180, 180, QString());
    etiket(h, QStringLiteral("lblTaraf1"), 0, 1440, 2650, 690, QStringLiteral("Adı ve Soyadı / Ünvanı"));
    // Field10 is 690 tall for the three firm lines; BilgiOku writes the employer's column, and
    // Field11 beside it gets no value in this file.
    alan(h, QStringLiteral("Field10"), 2700, 1440, 4700, 690);
    alan(h, QStringLiteral("Field11"), 7450, 1440, 4800, 690);
    etiket(h, QStringLiteral("lblTaraf2"), 0, 2145, 2650, 675, QStringLiteral("Adresi"));
    alan(h, QStringLiteral("Field12"), 2700, 2145, 4700, 225);
    alan(h, QStringLiteral("Field22"), 2700, 2370, 3300, 225);
    alan(h, QStringLiteral("Field23"), 6000, 2370, 1400, 225);
    alan(h, QStringLiteral("Field24"), 2700, 2595, 3300, 225);
    alan(h, QStringLiteral("Field25"), 6000, 2595, 1400, 225);
    alan(h, QStringLiteral("Field13"), 7450, 2145, 4800, 225);
    alan(h, QStringLiteral("Field26"), 7450, 2370, 3400, 225);
    alan(h, QStringLiteral("Field27"), 10850, 2370, 1400, 225);
    alan(h, QStringLiteral("Field28"), 7450, 2595, 3400, 225);
    alan(h, QStringLiteral("Field29"), 10850, 2595, 1400, 225);
    etiket(h, QStringLiteral("lblTaraf3"), 0, 2835, 2650, 225, QStringLiteral("Telefon / e-posta"));
    alan(h, QStringLiteral("Field14"), 2700, 2835, 2000, 225);
    alan(h, QStringLiteral("Field15"), 4750, 2835, 2650, 225);
    alan(h, QStringLiteral("Field18"), 7450, 2835, 2000, 225);
    alan(h, QStringLiteral("Field19"), 9500, 2835, 2750, 225);
    etiket(h, QStringLiteral("lblTaraf4"), 0, 3075, 2650, 225, QStringLiteral("TC Kimlik No-Vergi Sicil No /KimlikNo"));
    alan(h, QStringLiteral("Field16"), 2700, 3075, 2000, 225);
    alan(h, QStringLiteral("Field17"), 4750, 3075, 2650, 225);
    alan(h, QStringLiteral("Field20"), 7450, 3075, 2000, 225);
    alan(h, QStringLiteral("Field21"), 9500, 3075, 2750, 225);

    // Totals of all pages.
    h.addBox(QStringLiteral("Shape3"), 0, 3360, 16305, 2520);
    // The frame above spans 3360 to 5880 and holds the premium table, whose last line ends at 5520
    // + 225 = 5745.
    etiket(h, QStringLiteral("lblTumSayfalar"), 60, 3380, 16185, 225,
           QStringLiteral("1 - TÜM SAYFALARA AİT TOPLAM BİLGİLER"), 8, true);
    etiket(h, QStringLiteral("lblSigortaBilgi"), 60, 3600, 4500, 225, QStringLiteral("TOPLAM SİGORTA BİLGİLERİ"), 7, true);
    etiket(h, QStringLiteral("lblSigortali"), 60, 3840, 2740, 225, QStringLiteral("Sigortalı Sayısı"));
    etiket(h, QStringLiteral("lblPrimGun"), 60, 4080, 2740, 225, QStringLiteral("Prim Ödeme Gün Sayısı"));
    etiket(h, QStringLiteral("lblAyIcinde1"), 60, 4320, 1150, 450, QStringLiteral("Ay İçinde"));
    etiket(h, QStringLiteral("lblIseGirenler"), 1250, 4320, 1550, 225, QStringLiteral("İşe Girenler"));
    etiket(h, QStringLiteral("lblIstenAyrilanlar"), 1250, 4560, 1550, 225, QStringLiteral("İşten Ayrılanlar"));
    // Field30 to Field33 are spaced 240 apart from 3840: insured count, premium days, entries and
    // exits, as BilgiOku writes them.
    for (int i = 0; i < 4; ++i)
        alan(h, QStringLiteral("Field%1").arg(30 + i), 2850, 3840 + i * 240, 1500, 225);

    etiket(h, QStringLiteral("lblTahakkuk"), 4700, 3600, 11545, 225, QStringLiteral("TOPLAM TAHAKKUK BİLGİLERİ"), 7, true);
    etiket(h, QStringLiteral("lblKollar"), 4700, 3840, 5000, 225, QStringLiteral("SİGORTA KOLLARI"), 7, true);
    etiket(h, QStringLiteral("lblMatrah"), 9750, 3840, 2300, 225, QStringLiteral("Prime Esas Kazanç Toplamı"), 7, true);
    etiket(h, QStringLiteral("lblOran"), 12100, 3840, 1600, 225, QStringLiteral("Prim Oranı %"), 7, true);
    etiket(h, QStringLiteral("lblTutar"), 13750, 3840, 2450, 225, QStringLiteral("Prim Tutarı"), 7, true);
    const QStringList kollar{QStringLiteral("Kısa Vadeli Sigorta Kolları Primi"),
                             QStringLiteral("Malüllük, Yaşlılık ve Ölüm Sigortası Primi  (işv+işç)"),
                             QStringLiteral("Genel Sağlık Sigortası Primi  (işv+işç)"),
                             QStringLiteral("Sosyal Güvenlik Destek Primi"),
                             QStringLiteral("İşsizlik Sigortası Primi (işveren)"),
                             QStringLiteral("İşsizlik Sigortası Primi (işçi)"),
                             QStringLiteral("GENEL TOPLAM")};
    // Seven table lines at primSatiriUst(i), from 4080 to 5520; only the caption of the last one,
    // GENEL TOPLAM, is bold.
    for (int i = 0; i < 7; ++i) {
        const int top = primSatiriUst(i);
        etiket(h, QStringLiteral("lblKol%1").arg(i + 1), 4700, top, 5000, 225, kollar[i], 7, i == 6);
        for (int j = 0; j < 3; ++j) {
            static constexpr int left[3] = {9750, 12100, 13750}, width[3] = {2300, 1600, 2450};
            Item &f = alan(h, kPrimAlanlari[i][j], left[j], top, width[j], 225);
            // Amounts are right-aligned so that their digits line up.
            f.alignment = Qt::AlignRight | Qt::AlignTop;
        }
    }

    // The insured of the month: heading and column captions, every caption
    // at one size: "Ay İçinde" over its two dates, each on two lines, over
    // their days and months.
    etiket(h, QStringLiteral("lblCalistirilan"), 0, 6000, 16305, 269,
           QStringLiteral("2 - AY İÇİNDE ÇALIŞTIRILAN SİGORTALILAR"), 8, true);
    // The column captions fill 6990 to 7890, the bottom of the header.
    constexpr int kBaslikUstu = 6990;
    constexpr int kBaslikYuksekligi = 900;
    // baslik draws a centred bold caption and a box named after it plus "Kutu" over the same
    // rectangle, so each caption name must be distinct.
    auto baslik = [&h](const QString &name, int left, int top, int width, int height, const QString &caption) {
        Item &it = etiket(h, name, left, top, width, height, caption, 6, true);
        it.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        h.addBox(name + QStringLiteral("Kutu"), left, top, width, height);
    };
    auto baslik1 = [&](const QString &name, Sutun s, const QString &caption) {
        baslik(name, s.left, kBaslikUstu, s.width, kBaslikYuksekligi, caption);
    };
    baslik1(QStringLiteral("lblSira"), kSira, QStringLiteral("Sıra"));
    baslik1(QStringLiteral("lblSicilNumarasi"), kSicil, QStringLiteral("Sosyal Güvenlik Sicil Numarası"));
    baslik1(QStringLiteral("lblAdi"), kAd, QStringLiteral("Adı"));
    baslik1(QStringLiteral("lblSoyadi"), kSoyad, QStringLiteral("Soyadı"));
    baslik1(QStringLiteral("lblIlkSoyadi"), kIlkSoyad, QStringLiteral("İlk Soyadı"));
    baslik1(QStringLiteral("lblGunSayisi"), kGun, QStringLiteral("Gün Sayısı"));
    baslik1(QStringLiteral("lblPrimeEsas"), kKazanc, QStringLiteral("Prime Esas Kazanç"));
    baslik1(QStringLiteral("lblEksikGun"), kEksikNeden, QStringLiteral("Eksik Gün Nedeni"));
    baslik1(QStringLiteral("lblCikisNedeni"), kCikisNeden, QStringLiteral("İşten Çıkış Nedeni"));
    // The date captions take the middle band from 7215 to 7665, 450 tall, room for two lines; Gün
    // and Ay take the last 225.
    const int tarihUstu = kBaslikUstu + 225;
    const int gunAyUstu = kBaslikUstu + kBaslikYuksekligi - 225;
    // Ay İçinde spans the four day and month columns, 4 * 450 = 1800, from 9900 to 11700, where
    // kEksikNeden begins.
    baslik(QStringLiteral("lblAyIcinde"), kGirisGun.left, kBaslikUstu, 4 * 450, 225, QStringLiteral("Ay İçinde"));
    baslik(QStringLiteral("lblIseGiris"), kGirisGun.left, tarihUstu, 900, gunAyUstu - tarihUstu,
           QStringLiteral("İşe Giriş Tarihi"));
    baslik(QStringLiteral("lblIstenCikis"), kCikisGun.left, tarihUstu, 900, gunAyUstu - tarihUstu,
           QStringLiteral("İşten Çıkış Tarihi"));
    baslik(QStringLiteral("lblGirisGun"), kGirisGun.left, gunAyUstu, 450, 225, QStringLiteral("Gün"));
    baslik(QStringLiteral("lblGirisAy"), kGirisAy.left, gunAyUstu, 450, 225, QStringLiteral("Ay"));
    baslik(QStringLiteral("lblCikisGun"), kCikisGun.left, gunAyUstu, 450, 225, QStringLiteral("Gün"));
    baslik(QStringLiteral("lblCikisAy"), kCikisAy.left, gunAyUstu, 450, 225, QStringLiteral("Ay"));
}

void ar_aylikPrimHizmetBelgesi::buildDetail()
{
    Section &d = detail();
    // Each insured line is 285 tall, the same as the box height in sutun.
    d.height = 285;
    // sutun insets the field by 30 on each side inside a full-column box; with saga the value is
    // right-aligned for numbers.
    auto sutun = [&d](const QString &name, Sutun s, bool saga = false) -> Item & {
        Item &it = alan(d, name, s.left + 30, 30, s.width - 60, 225);
        if (saga)
            it.alignment = Qt::AlignRight | Qt::AlignTop;
        d.addBox(name + QStringLiteral("Kutu"), s.left, 0, s.width, 285);
        return it;
    };
    sutun(QStringLiteral("Field66"), kSira).alignment = Qt::AlignHCenter | Qt::AlignTop;
    sutun(QStringLiteral("Field68"), kSicil);
    // Field69 holds the row's identity number without printing it; Field67 is laid out hidden and
    // gets no value in FetchData.
    alan(d, QStringLiteral("Field69"), kSicil.left, 0, kSicil.width, 225).visible = false;
    alan(d, QStringLiteral("Field67"), kSira.left, 0, kSira.width, 225).visible = false;
    sutun(QStringLiteral("Field70"), kAd);
    sutun(QStringLiteral("Field71"), kSoyad);
    sutun(QStringLiteral("Field72"), kIlkSoyad);
    sutun(QStringLiteral("Field73"), kGun, true);
    sutun(QStringLiteral("Field74"), kKazanc, true);
    sutun(QStringLiteral("Field77"), kGirisGun).alignment = Qt::AlignHCenter | Qt::AlignTop;
    sutun(QStringLiteral("Field78"), kGirisAy).alignment = Qt::AlignHCenter | Qt::AlignTop;
    sutun(QStringLiteral("Field92"), kCikisGun).alignment = Qt::AlignHCenter | Qt::AlignTop;
    sutun(QStringLiteral("Field93"), kCikisAy).alignment = Qt::AlignHCenter | Qt::AlignTop;
    sutun(QStringLiteral("Field79"), kEksikNeden);
    sutun(QStringLiteral("Field80"), kCikisNeden);
}

void ar_aylikPrimHizmetBelgesi::buildPageFooter()
{
    Section &f = pageFooter();
    f.height = 1545;
    // Each formatting of the footer runs PageFooter_Format, which copies the running page totals
    // into Field87 to Field89.
    f.onFormat = [this] { PageFooter_Format(); };
    etiket(f, QStringLiteral("lblSayfaToplami"), 0, 0, 3500, 240, QStringLiteral("Bu Sayfanın Toplamı"), 7, true);
    etiket(f, QStringLiteral("lblSigortaliSayisi"), 3500, 0, 2500, 240, QStringLiteral("Sigortalı Sayısı"));
    alan(f, QStringLiteral("Field87"), 6000, 0, 1700, 240);
    // The day and earnings totals sit under the kGun and kKazanc detail columns.
    alan(f, QStringLiteral("Field88"), kGun.left, 0, kGun.width, 240).alignment = Qt::AlignRight | Qt::AlignTop;
    alan(f, QStringLiteral("Field89"), kKazanc.left, 0, kKazanc.width, 240).alignment = Qt::AlignRight | Qt::AlignTop;
    // Label75 starts empty; BilgiOku sets it to the page count followed by kBeyan.
    etiket(f, QStringLiteral("Label75"), 0, 300, 16305, 240, QString(), 7, true);

    f.addBox(QStringLiteral("Shape4"), 0, 600, 5500, 945);
    etiket(f, QStringLiteral("lblMuhur1"), 60, 630, 2000, 880,
           QStringLiteral("İŞVERENİN-ARACININ SİGORTALIYI DEVİR ALANIN ADI-SOYADI MÜHÜR veya KAŞESİ"), 6);
    // Field90 gets the employer's name from the firm record; Field91 gets no value in this file.
    alan(f, QStringLiteral("Field90"), 2100, 700, 3300, 500);
    f.addBox(QStringLiteral("Shape5"), 5500, 600, 5500, 945);
    etiket(f, QStringLiteral("lblMuhur2"), 5560, 630, 2200, 880,
           QStringLiteral("SERBEST MUHASEBECİ MALİ MÜŞAVİR ADI-SOYADI MÜHÜR veya KAŞESİ"), 6);
    alan(f, QStringLiteral("Field91"), 7800, 700, 3100, 500);
    f.addBox(QStringLiteral("Shape6"), 11000, 600, 2500, 945);
    etiket(f, QStringLiteral("lblUniteTarih"), 11060, 630, 2380, 400, QStringLiteral("ÜNİTEYE VERİLDİĞİ TARİH"), 6);
    f.addBox(QStringLiteral("Shape1"), 13500, 600, 2805, 945);
    etiket(f, QStringLiteral("lblResen"), 13560, 630, 1800, 225, QStringLiteral("RESEN DÜZENLENMİŞTİR"), 6);
    f.addBox(QStringLiteral("Shape2"), 15500, 630, 330, 225);
    etiket(f, QStringLiteral("lblKurumca"), 13560, 900, 2700, 270, QStringLiteral("(Kurum tarafından doldurulacaktır)"), 6);
}

void ar_aylikPrimHizmetBelgesi::ReportStart()
{
    core::SetupReportViewer(*this);
    pageSettings.LeftMargin = 283;
    pageSettings.TopMargin = 226;
    pageSettings.RightMargin = 56;
    pageSettings.BottomMargin = 226;
    pageSettings.Orientation = platform::report::OrientLandscape;
    core::ApplyReportMargins(*this);
    // EmekliBelgesi is copied before BilgiOku, which passes it to statuRakami and primTablosu.
    EmekliBelgesi = girdi.emekli;
    // Fields are emptied first so that nothing of an earlier run stays where BilgiOku or FetchData
    // write no value.
    AlanlariTemizle(false);
    BilgiOku();
    // The counters are reset after BilgiOku and before the viewer is shown. SiraNo starts at 1
    // because FetchData uses it both as the printed line number and as the 1-based index into
    // girdi.satirlar.
    SayfaPekToplami = 0;
    SiraNo = 1;
    SayfaGunToplami = 0;
    SayfaSigortaliSayisi = 0;
    Tag = Title = QStringLiteral("AYLIK PRİM VE HİZMET BELGESİ - ÖN SAYFA");
    sgkKagidiGoster(*this);
}

void ar_aylikPrimHizmetBelgesi::AlanlariTemizle(bool detailOnly)
{
    // With detailOnly true, only the detail's Field66 to Field80 are emptied; ReportStart passes
    // false.
    if (!detailOnly) {
        alanlariBosalt(pageHeader(), 1, 65);
        // These three carry an X suffix, so they are emptied by name.
        for (const char *name : {"Field54X", "Field55X", "Field56X"})
            pageHeader().item(QString::fromLatin1(name)).setText(QString());
        alanlariBosalt(pageFooter(), 87, 91);
    }
    alanlariBosalt(detail(), 66, 80);
}

void ar_aylikPrimHizmetBelgesi::BilgiOku()
{
    // The default cursor is restored after Trap in every case, including the early return for a
    // closed database, because that return leaves only the lambda.
    core::SetBusyCursor();
    core::Trap(QStringLiteral("BilgiOku"), [this] {
        Section &h = pageHeader();
        // Year and month are written before the database is opened, so they print even when it
        // cannot be opened.
        h.item(QStringLiteral("Field60")).setText(girdi.yil);
        h.item(QStringLiteral("Field61")).setText(girdi.ay);
        const QString statu = statuRakami(EmekliBelgesi);
        core::Database db = core::OpenDataDb(core::dbPersonel);
        // With a closed database, the firm, totals, premium table and page count keep the empty
        // values from AlanlariTemizle.
        if (!db.isOpen())
            return;
        // The period is the year and month texts read as integers; QString::toInt gives 0 for a
        // non-numeric text.
        const payroll::Donem donem{girdi.yil.toInt(), girdi.ay.toInt()};

        const std::optional<core::Firma> firma = core::FirmaOku(db);
        if (firma) {
            sicilKutulariDoldur(h, firma->sskNo);
            auto yaz = [&h](const char *name, const QString &text) { h.item(QString::fromLatin1(name)).setText(text); };
            // Three lines: workplace name, employer name, workplace title.
            yaz("Field10", firma->isyeriAdi + kCrLf + firma->isverenAdSoyad + kCrLf + firma->isyeriUnvani);
            yaz("Field12", firma->caddeSokak + u' ' + firma->binaNO);
            yaz("Field22", firma->semtMevki + u' ' + firma->bucakKoy);
            yaz("Field23", firma->ilceAdi);
            yaz("Field24", firma->ilAdi);
            yaz("Field25", firma->pstaKodu);
            yaz("Field14", firma->telefon);
            yaz("Field15", firma->ePosta);
            yaz("Field16", firma->isverenTcNo);
            yaz("Field17", firma->vergiNosu);
            pageFooter().item(QStringLiteral("Field90")).setText(firma->isverenAdSoyad);
        }

        const AyToplamlari ay = belgeToplamlari(db, donem, girdi.satirlar);
        // Counts are converted to double for core::CStr.
        h.item(QStringLiteral("Field30")).setText(core::CStr(double(ay.sigortaliSayisi)));
        h.item(QStringLiteral("Field31")).setText(core::CStr(ay.primGunu));
        h.item(QStringLiteral("Field32")).setText(core::CStr(double(ay.iseGirenler)));
        h.item(QStringLiteral("Field33")).setText(core::CStr(double(ay.istenAyrilanlar)));

        // Without a firm record no rate prints.
        const PrimTablosu tablo = primTablosu(EmekliBelgesi, ay.primMatrahi,
                                              firma ? std::optional<BelgeOranlari>(girdi.oranlar) : std::nullopt);
        // The six premium lines come from tablo.kalemler; for the GENEL TOPLAM line only the
        // amount, Field59, is written, and Field57 and Field58 get no value.
        for (int i = 0; i < 6; ++i) {
            const PrimKalemi &k = tablo.kalemler[size_t(i)];
            h.item(kPrimAlanlari[i][0]).setText(k.matrah);
            h.item(kPrimAlanlari[i][1]).setText(k.oran);
            h.item(kPrimAlanlari[i][2]).setText(k.tutar);
        }
        h.item(QStringLiteral("Field59")).setText(tablo.genelToplam);
        db.close();

        // The page count comes from the number of input rows; with three pages, Field64 shows "3"
        // and Label75 shows "3" followed by kBeyan.
        ToplamSayfaSayisi = belgeSayfaSayisi(int(girdi.satirlar.size()));
        h.item(QStringLiteral("Field64")).setText(QString::number(ToplamSayfaSayisi));
        pageFooter().item(QStringLiteral("Label75")).setText(QString::number(ToplamSayfaSayisi) + kBeyan);
        // This report is the front page, so its page number is always 1.
        h.item(QStringLiteral("Field65")).setText(QStringLiteral("1"));
    });
    core::SetDefaultCursor();
}

void ar_aylikPrimHizmetBelgesi::FetchData(bool &eof)
{
    // Seven rows, blank ones after a shorter list.
    if (SiraNo > kIlkSayfaSatiri) {
        eof = true;
        return;
    }
    eof = false;
    Section &d = detail();
    auto alanYaz = [&d](const char *name, const QString &text) { d.item(QString::fromLatin1(name)).setText(text); };
    if (SiraNo <= girdi.satirlar.size()) {
        // SiraNo is 1-based, hence the -1.
        const BelgeSatiri &satir = girdi.satirlar[SiraNo - 1];
        alanYaz("Field68", satir.sgkNo);
        alanYaz("Field69", satir.tcNo);
        alanYaz("Field70", satir.ad);
        alanYaz("Field71", satir.soyad);
        alanYaz("Field72", satir.ilkSoyadi);
        alanYaz("Field73", belgeGunMetni(satir.sgkGunu));
        // The day and earnings totals add each row's value from primSatiriGunu and
        // primSatiriKurusu; the earnings sum is formatted by paraMetni in PageFooter_Format.
        SayfaGunToplami += primSatiriGunu(satir);
        alanYaz("Field74", belgeTutarMetni(satir.primMatrahi));
        SayfaPekToplami += primSatiriKurusu(satir);
        gunAy(satir.giris, d.item(QStringLiteral("Field77")), d.item(QStringLiteral("Field78")));
        gunAy(satir.cikis, d.item(QStringLiteral("Field92")), d.item(QStringLiteral("Field93")));
        alanYaz("Field79", satir.eksikGunNedeni);
        alanYaz("Field80", satir.cikisNedeni);
        // Only rows with a non-blank identity number count towards the footer's insured count.
        if (!satir.tcNo.trimmed().isEmpty())
            ++SayfaSigortaliSayisi;
    } else {
        // The same detail items serve every line, so each field is emptied to keep the last filled
        // row from repeating on blank lines.
        for (const char *name : {"Field68", "Field69", "Field70", "Field71", "Field72", "Field73", "Field74", "Field77",
                                 "Field78", "Field92", "Field93", "Field79", "Field80"})
            alanYaz(name, QString());
    }
    // The line number prints on blank lines too.
    alanYaz("Field66", QString::number(SiraNo));
    ++SiraNo;
}

void ar_aylikPrimHizmetBelgesi::PageFooter_Format()
{
    // The totals the documents screen kept for the continuation pages
    // before the page was made (bildirge::ilkSayfaToplami adds the same).
    Section &f = pageFooter();
    f.item(QStringLiteral("Field87")).setText(QString::number(SayfaSigortaliSayisi));
    // The day total goes through core::CStr, as the header's premium days do.
    f.item(QStringLiteral("Field88")).setText(core::CStr(SayfaGunToplami));
    f.item(QStringLiteral("Field89")).setText(core::paraMetni(SayfaPekToplami, false));
}

void ar_aylikPrimHizmetBelgesi::ReportEnd() { core::FinishReportViewer(*this); }

void ar_aylikPrimHizmetBelgesi::ToolbarClick(platform::report::Tool &tool)
{
    core::HandleReportToolbar(*this, tool, Tag);
}

} // namespace sgk_documents

/*
 * Lays out and fills the yearly per-person timesheet. Each person gets a group keyed on a composed
 * heading string, with one detail line per stored month, the person's totals in the group footer
 * and the table's totals row in the report footer. The constructor builds all sections once, and
 * ReportStart clears the group key and sets the title. Each FetchData call walks the table with
 * m_satir and fills one line. When the heading changes, it first fills the previous person's
 * footer through kisiToplamlari. After the last person-month row, it closes the current person and
 * fills the grand totals from the row at index tabloSatirSayisi().
 */
#include "payroll_documents/reports/ar_A4PersonelPuantajListesi.h"

#include "payroll_documents/model/bordro_table.h"

#include "core/base/numbers.h"
#include "core/base/text_utils.h"
#include "core/ui/keyboard.h"

namespace payroll_documents {

namespace rpt = platform::report;

namespace {

// Width of an amount column. In the constructor, a column whose width equals kGun is centred and
// any other is right-aligned.
constexpr int kTutar = 660;
constexpr int kGun = 330; // "22,5" at the line's size
// Width of the month column at the left. The totals' captions take this width, and the first total
// starts at this x.
constexpr int kAyGenisligi = 1200;
constexpr int kSatirYuksekligi = 200;
// The group header holds the heading line (kBasYuksekligi) above the captions (kBaslikYuksekligi),
// plus 30: 240 + 340 + 30 = 570.
constexpr int kBasYuksekligi = 240;
constexpr int kBaslikYuksekligi = 340;
// Group key: it holds the composed person heading. fldBAS in the group header shows it, and any
// change of it starts a new person.
const QString kGrupAlani = QStringLiteral("fldGrup");

// The summed columns in print order: caption, detail field, table column.
struct Kolon {
    const char *baslik;
    const char *detay;
    int kolon;
    int genislik;
};
// Order matters. Index k names the total fields fld(k+1) and f(k+1), and for k below kGunSayisi it
// selects the day format in kisiToplamlari.
const Kolon kKolonlar[18] = {
    {"NG", "Field4", kolNormalGun, kGun},
    {"HT", "Field5", kolHaftaTatili, kGun},
    {"GT", "Field6", kolGenelTatil, kGun},
    {"Yİ", "Field7", kolYillikIzin, kGun},
    {"Mİ", "Field8", kolMazeretIzni, kGun},
    {"Gün", "Field11", kolSskGunu, kGun},
    {"İkramiye", "Field9", kolIkramiye, kTutar},
    {"Brüt Gelir", "Field10", kolBrut, kTutar},
    {"Sgt.Kes.", "Field13", kolSigorta, kTutar},
    {"İşsizlik", "Field14", kolIssizlikIsci, kTutar},
    {"Küm.Vrg. Matrahı", "Field15", kolKumVergiMatrahi, kTutar},
    {"G.Vergisi", "Field17", kolVergi, kTutar},
    {"Pul", "Field18", kolDamgaVergisi, kTutar},
    {"AGİ", "Field20", kolAgi, kTutar},
    {"Ek Gider + BES", "Field66", kolDigerKesinti, kTutar},
    {"Toplam Gelir", "Field67", kolBrutArtiAgi, kTutar},
    {"Toplam Kesinti", "Field68", kolTumKesintiler, kTutar},
    {"NET", "Field21", kolNetUcret, kTutar},
};
constexpr int kGunSayisi = 6; // the first six are day counts

} // namespace

ar_A4PersonelPuantajListesi::ar_A4PersonelPuantajListesi(BordroGirdisi girdi, QObject *parent)
    : BordroRaporu(std::move(girdi), QStringLiteral("ar_A4PersonelPuantajListesi"), QStringLiteral("YILLIK PUANTAJ LİSTESİ"),
                   parent, true)
{
    reportHeader().height = 0;
    pageFooter().height = 0;

    // The month column comes first and has no footer field; the 18 summed columns follow it.
    QList<RaporKolonu> kolonlar{{"Puantaj AY'ı", "fldAY", "", kAyGenisligi, kSolaDayali}};
    QStringList kisiAlanlari;
    int i = 0;
    for (const Kolon &k : kKolonlar) {
        kisiAlanlari << QStringLiteral("fld%1").arg(++i);
        kolonlar.append({k.baslik, k.detay, "", k.genislik, k.genislik == kGun ? kOrtali : kSagaDayali});
    }

    rpt::Section &grup = addGroup(QStringLiteral("GroupHeader1"), kGrupAlani);
    grup.height = kBasYuksekligi + kBaslikYuksekligi + 30;
    detail().height = kSatirYuksekligi;
    rpt::Section &kisi = groupFooter(0);
    kisi.height = 480;
    reportFooter().height = 480;
    // Captions in the group header, lines in the detail; the footers below.
    rpt::Section bos(rpt::SectionKind::ReportFooter, QString());
    // Footer items that kolonlariKur adds go into bos, a local section rather than one of the
    // report's. The two footers get their totals from toplamSatiri instead. The returned width
    // becomes the print width.
    const int genislik =
        kolonlariKur(grup, detail(), bos, kolonlar, kBasYuksekligi, kBaslikYuksekligi, 6, 6, "");
    PrintWidth = genislik;
    rpt::Item &bas = grup.addField(QStringLiteral("fldBAS"), 0, 0, genislik, kBasYuksekligi, kGrupAlani);
    bas.font = raporYazisi(8, true);
    bas.wordWrap = false;

    // Adds one totals row to s: the caption over the month column, then one field per kKolonlar
    // entry, named onEk plus its 1-based index. Fields are placed left to right from x 1200, so
    // the first day total spans 1200..1530 and the next starts at 1530.
    auto toplamSatiri = [&](rpt::Section &s, const QString &etiket, const QString &onEk) {
        rpt::Item &e = s.addLabel(QStringLiteral("lbl") + onEk, 0, 40, kAyGenisligi, 200, etiket);
        e.font = raporYazisi(6, true);
        e.alignment = kSolaDayali;
        e.wordWrap = false;
        QList<ToplamAlani> alanlar;
        int x = kAyGenisligi;
        for (const Kolon &k : kKolonlar) {
            alanlar.append({onEk + QString::number(alanlar.size() + 1), x, k.genislik});
            x += k.genislik;
        }
        toplamlariKur(s, alanlar, 0, 40, 6);
        // A rule across the full width at y 20, above the totals.
        s.addLine(QStringLiteral("lin") + onEk, 0, 20, genislik, 20);
    };
    // The person footer gets fld1..fld18 and the report footer f1..f18. These are the names
    // kisiToplamlari and genelToplamlar write to.
    toplamSatiri(kisi, QStringLiteral("Personel Toplamı"), QStringLiteral("fld"));
    toplamSatiri(reportFooter(), QStringLiteral("Genel Toplam"), QStringLiteral("f"));

    rpt::Section &ust = pageHeader();
    // Title of 330 at 0, employer block from 380 with four rows of 200, then 160 below: 1340 in
    // all.
    ust.height = 380 + 4 * 200 + 160;
    rpt::Item &baslik = ust.addLabel(QStringLiteral("lblBaslik"), 0, 0, genislik, 330, QString());
    baslik.font = raporYazisi(12, true);
    baslik.alignment = kOrtali;
    isverenBlogu(ust, genislik, 380,
                 {{"İşyeri Adı :", "fldisyeri"},
                  {"İşyeri Ünvanı :", "fldUnvan"},
                  {"İşveren Adı :", "fldIsveren"},
                  {"İşyeri Adresi :", "fldAdres"}},
                 {{"İşyeri SSK NO :", "fldSSKNO"}, {"Vergi Dairesi :", "fldVergiDairesi"}, {"Vergi No :", "fldVergiNo"}});

    // Filled or left alone, never printed.
    for (int n : {1, 2, 3, 12, 16, 19})
        detail().addField(QStringLiteral("Field%1").arg(n), 0, 0, 10, 10).visible = false;
    // A long value is drawn smaller, never cut.
    shrinkFieldsToFit();
}

void ar_A4PersonelPuantajListesi::Initialize()
{
    // The person's key; kept when it exists already.
    if (!field(kGrupAlani).isValid())
        setField(kGrupAlani, QString());
}

void ar_A4PersonelPuantajListesi::ReportStart()
{
    raporBaslat(rpt::OrientPortrait, 453, 226, 226, 226);
    // Emptied at each start so the first row's heading always differs from it, and no previous
    // person is closed.
    setField(kGrupAlani, QString());
    item(QStringLiteral("lblBaslik"))
        .setText(yilMetni() + QStringLiteral(" Yılına Ait Personel Bazında Puantaj Listesi"));
    groupHeader(0).newPage = LTipi;
    core::SetDefaultCursor();
    Title = QStringLiteral("YILLIK PUANTAJ LİSTESİ");
}

void ar_A4PersonelPuantajListesi::FetchData(bool &eof)
{
    // n counts the person-month rows; the totals row sits at index n, after them.
    const int n = tabloSatirSayisi();
    // Past the last person-month row: close the current person if there is one, print the grand
    // totals, and end.
    if (m_satir > n - 1) {
        if (!field(kGrupAlani).toString().trimmed().isEmpty())
            kisiToplamlari(m_satir - 1);
        genelToplamlar(n);
        eof = true;
        return;
    }
    eof = false;
    // Rows share a group only while TC number, SGK number and name all match, so a name spelt
    // differently in one month starts a new group.
    const QString baslik = QStringLiteral("TC NO: ") + hucre(m_satir, kolTcNo) + QStringLiteral("  SSK NO: ")
                           + hucre(m_satir, kolSgkNo) + QStringLiteral("  ADI SOYADI: ") + hucre(m_satir, kolAdSoyad);
    if (baslik != field(kGrupAlani).toString()) {
        // An empty key means no person yet, so the first row closes no footer.
        if (!field(kGrupAlani).toString().trimmed().isEmpty())
            kisiToplamlari(m_satir - 1);
        setField(kGrupAlani, baslik);
    }
    // Columns 4 to 21 go through alan(c), formatted by hucreSayisi.
    for (int c = 4; c <= 21; ++c)
        alan(c).setText(hucreSayisi(m_satir, c));
    // The month line shows the name of the month stored in the row's column 23.
    item(QStringLiteral("fldAY")).setText(core::AyAdi(int(hucreDegeri(m_satir, kolAy))));
    item(QStringLiteral("Field66")).setText(hucreSayisi(m_satir, kolDigerKesinti));
    item(QStringLiteral("Field67")).setText(hucreSayisi(m_satir, kolBrutArtiAgi));
    item(QStringLiteral("Field68")).setText(hucreSayisi(m_satir, kolTumKesintiler));
    // Advanced only after a line is filled, so the next call reads the next row.
    ++m_satir;
}

void ar_A4PersonelPuantajListesi::kisiToplamlari(int satir)
{
    // Person totals come from m_baski rather than from the table, as integer values formatted
    // below.
    const BasiliSatir &toplam = m_baski.kisiToplami(satir - 1);
    for (size_t k = 0; k < std::size(kKolonlar); ++k) {
        // Amounts without grouping; nothing for 0.
        const qint64 x = toplam[kKolonlar[k].kolon];
        // The first kGunSayisi entries are the day columns and go through gunMetni; the zero check
        // applies only to amounts.
        const QString metin = int(k) < kGunSayisi ? gunMetni(x) : x == 0 ? QString() : core::paraMetni(x, false);
        item(QStringLiteral("fld%1").arg(k + 1)).setText(metin);
    }
}

void ar_A4PersonelPuantajListesi::genelToplamlar(int toplamSatiri)
{
    // Grand totals read the table's totals row through hucreSayisi, the same formatting the detail
    // lines use.
    for (size_t k = 0; k < std::size(kKolonlar); ++k)
        item(QStringLiteral("f%1").arg(k + 1)).setText(hucreSayisi(toplamSatiri, kKolonlar[k].kolon));
}

} // namespace payroll_documents

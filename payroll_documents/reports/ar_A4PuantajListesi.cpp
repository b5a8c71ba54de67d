/*
 * Lays out and fills the monthly timesheet list. Column captions sit in the page header under the
 * employer block, with one detail line per table row and the totals row in the report footer. The
 * constructor builds the layout from kKolonlar. Each FetchData call copies one person-month row,
 * and past the last one raporToplamlari copies the totals row before eof is set.
 */
#include "payroll_documents/reports/ar_A4PuantajListesi.h"

#include "payroll_documents/model/bordro_table.h"

#include "core/ui/keyboard.h"

namespace payroll_documents {

namespace rpt = platform::report;

namespace {

// The line's figures at one size: a 13-digit SGK number, "22,5" days and
// "99.999,99" in their columns; the totals on two lines, each reaching over
// the column before it.
constexpr double kSatirPuntosu = 6;
// Width of an amount column; kGun is the width of a day column.
constexpr int kTutar = 650;
constexpr int kGun = 300;
constexpr int kSatirYuksekligi = 220;
constexpr int kBaslikUstu = 1260; // below the employer block's four rows
constexpr int kBaslikYuksekligi = 430; // three lines of caption

// Each entry gives caption, detail field, report-footer total field, width and alignment. The SGK
// number and name columns have no total.
const QList<RaporKolonu> kKolonlar = {
    {"SGK No", "Field1", "", 1030, kSolaDayali},
    {"Ad Soyad", "Field3", "", 1670, kSolaDayali},
    {"NG", "Field4", "Field48", kGun, kOrtali},
    {"HT", "Field5", "Field49", kGun, kOrtali},
    {"GT", "Field6", "Field50", kGun, kOrtali},
    {"Yİ", "Field7", "Field51", kGun, kOrtali},
    {"Mİ", "Field8", "Field52", kGun, kOrtali},
    {"Gün", "Field11", "Field55", kGun, kOrtali},
    {"Brüt Gelir", "Field10", "Field54", kTutar, kSagaDayali},
    {"Sgt.Kes.", "Field13", "Field57", kTutar, kSagaDayali},
    {"İşsizlik", "Field14", "Field58", kTutar, kSagaDayali},
    {"G.Vergisi", "Field17", "Field61", kTutar, kSagaDayali},
    {"Pul", "Field18", "Field62", kTutar, kSagaDayali},
    {"AGİ", "Field20", "Field64", kTutar, kSagaDayali},
    {"Ek Gider + BES", "Field66", "Field69", kTutar, kSagaDayali},
    {"Toplam Gelir", "Field67", "Field72", kTutar, kSagaDayali},
    {"Toplam Kesinti", "Field68", "Field73", kTutar, kSagaDayali},
    {"NET", "Field21", "Field65", kTutar, kSagaDayali},
};

} // namespace

ar_A4PuantajListesi::ar_A4PuantajListesi(BordroGirdisi girdi, QObject *parent)
    : BordroRaporu(std::move(girdi), QStringLiteral("ar_A4PuantajListesi"), QStringLiteral("PERSONEL PUANTAJ LİSTESİ"), parent)
{
    reportHeader().height = 0;
    pageFooter().height = 0;
    rpt::Section &ust = pageHeader();
    // Employer block and title above 1260, three caption lines of 430, and 30 below: 1720 in all.
    ust.height = kBaslikUstu + kBaslikYuksekligi + 30;
    detail().height = kSatirYuksekligi;
    reportFooter().height = 460;

    // Returns the columns' total width, used as the print width and as the title's width.
    const int genislik = kolonlariKur(ust, detail(), reportFooter(), kKolonlar, kBaslikUstu, kBaslikYuksekligi, 6,
                                      kSatirPuntosu, "Field3");
    PrintWidth = genislik;
    rpt::Item &baslik = ust.addLabel(QStringLiteral("lblBaslik"), 0, 0, genislik, 330, QString());
    baslik.font = raporYazisi(12, true);
    baslik.alignment = kOrtali;
    isverenBlogu(ust, genislik, 380,
                 {{"İşyeri Adı :", "fldisyeri"},
                  {"İşyeri Ünvanı :", "fldUnvan"},
                  {"İşveren Adı :", "fldIsveren"},
                  {"İşyeri Adresi :", "fldAdres"}},
                 {{"İşyeri SSK NO :", "fldSSKNO"}, {"Vergi Dairesi :", "fldVergiDairesi"}, {"Vergi No :", "fldVergiNo"}});

    // Filled, never printed.
    for (int n : {2, 9, 12, 15, 16, 19})
        detail().addField(QStringLiteral("Field%1").arg(n), 0, 0, 10, 10).visible = false;
    // Footer totals for the hidden detail columns 9, 12, 15, 16 and 19, each at field c + 44 as
    // raporToplamlari writes them.
    for (int n : {53, 56, 59, 60, 63})
        reportFooter().addField(QStringLiteral("Field%1").arg(n), 0, 0, 10, 10).visible = false;
    // A long value is drawn smaller, never cut.
    shrinkFieldsToFit();
}

void ar_A4PuantajListesi::ReportStart()
{
    raporBaslat(rpt::OrientPortrait, 453, 226, 453, 226);
    item(QStringLiteral("lblBaslik")).setText(donemBasligi() + QStringLiteral(" Ay'ına ait Puantaj Listesi"));
    core::SetDefaultCursor();
    Title = QStringLiteral("PERSONEL PUANTAJ LİSTESİ");
}

void ar_A4PuantajListesi::FetchData(bool &eof)
{
    const int n = tabloSatirSayisi();
    // Past the last person-month row, the totals row at index n goes to the footer.
    if (m_satir > n - 1) {
        raporToplamlari(n);
        eof = true;
        return;
    }
    eof = false;
    // The name is copied as text; every other column, including the SGK and TC numbers, goes
    // through hucreSayisi.
    for (int c = 1; c <= 21; ++c)
        alan(c).setText(c == kolAdSoyad ? hucre(m_satir, c) : hucreSayisi(m_satir, c));
    // Columns 24 to 26 go to fields 66 to 68 rather than to their column numbers.
    alan(66).setText(hucreSayisi(m_satir, kolDigerKesinti));
    alan(67).setText(hucreSayisi(m_satir, kolBrutArtiAgi));
    alan(68).setText(hucreSayisi(m_satir, kolTumKesintiler));
    ++m_satir;
}

void ar_A4PuantajListesi::raporToplamlari(int toplamSatiri)
{
    // The footer field of column c is c + 44: NG (4) lands in Field48 and NET (21) in Field65, as
    // kKolonlar lists.
    for (int c = 4; c <= 21; ++c)
        alan(c + 44).setText(hucreSayisi(toplamSatiri, c));
    // The three composed sums go to 69, 72 and 73, outside the +44 rule.
    alan(69).setText(hucreSayisi(toplamSatiri, kolDigerKesinti));
    alan(72).setText(hucreSayisi(toplamSatiri, kolBrutArtiAgi));
    alan(73).setText(hucreSayisi(toplamSatiri, kolTumKesintiler));
}

} // namespace payroll_documents

/*
 * Prints the monthly wage payroll in landscape, one line per person, with the employer's premium
 * and unemployment shares beside each line and totals at the end. The constructor builds the page
 * header (title, employer block, column captions), the detail line and a two-line report footer
 * from kKolonlar through kolonlariKur. ReportStart prepares the page and firm texts and works out
 * the employer's shares once. Each FetchData call then fills one detail line from row m_satir.
 * When it reaches the table's last row, which holds the totals, it fills the footer from that row
 * and ends the run.
 */
#include "payroll_documents/reports/ar_A4YatayBordro.h"

#include "core/base/numbers.h"
#include "core/base/value_utils.h"
#include "core/ui/data_access.h"
#include "core/ui/error_box.h"
#include "core/ui/keyboard.h"

namespace payroll_documents {

namespace rpt = platform::report;

namespace {

// The line's figures at one size: a 13-digit SGK number, an identity number,
// "22,5" days and "99.999,99" in their columns; the totals on two lines,
// each reaching over the column before it.
constexpr double kSatirPuntosu = 5.5;
// Widths in twips. The three text columns take 2860, the six day columns 6 × 290, the eighteen
// amount columns 18 × 610 and the signature 520, which makes 16100 in all; kolonlariKur returns
// that width and it becomes PrintWidth.
constexpr int kTutar = 610;
constexpr int kGun = 290;
constexpr int kSatirYuksekligi = 200;
constexpr int kBaslikUstu = 1230; // top of the caption row in the page header
constexpr int kBaslikYuksekligi = 430; // three lines of caption

// Each entry gives caption, detail field, footer total field, width and alignment. For Field4 to
// Field21 the total is the detail number plus 44, which raporToplamlari relies on. The later pairs
// are set by hand: 66→69, 67→70, 68→71, 72→73, 74→76 and 75→77. NG is the first column with a
// total, so the footer's first total reaches back over Personel.
const QList<RaporKolonu> kKolonlar = {
    {"SGK No", "Field1", "", 950, kSolaDayali},
    {"TC No", "Field2", "", 810, kSolaDayali},
    {"Personel", "Field3", "", 1100, kSolaDayali},
    {"NG", "Field4", "Field48", kGun, kOrtali},
    {"HT", "Field5", "Field49", kGun, kOrtali},
    {"GT", "Field6", "Field50", kGun, kOrtali},
    {"Yİ", "Field7", "Field51", kGun, kOrtali},
    {"Mİ", "Field8", "Field52", kGun, kOrtali},
    {"Gün", "Field11", "Field55", kGun, kOrtali},
    {"İkramiye", "Field9", "Field53", kTutar, kSagaDayali},
    {"Brüt Gelir", "Field10", "Field54", kTutar, kSagaDayali},
    {"Ek Gelir", "Field72", "Field73", kTutar, kSagaDayali},
    {"Sgt.Mth", "Field12", "Field56", kTutar, kSagaDayali},
    {"Sgt.Kes.", "Field13", "Field57", kTutar, kSagaDayali},
    {"İşsizlik", "Field14", "Field58", kTutar, kSagaDayali},
    {"Küm.GV. Matrahı", "Field15", "Field59", kTutar, kSagaDayali},
    {"GV. Matrahı", "Field16", "Field60", kTutar, kSagaDayali},
    {"Gelir Vergisi", "Field17", "Field61", kTutar, kSagaDayali},
    {"Pul", "Field18", "Field62", kTutar, kSagaDayali},
    {"Kes.Top.", "Field19", "Field63", kTutar, kSagaDayali},
    {"AGİ", "Field20", "Field64", kTutar, kSagaDayali},
    {"Ek Gider + BES", "Field66", "Field69", kTutar, kSagaDayali},
    {"İŞV Prim", "Field74", "Field76", kTutar, kSagaDayali},
    {"İŞV işzk", "Field75", "Field77", kTutar, kSagaDayali},
    {"Toplam Gelir", "Field67", "Field70", kTutar, kSagaDayali},
    {"Toplam Kesinti", "Field68", "Field71", kTutar, kSagaDayali},
    {"NET", "Field21", "Field65", kTutar, kSagaDayali},
    {"İmza", "Field22", "", 520, kOrtali},
};

// Kuruş as the employer's columns print them: "0,00" for none.
QString tutar(qint64 kurus) { return core::paraMetni(kurus); }

} // namespace

ar_A4YatayBordro::ar_A4YatayBordro(BordroGirdisi girdi, QObject *parent)
    : BordroRaporu(std::move(girdi), QStringLiteral("ar_A4YatayBordro"), QStringLiteral("ÜCRET BORDROSU"), parent)
{
    // Only three sections have height. The page header is 1230 + 430 + 30 = 1690 twips, with the
    // captions ending 30 above its bottom. The detail line is 200 twips. The footer is 460, and
    // its two total lines run from 40 to 440.
    reportHeader().height = 0;
    pageFooter().height = 0;
    rpt::Section &ust = pageHeader();
    ust.height = kBaslikUstu + kBaslikYuksekligi + 30;
    detail().height = kSatirYuksekligi;
    reportFooter().height = 460;

    // Captions are set at 6 pt and rows at 5.5 pt; "Field3" puts "Rapor Toplamı" under the
    // Personel column. detail().height must already be set, because kolonlariKur sizes the detail
    // fields and the row's bottom line from it.
    const int genislik = kolonlariKur(ust, detail(), reportFooter(), kKolonlar, kBaslikUstu, kBaslikYuksekligi, 6,
                                      kSatirPuntosu, "Field3");
    PrintWidth = genislik;
    // FetchData never writes field 22, so every line keeps this placeholder to sign on.
    detail().item(QStringLiteral("Field22")).setText(QStringLiteral("............."));

    rpt::Item &baslik = ust.addLabel(QStringLiteral("lblBaslik"), 0, 0, genislik, 330, QStringLiteral("ÜCRET BORDROSU"));
    baslik.font = raporYazisi(12, true);
    baslik.alignment = kOrtali;
    // With a width of 16100, the right block starts at 16100 − 6000 = 10100. The four rows fill
    // 380 to 1180, just above the line at 1210 that sits over the captions.
    isverenBlogu(ust, genislik, 380,
                 {{"İşyeri Adı :", "fldisyeri"},
                  {"İşyeri Ünvanı :", "fldUnvan"},
                  {"İşveren Adı :", "fldIsveren"},
                  {"İşyeri Adresi :", "fldAdres"}},
                 {{"İşyeri SSK NO :", "fldSSKNO"},
                  {"Vergi Dairesi :", "fldVergiDairesi"},
                  {"Vergi No :", "fldVergiNo"},
                  {"Ait Olduğu AY :", "fldAYYIL"}});
    ust.addLine(QStringLiteral("linBaslikUst"), 0, kBaslikUstu - 20, genislik, kBaslikUstu - 20);
    // A long value is drawn smaller, never cut.
    shrinkFieldsToFit();
}

void ar_A4YatayBordro::ReportStart()
{
    // Margins are in twips. raporBaslat also resets m_satir to 1, so every run starts with the
    // first person.
    raporBaslat(rpt::OrientLandscape, 340, 56, 396, 226);
    // raporBaslat fills only the firm fields, not the period, so fldAYYIL is set here after it.
    item(QStringLiteral("fldAYYIL")).setText(donemBasligi());
    // The shares are worked out from the printed figures at each start, before the first FetchData
    // reads m_isveren.
    isverenPaylariniHesapla();
    core::SetDefaultCursor();
    Title = QStringLiteral("ÜCRET BORDROSU");
}

void ar_A4YatayBordro::isverenPaylariniHesapla()
{
    m_isveren = basiliIsverenPaylari(m_girdi.tablo, m_baski, m_girdi.isverenIssizlikOrani);
}

void ar_A4YatayBordro::FetchData(bool &eof)
{
    // n counts the totals row. With three people n is 4: rows 1 to 3 print as lines, and the call
    // with m_satir = 4 fills the footer from row 4 and sets eof.
    const int n = tabloSatirSayisi();
    if (m_satir > n - 1) {
        raporToplamlari(n);
        eof = true;
        return;
    }
    eof = false;
    // Fields 1 to 21 take the table column of the same number. Only the name column prints its raw
    // text; the others go through hucreSayisi, which leaves zero figures blank.
    for (int c = 1; c <= 21; ++c)
        alan(c).setText(c == kolAdSoyad ? hucre(m_satir, c) : hucreSayisi(m_satir, c));
    // "GV. Matrahı" shows the month's tax base in place of the cumulative tax.
    const struct {
        int alanNo;
        int kolon;
    } ekler[] = {{66, kolDigerKesinti}, {67, kolBrutArtiAgi}, {68, kolTumKesintiler}, {16, kolVergiMatrahi}, {72, kolEkGelir}};
    // This runs after the first loop, so the value that loop put in field 16 is replaced here.
    for (const auto &e : ekler)
        alan(e.alanNo).setText(hucreSayisi(m_satir, e.kolon));

    // m_isveren.satirlar counts from 0 while table rows count from 1, hence m_satir - 1.
    const BasiliIsverenPayi &isveren = m_isveren.satirlar[m_satir - 1];
    alan(74).setText(tutar(isveren.prim));
    alan(75).setText(tutar(isveren.issizlik));
    ++m_satir;
}

void ar_A4YatayBordro::raporToplamlari(int toplamSatiri)
{
    // Columns 4 to 21 of the totals row go to fields 48 to 65; for example, NG's total (column 4)
    // goes to field 48. Field 60 is then replaced by the month's tax base, as on the detail line.
    for (int c = 4; c <= 21; ++c)
        alan(c + 44).setText(hucreSayisi(toplamSatiri, c));
    const struct {
        int alanNo;
        int kolon;
    } ekler[] = {{69, kolDigerKesinti}, {70, kolBrutArtiAgi}, {71, kolTumKesintiler}, {60, kolVergiMatrahi}, {73, kolEkGelir}};
    for (const auto &e : ekler)
        alan(e.alanNo).setText(hucreSayisi(toplamSatiri, e.kolon));
    // These totals come from the same employer computation as the rows, not from the table's
    // totals row.
    alan(76).setText(tutar(m_isveren.toplam.prim));
    alan(77).setText(tutar(m_isveren.toplam.issizlik));
}

} // namespace payroll_documents

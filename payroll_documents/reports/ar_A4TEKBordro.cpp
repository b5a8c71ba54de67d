/*
 * Lays out and fills the payroll envelope, one A5 landscape page per person. The group header
 * holds the title, the employer block and the person's identity. The detail holds three framed
 * boxes of days, earnings and deductions, and the group footer holds a receipt line to sign.
 * satirEkle and kutu build caption-colon-field lines and framed boxes of them. ReportStart fills
 * the period once; each FetchData call copies one table row, sets the identity fields only when
 * the TC number changes, and stops before the totals row.
 */
#include "payroll_documents/reports/ar_A4TEKBordro.h"

#include "payroll_documents/model/bordro_table.h"

#include "core/ui/keyboard.h"

namespace payroll_documents {

namespace rpt = platform::report;

namespace {

// Page width; every box and right-hand column is placed against it.
constexpr int kGenislik = 11000;
// Height of one caption line; a box grows by this much per line.
constexpr int kSatir = 210;
// Group key, and also the TC field shown in the person box.
const QString kKisiAlani = QStringLiteral("fldTCNO");

struct KutuSatiri {
    const char *baslik;
    const char *alan;
};

// A caption, " : " and a field on one line.
void satirEkle(rpt::Section &s, const QString &ad, int x, int y, int baslikGenisligi, int alanGenisligi,
               const QString &baslik, const QString &alan, const QString &veriAlani = QString(),
               int hizalama = kSolaDayali)
{
    rpt::Item &e = s.addLabel(ad, x, y, baslikGenisligi, kSatir, baslik);
    e.font = raporYazisi(8, true);
    e.wordWrap = false;
    // The colon sits right after the caption in a 120-wide label. The field starts 150 past the
    // caption, 30 beyond the colon's right edge.
    rpt::Item &iki = s.addLabel(ad + QStringLiteral("_"), x + baslikGenisligi, y, 120, kSatir, QStringLiteral(":"));
    iki.font = raporYazisi(8, true);
    // Only a line given veriAlani binds its field to data; the others get their text through
    // item().
    rpt::Item &f = s.addField(alan, x + baslikGenisligi + 150, y, alanGenisligi, kSatir, veriAlani);
    f.font = raporYazisi(8.5);
    f.alignment = hizalama;
    f.wordWrap = false;
}

// A framed box of caption lines from `y` down; returns its bottom.
int kutu(rpt::Section &s, const QString &ad, int x, int y, int genislik, int baslikGenisligi,
         const QList<KutuSatiri> &satirlar)
{
    // Height: 40 above, one line per row, 40 below. Six rows give 6 * 210 + 80 = 1340.
    const int yukseklik = int(satirlar.size()) * kSatir + 80;
    s.addBox(ad, x, y, genislik, yukseklik);
    int i = 0;
    for (const KutuSatiri &k : satirlar) {
        const QString alan = QString::fromLatin1(k.alan);
        // The field width genislik - baslikGenisligi - 270 ends the field 60 inside the box: x +
        // 60 + caption + 150 + width = x + genislik - 60. Each field is named after its entry, and
        // its caption is "lbl" plus that name.
        satirEkle(s, QStringLiteral("lbl") + alan, x + 60, y + 40 + i * kSatir, baslikGenisligi,
                  genislik - baslikGenisligi - 270, QString::fromUtf8(k.baslik), alan, QString(), kSagaDayali);
        ++i;
    }
    // Callers place the next box, or the section height, from this bottom.
    return y + yukseklik;
}

} // namespace

ar_A4TEKBordro::ar_A4TEKBordro(BordroGirdisi girdi, QObject *parent)
    : BordroRaporu(std::move(girdi), QStringLiteral("ar_A4TEKBordro"), QStringLiteral("Bordro Zarfı"), parent)
{
    reportHeader().height = 0;
    pageHeader().height = 0;
    pageFooter().height = 0;
    reportFooter().height = 0;
    PrintWidth = kGenislik;

    // The envelope's head: a group per person, each on a page of its own.
    rpt::Section &ust = addGroup(QStringLiteral("GroupHeader1"), kKisiAlani);
    ust.newPage = true;
    rpt::Item &baslik = ust.addLabel(QStringLiteral("lblBaslik"), 0, 0, kGenislik, 330, QStringLiteral("BORDRO ZARFI"));
    baslik.font = raporYazisi(13, true);
    baslik.alignment = kOrtali;

    const int isverenUstu = 380;
    // Box for four full-width rows and two rows of pairs: 6 * 210 + 80 = 1340.
    ust.addBox(QStringLiteral("shpIsveren"), 0, isverenUstu, kGenislik, 6 * kSatir + 80);
    const int sag = 6000;
    const QPair<const char *, const char *> sol[] = {{"İşyeri Adı :", "fldisyeri"},
                                                     {"İşyeri Ünvanı :", "fldUnvan"},
                                                     {"İşveren Adı :", "fldIsveren"},
                                                     {"İşyeri Adresi :", "fldAdres"}};
    int y = isverenUstu + 40;
    int i = 0;
    // Each of the four rows has its caption at 60 and its field from 1600 to 10900.
    for (const auto &[b, a] : sol) {
        rpt::Item &e = ust.addLabel(QStringLiteral("lblIsveren%1").arg(++i), 60, y, 1500, kSatir, QString::fromUtf8(b));
        e.font = raporYazisi(8, true);
        e.wordWrap = false;
        rpt::Item &f = ust.addField(QString::fromLatin1(a), 1600, y, kGenislik - 1700, kSatir);
        f.font = raporYazisi(8.5);
        f.wordWrap = false;
        y += kSatir;
    }
    const QPair<const char *, const char *> ciftler[] = {{"İşyeri SSK NO :", "fldSSKNO"}, {"Vergi No :", "fldVergiNo"},
                                                         {"Vergi Dairesi :", "fldVergiDairesi"},
                                                         {"Ait Olduğu AY :", "fldAYYIL"}};
    // k % 2 picks the column and k / 2 the row, so k = 3 puts the period at x 6000 on the second
    // pair row. Left fields run 1600..5900 and right ones 7540..10940, so neither reaches the
    // other's column.
    for (int k = 0; k < 4; ++k) {
        const int x = k % 2 == 0 ? 60 : sag;
        const int yy = y + (k / 2) * kSatir;
        rpt::Item &e = ust.addLabel(QStringLiteral("lblIsveren%1").arg(++i), x, yy, 1500, kSatir,
                                    QString::fromUtf8(ciftler[k].first));
        e.font = raporYazisi(8, true);
        e.wordWrap = false;
        rpt::Item &f = ust.addField(QString::fromLatin1(ciftler[k].second), x + 1540, yy,
                                    k % 2 == 0 ? sag - 1700 : kGenislik - sag - 1600, kSatir);
        f.font = raporYazisi(8.5);
        f.wordWrap = false;
    }

    // 380 + 1340 + a 60 gap = 1780.
    const int kisiUstu = isverenUstu + 6 * kSatir + 80 + 60;
    ust.addBox(QStringLiteral("shpPersonel"), 0, kisiUstu, kGenislik, 2 * kSatir + 80);
    satirEkle(ust, QStringLiteral("lblSgkNo"), 60, kisiUstu + 40, 2300, 3000, QStringLiteral("Personel SGK No"),
              QStringLiteral("Field1"));
    // The TC field is bound to the group key, so it shows the key FetchData sets.
    satirEkle(ust, QStringLiteral("lblTcNo"), sag, kisiUstu + 40, 2300, 2500, QStringLiteral("Personel TC Kimlik No"),
              kKisiAlani, kKisiAlani);
    satirEkle(ust, QStringLiteral("lblAdSoyad"), 60, kisiUstu + 40 + kSatir, 2300, 6000,
              QStringLiteral("Personelin Adı Soyadı"), QStringLiteral("Field3"));
    // The header ends 60 below the person box: 1780 + 500 + 60 = 2340.
    ust.height = kisiUstu + 2 * kSatir + 80 + 60;

    // The boxes of days, earnings, and deductions with the net.
    rpt::Section &d = detail();
    // The deductions' captions are the longest: their box takes from the
    // earnings' box, whose captions are short.
    const int kutuGenisligi = (kGenislik - 2 * 80) / 3;
    // With a width of 11000, the left box is (11000 - 160) / 3 = 3613, the middle 3313, and the
    // right 10840 - 3613 - 3313 = 3914. The right box starts at 7086 and ends at exactly 11000.
    const int ortaGenislik = kutuGenisligi - 300;
    const int sagGenislik = kGenislik - 2 * 80 - kutuGenisligi - ortaGenislik;
    const int gunAlti = kutu(d, QStringLiteral("shpGunler"), 0, 0, kutuGenisligi, 1800,
                             {{"Normal Gün", "Field4"},
                              {"Hafta Tatili", "Field5"},
                              {"Genel Tatil", "Field6"},
                              {"Yıllık İzin", "Field7"},
                              {"Mazeret İzni", "Field8"},
                              {"Sigorta Günü", "Field11"}});
    // The reduction's caption runs over two lines.
    const int indirimUstu = gunAlti + 60;
    // Placed under the day box at 1400, with three lines: two of caption, then the colon and field
    // on the third. Its bottom is 2110.
    d.addBox(QStringLiteral("shpIndirim"), 0, indirimUstu, kutuGenisligi, 3 * kSatir + 80);
    rpt::Item &ib = d.addLabel(QStringLiteral("lblField72"), 60, indirimUstu + 40, kutuGenisligi - 120, 2 * kSatir,
                               QStringLiteral("Vergi Matrahında uygulanan Göçmen/Sakatlık/Özel indirim Tutarı"));
    ib.font = raporYazisi(8, true);
    rpt::Item &iki = d.addLabel(QStringLiteral("lblField72_"), 60, indirimUstu + 40 + 2 * kSatir, 120, kSatir,
                                QStringLiteral(":"));
    iki.font = raporYazisi(8, true);
    rpt::Item &indirim = d.addField(QStringLiteral("Field72"), 210, indirimUstu + 40 + 2 * kSatir,
                                    kutuGenisligi - 330, kSatir);
    indirim.font = raporYazisi(8.5);
    indirim.alignment = kSagaDayali;
    const int solAlt = indirimUstu + 3 * kSatir + 80;

    // Middle box at 3613 + 80 = 3693, eight rows, bottom 1760.
    const int ortaAlt = kutu(d, QStringLiteral("shpGelirler"), kutuGenisligi + 80, 0, ortaGenislik, 1800,
                             {{"İkramiye", "Field9"},
                              {"Fazla Mesai", "FMesai"},
                              {"Brüt Gelir", "Field10"},
                              {"Sigorta Matrahı", "Field12"},
                              {"Sigorta Keseneği", "Field13"},
                              {"AGİ", "Field20"},
                              {"Ek Gelir", "Field71"},
                              {"Ek Gider + BES", "Field66"}});
    // Right box at 7086. Its ten rows make it the tallest, with bottom 2180.
    const int sagAlt = kutu(d, QStringLiteral("shpKesintiler"), kutuGenisligi + ortaGenislik + 2 * 80, 0, sagGenislik, 2550,
                            {{"Personel İşsizlik Kesintisi", "Field14"},
                             {"Küm.Vrg. Matrahı", "Field15"},
                             {"Küm.Gelir Vergisi", "Field16"},
                             {"Gelir Vergisi Matrahı", "Field70"},
                             {"Gelir Vergisi", "Field17"},
                             {"Kesintiler Toplamı", "Field19"},
                             {"Damga Pulu", "Field18"},
                             {"Toplam Gelir", "Field67"},
                             {"Toplam Kesinti", "Field68"},
                             {"NET", "Field21"}});
    d.item(QStringLiteral("Field21")).font = raporYazisi(9, true);
    // Tallest of the three columns plus 100: max(2110, 1760, 2180) + 100 = 2280.
    d.height = std::max({solAlt, ortaAlt, sagAlt}) + 100;

    // The receipt line under each envelope.
    rpt::Section &alt = groupFooter(0);
    // Holds the period text set in ReportStart, printed before the receipt sentence.
    rpt::Item &donem = alt.addField(QStringLiteral("Field69"), 0, 100, 1500, kSatir);
    donem.font = raporYazisi(9, true);
    donem.wordWrap = false;
    rpt::Item &makbuz = alt.addLabel(QStringLiteral("lblMakbuz"), 1550, 100, 6500, kSatir,
                                     QStringLiteral("Ayına ait NET ödenen tutarın tamamını nakden aldım."));
    makbuz.font = raporYazisi(9);
    makbuz.wordWrap = false;
    rpt::Item &imza = alt.addLabel(QStringLiteral("lblImza"), kGenislik - 2000, 100, 2000, kSatir, QStringLiteral("İMZA"));
    imza.font = raporYazisi(9, true);
    imza.alignment = kOrtali;
    // 100 above, one line, and 400 left for the signature: 710.
    alt.height = 100 + kSatir + 400;
    // A long value is drawn smaller, never cut.
    shrinkFieldsToFit();
}

void ar_A4TEKBordro::Initialize()
{
    // The person's key; kept when it exists already.
    if (!field(kKisiAlani).isValid())
        setField(kKisiAlani, QString());
}

void ar_A4TEKBordro::ReportStart()
{
    // A5 landscape, unlike the A4 lists.
    raporBaslat(rpt::OrientLandscape, 396, 0, 396, 170, rpt::PaperA5);
    // Cleared so the first row always sets the person, even when its TC number is blank and
    // matches the empty key Initialize left.
    m_kisiVar = false;
    item(QStringLiteral("fldAYYIL")).setText(donemBasligi());
    // Field69 repeats the period in the receipt line. It is set once here because FetchData never
    // writes it.
    item(QStringLiteral("Field69")).setText(item(QStringLiteral("fldAYYIL")).text);
    core::SetDefaultCursor();
    Title = QStringLiteral("Bordro Zarfı");
}

void ar_A4TEKBordro::FetchData(bool &eof)
{
    const int n = tabloSatirSayisi();
    // Only person-month rows are printed; the totals row at index n gets no envelope.
    if (m_satir > n - 1) {
        eof = true;
        return;
    }
    eof = false;
    const QString tcNo = hucre(m_satir, kolTcNo);
    // The comparison is trimmed, so surrounding spaces don't split a person. Consecutive rows with
    // the same TC number share one envelope head.
    if (!m_kisiVar || tcNo.trimmed() != field(kKisiAlani).toString().trimmed()) {
        m_kisiVar = true;
        // Setting the key starts a new group and so a new page. The SGK number and name are taken
        // from this first row only.
        setField(kKisiAlani, tcNo);
        item(QStringLiteral("Field1")).setText(hucre(m_satir, kolSgkNo));
        item(QStringLiteral("Field3")).setText(hucre(m_satir, kolAdSoyad));
    }
    // Columns 4 to 21 go through alan(c), formatted by hucreSayisi.
    for (int c = 4; c <= 21; ++c)
        alan(c).setText(hucreSayisi(m_satir, c));
    // Fields whose names don't follow the column number, set one by one. Columns 27, 32 and 34 are
    // filled only by the monthly build, so on a yearly table these come from empty cells.
    const QPair<const char *, int> digerleri[] = {{"Field66", kolDigerKesinti}, {"Field67", kolBrutArtiAgi},
                                                  {"Field68", kolTumKesintiler}, {"Field70", kolVergiMatrahi},
                                                  {"Field71", kolEkGelir},       {"FMesai", kolFazlaMesai},
                                                  {"Field72", kolVergiIndirimi}};
    for (const auto &[ad, kolon] : digerleri)
        item(QString::fromLatin1(ad)).setText(hucreSayisi(m_satir, kolon));
    // Advances one row per call.
    ++m_satir;
}

} // namespace payroll_documents

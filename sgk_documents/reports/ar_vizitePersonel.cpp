/*
 * Builds and fills the insured's sick-visit paper. The constructor lays out the page header
 * (blocks A and B and the block C column captions), a seven-field detail line and the employer
 * footer, all in twips on an 11000-wide line. A run calls ReportStart, which resets SatirNo and
 * writes girdi.kisi into the header, and then calls FetchData once per month line. Each time the
 * footer is formatted, it reads the employer block from the database and stamps today's date.
 * ar_vizitePersonel2 reshapes this layout by looking items up by name and reading their geometry,
 * so renaming or moving an item here changes the relative's paper too.
 */
#include "sgk_documents/reports/ar_vizitePersonel.h"

#include "sgk_documents/reports/isveren_blogu.h"
#include "sgk_documents/reports/sgk_form.h"

#include "core/base/numbers.h"
#include "core/base/text_utils.h"
#include "core/base/value_utils.h"
#include "core/ui/report_viewer.h"
#include "personnel/model/card_record.h"
#include "platform/fs/files.h"

namespace sgk_documents {

using platform::report::Item;
using platform::report::Section;

namespace {

// Printed in the two-line row at the foot of block B, beside the caption of the end date.
const QString kSonaErdi = QStringLiteral(
    "Prim Ödeme Halinin Sona Erip Ermediğini \"SONA ERDİ\" veya \"SONA ERMEDİ\" Şeklinde ve El Yazınız ile Yandaki "
    "Haneye Yazınız");

// Block A: a caption column, a value column and a right column.
constexpr int kBaslikSol = 0, kBaslikGen = 3400;
constexpr int kDegerSol = 3400, kDegerGen = 3200;
constexpr int kSagSol = 6700, kSagGen = 4300;
// One printed line in twips; every row of blocks A and B is a multiple of it.
constexpr int kSatir = 225;
constexpr int kBlokA = 1700;
// Top of each block A row; the education row is two lines high.
constexpr int satirA(int i) { return kBlokA + i * kSatir + (i > 7 ? kSatir : 0); }
// satirA(12) is 1700 + 12 * 225 + 225 = 4625, the bottom of block A's twelve rows with the double
// education row counted, so block B's heading starts 75 twips lower at 4700, and block C follows
// at 4700 + 250 + 2025 + 100 = 7075.
constexpr int kBlokB = satirA(12) + 75;
// Seven lines and the two-line instruction of block B, then a gap.
constexpr int kBlokC = kBlokB + 250 + 9 * kSatir + 100;

} // namespace

// Every item is created here once; the run methods in this file change only texts and check marks,
// never geometry.
ar_vizitePersonel::ar_vizitePersonel(QObject *parent) : Report(parent)
{
    Name = QStringLiteral("ar_vizitePersonel");
    PrintWidth = kGenislik;
    sgkYazisi(*this);
    buildPageHeader();
    buildDetail();
    buildPageFooter();
    // A long value is drawn smaller, never cut.
    shrinkFieldsToFit();
}

void ar_vizitePersonel::buildPageHeader()
{
    Section &h = pageHeader();
    h.addPicture(QStringLiteral("Image1"), 0, 0, 2070, 915, sgkAmblemi());
    Item &ek = etiket(h, QStringLiteral("Label68"), 9400, 0, 1600, 250, QStringLiteral("Ek-4"), 9, true);
    ek.alignment = Qt::AlignRight | Qt::AlignTop;
    Item &baslik = etiket(h, QStringLiteral("Label65"), 0, 300, kGenislik, 360, QStringLiteral("VİZİTE KAĞIDI"), 14, true);
    baslik.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    Item &kime = etiket(h, QStringLiteral("Label66"), 0, 680, kGenislik, 250, QStringLiteral("(Sigortalıya Ait)"), 8);
    kime.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    etiket(h, QStringLiteral("Label67"), 5600, 1000, 2900, 225, QStringLiteral("Belgenin Düzenlendiği Tarih : "), 7, true);
    alan(h, QStringLiteral("Field43"), 8500, 1000, 2500, 225);

    // Block A, the insured.
    etiket(h, QStringLiteral("Label1"), 0, kBlokA - 260, kGenislik, 250, QStringLiteral("A - SİGORTALININ"), 8, true);
    // The box runs from the top of row 0 to the bottom of row 11: 4625 - 1700 = 2925 twips.
    h.addBox(QStringLiteral("shpBlokA"), 0, kBlokA, kGenislik, satirA(12) - kBlokA);
    const QStringList basliklar{QStringLiteral("TC Kimlik No"),
                                QStringLiteral("Sigorta Sicil No"),
                                QStringLiteral("Adı ve Soyadı"),
                                QStringLiteral("Baba Adı"),
                                QStringLiteral("Cinsiyeti"),
                                QStringLiteral("Uyruğu"),
                                QStringLiteral("Doğum Yeri / Tarihi"),
                                QStringLiteral("Öğrenim Durumu"),
                                QStringLiteral("İşe Giriş Tarihi"),
                                QStringLiteral("İstihdam Durumu"),
                                QStringLiteral("Viziteye Çıkmak için İşyerinden Ayrıldığı Tarih ve Saat"),
                                QStringLiteral("Son Bir Yıl içindeki Toplam Ücretli İzin Gün Sayısı")};
    for (int i = 0; i < 12; ++i) {
        // Row 7, education, is two lines high to match the two lines of education check boxes;
        // satirA already pushes the rows after it down by one line.
        const int yukseklik = i == 7 ? 2 * kSatir : kSatir;
        etiket(h, QStringLiteral("Label%1").arg(i + 2), kBaslikSol + 45, satirA(i), kBaslikGen - 45, yukseklik,
               basliklar[i], 6);
        // The row separators stop at 6600, the right column's divider, so the address and phone
        // block on the right is not crossed by them.
        h.addLine(QStringLiteral("linA%1").arg(i), 0, satirA(i), kSagSol - 100, satirA(i));
    }
    // Values: Field1..Field4, Label16, Field5..Field9 by row.
    const std::array<std::pair<int, const char *>, 9> degerler = {{{0, "Field1"},
                                                                    {1, "Field2"},
                                                                    {2, "Field3"},
                                                                    {3, "Field4"},
                                                                    {6, "Field5"},
                                                                    {8, "Field6"},
                                                                    {9, "Field7"},
                                                                    {10, "Field8"},
                                                                    {11, "Field9"}}};
    // Rows 4, 5 and 7 get no field: gender and education are check boxes, and nationality is the
    // label Label16.
    for (const auto &[satir, ad] : degerler)
        alan(h, QString::fromLatin1(ad), kDegerSol, satirA(satir), kDegerGen, kSatir);
    etiket(h, QStringLiteral("Label16"), kDegerSol, satirA(5), kDegerGen, kSatir, QString(), 7);
    // An empty frame under the two gender check boxes.
    etiket(h, QStringLiteral("Label15"), kDegerSol, satirA(4), kDegerGen, kSatir, QString(), 7);
    h.addCheckBox(QStringLiteral("chkERKEK"), kDegerSol + 60, satirA(4) + 15, 1200, 200, QStringLiteral("ERKEK"));
    h.addCheckBox(QStringLiteral("chkWoman"), kDegerSol + 1500, satirA(4) + 15, 1200, 200, QStringLiteral("KADIN"));
    etiket(h, QStringLiteral("Label17"), kDegerSol, satirA(7), kDegerGen, 2 * kSatir, QString(), 7);
    const QStringList ogrenim{QStringLiteral("YOK"),  QStringLiteral("İLKOKUL"),    QStringLiteral("ORTAOKUL"),
                              QStringLiteral("LİSE"), QStringLiteral("YÜKSEKOKUL"), QStringLiteral("ÜNİVERSİTE")};
    for (int i = 0; i < 6; ++i) {
        // The six education boxes are set in two lines of three, 1060 twips apart: i % 3 picks the
        // column and i / 3 the line, so CheckBox5 (i = 4) sits at 3400 + 60 + 1060 = 4520 on the
        // second line.
        Item &c = h.addCheckBox(QStringLiteral("CheckBox%1").arg(i + 1), kDegerSol + 60 + (i % 3) * 1060,
                                satirA(7) + 15 + (i / 3) * kSatir, 1040, 200, ogrenim[i]);
        c.font.setPointSizeF(5.5);
    }
    h.addLine(QStringLiteral("linADeger"), kDegerSol - 30, kBlokA, kDegerSol - 30, satirA(12));

    // The right column: address and telephones, and the hand-filled hour.
    h.addLine(QStringLiteral("linASag"), kSagSol - 100, kBlokA, kSagSol - 100, satirA(12));
    etiket(h, QStringLiteral("Label14"), kSagSol, satirA(0), kSagGen, kSatir, QStringLiteral("İkametgah Adresi"), 6);
    // The address is two rows high (rows 1 and 2), which is why the postal code caption sits on
    // row 3.
    alan(h, QStringLiteral("Field10"), kSagSol, satirA(1), kSagGen, 2 * kSatir);
    etiket(h, QStringLiteral("Label18"), kSagSol, satirA(3), kSagGen, kSatir, QStringLiteral("Posta Kodu"), 6);
    alan(h, QStringLiteral("Field11"), kSagSol, satirA(4), kSagGen, kSatir);
    const int yarim = kSagGen / 2;
    etiket(h, QStringLiteral("Label19"), kSagSol, satirA(5), yarim, kSatir, QStringLiteral("Cep Telefonu"), 6);
    etiket(h, QStringLiteral("Label20"), kSagSol + yarim, satirA(5), yarim, kSatir, QStringLiteral("Ev Telefonu"), 6);
    alan(h, QStringLiteral("Field12"), kSagSol, satirA(6), yarim, kSatir);
    alan(h, QStringLiteral("Field13"), kSagSol + yarim, satirA(6), yarim, kSatir);
    alan(h, QStringLiteral("Field14"), kSagSol, satirA(10), kSagGen, kSatir);

    // Block B, the work accident: captions and boxes filled in by hand.
    etiket(h, QStringLiteral("Label21"), 0, kBlokB, kGenislik, 250, QStringLiteral("B - İŞ KAZASININ"), 8, true);
    const QStringList kaza{QStringLiteral("Olduğu Tarihte Çalışan Toplam İşçi Sayısı"),
                           QStringLiteral("Olduğu Sırada"),
                           QStringLiteral("Oluş Şekli"),
                           QStringLiteral("Meydana Geldiği Yer"),
                           QStringLiteral("Olduğu Tarih ve Saat"),
                           QStringLiteral("Olduğu Günü İşbaşı Saati"),
                           QStringLiteral("Olduğunu Gören Tanıkların Adı ve Soyadları")};
    // Block B's rows start under its 250-twip heading.
    const int ustB = kBlokB + 250;
    for (int i = 0; i < 7; ++i) {
        const int top = ustB + i * kSatir;
        etiket(h, QStringLiteral("Label%1").arg(22 + i), 45, top, kBaslikGen - 45, kSatir, kaza[i], 6);
        h.addBox(QStringLiteral("shpB%1").arg(i), 0, top, kGenislik, kSatir);
        // Row 4, the accident's date and time, gets a dotted date template to write into; the
        // other value cells start empty. Labels 30 to 36 are the cells that the relative's paper
        // turns into fields.
        etiket(h, QStringLiteral("Label%1").arg(30 + i), kDegerSol, top, kGenislik - kDegerSol, kSatir,
               i == 4 ? QStringLiteral("     Tarih  ......... / ......... / .............") : QString(), 7);
    }
    // Label29 here fills the gap between the caption numbers 22 to 28 and the value numbers 30 to
    // 36.
    const int sonaErdi = ustB + 7 * kSatir;
    h.addBox(QStringLiteral("shpB7"), 0, sonaErdi, kGenislik, 2 * kSatir);
    etiket(h, QStringLiteral("Label29"), 45, sonaErdi, 7300, 2 * kSatir, kSonaErdi, 6);
    etiket(h, QStringLiteral("Label37"), 7500, sonaErdi, 3500, 2 * kSatir, QStringLiteral("Sona Erdi ise TARİHİ"), 6);

    // Block C: the heading and the column captions of the month lines.
    etiket(h, QStringLiteral("Label38"), 0, kBlokC, kGenislik, 250,
           QStringLiteral("C - SİGORTALININ PRİM ÖDEME GÜN SAYISI VE KAZANÇLARI"), 8, true);
    const QStringList sutunlar{QStringLiteral("YIL"),
                               QStringLiteral("AY"),
                               QStringLiteral("PRİM ÖDEME GÜN SAYISI"),
                               QStringLiteral("RAKAMLA"),
                               QStringLiteral("YAZI İLE"),
                               QStringLiteral("PRİM VEYA İKRAMİYE GİBİ EK ÖDEMELER"),
                               QStringLiteral("İŞVERENCE VEYA MAHKEMELERCE ÖDENMESİNE KARAR VERİLEN ÜCRET PRİM VE "
                                              "İKRAMİYELER")};
    int sol = 0;
    for (int i = 0; i < 7; ++i) {
        // The seven widths add up to exactly 11000, so sol ends at kGenislik and the boxes span
        // the whole line.
        const int gen = kSutunGenislikleri[size_t(i)];
        h.addBox(QStringLiteral("shpSutun%1").arg(i + 1), sol, kBlokC + 250, gen, 480);
        // The last caption is the longest: a point smaller so that it fits its box.
        Item &c = etiket(h, QStringLiteral("Label%1").arg(39 + i), sol + 15, kBlokC + 255, gen - 30, 470, sutunlar[i],
                         i == 6 ? 5 : 6, true);
        c.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        sol += gen;
    }
    // 7075 + 250 + 480 = 7805, the bottom of the caption boxes.
    h.height = kBlokC + 250 + 480;
}

void ar_vizitePersonel::buildDetail()
{
    Section &d = detail();
    d.height = 270;
    int sol = 0;
    for (int i = 0; i < 7; ++i) {
        const int gen = kSutunGenislikleri[size_t(i)];
        // Column 4 holds the earnings in words, so it uses a smaller point size and left
        // alignment. Word wrap is off so that each month stays on its single 270-twip line, and
        // shrinkFieldsToFit shrinks long text instead.
        Item &f = kutuluAlan(d, QStringLiteral("Field%1").arg(15 + i), sol, 0, gen, 270, i == 4 ? 6 : 7);
        f.wordWrap = false;
        if (i != 4)
            f.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        else
            f.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        sol += gen;
    }
}

void ar_vizitePersonel::buildPageFooter()
{
    Section &f = pageFooter();
    // The footer is filled at format time, not at ReportStart, so every printed footer reads the
    // employer and the date again.
    f.onFormat = [this] { PageFooter_Format(); };
    etiket(f, QStringLiteral("Label46"), 0, 60, kGenislik, 250, QStringLiteral("D - BEYAN VE TAAHHÜTLER"), 8, true);
    f.addBox(QStringLiteral("shpIsveren"), 0, 330, kGenislik, 1380);
    etiket(f, QStringLiteral("Label57"), 45, 345, 2500, 225, QStringLiteral("Adı ve Soyadı / Ünvanı"), 6, true);
    alan(f, QStringLiteral("Field31"), 45, 570, 2500, 690);
    Item &sicil = etiket(f, QStringLiteral("Label56"), 2700, 345, 8280, 225, QStringLiteral("İŞ YERİ SİCİL NO"), 7, true);
    sicil.alignment = Qt::AlignHCenter | Qt::AlignTop;
    sicilKutulariEkle(f, 570, 22, 2700, 47);
    etiket(f, QStringLiteral("Label58"), 2700, 1140, 800, 225, QStringLiteral("Adresi"), 6, true);
    alan(f, QStringLiteral("Field32"), 3500, 1140, 2300, 450);
    alan(f, QStringLiteral("Field33"), 5850, 1140, 2900, 225);
    alan(f, QStringLiteral("Field34"), 8800, 1140, 2180, 225);
    alan(f, QStringLiteral("Field35"), 5850, 1365, 2900, 225);
    alan(f, QStringLiteral("Field36"), 8800, 1365, 2180, 225);

    f.addBox(QStringLiteral("shpBeyan"), 0, 1800, 5400, 1200);
    etiket(f, QStringLiteral("Label59"), 60, 1830, 5280, 600,
           QStringLiteral("Yukarıdaki bilgilerin yanlış olması sebebiyle, sigortalıya kurumca yersiz olarak yapılan her "
                          "türlü masrafı ödemeyi kabul ederim."),
           7);
    Item &tarih = alan(f, QStringLiteral("Field38"), 60, 2550, 5280, 225);
    tarih.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    f.addBox(QStringLiteral("shpImza"), 5600, 1800, 5400, 1200);
    etiket(f, QStringLiteral("Label60"), 5660, 1830, 5280, 600,
           QStringLiteral("İşverenin veya Vekilinin Adı Soyadı İmzası, Mühür veya Kaşesi"), 7);
    Item &isveren = alan(f, QStringLiteral("Field37"), 5660, 2550, 5280, 225);
    isveren.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    f.height = 3060;
}

QString ar_vizitePersonel::etiketMetni() const { return QStringLiteral("PERSONEL VİZİTE KAĞIDI"); }

QString ar_vizitePersonel::belgeTarihiMetni() const { return girdi.belgeTarihi; }

// Columns count from 1. QList::value gives an empty string past the end, so a short row prints
// blanks instead of failing.
QString ar_vizitePersonel::viziteHucresi(int col) const { return girdi.kisi.value(col - 1); }

void ar_vizitePersonel::ReportStart()
{
    sgkKagidiBaslat(*this, etiketMetni());
    // Resetting here lets a second run of the same object start again at the first month.
    SatirNo = 1;
    // Virtual: the relative's paper fills its own fields around this base fill.
    BaslikDoldur();
    sgkKagidiGoster(*this);
}

void ar_vizitePersonel::BaslikDoldur()
{
    Section &h = pageHeader();
    // Every numbered field is emptied first, so a value from the previous person cannot survive
    // where this row has none.
    alanlariBosalt(h, 1, 14);
    alanlariBosalt(detail(), 15, 21);
    alanlariBosalt(pageFooter(), 22, 38);
    auto yaz = [&h](const QString &name, const QString &text) { h.item(name).setText(text); };
    for (int c = 1; c <= 4; ++c)
        yaz(QStringLiteral("Field%1").arg(c), viziteHucresi(c));
    // When cinsiyetOku gives neither Kadin nor Erkek, neither box is ticked.
    const personnel::Cinsiyet cinsiyet = personnel::cinsiyetOku(viziteHucresi(5));
    h.item(QStringLiteral("chkWoman")).checked = cinsiyet == personnel::Cinsiyet::Kadin;
    h.item(QStringLiteral("chkERKEK")).checked = cinsiyet == personnel::Cinsiyet::Erkek;
    yaz(QStringLiteral("Field43"), belgeTarihiMetni());
    yaz(QStringLiteral("Label16"), viziteHucresi(6));
    // Columns 7 and 8, birthplace and birth date, share Field5 as "place / date".
    yaz(QStringLiteral("Field5"), viziteHucresi(7) + QStringLiteral(" / ") + viziteHucresi(8));
    const double ogrenim = core::Val(viziteHucresi(9));
    for (int i = 1; i <= 6; ++i) {
        // Column 9 is an education code. Both 0 and 1 tick YOK, and 2 to 6 tick the box of that
        // number (3 ticks ORTAOKUL). Any other value, such as 7 or 2.5, ticks none.
        const bool tik = i == 1 ? (ogrenim == 0 || ogrenim == 1) : ogrenim == i;
        h.item(QStringLiteral("CheckBox%1").arg(i)).checked = tik;
    }
    yaz(QStringLiteral("Field6"), viziteHucresi(10));
    yaz(QStringLiteral("Field9"), core::NumOrBlank(viziteHucresi(11)).toString());
    yaz(QStringLiteral("Field10"), viziteHucresi(12));
    yaz(QStringLiteral("Field11"), viziteHucresi(13));
    // Column 14 goes under "Ev Telefonu" (Field13) and column 15 under "Cep Telefonu" (Field12).
    yaz(QStringLiteral("Field13"), viziteHucresi(14));
    yaz(QStringLiteral("Field12"), viziteHucresi(15));
}

void ar_vizitePersonel::FetchData(bool &eof)
{
    // Past the last month, blank lines are printed up to the twelfth. With 5 months, calls 1 to 5
    // print months, calls 6 to 12 print blanks and call 13 sets eof. With 15 months, all 15 print
    // and call 16 sets eof, because the limit of twelve is checked only past the last month.
    const int satirlar = int(girdi.aylar.size());
    Section &d = detail();
    if (SatirNo > satirlar) {
        if (SatirNo > 12) {
            eof = true;
            return;
        }
        alanlariBosalt(d, 15, 21);
    } else {
        for (int c = 1; c <= 7; ++c) {
            QString text = girdi.aylar[SatirNo - 1].value(c - 1);
            if (c == 2) {
                // Only a whole number from 1 to 12 becomes a month name through core::AyAdi: "3"
                // gives the third month's name, while "13", "2.5" or text print blank.
                const double ay = core::Val(text);
                text = ay >= 1 && ay <= 12 && ay == int(ay) ? core::AyAdi(int(ay)) : QString();
            }
            // Column c fills Field(14 + c), so Field15 to Field21 run left to right.
            d.item(QStringLiteral("Field%1").arg(14 + c)).setText(text);
        }
    }
    eof = false;
    ++SatirNo;
}

void ar_vizitePersonel::PageFooter_Format()
{
    // BilgiOku puts the company's name lines into Field31 and the employer's name into Field37,
    // and it also fills the registry boxes and Field32 to Field36.
    BilgiOku(pageFooter(), QStringLiteral("Field31"), QStringLiteral("Field37"));
    // This is today's date, not the typed document date from girdi.
    pageFooter().item(QStringLiteral("Field38")).setText(platform::fs::today().toString(QStringLiteral("dd.MM.yyyy")));
}

void ar_vizitePersonel::ReportEnd() { core::FinishReportViewer(*this); }

void ar_vizitePersonel::ToolbarClick(platform::report::Tool &tool) { core::HandleReportToolbar(*this, tool, Tag); }

} // namespace sgk_documents

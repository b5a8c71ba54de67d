/*
 * Lays out and fills the Ek-2 employment start declaration for one insured person. The constructor
 * builds a fixed page: a header with the emblem, the title and the İLK/TEKRAR choice, one tall
 * detail section holding blocks B, C and D, and a zero-height footer. ReportStart calls Doldur,
 * which copies the 1-based columns of girdi.satir, the panel texts and tick states, the employer
 * block and today's date into the named items. It then gives the report a single empty row so that
 * the detail prints once. girdi has to be set before each run because Doldur reads the page's
 * values from it.
 */
#include "sgk_documents/reports/ar_Bildirge.h"

#include "sgk_documents/reports/isveren_blogu.h"
#include "sgk_documents/reports/sgk_form.h"

#include "core/ui/report_viewer.h"
#include "personnel/model/card_record.h"
#include "platform/fs/files.h"

#include <QImage>

namespace sgk_documents {

using platform::report::Item;
using platform::report::Section;

namespace {

// Height of one block B row and of most caption and field rows below it.
constexpr int kSatir = 225;

// Block B: two caption and value columns, the photo on the right.
constexpr int kSolBaslik = 0, kSolDeger = 1700, kSolGen = 2900;
// Right column: captions from 4750, values from 6050 with width 2750, ending at 8800, left of the
// photo at 9000.
constexpr int kSagBaslik = 4750, kSagDeger = 6050, kSagGen = 2750;
// Photo frame: 9000 plus 2000 ends at 11000, the page width kGenislik.
constexpr int kFotoSol = 9000, kFotoGen = 2000;
constexpr int kSatirB = 540;
// Top of block B row i: row 0 at 540, row 10 at 2790.
constexpr int satirB(int i) { return kSatirB + i * kSatir; }
// Block C starts 150 below the end of row 10: 540 + 11 * 225 + 150 = 3165; block D then starts at
// 3165 + 3700 = 6865.
constexpr int kBlokC = satirB(11) + 150;
constexpr int kBlokD = kBlokC + 3700;

} // namespace

ar_Bildirge::ar_Bildirge(QObject *parent) : Report(parent)
{
    Name = QStringLiteral("ar_Bildirge");
    PrintWidth = kGenislik;
    sgkYazisi(*this);
    buildPageHeader();
    buildDetail();
    // With a zero-height footer, the whole form sits in the header and the single detail.
    pageFooter().height = 0;
    // A long value is drawn smaller, never cut.
    shrinkFieldsToFit();
}

void ar_Bildirge::buildPageHeader()
{
    Section &h = pageHeader();
    h.addPicture(QStringLiteral("Image2"), 0, 0, 2070, 915, sgkAmblemi());
    Item &ek = etiket(h, QStringLiteral("Label68"), 9400, 0, 1600, 250, QStringLiteral("Ek-2"), 9, true);
    ek.alignment = Qt::AlignRight | Qt::AlignTop;
    Item &kurum = etiket(h, QStringLiteral("Label108"), 0, 250, kGenislik, 300,
                         QStringLiteral("SOSYAL SİGORTALAR KURUMU"), 10, true);
    kurum.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    Item &baslik = etiket(h, QStringLiteral("Label65"), 0, 580, kGenislik, 360,
                          QStringLiteral("SİGORTALI İŞE GİRİŞ BİLDİRGESİ"), 14, true);
    baslik.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    // Frame of block A; its two tick boxes are set in Doldur from secili[5] and secili[6].
    h.addBox(QStringLiteral("shpMahiyet"), 0, 1050, kGenislik, 300);
    etiket(h, QStringLiteral("Label69"), 60, 1090, 3300, 225, QStringLiteral("A - BELGENİN MAHİYETİ"), 8, true);
    h.addCheckBox(QStringLiteral("CheckBox5"), 4000, 1090, 1500, 225, QStringLiteral("İLK"));
    h.addCheckBox(QStringLiteral("CheckBox6"), 6000, 1090, 1800, 225, QStringLiteral("TEKRAR"));
    // Header height 1450 leaves 100 below the block A frame, which ends at 1350.
    h.height = 1450;
}

void ar_Bildirge::buildDetail()
{
    Section &d = detail();

    // Block B, the insured's identity.
    etiket(d, QStringLiteral("Label1"), 0, 0, kGenislik, 250, QStringLiteral("B - SİGORTALININ KİMLİK BİLGİLERİ"), 8,
           true);
    etiket(d, QStringLiteral("Label90"), 60, 270, 2200, kSatir, QStringLiteral("Sigorta Sicil Numarası"), 7, true);
    kutuluAlan(d, QStringLiteral("F00"), 2300, 260, kSolGen, 245);
    // Block B frame from 525 to 3045: satirB(11) - kSatirB + 45 = 2520 tall, covering rows 0 to 10
    // with a margin.
    d.addBox(QStringLiteral("shpBlokB"), 0, kSatirB - 15, kGenislik, satirB(11) - kSatirB + 45);
    const QStringList sol{QStringLiteral("TC Kimlik No"), QStringLiteral("Soyadı"),       QStringLiteral("İlk Soyadı"),
                          QStringLiteral("Adı"),          QStringLiteral("Baba Adı"),     QStringLiteral("Anne Adı"),
                          QStringLiteral("Doğum Yeri"),   QStringLiteral("Doğum Tarihi"), QStringLiteral("Cinsiyet"),
                          QStringLiteral("Uyruğu"),       QStringLiteral("Öğrenim Durumu")};
    // Caption i and field F(i+1) share row i, so F1 holds the identity number, F2 the surname and
    // F4 the first name that Doldur reuses.
    for (int i = 0; i < 11; ++i) {
        etiket(d, QStringLiteral("Label%1").arg(70 + i), kSolBaslik + 60, satirB(i), kSolDeger - 90, kSatir, sol[i], 7);
        alan(d, QStringLiteral("F%1").arg(1 + i), kSolDeger, satirB(i), kSolGen, kSatir);
    }
    // The right column: registry place, address and telephones; the
    // address takes two lines.
    const QStringList sag{QStringLiteral("İli"),     QStringLiteral("İlçesi"),  QStringLiteral("Mahalle / Köy"),
                          QStringLiteral("Cilt No"), QStringLiteral("Hane No"), QStringLiteral("Sayfa")};
    // Right-column fields F12 to F17 fill rows 0 to 5.
    for (int i = 0; i < 6; ++i) {
        etiket(d, QStringLiteral("Label%1").arg(81 + i), kSagBaslik, satirB(i), kSagDeger - kSagBaslik, kSatir, sag[i],
               7);
        alan(d, QStringLiteral("F%1").arg(12 + i), kSagDeger, satirB(i), kSagGen, kSatir);
    }
    etiket(d, QStringLiteral("Label87"), kSagBaslik, satirB(6), kSagDeger - kSagBaslik, kSatir, QStringLiteral("Adres"),
           7);
    // The address is two rows tall (rows 6 and 7), so the phones start at row 8; no F18 is laid
    // out, and Doldur skips column 18.
    alan(d, QStringLiteral("F19"), kSagDeger, satirB(6), kSagGen, 2 * kSatir);
    etiket(d, QStringLiteral("Label88"), kSagBaslik, satirB(8), kSagDeger - kSagBaslik, kSatir,
           QStringLiteral("Ev Telefonu"), 7);
    alan(d, QStringLiteral("F20"), kSagDeger, satirB(8), kSagGen, kSatir);
    etiket(d, QStringLiteral("Label89"), kSagBaslik, satirB(9), kSagDeger - kSagBaslik, kSatir,
           QStringLiteral("Cep Telefonu"), 7);
    alan(d, QStringLiteral("F21"), kSagDeger, satirB(9), kSagGen, kSatir);
    // Divider 75 left of the right captions, running the full height of the block B frame.
    d.addLine(QStringLiteral("linBOrta"), kSagBaslik - 75, kSatirB - 15, kSagBaslik - 75, satirB(11) + 30);
    d.addBox(QStringLiteral("shpFoto"), kFotoSol, satirB(0), kFotoGen, 10 * kSatir);
    // The picture sits 30 inside the frame on each side; keepAspectRatio keeps a photo undistorted
    // in the 1940 by 2190 area.
    d.addPicture(QStringLiteral("Image1"), kFotoSol + 30, satirB(0) + 30, kFotoGen - 60, 10 * kSatir - 60)
        .keepAspectRatio = true;

    // Block C, the social security situation.
    int y = kBlokC;
    etiket(d, QStringLiteral("Label91"), 0, y, kGenislik, 250, QStringLiteral("C - SİGORTALININ SOSYAL GÜVENLİK BİLGİLERİ"),
           8, true);
    y += 270;
    // At y = 3435 the block C frame is 6865 - 120 - 3435 = 3310 tall and ends 120 above block D;
    // the last row laid out below ends at 6705, inside it.
    d.addBox(QStringLiteral("shpBlokC"), 0, y, kGenislik, kBlokD - 120 - y);
    etiket(d, QStringLiteral("Label92"), 60, y + 15, 5900, 2 * kSatir,
           QStringLiteral("Sosyal Sigortalar Kurumundan Yaşlılık Aylığı Alıyorsa Devam Etmek İstediği Sigorta Kolu"), 7);
    d.addCheckBox(QStringLiteral("CheckBox1"), 6100, y + 120, 2800, kSatir,
                  QStringLiteral("Sosyal Güvenlik Destek Primi"));
    d.addCheckBox(QStringLiteral("CheckBox2"), 8950, y + 120, 2000, kSatir, QStringLiteral("Tüm Sigorta Kolları"));
    // Past the two-row caption and 60 of spacing, y becomes 3945.
    y += 2 * kSatir + 60;
    etiket(d, QStringLiteral("Label93"), 60, y, kGenislik - 120, kSatir,
           QStringLiteral("Diğer Sosyal Güvenlik Kurumlarında Geçen Hizmetleri ve Bu Kurumlardan Aylık Alıp Almadığı"), 7,
           true);
    y += kSatir;
    // Columns for the other institutions; the last one ends at 7400 + 3540 = 10940, 60 inside the
    // page.
    const int kurumSol[3] = {60, 3400, 7400};
    const int kurumGen[3] = {3300, 3950, 3540};
    const QStringList kurumBaslik{QStringLiteral("Kurumun Adı"), QStringLiteral("Sicil / Sandık No"),
                                  QStringLiteral("Aylık Alıyor mu ?")};
    for (int i = 0; i < 3; ++i)
        etiket(d, QStringLiteral("Label%1").arg(94 + i), kurumSol[i], y, kurumGen[i], kSatir, kurumBaslik[i], 7, true);
    y += kSatir;
    const QStringList kurumlar{QStringLiteral("TC Emekli Sandığı"), QStringLiteral("Bağ-Kur"), QStringLiteral("Diğer")};
    // Row i pairs the number field F(29+2i) with the yes/no field F(30+2i), giving F29/F30,
    // F31/F32 and F33/F34, which Doldur fills from txt[i] and evet[i].
    for (int i = 0; i < 3; ++i) {
        etiket(d, QStringLiteral("Label%1").arg(97 + i), kurumSol[0], y, kurumGen[0], kSatir, kurumlar[i], 7);
        kutuluAlan(d, QStringLiteral("F%1").arg(29 + 2 * i), kurumSol[1], y, kurumGen[1], kSatir);
        kutuluAlan(d, QStringLiteral("F%1").arg(30 + 2 * i), kurumSol[2], y, kurumGen[2], kSatir);
        y += kSatir + 15;
    }
    y += 60;
    etiket(d, QStringLiteral("Label100"), 60, y, kGenislik - 120, kSatir,
           QStringLiteral("Bu İşyerine Girmeden Önce Sigortalı Çalışmış İse Son Çalıştığı İşyerinin"), 7, true);
    y += kSatir;
    const int isSol[3] = {60, 3400, 6100};
    const int isGen[3] = {3300, 2650, 4840};
    const QStringList isBaslik{QStringLiteral("İşyeri"), QStringLiteral("Ünvanı"), QStringLiteral("Adresi")};
    for (int i = 0; i < 3; ++i)
        etiket(d, QStringLiteral("Label%1").arg(101 + i), isSol[i], y, isGen[i], kSatir, isBaslik[i], 7, true);
    y += kSatir;
    // The field numbers run backwards: F27 workplace, F26 title, F25 a two-row address, filled
    // from txt[3], txt[4] and txt[5].
    kutuluAlan(d, QStringLiteral("F27"), isSol[0], y, isGen[0], kSatir);
    kutuluAlan(d, QStringLiteral("F26"), isSol[1], y, isGen[1], kSatir);
    kutuluAlan(d, QStringLiteral("F25"), isSol[2], y, isGen[2], 2 * kSatir);
    y += 2 * kSatir + 90;
    etiket(d, QStringLiteral("Label104"), 60, y, 5900, kSatir,
           QStringLiteral("Sigortalının İşe Başlayacağı / Başladığı Tarih"), 7, true);
    kutuluAlan(d, QStringLiteral("F28"), 6100, y, 2200, kSatir);
    y += kSatir + 90;
    etiket(d, QStringLiteral("Label105"), 60, y, 5900, kSatir,
           QStringLiteral("Sigortalı İş Kanununun 30.Maddesine Göre Çalıştırılıyorsa"), 7, true);
    d.addCheckBox(QStringLiteral("CheckBox3"), 6100, y, 2000, kSatir, QStringLiteral("Eski Hükümlü"));
    d.addCheckBox(QStringLiteral("CheckBox4"), 8950, y, 2000, kSatir, QStringLiteral("Sakat"));

    // Block D, the two declarations and the employer.
    y = kBlokD;
    etiket(d, QStringLiteral("Label46"), 0, y, kGenislik, 250, QStringLiteral("D - BEYAN VE TAAHHÜTLER"), 8, true);
    y += 270;
    d.addBox(QStringLiteral("shpSigortali"), 0, y, kGenislik, 1150);
    etiket(d, QStringLiteral("Label106"), 60, y + 30, kGenislik - 120, 450,
           QStringLiteral("Yukarıda yazılı husuların gerçeğe uygun olduğunu ve olabilecek değişiklikleri derhal Kuruma "
                          "ve İşverene bildireceğimi beyan ederim."),
           7);
    // The insured's date and name are centred under the statement; Doldur writes today into
    // Field38 and first name plus surname into Field70.
    Item &tarih1 = alan(d, QStringLiteral("Field38"), 60, y + 540, kGenislik - 120, kSatir);
    tarih1.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    Item &ad = alan(d, QStringLiteral("Field70"), 60, y + 540 + kSatir + 60, kGenislik - 120, kSatir);
    ad.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    // The employer box starts 120 below the insured box: 7135 + 1270 = 8405; the employer
    // statement box then starts at 8405 + 1500 = 9905.
    y += 1150 + 120;

    d.addBox(QStringLiteral("shpIsveren"), 0, y, kGenislik, 1380);
    // Field37, three rows tall at the left of the employer box, and Field72 are the two items that
    // Doldur hands to BilgiOku.
    alan(d, QStringLiteral("Field37"), 45, y + 60, 2500, 3 * kSatir + 15);
    Item &sicil = etiket(d, QStringLiteral("Label56"), 2700, y + 15, 8280, kSatir, QStringLiteral("İŞ YERİ SİCİL NO"), 7,
                         true);
    sicil.alignment = Qt::AlignHCenter | Qt::AlignTop;
    sicilKutulariEkle(d, y + 240, 22, 2700, 47);
    etiket(d, QStringLiteral("Label58"), 2700, y + 810, 800, kSatir, QStringLiteral("Adresi"), 6, true);
    alan(d, QStringLiteral("Field32"), 3500, y + 810, 2300, 2 * kSatir);
    alan(d, QStringLiteral("Field33"), 5850, y + 810, 2900, kSatir);
    alan(d, QStringLiteral("Field34"), 8800, y + 810, 2180, kSatir);
    alan(d, QStringLiteral("Field35"), 5850, y + 810 + kSatir, 2900, kSatir);
    alan(d, QStringLiteral("Field36"), 8800, y + 810 + kSatir, 2180, kSatir);
    y += 1380 + 120;

    d.addBox(QStringLiteral("shpIsverenBeyan"), 0, y, kGenislik, 1150);
    etiket(d, QStringLiteral("Label107"), 60, y + 30, kGenislik - 120, 450,
           QStringLiteral("Yukarıda yazılı husuların sigortalının Nüfus Cüzdanındaki ve beyan ettiği resmi belgelerdeki "
                          "kayıtları uygun bulunduğunu ve doğru olduğunu, sigortalı işyerimizden ayrıldığında Kuruma "
                          "usulüne uygun bildireceğimi beyan ederim. "),
           7);
    Item &tarih2 = alan(d, QStringLiteral("Field71"), 60, y + 540, kGenislik - 120, kSatir);
    tarih2.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    Item &isveren = alan(d, QStringLiteral("Field72"), 60, y + 540 + kSatir + 60, kGenislik - 120, kSatir);
    isveren.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    // The detail ends 30 below the employer statement box: 9905 + 1150 + 30 = 11085.
    d.height = y + 1150 + 30;
}

// Column numbers are 1-based; value() gives an empty string for a column past the end, so a short
// row prints blanks.
QString ar_Bildirge::hucre(int col) const { return girdi.satir.value(col - 1); }

void ar_Bildirge::ReportStart()
{
    sgkKagidiBaslat(*this, QStringLiteral("SİGORTALI İŞE GİRİŞ BİLDİRGESİ"));
    Doldur();
    // One detail: the page is the person.
    setRows({QVariantMap()});
    sgkKagidiGoster(*this);
}

void ar_Bildirge::Doldur()
{
    Section &h = pageHeader();
    Section &d = detail();
    auto yaz = [&d](const QString &name, const QString &text) { d.item(name).setText(text); };

    // The photo is cleared first, so a run without evet[3] or without a photo file does not keep
    // the picture of an earlier run.
    d.item(QStringLiteral("Image1")).picture = QImage();
    // F00, the registry number box, takes column 23, outside the 1 to 21 range of the identity
    // block.
    yaz(QStringLiteral("F00"), hucre(23));
    yaz(QStringLiteral("F1"), hucre(1));
    if (girdi.evet[3]) {
        // Only a valid identity number has a photo, and only inside the photo folder.
        const QString foto = personnel::fotoDosyasi(d.item(QStringLiteral("F1")).text);
        // An empty path means no photo, and the picture stays empty.
        if (!foto.isEmpty())
            d.item(QStringLiteral("Image1")).picture = QImage(foto);
    }
    // Columns map to the fields with the same number: 2 to 17, then 19 to 21.
    for (int c = 2; c <= 17; ++c)
        yaz(QStringLiteral("F%1").arg(c), hucre(c));
    for (int c : {19, 20, 21})
        yaz(QStringLiteral("F%1").arg(c), hucre(c));
    // The signature name is built from fields already written, first name F4 then surname F2, so
    // it matches the printed identity.
    yaz(QStringLiteral("Field70"), d.item(QStringLiteral("F4")).text + u' ' + d.item(QStringLiteral("F2")).text);
    yaz(QStringLiteral("F25"), girdi.txt[5]);
    yaz(QStringLiteral("F26"), girdi.txt[4]);
    yaz(QStringLiteral("F27"), girdi.txt[3]);
    for (int i = 0; i < 3; ++i) {
        yaz(QStringLiteral("F%1").arg(29 + 2 * i), girdi.txt[size_t(i)]);
        // evet[0] to evet[2] print as EVET or HAYIR; evet[3] serves only the photo above.
        yaz(QStringLiteral("F%1").arg(30 + 2 * i),
            girdi.evet[size_t(i)] ? QStringLiteral("EVET") : QStringLiteral("HAYIR"));
    }
    yaz(QStringLiteral("F28"), girdi.txt[6]);
    // Block A uses secili[5] and secili[6]; the block C boxes below use secili[3] and secili[4],
    // and the Eski Hükümlü and Sakat boxes use secili[0] and secili[1].
    h.item(QStringLiteral("CheckBox5")).checked = girdi.secili[5];
    h.item(QStringLiteral("CheckBox6")).checked = girdi.secili[6];
    const std::array<std::pair<const char *, int>, 4> kutular = {
        {{"CheckBox1", 3}, {"CheckBox2", 4}, {"CheckBox3", 0}, {"CheckBox4", 1}}};
    for (const auto &[ad, secenek] : kutular)
        d.item(QString::fromLatin1(ad)).checked = girdi.secili[size_t(secenek)];

    // The employer block of an earlier run must not stay when this one has no Firma row.
    alanlariBosalt(d, 22, 37);
    // Field72 is emptied by name, besides the 22 to 37 range, before BilgiOku may fill it.
    d.item(QStringLiteral("Field72")).setText(QString());
    BilgiOku(d, QStringLiteral("Field37"), QStringLiteral("Field72"));
    // Both declaration dates get today as dd.MM.yyyy.
    const QString bugun = platform::fs::today().toString(QStringLiteral("dd.MM.yyyy"));
    yaz(QStringLiteral("Field38"), bugun);
    yaz(QStringLiteral("Field71"), bugun);
}

void ar_Bildirge::ReportEnd() { core::FinishReportViewer(*this); }

// Toolbar actions go to the shared core handler together with the report's Tag.
void ar_Bildirge::ToolbarClick(platform::report::Tool &tool) { core::HandleReportToolbar(*this, tool, Tag); }

} // namespace sgk_documents

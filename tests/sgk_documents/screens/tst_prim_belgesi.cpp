/*
 * Tests the monthly premium and service document, that is, the front page and the continuation
 * pages the screen builds for a month, status and institution. Each test fills the databases
 * through BelgeFixture, opens the screen, and uses liste to click through the panel to "Liste Al".
 * It then reads fields drawn on the report's pages by name, the messages the responder caught, the
 * BILDIRGE section of Kurum.ini and, where pdftotext is installed, the exported PDF's text. A
 * front page stores its totals and rows in Kurum.ini. A continuation is refused unless those
 * stored values still match the month's current rows, so tests take a front page before its
 * continuation.
 */
#include "db_files.h"
#include "fixture.h"
#include "testregistry.h"
#include "worked_month.h"

#include "core/base/numbers.h"
#include "core/model/ini_store.h"
#include "platform/report/exporters.h"
#include "sgk_documents/reports/ar_aylikPrimHizmetBelgesi.h"
#include "sgk_documents/reports/ar_aylikPrimHizmetBelgesi2.h"
#include "sgk_documents/model/prim_rows.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using platform::report::Page;
using sgk_documents::frm_belgeler;

namespace {

// Reads one key of the BILDIRGE section, where the front page keeps its page count and totals;
// refused front pages must leave it empty.
QString bildirge(const QString &key)
{
    return core::IniOkuYaz("OKU", core::KurumIniPath(), "BILDIRGE", key);
}

// The texts one item drew on a page, in order.
QStringList texts(const Page &page, const QString &name)
{
    QStringList list;
    // byName yields every drawing of the item, such as one per row for a row column, so the list
    // holds one text per printed row.
    for (const auto &e : page.byName(name))
        list << e.text;
    return list;
}

// Where an item was drawn, from the page's top left margin corner.
QRect placed(const Page &page, const QString &name, const platform::report::Report &r, int index = 0)
{
    // QList::value gives a default element when index is out of range, so a missing item yields an
    // empty rectangle shifted by the margins.
    return page.byName(name).value(index).rect.translated(-int(r.pageSettings.LeftMargin),
                                                          -int(r.pageSettings.TopMargin));
}

// The text of a report's PDF as pdftotext lays it out.
QString pdfText(const platform::report::Report &r, const QString &folder)
{
    const QString file = folder + "/belge.pdf";
    // A failed export returns a marker that no expected text contains.
    if (!platform::report::exportPdf(r.Pages(), file, r.Title))
        return QStringLiteral("(no PDF written)");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    // pdftotext's output is read once it ends or 60 seconds pass.
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// emekli picks Option1[1] (retired) or Option1[0], and ilkSayfa picks the front page or the
// continuation; the messages and the report are left on the screen for the caller.
void liste(frm_belgeler *s, bool emekli, bool ilkSayfa)
{
    s->cmdPrim->click();
    s->Option1[emekli ? 1 : 0]->click();
    s->XPOption1[ilkSayfa ? 0 : 1]->click();
    s->cmdPrimListesi->click();
}

// A month of `count` insured of status 1, each 30 days and 1000 of base, SGK
// numbers N01, N02, ... written in reverse order.
void insuredMonth(int count)
{
    // Counting down writes the rows in reverse; pages still list them by SGK number, N01 first.
    for (int i = count; i >= 1; --i) {
        // e.g. i = 12 gives "10000000012" and "N12".
        const QString tcno = QStringLiteral("1%1").arg(i, 10, 10, QLatin1Char('0'));
        const QString no = QStringLiteral("N%1").arg(i, 2, 10, QLatin1Char('0'));
        BelgeFixture::card(tcno, "Ad" + no, "Soyad");
        BelgeFixture::month(tcno, 2009, 12,
                            {{"PUA_PER_SGKNO", no}, {"PUA_PER_ADSOYAD", "Ad" + no + " Soyad"}, {"PUA_SSKGUNU", 30},
                             {"PUA_MTH_SIGORTA", 1000}});
    }
}

// `count` month rows of status 1 whose persons left in November: the staff
// list of December leaves them out, the month totals count them.
void leftBefore(int count)
{
    for (int i = 1; i <= count; ++i) {
        // Identity numbers start with 2 and SGK numbers with L, so they never collide with
        // insuredMonth's rows.
        const QString tcno = QStringLiteral("2%1").arg(i, 10, 10, QLatin1Char('0'));
        // An exit on 2009-11-30 falls before December, so the person is out of December's list
        // while the month row stays.
        BelgeFixture::card(tcno, QStringLiteral("Eski"), QStringLiteral("Soyad"),
                           {{"Per_IstenCikisTarihi", "2009-11-30"}});
        BelgeFixture::month(tcno, 2009, 12,
                            {{"PUA_PER_SGKNO", QStringLiteral("L%1").arg(i, 2, 10, QLatin1Char('0'))},
                             {"PUA_SSKGUNU", 30}, {"PUA_MTH_SIGORTA", 1000}});
    }
}

// The premium lines of a front page, base, rate and amount each, then the
// total.
QStringList frontPremiums(const Page &p)
{
    QStringList lines;
    // Each listed n opens a line of fields n, n + 1 and n + 2 (base, rate, amount); a line with no
    // figures reads as two blanks.
    for (int n : {39, 42, 45, 51, 54})
        lines << p.textOf(QStringLiteral("Field%1").arg(n)) + ' ' + p.textOf(QStringLiteral("Field%1").arg(n + 1)) + ' '
                     + p.textOf(QStringLiteral("Field%1").arg(n + 2));
    lines << p.textOf("Field54X") + ' ' + p.textOf("Field55X") + ' ' + p.textOf("Field56X");
    lines << p.textOf("Field59");
    return lines;
}

// The firm's rates for its workers: short-term 2, 11 + 9, 7,5 + 5, with
// unemployment insurance.
void workersFirm()
{
    // The paired columns print as single rates, 11 + 9 = 20 and 7,5 + 5 = 12,5, and the switch
    // turns the unemployment lines on.
    BelgeFixture::exec(core::dbPersonel,
                       "UPDATE Firma SET isKazaMeslekHastalikSigortasi = 2, analikSigortasi = 11, "
                       "analikSigortasi_isci = 9, hastalikSigortasi = 7.5, hastalikSigortasi_isci = 5, "
                       "issizlikSigortasi = 'E'");
}

// The refusal of a front page whose months were priced at different rates:
// each rate set with its people, then what to do.
QString mixedRates(const QString &document, const QStringList &sets)
{
    // Builds the expected refusal from the document name, a fixed lead, one line per rate set in
    // the order given and the steps to recalculate.
    return document
           + QStringLiteral(" sigortalılarının bu belgeye giren ayları farklı prim oranlarıyla hesaplanmış. Belgede "
                            "her prim tek bir oranla bildirildiği için belge basılmadı.\n\nAyların kayıtlı oranları "
                            "ve sigortalıları:\n")
           + sets.join(u'\n')
           + QStringLiteral("\n\nAdı geçen ayları tek bir oran takımıyla yeniden hesaplayınız: \"Puantaj "
                            "Hesaplama\"da kişinin ayında \"Maaş Düzelt\", \"Maaş Hesapla\" ve \"Kaydet\" ile ya "
                            "da \"Toplu Hesaplama\" ile. Program ayın kendi oranlarının korunup korunmayacağını "
                            "sorduğunda \"Evet\" ayın kendi oranlarını korur, \"Hayır\" kartın ve \"Firma "
                            "Tanımları\"nın bugünkü oranlarını alır.");
}

// Every text of a report's pages, page after page.
QStringList allTexts(const platform::report::Report &r)
{
    // Joins texts() of every page so that two printings can be compared whole.
    QStringList l;
    for (const Page &p : r.Pages())
        l << p.texts();
    return l;
}

} // namespace

class TestPrimBelgesi : public QObject {
    Q_OBJECT
private slots:
    // Only a November month exists while the screen works on December 2009, so the front page
    // finds nothing to print.
    void emptyMonthOpensNothing()
    {
        testing::TestEnv env;
        BelgeFixture f(env);
        BelgeFixture::card("11111111111", "Ali", "Er");
        BelgeFixture::month("11111111111", 2009, 11, {{"PUA_SSKGUNU", 30}});
        frm_belgeler *s = f.open();
        liste(s, false, true);
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text, QStringLiteral("2009-Aralık Ayına hesaplanmış bir puantaj bulunamadı."));
        QCOMPARE(env.responder.last().title, QStringLiteral("Dikkat"));
        QCOMPARE(env.responder.last().icon(), platform::ui::Icon::Critical);
        QVERIFY(!s->ilkSayfaRaporu());
        // The paper frame stays hidden and the main frame enabled, which is the screen's state
        // after any refusal.
        QVERIFY(!s->frmAylikPrim->isVisible());
        QVERIFY(s->frmANA->isEnabled());
        // T stays empty: a refused front page writes nothing to Kurum.ini.
        QVERIFY(bildirge("T").isEmpty());
    }

    void frontPage()
    {
        testing::TestEnv env;
        BelgeFixture f(env);
        // The 2 and 1 are the unemployment rates the front page prints, as
        // frontPageRatesOfItsMonth shows.
        BelgeFixture::lawSet("2009-01-01", 5000, 2, 1);
        // The 24-digit number fills the boxes Field1 to Field9 checked below; the rates give
        // short-term 2, 20 and 12,5.
        BelgeFixture::exec(
            core::dbPersonel,
            "UPDATE Firma SET sskNo = ?, isyeriAdi = ?, isverenAdSoyad = ?, isyeriUnvani = ?, caddeSokak = ?, "
            "binaNO = ?, semtMevki = ?, bucakKoy = ?, ilceAdi = ?, ilAdi = ?, pstaKodu = ?, telefon = ?, ePosta = ?, "
            "isverenTcNo = ?, vergiNosu = ?, isKazaMeslekHastalikSigortasi = 2, analikSigortasi = 11, "
            "analikSigortasi_isci = 9, hastalikSigortasi = 7.5, hastalikSigortasi_isci = 5",
            {"123456789012345678901234", "Demir Tekstil", "Ahmet Demir", "Demir Ltd.", "Atatürk Cad.", "12", "Merkez",
             "Köy", "Çankaya", "Ankara", "06100", "3121234567", "bilgi@demir.test", "10000000146", "1234567890"});
        // Reason tables that the rows' codes resolve to: missing-day code 1 and exit code 3.
        BelgeFixture::insert(core::dbSabit, "EksikGunNedenleri", {{"TanimKodu", 1}, {"TanimAciklamasi", "İstirahat"}});
        BelgeFixture::insert(core::dbSabit, "IstenAyrilmaNedenleri", {{"TanimKodu", 3}, {"TanimAciklamasi", "İstifa"}});

        // Starting on 2009-12-07, printed on the row as day 7, month 12 in Field77 and Field78.
        BelgeFixture::card("11111111111", "Ayşe", "Yılmaz", {{"Per_IseIlkGirisTarihi", "2009-12-07"}});
        BelgeFixture::month("11111111111", 2009, 12,
                            {{"PUA_PER_SGKNO", "300"}, {"PUA_PER_ADSOYAD", "Ayşe Nur Yılmaz"}, {"PUA_SSKGUNU", 30},
                             {"PUA_MTH_SIGORTA", 5000.5}});
        // Leaving within December on 2009-12-20 with exit reason 3, printed as 20 / 12 in Field92
        // and Field93 and as İstifa.
        BelgeFixture::card("22222222222", "Mehmet", "Kar",
                           {{"Per_IstenCikisTarihi", "2009-12-20"}, {"Per_AyrilisNedeni", "3"}});
        BelgeFixture::month("22222222222", 2009, 12,
                            {{"PUA_PER_SGKNO", "100"}, {"PUA_PER_ADSOYAD", "Mehmet"}, {"PUA_SSKGUNU", 20},
                             {"PUA_MTH_SIGORTA", 3000.25}});
        BelgeFixture::card("33333333333", "Can", "Ak");
        // 15 days with missing-day reason 1, printed as İstirahat.
        BelgeFixture::month("33333333333", 2009, 12,
                            {{"PUA_PER_SGKNO", "200"}, {"PUA_PER_ADSOYAD", "Can Ak"}, {"PUA_SSKGUNU", 15},
                             {"PUA_MTH_SIGORTA", 1999}, {"PUA_EKSIKGUNNEDENI", 1}});
        // Left before the month: not listed, named, and counted nowhere.
        BelgeFixture::card("44444444444", "Deniz", "Ay", {{"Per_IstenCikisTarihi", "2009-10-31"}});
        BelgeFixture::month("44444444444", 2009, 12,
                            {{"PUA_PER_SGKNO", "050"}, {"PUA_SSKGUNU", 10}, {"PUA_MTH_SIGORTA", 500.25}});
        // Retired: on the other variant only.
        BelgeFixture::card("55555555555", "Ece", "Su", {{"Per_SSKStatu", "2"}});
        BelgeFixture::month("55555555555", 2009, 12, {{"PUA_SSKGUNU", 30}, {"PUA_MTH_SIGORTA", 9999}});

        frm_belgeler *s = f.open();
        // Only the row left before December is named in the message; the retired card belongs to
        // the other variant and is not mentioned.
        liste(s, false, true);
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text,
                 QStringLiteral("2009-Aralık puantajının 1 satırı ayın personel listesinde olmadığı için belgeye "
                                "alınmadı; belgenin toplamları bu satırları saymaz:\n\n"
                                "050 (T.C. 44444444444): ay başından önce işten ayrılmış (31.10.2009)"));
        QCOMPARE(env.responder.last().title, QStringLiteral("Dikkat"));
        // The row grid holds seven rows, the front page's capacity.
        QCOMPARE(s->sprPrim->MaxRows(), 7);
        QVERIFY(!s->frmAylikPrim->isVisible());
        QVERIFY(s->frmANA->isEnabled());
        auto *r = s->ilkSayfaRaporu();
        QVERIFY(r);
        QCOMPARE(r->Title, QStringLiteral("AYLIK PRİM VE HİZMET BELGESİ - ÖN SAYFA"));
        QCOMPARE(r->Pages().size(), 1);
        const Page &p = r->Pages().first();

        // Field1 to Field9 in order, with Field4 and Field9 empty.
        const QStringList kutular{"1", "23456", "78", "", "901234567", "890", "12", "34", ""};
        for (int i = 0; i < 9; ++i)
            QCOMPARE(p.textOf(QStringLiteral("Field%1").arg(i + 1)), kutular[i]);
        // Workplace name, employer and title joined by CRLF.
        QCOMPARE(p.textOf("Field10"), QStringLiteral("Demir Tekstil\r\nAhmet Demir\r\nDemir Ltd."));
        QCOMPARE(p.textOf("Field12"), QStringLiteral("Atatürk Cad. 12"));
        QCOMPARE(p.textOf("Field22"), QStringLiteral("Merkez Köy"));
        QCOMPARE(p.textOf("Field23"), QStringLiteral("Çankaya"));
        QCOMPARE(p.textOf("Field24") + '|' + p.textOf("Field25"), QStringLiteral("Ankara|06100"));
        QCOMPARE(p.textOf("Field14") + '|' + p.textOf("Field15"), QStringLiteral("3121234567|bilgi@demir.test"));
        QCOMPARE(p.textOf("Field16") + '|' + p.textOf("Field17"), QStringLiteral("10000000146|1234567890"));
        QCOMPARE(p.textOf("Field11"), QString());
        QCOMPARE(p.textOf("Field90"), QStringLiteral("Ahmet Demir"));
        QCOMPARE(p.textOf("Field60") + '|' + p.textOf("Field61"), QStringLiteral("2009|12"));
        QCOMPARE(p.textOf("Field64") + '|' + p.textOf("Field65"), QStringLiteral("1|1"));

        // Block 1 over the rows printed.
        QCOMPARE(p.textOf("Field30"), QStringLiteral("3"));
        QCOMPARE(p.textOf("Field31"), QStringLiteral("65"));
        QCOMPARE(p.textOf("Field32"), QStringLiteral("1"));
        QCOMPARE(p.textOf("Field33"), QStringLiteral("1"));
        // Base 5000,50 + 3000,25 + 1999,00 = 9999,75, and amounts are rounded to kuruş. At 2 % it
        // gives 199,995, shown as 200,00; at 20 %, 1999,95; at 12,5 %, 1249,97; the two
        // unemployment lines at 2 % and 1 % give 200,00 and 100,00. The total 3749,92 is the sum
        // of these lines, and Field51 to Field53 stay empty for status 1.
        const QStringList lines[] = {
            {"Field39", "Field40", "Field41", "9999,75", "2", "200,00"},
            {"Field42", "Field43", "Field44", "9999,75", "20", "1999,95"},
            {"Field45", "Field46", "Field47", "9999,75", "12,5", "1249,97"},
            {"Field51", "Field52", "Field53", "", "", ""},
            {"Field54", "Field55", "Field56", "9999,75", "2", "200,00"},
            {"Field54X", "Field55X", "Field56X", "9999,75", "1", "100,00"},
            {"Field57", "Field58", "Field59", "", "", "3749,92"},
        };
        for (const QStringList &line : lines)
            for (int i = 0; i < 3; ++i)
                QCOMPARE(p.textOf(line[i]), line[i + 3]);

        // The seven rows in SGK number order, the last four empty but numbered.
        QCOMPARE(texts(p, "Field66"), (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
        QCOMPARE(texts(p, "Field68"), (QStringList{"100", "200", "300", "", "", "", ""}));
        // Stored names are split against the card: "Ayşe Nur Yılmaz" gives Ayşe / Nur Yılmaz, and
        // the lone "Mehmet" leaves the second part empty.
        QCOMPARE(texts(p, "Field70").mid(0, 3), (QStringList{"Mehmet", "Can", "Ayşe"}));
        QCOMPARE(texts(p, "Field71").mid(0, 3), (QStringList{"", "Ak", "Nur Yılmaz"}));
        QCOMPARE(texts(p, "Field73").mid(0, 4), (QStringList{"20", "15", "30", ""}));
        // Row bases carry thousands separators, unlike the block totals.
        QCOMPARE(texts(p, "Field74").mid(0, 3), (QStringList{"3.000,25", "1.999,00", "5.000,50"}));
        QCOMPARE(texts(p, "Field77").mid(0, 3), (QStringList{"", "", "7"}));
        QCOMPARE(texts(p, "Field78").mid(0, 3), (QStringList{"", "", "12"}));
        QCOMPARE(texts(p, "Field92").mid(0, 3), (QStringList{"20", "", ""}));
        QCOMPARE(texts(p, "Field93").mid(0, 3), (QStringList{"12", "", ""}));
        QCOMPARE(texts(p, "Field79").mid(0, 3), (QStringList{"", "İstirahat", ""}));
        QCOMPARE(texts(p, "Field80").mid(0, 3), (QStringList{"İstifa", "", ""}));
        QVERIFY(p.byName("Field69").isEmpty()); // read, never printed

        QCOMPARE(p.textOf("Field87"), QStringLiteral("3"));
        QCOMPARE(p.textOf("Field88"), QStringLiteral("65"));
        QCOMPARE(p.textOf("Field89"), QStringLiteral("9999,75"));
        QCOMPARE(p.textOf("Label75"),
                 QStringLiteral("1 sayfadan ibaret bu belgede yazılı bilgilerin işyeri defter ve kayıtlarına uygun "
                                "olduğunu beyan ve kabul ederiz."));

        // The keys hold the page count T, the front page's own row totals, the period, status and
        // institution, and the whole document's totals, which equal the front page's here because
        // all three rows fit on it.
        const QStringList keys{"T", "ILKKISI", "ILKGUN", "ILKMATRAH", "YIL", "AY", "STATU", "KURUM", "BELGEKISI", "BELGEGUN",
                               "BELGEMATRAH"};
        QStringList values;
        for (const QString &k : keys)
            values << bildirge(k);
        QCOMPARE(values, (QStringList{"1", "3", "65", "9999,75", "2009", "12", "1", "1", "3", "65", "9999,75"}));
        // SATIRLAR, the stored record of the rows, is checked only for its length.
        QCOMPARE(bildirge("SATIRLAR").size(), 64);

        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        const QString pdf = pdfText(*r, env.root());
        for (const char *shown : {"EK - 9", "Aylık Prim ve Hizmet Belgesi", "İŞ YERİ SİCİL NO", "Mehmet", "Nur Yılmaz",
                                  "3749,92", "GENEL TOPLAM", "1 sayfadan ibaret"})
            QVERIFY2(pdf.contains(QString::fromUtf8(shown)), shown);
    }

    // The unemployment lines take the rates of the law set in force for the
    // month printed, not whatever the calculation state holds.
    void frontPageRatesOfItsMonth()
    {
        testing::TestEnv env;
        BelgeFixture f(env);
        BelgeFixture::lawSet("2009-01-01", 5000, 2, 1);
        insuredMonth(1);
        frm_belgeler *s = f.open();
        // Another month's set loaded since.
        payroll::calcState().KanunIsverenIssizlikOrani = core::Oran::of(9);
        payroll::calcState().KanunIsciIssizlikOrani = core::Oran::of(8);
        liste(s, false, true);
        auto *r = s->ilkSayfaRaporu();
        QVERIFY(r);
        const Page &p = r->Pages().first();
        QCOMPARE(p.textOf("Field55") + '|' + p.textOf("Field55X"), QStringLiteral("2|1"));
        // 1000 of base at 2 % and at 1 %.
        QCOMPARE(p.textOf("Field56") + '|' + p.textOf("Field56X"), QStringLiteral("20,00|10,00"));
    }

    // The retired variant on an institution without an employer record.
    void retiredFrontPageWithoutFirm()
    {
        testing::TestEnv env;
        BelgeFixture f(env);
        // With no firm row at all, the firm's boxes print empty and no firm rates apply.
        BelgeFixture::exec(core::dbPersonel, "DELETE FROM Firma");
        BelgeFixture::lawSet("2009-01-01", 5000);
        BelgeFixture::card("55555555555", "Ece", "Su", {{"Per_SSKStatu", "2"}});
        BelgeFixture::month("55555555555", 2009, 12,
                            {{"PUA_PER_SGKNO", "9"}, {"PUA_SSKGUNU", 30}, {"PUA_MTH_SIGORTA", 2000}});
        BelgeFixture::card("11111111111", "Ali", "Er");
        // A status-1 worker who is not listed on the retired variant, so Field30 counts Ece alone.
        BelgeFixture::month("11111111111", 2009, 12, {{"PUA_SSKGUNU", 30}, {"PUA_MTH_SIGORTA", 7000}});
        frm_belgeler *s = f.open();
        liste(s, true, true);
        QVERIFY(env.responder.messages.isEmpty());
        const Page &p = s->ilkSayfaRaporu()->Pages().first();
        QCOMPARE(texts(p, "Field68").first(), QStringLiteral("9"));
        QCOMPARE(p.textOf("Field30"), QStringLiteral("1"));
        for (const char *empty : {"Field1", "Field5", "Field10", "Field90", "Field40", "Field52", "Field42", "Field54"})
            QVERIFY2(p.textOf(empty).isEmpty(), empty);
        // Base 2000 with 0,00 on both lines, as no firm rates exist, giving a 0,00 total.
        QCOMPARE(p.textOf("Field39") + '|' + p.textOf("Field41"), QStringLiteral("2000,00|0,00"));
        QCOMPARE(p.textOf("Field51") + '|' + p.textOf("Field53"), QStringLiteral("2000,00|0,00"));
        QCOMPARE(p.textOf("Field59"), QStringLiteral("0,00"));
        QCOMPARE(bildirge("STATU"), QStringLiteral("2"));
    }

    // A firm with workers and pensioners, its rates as the firm screen offers
    // them: each variant lists its own status, every premium line is the
    // base times the rate it declares, the pensioners' support premium is
    // declared whole (22,5 of the employer and 7,5 of their cards), and each
    // variant's continuation pages carry its own front page's totals.
    void workersAndPensionersOfOneFirm()
    {
        testing::TestEnv env;
        BelgeFixture f(env);
        // The firm's rates as its screen offers them, with 2 and 22,5 for the pensioners' lines.
        BelgeFixture::lawSet("2009-01-01", 50000, 2, 1);
        BelgeFixture::exec(core::dbPersonel,
                           "UPDATE Firma SET isKazaMeslekHastalikSigortasi = 2, analikSigortasi = 11, "
                           "analikSigortasi_isci = 9, hastalikSigortasi = 7.5, hastalikSigortasi_isci = 5, "
                           "yaslilikSigortasi = 2, sosyalGuvenlikDestekPrimi = 22.5");
        // Worker bases sum to 39.917,69 and their first seven to 30.416,70; pensioner bases sum to
        // 22.189,49 and their first seven to 21.189,48.
        const QList<double> workers{5000.5, 3000.25, 1999, 12534.75, 2771.09, 1111.11, 4000, 8000.99, 1500};
        const QList<double> pensioners{3000, 1234.55, 2000, 2500.1, 4100.33, 5021.17, 3333.33, 1000.01};
        // Written interleaved, so that neither variant's rows come first.
        for (int i = 0; i < workers.size(); ++i) {
            const QString tcno = QStringLiteral("1000000000%1").arg(i + 1);
            // Card rate 14 for workers and 7,5 for pensioners; the pensioners' 7,5 joins the
            // employer's 22,5 on the support line.
            BelgeFixture::card(tcno, QStringLiteral("İşçi%1").arg(i + 1), "Ak", {{"Per_SSKKes", 14}});
            BelgeFixture::month(tcno, 2009, 12,
                                {{"PUA_PER_SGKNO", QStringLiteral("W%1").arg(i + 1)}, {"PUA_SSKGUNU", 30},
                                 {"PUA_MTH_SIGORTA", workers[i]}});
            // There are only eight pensioners, so the ninth worker has none beside it.
            if (i >= pensioners.size())
                continue;
            const QString emekli = QStringLiteral("2000000000%1").arg(i + 1);
            BelgeFixture::card(emekli, QStringLiteral("Emekli%1").arg(i + 1), "Er",
                               {{"Per_SSKStatu", "2"}, {"Per_SSKKes", 7.5}});
            BelgeFixture::month(emekli, 2009, 12,
                                {{"PUA_PER_SGKNO", QStringLiteral("E%1").arg(i + 1)}, {"PUA_SSKGUNU", 30},
                                 {"PUA_MTH_SIGORTA", pensioners[i]}});
        }
        frm_belgeler *s = f.open();
        const auto premiumLines = [](const Page &p) {
            QStringList lines;
            for (int n : {39, 42, 45, 51, 54})
                lines << p.textOf(QStringLiteral("Field%1").arg(n)) + ' ' + p.textOf(QStringLiteral("Field%1").arg(n + 1))
                             + ' ' + p.textOf(QStringLiteral("Field%1").arg(n + 2));
            lines << p.textOf("Field54X") + ' ' + p.textOf("Field55X") + ' ' + p.textOf("Field56X");
            lines << p.textOf("Field59");
            return lines;
        };
        const auto carried = [](const Page &p) {
            QStringList t;
            for (int n : {92, 93, 94, 95, 96, 97})
                t << p.textOf(QStringLiteral("Field%1").arg(n));
            return t;
        };

        liste(s, false, true);
        const Page normal = s->ilkSayfaRaporu()->Pages().first();
        QCOMPARE(normal.textOf("Field30") + '|' + normal.textOf("Field31"), QStringLiteral("9|270"));
        // 39.917,69 x 2; 20; 12,5; 2; 1.
        QCOMPARE(premiumLines(normal), (QStringList{"39917,69 2 798,35", "39917,69 20 7983,54",
                                                    "39917,69 12,5 4989,71", "  ", "39917,69 2 798,35",
                                                    "39917,69 1 399,18", "14969,13"}));
        QCOMPARE(texts(normal, "Field68").first(), QStringLiteral("W1"));
        liste(s, false, false);
        // W8 and W9 remain after the first seven, then blank rows follow; carried 7 / 210 /
        // 30416,70 and up to the page 9 / 270 / 39917,69.
        const Page normalDevam = s->devamSayfalariRaporu()->Pages().first();
        QCOMPARE(texts(normalDevam, "Field68").mid(0, 3), (QStringList{"W8", "W9", ""}));
        QCOMPARE(carried(normalDevam), (QStringList{"7", "210", "30416,70", "9", "270", "39917,69"}));

        // The pensioners' continuation pages wait for their own front page.
        env.responder.messages.clear();
        // The retired continuation is refused because the last front page taken was the workers'.
        liste(s, true, false);
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text,
                 QStringLiteral("Son alınan İlk Sayfa 2009-Aralık NORMAL belgesinindir; devam sayfaları basılmadı. "
                                "Önce 2009-Aralık EMEKLİ belgesinin İlk Sayfası'nı alınız."));

        liste(s, true, true);
        auto *r = s->ilkSayfaRaporu();
        const Page emekli = r->Pages().first();
        QCOMPARE(emekli.textOf("Field30") + '|' + emekli.textOf("Field31"), QStringLiteral("8|240"));
        // 22.189,49 x 2 and x 30 (22,5 + 7,5).
        QCOMPARE(premiumLines(emekli), (QStringList{"22189,49 2 443,79", "  ", "  ", "22189,49 30 6656,85", "  ",
                                                    "  ", "7100,64"}));
        QCOMPARE(texts(emekli, "Field68").first(), QStringLiteral("E1"));
        liste(s, true, false);
        const Page emekliDevam = s->devamSayfalariRaporu()->Pages().first();
        QCOMPARE(texts(emekliDevam, "Field68").mid(0, 2), (QStringList{"E8", ""}));
        // The first seven pensioners are carried as 7 / 210 / 21189,48, and E8 brings the running
        // totals to 8 / 240 / 22189,49.
        QCOMPARE(carried(emekliDevam), (QStringList{"7", "210", "21189,48", "8", "240", "22189,49"}));

        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        const QString pdf = pdfText(*r, env.root());
        for (const char *shown : {"22189,49", "6656,85", "7100,64", "Sosyal Güvenlik Destek Primi"})
            QVERIFY2(pdf.contains(QString::fromUtf8(shown)), shown);
        // The support premium's caption, base, rate and amount must stand on one line of the
        // layout.
        QVERIFY2(pdf.contains(QRegularExpression(QStringLiteral("Sosyal Güvenlik Destek Primi\\s+22189,49\\s+30\\s+6656,85"))),
                 qPrintable(pdf));
    }

    // A document prints its month as it was priced: after the cards'
    // status and rate and the firm's rates and switch changed, December's
    // front pages of both variants and the workers' continuation page read
    // as they did, on the page and in the PDF.
    void documentPrintedAgainAfterCardsAndFirmChanged()
    {
        testing::TestEnv env;
        BelgeFixture f(env);
        // Law parameters are written directly, with unemployment rates 2 and 1.
        BelgeFixture::insert(core::dbSabit, "KanunParametreleri",
                             {{"GecerlilikTarihi", "2009-01-01"}, {"sskTavan", 50000}, {"asgariUcret", 693},
                              {"isverenIssizlikSigorta", 2}, {"isciIssizlikSigorta", 1}, {"damgaVergisi", 6.6},
                              {"gunlukCalismaSaati", 8}});
        BelgeFixture::exec(core::dbPersonel,
                           "UPDATE Firma SET issizlikSigortasi = 'E', vergi = 'E', damgaPulu = 'E', "
                           "isKazaMeslekHastalikSigortasi = 2, analikSigortasi = 11, analikSigortasi_isci = 9, "
                           "hastalikSigortasi = 7.5, hastalikSigortasi_isci = 5, yaslilikSigortasi = 2, "
                           "sosyalGuvenlikDestekPrimi = 22.5");
        QStringList people;
        for (int i = 1; i <= 10; ++i) {
            // Cards 1 to 8 are workers W1 to W8 and cards 9 and 10 pensioners E9 and E10, all paid
            // 3000.
            const bool pensioner = i > 8;
            const QString tcno = QStringLiteral("1%1").arg(i, 10, 10, QLatin1Char('0'));
            const QString no = (pensioner ? "E" : "W") + QString::number(i);
            BelgeFixture::card(tcno, "Ad" + no, "Soyad",
                               {{"Per_SSKStatu", pensioner ? "2" : "1"}, {"Per_SSKKes", pensioner ? 7.5 : 14},
                                {"Per_HesaplamaTipi", "B"}, {"Per_Ucret", 3000}, {"Per_UcretTipi", "1"}});
            core::Database db = core::openDatabase(core::dbPersonel);
            // ayiHesaplaYaz must succeed for each card; the month rows it writes are what the
            // papers print.
            QVERIFY(testing::ayiHesaplaYaz(db, tcno, 2009, 12, "Ad" + no + " Soyad", no));
        }
        frm_belgeler *s = f.open();
        // Each paper's texts, then its PDF's.
        const auto print = [&] {
            QStringList pages;
            liste(s, false, true);
            pages << allTexts(*s->ilkSayfaRaporu()) << pdfText(*s->ilkSayfaRaporu(), env.root());
            liste(s, false, false);
            pages << allTexts(*s->devamSayfalariRaporu()) << pdfText(*s->devamSayfalariRaporu(), env.root());
            liste(s, true, true);
            pages << allTexts(*s->ilkSayfaRaporu()) << pdfText(*s->ilkSayfaRaporu(), env.root());
            return pages;
        };
        const QStringList once = print();
        QVERIFY(env.responder.messages.isEmpty());
        // 8 x 3.000 at 2, 11 + 9, 7,5 + 5, 2 and 1; 2 x 3.000 at 2, 22,5 + 7,5.
        liste(s, false, true);
        QCOMPARE(frontPremiums(s->ilkSayfaRaporu()->Pages().first()),
                 (QStringList{"24000,00 2 480,00", "24000,00 20 4800,00", "24000,00 12,5 3000,00", "  ",
                              "24000,00 2 480,00", "24000,00 1 240,00", "9000,00"}));
        liste(s, true, true);
        QCOMPARE(frontPremiums(s->ilkSayfaRaporu()->Pages().first()),
                 (QStringList{"6000,00 2 120,00", "  ", "  ", "6000,00 30 1800,00", "  ", "  ", "1920,00"}));

        // Every firm rate is raised and unemployment is switched off.
        BelgeFixture::exec(core::dbPersonel,
                           "UPDATE Firma SET isKazaMeslekHastalikSigortasi = 3, analikSigortasi = 12, "
                           "hastalikSigortasi = 8.5, yaslilikSigortasi = 3, sosyalGuvenlikDestekPrimi = 24, "
                           "issizlikSigortasi = 'H'");
        // Card 1 becomes a pensioner, the other pensioner cards take rate 14, and card 10 becomes
        // a worker.
        BelgeFixture::exec(core::dbPersonel, "UPDATE PersonelBilgi SET Per_SSKStatu = '2', Per_SSKKes = 7.5 "
                                             "WHERE Per_Tcno = '10000000001'");
        BelgeFixture::exec(core::dbPersonel, "UPDATE PersonelBilgi SET Per_SSKKes = 14 WHERE Per_SSKStatu = '2' "
                                             "AND Per_Tcno <> '10000000001'");
        BelgeFixture::exec(core::dbPersonel, "UPDATE PersonelBilgi SET Per_SSKStatu = '1' WHERE Per_Tcno = '10000000010'");
        // Identical texts and PDFs show that the papers read only what the months stored, not the
        // cards or the firm as they are now.
        QCOMPARE(print(), once);
        QVERIFY(env.responder.messages.isEmpty());
    }

    // One support premium line takes one pensioner's rate: months worked
    // out at different rates (here the cards' of months brought in without
    // their own) are named and the front page is not printed.
    void pensionersCardRatesMustAgree()
    {
        testing::TestEnv env;
        BelgeFixture f(env);
        BelgeFixture::lawSet("2009-01-01", 5000, 2, 1);
        BelgeFixture::exec(core::dbPersonel, "UPDATE Firma SET yaslilikSigortasi = 2, sosyalGuvenlikDestekPrimi = 22.5");
        // Card rates 7,5 and 14, with months that store no rate of their own, so each month takes
        // its card's rate.
        BelgeFixture::card("11111111111", "Ece", "Su", {{"Per_SSKStatu", "2"}, {"Per_SSKKes", 7.5}});
        BelgeFixture::month("11111111111", 2009, 12,
                            {{"PUA_PER_SGKNO", "1"}, {"PUA_PER_ADSOYAD", "Ece Su"}, {"PUA_MTH_SIGORTA", 3000}});
        BelgeFixture::card("22222222222", "Can", "Ak", {{"Per_SSKStatu", "2"}, {"Per_SSKKes", 14}});
        BelgeFixture::month("22222222222", 2009, 12,
                            {{"PUA_PER_SGKNO", "2"}, {"PUA_PER_ADSOYAD", "Can Ak"}, {"PUA_MTH_SIGORTA", 3000}});
        frm_belgeler *s = f.open();
        liste(s, true, true);
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text,
                 mixedRates("2009-Aralık EMEKLİ",
                            {"Kısa Vade 2,00 %, SSK Kesintisi 7,50 %, Destek Primi (işveren) 22,50 %: 1 Ece Su "
                             "(T.C. 11111111111)",
                             "Kısa Vade 2,00 %, SSK Kesintisi 14,00 %, Destek Primi (işveren) 22,50 %: 2 Can Ak "
                             "(T.C. 22222222222)"}));
        QCOMPARE(env.responder.last().title, QStringLiteral("Dikkat"));
        QCOMPARE(env.responder.last().icon(), platform::ui::Icon::Critical);
        // Nothing is printed and nothing is stored.
        QVERIFY(!s->ilkSayfaRaporu());
        QVERIFY(bildirge("T").isEmpty());
        QVERIFY(s->frmANA->isEnabled() && !s->frmAylikPrim->isVisible());
        // The workers' variant does not look at the cards' rates.
        env.responder.messages.clear();
        // All cards are set back to status 1; the workers' variant prints whatever rates the cards
        // hold.
        BelgeFixture::exec(core::dbPersonel, "UPDATE PersonelBilgi SET Per_SSKStatu = '1'");
        liste(s, false, true);
        QVERIFY(env.responder.messages.isEmpty());
        QVERIFY(s->ilkSayfaRaporu());
    }

    // The workers' lines declare one rate each too: months priced at the
    // firm's rates of different times are named with the rates that tell
    // them apart, and no page is printed.
    void workersMonthsOfDifferentRatesMustAgree()
    {
        testing::TestEnv env;
        BelgeFixture f(env);
        BelgeFixture::lawSet("2009-01-01", 5000, 2, 1);
        workersFirm();
        BelgeFixture::card("11111111111", "Ali", "Er");
        // Ali's month stores a short-term rate of 3 instead of the firm's 2.
        BelgeFixture::month("11111111111", 2009, 12,
                            {{"PUA_PER_SGKNO", "1"}, {"PUA_PER_ADSOYAD", "Ali Er"}, {"PUA_MTH_SIGORTA", 3000},
                             {"PUA_ORAN_KISAVADE", 3}});
        BelgeFixture::card("22222222222", "Can", "Ak");
        BelgeFixture::month("22222222222", 2009, 12,
                            {{"PUA_PER_SGKNO", "2"}, {"PUA_PER_ADSOYAD", "Can Ak"}, {"PUA_MTH_SIGORTA", 3000}});
        BelgeFixture::card("33333333333", "Ece", "Su");
        // Ece's month has unemployment off, so both of her unemployment rates read 0,00.
        BelgeFixture::month("33333333333", 2009, 12,
                            {{"PUA_PER_SGKNO", "3"}, {"PUA_PER_ADSOYAD", "Ece Su"}, {"PUA_MTH_SIGORTA", 3000},
                             {"PUA_ISSIZLIK", "H"}});
        frm_belgeler *s = f.open();
        liste(s, false, true);
        QCOMPARE(env.responder.messages.size(), 1);
        // The long-term and health rates agree for all three people, yet they still appear in
        // every set.
        const QString uzunVade = QStringLiteral("Malüllük Yaşlılık Ölüm (işv+işç) 20,00 %, Genel Sağlık (işv+işç) 12,50 %");
        QCOMPARE(env.responder.last().text,
                 mixedRates("2009-Aralık NORMAL",
                            {"Kısa Vade 3,00 %, " + uzunVade
                                 + ", İşsizlik (işveren) 2,00 %, İşsizlik (işçi) 1,00 %: 1 Ali Er (T.C. 11111111111)",
                             "Kısa Vade 2,00 %, " + uzunVade
                                 + ", İşsizlik (işveren) 2,00 %, İşsizlik (işçi) 1,00 %: 2 Can Ak (T.C. 22222222222)",
                             "Kısa Vade 2,00 %, " + uzunVade
                                 + ", İşsizlik (işveren) 0,00 %, İşsizlik (işçi) 0,00 %: 3 Ece Su (T.C. 33333333333)"}));
        QCOMPARE(env.responder.last().title, QStringLiteral("Dikkat"));
        QCOMPARE(env.responder.last().icon(), platform::ui::Icon::Critical);
        QVERIFY(!s->ilkSayfaRaporu());
        QVERIFY(bildirge("T").isEmpty());
    }

    // Many pensioners over three card rates, the rarest ones last: every
    // person is named under his own rate, so that each card to correct is.
    void pensionersOfEveryRateNamed()
    {
        testing::TestEnv env;
        BelgeFixture f(env);
        BelgeFixture::lawSet("2009-01-01", 5000, 2, 1);
        BelgeFixture::exec(core::dbPersonel, "UPDATE Firma SET yaslilikSigortasi = 2, sosyalGuvenlikDestekPrimi = 22.5");
        QMap<QString, QStringList> byRate; // the rate as the message writes it, and its people
        for (int i = 1; i <= 25; ++i) {
            // Persons 1 to 21 have rate 7,5, persons 22 to 24 have 14, and person 25 has 10. The
            // expected set order 7,50, 14,00, 10,00 runs from most people to fewest, which here is
            // also the order of each set's first SGK number.
            const double rate = i <= 21 ? 7.5 : i == 25 ? 10 : 14;
            const QString tcno = QStringLiteral("3%1").arg(i, 10, 10, QLatin1Char('0'));
            const QString no = QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'));
            BelgeFixture::card(tcno, "Ad" + no, "Er", {{"Per_SSKStatu", "2"}, {"Per_SSKKes", rate}});
            BelgeFixture::month(tcno, 2009, 12,
                                {{"PUA_PER_SGKNO", no}, {"PUA_PER_ADSOYAD", "Ad" + no + " Er"}, {"PUA_MTH_SIGORTA", 3000}});
            // CStr writes 7,5, 14 and 10, the keys the expected lines look up.
            byRate[core::CStr(rate)] << QStringLiteral("%1 Ad%1 Er (T.C. %2)").arg(no, tcno);
        }
        frm_belgeler *s = f.open();
        liste(s, true, true);
        QCOMPARE(env.responder.messages.size(), 1);
        QVERIFY(!s->ilkSayfaRaporu());
        // The message's second paragraph: its heading line, then one line per set.
        const QStringList lines = env.responder.last().text.section(QStringLiteral("\n\n"), 1, 1).split(u'\n');
        const auto set = [](const char *own) {
            return QStringLiteral("Kısa Vade 2,00 %, SSK Kesintisi %1 %, Destek Primi (işveren) 22,50 %: ").arg(own);
        };
        QCOMPARE(lines, (QStringList{"Ayların kayıtlı oranları ve sigortalıları:",
                                     set("7,50") + byRate["7,5"].join(", "), set("14,00") + byRate["14"].join(", "),
                                     set("10,00") + byRate["10"].join(", ")}));
    }

    // Half days: every total is the sum of the day figures printed above
    // it, on the front page, on the continuation page and in block 1 (none
    // rounds a half to the even day).
    void halfDaysAddUpAsPrinted()
    {
        testing::TestEnv env;
        BelgeFixture f(env);
        BelgeFixture::lawSet("2009-01-01", 5000);
        // By SGK number, the first seven rows go on the front page: 12,5 + 14,5 + 30 + 21,5 + 23,5
        // + 2,5 + 4,5 = 109. The last two, 10,5 + 16 = 26,5, go to the continuation, and all nine
        // make 135,5.
        const QList<double> days{12.5, 14.5, 30, 21.5, 23.5, 2.5, 4.5, 10.5, 16};
        for (int i = 0; i < days.size(); ++i) {
            const QString tcno = QStringLiteral("1%1").arg(i + 1, 10, 10, QLatin1Char('0'));
            const QString no = QStringLiteral("N%1").arg(i + 1, 2, 10, QLatin1Char('0'));
            BelgeFixture::card(tcno, "Ad" + no, "Soyad");
            BelgeFixture::month(tcno, 2009, 12,
                                {{"PUA_PER_SGKNO", no}, {"PUA_PER_ADSOYAD", "Ad" + no + " Soyad"},
                                 {"PUA_SSKGUNU", days[i]}, {"PUA_MTH_SIGORTA", 1000}});
        }
        frm_belgeler *s = f.open();
        liste(s, false, true);
        const Page &p = s->ilkSayfaRaporu()->Pages().first();
        const QStringList printed = texts(p, "Field73");
        QCOMPARE(printed, (QStringList{"12,5", "14,5", "30", "21,5", "23,5", "2,5", "4,5"}));
        // Adding the printed texts back shows that the total equals what a reader adds up from the
        // page.
        double sum = 0;
        for (const QString &t : printed)
            sum += core::readRegionalOrZero(t);
        QCOMPARE(sum, 109.0);
        QCOMPARE(p.textOf("Field88"), QStringLiteral("109"));
        QCOMPARE(bildirge("ILKGUN"), QStringLiteral("109"));
        // Block 1 covers every row, the continuation's included.
        QCOMPARE(p.textOf("Field31"), QStringLiteral("135,5"));

        liste(s, false, false);
        auto *r = s->devamSayfalariRaporu();
        QVERIFY(r);
        const Page &d = r->Pages().first();
        QCOMPARE(texts(d, "Field73").mid(0, 3), (QStringList{"10,5", "16", ""}));
        // The page, carried from the front page, and the document: block 1.
        QCOMPARE(d.textOf("Field88") + '|' + d.textOf("Field93") + '|' + d.textOf("Field96"),
                 QStringLiteral("26,5|109|135,5"));
    }

    // Twelve insured: N01 to N07 on the front page and the other five on one continuation page,
    // two pages in all.
    void frontPageTakesTheFirstSeven()
    {
        testing::TestEnv env;
        BelgeFixture f(env);
        BelgeFixture::lawSet("2009-01-01", 5000);
        insuredMonth(12);
        frm_belgeler *s = f.open();
        liste(s, false, true);
        QCOMPARE(s->sprPrim->MaxRows(), 7);
        const Page &p = s->ilkSayfaRaporu()->Pages().first();
        QCOMPARE(texts(p, "Field68"), (QStringList{"N01", "N02", "N03", "N04", "N05", "N06", "N07"}));
        QCOMPARE(p.textOf("Field64"), QStringLiteral("2"));
        // The page total of 7 rows of 1000.
        QCOMPARE(p.textOf("Field87") + '|' + p.textOf("Field89"), QStringLiteral("7|7000,00"));
        // Block 1 counts the rows of every page.
        QCOMPARE(p.textOf("Field30") + '|' + p.textOf("Field31") + '|' + p.textOf("Field39"),
                 QStringLiteral("12|360|12000,00"));
        // T, the stored page count, agrees with Field64.
        QCOMPARE(bildirge("T"), QStringLiteral("2"));
    }

    // A reason code that is no byte stops the build in the error box; after
    // OK the report opens with the rows made before it.
    void codeOutsideAByteGoesOn()
    {
        testing::TestEnv env;
        BelgeFixture f(env);
        BelgeFixture::lawSet("2009-01-01", 5000);
        BelgeFixture::card("11111111111", "Ali", "Er");
        BelgeFixture::month("11111111111", 2009, 12, {{"PUA_PER_SGKNO", "1"}, {"PUA_SSKGUNU", 30}});
        BelgeFixture::card("22222222222", "Can", "Ak");
        // Missing-day reason 300 does not fit in a byte, which stops the row build.
        BelgeFixture::month("22222222222", 2009, 12, {{"PUA_PER_SGKNO", "2"}, {"PUA_EKSIKGUNNEDENI", 300}});
        frm_belgeler *s = f.open();
        // The queued OK answers the error box, after which the screen goes on with the rows built
        // so far.
        env.responder.answers.enqueue(platform::ui::vbOK);
        liste(s, false, true);
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().title, QStringLiteral("GENEL HATA"));
        // The error text names the step where the build stopped.
        QVERIFY(env.responder.last().text.contains(QStringLiteral("Bölüm Adı      : primListesiHazirla")));
        QVERIFY(!env.ended());
        QVERIFY(s->ilkSayfaRaporu());
        const Page &p = s->ilkSayfaRaporu()->Pages().first();
        // Only row 1 was built; the page still numbers all seven rows, the rest empty.
        QCOMPARE(texts(p, "Field68"), (QStringList{"1", "", "", "", "", "", ""}));
        QCOMPARE(p.textOf("Field30"), QStringLiteral("1")); // the rows made before the error
        QVERIFY(s->frmANA->isEnabled());
    }

    // The continuation pages build on the front page of the same month,
    // status and institution only; each other case is refused with its
    // own reason.
    void continuationNeedsItsFrontPage()
    {
        testing::TestEnv env;
        BelgeFixture f(env);
        BelgeFixture::lawSet("2009-01-01", 5000);
        // Nine workers, so December has continuation rows; eight pensioners E1 to E8 fill the
        // other variant, and card 1 also gets a November month.
        insuredMonth(9);
        for (int i = 1; i <= 8; ++i) {
            const QString tcno = QStringLiteral("5%1").arg(i, 10, 10, QLatin1Char('0'));
            BelgeFixture::card(tcno, "Ece", "Su", {{"Per_SSKStatu", "2"}});
            BelgeFixture::month(tcno, 2009, 12, {{"PUA_SSKGUNU", 30}, {"PUA_PER_SGKNO", QStringLiteral("E%1").arg(i)}});
        }
        BelgeFixture::month("10000000001", 2009, 11, {{"PUA_SSKGUNU", 30}, {"PUA_MTH_SIGORTA", 1000}});
        frm_belgeler *s = f.open();
        // Requires the last message to be a critical refusal with no continuation report and the
        // main frame back, then clears the messages for the next case.
        auto refused = [&](const QString &text) {
            QVERIFY(!env.responder.messages.isEmpty());
            QCOMPARE(env.responder.last().text, text);
            QCOMPARE(env.responder.last().title, QStringLiteral("Dikkat"));
            QCOMPARE(env.responder.last().icon(), platform::ui::Icon::Critical);
            QVERIFY(!s->devamSayfalariRaporu());
            QVERIFY(s->frmANA->isEnabled() && !s->frmAylikPrim->isVisible());
            env.responder.messages.clear();
        };
        const QString onceAlinmali =
            QStringLiteral("Son alınan İlk Sayfa %1 belgesinindir; devam sayfaları basılmadı. Önce %2 belgesinin "
                           "İlk Sayfası'nı alınız.");

        // No front page has been taken yet at all.
        liste(s, false, false);
        refused(QStringLiteral("Devam sayfalarından önce bu ayın ve seçili statünün İlk Sayfası alınmalıdır."));

        // November's front page, then December's continuation.
        s->TXTzaman[1]->setText("11");
        liste(s, false, true);
        QVERIFY(s->ilkSayfaRaporu());
        QVERIFY(env.responder.messages.isEmpty());
        s->TXTzaman[1]->setText("12");
        liste(s, false, false);
        refused(onceAlinmali.arg("2009-Kasım NORMAL", "2009-Aralık NORMAL"));

        // December's workers' front page, then the pensioners' continuation, which has the wrong
        // status.
        liste(s, false, true); // the front page of December, NORMAL
        liste(s, true, false);
        refused(onceAlinmali.arg("2009-Aralık NORMAL", "2009-Aralık EMEKLİ"));
        // Stores institution 2 as the kept front page's, while the screen works for institution 1.
        core::IniOkuYaz("YAZ", core::KurumIniPath(), "BILDIRGE", "KURUM", "2");
        liste(s, false, false);
        refused(onceAlinmali.arg("2 numaralı kurumun 2009-Aralık NORMAL", "1 numaralı kurumun 2009-Aralık NORMAL"));
        core::IniOkuYaz("YAZ", core::KurumIniPath(), "BILDIRGE", "KURUM", "1");
        // An unreadable kept base stops the continuation with its own message.
        core::IniOkuYaz("YAZ", core::KurumIniPath(), "BILDIRGE", sgk_documents::bildirge::kIlkMatrah, "yedi bin");
        liste(s, false, false);
        refused(QStringLiteral("Kurum.ini'de saklanan İlk Sayfa toplamları okunamadı; devam sayfaları basılmadı. "
                               "2009-Aralık NORMAL belgesinin İlk Sayfası'nı yeniden alınız."));
        // A plain 7000 reads back as 7000,00, so the continuation goes ahead and carries it in
        // Field94.
        core::IniOkuYaz("YAZ", core::KurumIniPath(), "BILDIRGE", sgk_documents::bildirge::kIlkMatrah, "7000");
        liste(s, false, false);
        QVERIFY(env.responder.messages.isEmpty());
        QVERIFY(s->devamSayfalariRaporu());
        // The grid holds all nine workers' rows.
        QCOMPARE(s->sprPrim->MaxRows(), 9);
        QCOMPARE(s->devamSayfalariRaporu()->Pages().first().textOf("Field94"), QStringLiteral("7000,00"));
    }

    // A front page of ten persons (10 / 300 / 10.000,00), then a change of
    // the month's rows: the continuation pages are refused with the reason;
    // the front page again, and they carry it, up to block 1.
    void continuationFollowsTheWholeDocument_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("now"); // the document's totals after it; none when they stay
        // N09's base going from 1000 to 2000 makes 9 × 1000 + 2000 = 11.000,00.
        QTest::newRow("a continuation person recalculated") << "recalculated" << "10 sigortalı, 300 gün, 11.000,00 TL";
        QTest::newRow("a person's month added") << "added" << "11 sigortalı, 330 gün, 11.000,00 TL";
        QTest::newRow("a person's month removed") << "removed" << "9 sigortalı, 270 gün, 9.000,00 TL";
        // 1500 + 500 equals the two old bases, so the totals stay the same and only the rows
        // differ.
        QTest::newRow("two bases exchanged") << "exchanged" << "";
        // 29,5 + 30,5 keeps 60 days over the two rows.
        QTest::newRow("a half day moved") << "days" << "";
    }
    void continuationFollowsTheWholeDocument()
    {
        QFETCH(QString, change);
        QFETCH(QString, now);
        testing::TestEnv env;
        BelgeFixture f(env);
        BelgeFixture::lawSet("2009-01-01", 5000);
        insuredMonth(10);
        // N11's card is in December's list with no month, so adding its month adds a printed row.
        BelgeFixture::card("10000000011", "AdN11", "Soyad"); // in the month's list, no month yet
        frm_belgeler *s = f.open();
        liste(s, false, true);
        QVERIFY(env.responder.messages.isEmpty());
        // The rows stored by the first front page, compared again after the refusal.
        const QString kept = bildirge("SATIRLAR");
        QVERIFY(!kept.isEmpty());

        auto set = [](const char *no, const char *column, double value) {
            BelgeFixture::exec(core::dbPersonel,
                               QStringLiteral("UPDATE PersonelPuantaj SET %1 = ? WHERE PUA_PER_SGKNO = ?").arg(column),
                               {value, no});
        };
        // N02 lies on the front page and N08 to N10 on the continuation; changes on either side
        // are caught.
        if (change == "recalculated") {
            set("N09", "PUA_MTH_SIGORTA", 2000);
        } else if (change == "added") {
            BelgeFixture::month("10000000011", 2009, 12,
                                {{"PUA_PER_SGKNO", "N11"}, {"PUA_SSKGUNU", 30}, {"PUA_MTH_SIGORTA", 1000}});
        } else if (change == "removed") {
            BelgeFixture::exec(core::dbPersonel, "DELETE FROM PersonelPuantaj WHERE PUA_PER_SGKNO = 'N10'");
        } else if (change == "exchanged") {
            set("N08", "PUA_MTH_SIGORTA", 1500);
            set("N09", "PUA_MTH_SIGORTA", 500);
        } else {
            set("N02", "PUA_SSKGUNU", 29.5);
            set("N09", "PUA_SSKGUNU", 30.5);
        }
        liste(s, false, false);
        QCOMPARE(env.responder.messages.size(), 1);
        // The same-totals refusal when now is empty, otherwise the refusal naming the kept and
        // current totals.
        const QString expected =
            now.isEmpty()
                ? QStringLiteral("2009-Aralık NORMAL belgesinin son alınan İlk Sayfası ayın şimdiki satırlarıyla "
                                 "basılmamış: toplamlar aynı (10 sigortalı, 300 gün, 10.000,00 TL), ama İlk Sayfa "
                                 "alındıktan sonra bir sigortalının satırı değişmiş, eklenmiş ya da çıkarılmış. Devam "
                                 "sayfaları basılmadı; İlk Sayfa'yı yeniden alınız.")
                : QStringLiteral("2009-Aralık NORMAL belgesinin son alınan İlk Sayfası'ndan saklanan belge toplamları "
                                 "(10 sigortalı, 300 gün, 10.000,00 TL) ayın şimdiki satırlarının toplamlarıyla (%1) "
                                 "uyuşmuyor; İlk Sayfa alındıktan sonra bir sigortalı yeniden hesaplanmış, eklenmiş "
                                 "ya da çıkarılmış, ya da İlk Sayfa'nın toplamları saklanamamış. Devam sayfaları "
                                 "basılmadı; İlk Sayfa'yı yeniden alınız.")
                      .arg(now);
        QCOMPARE(env.responder.last().text, expected);
        QCOMPARE(env.responder.last().title, QStringLiteral("Dikkat"));
        QCOMPARE(env.responder.last().icon(), platform::ui::Icon::Critical);
        QVERIFY(!s->devamSayfalariRaporu());
        QVERIFY(s->frmANA->isEnabled() && !s->frmAylikPrim->isVisible());
        QCOMPARE(bildirge("SATIRLAR"), kept); // a refusal writes nothing

        // The front page again: its continuation pages add up to its block 1.
        env.responder.messages.clear();
        liste(s, false, true);
        // The new front page rewrites the stored rows.
        QVERIFY(bildirge("SATIRLAR") != kept);
        liste(s, false, false);
        QVERIFY(env.responder.messages.isEmpty());
        const Page &front = s->ilkSayfaRaporu()->Pages().first();
        const Page &last = s->devamSayfalariRaporu()->Pages().last();
        const QString block1 = front.textOf("Field30") + u' ' + front.textOf("Field31") + u' ' + front.textOf("Field39");
        // now is turned into printed form, e.g. "11 sigortalı, 330 gün, 11.000,00 TL" becomes "11
        // 330 11000,00".
        if (!now.isEmpty())
            QCOMPARE(block1, QString(now).remove(QStringLiteral(" sigortalı,")).remove(QStringLiteral(" gün,"))
                                 .remove(QStringLiteral(" TL")).remove(u'.'));
        // The totals up to the last continuation page equal block 1 of the new front page.
        QCOMPARE(last.textOf("Field95") + u' ' + last.textOf("Field96") + u' ' + last.textOf("Field97"), block1);

        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        // The last matching line is the one kept, so shown holds the final page's running totals.
        QString shown;
        for (const QString &line : pdfText(*s->devamSayfalariRaporu(), env.root()).split(u'\n'))
            if (line.contains(QStringLiteral("Bu Sayfa Dahil Toplamlar")))
                shown = line.section(QStringLiteral("Sigortalı Sayısı"), 1).simplified();
        QCOMPARE(shown, block1);
    }

    // Eight workers, the front page taken for two pages; the eighth
    // person's month deleted since: "Diğer Sayfalar" finds seven rows, which
    // the front page holds, yet the kept front page declares the eighth, so
    // it is refused with the totals kept and now. The front page again, and
    // the seven fit on it.
    void continuationAfterAPersonsMonthDeleted()
    {
        testing::TestEnv env;
        BelgeFixture f(env);
        BelgeFixture::lawSet("2009-01-01", 5000, 2, 1);
        workersFirm();
        insuredMonth(8);
        // All bases are 1400, then N08 gets 1800: 7 × 1400 + 1800 = 11600,00. At 2 + 20 + 12,5 + 2
        // + 1 = 37,5 % the total is 4350,00.
        BelgeFixture::exec(core::dbPersonel, "UPDATE PersonelPuantaj SET PUA_MTH_SIGORTA = 1400");
        BelgeFixture::exec(core::dbPersonel, "UPDATE PersonelPuantaj SET PUA_MTH_SIGORTA = 1800 WHERE PUA_PER_SGKNO = 'N08'");
        frm_belgeler *s = f.open();
        liste(s, false, true);
        QVERIFY(env.responder.messages.isEmpty());
        const Page &front = s->ilkSayfaRaporu()->Pages().first();
        QCOMPARE(front.textOf("Field64") + '|' + front.textOf("Field30") + '|' + front.textOf("Field39") + '|'
                     + front.textOf("Field59"),
                 QStringLiteral("2|8|11600,00|4350,00"));

        // Deleting N08 leaves seven rows, which would fit on the front page, yet the kept front
        // page declared eight persons over two pages.
        BelgeFixture::exec(core::dbPersonel, "DELETE FROM PersonelPuantaj WHERE PUA_PER_SGKNO = 'N08'");
        liste(s, false, false);
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text,
                 QStringLiteral("2009-Aralık NORMAL belgesinin son alınan İlk Sayfası'ndan saklanan belge toplamları "
                                "(8 sigortalı, 240 gün, 11.600,00 TL) ayın şimdiki satırlarının toplamlarıyla "
                                "(7 sigortalı, 210 gün, 9.800,00 TL) uyuşmuyor; İlk Sayfa alındıktan sonra bir "
                                "sigortalı yeniden hesaplanmış, eklenmiş ya da çıkarılmış, ya da İlk Sayfa'nın "
                                "toplamları saklanamamış. Devam sayfaları basılmadı; İlk Sayfa'yı yeniden alınız."));
        QCOMPARE(env.responder.last().title, QStringLiteral("Dikkat"));
        QCOMPARE(env.responder.last().icon(), platform::ui::Icon::Critical);
        QVERIFY(!s->devamSayfalariRaporu());
        QVERIFY(s->frmANA->isEnabled() && !s->frmAylikPrim->isVisible());

        env.responder.messages.clear();
        liste(s, false, true);
        // The new front page declares a single page.
        QCOMPARE(s->ilkSayfaRaporu()->Pages().first().textOf("Field64"), QStringLiteral("1"));
        liste(s, false, false);
        // With every row on the front page, the continuation request gets an information message
        // instead of a refusal.
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text,
                 QStringLiteral("Bu ayın ve seçili statünün sigortalıları İlk Sayfa'ya sığmaktadır; belgenin devam "
                                "sayfası yoktur."));
        QCOMPARE(env.responder.last().icon(), platform::ui::Icon::Information);
        QVERIFY(!s->devamSayfalariRaporu());
    }

    // A person of two first names is declared under them on both pages,
    // the card telling where the month's stored name divides; a card
    // renamed since leaves the month's name split at its first blank.
    void namesFromTheCardsParts()
    {
        testing::TestEnv env;
        BelgeFixture f(env);
        BelgeFixture::lawSet("2009-01-01", 5000);
        insuredMonth(8);
        // Renames a card and overwrites its month's stored name, both found through the SGK
        // number.
        const auto name = [](const char *no, const char *ad, const char *soyad, const char *stored) {
            BelgeFixture::exec(core::dbPersonel,
                               "UPDATE PersonelBilgi SET Per_Ad = ?, Per_Soyad = ? WHERE Per_Tcno = "
                               "(SELECT TCNO FROM PersonelPuantaj WHERE PUA_PER_SGKNO = ?)",
                               {QString::fromUtf8(ad), QString::fromUtf8(soyad), no});
            BelgeFixture::exec(core::dbPersonel, "UPDATE PersonelPuantaj SET PUA_PER_ADSOYAD = ? WHERE PUA_PER_SGKNO = ?",
                               {QString::fromUtf8(stored), no});
        };
        // Card and stored name agree, so the two first names stay together.
        name("N01", "Mehmet Ali", "Karaosmanoğlu", "Mehmet Ali Karaosmanoğlu");
        name("N02", "Ayşe Nur", "Demir", "Ayşe Nur Yılmaz"); // renamed since the month
        // The stored upper-case name with a double blank still divides after the card's two first
        // names, and prints in its stored letters.
        name("N08", "Ali Rıza", "Er", "ALİ RIZA  ER");
        frm_belgeler *s = f.open();
        liste(s, false, true);
        const Page &front = s->ilkSayfaRaporu()->Pages().first();
        // N03 keeps its fixture name, AdN03 Soyad.
        QCOMPARE(texts(front, "Field70").mid(0, 3), (QStringList{"Mehmet Ali", "Ayşe", "AdN03"}));
        QCOMPARE(texts(front, "Field71").mid(0, 3), (QStringList{"Karaosmanoğlu", "Nur Yılmaz", "Soyad"}));
        liste(s, false, false);
        QVERIFY(env.responder.messages.isEmpty());
        const Page &devam = s->devamSayfalariRaporu()->Pages().first();
        // N08 is the eighth row, the first on the continuation page.
        QCOMPARE(texts(devam, "Field70").first() + '|' + texts(devam, "Field71").first(), QStringLiteral("ALİ RIZA|ER"));
    }

    void continuationPages()
    {
        testing::TestEnv env;
        BelgeFixture f(env);
        // Only the firm's number, name and employer are set, so the title part of Field10 is
        // empty.
        BelgeFixture::exec(core::dbPersonel, "UPDATE Firma SET sskNo = ?, isyeriAdi = ?, isverenAdSoyad = ?",
                           {"123456789012345678901234", "Demir Tekstil", "Ahmet Demir"});
        BelgeFixture::lawSet("2009-01-01", 5000);
        // 40 rows: 7 on the front page, then 25 and 8 on two continuation pages, three pages in
        // all.
        insuredMonth(40);
        frm_belgeler *s = f.open();
        liste(s, false, true);
        QCOMPARE(bildirge("T"), QStringLiteral("3"));
        // The copy is taken after the front page wrote; the continuation must leave the file byte
        // for byte the same.
        const QByteArray kept = testing::bytesOf(core::KurumIniPath());
        liste(s, false, false);
        QVERIFY(env.responder.messages.isEmpty());
        // The grid holds all 40 rows for the continuation.
        QCOMPARE(s->sprPrim->MaxRows(), 40);
        auto *r = s->devamSayfalariRaporu();
        QVERIFY(r);
        QCOMPARE(r->Title, QStringLiteral("AYLIK PRİM VE HİZMET BELGESİ"));
        QCOMPARE(r->Pages().size(), 2);
        const Page &p1 = r->Pages()[0];
        const Page &p2 = r->Pages()[1];

        QCOMPARE(texts(p1, "Field66").size(), 25);
        // Row numbers restart at 1 on the continuation and run on across its pages, 26 to 33 on
        // the second.
        QCOMPARE(texts(p1, "Field66").first() + '-' + texts(p1, "Field66").last(), QStringLiteral("1-25"));
        QCOMPARE(texts(p1, "Field68").first() + '-' + texts(p1, "Field68").last(), QStringLiteral("N08-N32"));
        QCOMPARE(texts(p2, "Field66"), (QStringList{"26", "27", "28", "29", "30", "31", "32", "33"}));
        QCOMPARE(texts(p2, "Field68").last(), QStringLiteral("N40"));
        // The continuation prints the identity number in Field69, which the front page never
        // draws.
        QCOMPARE(texts(p1, "Field69").first(), QStringLiteral("10000000008"));
        QCOMPARE(texts(p1, "Field75").first(), QStringLiteral("0"));
        QCOMPARE(texts(p1, "Field67").first(), QString());

        // Page numbers 2 and 3 of the three-page document.
        QCOMPARE(p1.textOf("Field65") + '|' + p2.textOf("Field65"), QStringLiteral("2|3"));
        QCOMPARE(p1.textOf("Field60") + '|' + p1.textOf("Field61"), QStringLiteral("2009|12"));
        QCOMPARE(p2.textOf("Field5"), QStringLiteral("901234567"));
        // A trailing CRLF stands where the empty title would go.
        QCOMPARE(p1.textOf("Field10"), QStringLiteral("Demir Tekstil\r\nAhmet Demir\r\n"));
        QCOMPARE(p2.textOf("Field90"), QStringLiteral("Ahmet Demir"));
        QVERIFY(p1.textOf("Label75").startsWith(QStringLiteral("3 sayfadan ibaret bu belgede")));
        // The page's totals, the carried ones (the front page's on the first
        // page, the running ones after), and the totals up to the page.
        auto totals = [](const Page &p) {
            QStringList t;
            for (int n : {87, 88, 89, 92, 93, 94, 95, 96, 97})
                t << p.textOf(QStringLiteral("Field%1").arg(n));
            return t;
        };
        // Page 1 shows its own 25 / 750 / 25000,00, the front page's 7 / 210 / 7000,00 carried,
        // and 32 up to the page. Page 2 adds 8 rows to reach 40 / 1200 / 40000,00.
        QCOMPARE(totals(p1), (QStringList{"25", "750", "25000,00", "7", "210", "7000,00", "32", "960", "32000,00"}));
        QCOMPARE(totals(p2), (QStringList{"8", "240", "8000,00", "32", "960", "32000,00", "40", "1200", "40000,00"}));
        // The continuation pages write nothing into Kurum.ini.
        QCOMPARE(testing::bytesOf(core::KurumIniPath()), kept);

        // The continuation page's fixed positions, in twips from the margins.
        const int footerTop = p1.size.height() - int(r->pageSettings.BottomMargin) - 2355 -
                              int(r->pageSettings.TopMargin);
        QCOMPARE(placed(p1, "lblBaslik", *r), QRect(45, 0, 16122, 225));
        QCOMPARE(placed(p1, "Field65", *r), QRect(14520, 1590, 1665, 225));
        QCOMPARE(placed(p1, "Field7", *r), QRect(9780, 765, 690, 225));
        // Index 1 is the second row, one 225-twip row below the first, which starts at 2580.
        QCOMPARE(placed(p1, "Field68", *r, 1), QRect(1170, 2580 + 225, 1905, 225));
        QCOMPARE(placed(p1, "Field80", *r), QRect(15234, 2580, 918, 225));
        QCOMPARE(placed(p1, "Field97", *r), QRect(9150, footerTop + 450, 1365, 225));
        QCOMPARE(placed(p1, "Field90", *r), QRect(1980, footerTop + 1410, 3597, 410));
        // The declaration line stands inside its frame, clear of the lines.
        const QRect frame = placed(p1, "Shape1", *r);
        QCOMPARE(frame, QRect(45, footerTop + 990, 16125, 1152));
        // The label must sit at least 60 twips in from the frame's sides and 45 from its top and
        // bottom.
        QVERIFY(frame.adjusted(60, 45, -60, -45).contains(placed(p1, "Label75", *r)));
        const auto picture = p1.byName("Image1").value(0);
        // Drawn at 2112 × 1050 twips from an image of 138 × 61 pixels.
        QCOMPARE(picture.rect.size(), QSize(2112, 1050));
        QCOMPARE(picture.image().size(), QSize(138, 61));

        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        const QString pdf = pdfText(*r, env.root());
        for (const char *shown : {"DEVAM SAYFASI", "Önceki Sayfalardan Devirler", "N08", "N40",
                                  "40000,00", "3 sayfadan ibaret"})
            QVERIFY2(pdf.contains(QString::fromUtf8(shown)), shown);
        // One running-totals line on each of the two pages.
        QCOMPARE(pdf.count(QStringLiteral("Bu Sayfa Dahil Toplamlar")), 2);
    }

    // 40 persons of 29,5 days over the front page and two continuation
    // pages, read back from the PDF: each totals line shows the persons, the
    // days and the base as numbers of their own, at the footer's own type,
    // also when the carried totals are the largest the boxes take.
    void continuationTotalsKeepTheirBoxes_data()
    {
        QTest::addColumn<QStringList>("carried"); // persons, days, base: the front page's, or given to the layout
        QTest::addColumn<QList<QStringList>>("lines"); // per page: this page, carried, up to the page
        // The front page holds 7 × 29,5 = 206,5 days and 7 × 2771,09 = 19397,63. Page 1's 25 rows
        // give 737,5 and 69277,25, page 2's 8 rows give 236 and 22168,72, and all 40 make 1180 and
        // 110843,60.
        QTest::newRow("the front page's totals")
            << QStringList{}
            << QList<QStringList>{{"25 737,5 69277,25", "7 206,5 19397,63", "32 944 88674,88"},
                                  {"8 236 22168,72", "32 944 88674,88", "40 1180 110843,60"}};
        // The carried values are fed to the layout directly, and each running line adds the page's
        // rows to them. For example, 3000 + 25 = 3025 persons and 98990,5 + 737,5 = 99728 days.
        QTest::newRow("the largest carried totals")
            << QStringList{"3000", "98990,5", "9999800000"}
            << QList<QStringList>{{"25 737,5 69277,25", "3000 98990,5 9999800000,00", "3025 99728 9999869277,25"},
                                  {"8 236 22168,72", "3025 99728 9999869277,25", "3033 99964 9999891445,97"}};
    }
    void continuationTotalsKeepTheirBoxes()
    {
        QFETCH(QStringList, carried);
        QFETCH(QList<QStringList>, lines);
        testing::TestEnv env;
        BelgeFixture f(env);
        BelgeFixture::lawSet("2009-01-01", 5000);
        for (int i = 1; i <= 40; ++i) {
            const QString tcno = QStringLiteral("1%1").arg(i, 10, 10, QLatin1Char('0'));
            const QString no = QStringLiteral("N%1").arg(i, 2, 10, QLatin1Char('0'));
            BelgeFixture::card(tcno, "Ad" + no, "Soyad");
            BelgeFixture::month(tcno, 2009, 12,
                                {{"PUA_PER_SGKNO", no}, {"PUA_PER_ADSOYAD", "Ad" + no + " Soyad"},
                                 {"PUA_SSKGUNU", 29.5}, {"PUA_MTH_SIGORTA", 2771.09}});
        }
        frm_belgeler *s = f.open();
        liste(s, false, true);
        liste(s, false, false);
        platform::report::Report *r = s->devamSayfalariRaporu();
        QVERIFY(r);
        // A second report fed the real run's input, with only the front page's totals replaced.
        sgk_documents::ar_aylikPrimHizmetBelgesi2 elde;
        if (!carried.isEmpty()) {
            elde.girdi = s->devamSayfalariRaporu()->girdi;
            // The base goes in as kuruş, and 3 stands as the document's page count.
            elde.girdi.ilkSayfa = {carried[0].toInt(), core::readRegionalOrZero(carried[1]),
                                   core::kurus(core::readRegionalOrZero(carried[2])), 3};
            elde.Run();
            // From here on, r points at the locally built report.
            r = &elde;
        }
        // Two continuation pages in either case.
        QCOMPARE(r->Pages().size(), 2);
        for (const Page &p : r->Pages())
            for (int n : {87, 88, 89, 92, 93, 94, 95, 96, 97}) {
                const auto e = p.byName(QStringLiteral("Field%1").arg(n)).value(0);
                QCOMPARE(e.font().pointSizeF(), 7.0); // drawn at its own size, not made smaller
            }

        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        const QString pdf = pdfText(*r, env.root());
        // Form feeds separate the pages in pdftotext's output.
        const QStringList pages = pdf.split(QChar(u'\f'), Qt::SkipEmptyParts);
        QVERIFY(pages.size() >= 2);
        const QStringList captions{"Bu Sayfanın Toplamı", "Önceki Sayfalardan Devirler", "Bu Sayfa Dahil Toplamlar"};
        for (int page = 0; page < 2; ++page)
            for (int row = 0; row < 3; ++row) {
                QString found;
                for (const QString &line : pages[page].split(u'\n'))
                    if (line.contains(captions[row]))
                        found = line.section(QStringLiteral("Sigortalı Sayısı"), 1).simplified();
                // On failure the message names the page, the caption and what was found.
                QVERIFY2(found == lines[page][row],
                         qPrintable(QStringLiteral("page %1, %2: \"%3\"").arg(page + 1).arg(captions[row], found)));
            }
    }

    // The page count, both declaration lines and the continuation pages
    // follow the rows printed, not the month rows of persons who left before.
    void pageCountFollowsThePrintedRows_data()
    {
        QTest::addColumn<int>("printed");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("pages");
        // Page counts follow 7 rows on the front page and 25 per continuation page (7 → 1, 8 → 2,
        // 32 → 2, 33 → 3), whatever rows were left out.
        QTest::newRow("6 printed of 8") << 6 << 2 << 1;
        QTest::newRow("7 printed of 9") << 7 << 2 << 1;
        QTest::newRow("7 printed, none left") << 7 << 0 << 1;
        QTest::newRow("8 printed of 10") << 8 << 2 << 2;
        QTest::newRow("32 printed of 34") << 32 << 2 << 2;
        QTest::newRow("33 printed of 35") << 33 << 2 << 3;
    }
    void pageCountFollowsThePrintedRows()
    {
        QFETCH(int, printed);
        QFETCH(int, left);
        QFETCH(int, pages);
        testing::TestEnv env;
        BelgeFixture f(env);
        BelgeFixture::lawSet("2009-01-01", 5000);
        insuredMonth(printed);
        leftBefore(left);
        frm_belgeler *s = f.open();
        const QString beyan = QString::number(pages) + QStringLiteral(" sayfadan ibaret bu belgede");
        // The rows left out are named before each paper.
        const int named = left > 0 ? 1 : 0;

        liste(s, false, true);
        QCOMPARE(env.responder.messages.size(), named);
        env.responder.messages.clear();
        const Page &front = s->ilkSayfaRaporu()->Pages().first();
        QCOMPARE(front.textOf("Field30"), QString::number(printed));
        QCOMPARE(front.textOf("Field64"), QString::number(pages));
        QVERIFY2(front.textOf("Label75").startsWith(beyan), qPrintable(front.textOf("Label75")));
        QCOMPARE(bildirge("T"), QString::number(pages));

        liste(s, false, false);
        // A one-page document has no continuation, so the request ends with a message and no
        // report.
        if (pages == 1) {
            QCOMPARE(env.responder.messages.size(), 1);
            QCOMPARE(env.responder.last().text,
                     QStringLiteral("Bu ayın ve seçili statünün sigortalıları İlk Sayfa'ya sığmaktadır; belgenin "
                                    "devam sayfası yoktur."));
            QCOMPARE(env.responder.last().title, QStringLiteral("Dikkat"));
            QVERIFY(!s->devamSayfalariRaporu());
            QVERIFY(s->frmANA->isEnabled() && !s->frmAylikPrim->isVisible());
            return;
        }
        QCOMPARE(env.responder.messages.size(), named);
        const QList<Page> &devam = s->devamSayfalariRaporu()->Pages();
        QCOMPARE(devam.size(), pages - 1);
        QCOMPARE(devam.last().textOf("Field65"), QString::number(pages));
        // Persons up to the last page count only printed rows.
        QCOMPARE(devam.last().textOf("Field95"), QString::number(printed));
        for (const Page &p : devam)
            QVERIFY(p.textOf("Label75").startsWith(beyan));
    }

    // Block 1, the premiums, the page totals and the totals carried over the
    // continuation pages all count the rows printed; the month rows left out
    // are named before the paper shows.
    void documentTotalsFollowThePrintedRows_data()
    {
        QTest::addColumn<int>("printed");
        QTest::addColumn<int>("left");
        QTest::newRow("6 printed of 8") << 6 << 2;
        QTest::newRow("8 printed of 10") << 8 << 2;
        QTest::newRow("33 printed of 36") << 33 << 3;
        QTest::newRow("7 printed, none left") << 7 << 0;
    }
    void documentTotalsFollowThePrintedRows()
    {
        QFETCH(int, printed);
        QFETCH(int, left);
        testing::TestEnv env;
        BelgeFixture f(env);
        BelgeFixture::lawSet("2009-01-01", 5000, 2, 1);
        insuredMonth(printed);
        leftBefore(left);
        frm_belgeler *s = f.open();
        QList<int> messagesBeforePaper;
        // Records how many messages exist at the moment each paper is shown, to prove the left-out
        // rows are named before it.
        env.responder.onModal = [&](QWidget *) {
            messagesBeforePaper << int(env.responder.messages.size());
            return 0;
        };
        // printed × 1000 of base, e.g. 8 gives 8000,00.
        const QString base = QString::number(printed * 1000) + QStringLiteral(",00");

        liste(s, false, true);
        const Page &front = s->ilkSayfaRaporu()->Pages().first();
        const QStringList block1{front.textOf("Field30"), front.textOf("Field31"), front.textOf("Field39")};
        QCOMPARE(block1, (QStringList{QString::number(printed), QString::number(printed * 30), base}));
        // The employer's unemployment line at 2 %: 20 per person on a base of 1000.
        QCOMPARE(front.textOf("Field54") + '|' + front.textOf("Field56"),
                 base + '|' + QString::number(printed * 20) + QStringLiteral(",00"));
        // The premium total: 30 per printed person.
        QCOMPARE(front.textOf("Field59"), QString::number(printed * 30) + QStringLiteral(",00"));
        QCOMPARE(front.textOf("Field87"), QString::number(qMin(printed, 7)));
        // belgeSayfaSayisi gives the page count from the printed rows alone.
        QCOMPARE(front.textOf("Field64"), QString::number(sgk_documents::belgeSayfaSayisi(printed)));
        if (left > 0) {
            QCOMPARE(messagesBeforePaper, QList<int>{1});
            const QString named = env.responder.last().text;
            QVERIFY2(named.startsWith(QStringLiteral("2009-Aralık puantajının %1 satırı").arg(left)), qPrintable(named));
            for (int i = 1; i <= left; ++i)
                QVERIFY(named.contains(QStringLiteral("L%1 (T.C. 2%2): ay başından önce işten ayrılmış (30.11.2009)")
                                           .arg(i, 2, 10, QLatin1Char('0'))
                                           .arg(i, 10, 10, QLatin1Char('0'))));
        } else {
            QCOMPARE(messagesBeforePaper, QList<int>{0});
        }
        if (printed <= 7)
            return;

        liste(s, false, false);
        const Page &last = s->devamSayfalariRaporu()->Pages().last();
        // The continuation's totals up to its last page are block 1.
        QCOMPARE((QStringList{last.textOf("Field95"), last.textOf("Field96"), last.textOf("Field97")}), block1);
        // A second paper was shown, so the hook ran twice.
        QCOMPARE(messagesBeforePaper.size(), 2);
    }

    // A month before the first law set (or with none) would print the
    // unemployment lines at 0: the front page is refused, naming the month.
    void frontPageNeedsALawSetInForce_data()
    {
        QTest::addColumn<QString>("validFrom");
        QTest::addColumn<bool>("refused");
        QTest::newRow("no law set") << QString() << true;
        QTest::newRow("first set after the month") << QStringLiteral("2010-01-01") << true;
        // A set valid from 2009-12-31 is in force on December's last day and covers the month.
        QTest::newRow("set from the month's last day") << QStringLiteral("2009-12-31") << false;
    }
    void frontPageNeedsALawSetInForce()
    {
        QFETCH(QString, validFrom);
        QFETCH(bool, refused);
        testing::TestEnv env;
        BelgeFixture f(env);
        if (!validFrom.isEmpty())
            BelgeFixture::lawSet(validFrom, 5000, 2, 1);
        insuredMonth(1);
        frm_belgeler *s = f.open();
        liste(s, false, true);
        QVERIFY(s->frmANA->isEnabled() && !s->frmAylikPrim->isVisible());
        if (!refused) {
            QVERIFY(env.responder.messages.isEmpty());
            // A base of 1000 at 2 % and 1 % gives 30,00.
            QCOMPARE(s->ilkSayfaRaporu()->Pages().first().textOf("Field59"), QStringLiteral("30,00"));
            return;
        }
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text,
                 QStringLiteral("2009-Aralık ayında yürürlükte olan kanun parametresi bulunamadı; belge basılmadı. "
                                "Kanun Parametreleri'ne bu ayı kapsayan bir geçerlilik tarihiyle parametre giriniz."));
        QCOMPARE(env.responder.last().title, QStringLiteral("Dikkat"));
        QCOMPARE(env.responder.last().icon(), platform::ui::Icon::Critical);
        QVERIFY(!s->ilkSayfaRaporu());
        QVERIFY(bildirge("T").isEmpty());
    }

    // The continuation layout on its own over a hand-filled row table: a row
    // without identity number, blank rows, carried values as stored.
    void continuationOverFewRows_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("totals");
        QTest::newRow("one row without identity")
            << 8 << QStringList{"", "10", "1000,50", "0", "0", "12,50", "0", "10", "1013,00"};
        QTest::newRow("front page rows only") << 7 << QStringList{"", "", "", "0", "0", "12,50", "0", "0", "12,50"};
    }
    void continuationOverFewRows()
    {
        QFETCH(int, rows);
        QFETCH(QStringList, totals);
        testing::TestEnv env;
        BelgeFixture f(env);
        // The rows start default-constructed; the first seven are marked as front-page rows, so
        // only an eighth row, when present, reaches the page.
        QList<sgk_documents::BelgeSatiri> satirlar(rows);
        for (int r = 0; r < 7; ++r)
            satirlar[r].tcNo = "front page row";
        if (rows == 8) {
            satirlar[7].sgkNo = "S8";
            satirlar[7].sgkGunu = 10;
            // A row with no identity number adds 10 days and 1000,50 to the page but counts no
            // person, so Field87 stays empty.
            satirlar[7].primMatrahi = 1000.5;
        }
        sgk_documents::ar_aylikPrimHizmetBelgesi2 report;
        report.girdi = {"2009", "12", false, satirlar};
        report.girdi.ilkSayfa.matrahKurus = 1250; // a front page of 12,5 base, no page count
        report.Run();
        QCOMPARE(report.Pages().size(), 1);
        const Page &p = report.Pages().first();
        QStringList sira;
        // Every continuation page numbers 25 rows, blank or not.
        for (int i = 1; i <= 25; ++i)
            sira << QString::number(i);
        QCOMPARE(texts(p, "Field66"), sira);
        QCOMPARE(texts(p, "Field68").first(), rows == 8 ? QStringLiteral("S8") : QString());
        QCOMPARE(texts(p, "Field68").last(), QString());
        QStringList shown;
        for (int n : {87, 88, 89, 92, 93, 94, 95, 96, 97})
            shown << p.textOf(QStringLiteral("Field%1").arg(n));
        // 0 / 0 / 12,50 are carried from matrahKurus 1250, and the totals up to the page are 12,50
        // + 1000,50 = 1013,00.
        QCOMPARE(shown, totals);
        // No page count given: the statement starts with its blank.
        QVERIFY(p.textOf("Label75").startsWith(QStringLiteral(" sayfadan ibaret")));
        // Still page 2, the first continuation page, even without a page count.
        QCOMPARE(p.textOf("Field65"), QStringLiteral("2"));
    }
};

PERSONEL_TEST(TestPrimBelgesi);
#include "tst_prim_belgesi.moc"

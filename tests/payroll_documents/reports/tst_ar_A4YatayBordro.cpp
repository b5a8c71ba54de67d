#include "../bordro_fixture.h"
#include "report_text.h"
#include "worked_month.h"
#include "testregistry.h"

#include "payroll/model/month_calc.h"
#include "payroll_documents/reports/ar_A4PuantajListesi.h"
#include "payroll_documents/reports/ar_A4TEKBordro.h"
#include "payroll_documents/reports/ar_A4YatayBordro.h"
#include "core/ui/grid_utils.h"
#include "platform/report/exporters.h"

#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using payroll_documents::ar_A4PuantajListesi;
using payroll_documents::ar_A4YatayBordro;
using payroll_documents::frm_bordro;
using platform::report::Page;

namespace {

// Two ticked persons with a stored December 2009, one retired, and one
// unticked; the firm's rates and the law's employer unemployment rate 2.
void december2009(const QString &flag)
{
    BordroFixture::lawSet("2009-01-01", 2);
    BordroFixture::exec(core::dbPersonel,
                        "UPDATE Firma SET isyeriAdi = ?, isverenAdSoyad = ?, issizlikSigortasi = ?, "
                        "isKazaMeslekHastalikSigortasi = 2, analikSigortasi = 11, hastalikSigortasi = 7.5, "
                        "yaslilikSigortasi = 2, sosyalGuvenlikDestekPrimi = 22.5",
                        {"Demir Tekstil", "Ahmet Demir", flag});
    BordroFixture::card("11111111111", "Ali", "Kaya", "2009-01-01");
    BordroFixture::card("22222222222", "Bora", "Tan", "2009-01-01", QVariant(), QVariant(), {{"Per_SSKStatu", "2"}});
    BordroFixture::card("33333333333", "Cem", "Uz", "2009-01-01");
    BordroFixture::month("11111111111", 2009, 12,
                         {{"PUA_PER_ADSOYAD", "Ali Kaya"}, {"PUA_PER_SGKNO", "1234567"}, {"PUA_NORMALGUN", 30}, {"PUA_SSKGUNU", 30},
                          {"PUA_IKRAMIYE", 0.0}, {"PUA_MTH_BRUT", 1111.11}, {"PUA_MTH_SIGORTA", 1111.11},
                          {"PUA_SIGORTA", 155.556}, {"PUA_KUMVERGI", 99.0}, {"PUA_MTH_VERGI", 500.0},
                          {"PUA_NETUCRET", 900.0}, {"PUA_EKGELIRTUTAR1", 25.0}});
    BordroFixture::month("22222222222", 2009, 12,
                         {{"PUA_PER_ADSOYAD", "Bora Tan"}, {"PUA_NORMALGUN", 25}, {"PUA_SSKGUNU", 25}, {"PUA_IKRAMIYE", 50.0},
                          {"PUA_MTH_BRUT", 1111.11}, {"PUA_MTH_SIGORTA", 1111.11}, {"PUA_SIGORTA", 155.556},
                          {"PUA_KUMVERGI", 88.0}, {"PUA_MTH_VERGI", 400.0}, {"PUA_NETUCRET", 950.0}});
    BordroFixture::month("33333333333", 2009, 12, {{"PUA_PER_ADSOYAD", "Cem Uz"}, {"PUA_NETUCRET", 5000.0}});
}

// A firm of the usual rates (2, 11 + 9, 7,5 + 5; a pensioner's 2 and
// 22,5; unemployment insurance on), the law set of 2009 (unemployment 2 %
// and 1 %) and two cards of 3.000 gross: Ali a worker at 14, Bora a
// pensioner at 7,5. December 2009 worked out and stored by the program.
void workedDecember2009()
{
    BordroFixture::exec(core::dbSabit, "INSERT INTO KanunParametreleri (GecerlilikTarihi, sskTavan, asgariUcret, "
                                       "isverenIssizlikSigorta, isciIssizlikSigorta, damgaVergisi, gunlukCalismaSaati) "
                                       "VALUES ('2009-01-01', 50000, 693, 2, 1, 6.6, 8)");
    BordroFixture::exec(core::dbPersonel,
                        "UPDATE Firma SET isyeriAdi = 'Demir Tekstil', issizlikSigortasi = 'E', vergi = 'E', "
                        "damgaPulu = 'E', isKazaMeslekHastalikSigortasi = 2, analikSigortasi = 11, "
                        "analikSigortasi_isci = 9, hastalikSigortasi = 7.5, hastalikSigortasi_isci = 5, "
                        "yaslilikSigortasi = 2, sosyalGuvenlikDestekPrimi = 22.5");
    const QVariantMap wage{{"Per_HesaplamaTipi", "B"}, {"Per_Ucret", 3000}, {"Per_UcretTipi", "1"}};
    QVariantMap ali = wage, bora = wage;
    ali.insert("Per_SSKStatu", "1");
    ali.insert("Per_SSKKes", 14);
    bora.insert("Per_SSKStatu", "2");
    bora.insert("Per_SSKKes", 7.5);
    BordroFixture::card("11111111111", "Ali", "Kaya", "2009-01-01", QVariant(), QVariant(), ali);
    BordroFixture::card("22222222222", "Bora", "Tan", "2009-01-01", QVariant(), QVariant(), bora);
    core::Database db = core::openDatabase(core::dbPersonel, 1);
    QVERIFY(testing::ayiHesaplaYaz(db, "11111111111", 2009, 12, "Ali Kaya", "1"));
    QVERIFY(testing::ayiHesaplaYaz(db, "22222222222", 2009, 12, "Bora Tan", "2"));
}

// The firm's rates raised and its unemployment switch turned to "HAYIR";
// Ali now a pensioner at 7,5, Bora a worker at 14.
void changedFirmAndCards()
{
    BordroFixture::exec(core::dbPersonel,
                        "UPDATE Firma SET isKazaMeslekHastalikSigortasi = 3, analikSigortasi = 12, hastalikSigortasi = 8.5, "
                        "yaslilikSigortasi = 3, sosyalGuvenlikDestekPrimi = 24, issizlikSigortasi = 'H'");
    BordroFixture::exec(core::dbPersonel,
                        "UPDATE PersonelBilgi SET Per_SSKStatu = '2', Per_SSKKes = 7.5 WHERE Per_Tcno = '11111111111'");
    BordroFixture::exec(core::dbPersonel,
                        "UPDATE PersonelBilgi SET Per_SSKStatu = '1', Per_SSKKes = 14 WHERE Per_Tcno = '22222222222'");
}

// Every text of a page model, page after page.
QStringList allTexts(const platform::report::PageModel &pages)
{
    QStringList l;
    for (const Page &p : pages)
        l << p.texts();
    return l;
}

// Opens the screen, unticks Cem and runs "Toplu Bordro".
ar_A4YatayBordro *runPayroll(BordroFixture &f)
{
    frm_bordro *s = f.open();
    core::SetSprTxt(s->sprPersonel, 3, 5, QStringLiteral("0"));
    s->cmdTopluBordro->click();
    return s->YatayBordro();
}

} // namespace

class TestYatayBordro : public QObject {
    Q_OBJECT
private slots:
    void linesAndFooterInThePageModel()
    {
        testing::TestEnv env;
        BordroFixture f(env, "15.12.2009");
        december2009("E");
        ar_A4YatayBordro *r = runPayroll(f);
        QVERIFY(r);
        QVERIFY(env.responder.messages.isEmpty());
        QCOMPARE(r->Title, QStringLiteral("ÜCRET BORDROSU"));
        QCOMPARE(r->pageSettings.Orientation, int(platform::report::OrientLandscape));
        QCOMPARE(r->pageSettings.PaperSize, int(platform::report::PaperA4));
        QCOMPARE(r->pageSettings.LeftMargin, 340.0);
        QCOMPARE(r->pageSettings.RightMargin, 396.0);
        QCOMPARE(r->pageSettings.TopMargin, 56.0);
        QCOMPARE(r->pageSettings.BottomMargin, 226.0);

        QCOMPARE(r->Pages().size(), 1);
        const Page &page = r->Pages().first();
        QVERIFY(page.size.width() > page.size.height());
        QCOMPARE(page.textOf("lblBaslik"), QStringLiteral("ÜCRET BORDROSU"));
        QCOMPARE(page.textOf("fldAYYIL"), QStringLiteral("2009 - Aralık"));
        QCOMPARE(page.textOf("fldisyeri"), QStringLiteral("Demir Tekstil"));
        QCOMPARE(page.textOf("fldIsveren"), QStringLiteral("Ahmet Demir"));

        // One line a person; the totals row is never a line.
        QCOMPARE(texts(page, "Field3"), QStringList({"Ali Kaya", "Bora Tan"}));
        QCOMPARE(texts(page, "Field1"), QStringList({"1234567", ""}));
        QCOMPARE(texts(page, "Field4"), QStringList({"30", "25"}));
        QCOMPARE(texts(page, "Field9"), QStringList({"", "50,00"})); // a zero stays blank
        QCOMPARE(texts(page, "Field10"), QStringList({"1.111,11", "1.111,11"}));
        QCOMPARE(texts(page, "Field13"), QStringList({"155,56", "155,56"}));
        QCOMPARE(texts(page, "Field16"), QStringList({"500,00", "400,00"})); // the month's base, not column 16
        QCOMPARE(texts(page, "Field72"), QStringList({"25,00", ""}));
        QCOMPARE(texts(page, "Field22"), QStringList({".............", "............."}));
        // The employer: 22,22 + 122,22 + 83,33 for Ali; the retired Bora's
        // short-term and support shares 22,22 + 250,00 are his premium, and
        // he pays no unemployment insurance.
        QCOMPARE(texts(page, "Field74"), QStringList({"227,77", "272,22"}));
        QCOMPARE(texts(page, "Field75"), QStringList({"22,22", "0,00"}));

        // The footer from the totals row (values rounded before adding).
        QCOMPARE(page.textOf("lblRaporToplami"), QStringLiteral("Rapor Toplamı"));
        QCOMPARE(texts(page, "Field48"), QStringList({"55"}));
        QCOMPARE(page.textOf("Field53"), QStringLiteral("50,00"));
        QCOMPARE(page.textOf("Field54"), QStringLiteral("2.222,22"));
        QCOMPARE(page.textOf("Field57"), QStringLiteral("311,12"));
        QCOMPARE(page.textOf("Field60"), QStringLiteral("900,00"));
        QCOMPARE(page.textOf("Field65"), QStringLiteral("1.850,00"));
        QCOMPARE(page.textOf("Field73"), QStringLiteral("25,00"));
        QCOMPARE(page.textOf("Field49"), QString()); // no weekly rest at all
        QCOMPARE(page.textOf("Field76"), QStringLiteral("499,99"));
        QCOMPARE(page.textOf("Field77"), QStringLiteral("22,22"));
    }

    void employerColumnsFollowTheFirm_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<bool>("firmRow");
        QTest::addColumn<QStringList>("premium");
        QTest::addColumn<QStringList>("unemployment");
        QTest::addColumn<QString>("premiumTotal");
        QTest::addColumn<QString>("unemploymentTotal");
        // The month deducts both unemployment shares unless the switch is
        // "H": the paper prints the employer's share on the same rule. The
        // retired Bora pays none whatever the switch.
        QTest::newRow("lower-case flag") << "e" << true << QStringList{"227,77", "272,22"}
                                         << QStringList{"22,22", "0,00"} << "499,99" << "22,22";
        QTest::newRow("empty flag") << "" << true << QStringList{"227,77", "272,22"} << QStringList{"22,22", "0,00"}
                                    << "499,99" << "22,22";
        QTest::newRow("H") << "H" << true << QStringList{"227,77", "272,22"} << QStringList{"0,00", "0,00"}
                           << "499,99" << "0,00";
        QTest::newRow("no firm row") << "E" << false << QStringList{"0,00", "0,00"} << QStringList{"0,00", "0,00"}
                                     << "0,00" << "0,00";
    }
    void employerColumnsFollowTheFirm()
    {
        QFETCH(QString, flag);
        QFETCH(bool, firmRow);
        QFETCH(QStringList, premium);
        QFETCH(QStringList, unemployment);
        QFETCH(QString, premiumTotal);
        QFETCH(QString, unemploymentTotal);
        testing::TestEnv env;
        BordroFixture f(env, "15.12.2009");
        december2009(flag);
        if (!firmRow)
            BordroFixture::exec(core::dbPersonel, "DELETE FROM Firma");
        ar_A4YatayBordro *r = runPayroll(f);
        QVERIFY(r);
        const Page &page = r->Pages().first();
        QCOMPARE(texts(page, "Field74"), premium);
        QCOMPARE(texts(page, "Field75"), unemployment);
        QCOMPARE(page.textOf("Field76"), premiumTotal);
        QCOMPARE(page.textOf("Field77"), unemploymentTotal);
        if (!firmRow)
            return;
        // The calculation reads the switch through the same reader: it
        // deducts the shares exactly when the paper prints the employer's.
        core::Database db = core::openDatabase(core::dbPersonel, 1);
        const std::optional<payroll::FirmaAnahtarlari> calc = payroll::firmaAnahtarlariOku(db);
        QVERIFY(calc);
        QCOMPARE(calc->issizlik, unemployment.first() == "0,00" ? QStringLiteral("H") : QStringLiteral("E"));
    }

    // The employer's columns group thousands as every money column does, on
    // the page and in the PDF.
    void employerColumnsGroupThousands()
    {
        testing::TestEnv env;
        BordroFixture f(env, "15.12.2009");
        december2009("E");
        BordroFixture::exec(core::dbPersonel, "UPDATE PersonelPuantaj SET PUA_MTH_SIGORTA = 11111.11 "
                                              "WHERE TCNO IN ('11111111111', '22222222222')");
        ar_A4YatayBordro *r = runPayroll(f);
        QVERIFY(r);
        const Page &page = r->Pages().first();
        // 222,22 + 1.222,22 + 833,33; the retired Bora's 222,22 + 2.500,00.
        QCOMPARE(texts(page, "Field74"), QStringList({"2.277,77", "2.722,22"}));
        QCOMPARE(texts(page, "Field75"), QStringList({"222,22", "0,00"}));
        QCOMPARE(page.textOf("Field76"), QStringLiteral("4.999,99"));
        QCOMPARE(page.textOf("Field77"), QStringLiteral("222,22"));
        const QString text = pdfTextOf(r->Pages(), env.root() + "/bordro.pdf");
        QVERIFY2(text.simplified().contains("2.277,77 222,22"), qPrintable(text));
        // The totals on two lines, in turn: the employer premium on the first.
        const QString totals = totalsLines(text, "Rapor Toplamı");
        QVERIFY2(totals.contains(QRegularExpression(" 4.999,99 .*\\| .* 222,22( |$)")), qPrintable(totals));
    }

    // The employer's unemployment share takes the rate of the law set in
    // force for the month printed, not whatever the calculation state holds.
    void unemploymentRateOfThePrintedMonth()
    {
        testing::TestEnv env;
        BordroFixture f(env, "15.12.2009");
        december2009("E");
        frm_bordro *s = f.open();
        payroll::calcState().KanunIsverenIssizlikOrani = core::Oran::of(9); // another month's set loaded since
        core::SetSprTxt(s->sprPersonel, 3, 5, QStringLiteral("0"));
        s->cmdTopluBordro->click();
        ar_A4YatayBordro *r = s->YatayBordro();
        QVERIFY(r);
        const Page &page = r->Pages().first();
        QCOMPARE(texts(page, "Field75"), QStringList({"22,22", "0,00"}));
        QCOMPARE(page.textOf("Field77"), QStringLiteral("22,22"));
    }

    // The employer's unemployment rate comes from the law set in force on
    // the month's last day; a month before the first set has none, and the
    // paper is refused with a message naming the month.
    void monthBeforeTheFirstLawSet_data()
    {
        QTest::addColumn<QString>("firstSet");
        QTest::addColumn<bool>("printed");
        QTest::newRow("set from the next month") << "2010-01-01" << false;
        QTest::newRow("set from the month's last day") << "2009-12-31" << true;
    }
    void monthBeforeTheFirstLawSet()
    {
        QFETCH(QString, firstSet);
        QFETCH(bool, printed);
        testing::TestEnv env;
        BordroFixture f(env, "15.12.2009");
        december2009("E");
        BordroFixture::exec(core::dbSabit, "DELETE FROM KanunParametreleri");
        BordroFixture::lawSet(firstSet, 2);
        ar_A4YatayBordro *r = runPayroll(f);
        QCOMPARE(bool(r), printed);
        if (printed) {
            QVERIFY(env.responder.messages.isEmpty());
            QCOMPARE(texts(r->Pages().first(), "Field75"), QStringList({"22,22", "0,00"}));
            return;
        }
        QCOMPARE(env.responder.messages.size(), 1);
        const auto &m = env.responder.messages.first();
        QCOMPARE(m.text, QStringLiteral("2009-Aralık Ayında yürürlükte olan kanun parametresi bulunamadı; ücret "
                                        "bordrosu alınamaz."));
        QCOMPARE(m.title, QStringLiteral("Dikkat"));
        QCOMPARE(m.icon(), platform::ui::Icon::Critical);
    }

    // A month prints as it was priced: after the cards' status and rate and
    // the firm's rates and switch changed, December's landscape payroll and
    // payslips read as they did, on the page and in the PDF; January,
    // worked out after the change, takes the new ones.
    void monthPrintedAgainAfterCardsAndFirmChanged()
    {
        testing::TestEnv env;
        BordroFixture f(env, "15.12.2009");
        workedDecember2009();
        frm_bordro *s = f.open();
        s->cmdTopluBordro->click();
        ar_A4YatayBordro *r = s->YatayBordro();
        QVERIFY(r);
        // Ali 60 + 330 + 225 and 60 of unemployment; Bora 60 + 675, none.
        QCOMPARE(texts(r->Pages().first(), "Field74"), QStringList({"615,00", "735,00"}));
        QCOMPARE(texts(r->Pages().first(), "Field75"), QStringList({"60,00", "0,00"}));
        QCOMPARE(r->Pages().first().textOf("Field76"), QStringLiteral("1.350,00"));
        const QStringList payroll = allTexts(r->Pages());
        const QString payrollPdf = pdfTextOf(r->Pages(), env.root() + "/bordro1.pdf");
        QVERIFY2(payrollPdf.simplified().contains("615,00 60,00"), qPrintable(payrollPdf));
        s->cmdTekA4->click();
        QVERIFY(s->TekBordro());
        const QStringList payslips = allTexts(s->TekBordro()->Pages());
        const QString payslipPdf = pdfTextOf(s->TekBordro()->Pages(), env.root() + "/zarf1.pdf");

        changedFirmAndCards();
        s->cmdTopluBordro->click();
        r = s->YatayBordro();
        QVERIFY(r);
        QCOMPARE(allTexts(r->Pages()), payroll);
        QCOMPARE(pdfTextOf(r->Pages(), env.root() + "/bordro2.pdf"), payrollPdf);
        s->cmdTekA4->click();
        QCOMPARE(allTexts(s->TekBordro()->Pages()), payslips);
        QCOMPARE(pdfTextOf(s->TekBordro()->Pages(), env.root() + "/zarf2.pdf"), payslipPdf);

        // January 2010 at the new rates: Ali a pensioner (90 + 720), Bora a
        // worker without unemployment insurance (90 + 360 + 255).
        {
            core::Database db = core::openDatabase(core::dbPersonel, 1);
            QVERIFY(testing::ayiHesaplaYaz(db, "11111111111", 2010, 1, "Ali Kaya", "1"));
            QVERIFY(testing::ayiHesaplaYaz(db, "22222222222", 2010, 1, "Bora Tan", "2"));
        }
        s->ZamanSec[3]->click(); // the next month
        s->cmdTopluBordro->click();
        r = s->YatayBordro();
        QVERIFY(r);
        QCOMPARE(r->Pages().first().textOf("fldAYYIL"), QStringLiteral("2010 - Ocak"));
        QCOMPARE(texts(r->Pages().first(), "Field74"), QStringList({"810,00", "705,00"}));
        QCOMPARE(texts(r->Pages().first(), "Field75"), QStringList({"0,00", "0,00"}));
    }

    void pdfText()
    {
        testing::TestEnv env;
        BordroFixture f(env, "15.12.2009");
        december2009("E");
        ar_A4YatayBordro *r = runPayroll(f);
        QVERIFY(r);
        const QString pdf = env.root() + "/bordro.pdf";
        QVERIFY(platform::report::exportPdf(r->Pages(), pdf, r->Title));

        QProcess p;
        p.start("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"});
        QVERIFY2(p.waitForFinished(30000), "pdftotext is installed by tools/install-deps");
        QCOMPARE(p.exitCode(), 0);
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        const QStringList lines = text.split('\n');
        auto lineWith = [&lines](const QString &word) {
            for (const QString &l : lines)
                if (l.contains(word))
                    return l.simplified();
            return QString();
        };
        QVERIFY2(text.contains("ÜCRET BORDROSU"), qPrintable(text));
        QVERIFY2(lineWith("İşyeri Adı :").contains("Demir Tekstil"), qPrintable(text));
        QVERIFY2(lineWith("Ait Olduğu AY :").contains("2009 - Aralık"), qPrintable(text));
        // A person's line, in column order.
        const QString ali = lineWith("Ali Kaya");
        QVERIFY2(ali.contains("Ali Kaya 30 30 1.111,11 25,00 1.111,11 155,56"), qPrintable(ali));
        QVERIFY(text.contains("1234567") && text.contains("11111111111"));
        QVERIFY2(ali.contains("500,00"), qPrintable(ali));
        QVERIFY2(ali.contains("227,77 22,22"), qPrintable(ali));
        QVERIFY2(ali.contains("900,00 ............."), qPrintable(ali));
        QVERIFY2(lineWith("Bora Tan").contains("272,22 0,00"), qPrintable(lineWith("Bora Tan")));
        QVERIFY(lineWith("Cem Uz").isEmpty());
        // The totals on two lines, in turn: the employer premium, the total
        // income and the net on the first, the employer unemployment on the
        // second.
        const QString total = totalsLines(text, "Rapor Toplamı");
        QVERIFY2(total.contains(QRegularExpression("499,99 2.222,22 1.850,00 \\| .* 22,22( |$)")), qPrintable(total));
    }
    void timesheetList()
    {
        testing::TestEnv env;
        BordroFixture f(env, "15.12.2009");
        december2009("E");
        frm_bordro *s = f.open();
        core::SetSprTxt(s->sprPersonel, 3, 5, QStringLiteral("0"));
        s->cmdPuantajListesi->click();
        ar_A4PuantajListesi *r = s->PuantajListesi();
        QVERIFY(r);
        QVERIFY(env.responder.messages.isEmpty());
        QCOMPARE(r->Title, QStringLiteral("PERSONEL PUANTAJ LİSTESİ"));
        QCOMPARE(r->pageSettings.Orientation, int(platform::report::OrientPortrait));
        QCOMPARE(r->pageSettings.LeftMargin, 453.0);
        QCOMPARE(r->pageSettings.TopMargin, 226.0);
        QCOMPARE(r->Pages().size(), 1);
        const Page &page = r->Pages().first();
        QCOMPARE(page.textOf("lblBaslik"), QStringLiteral("2009 - Aralık Ay'ına ait Puantaj Listesi"));
        QCOMPARE(texts(page, "Field3"), QStringList({"Ali Kaya", "Bora Tan"}));
        QCOMPARE(texts(page, "Field4"), QStringList({"30", "25"}));
        QCOMPARE(texts(page, "Field20"), QStringList({"", ""})); // no AGİ: blank
        QCOMPARE(texts(page, "Field67"), QStringList({"1.111,11", "1.111,11"}));
        // Filled but never printed.
        for (const char *hidden : {"Field2", "Field9", "Field12", "Field16", "Field19", "Field53", "Field60"})
            QVERIFY2(page.byName(hidden).isEmpty(), hidden);
        QCOMPARE(r->item("Field2").text, QStringLiteral("22222222222"));
        QCOMPARE(r->item("Field60").text, QStringLiteral("187,00"));
        // The footer from the totals row.
        QCOMPARE(page.textOf("lblRaporToplami"), QStringLiteral("Rapor Toplamı"));
        QCOMPARE(texts(page, "Field48"), QStringList({"55"}));
        QCOMPARE(page.textOf("Field54"), QStringLiteral("2.222,22"));
        QCOMPARE(page.textOf("Field57"), QStringLiteral("311,12"));
        QCOMPARE(page.textOf("Field64"), QString());
        QCOMPARE(page.textOf("Field72"), QStringLiteral("2.222,22"));
        QCOMPARE(page.textOf("Field73"), QStringLiteral("311,12"));
        QCOMPARE(page.textOf("Field65"), QStringLiteral("1.850,00"));

        const QString text = pdfTextOf(r->Pages(), env.root() + "/liste.pdf");
        QVERIFY2(text.contains("2009 - Aralık Ay'ına ait Puantaj Listesi"), qPrintable(text));
        QVERIFY2(text.contains(QRegularExpression("Ali Kaya +30 +30 +1.111,11 +155,56")), qPrintable(text));
        // The days and the SGK premium on the first line, the normal days
        // and the gross on the second.
        const QString totals = totalsLines(text, "Rapor Toplamı");
        QVERIFY2(totals.contains(QRegularExpression("^Rapor Toplamı 55 311,12 .*\\| 55 2.222,22 ")), qPrintable(totals));
        QVERIFY(!text.contains("11111111111"));
    }
};

PERSONEL_TEST(TestYatayBordro);
#include "tst_ar_A4YatayBordro.moc"

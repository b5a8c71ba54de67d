// Day counts with a fraction print it, and on every payroll paper each
// printed total is the sum of the lines printed above it.
#include "../bordro_fixture.h"
#include "report_text.h"
#include "testregistry.h"

#include "core/base/numbers.h"
#include "payroll_documents/reports/ar_A4PersonelPuantajListesi.h"
#include "payroll_documents/reports/ar_A4PuantajListesi.h"
#include "payroll_documents/reports/ar_A4TEKBordro.h"
#include "payroll_documents/reports/ar_A4YatayBordro.h"

#include <QCheckBox>
#include <climits>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using payroll_documents::frm_bordro;
using platform::report::Page;
using platform::report::PageModel;

namespace {

// Two persons of 2016: Ali's January and February, Bora's January. Half
// days and half kuruş, whose sums differ from the sums of rounded lines.
void fractions()
{
    BordroFixture::card("11111111111", "Ali", "Kaya", "2016-01-01");
    BordroFixture::card("22222222222", "Bora", "Tan", "2016-01-01");
    const auto month = [](const QString &tcno, const QString &ad, int ay, double gun, double tutar) {
        BordroFixture::month(tcno, 2016, ay,
                             {{"PUA_PER_ADSOYAD", ad}, {"PUA_NORMALGUN", gun}, {"PUA_HAFTATATILI", gun / 5},
                              {"PUA_SSKGUNU", gun}, {"PUA_YILLIKIZIN", 0.5}, {"PUA_MTH_BRUT", tutar},
                              {"PUA_MTH_SIGORTA", tutar}, {"PUA_SIGORTA", tutar * 0.14},
                              {"PUA_NETUCRET", tutar * 0.7}, {"PUA_EKGIDERTUTAR1", 0.125}});
    };
    month("11111111111", "Ali Kaya", 1, 22.5, 1000.125);
    month("11111111111", "Ali Kaya", 2, 23.5, 2000.125);
    month("22222222222", "Bora Tan", 1, 29.5, 3000.125);
}

// Months as the calculation stores them: premiums and taxes unrounded, the
// net to the kuruş; each balances gross + AGİ - deductions only before its
// parts are rounded. Ali's January is a hire in mid-month whose AGİ is
// capped at the tax.
void halves()
{
    for (const char *tcno : {"11111111111", "22222222222", "33333333333", "44444444444"})
        BordroFixture::card(tcno, "Ad", tcno, "2016-01-01");
    const auto month = [](const QString &tcno, int ay, const QList<double> &p) {
        BordroFixture::month(tcno, 2016, ay,
                             {{"PUA_PER_ADSOYAD", "Ad " + tcno}, {"PUA_NORMALGUN", 30}, {"PUA_SSKGUNU", 30},
                              {"PUA_MTH_BRUT", p[0]}, {"PUA_MTH_SIGORTA", p[0]}, {"PUA_AGI", p[1]},
                              {"PUA_SIGORTA", p[2]}, {"PUA_ISSIZLIKISCI", p[3]}, {"PUA_VERGI", p[4]},
                              {"PUA_DAMGAVERGISI", p[5]}, {"PUA_EKGIDERTUTAR1", p[6]}, {"PUA_NETUCRET", p[7]}});
    };
    // gross, AGİ, SGK, unemployment, income tax, stamp tax, other deductions, net
    month("11111111111", 1, {878.40, 111.996, 122.976, 8.784, 111.996, 6.666956, 0, 739.97});
    month("11111111111", 2, {1000, 0, 140.005, 10.005, 100.004, 7.59, 0, 742.40});
    month("22222222222", 1, {1000, 0, 140.004, 10.004, 100.004, 7.594, 0, 742.39});
    month("33333333333", 1, {1000, 0, 140, 10, 100, 7.596, 30.0055, 712.40});
    month("44444444444", 1, {533.3333, 0, 74.666662, 5.333333, 0, 4.04799975, 0, 449.29});
    month("44444444444", 2, {1647, 123.53, 230.58, 16.47, 209.9925, 12.50073, 49.41, 1251.58});
}

double sayi(const QString &text) { return core::readRegionalOrZero(text); }
qint64 kurus(const QString &text) { return qRound64(sayi(text) * 100); }

// A line field and the total field below its lines.
struct Sutun {
    QString line;
    QString total;
};

QStringList allTexts(const PageModel &pages, const QString &name)
{
    QStringList list;
    for (const Page &page : pages)
        list << texts(page, name);
    return list;
}

// The texts of `line` and `total` in print order, each tagged.
QList<QPair<bool, QString>> inOrder(const PageModel &pages, const Sutun &s)
{
    QList<QPair<bool, QString>> list;
    for (const Page &page : pages) {
        QList<platform::report::PageElement> els;
        for (const auto &e : page.elements)
            if (e.name().compare(s.line, Qt::CaseInsensitive) == 0 || e.name().compare(s.total, Qt::CaseInsensitive) == 0)
                els << e;
        std::stable_sort(els.begin(), els.end(), [](const auto &a, const auto &b) { return a.rect.top() < b.rect.top(); });
        for (const auto &e : els)
            list << qMakePair(e.name().compare(s.total, Qt::CaseInsensitive) == 0, e.text);
    }
    return list;
}

// The pages of a paper of the payroll screen: the landscape payroll, the
// envelopes and the timesheet list of January 2016, the yearly list of 2016.
PageModel run(frm_bordro *s, const QString &paper)
{
    if (paper == QLatin1String("yillik")) {
        s->cmdPersonel->click();
        s->chkTumu->setChecked(false);
        s->cmdListeAl->click();
        return s->PersonelPuantajListesi() ? s->PersonelPuantajListesi()->Pages() : PageModel();
    }
    s->TXTzaman[1]->setText(QStringLiteral("1"));
    if (paper == QLatin1String("yatay")) {
        s->cmdTopluBordro->click();
        return s->YatayBordro() ? s->YatayBordro()->Pages() : PageModel();
    }
    if (paper == QLatin1String("zarf")) {
        s->cmdTekA4->click();
        return s->TekBordro() ? s->TekBordro()->Pages() : PageModel();
    }
    s->cmdPuantajListesi->click();
    return s->PuantajListesi() ? s->PuantajListesi()->Pages() : PageModel();
}

// Each printed total is the sum of the lines printed above it since the
// previous total; the last field of `c` is the grand total of every line.
void checkColumnTotals(const PageModel &pages, const QStringList &c)
{
    const QString last = c.last();
    qint64 group = 0, all = 0;
    int totals = 0;
    for (const auto &[isTotal, text] : inOrder(pages, {c[0], c[1]})) {
        if (!isTotal) {
            group += kurus(text);
            all += kurus(text);
            continue;
        }
        ++totals;
        QVERIFY2(kurus(text) == group,
                 qPrintable(QStringLiteral("%1: %2 printed, lines add to %3").arg(c[1], text).arg(group)));
        group = 0;
    }
    QVERIFY2(totals > 0, qPrintable(c[1]));
    const QStringList grand = allTexts(pages, last);
    QCOMPARE(grand.size(), 1);
    QVERIFY2(kurus(grand.first()) == all,
             qPrintable(QStringLiteral("%1: %2 printed, lines add to %3").arg(last, grand.first()).arg(all)));
}

// The printed columns of each paper: line field, the total closing each group
// of lines, the grand total when it is another field.
QList<QStringList> columnsOf(const QString &paper)
{
    QList<QStringList> yatay, liste, yillik;
    for (int c = 4; c <= 21; ++c)
        yatay << QStringList{QStringLiteral("Field%1").arg(c), QStringLiteral("Field%1").arg(c + 44)};
    yatay << QStringList{"Field66", "Field69"} << QStringList{"Field67", "Field70"}
          << QStringList{"Field68", "Field71"} << QStringList{"Field72", "Field73"}
          << QStringList{"Field74", "Field76"} << QStringList{"Field75", "Field77"};
    for (int c : {4, 5, 6, 7, 8, 11, 10, 13, 14, 17, 18, 20, 21})
        liste << QStringList{QStringLiteral("Field%1").arg(c), QStringLiteral("Field%1").arg(c + 44)};
    liste << QStringList{"Field66", "Field69"} << QStringList{"Field67", "Field72"}
          << QStringList{"Field68", "Field73"};
    const char *yillikAlanlar[18] = {"Field4",  "Field5",  "Field6",  "Field7",  "Field8",  "Field11",
                                     "Field9",  "Field10", "Field13", "Field14", "Field15", "Field17",
                                     "Field18", "Field20", "Field66", "Field67", "Field68", "Field21"};
    for (int k = 0; k < 18; ++k)
        yillik << QStringList{yillikAlanlar[k], QStringLiteral("fld%1").arg(k + 1), QStringLiteral("f%1").arg(k + 1)};
    return paper == QLatin1String("yatay") ? yatay : paper == QLatin1String("liste") ? liste : yillik;
}

// The fields of one printed line of a paper: gross, AGİ, SGK, unemployment,
// income tax, stamp tax, legal deductions ("" where not printed), other
// deductions, gross + AGİ, all deductions, net.
QList<QStringList> linesOf(const QString &paper)
{
    const QStringList satir{"Field10", "Field20", "Field13", "Field14", "Field17", "Field18",
                            "Field19", "Field66", "Field67", "Field68", "Field21"};
    QStringList kisa = satir;
    kisa[6] = QString();
    if (paper == QLatin1String("zarf"))
        return {satir};
    if (paper == QLatin1String("yatay"))
        return {satir, {"Field54", "Field64", "Field57", "Field58", "Field61", "Field62", "Field63", "Field69", "Field70",
                        "Field71", "Field65"}};
    if (paper == QLatin1String("liste"))
        return {kisa, {"Field54", "Field64", "Field57", "Field58", "Field61", "Field62", "", "Field69", "Field72",
                       "Field73", "Field65"}};
    QList<QStringList> yillik{kisa};
    for (const QString &onEk : {QStringLiteral("fld"), QStringLiteral("f")}) {
        QStringList t;
        for (int k : {8, 14, 9, 10, 12, 13, 0, 15, 16, 17, 18})
            t << (k ? onEk + QString::number(k) : QString());
        yillik << t;
    }
    return yillik;
}

} // namespace

class TestPrintedTotals : public QObject {
    Q_OBJECT
private slots:
    // An amount prints as "#,##0.00" shows its kuruş, blank for none.
    void amountsPrintAsThePatternShowsThem()
    {
        const QList<qint64> kuruslar{1, 9, 10, 99, 100, 105, 99999, 100000, 123456, 99999999, 100000000,
                                     123456789012, 99999999999999, 999999999999999, 1000000000000000,
                                     1234567890123456, 9007199254740993};
        QCOMPARE(payroll_documents::tutarMetni(0), QString());
        QCOMPARE(payroll_documents::tutarMetni(123456789), QStringLiteral("1.234.567,89"));
        QCOMPARE(payroll_documents::tutarMetni(-5), QStringLiteral("-0,05"));
        for (const qint64 k : kuruslar)
            for (const qint64 kurus : {k, -k})
                QCOMPARE(payroll_documents::tutarMetni(kurus), core::Format(double(kurus) / 100, "#,##0.00"));
    }

    void totalsAreTheSumOfThePrintedLines_data()
    {
        QTest::addColumn<QString>("paper");
        QTest::addColumn<QStringList>("days"); // the first column's printed lines
        QTest::newRow("landscape payroll") << "yatay" << QStringList{"22,5", "29,5"};
        QTest::newRow("timesheet list") << "liste" << QStringList{"22,5", "29,5"};
        QTest::newRow("yearly list") << "yillik" << QStringList{"22,5", "23,5", "29,5"};
    }
    void totalsAreTheSumOfThePrintedLines()
    {
        QFETCH(QString, paper);
        QFETCH(QStringList, days);
        testing::TestEnv env;
        BordroFixture f(env, "15.02.2016");
        BordroFixture::lawSet("2016-01-01", 2);
        fractions();
        const QList<QStringList> columns = columnsOf(paper);
        const PageModel pages = run(f.open(), paper);
        QVERIFY(!pages.isEmpty());
        QVERIFY(env.responder.messages.isEmpty());
        QCOMPARE(allTexts(pages, columns.first().first()), days);
        for (const QStringList &c : columns) {
            checkColumnTotals(pages, c);
            if (QTest::currentTestFailed())
                return;
        }
    }

    // Months whose premiums and taxes have half-kuruş parts: on every paper
    // each total adds the printed lines above it, and each line and total
    // reads gross + AGİ - deductions = net, its sums made of the printed parts.
    void printedFiguresAddUp_data()
    {
        QTest::addColumn<QString>("paper");
        QTest::addColumn<int>("lines"); // printed lines and totals lines
        QTest::newRow("landscape payroll") << "yatay" << 4 + 1;
        QTest::newRow("envelope") << "zarf" << 4;
        QTest::newRow("timesheet list") << "liste" << 4 + 1;
        QTest::newRow("yearly list") << "yillik" << 6 + 4 + 1;
    }
    void printedFiguresAddUp()
    {
        QFETCH(QString, paper);
        QFETCH(int, lines);
        testing::TestEnv env;
        BordroFixture f(env, "15.02.2016");
        BordroFixture::lawSet("2016-01-01", 2);
        halves();
        const PageModel pages = run(f.open(), paper);
        QVERIFY(!pages.isEmpty());
        QVERIFY(env.responder.messages.isEmpty());
        // A folder in PERSONEL_FIT_PDF_DIR receives the papers, to be looked at.
        const QString pdfFolder = qEnvironmentVariable("PERSONEL_FIT_PDF_DIR");
        if (!pdfFolder.isEmpty())
            platform::report::exportPdf(pages, pdfFolder + "/halves-" + paper + ".pdf");
        if (paper != QLatin1String("zarf"))
            for (const QStringList &c : columnsOf(paper)) {
                checkColumnTotals(pages, c);
                if (QTest::currentTestFailed())
                    return;
            }

        int seen = 0;
        for (const QStringList &alanlar : linesOf(paper)) {
            QList<QStringList> metin;
            for (const QString &a : alanlar)
                metin << (a.isEmpty() ? QStringList() : allTexts(pages, a));
            const qsizetype n = metin.first().size();
            for (const QStringList &m : metin)
                QVERIFY(m.isEmpty() || m.size() == n);
            seen += int(n);
            for (qsizetype i = 0; i < n; ++i) {
                auto k = [&](int alan) { return metin[alan].isEmpty() ? 0 : kurus(metin[alan][i]); };
                const QString yer = QStringLiteral("%1 #%2").arg(alanlar.last()).arg(i + 1);
                const qint64 yasal = k(2) + k(3) + k(4) + k(5);
                if (!alanlar[6].isEmpty())
                    QVERIFY2(k(6) == yasal, qPrintable(yer + ": legal deductions " + metin[6][i]));
                QVERIFY2(k(8) == k(0) + k(1), qPrintable(yer + ": gross + AGİ " + metin[8][i]));
                QVERIFY2(k(9) == yasal + k(7), qPrintable(yer + ": all deductions " + metin[9][i]));
                QVERIFY2(k(8) - k(9) == k(10), qPrintable(yer + ": net " + metin[10][i]));
            }
        }
        QCOMPARE(seen, lines);
        // The mid-month hire: 122,98 + 8,78 + 112,00 + 6,67.
        QCOMPARE(allTexts(pages, "Field68").first(), QStringLiteral("250,43"));
        QCOMPARE(allTexts(pages, "Field21").first(), QStringLiteral("739,97"));
    }

    // A half day prints at the size of the line beside a whole one, and the
    // employer block stands above the column captions.
    void daysAndCaptionsKeepTheirPlace_data()
    {
        QTest::addColumn<QString>("paper");
        QTest::addColumn<double>("size"); // of the lines
        QTest::newRow("landscape payroll") << "yatay" << 5.5;
        QTest::newRow("timesheet list") << "liste" << 6.0;
        QTest::newRow("yearly list") << "yillik" << 6.0;
    }
    void daysAndCaptionsKeepTheirPlace()
    {
        QFETCH(QString, paper);
        QFETCH(double, size);
        testing::TestEnv env;
        BordroFixture f(env, "15.02.2016");
        BordroFixture::lawSet("2016-01-01", 2);
        fractions();
        const PageModel pages = run(f.open(), paper);
        QVERIFY(!pages.isEmpty());
        for (const Page &page : pages) {
            int days = 0, blockBottom = 0, captionsTop = INT_MAX;
            for (const auto &e : page.elements) {
                if (e.section().compare("Detail", Qt::CaseInsensitive) == 0 && !e.text.isEmpty()
                    && QStringList({"Field4", "Field5", "Field6", "Field7", "Field8", "Field11"})
                           .contains(e.name(), Qt::CaseInsensitive)) {
                    ++days;
                    QVERIFY2(e.font().pointSizeF() == size, qPrintable(e.name() + " \"" + e.text + "\" at "
                                                                      + QString::number(e.font().pointSizeF())));
                }
                if (e.name().startsWith("lblSol") || e.name().startsWith("lblSag"))
                    blockBottom = std::max(blockBottom, e.rect.bottom());
                if (e.name().startsWith("lblKolon"))
                    captionsTop = std::min(captionsTop, e.rect.top());
            }
            QVERIFY(days > 0);
            QVERIFY2(blockBottom < captionsTop, qPrintable(QStringLiteral("%1 over %2").arg(blockBottom).arg(captionsTop)));
        }
    }

    // Each caption of the envelope's boxes ends clear of its colon.
    void envelopeCaptionsClearOfTheirColons()
    {
        testing::TestEnv env;
        BordroFixture f(env, "15.02.2016");
        halves();
        const PageModel pages = run(f.open(), "zarf");
        QVERIFY(!pages.isEmpty());
        const Page &page = pages.first();
        int captions = 0;
        for (const auto &colon : page.elements) {
            if (!colon.name().startsWith("lbl") || !colon.name().endsWith('_') || colon.text != QLatin1String(":"))
                continue;
            const QString name = colon.name().chopped(1);
            for (const auto &e : page.elements) {
                if (e.name() != name || e.rect.top() != colon.rect.top())
                    continue;
                ++captions;
                const double inkRight = e.textRoom().left() + e.textSize().width();
                QVERIFY2(colon.rect.left() - inkRight >= 60,
                         qPrintable(QStringLiteral("\"%1\" ends at %2, its colon stands at %3")
                                        .arg(e.text)
                                        .arg(inkRight)
                                        .arg(colon.rect.left())));
            }
        }
        QVERIFY(captions >= 24);
    }

    // The pay envelope prints the person's day counts with their fraction.
    void envelopeDays()
    {
        testing::TestEnv env;
        BordroFixture f(env, "15.02.2016");
        fractions();
        frm_bordro *s = f.open();
        s->TXTzaman[1]->setText(QStringLiteral("1"));
        s->cmdTekA4->click();
        QVERIFY(s->TekBordro());
        QCOMPARE(allTexts(s->TekBordro()->Pages(), "Field4"), QStringList({"22,5", "29,5"}));
        QCOMPARE(allTexts(s->TekBordro()->Pages(), "Field5"), QStringList({"4,5", "5,9"}));
    }
};

PERSONEL_TEST(TestPrintedTotals);
#include "tst_printed_totals.moc"

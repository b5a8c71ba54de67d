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

double sayi(const QString &text) { return core::readRegionalOrZero(text); }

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
        QList<const platform::report::PageElement *> els;
        for (const auto &e : page.elements)
            if (e.name.compare(s.line, Qt::CaseInsensitive) == 0 || e.name.compare(s.total, Qt::CaseInsensitive) == 0)
                els << &e;
        std::stable_sort(els.begin(), els.end(), [](auto a, auto b) { return a->rect.top() < b->rect.top(); });
        for (const auto *e : els)
            list << qMakePair(e->name.compare(s.total, Qt::CaseInsensitive) == 0, e->text);
    }
    return list;
}

} // namespace

class TestPrintedTotals : public QObject {
    Q_OBJECT
private slots:
    void totalsAreTheSumOfThePrintedLines_data()
    {
        QTest::addColumn<QString>("paper");
        // Line field, the total closing each group of lines, the grand total
        // when it is another field.
        QTest::addColumn<QList<QStringList>>("columns");
        QTest::addColumn<QStringList>("days");           // the first column's printed lines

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

        QTest::newRow("landscape payroll") << "yatay" << yatay << QStringList{"22,5", "29,5"};
        QTest::newRow("timesheet list") << "liste" << liste << QStringList{"22,5", "29,5"};
        QTest::newRow("yearly list") << "yillik" << yillik << QStringList{"22,5", "23,5", "29,5"};
    }
    void totalsAreTheSumOfThePrintedLines()
    {
        QFETCH(QString, paper);
        QFETCH(QList<QStringList>, columns);
        QFETCH(QStringList, days);
        testing::TestEnv env;
        BordroFixture f(env, "15.02.2016");
        fractions();
        frm_bordro *s = f.open();
        PageModel pages;
        if (paper == QLatin1String("yatay")) {
            s->TXTzaman[1]->setText(QStringLiteral("1"));
            s->cmdTopluBordro->click();
            QVERIFY(s->YatayBordro());
            pages = s->YatayBordro()->Pages();
        } else if (paper == QLatin1String("liste")) {
            s->TXTzaman[1]->setText(QStringLiteral("1"));
            s->cmdPuantajListesi->click();
            QVERIFY(s->PuantajListesi());
            pages = s->PuantajListesi()->Pages();
        } else {
            s->cmdPersonel->click();
            s->chkTumu->setChecked(false);
            s->cmdListeAl->click();
            QVERIFY(s->PersonelPuantajListesi());
            pages = s->PersonelPuantajListesi()->Pages();
        }
        QVERIFY(env.responder.messages.isEmpty());
        QCOMPARE(allTexts(pages, columns.first().first()), days);

        for (const QStringList &c : columns) {
            // Lines add up to the next total; the last total adds every line.
            const QString last = c.last();
            double group = 0, all = 0;
            int totals = 0;
            for (const auto &[isTotal, text] : inOrder(pages, {c[0], c[1]})) {
                if (!isTotal) {
                    group += sayi(text);
                    all += sayi(text);
                    continue;
                }
                ++totals;
                QVERIFY2(qAbs(sayi(text) - group) < 0.001,
                         qPrintable(QStringLiteral("%1: %2 printed, lines add to %3").arg(c[1], text).arg(group)));
                group = 0;
            }
            QVERIFY2(totals > 0, qPrintable(c[1]));
            const QStringList grand = allTexts(pages, last);
            QCOMPARE(grand.size(), 1);
            QVERIFY2(qAbs(sayi(grand.first()) - all) < 0.001,
                     qPrintable(QStringLiteral("%1: %2 printed, lines add to %3").arg(last, grand.first()).arg(all)));
        }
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

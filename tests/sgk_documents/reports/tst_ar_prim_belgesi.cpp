// The premium document's two layouts over rows given as numbers: negative,
// zero, sub-kuruş and grouped amounts, half days, whatever the process
// locale.
#include "report_fixture.h"

#include "process_locale.h"
#include "sgk_documents/reports/ar_aylikPrimHizmetBelgesi.h"
#include "sgk_documents/reports/ar_aylikPrimHizmetBelgesi2.h"
#include "testregistry.h"

#include <QtTest>

using platform::report::Page;
using sgk_documents::BelgeSatiri;

namespace {

// Nine rows: seven on the front page, two on the continuation page. The
// sixth has no identity number.
QList<BelgeSatiri> satirlar()
{
    // The first seven rows go on the front page and the last two on the continuation page. The
    // amounts mix signs, zero, values that round half up or down at the third decimal, and a value
    // large enough to need group separators.
    const QList<double> gun{21.5, -3, 0, 30, 22.5, 1, 2, 4, 5};
    const QList<double> matrah{-1234.5, 0, 1234567.891, 0.005, -0.004, 12.345, 1000, 2500.75, -0.5};
    QList<BelgeSatiri> list;
    for (int i = 0; i < gun.size(); ++i) {
        BelgeSatiri s;
        s.sgkNo = QStringLiteral("S%1").arg(i + 1);
        // Each row number is a single digit, so repeating it eleven times gives an eleven-digit
        // identity such as 11111111111. Row index 5 is left without one.
        s.tcNo = i == 5 ? QString() : QStringLiteral("%1").arg(i + 1).repeated(11);
        s.ad = QStringLiteral("Ad%1").arg(i + 1);
        s.soyad = QStringLiteral("Soyad");
        s.sgkGunu = gun[i];
        s.primMatrahi = matrah[i];
        s.normalGun = gun[i];
        // Doubling makes the continuation page's earnings column show its own values, for example
        // 2500.75 becomes 5.001,50.
        s.normalKazanc = matrah[i] * 2;
        list << s;
    }
    // Only the first row gets an entry date and only the eighth an exit date and reason, so each
    // date shows up on exactly one of the two layouts.
    list[0].giris = QDate(2009, 12, 7);
    list[7].cikis = QDate(2009, 12, 20);
    list[7].cikisNedeni = QStringLiteral("İstifa");
    return list;
}

// Collects the text of every element with that name, one entry per row line of the page, in page
// order.
QStringList texts(const Page &page, const QString &name)
{
    QStringList list;
    for (const auto &e : page.byName(name))
        list << e.text;
    return list;
}

// Reads one single-instance field per number, in the order given.
QStringList fields(const Page &page, const QList<int> &numbers)
{
    QStringList list;
    for (int n : numbers)
        list << page.textOf(QStringLiteral("Field%1").arg(n));
    return list;
}

} // namespace

class TestPrimBelgesiSatirlari : public QObject {
    Q_OBJECT
private slots:
    // The same expectations must hold under both locales, so the printed decimal comma and dot
    // grouping cannot depend on the process locale.
    void rowsAsNumbers_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::newRow("C") << QByteArray("C");
        QTest::newRow("tr_TR.UTF-8") << QByteArray("tr_TR.UTF-8");
    }
    void rowsAsNumbers()
    {
        QFETCH(QByteArray, locale);
        testing::TestEnv env;
        RaporFixture f(env);
        testing::ProcessLocale set(locale.constData());
        // When the locale cannot be set on this machine, the row is skipped rather than failed.
        if (!set.ok())
            QSKIP(qPrintable("The locale " + locale + " is not generated on this machine (locale-gen)."));

        sgk_documents::ar_aylikPrimHizmetBelgesi front;
        sgk_documents::BelgeOranlari oranlar;
        oranlar.isverenIssizlik = core::Oran::tam(2);
        oranlar.isciIssizlik = core::Oran::tam(1);
        front.girdi = {QStringLiteral("2009"), QStringLiteral("12"), false, satirlar(), oranlar};
        front.Run();
        QCOMPARE(front.Pages().size(), 1);
        const Page &p = front.Pages().first();
        QCOMPARE(texts(p, "Field68"), (QStringList{"S1", "S2", "S3", "S4", "S5", "S6", "S7"}));
        QCOMPARE(texts(p, "Field73"), (QStringList{"21,5", "-3", "0", "30", "22,5", "1", "2"}));
        // Rounding is to two decimals: 0.005 prints as 0,01, 12.345 as 12,35, and -0.004 as 0,00
        // with no minus sign.
        QCOMPARE(texts(p, "Field74"),
                 (QStringList{"-1.234,50", "0,00", "1.234.567,89", "0,01", "0,00", "12,35", "1.000,00"}));
        // Both strings come from the first row, whose entry date is 7 December 2009.
        QCOMPARE(texts(p, "Field77").first() + '.' + texts(p, "Field78").first(), QStringLiteral("7.12"));
        // A list of seven empty strings: this column prints nothing for any front row.
        QCOMPARE(texts(p, "Field92"), QStringList(7));
        // Days and base as printed, row by row.
        QCOMPARE(fields(p, {87, 88, 89}), (QStringList{"6", "74", "1234345,75"}));
        // Block 1 over all nine rows.
        QCOMPARE(fields(p, {30, 31, 39}), (QStringList{"8", "83", "1236846,00"}));

        sgk_documents::ar_aylikPrimHizmetBelgesi2 devam;
        devam.girdi = front.girdi;
        // What the documents screen keeps for the front page and hands on.
        devam.girdi.ilkSayfa = sgk_documents::bildirge::ilkSayfaToplami(front.girdi.satirlar);
        devam.Run();
        QCOMPARE(devam.Pages().size(), 1);
        const Page &d = devam.Pages().first();
        // Only S8 and S9 are filled; the line after them stays blank.
        QCOMPARE(texts(d, "Field68").mid(0, 3), (QStringList{"S8", "S9", ""}));
        QCOMPARE(texts(d, "Field73").mid(0, 2), (QStringList{"4", "5"}));
        QCOMPARE(texts(d, "Field74").mid(0, 2), (QStringList{"2.500,75", "-0,50"}));
        QCOMPARE(texts(d, "Field75").mid(0, 2), (QStringList{"4", "5"}));
        QCOMPARE(texts(d, "Field76").mid(0, 2), (QStringList{"5.001,50", "-1,00"}));
        QCOMPARE(texts(d, "Field78").mid(0, 2), (QStringList{"20.12.2009", ""}));
        QCOMPARE(texts(d, "Field80").first(), QStringLiteral("İstifa"));
        // The page, the front page carried, and the whole document: block 1.
        QCOMPARE(fields(d, {87, 88, 89, 92, 93, 94, 95, 96, 97}),
                 (QStringList{"2", "9", "2500,25", "6", "74", "1234345,75", "8", "83", "1236846,00"}));
    }
};

PERSONEL_TEST(TestPrimBelgesiSatirlari);
#include "tst_ar_prim_belgesi.moc"

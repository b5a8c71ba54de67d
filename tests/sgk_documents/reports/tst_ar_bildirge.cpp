// The start declaration, fed as the documents screen feeds it: the
// declaration row and the panel's answers.
#include "report_fixture.h"

#include "core/model/startup_values.h"
#include "platform/report/exporters.h"
#include "sgk_documents/reports/ar_Bildirge.h"
#include "testregistry.h"

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QtTest>

using platform::report::Page;
using platform::report::PageElement;
using sgk_documents::ar_Bildirge;
using sgk_documents::BildirgeGirdisi;

namespace {

// Eleven digits, the length the photo lookup accepts.
const QString kTcno = QStringLiteral("12345678901");

// A declaration row with a distinct text in every column, the panel as it
// opens.
struct Girdi {
    // The panel's input as the paper reads it: the row in satir, the texts in txt, the yes-or-no
    // answers in evet, and the ticked options in secili.
    BildirgeGirdisi girdi;
    Girdi()
    {
        // Column c holds "kc" at index c-1, so any printed field shows which column it came from;
        // F00 printing k23 means index 22.
        for (int c = 1; c <= 27; ++c)
            girdi.satir << QStringLiteral("k%1").arg(c);
        // Column 1 is the identity number, 2 the surname and 4 the first name.
        girdi.satir[0] = kTcno;
        girdi.satir[1] = QStringLiteral("Er");
        girdi.satir[3] = QStringLiteral("Ali");
        // Texts in order for F29, F31, F33, F27, F26, F25 and F28; the empty third one leaves F33
        // blank.
        girdi.txt = {"EM-1", "BK-2", "", "Eski İşyeri", "Usta", "Eski Adres", "01.03.2010"};
        // The first answer prints EVET in F30, the two false ones print HAYIR in F32 and F34, and
        // the last one asks for the photo.
        girdi.evet = {true, false, false, true};
        // Index 5 ticks the first-entry box and index 2 ticks neither article box, as ticks()
        // shows.
        girdi.secili = {false, false, true, false, false, true, false};
    }
};

bool photo(const Page &page)
{
    // A photo counts only when Image1 carries an image that is not null.
    const std::optional<PageElement> e = element(page, "Image1");
    return e && !e->image().isNull();
}

Page run(ar_Bildirge &r, const BildirgeGirdisi &girdi)
{
    r.girdi = girdi;
    r.Run();
    // QList::value gives an empty Page if the run drew no page.
    return r.Pages().value(0);
}

void writePhoto(const QString &tcno)
{
    // The photo is looked up as "P" plus the number plus ".bmp" in the photo folder.
    const QString file = core::startup().FotoDir + "/P" + tcno + ".bmp";
    QDir().mkpath(QFileInfo(file).absolutePath());
    QImage image(20, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    // QVERIFY returns from this helper on failure, and the calling test goes on.
    QVERIFY(image.save(file, "BMP"));
}

} // namespace

class TestArBildirge : public QObject {
    Q_OBJECT

private slots:
    // Every value lands in its field: the row's columns the paper reads, the
    // panel's texts and answers, the names, the employer and today twice.
    void values()
    {
        testing::TestEnv env;
        RaporFixture f(env);
        // The 24 digits are split over Field22 to Field30 as 1, 5, 2, none, 9, 3, 2, 2 and none,
        // which the boxes list below spells out.
        RaporFixture::firma(QStringLiteral("123456789012345678901234"));
        Girdi g;
        ar_Bildirge r;
        const Page p = run(r, g.girdi);
        QCOMPARE(r.Pages().size(), 1);
        QCOMPARE(r.Tag, QStringLiteral("SİGORTALI İŞE GİRİŞ BİLDİRGESİ"));
        QCOMPARE(p.textOf("Label65"), QStringLiteral("SİGORTALI İŞE GİRİŞ BİLDİRGESİ"));
        QCOMPARE(p.textOf("Label68"), QStringLiteral("Ek-2"));
        QCOMPARE(p.textOf("F00"), QStringLiteral("k23"));
        QCOMPARE(p.textOf("F1"), kTcno);
        QCOMPARE(p.textOf("F2"), QStringLiteral("Er"));
        for (int c = 5; c <= 17; ++c)
            QCOMPARE(p.textOf(QStringLiteral("F%1").arg(c)), QStringLiteral("k%1").arg(c));
        for (int c : {19, 20, 21})
            QCOMPARE(p.textOf(QStringLiteral("F%1").arg(c)), QStringLiteral("k%1").arg(c));
        // Columns 18, 22 and 24 to 27 are not printed: the panel's boxes stand for them.
        for (int c : {18, 22, 24, 25, 26, 27})
            QVERIFY2(!p.texts().contains(QStringLiteral("k%1").arg(c)), qPrintable(QString::number(c)));
        // First name, a space, then surname.
        QCOMPARE(p.textOf("Field70"), QStringLiteral("Ali Er"));
        QCOMPARE(p.textOf("F27"), QStringLiteral("Eski İşyeri"));
        QCOMPARE(p.textOf("F26"), QStringLiteral("Usta"));
        QCOMPARE(p.textOf("F25"), QStringLiteral("Eski Adres"));
        QCOMPARE(p.textOf("F28"), QStringLiteral("01.03.2010"));
        QCOMPARE(p.textOf("F29"), QStringLiteral("EM-1"));
        QCOMPARE(p.textOf("F30"), QStringLiteral("EVET"));
        QCOMPARE(p.textOf("F31"), QStringLiteral("BK-2"));
        QCOMPARE(p.textOf("F32"), QStringLiteral("HAYIR"));
        QCOMPARE(p.textOf("F33"), QString());
        QCOMPARE(p.textOf("F34"), QStringLiteral("HAYIR"));
        // The declarations carry the day of printing, not the start date.
        QCOMPARE(p.textOf("Field38"), QStringLiteral("15.12.2009"));
        QCOMPARE(p.textOf("Field71"), QStringLiteral("15.12.2009"));
        QCOMPARE(p.textOf("Field72"), QStringLiteral("Ahmet Demir"));
        // The workplace, employer and title are joined with CRLF.
        QCOMPARE(p.textOf("Field37"), QStringLiteral("Demir Tekstil\r\nAhmet Demir\r\nDemir Ltd."));
        const QStringList boxes{"1", "23456", "78", "", "901234567", "890", "12", "34", ""};
        for (int i = 0; i < 9; ++i)
            QCOMPARE(p.textOf(QStringLiteral("Field%1").arg(22 + i)), boxes[i]);
        // Street and building number are joined with a space.
        QCOMPARE(p.textOf("Field32"), QStringLiteral("Atatürk Cad. 12"));
        QCOMPARE(p.textOf("Field36"), QStringLiteral("06100"));
        QVERIFY(p.texts().contains(
            QStringLiteral("Yukarıda yazılı husuların sigortalının Nüfus Cüzdanındaki ve beyan ettiği resmi "
                           "belgelerdeki kayıtları uygun bulunduğunu ve doğru olduğunu, sigortalı işyerimizden "
                           "ayrıldığında Kuruma usulüne uygun bildireceğimi beyan ederim. ")));
    }

    // Each option group ticks only its own boxes.
    void ticks_data()
    {
        QTest::addColumn<int>("mahiyet"); // 5 İLK, 6 TEKRAR
        QTest::addColumn<int>("kol");     // 3, 4, or -1 for none
        QTest::addColumn<int>("madde");   // 0, 1, 2 (HiçBiri)
        QTest::newRow("first, no branch, neither") << 5 << -1 << 2;
        QTest::newRow("repeated, support premium, former convict") << 6 << 3 << 0;
        QTest::newRow("first, all branches, disabled") << 5 << 4 << 1;
    }
    void ticks()
    {
        QFETCH(int, mahiyet);
        QFETCH(int, kol);
        QFETCH(int, madde);
        testing::TestEnv env;
        RaporFixture f(env);
        Girdi g;
        // All seven options are cleared first, so only the row's choices are ticked.
        g.girdi.secili = {};
        g.girdi.secili[size_t(mahiyet)] = true;
        g.girdi.secili[size_t(madde)] = true;
        if (kol >= 0)
            g.girdi.secili[size_t(kol)] = true;
        ar_Bildirge r;
        const Page p = run(r, g.girdi);
        // Options 5 and 6 drive CheckBox5 and CheckBox6, 3 and 4 drive CheckBox1 and CheckBox2, 0
        // and 1 drive CheckBox3 and CheckBox4, and 2 ticks neither of the last two.
        QCOMPARE(ticked(p, "CheckBox5"), mahiyet == 5);
        QCOMPARE(ticked(p, "CheckBox6"), mahiyet == 6);
        QCOMPARE(ticked(p, "CheckBox1"), kol == 3);
        QCOMPARE(ticked(p, "CheckBox2"), kol == 4);
        QCOMPARE(ticked(p, "CheckBox3"), madde == 0);
        QCOMPARE(ticked(p, "CheckBox4"), madde == 1);
    }

    // The photo prints only when asked for, for an identity number of eleven
    // digits whose file is in the photo folder.
    void photoCases_data()
    {
        QTest::addColumn<QString>("tcno");
        QTest::addColumn<bool>("file");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("shown");
        QTest::newRow("asked, file") << kTcno << true << true << true;
        QTest::newRow("asked, no file") << kTcno << false << true << false;
        QTest::newRow("not asked, file") << kTcno << true << false << false;
        // Fewer than eleven digits, so no photo even though the file is there.
        QTest::newRow("short number, file") << "1234" << true << true << false;
        QTest::newRow("path in the number") << "../12345678" << true << true << false;
        // The file is written under the trimmed number, yet the leading blank still keeps the
        // photo off the page.
        QTest::newRow("blank around the number") << " " + kTcno << true << true << false;
    }
    void photoCases()
    {
        QFETCH(QString, tcno);
        QFETCH(bool, file);
        QFETCH(bool, asked);
        QFETCH(bool, shown);
        testing::TestEnv env;
        RaporFixture f(env);
        // Photos are kept under the test's own program folder.
        core::startup().FotoDir = env.appDir() + "/Fotolar";
        if (file)
            writePhoto(tcno.trimmed());
        Girdi g;
        g.girdi.satir[0] = tcno;
        // The fourth answer is the photo request.
        g.girdi.evet[3] = asked;
        ar_Bildirge r;
        QCOMPARE(photo(run(r, g.girdi)), shown);
    }

    // A second run prints the new person alone: the photo and the employer
    // block of the first do not stay.
    void secondRunKeepsNothing()
    {
        testing::TestEnv env;
        RaporFixture f(env);
        // A 7-digit number fills the boxes in order: "1", then "23456", then "7" in the third box,
        // and the later boxes stay empty.
        RaporFixture::firma(QStringLiteral("1234567"));
        core::startup().FotoDir = env.appDir() + "/Fotolar";
        writePhoto(kTcno);
        Girdi g;
        ar_Bildirge r;
        Page p = run(r, g.girdi);
        QVERIFY(photo(p));
        QCOMPARE(p.textOf("Field23"), QStringLiteral("23456"));
        QCOMPARE(p.textOf("Field24"), QStringLiteral("7"));
        QCOMPARE(p.textOf("Field26"), QString());

        // The employer row is gone, so any employer text left on the second page would have to
        // come from the first run.
        RaporFixture::exec("DELETE FROM Firma");
        Girdi ikinci;
        ikinci.girdi.satir.fill(QString());
        ikinci.girdi.satir[0] = QStringLiteral("98765432109");
        ikinci.girdi.txt = {};
        // The photo is asked for, but no file exists for the new number.
        ikinci.girdi.evet = {false, false, false, true};
        p = run(r, ikinci.girdi);
        // Pages from the first run are not kept along with the new one.
        QCOMPARE(r.Pages().size(), 1);
        QVERIFY(!photo(p));
        QCOMPARE(p.textOf("F1"), QStringLiteral("98765432109"));
        for (const char *name : {"F2", "F5", "F17", "F21", "F25", "F28", "F29", "Field22", "Field23", "Field30",
                                 "Field32", "Field36", "Field37", "Field72"})
            QVERIFY2(p.textOf(name).trimmed().isEmpty(), name);
        // Today's date still prints, since it does not come from the row or the employer.
        QCOMPARE(p.textOf("Field38"), QStringLiteral("15.12.2009"));
    }

    // The page as a PDF, read back as text.
    void pdf()
    {
        testing::TestEnv env;
        RaporFixture f(env);
        RaporFixture::firma(QStringLiteral("123456789012345678901234"));
        Girdi g;
        ar_Bildirge r;
        r.girdi = g.girdi;
        r.Run();
        const QString file = env.appDir() + "/bildirge.pdf";
        QVERIFY(platform::report::exportPdf(r.Pages(), file));
        QProcess p;
        // pdftotext must be on the PATH; "-" sends the text to standard output.
        p.start("pdftotext", {"-layout", "-enc", "UTF-8", file, "-"});
        QVERIFY(p.waitForFinished(60000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        // The institution heading is fixed text on the paper, not an input value.
        for (const char *part : {"SİGORTALI İŞE GİRİŞ BİLDİRGESİ", "SOSYAL SİGORTALAR KURUMU", "Ek-2", "12345678901",
                                 "Eski İşyeri", "EVET", "HAYIR", "Ahmet Demir", "15.12.2009", "23456"})
            QVERIFY2(text.contains(QString::fromUtf8(part)), part);
    }
};

PERSONEL_TEST(TestArBildirge);
#include "tst_ar_bildirge.moc"

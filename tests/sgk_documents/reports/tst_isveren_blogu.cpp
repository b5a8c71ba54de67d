// The employer block shared by the SGK papers.
#include "report_fixture.h"

#include "platform/ui/messages.h"
#include "sgk_documents/reports/isveren_blogu.h"
#include "sgk_documents/reports/sgk_form.h"
#include "testregistry.h"

#include <QtTest>

using platform::report::Section;
using platform::report::SectionKind;

namespace {

// A footer with the block's fields, each holding its own name so that a
// field the routine leaves alone is seen.
struct Blok {
    // The block's fields sit in a page footer section.
    Section section{SectionKind::PageFooter, QStringLiteral("PageFooter")};
    Blok()
    {
        sgk_documents::sicilKutulariEkle(section, 0, 22, 2700, 47);
        // Field72 is added as well, because one of the two layouts writes a name there.
        for (int n : {31, 32, 33, 34, 35, 36, 37, 72})
            sgk_documents::alan(section, QStringLiteral("Field%1").arg(n), 0, 600, 1000, 225);
        // Each field is preset to its own name, so a field the routine skips still reads FieldN
        // afterwards.
        for (int n = 22; n <= 37; ++n)
            section.item(QStringLiteral("Field%1").arg(n)).setText(QStringLiteral("Field%1").arg(n));
        section.item(QStringLiteral("Field72")).setText(QStringLiteral("Field72"));
    }
    QString text(int n) { return section.item(QStringLiteral("Field%1").arg(n)).text; }
    // Fields 22 to 30 are the registry boxes, in order.
    QStringList kutular()
    {
        QStringList list;
        for (int n = 22; n <= 30; ++n)
            list << text(n);
        return list;
    }
};

// The three name lines are joined with CR LF. This is the expected text of the title field.
const QString kUnvan = QStringLiteral("Demir Tekstil\r\nAhmet Demir\r\nDemir Ltd.");

} // namespace

class TestIsverenBlogu : public QObject {
    Q_OBJECT

private slots:
    // The two papers name the fields of the names differently; the other
    // field stays as it was.
    void namesGoWhereTheCallerSays_data()
    {
        QTest::addColumn<int>("unvan");
        QTest::addColumn<int>("isveren");
        QTest::addColumn<int>("untouched");
        // On the sick-visit paper the title goes to 31 and the employer name to 37, leaving 72
        // alone. On the start declaration they go to 37 and 72, leaving 31 alone.
        QTest::newRow("sick-visit paper") << 31 << 37 << 72;
        QTest::newRow("start declaration") << 37 << 72 << 31;
    }
    void namesGoWhereTheCallerSays()
    {
        QFETCH(int, unvan);
        QFETCH(int, isveren);
        QFETCH(int, untouched);
        testing::TestEnv env;
        RaporFixture f(env);
        RaporFixture::firma(QStringLiteral("123456789012345678901234"));
        Blok b;
        // The routine returns true when it has filled the block.
        QVERIFY(sgk_documents::BilgiOku(b.section, QStringLiteral("Field%1").arg(unvan),
                                        QStringLiteral("Field%1").arg(isveren)));
        QVERIFY(env.responder.messages.isEmpty());
        QCOMPARE(b.text(unvan), kUnvan);
        QCOMPARE(b.text(isveren), QStringLiteral("Ahmet Demir"));
        QCOMPARE(b.text(untouched), QStringLiteral("Field%1").arg(untouched));
        QCOMPARE(b.text(32), QStringLiteral("Atatürk Cad. 12"));
        QCOMPARE(b.text(33), QStringLiteral("Merkez Köy"));
        QCOMPARE(b.text(34), QStringLiteral("Çankaya"));
        QCOMPARE(b.text(35), QStringLiteral("Ankara"));
        QCOMPARE(b.text(36), QStringLiteral("06100"));
    }

    // The registry number by position into the boxes from Field22; Eski
    // (Field25) and Aracı Kodu (Field30) are always emptied.
    void registryBoxes_data()
    {
        // The number is cut by position into pieces of 1, 5, 2, 9, 3, 2 and 2 characters: 24 in
        // all. Field25 and Field30 are always empty. A 10-character number fills only the first
        // pieces, up to 90. Later boxes stay empty, and so do all boxes for an empty number.
        QTest::addColumn<QString>("sskNo");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("24 characters")
            << "123456789012345678901234"
            << QStringList{"1", "23456", "78", "", "901234567", "890", "12", "34", ""};
        QTest::newRow("10 characters") << "1234567890"
                                       << QStringList{"1", "23456", "78", "", "90", "", "", "", ""};
        QTest::newRow("empty") << "" << QStringList{"", "", "", "", "", "", "", "", ""};
    }
    void registryBoxes()
    {
        QFETCH(QString, sskNo);
        QFETCH(QStringList, boxes);
        testing::TestEnv env;
        RaporFixture f(env);
        RaporFixture::firma(sskNo);
        Blok b;
        QVERIFY(sgk_documents::BilgiOku(b.section, QStringLiteral("Field31"), QStringLiteral("Field37")));
        QCOMPARE(b.kutular(), boxes);
        // The captions under their own names.
        QCOMPARE(b.section.item(QStringLiteral("Label47")).text, QStringLiteral("M"));
        QCOMPARE(b.section.item(QStringLiteral("Label55")).text, QStringLiteral("Aracı Kodu"));
    }

    // Null columns read as empty texts; the separators stay.
    void nullColumns()
    {
        testing::TestEnv env;
        RaporFixture f(env);
        // Every text column is null except the employer name, which is padded with spaces.
        RaporFixture::exec("UPDATE Firma SET sskNo = NULL, isyeriAdi = NULL, isverenAdSoyad = ' Ali Er ', "
                           "isyeriUnvani = NULL, caddeSokak = NULL, binaNO = NULL, semtMevki = NULL, "
                           "bucakKoy = NULL, ilceAdi = NULL, ilAdi = NULL, pstaKodu = NULL");
        Blok b;
        QVERIFY(sgk_documents::BilgiOku(b.section, QStringLiteral("Field31"), QStringLiteral("Field37")));
        // The empty name lines keep their CR LF separators around the trimmed employer name.
        QCOMPARE(b.text(31), QStringLiteral("\r\nAli Er\r\n"));
        QCOMPARE(b.text(37), QStringLiteral("Ali Er"));
        // Address parts are joined with a space, so two null parts still leave one space.
        QCOMPARE(b.text(32), QStringLiteral(" "));
        QCOMPARE(b.text(33), QStringLiteral(" "));
        QCOMPARE(b.text(36), QString());
    }

    // Without a row nothing is written and nothing is said.
    void noFirmaRow()
    {
        testing::TestEnv env;
        RaporFixture f(env);
        RaporFixture::exec("DELETE FROM Firma");
        Blok b;
        // A missing row still counts as success. No field is changed and no message is shown.
        QVERIFY(sgk_documents::BilgiOku(b.section, QStringLiteral("Field31"), QStringLiteral("Field37")));
        QVERIFY(env.responder.messages.isEmpty());
        for (int n = 22; n <= 37; ++n)
            QCOMPARE(b.text(n), QStringLiteral("Field%1").arg(n));
    }

    // A column the table lacks stops the block in the error box: OK keeps
    // what was filled before it, Cancel ends the program.
    void missingColumn_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("ends");
        // The queued answer is what the error box receives. OK continues, Cancel ends the program.
        QTest::newRow("OK") << int(platform::ui::vbOK) << false;
        QTest::newRow("Cancel") << int(platform::ui::vbCancel) << true;
    }
    void missingColumn()
    {
        QFETCH(int, answer);
        QFETCH(bool, ends);
        testing::TestEnv env;
        RaporFixture f(env);
        RaporFixture::firma(QStringLiteral("123456789012345678901234"));
        // Dropping ilceAdi breaks the read at the district field, Field34.
        RaporFixture::exec("ALTER TABLE Firma DROP COLUMN ilceAdi");
        Blok b;
        env.responder.answers.enqueue(answer);
        // The routine returns false after the error, whichever answer was given.
        QVERIFY(!sgk_documents::BilgiOku(b.section, QStringLiteral("Field31"), QStringLiteral("Field37")));
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().title, QStringLiteral("GENEL HATA"));
        QVERIFY(env.responder.last().text.contains(QStringLiteral("Bölüm Adı      : BilgiOku")));
        QCOMPARE(env.ended(), ends);
        // Fields filled before the district (registry, title, village) keep their new texts.
        // Field34 and Field36, the postcode, keep their preset names.
        QCOMPARE(b.text(22), QStringLiteral("1"));
        QCOMPARE(b.text(31), kUnvan);
        QCOMPARE(b.text(33), QStringLiteral("Merkez Köy"));
        QCOMPARE(b.text(34), QStringLiteral("Field34"));
        QCOMPARE(b.text(36), QStringLiteral("Field36"));
    }
};

PERSONEL_TEST(TestIsverenBlogu);
#include "tst_isveren_blogu.moc"

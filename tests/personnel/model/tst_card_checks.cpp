/*
 * Tests the card checks on plain values, with no database. kartDenetle takes a card and a flag
 * that accepts a missing hire date, and returns the first failing check with its message and
 * title. The rows show the order of the checks: hire date, then wage type, then number and names,
 * then the number's length and characters. The screen's arrays and stored column values reach the
 * same check through denetlenenKart and kayitliKart. The number's rule (tcKuralHatasi) and pasting
 * (yapistirilanTc) are tested on their own.
 */
#include "testregistry.h"

#include "personnel/model/card_checks.h"

#include <QTest>

using namespace personnel;

// Lets QTest::addColumn and QFETCH carry the check enum and the card as data columns.
Q_DECLARE_METATYPE(personnel::KartDenetimi)
Q_DECLARE_METATYPE(personnel::DenetlenenKart)

namespace {

using D = KartDenetimi;

// A card that passes every check; the rows change one or two of its fields.
DenetlenenKart iyiKart()
{
    // The fields in order are number, first name, surname, wage type 1 and hire date. The number
    // breaks the rule tested in numberRule, since its tenth digit would have to be 5, yet the card
    // passes, so kartDenetle does not apply that rule.
    return {QStringLiteral("12345678901"), QStringLiteral("Ali"), QStringLiteral("Kaya"), 1, QStringLiteral("04.01.2010")};
}

} // namespace

class TestCardChecks : public QObject {
    Q_OBJECT
private slots:
    // Each check, its order and its edges, on the card as the screen holds it.
    void firstFailingCheck_data()
    {
        QTest::addColumn<DenetlenenKart>("kart");
        QTest::addColumn<bool>("tarihsizKabul");
        QTest::addColumn<D>("beklenen");
        // Copies a sound card and applies one row's change to it, so each row differs from a
        // passing card only where it says.
        const auto kart = [](auto degistir) {
            DenetlenenKart k = iyiKart();
            degistir(k);
            return k;
        };
        // Wage type 2 passes like 1, and the hire date is read with slashes as well as dots and as
        // late as 2045.
        QTest::newRow("sound card") << iyiKart() << false << D::Gecti;
        QTest::newRow("daily wage") << kart([](auto &k) { k.ucretTipi = 2; }) << false << D::Gecti;
        QTest::newRow("hire date with slashes") << kart([](auto &k) { k.iseGiris = "04/01/2010"; }) << false << D::Gecti;
        QTest::newRow("hire date in 2045") << kart([](auto &k) { k.iseGiris = "31.12.2045"; }) << false << D::Gecti;

        QTest::newRow("no hire date") << kart([](auto &k) { k.iseGiris.clear(); }) << false << D::IseGirisTarihi;
        QTest::newRow("hire date in 1899") << kart([](auto &k) { k.iseGiris = "31.12.1899"; }) << false
                                           << D::IseGirisTarihi;
        QTest::newRow("hire date month 13") << kart([](auto &k) { k.iseGiris = "01.13.2010"; }) << false
                                            << D::IseGirisTarihi;
        // The flag excuses only a missing date, and the next check then runs, so a card also
        // lacking a wage type fails on UcretTipi. The comma operator in these lambdas applies both
        // changes in one statement.
        QTest::newRow("no hire date, accepted") << kart([](auto &k) { k.iseGiris.clear(); }) << true << D::Gecti;
        QTest::newRow("hire date asked before the wage type")
            << kart([](auto &k) { k.iseGiris.clear(), k.ucretTipi = 0; }) << false << D::IseGirisTarihi;
        QTest::newRow("wage type after an accepted hire date")
            << kart([](auto &k) { k.iseGiris.clear(), k.ucretTipi = 0; }) << true << D::UcretTipi;

        // Only 1 and 2 pass: 0 is the empty item, -1 no choice, and 3 lies past the list.
        QTest::newRow("wage type: the empty item") << kart([](auto &k) { k.ucretTipi = 0; }) << false << D::UcretTipi;
        QTest::newRow("wage type: nothing chosen") << kart([](auto &k) { k.ucretTipi = -1; }) << false << D::UcretTipi;
        QTest::newRow("wage type past the list") << kart([](auto &k) { k.ucretTipi = 3; }) << false << D::UcretTipi;
        QTest::newRow("wage type before the names")
            << kart([](auto &k) { k.ucretTipi = 0, k.soyad.clear(); }) << false << D::UcretTipi;

        // Blanks count as empty in number and names, and an empty name is reported before a
        // three-digit number.
        QTest::newRow("identity number empty") << kart([](auto &k) { k.tcno.clear(); }) << false << D::Kimlik;
        QTest::newRow("identity number of blanks") << kart([](auto &k) { k.tcno = "   "; }) << false << D::Kimlik;
        QTest::newRow("first name empty") << kart([](auto &k) { k.ad.clear(); }) << false << D::Kimlik;
        QTest::newRow("surname of blanks") << kart([](auto &k) { k.soyad = "  "; }) << false << D::Kimlik;
        QTest::newRow("names before the digits")
            << kart([](auto &k) { k.ad.clear(), k.tcno = "123"; }) << false << D::Kimlik;

        // The trailing blank is not trimmed here, unlike the blanks-only number above, so it fails
        // as a twelfth character.
        QTest::newRow("ten digits") << kart([](auto &k) { k.tcno = "1234567890"; }) << false << D::TcNo;
        QTest::newRow("twelve digits") << kart([](auto &k) { k.tcno = "123456789012"; }) << false << D::TcNo;
        QTest::newRow("eleven with a letter") << kart([](auto &k) { k.tcno = "1234567890A"; }) << false << D::TcNo;
        QTest::newRow("eleven with a dot") << kart([](auto &k) { k.tcno = "1234567890."; }) << false << D::TcNo;
        QTest::newRow("eleven digits and a blank") << kart([](auto &k) { k.tcno = "12345678901 "; }) << false
                                                   << D::TcNo;
    }
    void firstFailingCheck()
    {
        QFETCH(DenetlenenKart, kart);
        QFETCH(bool, tarihsizKabul);
        QFETCH(D, beklenen);
        // KartHatasi is true only when a check failed, and its message is empty exactly when the
        // card passed.
        const KartHatasi hata = kartDenetle(kart, tarihsizKabul);
        QCOMPARE(hata.denetim, beklenen);
        QCOMPARE(bool(hata), beklenen != D::Gecti);
        QCOMPARE(hata.mesaj.isEmpty(), beklenen == D::Gecti);
    }

    // The card screen's texts, as its messages show them.
    void messages_data()
    {
        QTest::addColumn<DenetlenenKart>("kart");
        QTest::addColumn<QString>("mesaj");
        QTest::addColumn<QString>("baslik");
        DenetlenenKart k = iyiKart();
        k.iseGiris.clear();
        // This message is a question with lines joined by \r\n, under a capitalised title.
        QTest::newRow("hire date") << k
                                   << "İŞE GİRİŞ TARİHİ OLMAYAN PERSONELLER, PUANTAJ İŞLEMİNDE EKRANA GETİRİLMEZ.\r\n"
                                      "İŞE GİRİŞ TARİHİNİ ŞİMDİ GİRMEK İSTERMİSİNİZ ?"
                                   << "DİKKAT";
        k = iyiKart();
        k.ucretTipi = 0;
        QTest::newRow("wage type")
            << k << "Ücret Tipi -BOŞ- olamaz. Lütfen AYLIK yada GÜNLÜK seçeneklerinden birini seçiniz." << "Dikkat";
        k = iyiKart();
        k.ad.clear();
        QTest::newRow("names") << k << "TC Numarası, Ad veya Soyad bilgilerinden herhangibiri BOŞ olamaz." << "Dikkat";
        // The identity number: the first thing wrong with it is named.
        const QString rakam = "T.C. Kimlik numarası yalnızca rakamlardan oluşur; ";
        // Inside the number check, non-digits are sought first: 12A4 names its letter at place 3,
        // not its length. Places count from 1, a blank is named as boşluk rather than quoted, and
        // İ counts as one place.
        const struct {
            const char *tag;
            QString tcno, mesaj;
        } numaralar[] = {
            {"ten digits", "1234567890", "T.C. Kimlik numarası 11 haneden küçük olamaz."},
            {"twelve digits", "123456789012", "T.C. Kimlik numarası 11 haneden büyük olamaz."},
            {"letter at the end", "1234567890A", rakam + "11. hanede \"A\" var."},
            {"dot at the end", "1234567890.", rakam + "11. hanede \".\" var."},
            {"blank inside", "12345 78901", rakam + "6. hanede boşluk var."},
            {"short with a letter", "12A4", rakam + "3. hanede \"A\" var."},
            {"Turkish letter", "1234567890İ", rakam + "11. hanede \"İ\" var."},
        };
        for (const auto &n : numaralar) {
            k = iyiKart();
            k.tcno = n.tcno;
            QTest::newRow(n.tag) << k << n.mesaj << "Dikkat";
        }
    }
    void messages()
    {
        QFETCH(DenetlenenKart, kart);
        QFETCH(QString, mesaj);
        QFETCH(QString, baslik);
        // Missing dates are not accepted here, so the hire-date row returns the question.
        const KartHatasi hata = kartDenetle(kart, false);
        QCOMPARE(hata.mesaj, mesaj);
        QCOMPARE(hata.baslik, baslik);
    }

    // The screen's values: the identity row, "Ücret Tipi" and the hire date
    // are checked, nothing else.
    void screenValues()
    {
        KartDegerleri kart;
        kart.txt[0] = "12345678901";
        kart.txt[2] = "Ali";
        kart.txt[3] = "Kaya";
        kart.tarih[0] = "04.01.2010";
        // The other codes are the empty item. Only kod[1] is checked, so wage type 2 lets the card
        // pass.
        kart.kod.fill(0);
        kart.kod[1] = 2;
        QCOMPARE(kartDenetle(denetlenenKart(kart), false).denetim, D::Gecti);
        // With every code set to 1, zeroing kod[1] alone still fails, which shows that the wage
        // type is read from index 1 only.
        kart.kod.fill(1);
        kart.kod[1] = 0;
        QCOMPARE(kartDenetle(denetlenenKart(kart), false).denetim, D::UcretTipi);
        kart.kod[1] = 1;
        // txt[1] is ignored, and the cleared surname in txt[3] fails as Kimlik.
        kart.txt[1] = "SGK";
        kart.txt[3].clear();
        QCOMPARE(kartDenetle(denetlenenKart(kart), false).denetim, D::Kimlik);
        kart.txt[3] = "Kaya";
        // A date in tarih[1] does not count, because the hire date is tarih[0].
        kart.tarih[0].clear();
        kart.tarih[1] = "04.01.2010";
        QCOMPARE(kartDenetle(denetlenenKart(kart), false).denetim, D::IseGirisTarihi);
    }

    // A stored card is checked as the card screen would load it: texts
    // trimmed, a code that is no item of the list counts as none, ISO dates.
    void storedCard_data()
    {
        QTest::addColumn<QVariant>("tcno");
        QTest::addColumn<QVariant>("ad");
        QTest::addColumn<QVariant>("ucretTipi");
        QTest::addColumn<QVariant>("iseGiris");
        QTest::addColumn<D>("beklenen");
        // yok is a default QVariant, which stands for a Null column.
        const QVariant tc("12345678901"), ali("Ali"), aylik("1"), tarih("2010-01-04"), yok;
        QTest::newRow("sound card") << tc << ali << aylik << tarih << D::Gecti;
        QTest::newRow("daily wage") << tc << ali << QVariant("2") << tarih << D::Gecti;
        QTest::newRow("blanks around the number") << QVariant(" 12345678901 ") << ali << aylik << tarih << D::Gecti;
        QTest::newRow("Null hire date") << tc << ali << aylik << yok << D::IseGirisTarihi;
        QTest::newRow("hire date that fails the test") << tc << ali << aylik << QVariant("1899-12-31")
                                                       << D::IseGirisTarihi;
        // The stored wage type is text. Empty, Null, a non-number, 0 and 3 all fail alike.
        QTest::newRow("wage type 0") << tc << ali << QVariant("0") << tarih << D::UcretTipi;
        QTest::newRow("wage type empty") << tc << ali << QVariant("") << tarih << D::UcretTipi;
        QTest::newRow("wage type Null") << tc << ali << yok << tarih << D::UcretTipi;
        QTest::newRow("wage type 3") << tc << ali << QVariant("3") << tarih << D::UcretTipi;
        QTest::newRow("wage type not a number") << tc << ali << QVariant("A") << tarih << D::UcretTipi;
        QTest::newRow("Null first name") << tc << yok << aylik << tarih << D::Kimlik;
        QTest::newRow("Null identity number") << yok << ali << aylik << tarih << D::Kimlik;
        QTest::newRow("ten digits") << QVariant("1234567890") << ali << aylik << tarih << D::TcNo;
    }
    void storedCard()
    {
        QFETCH(QVariant, tcno);
        QFETCH(QVariant, ad);
        QFETCH(QVariant, ucretTipi);
        QFETCH(QVariant, iseGiris);
        QFETCH(D, beklenen);
        const DenetlenenKart kart = kayitliKart(tcno, ad, QVariant("Kaya"), ucretTipi, iseGiris);
        QCOMPARE(kartDenetle(kart, false).denetim, beklenen);
    }

    // The number's rule: the tenth digit from the odd and even places of
    // the first nine, the eleventh from the first ten, never a leading 0.
    // Only a text of 11 digits is judged; the other checks name the rest.
    void numberRule_data()
    {
        QTest::addColumn<QString>("tcno");
        QTest::addColumn<bool>("remark");
        // The rows fit the usual rule. For 10000000146, the odd places of the first nine digits
        // sum to 2 and the even places to 0, so the tenth digit is (7×2−0) mod 10 = 4. The
        // eleventh is (1+1+4) mod 10 = 6. Raising either digit by 1 draws a remark.
        QTest::newRow("follows the rule") << "10000000146" << false;
        QTest::newRow("another that follows") << "12345678950" << false;
        QTest::newRow("tenth digit off") << "10000000156" << true;
        QTest::newRow("eleventh digit off") << "10000000147" << true;
        QTest::newRow("leading 0") << "00000000000" << true;
        QTest::newRow("all ones") << "11111111111" << true;
        // Texts that are not 11 digits get no remark, so this function leaves length and letters
        // to kartDenetle.
        QTest::newRow("ten digits") << "1000000014" << false;
        QTest::newRow("a letter") << "1000000014a" << false;
        QTest::newRow("empty") << "" << false;
    }
    void numberRule()
    {
        QFETCH(QString, tcno);
        QFETCH(bool, remark);
        QCOMPARE(!tcKuralHatasi(tcno).isEmpty(), remark);
    }

    // A paste is an identity number when it holds digits with blanks and
    // separators only; anything else refuses it whole.
    void pastedNumber_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("kept");
        QTest::newRow("digits") << "12345678950" << true << "12345678950";
        // Blanks, dots, commas, dashes, slashes, tabs and line breaks are dropped, and the digits
        // are kept in order. Separators alone are still taken, with nothing kept.
        QTest::newRow("blanks, separators, line break") << " 123.456,789-50/\t\r\n" << true << "12345678950";
        QTest::newRow("separators only") << " . " << true << "";
        // Control characters, letters, digits of other scripts and zero-width spaces refuse the
        // whole paste instead of being stripped.
        QTest::newRow("escape sequence") << "\u001B[31m12345678950" << false << "";
        QTest::newRow("a letter") << "TC 12345678950" << false << "";
        QTest::newRow("Arabic-Indic digits") << "\u0661\u0662" << false << "";
        QTest::newRow("zero-width space") << "123\u200B45" << false << "";
    }
    void pastedNumber()
    {
        QFETCH(QString, pasted);
        QFETCH(bool, taken);
        QFETCH(QString, kept);
        // An empty optional means the paste was refused, and kept is compared only when it was
        // taken.
        const std::optional<QString> result = yapistirilanTc(pasted);
        QCOMPARE(result.has_value(), taken);
        if (result)
            QCOMPARE(*result, kept);
    }
};

PERSONEL_TEST(TestCardChecks);
#include "tst_card_checks.moc"

#include "document_db.h"
#include "testregistry.h"

#include "sgk_documents/model/prim_rows.h"

#include "core/model/firma.h"
#include "core/model/ini_store.h"
#include "platform/error.h"

#include <QTest>

using namespace sgk_documents;
using payroll::Donem;

namespace {

const Donem kAralik2009{2009, 12};

struct Build {
    QList<BelgeSatiri> satirlar;
    QList<QStringList> rows; // their texts
    QList<QPair<int, int>> counts; // taken, read
};

Build build(core::Database &db, const QString &statu, const QStringList &listed, const Donem &donem = kAralik2009)
{
    Build b;
    primListesiHazirla(
        db, donem, statu, [&](const QString &tcno) { return listed.contains(tcno); },
        [&](const BelgeSatiri &row, int taken, int read) {
            b.satirlar << row;
            b.rows << belgeSatiriMetinleri(row);
            b.counts << qMakePair(taken, read);
        });
    return b;
}

core::Firma firm()
{
    core::Firma f;
    f.isKazaMeslekHastalikSigortasi = core::Oran::of(2);
    f.analikSigortasi = core::Oran::of(11);
    f.analikSigortasi_isci = core::Oran::of(9);
    f.hastalikSigortasi = core::Oran::of(7.5);
    f.hastalikSigortasi_isci = core::Oran::of(5);
    f.yaslilikSigortasi = core::Oran::of(1.5);
    f.sosyalGuvenlikDestekPrimi = core::Oran::of(22.5);
    return f;
}

// The document's rates of a month priced at the firm's rates, the law's
// unemployment rates and the pensioner's own rate.
BelgeOranlari rates(bool emekli, core::Oran isveren, core::Oran isci, core::Oran own,
                    const core::Firma &f = firm())
{
    return belgeOranlari(emekli, core::bugunkuOranlar(own, f), isveren, isci);
}

} // namespace

class TestPrimRows : public QObject {
    Q_OBJECT
private slots:
    // Which month rows make rows, their order, and the 13 columns' texts.
    void rowsOfTheMonth()
    {
        testing::ModelEnv env;
        DocumentDb d(env);
        DocumentDb::code("EksikGunNedenleri", 1, "İstirahat");
        DocumentDb::code("IstenAyrilmaNedenleri", 3, "İstifa");

        d.card("11111111111", "1", {{"Per_IlkSoyadi", " Kaya "}});
        d.month("11111111111", 2009, 12,
                {{"PUA_PER_SGKNO", "300"}, {"PUA_PER_ADSOYAD", "Ayşe  Nur   Yılmaz "}, {"PUA_SSKGUNU", 30},
                 {"PUA_MTH_SIGORTA", 1234.5}, {"PUA_NORMALGUN", 30}, {"PUA_NORMALGELIR", 0.5},
                 {"PUA_EKSIKGUNNEDENI", 0}});
        // Left on the 3rd and re-entered on the 10th: both dates in the month.
        d.card("22222222222", "1",
               {{"Per_IstenCikisTarihi", "2009-12-03"}, {"Per_SonGirisTarihi", "2009-12-10"},
                {"Per_AyrilisNedeni", "3"}});
        d.month("22222222222", 2009, 12,
                {{"PUA_PER_SGKNO", "100"}, {"PUA_PER_ADSOYAD", "Mehmet"}, {"PUA_SSKGUNU", 21.5},
                 {"PUA_MTH_SIGORTA", 0}, {"PUA_EKSIKGUNNEDENI", 1}});
        // First entry in the month, but a valid re-entry date in another one;
        // an exit of another month with a reason; no name, no amounts.
        d.card("33333333333", "1",
               {{"Per_IseIlkGirisTarihi", "2009-12-15"}, {"Per_SonGirisTarihi", "2009-11-01"},
                {"Per_IstenCikisTarihi", "2009-10-31"}, {"Per_AyrilisNedeni", "3"}});
        d.month("33333333333", 2009, 12, {{"PUA_PER_SGKNO", "200"}});
        // Another status, another month, and one the staff list leaves out.
        d.card("44444444444", "2");
        d.month("44444444444", 2009, 12, {{"PUA_PER_SGKNO", "050"}, {"PUA_PER_ADSOYAD", "Emine Er"}});
        d.month("11111111111", 2009, 11, {{"PUA_PER_SGKNO", "300"}});
        d.card("55555555555", "1");
        d.month("55555555555", 2009, 12, {{"PUA_PER_SGKNO", "150"}});
        d.card("66666666666", "3");
        d.month("66666666666", 2009, 12, {{"PUA_PER_SGKNO", "010"}});

        const QStringList listed{"11111111111", "22222222222", "33333333333", "44444444444", "66666666666"};
        const Build normal = build(d.db, "1", listed);
        QCOMPARE(normal.rows.size(), 3);
        QCOMPARE(normal.rows[0], (QStringList{"100", "22222222222", "Mehmet", "", "", "21,5", "0,00", "0", "0,00",
                                              "10.12.2009", "03.12.2009", "İstirahat", "İstifa"}));
        QCOMPARE(normal.rows[1], (QStringList{"200", "33333333333", "", "", "", "0", "0,00", "0", "0,00", "", "", "",
                                              ""}));
        QCOMPARE(normal.rows[2], (QStringList{"300", "11111111111", "Ayşe", "Nur Yılmaz", "Kaya", "30", "1.234,50",
                                              "30", "0,50", "", "", "", ""}));
        // The count read includes the month row the staff list leaves out.
        QCOMPARE(normal.counts, (QList<QPair<int, int>>{{1, 4}, {2, 4}, {3, 4}}));

        const Build emekli = build(d.db, "2", listed);
        QCOMPARE(emekli.rows.size(), 1);
        QCOMPARE(emekli.rows[0].mid(0, 4), (QStringList{"050", "44444444444", "Emine", "Er"}));

        QVERIFY(build(d.db, "1", listed, Donem{2010, 1}).rows.isEmpty());
    }

    // The month's stored name is split where its card divides it when it is
    // the card's name (in Turkish upper case, runs of blanks as one); a
    // renamed card, a card without names or no card at all leave the split
    // at the first blank.
    void namesAsTheCardDividesThem_data()
    {
        QTest::addColumn<QVariant>("cardAd");   // no card for an invalid value
        QTest::addColumn<QVariant>("cardSoyad");
        QTest::addColumn<QString>("stored");    // the month's PUA_PER_ADSOYAD
        QTest::addColumn<QString>("ad");
        QTest::addColumn<QString>("soyad");
        const QString mak = QStringLiteral("Mehmet Ali Karaosmanoğlu");
        QTest::newRow("two first names") << QVariant("Mehmet Ali") << QVariant("Karaosmanoğlu") << mak << "Mehmet Ali"
                                         << "Karaosmanoğlu";
        QTest::newRow("two surnames") << QVariant("Ayşe") << QVariant("Yılmaz Demir") << "Ayşe Yılmaz Demir" << "Ayşe"
                                      << "Yılmaz Demir";
        // The month's own letters; the card tells only where the name divides.
        QTest::newRow("upper case, blanks and dotted İ")
            << QVariant(" İsmail  Hakkı") << QVariant("Işık ") << "İSMAİL HAKKI   IŞIK " << "İSMAİL HAKKI" << "IŞIK";
        QTest::newRow("card renamed since") << QVariant("Mehmet Ali") << QVariant("Kaya") << mak << "Mehmet"
                                            << "Ali Karaosmanoğlu";
        QTest::newRow("dotless ı is another letter")
            << QVariant("Ismail Hakki") << QVariant("Isik") << "İsmail Hakkı Işık" << "İsmail" << "Hakkı Işık";
        QTest::newRow("card without names") << QVariant(QMetaType::fromType<QString>()) << QVariant() << mak << "Mehmet"
                                            << "Ali Karaosmanoğlu";
        QTest::newRow("no card") << QVariant() << QVariant() << mak << "Mehmet" << "Ali Karaosmanoğlu";
        QTest::newRow("surname alone on the card") << QVariant("") << QVariant("Karaosmanoğlu") << "Karaosmanoğlu" << ""
                                                   << "Karaosmanoğlu";
    }
    void namesAsTheCardDividesThem()
    {
        QFETCH(QVariant, cardAd);
        QFETCH(QVariant, cardSoyad);
        QFETCH(QString, stored);
        QFETCH(QString, ad);
        QFETCH(QString, soyad);
        testing::ModelEnv env;
        DocumentDb d(env);
        // Blanks around the card's number: found as the month's card is.
        if (cardAd.isValid())
            d.card(" 11111111111", "1", {{"Per_Ad", cardAd}, {"Per_Soyad", cardSoyad}});
        d.month("11111111111", 2009, 12,
                {{"PUA_PER_SGKNO", "1"}, {"PUA_PER_ADSOYAD", stored}, {"PUA_SSKSTATU", "1"}});
        const Build b = build(d.db, "1", {"11111111111"});
        QCOMPARE(b.rows.size(), 1);
        QCOMPARE(b.rows[0][kolAd - 1] + '|' + b.rows[0][kolSoyad - 1], ad + '|' + soyad);
    }

    // A code that is no byte stops the build after the rows already made.
    void codeOutsideAByte_data()
    {
        QTest::addColumn<QString>("eksikGunNedeni");
        QTest::addColumn<QString>("ayrilisNedeni");
        QTest::newRow("missing-day reason") << "300" << "3";
        QTest::newRow("exit reason") << "0" << "256";
        QTest::newRow("negative exit reason") << "0" << "-1";
    }
    void codeOutsideAByte()
    {
        QFETCH(QString, eksikGunNedeni);
        QFETCH(QString, ayrilisNedeni);
        testing::ModelEnv env;
        DocumentDb d(env);
        d.card("11111111111", "1");
        d.month("11111111111", 2009, 12, {{"PUA_PER_SGKNO", "1"}});
        d.card("22222222222", "1", {{"Per_IstenCikisTarihi", "2009-12-20"}, {"Per_AyrilisNedeni", ayrilisNedeni}});
        d.month("22222222222", 2009, 12, {{"PUA_PER_SGKNO", "2"}, {"PUA_EKSIKGUNNEDENI", eksikGunNedeni.toInt()}});
        d.card("33333333333", "1");
        d.month("33333333333", 2009, 12, {{"PUA_PER_SGKNO", "3"}});

        Build b;
        bool failed = false;
        try {
            primListesiHazirla(
                d.db, kAralik2009, "1", [](const QString &) { return true; },
                [&](const BelgeSatiri &row, int, int) { b.rows << belgeSatiriMetinleri(row); });
        } catch (const platform::Error &) {
            failed = true;
        }
        QVERIFY(failed);
        QCOMPARE(b.rows.size(), 1);
        QCOMPARE(b.rows[0][1], QStringLiteral("11111111111"));
    }

    // Entry, exit, reason and maiden surname of one card; identity numbers
    // are bound, so an apostrophe finds its card.
    void entryAndExit_data()
    {
        QTest::addColumn<QVariant>("ilk");
        QTest::addColumn<QVariant>("son");
        QTest::addColumn<QVariant>("cikis");
        QTest::addColumn<QString>("expected");
        const QVariant none;
        QTest::newRow("first entry in the month") << QVariant("2009-12-07") << none << none << "07.12.2009@@@Öz";
        QTest::newRow("re-entry outside wins") << QVariant("2009-12-07") << QVariant("2009-11-30") << none << "@@@Öz";
        QTest::newRow("re-entry in the month") << QVariant("2008-01-01") << QVariant("2009-12-31") << none
                                               << "31.12.2009@@@Öz";
        QTest::newRow("invalid re-entry falls back") << QVariant("2009-12-07") << QVariant("2009-13-01") << none
                                                     << "07.12.2009@@@Öz";
        QTest::newRow("exit in the month") << QVariant("2008-01-01") << none << QVariant("2009-12-01")
                                           << "@01.12.2009@İstifa@Öz";
        QTest::newRow("exit in another month") << QVariant("2008-01-01") << none << QVariant("2010-12-01") << "@@@Öz";
    }
    void entryAndExit()
    {
        QFETCH(QVariant, ilk);
        QFETCH(QVariant, son);
        QFETCH(QVariant, cikis);
        QFETCH(QString, expected);
        testing::ModelEnv env;
        DocumentDb d(env);
        DocumentDb::code("IstenAyrilmaNedenleri", 3, "İstifa");
        d.card("123'5678901", "1",
               {{"Per_IseIlkGirisTarihi", ilk}, {"Per_SonGirisTarihi", son}, {"Per_IstenCikisTarihi", cikis},
                {"Per_AyrilisNedeni", "3"}, {"Per_IlkSoyadi", "Öz"}});
        QCOMPARE(PersonelGirisCikisOku(d.db, " 123'5678901 ", kAralik2009), expected);
        QCOMPARE(PersonelGirisCikisOku(d.db, "99999999999", kAralik2009), QStringLiteral("@@@"));
    }

    // Block 1 of the front page over the rows the document prints: persons,
    // days and base as the page totals add them; hires and leavers of the
    // cards of those persons only, and only by valid dates.
    void documentTotals_data()
    {
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QList<double>>("totals"); // persons, days, hires, leavers, base
        const QStringList all{"11111111111", "22222222222", "33333333333"};
        QTest::newRow("every month row printed") << all << QList<double>{3, 45, 2, 1, 1500.25};
        QTest::newRow("the leaver left out") << QStringList{"11111111111", "33333333333"}
                                            << QList<double>{2, 30, 2, 0, 1000.25};
        QTest::newRow("the double hire left out") << QStringList{"22222222222", "33333333333"}
                                                 << QList<double>{2, 15, 0, 1, 500};
        QTest::newRow("no row printed") << QStringList{} << QList<double>{0, 0, 0, 0, 0};
    }
    void documentTotals()
    {
        QFETCH(QStringList, listed);
        QFETCH(QList<double>, totals);
        testing::ModelEnv env;
        DocumentDb d(env);
        // Entered and re-entered in the month: counted twice.
        d.card("11111111111", "1", {{"Per_IseIlkGirisTarihi", "2009-12-01"}, {"Per_SonGirisTarihi", "2009-12-20"}});
        d.month("11111111111", 2009, 12, {{"PUA_SSKGUNU", 30}, {"PUA_MTH_SIGORTA", 1000.25}});
        d.card("22222222222", "1", {{"Per_IstenCikisTarihi", "2009-12-31"}});
        d.month("22222222222", 2009, 12, {{"PUA_SSKGUNU", 15}, {"PUA_MTH_SIGORTA", 500}});
        // Dates that are no dates count nowhere.
        d.card("33333333333", "1", {{"Per_IseIlkGirisTarihi", "2009-12-xx"}, {"Per_IstenCikisTarihi", "12.2009"}});
        d.month("33333333333", 2009, 12);
        // Entered in the month without a month row; another status.
        d.card("44444444444", "1", {{"Per_IseIlkGirisTarihi", "2009-12-02"}});
        d.card("55555555555", "2", {{"Per_IseIlkGirisTarihi", "2009-12-02"}});
        d.month("55555555555", 2009, 12, {{"PUA_SSKGUNU", 30}, {"PUA_MTH_SIGORTA", 9999}});

        const AyToplamlari t = belgeToplamlari(d.db, kAralik2009, build(d.db, "1", listed).satirlar);
        QCOMPARE((QList<double>{double(t.sigortaliSayisi), t.primGunu, double(t.iseGirenler),
                                double(t.istenAyrilanlar), t.primMatrahi}),
                 totals);
    }

    // Days and base add the rows as printed: a row without identity number
    // adds its days and base but no person; a half day stays a half.
    void documentTotalsAddThePrintedTexts()
    {
        testing::ModelEnv env;
        DocumentDb d(env);
        QList<BelgeSatiri> rows(3);
        rows[0].tcNo = "99999999999"; // no card: counted, never a hire
        rows[0].sgkGunu = 21.5;
        rows[0].primMatrahi = 1000000000.01;
        rows[1].sgkGunu = 10;
        rows[1].primMatrahi = 0.99;
        const AyToplamlari t = belgeToplamlari(d.db, kAralik2009, rows);
        QCOMPARE(t.sigortaliSayisi, 1);
        QCOMPARE(t.primGunu, 31.5);
        QCOMPARE(t.primMatrahi, 1000000001.0);
        QCOMPARE(t.iseGirenler + t.istenAyrilanlar, 0);
    }

    // The month rows of the status that the staff list of the month leaves
    // out, each with the reason its card gives.
    void rowsLeftOut()
    {
        testing::ModelEnv env;
        DocumentDb d(env);
        d.card("11111111111", "1", {{"Per_IstenCikisTarihi", "2009-11-30"}});
        d.month("11111111111", 2009, 12, {{"PUA_PER_SGKNO", "300"}, {"PUA_PER_ADSOYAD", "Ali Er"}});
        d.card("22222222222", "1", {{"Per_IseIlkGirisTarihi", "2010-01-04"}});
        d.month("22222222222", 2009, 12, {{"PUA_PER_SGKNO", "200"}, {"PUA_PER_ADSOYAD", "Can Ak"}});
        d.card("33333333333", "1", {{"Per_IseIlkGirisTarihi", QVariant()}});
        d.month("33333333333", 2009, 12, {{"PUA_PER_SGKNO", "100"}});
        // Left before the month and re-entered in it: listed.
        d.card("44444444444", "1", {{"Per_IstenCikisTarihi", "2009-10-31"}, {"Per_SonGirisTarihi", "2009-12-07"}});
        d.month("44444444444", 2009, 12, {{"PUA_PER_SGKNO", "400"}});
        // Employed, yet missing from the list the screen holds.
        d.card("55555555555", "1");
        d.month("55555555555", 2009, 12, {{"PUA_PER_SGKNO", "500"}});
        // Another status, another month.
        d.card("66666666666", "2", {{"Per_IstenCikisTarihi", "2009-11-30"}});
        d.month("66666666666", 2009, 12, {{"PUA_PER_SGKNO", "600"}});
        d.month("11111111111", 2009, 11, {{"PUA_PER_SGKNO", "300"}});

        QStringList staff;
        for (const payroll::PersonelSatiri &p : payroll::belgePersonelListesi(d.db, kAralik2009))
            staff << p.Per_Tcno;
        QCOMPARE(staff, (QStringList{"44444444444", "55555555555"}));
        staff.removeAll("55555555555");
        QStringList shown;
        for (const ListeDisiSatir &r : listeDisiSatirlar(d.db, kAralik2009, "1",
                                                         [&](const QString &tcno) { return staff.contains(tcno); }))
            shown << r.sgkNo + '|' + r.adSoyad + '|' + r.tcno + '|' + r.neden;
        QCOMPARE(shown, (QStringList{"100||33333333333|işe giriş tarihi girilmemiş",
                                     "200|Can Ak|22222222222|işe giriş tarihi (04.01.2010) ay sonundan sonra",
                                     "300|Ali Er|11111111111|ay başından önce işten ayrılmış (30.11.2009)",
                                     "500||55555555555|ayın personel listesinde yok"}));
    }

    void pageCount_data()
    {
        QTest::addColumn<int>("insured");
        QTest::addColumn<int>("pages");
        for (auto [n, p] : {std::pair{0, 1}, {7, 1}, {8, 2}, {32, 2}, {33, 3}, {40, 3}, {57, 3}, {58, 4}})
            QTest::addRow("%d insured", n) << n << p;
    }
    void pageCount()
    {
        QFETCH(int, insured);
        QFETCH(int, pages);
        QCOMPARE(belgeSayfaSayisi(insured), pages);
    }

    void premiumLines()
    {
        const PrimTablosu normal =
            primTablosu(false, 10000, rates(false, core::Oran::tam(2), core::Oran::tam(1), core::Oran::of(7.5)));
        const auto texts = [](const PrimKalemi &k) { return QStringList{k.matrah, k.oran, k.tutar}; };
        QCOMPARE(texts(normal.kalemler[pKisaVadeli]), (QStringList{"10000,00", "2", "200,00"}));
        QCOMPARE(texts(normal.kalemler[pMalullukYaslilik]), (QStringList{"10000,00", "20", "2000,00"}));
        QCOMPARE(texts(normal.kalemler[pGenelSaglik]), (QStringList{"10000,00", "12,5", "1250,00"}));
        QCOMPARE(texts(normal.kalemler[pDestekPrimi]), (QStringList{"", "", ""}));
        QCOMPARE(texts(normal.kalemler[pIssizlikIsveren]), (QStringList{"10000,00", "2", "200,00"}));
        QCOMPARE(texts(normal.kalemler[pIssizlikIsci]), (QStringList{"10000,00", "1", "100,00"}));
        QCOMPARE(normal.genelToplam, QStringLiteral("3750,00"));

        const PrimTablosu emekli =
            primTablosu(true, 1234.565, rates(true, core::Oran::tam(2), core::Oran::tam(1), core::Oran::of(7.5)));
        QCOMPARE(texts(emekli.kalemler[pKisaVadeli]), (QStringList{"1234,57", "1,5", "18,52"}));
        QCOMPARE(texts(emekli.kalemler[pDestekPrimi]), (QStringList{"1234,57", "30", "370,37"}));
        for (int i : {pMalullukYaslilik, pGenelSaglik, pIssizlikIsveren, pIssizlikIsci})
            QCOMPARE(texts(emekli.kalemler[size_t(i)]), (QStringList{"", "", ""}));
        QCOMPARE(emekli.genelToplam, QStringLiteral("388,89"));

        // A rate prints as typed; a zero base with its leading zero.
        const PrimTablosu tek = primTablosu(false, 0, rates(false, core::Oran::of(1.1f), core::Oran::of(0.7f), {}));
        QCOMPARE(tek.kalemler[pIssizlikIsveren].oran, QStringLiteral("1,1"));
        QCOMPARE(tek.kalemler[pIssizlikIsci].oran, QStringLiteral("0,7"));
        QCOMPARE(tek.kalemler[pKisaVadeli].matrah, QStringLiteral("0,00"));
        QCOMPARE(tek.genelToplam, QStringLiteral("0,00"));

        // A month without unemployment insurance declares none: both lines
        // at 0, whatever the law's rates.
        core::AyinOranlari issizliksiz = core::bugunkuOranlar(core::Oran(), firm());
        issizliksiz.issizlik = false;
        const PrimTablosu hayir =
            primTablosu(false, 500, belgeOranlari(false, issizliksiz, core::Oran::tam(2), core::Oran::tam(1)));
        QCOMPARE(texts(hayir.kalemler[pIssizlikIsveren]), (QStringList{"500,00", "0", "0,00"}));
        QCOMPARE(texts(hayir.kalemler[pIssizlikIsci]), (QStringList{"500,00", "0", "0,00"}));
        QCOMPARE(hayir.genelToplam, QStringLiteral("172,50"));
        // The law's rates a month kept are its own, not those handed in.
        core::AyinOranlari kendi = core::bugunkuOranlar(core::Oran(), firm());
        kendi.isverenIssizlik = core::Oran::tam(3);
        kendi.isciIssizlik = core::Oran::of(1.5);
        const BelgeOranlari b = belgeOranlari(false, kendi, core::Oran::tam(2), core::Oran::tam(1));
        QCOMPARE(b.isverenIssizlik, core::Oran::tam(3));
        QCOMPARE(b.isciIssizlik, core::Oran::of(1.5));

        // Without rates no rate prints and every amount is zero.
        const PrimTablosu oransiz = primTablosu(false, 500, std::nullopt);
        QCOMPARE(texts(oransiz.kalemler[pIssizlikIsveren]), (QStringList{"500,00", "", "0,00"}));
        QCOMPARE(oransiz.genelToplam, QStringLiteral("0,00"));
        const PrimTablosu emeklisiz = primTablosu(true, 500, std::nullopt);
        QCOMPARE(texts(emeklisiz.kalemler[pDestekPrimi]), (QStringList{"500,00", "", "0,00"}));
        QCOMPARE(texts(emeklisiz.kalemler[pGenelSaglik]), (QStringList{"", "", ""}));
    }

    // The retired variant declares the whole support premium: the firm's
    // employer rate and the pensioner's own, one rate, one rounding.
    void supportPremiumDeclaredWhole_data()
    {
        QTest::addColumn<double>("base");
        QTest::addColumn<double>("own");
        QTest::addColumn<QStringList>("shortTerm"); // base, rate, amount
        QTest::addColumn<QStringList>("support");
        QTest::addColumn<QString>("total");
        // The firm screen's values: short-term 2, support premium 22,5.
        QTest::newRow("3.000 at 2 and 22,5 + 7,5")
            << 3000.0 << 7.5 << QStringList{"3000,00", "2", "60,00"} << QStringList{"3000,00", "30", "900,00"}
            << "960,00";
        // 370,365 on the whole rate; the two shares rounded apart would
        // make 277,77 + 92,59 = 370,36.
        QTest::newRow("half kuruş of the whole rate")
            << 1234.55 << 7.5 << QStringList{"1234,55", "2", "24,69"} << QStringList{"1234,55", "30", "370,37"}
            << "395,06";
        QTest::newRow("a rate of two decimals")
            << 2000.0 << 7.25 << QStringList{"2000,00", "2", "40,00"} << QStringList{"2000,00", "29,75", "595,00"}
            << "635,00";
        // A card without a rate: the employer's share alone, as before.
        QTest::newRow("no own rate") << 3000.0 << 0.0 << QStringList{"3000,00", "2", "60,00"}
                                     << QStringList{"3000,00", "22,5", "675,00"} << "735,00";
    }
    void supportPremiumDeclaredWhole()
    {
        QFETCH(double, base);
        QFETCH(double, own);
        QFETCH(QStringList, shortTerm);
        QFETCH(QStringList, support);
        QFETCH(QString, total);
        core::Firma f = firm();
        f.yaslilikSigortasi = core::Oran::of(2);
        const PrimTablosu t = primTablosu(true, base, rates(true, core::Oran::tam(2), core::Oran::tam(1), core::Oran::of(own), f));
        const auto texts = [](const PrimKalemi &k) { return QStringList{k.matrah, k.oran, k.tutar}; };
        QCOMPARE(texts(t.kalemler[pKisaVadeli]), shortTerm);
        QCOMPARE(texts(t.kalemler[pDestekPrimi]), support);
        QCOMPARE(t.genelToplam, total);
    }

    // Each row carries the SGK rate its month was priced at, its card's for
    // a month brought in without one; the pensioners' rows group by it.
    void ratesOfTheRows()
    {
        testing::ModelEnv env;
        DocumentDb d(env);
        const QList<QPair<QString, QVariant>> cards{{"11111111111", 7.5},         {"22222222222", 14},
                                                   {"33333333333", 7.5},         {"44444444444", QVariant()},
                                                   {"55555555555", 0},           {"66666666666", 14}};
        int sgk = 0;
        for (const auto &[tcno, rate] : cards) {
            d.card(tcno, "2", {{"Per_SSKKes", rate}});
            d.month(tcno, 2009, 12, {{"PUA_PER_SGKNO", QString::number(++sgk)}});
        }
        // The sixth was worked out at 7,5 before his card turned to 14.
        d.db.execute("UPDATE PersonelPuantaj SET PUA_ORAN_SGK = 7.5, PUA_ISSIZLIK = 'H' WHERE TCNO = '66666666666'");
        const Build b = build(d.db, "2",
                              {"11111111111", "22222222222", "33333333333", "44444444444", "55555555555", "66666666666"});
        const QList<OranGrubu> gruplar = oranGruplari(true, b.satirlar, core::Oran::tam(2), core::Oran::tam(1));
        QStringList groups;
        for (const OranGrubu &g : gruplar) {
            QStringList who;
            for (const BelgeSatiri &s : g.satirlar)
                who << s.sgkNo;
            groups << QString::number(g.oranlar.emekliSgk.yuzdeBir()) + ":" + who.join(',');
        }
        // A card without a rate deducts none.
        QCOMPARE(groups, (QStringList{"750:1,3,6", "1400:2", "0:4,5"}));
        // Each set written out whole (no firm record here: the firm's rates are 0).
        QCOMPARE(oranGrubuAdlari(gruplar),
                 (QStringList{"Kısa Vade 0,00 %, SSK Kesintisi 7,50 %, Destek Primi (işveren) 0,00 %",
                              "Kısa Vade 0,00 %, SSK Kesintisi 14,00 %, Destek Primi (işveren) 0,00 %",
                              "Kısa Vade 0,00 %, SSK Kesintisi 0,00 %, Destek Primi (işveren) 0,00 %"}));
        QVERIFY(oranGruplari(true, {}, {}, {}).isEmpty());
        // The workers' variant does not look at the pensioner's own rate.
        QCOMPARE(oranGruplari(false, b.satirlar, core::Oran::tam(2), core::Oran::tam(1)).size(), 1);
    }

    // The workers' rows group by every rate of their lines; each group is
    // named by its whole set of rates, as its months keep them.
    void workersRatesNamed()
    {
        const auto row = [](const char *sgkNo, double kisaVade, bool issizlik) {
            BelgeSatiri s;
            s.sgkNo = QString::fromLatin1(sgkNo);
            s.oranlar = core::bugunkuOranlar(core::Oran::tam(14), firm());
            s.oranlar.prim.kisaVade = core::Oran::of(kisaVade);
            s.oranlar.issizlik = issizlik;
            return s;
        };
        const QList<OranGrubu> gruplar = oranGruplari(
            false, {row("1", 2, true), row("2", 3, true), row("3", 2, false), row("4", 2, true)}, core::Oran::tam(2),
            core::Oran::tam(1));
        QCOMPARE(gruplar.size(), 3);
        QCOMPARE(gruplar[0].satirlar.size(), 2);
        const QString uzunVade = QStringLiteral("Malüllük Yaşlılık Ölüm (işv+işç) 20,00 %, Genel Sağlık (işv+işç) 12,50 %");
        QCOMPARE(oranGrubuAdlari(gruplar),
                 (QStringList{"Kısa Vade 2,00 %, " + uzunVade + ", İşsizlik (işveren) 2,00 %, İşsizlik (işçi) 1,00 %",
                              "Kısa Vade 3,00 %, " + uzunVade + ", İşsizlik (işveren) 2,00 %, İşsizlik (işçi) 1,00 %",
                              "Kısa Vade 2,00 %, " + uzunVade + ", İşsizlik (işveren) 0,00 %, İşsizlik (işçi) 0,00 %"}));
    }

    // Amounts whose exact product lies on a half kuruş: the base times the
    // decimal rate, rounded half away from zero, whatever the rate's float.
    void premiumOnHalfKurus_data()
    {
        QTest::addColumn<double>("base");
        QTest::addColumn<float>("rate");
        QTest::addColumn<QString>("amount");
        QTest::newRow("12534,75 x 2") << 12534.75 << 2.0f << "250,70";
        QTest::newRow("29403,75 x 3,60") << 29403.75 << 3.6f << "1058,54";
        QTest::newRow("1075 x 0,66") << 1075.0 << 0.66f << "7,10";
        QTest::newRow("1025 x 0,66") << 1025.0 << 0.66f << "6,77";
        QTest::newRow("12534,76 x 1,65") << 12534.76 << 1.65f << "206,82";
    }
    void premiumOnHalfKurus()
    {
        QFETCH(double, base);
        QFETCH(float, rate);
        QFETCH(QString, amount);
        const PrimTablosu t = primTablosu(false, base, rates(false, core::Oran::of(rate), core::Oran::of(rate), {}));
        QCOMPARE(t.kalemler[pIssizlikIsveren].tutar, amount);
        QCOMPARE(t.kalemler[pIssizlikIsci].tutar, amount);
    }

    void registryBoxes_data()
    {
        QTest::addColumn<QString>("sskNo");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("24 characters") << " 123456789012345678901234 "
                                       << QStringList{"1", "23456", "78", "", "901234567", "890", "12", "34", ""};
        QTest::newRow("short") << "1234567890" << QStringList{"1", "23456", "78", "", "90", "", "", "", ""};
        QTest::newRow("longer") << "1234567890123456789012345"
                                << QStringList{"1", "23456", "78", "", "901234567", "890", "12", "34", ""};
        QTest::newRow("empty") << "" << QStringList{"", "", "", "", "", "", "", "", ""};
        // As the firm screen stores short pieces: each keeps its own boxes.
        QTest::newRow("typed in short pieces")
            << core::SskNoBirlestir({"2", "4110", "01", "1234567", "034", "01", "12"}).sskNo
            << QStringList{"2", "04110", "01", "", "001234567", "034", "01", "12", ""};
    }
    void registryBoxes()
    {
        QFETCH(QString, sskNo);
        QFETCH(QStringList, boxes);
        const std::array<QString, 9> kutu = sicilKutulari(sskNo);
        QCOMPARE(QStringList(kutu.begin(), kutu.end()), boxes);
    }

    // The continuation pages carry a kept front page only when it is this
    // document's (month, status, institution) and holds the totals its rows
    // give now; otherwise the reason. The kept texts are read once into
    // numbers, the base into kuruş.
    void frontPageKept_data()
    {
        QTest::addColumn<QString>("key");   // a key set by hand after the write; none for ""
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("durum");
        QTest::addColumn<qint64>("kurus");  // the base read back
        using D = bildirge::DevirDurumu;
        QTest::newRow("as written") << "" << "" << int(D::Hazir) << qint64(700050);
        QTest::newRow("base with grouping and decimals")
            << bildirge::kIlkMatrah << "7.000,50" << int(D::Hazir) << qint64(700050);
        QTest::newRow("another year") << "YIL" << "2008" << int(D::BaskaBelge) << qint64(0);
        QTest::newRow("another month") << "AY" << "11" << int(D::BaskaBelge) << qint64(0);
        QTest::newRow("month with a leading zero") << "AY" << "012" << int(D::Hazir) << qint64(700050);
        QTest::newRow("the other status") << "STATU" << "2" << int(D::BaskaBelge) << qint64(0);
        QTest::newRow("another institution") << "KURUM" << "2" << int(D::BaskaBelge) << qint64(0);
        QTest::newRow("a person fewer") << bildirge::kIlkKisi << "6" << int(D::Uyusmuyor) << qint64(700050);
        QTest::newRow("half a day more") << bildirge::kIlkGun << "210,5" << int(D::Uyusmuyor) << qint64(700050);
        QTest::newRow("a kuruş less") << bildirge::kIlkMatrah << "7000,49" << int(D::Uyusmuyor) << qint64(700049);
        QTest::newRow("an older front page's base")
            << bildirge::kIlkMatrah << "7000" << int(D::Uyusmuyor) << qint64(700000);
        QTest::newRow("another page count") << "T" << "3" << int(D::Uyusmuyor) << qint64(700050);
        QTest::newRow("a person more in the document") << "BELGEKISI" << "11" << int(D::Uyusmuyor) << qint64(700050);
        QTest::newRow("a kuruş more in the document")
            << "BELGEMATRAH" << "10000,51" << int(D::Uyusmuyor) << qint64(700050);
        QTest::newRow("a day less in the document") << "BELGEGUN" << "299,5" << int(D::Uyusmuyor) << qint64(700050);
        QTest::newRow("other rows, same totals") << "SATIRLAR" << "0f" << int(D::Uyusmuyor) << qint64(700050);
        QTest::newRow("no record of the rows") << "SATIRLAR" << "" << int(D::Okunamadi) << qint64(0);
        QTest::newRow("document base no number") << "BELGEMATRAH" << "on bin" << int(D::Okunamadi) << qint64(0);
        QTest::newRow("base no number") << bildirge::kIlkMatrah << "7000,50 TL" << int(D::Okunamadi) << qint64(0);
        QTest::newRow("persons not whole") << bildirge::kIlkKisi << "7,5" << int(D::Okunamadi) << qint64(0);
        QTest::newRow("no page count") << "T" << "" << int(D::Okunamadi) << qint64(0);
        QTest::newRow("month no number") << "AY" << "Aralık" << int(D::Okunamadi) << qint64(0);
    }
    void frontPageKept()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(int, durum);
        QFETCH(qint64, kurus);
        testing::ModelEnv env;
        DocumentDb d(env);
        const bildirge::IlkSayfaKaydi kayit{{2009, 12, "1", 1}, {7, 210, 700050, 2}, {10, 300, 1000050, "5e"}};
        QCOMPARE(int(bildirge::devamSayfalariDevri(kayit).durum), int(bildirge::DevirDurumu::IlkSayfaYok));
        bildirge::ilkSayfaKaydet(kayit);
        QCOMPARE(bildirge::oku(bildirge::kIlkMatrah), QStringLiteral("7000,5"));
        QCOMPARE(bildirge::oku("BELGEMATRAH"), QStringLiteral("10000,5"));
        if (!key.isEmpty())
            core::IniOkuYaz("YAZ", core::KurumIniPath(), "BILDIRGE", key, value);
        const bildirge::Devir devir = bildirge::devamSayfalariDevri(kayit);
        QCOMPARE(int(devir.durum), durum);
        QCOMPARE(devir.kayitli.toplam.matrahKurus, kurus);
        if (devir.durum == bildirge::DevirDurumu::Hazir)
            QCOMPARE(devir.kayitli, kayit);
        if (devir.durum == bildirge::DevirDurumu::BaskaBelge)
            QVERIFY(!(devir.kayitli.belge == kayit.belge));
    }

    // The record of the whole document: persons, days and base of every
    // row, and a digest that any change of a printed text of any row
    // changes, the totals kept or not.
    void documentRecord_data()
    {
        QTest::addColumn<int>("row");      // the row changed, 0-based
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("sameTotals");
        QTest::newRow("nothing") << 8 << "" << true;
        QTest::newRow("base of a continuation row") << 8 << "base" << false;
        QTest::newRow("base of a front row") << 0 << "base" << false;
        QTest::newRow("days of the last row") << 9 << "days" << false;
        QTest::newRow("bases exchanged") << 8 << "swap" << true;
        QTest::newRow("another person, same figures") << 9 << "tcno" << true;
        QTest::newRow("exit date") << 8 << "exit" << true;
        QTest::newRow("name") << 8 << "name" << true;
        QTest::newRow("a row added") << 10 << "add" << false;
        QTest::newRow("a row removed") << 9 << "remove" << false;
    }
    void documentRecord()
    {
        QFETCH(int, row);
        QFETCH(QString, change);
        QFETCH(bool, sameTotals);
        QList<BelgeSatiri> satirlar(10);
        for (int i = 0; i < satirlar.size(); ++i) {
            satirlar[i].sgkNo = QStringLiteral("N%1").arg(i);
            satirlar[i].tcNo = QStringLiteral("1000000000%1").arg(i);
            satirlar[i].ad = QStringLiteral("Ad");
            satirlar[i].sgkGunu = 30;
            satirlar[i].primMatrahi = 1000 + i;
        }
        const bildirge::BelgeToplami once = bildirge::belgeToplami(satirlar);
        QCOMPARE(once.kisi, 10);
        QCOMPARE(once.gun, 300.0);
        QCOMPARE(once.matrahKurus, qint64(1004500));
        QCOMPARE(once.satirlar.size(), 64);

        QList<BelgeSatiri> sonra = satirlar;
        if (change == "base")
            sonra[row].primMatrahi += 0.01;
        else if (change == "days")
            sonra[row].sgkGunu = 29.5;
        else if (change == "swap")
            std::swap(sonra[row].primMatrahi, sonra[row + 1].primMatrahi);
        else if (change == "tcno")
            sonra[row].tcNo = QStringLiteral("19999999999");
        else if (change == "exit")
            sonra[row].cikis = QDate(2009, 12, 15);
        else if (change == "name")
            sonra[row].ad = QStringLiteral("Ada");
        else if (change == "add")
            sonra.append(satirlar[0]);
        else if (change == "remove")
            sonra.removeAt(row);
        const bildirge::BelgeToplami simdi = bildirge::belgeToplami(sonra);
        QCOMPARE(bildirge::belgeToplamiAyni(once, simdi), sameTotals);
        QCOMPARE(simdi.satirlar == once.satirlar, change.isEmpty());
    }

    // "Diğer Sayfalar" over the rows now and the front page kept: a front
    // page kept for this document that is not these rows refuses, however
    // few the rows are (8 printed, the 8th person's month deleted: 7 now);
    // "nothing to continue" only where the kept page is these rows or none
    // is kept for this document.
    void continuationOverTheKeptFrontPage_data()
    {
        QTest::addColumn<int>("kept");      // rows of the front page kept; 0 none
        QTest::addColumn<QString>("other"); // the kept page's document, when another
        QTest::addColumn<int>("now");       // rows now
        QTest::addColumn<bool>("changed");  // a front row recalculated since
        QTest::addColumn<int>("durum");
        QTest::addColumn<int>("karar");
        using D = bildirge::DevirDurumu;
        using K = bildirge::DevamKarari;
        QTest::newRow("8 kept, 7 now") << 8 << "" << 7 << false << int(D::Uyusmuyor) << int(K::Reddet);
        QTest::newRow("8 kept, 1 now") << 8 << "" << 1 << false << int(D::Uyusmuyor) << int(K::Reddet);
        QTest::newRow("7 kept, 7 now") << 7 << "" << 7 << false << int(D::Hazir) << int(K::SayfaYok);
        QTest::newRow("7 kept, one recalculated") << 7 << "" << 7 << true << int(D::Uyusmuyor) << int(K::Reddet);
        QTest::newRow("6 kept, 7 now") << 6 << "" << 7 << false << int(D::Uyusmuyor) << int(K::Reddet);
        QTest::newRow("8 kept, 8 now") << 8 << "" << 8 << false << int(D::Hazir) << int(K::Bas);
        QTest::newRow("8 kept, 9 now") << 8 << "" << 9 << false << int(D::Uyusmuyor) << int(K::Reddet);
        QTest::newRow("none kept, 7 now") << 0 << "" << 7 << false << int(D::IlkSayfaYok) << int(K::SayfaYok);
        QTest::newRow("none kept, 8 now") << 0 << "" << 8 << false << int(D::IlkSayfaYok) << int(K::Reddet);
        QTest::newRow("November's kept, 7 now") << 8 << "AY" << 7 << false << int(D::BaskaBelge) << int(K::SayfaYok);
        QTest::newRow("November's kept, 8 now") << 8 << "AY" << 8 << false << int(D::BaskaBelge) << int(K::Reddet);
        QTest::newRow("another institution's kept, 7 now")
            << 8 << "KURUM" << 7 << false << int(D::BaskaBelge) << int(K::SayfaYok);
        QTest::newRow("kept without its rows, 7 now") << 7 << "SATIRLAR" << 7 << false << int(D::Okunamadi)
                                                      << int(K::Reddet);
    }
    void continuationOverTheKeptFrontPage()
    {
        QFETCH(int, kept);
        QFETCH(QString, other);
        QFETCH(int, now);
        QFETCH(bool, changed);
        QFETCH(int, durum);
        QFETCH(int, karar);
        testing::ModelEnv env;
        DocumentDb d(env);
        // Seven of 1.400,00 and the 8th of 1.800,00: 11.600,00 over eight.
        QList<BelgeSatiri> satirlar(qMax(kept, now));
        for (int i = 0; i < satirlar.size(); ++i) {
            satirlar[i].sgkNo = QStringLiteral("N%1").arg(i + 1);
            satirlar[i].tcNo = QStringLiteral("1000000000%1").arg(i + 1);
            satirlar[i].sgkGunu = 30;
            satirlar[i].primMatrahi = i == 7 ? 1800 : 1400;
        }
        const bildirge::IlkSayfa belge{2009, 12, "1", 1};
        if (kept > 0) {
            bildirge::ilkSayfaKaydet(bildirge::ilkSayfaKaydi(belge, satirlar.mid(0, kept)));
            if (other == "AY")
                core::IniOkuYaz("YAZ", core::KurumIniPath(), "BILDIRGE", "AY", "11");
            else if (other == "KURUM")
                core::IniOkuYaz("YAZ", core::KurumIniPath(), "BILDIRGE", "KURUM", "2");
            else if (other == "SATIRLAR")
                core::IniOkuYaz("YAZ", core::KurumIniPath(), "BILDIRGE", "SATIRLAR", "");
        }
        QList<BelgeSatiri> simdi = satirlar.mid(0, now);
        if (changed)
            simdi[3].primMatrahi += 100;
        const bildirge::IlkSayfaKaydi beklenen = bildirge::ilkSayfaKaydi(belge, simdi);
        const bildirge::Devir devir = bildirge::devamSayfalariDevri(beklenen);
        QCOMPARE(int(devir.durum), durum);
        QCOMPARE(int(bildirge::devamKarari(devir, beklenen)), karar);
        if (kept == 8 && other.isEmpty())
            QCOMPARE(devir.kayitli.tum, bildirge::belgeToplami(satirlar.mid(0, 8)));
    }

    // The front page's totals add its seven rows as the page prints them;
    // the page count follows all rows.
    void frontPageTotals()
    {
        QList<BelgeSatiri> satirlar(9);
        const QList<double> gun{12.5, 30, 0, 1, 2, 3, 4, 5, 6};
        const QList<double> matrah{1000.005, 2000.004, -0.5, 0, 0.01, 1234567.89, 1, 99, 100};
        for (int i = 0; i < 9; ++i) {
            satirlar[i].tcNo = i == 2 ? QStringLiteral(" ") : QStringLiteral("1000000000%1").arg(i);
            satirlar[i].sgkGunu = gun[i];
            satirlar[i].primMatrahi = matrah[i];
        }
        const bildirge::IlkSayfaToplami t = bildirge::ilkSayfaToplami(satirlar);
        QCOMPARE(t.kisi, 6);
        QCOMPARE(t.gun, 52.5);
        // 1000,01 + 2000,00 - 0,50 + 0 + 0,01 + 1234567,89 + 1,00
        QCOMPARE(t.matrahKurus, qint64(123756841));
        QCOMPARE(t.sayfaSayisi, 2);
        QCOMPARE(bildirge::ilkSayfaToplami({}), bildirge::IlkSayfaToplami({0, 0, 0, 1}));
    }
};

PERSONEL_TEST(TestPrimRows);
#include "tst_prim_rows.moc"

#include "institution.h"
#include "month_card_cases.h"
#include "modelenv.h"
#include "testregistry.h"

#include "core/model/database.h"
#include "core/model/firma.h"
#include "core/model/startup_values.h"
#include "payroll/engine/calc_state.h"
#include "payroll/model/month_calc.h"
#include "payroll/model/month_row.h"
#include "payroll/model/month_save.h"
#include "payroll_documents/model/basili_bordro.h"
#include "sgk_documents/model/prim_rows.h"
#include "transfer/model/tovra_export.h"

#include <QTest>
#include <cmath>

namespace {

const QString kTc = QStringLiteral("11111111111");

// Institution 1: the firm's rates 2 + 11 + 7,5, a pensioner's 2 + 22,5, its
// unemployment switch on; the 2016 law set (employer unemployment 2 %); given
// a status, one card of it, gross-paid monthly 3.000, and its July worked out
// and stored with the card's status as it stands.
struct MonthFixture {
    // The institution, its firm and the law set, without a card or a month.
    explicit MonthFixture(const testing::ModelEnv &env)
    {
        fixtures::yeniKurum(env);
        core::data().AktifKurumNo = 1;
        db = core::openDatabase(core::dbPersonel, 1);
        db.execute("UPDATE Firma SET isKazaMeslekHastalikSigortasi = 2, analikSigortasi = 11, hastalikSigortasi = 7.5, "
                   "yaslilikSigortasi = 2, sosyalGuvenlikDestekPrimi = 22.5, issizlikSigortasi = 'E', vergi = 'E', "
                   "damgaPulu = 'E'");
        firma = core::FirmaOku(db);
        core::Database sabit = core::openDatabase(core::dbSabit);
        sabit.execute("INSERT INTO KanunParametreleri (GecerlilikTarihi, sskTavan, asgariUcret, isverenIssizlikSigorta, "
                      "isciIssizlikSigorta, damgaVergisi, gunlukCalismaSaati) "
                      "VALUES ('2016-01-01', 100000, 1647, 2, 1, 7.59, 8)");
        sabit.execute("INSERT INTO VergiMatrahlari VALUES ('2016-01-01', 12600, 15), ('2016-01-01', 999999999, 20)");
    }
    MonthFixture(const testing::ModelEnv &env, const QVariant &statu) : MonthFixture(env)
    {
        db.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_Ad, Per_Soyad, Per_SSKStatu, Per_HesaplamaTipi, Per_Ucret, "
                   "Per_UcretTipi, Per_SSKKes, Per_IseIlkGirisTarihi) "
                   "VALUES (?, 'ALİ', 'KAYA', ?, 'B', 3000, '1', 14, '2010-01-01')",
                   {kTc, statu});
        db.execute("INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_PER_ADSOYAD, PUA_PER_SGKNO, PUA_NORMALGUN, "
                   "PUA_HAFTATATILI, PUA_SSKGUNU) VALUES (?, 2016, 7, 'ALİ KAYA', '1234567', 26, 4, 30)",
                   {kTc});
        const std::optional<payroll::PuantajSatiri> stored = payroll::ayOku(db, {kTc, 2016, 7});
        const std::optional<payroll::PuantajSatiri> worked = payroll::kayitliAyinHesabi(payroll::CalcState(), db, *stored);
        if (!worked)
            qFatal("July does not calculate");
        payroll::ayYaz(db, *worked);
    }
    ~MonthFixture()
    {
        db.close();
        core::resetDataValues();
        core::resetStartupValues();
    }

    void turnCard(const QVariant &statu) { db.execute("UPDATE PersonelBilgi SET Per_SSKStatu = ?", {statu}); }
    QVariant stored() { return db.scalar("SELECT PUA_SSKSTATU FROM PersonelPuantaj"); }

    // July's employer shares in kuruş on the landscape payroll and in the
    // ledger: premium, unemployment.
    QPair<qint64, qint64> payroll(const QString &tc = kTc)
    {
        payroll_documents::BordroTablosu t;
        payroll_documents::aylikBordroHazirla(db, {{tc}}, 2016, 7, t);
        const payroll_documents::BasiliIsverenPaylari p = payroll_documents::basiliIsverenPaylari(
            t, payroll_documents::basiliBordro(t, false), payroll_documents::isverenOranlari(firma, 2));
        return {p.satirlar.value(0).prim, p.satirlar.value(0).issizlik};
    }
    // The status July's row shows on the landscape payroll.
    QString payrollStatus(const QString &tc)
    {
        payroll_documents::BordroTablosu t;
        payroll_documents::aylikBordroHazirla(db, {{tc}}, 2016, 7, t);
        return t.satirlar.value(0).hucre[payroll_documents::kolSskStatu].toString();
    }
    QPair<qint64, qint64> ledger(const QString &tc = kTc)
    {
        const auto people = transfer::tovraSatirlari(db, {2016, 7, {tc}, false, true, true, firma, core::Oran::tam(2)});
        if (people.size() != 1 || people[0].satirlar.size() != 2)
            return {-1, -1};
        return {std::llround(people[0].satirlar[0].tutar * 100), std::llround(people[0].satirlar[1].tutar * 100)};
    }
    // The premium documents that list July: "1" normal, "2" pensioner.
    QStringList documents(const QString &tc = kTc)
    {
        QStringList l;
        for (const QString statu : {"1", "2"}) {
            int rows = 0;
            sgk_documents::primListesiHazirla(
                db, {2016, 7}, statu, [&tc](const QString &t) { return t.trimmed() == tc; },
                [&](const sgk_documents::BelgeSatiri &, int, int) { ++rows; });
            if (rows)
                l << statu;
        }
        return l;
    }

    core::Database db;
    std::optional<core::Firma> firma;
};

// A worker's 3.000: 615,00 and 60,00; a pensioner's: 735,00 and none.
const QPair<qint64, qint64> kIsci{61500, 6000};
const QPair<qint64, qint64> kEmekli{73500, 0};

} // namespace

// A month is priced and declared with the SGK status it was worked out
// with, whatever the card says when its papers are printed again.
class TestMonthStatus : public QObject {
    Q_OBJECT
private slots:
    void papersPrintedAgainAfterTheCardTurns_data()
    {
        QTest::addColumn<QString>("worked");
        QTest::addColumn<QString>("turned");
        QTest::newRow("worker, now a pensioner") << "1" << "2";
        QTest::newRow("pensioner, now a worker") << "2" << "1";
        QTest::newRow("worker, card emptied") << "1" << "";
    }
    void papersPrintedAgainAfterTheCardTurns()
    {
        QFETCH(QString, worked);
        QFETCH(QString, turned);
        testing::ModelEnv env;
        MonthFixture f(env, worked);
        QCOMPARE(f.stored().toString(), worked);
        const QPair<qint64, qint64> shares = worked == "2" ? kEmekli : kIsci;
        f.turnCard(turned);
        QCOMPARE(f.payroll(), shares);
        QCOMPARE(f.ledger(), shares);
        QCOMPARE(f.documents(), QStringList{worked});
    }

    // Every reader tells a pensioner by one test: a status text the card
    // shows as "EMEKLİ" is a pensioner to the calculation, the payroll, the
    // ledger and the premium documents; the month stores the status as the
    // program writes it. A month brought in without a status (an import)
    // reads its card's the same way.
    void oneTestOfPensioner_data()
    {
        QTest::addColumn<QVariant>("card");
        QTest::addColumn<QString>("stored");
        for (const char *text : {"2", " 2", "2 ", "02", "2,0", "2,00", "+2"})
            QTest::newRow(qPrintable(QStringLiteral("pensioner \"%1\"").arg(QLatin1String(text))))
                << QVariant(QString::fromLatin1(text)) << "2";
        QTest::newRow("worker") << QVariant("1") << "1";
        QTest::newRow("worker \"01\"") << QVariant("01") << "1";
        // No status: priced as a worker, on neither document.
        QTest::newRow("empty") << QVariant("") << "0";
        QTest::newRow("null") << QVariant(QMetaType(QMetaType::QString)) << "0";
        QTest::newRow("no number") << QVariant("x2") << "0";
    }
    void oneTestOfPensioner()
    {
        QFETCH(QVariant, card);
        QFETCH(QString, stored);
        testing::ModelEnv env;
        MonthFixture f(env, card);
        const bool emekli = stored == "2";
        const std::optional<payroll::AyKarti> kart = payroll::kartiOku(f.db, kTc);
        QVERIFY(kart);
        QCOMPARE(kart->emekli, emekli);
        QCOMPARE(f.stored().toString(), stored);
        const std::optional<payroll::PuantajSatiri> ay = payroll::ayOku(f.db, {kTc, 2016, 7});
        QCOMPARE(ay->sonuc.PuaIssizlikIsci, emekli ? 0.0 : 30.0);
        const QPair<qint64, qint64> shares = emekli ? kEmekli : kIsci;
        const QStringList documents = stored == "0" ? QStringList() : QStringList{stored};
        for (const bool imported : {false, true}) {
            if (imported)
                f.db.execute("UPDATE PersonelPuantaj SET PUA_SSKSTATU = NULL");
            QCOMPARE(f.payroll(), shares);
            QCOMPARE(f.ledger(), shares);
            QCOMPARE(f.documents(), documents);
        }
    }

    // A month stored without a status (an import) is read with its card's,
    // found alike by the payroll, the ledger and the premium documents in
    // every odd case; a status stored with the month wins.
    void papersFindTheMonthsCard_data() { testing::monthCardRows(true); }
    void papersFindTheMonthsCard()
    {
        QFETCH(QStringList, cardNumbers);
        QFETCH(QVariantList, cardStatuses);
        QFETCH(QString, monthNumber);
        QFETCH(QVariant, monthStatus);
        QFETCH(QString, status);
        testing::ModelEnv env;
        MonthFixture f(env);
        testing::insertMonthCards(f.db, cardNumbers, cardStatuses, monthNumber, monthStatus);
        const QString tc = testing::kMonthCardTc;
        const QPair<qint64, qint64> shares = status == "2" ? kEmekli : kIsci;
        // The monthly payroll looks a month up by the number as the card
        // list gives it.
        if (monthNumber == tc) {
            QCOMPARE(f.payrollStatus(tc), status);
            QCOMPARE(f.payroll(tc), shares);
        }
        QCOMPARE(f.ledger(tc), shares);
        QCOMPARE(f.documents(tc), status == "0" ? QStringList() : QStringList{status});
    }
};

PERSONEL_TEST(TestMonthStatus);
#include "tst_month_status.moc"

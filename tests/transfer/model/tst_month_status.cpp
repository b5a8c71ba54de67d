#include "institution.h"
#include "institution_db.h"
#include "month_card_cases.h"
#include "modelenv.h"
#include "testregistry.h"

#include "core/model/database.h"
#include "core/model/firma.h"
#include "core/model/startup_values.h"
#include "payroll/engine/calc_state.h"
#include "payroll/model/carry_forward.h"
#include "payroll/model/law_params.h"
#include "payroll/model/month_calc.h"
#include "payroll/model/month_row.h"
#include "payroll/model/month_save.h"
#include "payroll_documents/model/basili_bordro.h"
#include "platform/db/database.h"
#include "sgk_documents/model/prim_rows.h"
#include "transfer/model/tovra_export.h"

#include <QTest>
#include <cmath>

namespace {

const QString kTc = QStringLiteral("11111111111");

// Institution 1: the firm's rates 2 + 11 + 7,5 (the worker's 9 and 5), a
// pensioner's 2 + 22,5, its unemployment switch as given; the 2016 law set
// (employer unemployment 2 %, the worker's 1 %); given a status, one card,
// gross-paid monthly 3.000 at the SGK rate given, and its July worked out
// and stored with the card and the firm as they stand.
struct MonthFixture {
    // The institution, its firm and the law set, without a card or a month.
    explicit MonthFixture(const testing::ModelEnv &env) { kur(env, QStringLiteral("E")); }
    MonthFixture(const testing::ModelEnv &env, const QVariant &statu, double sgkOrani = 14,
                 const QString &issizlik = QStringLiteral("E"))
    {
        kur(env, issizlik);
        db.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_Ad, Per_Soyad, Per_SSKStatu, Per_HesaplamaTipi, Per_Ucret, "
                   "Per_UcretTipi, Per_SSKKes, Per_IseIlkGirisTarihi) "
                   "VALUES (?, 'ALİ', 'KAYA', ?, 'B', 3000, '1', ?, '2010-01-01')",
                   {kTc, statu, sgkOrani});
        calculate(7);
    }
    ~MonthFixture()
    {
        db.close();
        core::resetDataValues();
        core::resetStartupValues();
    }

    // The institution with the firm's unemployment switch given, and the law set.
    void kur(const testing::ModelEnv &env, const QString &issizlik)
    {
        fixtures::yeniKurum(env);
        core::data().AktifKurumNo = 1;
        db = core::openDatabase(core::dbPersonel, 1);
        db.execute("UPDATE Firma SET isKazaMeslekHastalikSigortasi = 2, analikSigortasi = 11, hastalikSigortasi = 7.5, "
                   "analikSigortasi_isci = 9, hastalikSigortasi_isci = 5, yaslilikSigortasi = 2, "
                   "sosyalGuvenlikDestekPrimi = 22.5, issizlikSigortasi = ?, vergi = 'E', damgaPulu = 'E'",
                   {issizlik});
        core::Database sabit = core::openDatabase(core::dbSabit);
        sabit.execute("INSERT INTO KanunParametreleri (GecerlilikTarihi, sskTavan, asgariUcret, isverenIssizlikSigorta, "
                      "isciIssizlikSigorta, damgaVergisi, gunlukCalismaSaati) "
                      "VALUES ('2016-01-01', 100000, 1647, 2, 1, 7.59, 8)");
        sabit.execute("INSERT INTO VergiMatrahlari VALUES ('2016-01-01', 12600, 15), ('2016-01-01', 999999999, 20)");
    }

    // The month's days entered, then worked out and stored as the save
    // stores it, with the card and the firm as they are now.
    void calculate(int ay)
    {
        db.execute("INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_PER_ADSOYAD, PUA_PER_SGKNO, PUA_NORMALGUN, "
                   "PUA_HAFTATATILI, PUA_SSKGUNU) VALUES (?, 2016, ?, 'ALİ KAYA', '1234567', 26, 4, 30)",
                   {kTc, ay});
        const std::optional<payroll::PuantajSatiri> stored = payroll::ayOku(db, {kTc, 2016, ay});
        const std::optional<payroll::PuantajSatiri> worked = payroll::kayitliAyinHesabi(payroll::CalcState(), db, *stored);
        if (!worked)
            qFatal("the month does not calculate");
        payroll::ayYaz(db, *worked);
    }

    // July carried into August as the timesheet's carry does it, with the
    // card, the firm and the law as they are now.
    void carry()
    {
        payroll::CalcState st;
        payroll::dayanaklariUygula(st, payroll::dayanaklariOku(db, {kTc, 2016, 8}));
        if (payroll::PuantajAKTAR(st, db, kTc, 2016, 7) != payroll::AktarimSonucu::Aktarildi)
            qFatal("July is not carried");
    }

    void turnCard(const QVariant &statu) { db.execute("UPDATE PersonelBilgi SET Per_SSKStatu = ?", {statu}); }
    QVariant stored() { return db.scalar("SELECT PUA_SSKSTATU FROM PersonelPuantaj WHERE PUA_AY = 7"); }

    // The month's employer shares in kuruş on the landscape payroll and in
    // the ledger: premium, unemployment.
    QPair<qint64, qint64> payroll(int ay = 7, const QString &tc = kTc)
    {
        payroll_documents::BordroTablosu t;
        payroll_documents::aylikBordroHazirla(db, {{tc}}, 2016, ay, t);
        const payroll_documents::BasiliIsverenPaylari p = payroll_documents::basiliIsverenPaylari(
            t, payroll_documents::basiliBordro(t, false), core::Oran::tam(2));
        return {p.satirlar.value(0).prim, p.satirlar.value(0).issizlik};
    }
    // The status July's row shows on the landscape payroll.
    QString payrollStatus(const QString &tc)
    {
        payroll_documents::BordroTablosu t;
        payroll_documents::aylikBordroHazirla(db, {{tc}}, 2016, 7, t);
        return t.satirlar.value(0).hucre[payroll_documents::kolSskStatu].toString();
    }
    QPair<qint64, qint64> ledger(int ay = 7, const QString &tc = kTc)
    {
        const auto people = transfer::tovraSatirlari(
            db, {2016, ay, {tc}, false, true, true, core::FirmaOku(db), core::Oran::tam(2)});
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
    // The premium lines of the month's document of its status as the front
    // page declares them ("base rate amount", then the total), at the law
    // set in force at the month's end for a month that kept none.
    QStringList premiums(int ay = 7)
    {
        for (const bool emekli : {false, true}) {
            QList<sgk_documents::BelgeSatiri> rows;
            sgk_documents::primListesiHazirla(
                db, {2016, ay}, emekli ? "2" : "1", [](const QString &) { return true; },
                [&](const sgk_documents::BelgeSatiri &row, int, int) { rows << row; });
            if (rows.isEmpty())
                continue;
            const std::optional<payroll::CalcState> kanun = payroll::ayinKanunu({2016, ay});
            const QList<sgk_documents::OranGrubu> groups = sgk_documents::oranGruplari(
                emekli, rows, kanun->KanunIsverenIssizlikOrani, kanun->KanunIsciIssizlikOrani);
            if (groups.size() != 1)
                return {"refused: " + sgk_documents::oranGrubuAdlari(groups).join("; ")};
            const sgk_documents::AyToplamlari total = sgk_documents::belgeToplamlari(db, {2016, ay}, rows);
            const sgk_documents::PrimTablosu t = sgk_documents::primTablosu(emekli, total.primMatrahi,
                                                                            groups.first().oranlar);
            QStringList l;
            for (const sgk_documents::PrimKalemi &k : t.kalemler)
                if (!k.matrah.isEmpty())
                    l << k.matrah + ' ' + k.oran + ' ' + k.tutar;
            return l << t.genelToplam;
        }
        return {};
    }

    core::Database db;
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
            QCOMPARE(f.payroll(7, tc), shares);
        }
        QCOMPARE(f.ledger(7, tc), shares);
        QCOMPARE(f.documents(tc), status == "0" ? QStringList() : QStringList{status});
    }

    // A month keeps the rates it was priced at: printed again after the
    // card's status and SGK rate and the firm's rates and unemployment
    // switch have changed, its payroll, ledger and premium document read as
    // they did; the month worked out after the change takes the new ones.
    void papersKeepTheRatesOfTheirMonth_data()
    {
        QTest::addColumn<QString>("worked"); // the card's status and SGK rate when July was worked out
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("turned"); // and after
        QTest::addColumn<double>("newRate");
        QTest::addColumn<QString>("july");       // employer's premium/unemployment in kuruş
        QTest::addColumn<QStringList>("julyDocument");
        QTest::addColumn<QString>("august");
        QTest::addColumn<QStringList>("augustDocument");
        QTest::addColumn<bool>("carried"); // August carried from July rather than saved
        const QStringList worker{"3000,00 2 60,00", "3000,00 20 600,00", "3000,00 12,5 375,00", "3000,00 2 60,00",
                                 "3000,00 1 30,00", "1125,00"};
        const QStringList pensioner{"3000,00 3 90,00", "3000,00 31,5 945,00", "1035,00"};
        QTest::newRow("worker, then a pensioner")
            << "1" << 14.0 << "2" << 7.5 << "61500/6000" << worker << "81000/0" << pensioner << false;
        QTest::newRow("worker, then a pensioner, August carried")
            << "1" << 14.0 << "2" << 7.5 << "61500/6000" << worker << "81000/0" << pensioner << true;
        QTest::newRow("pensioner, then a worker")
            << "2" << 7.5 << "1" << 14.0 << "73500/0"
            << QStringList{"3000,00 2 60,00", "3000,00 30 900,00", "960,00"} << "70500/0"
            << QStringList{"3000,00 3 90,00", "3000,00 21 630,00", "3000,00 13,5 405,00", "3000,00 0 0,00",
                           "3000,00 0 0,00", "1125,00"}
            << false;
    }
    void papersKeepTheRatesOfTheirMonth()
    {
        QFETCH(QString, worked);
        QFETCH(double, rate);
        QFETCH(QString, turned);
        QFETCH(double, newRate);
        QFETCH(QString, july);
        QFETCH(QStringList, julyDocument);
        QFETCH(QString, august);
        QFETCH(QStringList, augustDocument);
        QFETCH(bool, carried);
        testing::ModelEnv env;
        MonthFixture f(env, worked, rate);
        const auto shares = [](const QPair<qint64, qint64> &p) { return QStringLiteral("%1/%2").arg(p.first).arg(p.second); };
        QCOMPARE(shares(f.payroll()), july);
        QCOMPARE(shares(f.ledger()), july);
        QCOMPARE(f.premiums(), julyDocument);

        f.db.execute("UPDATE Firma SET isKazaMeslekHastalikSigortasi = 3, analikSigortasi = 12, hastalikSigortasi = 8.5, "
                     "yaslilikSigortasi = 3, sosyalGuvenlikDestekPrimi = 24, issizlikSigortasi = 'H'");
        f.db.execute("UPDATE PersonelBilgi SET Per_SSKStatu = ?, Per_SSKKes = ?", {turned, newRate});
        QCOMPARE(shares(f.payroll()), july);
        QCOMPARE(shares(f.ledger()), july);
        QCOMPARE(f.premiums(), julyDocument);
        QCOMPARE(f.documents(), QStringList{worked});

        if (carried)
            f.carry();
        else
            f.calculate(8);
        QCOMPARE(shares(f.payroll(8)), august);
        QCOMPARE(shares(f.ledger(8)), august);
        QCOMPARE(f.premiums(8), augustDocument);
        // July still as it was.
        QCOMPARE(f.premiums(), julyDocument);
    }

    // A month stored by the version before the rates were kept, whose card,
    // firm or law changed before this version opened the file: it takes its
    // rates from what it stored, and its payroll, ledger and premium
    // document read as they did when it was stored.
    void monthKeptBeforeItsRatesReadsAsItWasPrinted_data()
    {
        QTest::addColumn<QString>("worked"); // the card's status and SGK rate when July was worked out
        QTest::addColumn<double>("rate");
        QTest::addColumn<QStringList>("changes"); // "firm", "card", "law", before the upgrade
        QTest::addColumn<QStringList>("document");
        const QStringList worker{"3000,00 2 60,00",  "3000,00 20 600,00", "3000,00 12,5 375,00",
                                 "3000,00 2 60,00",  "3000,00 1 30,00",   "1125,00"};
        const QStringList pensioner{"3000,00 2 60,00", "3000,00 30 900,00", "960,00"};
        QTest::newRow("unemployment, the firm's switch HAYIR since") << "1" << 14.0 << QStringList{"firm"} << worker;
        QTest::newRow("the law's unemployment rates changed since") << "1" << 14.0 << QStringList{"law"} << worker;
        QTest::newRow("a pensioner, the card a worker's since") << "2" << 7.5 << QStringList{"card"} << pensioner;
        QTest::newRow("everything changed since") << "1" << 14.0 << QStringList{"firm", "card", "law"} << worker;
    }
    void monthKeptBeforeItsRatesReadsAsItWasPrinted()
    {
        QFETCH(QString, worked);
        QFETCH(double, rate);
        QFETCH(QStringList, changes);
        QFETCH(QStringList, document);
        testing::ModelEnv env;
        MonthFixture f(env, worked, rate);
        const QPair<qint64, qint64> payroll = f.payroll(), ledger = f.ledger();
        QCOMPARE(payroll, worked == "2" ? kEmekli : kIsci);
        QCOMPARE(ledger, payroll);
        QCOMPARE(f.premiums(), document);

        f.db.close();
        testing::makeEarlierVersion(1, 3, true);
        {
            platform::db::Database file(core::personelDbPath(1));
            if (changes.contains("firm"))
                file.execute("UPDATE Firma SET issizlikSigortasi = 'H'");
            if (changes.contains("card"))
                file.execute("UPDATE PersonelBilgi SET Per_SSKStatu = ?, Per_SSKKes = ?",
                             worked == "2" ? QVariantList{"1", 14} : QVariantList{"2", 7.5});
        }
        if (changes.contains("law"))
            core::openDatabase(core::dbSabit)
                .execute("UPDATE KanunParametreleri SET isverenIssizlikSigorta = 3, isciIssizlikSigorta = 1.5");
        f.db = core::openDatabase(core::dbPersonel, 1);
        QVERIFY(f.db.columnNames("PersonelPuantaj").contains("PUA_ORAN_SGK"));
        QCOMPARE(f.payroll(), payroll);
        QCOMPARE(f.ledger(), ledger);
        QCOMPARE(f.premiums(), document);
        QCOMPARE(f.documents(), QStringList{worked});
    }

    // A month without unemployment insurance (an apprentice's, or the
    // firm's switch "HAYIR") stores neither share; its papers print the
    // employer's shares it stored and its document declares no
    // unemployment premium, also once the card or the firm has changed.
    void monthsWithoutUnemploymentInsurance_data()
    {
        QTest::addColumn<QString>("statu");
        QTest::addColumn<QString>("firmSwitch");
        QTest::addColumn<QStringList>("document");
        QTest::newRow("apprentice") << "3" << "E" << QStringList();
        QTest::newRow("firm's switch HAYIR")
            << "1" << "H"
            << QStringList{"3000,00 2 60,00", "3000,00 20 600,00", "3000,00 12,5 375,00", "3000,00 0 0,00",
                           "3000,00 0 0,00", "1035,00"};
    }
    void monthsWithoutUnemploymentInsurance()
    {
        QFETCH(QString, statu);
        QFETCH(QString, firmSwitch);
        QFETCH(QStringList, document);
        testing::ModelEnv env;
        MonthFixture f(env, statu, 14, firmSwitch);
        const std::optional<payroll::PuantajSatiri> ay = payroll::ayOku(f.db, {kTc, 2016, 7});
        QCOMPARE(ay->sonuc.PuaIssizlikIsci, 0.0);
        QCOMPARE(ay->sonuc.PuaIssizlikIsveren, 0.0);
        QVERIFY(ay->sonuc.PuaSigorta > 0);
        const QPair<qint64, qint64> shares{61500, 0};
        for (const bool changed : {false, true}) {
            if (changed) {
                f.db.execute("UPDATE Firma SET issizlikSigortasi = 'E'");
                f.turnCard("1");
            }
            QCOMPARE(f.payroll(), shares);
            QCOMPARE(f.ledger(), shares);
            QCOMPARE(f.premiums(), document);
        }
    }
};

PERSONEL_TEST(TestMonthStatus);
#include "tst_month_status.moc"

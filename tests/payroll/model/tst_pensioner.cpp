/*
 * Tests that a card of SGK status "2" never carries an unemployment share, whatever the firm's
 * switch, yet still pays income tax, while a status "1" card follows the switch. Each test creates
 * a ModelEnv, then a PensionerFixture on it. The fixture builds institution 1 with a 2016 law set
 * and the two cards. Months are written by the bulk run or by one of the two carries, read back
 * with ayOku, and checked against kayitliAyinHesabi recalculating the stored row, compared by
 * ayniAy. The destructor resets the global calculation state and startup values so the next test
 * starts clean.
 */
#include "modelenv.h"
#include "testregistry.h"
#include "institution.h"

#include "core/model/database.h"
#include "core/model/startup_values.h"
#include "payroll/model/bulk_calc.h"
#include "payroll/model/bulk_carry.h"
#include "payroll/model/bulk_month.h"
#include "payroll/model/carry_forward.h"
#include "payroll/model/law_params.h"
#include "payroll/model/month_calc.h"
#include "payroll/model/month_row.h"
#include "payroll/model/month_save.h"

#include <QTest>

using namespace payroll;

namespace {

// The tests tell the two persons apart only by comparing a TC number against kEmekli.
const QString kEmekli = QStringLiteral("22222222222"); // SGK status "2": a pensioner under the support premium
const QString kIsci = QStringLiteral("11111111111");   // status "1"

// Institution 1 with the firm's unemployment switch as given, the 2016 law
// set (unemployment 2 % and 1 %) with its brackets, a pensioner and a
// worker, both gross-paid monthly 3.000.
struct PensionerFixture {
    // The institution is created first, then made active and its personnel file opened; db stays
    // open until the destructor.
    PensionerFixture(const testing::ModelEnv &env, const QString &issizlik)
    {
        fixtures::yeniKurum(env);
        core::data().AktifKurumNo = 1;
        db = core::openDatabase(core::dbPersonel, 1);
        // issizlik is bound as given, so the bulk test can store "E", an empty value or "H" in the
        // firm's switch.
        db.execute("UPDATE Firma SET issizlikSigortasi = ?, vergi = 'E', damgaPulu = 'E'", {issizlik});
        core::Database sabit = core::openDatabase(core::dbSabit);
        // The ceiling of 100000 lies far above the 3000 gross, so no capping applies; the shares
        // are 2 % for the employer and 1 % for the worker.
        sabit.execute("INSERT INTO KanunParametreleri (GecerlilikTarihi, sskTavan, asgariUcret, isverenIssizlikSigorta, "
                      "isciIssizlikSigorta, damgaVergisi, gunlukCalismaSaati) "
                      "VALUES ('2016-01-01', 100000, 1647, 2, 1, 7.59, 8)");
        // A 3000 month falls in the first bracket (15 % up to 12600), so its income tax is
        // positive.
        sabit.execute("INSERT INTO VergiMatrahlari VALUES ('2016-01-01', 12600, 15), ('2016-01-01', 999999999, 20)");
        // The cards differ only in TC number and status, so any difference in results comes from
        // the status.
        for (const auto &[tc, statu] : {std::pair{kEmekli, "2"}, std::pair{kIsci, "1"}})
            db.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_Ad, Per_Soyad, Per_SSKStatu, Per_HesaplamaTipi, "
                       "Per_Ucret, Per_UcretTipi, Per_SSKKes, Per_IseIlkGirisTarihi) "
                       "VALUES (?, 'AD', 'SOYAD', ?, 'B', 3000, '1', 7.5, '2010-01-01')",
                       {tc, QString::fromLatin1(statu)});
    }
    ~PensionerFixture()
    {
        db.close();
        // bulkRun calculates through the global calcState, so it is cleared here.
        calcState() = CalcState();
        core::resetDataValues();
        core::resetStartupValues();
    }

    // A month stored before, with both unemployment shares deducted.
    void storedWithShares(const QString &tc, int ay)
    {
        // 26 days at 2600 plus 4 rest days at 400 give 3000 gross. The worker's 30 (1 %) and the
        // employer's 60 (2 %) are stored, as a month saved before the status rule would hold them.
        db.execute("INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_NORMALGUN, PUA_NORMALGELIR, "
                   "PUA_HAFTATATILI, PUA_HAFTATATILIGELIR, PUA_SSKGUNU, PUA_MTH_BRUT, PUA_MTH_SIGORTA, "
                   "PUA_ISSIZLIKISCI, PUA_ISSIZLIKISVEREN, PUA_MTH_ISSIZLIKISVEREN, PUA_NETUCRET) "
                   "VALUES (?, 2016, ?, 26, 2600, 4, 400, 30, 3000, 3000, 30, 60, 3000, 2300)",
                   {tc, ay});
    }
    // Empty when no row exists for that person and month of 2016.
    std::optional<PuantajSatiri> month(const QString &tc, int ay) { return ayOku(db, AyAnahtari{tc, 2016, ay}); }

    core::Database db;
};

} // namespace

class TestPensioner : public QObject {
    Q_OBJECT
private slots:
    // The card's status "2" as the calculation reads it.
    void statusReadFromTheCard()
    {
        testing::ModelEnv env;
        PensionerFixture f(env, "E");
        const std::optional<AyKarti> emekli = kartiOku(f.db, kEmekli);
        const std::optional<AyKarti> isci = kartiOku(f.db, kIsci);
        QVERIFY(emekli && isci);
        QVERIFY(emekli->emekli && !emekli->cirak);
        QVERIFY(!isci->emekli);
        // No unemployment insurance, income tax as the firm says.
        CalcState st;
        // With the firm's unemployment switch on, the pensioner's state has it off, while the tax
        // switch passes through: "E" stays "E" here and "H" becomes "H" below.
        firmaAnahtarlariniUygula(st, FirmaAnahtarlari{"E", "E", "E", {}}, emekli->cirak, emekli->emekli);
        QCOMPARE(st.FirmaIssizlikSigortasi, QStringLiteral("H"));
        QCOMPARE(st.FirmaVergi, QStringLiteral("E"));
        firmaAnahtarlariniUygula(st, FirmaAnahtarlari{"E", "H", "E", {}}, emekli->cirak, emekli->emekli);
        QCOMPARE(st.FirmaVergi, QStringLiteral("H"));
    }

    // The bulk run: whatever the firm's switch, the pensioner's month has
    // neither unemployment share, his month stored before with them
    // included; he pays income tax. The worker's follow the switch.
    void bulkRun_data()
    {
        QTest::addColumn<QString>("issizlik");
        QTest::newRow("switch on") << "E";
        QTest::newRow("switch empty") << "";
        QTest::newRow("switch off") << "H";
    }
    void bulkRun()
    {
        QFETCH(QString, issizlik);
        testing::ModelEnv env;
        PensionerFixture f(env, issizlik);
        f.storedWithShares(kEmekli, 7);
        CalcState &st = calcState();
        st = CalcState();
        // The law set is read as of the month's last day, so the 2016 row applies.
        KanunParametreleriOKU(st, "31.07.2016");
        core::Database sabit = core::openDatabase(core::dbSabit);
        KodOnbellegi kodlar(sabit);
        // 26 normal days plus 4 rest days give the same 3000 gross as the stored row.
        TopluAyHesabi hesap(st, kodlar, 2016, 7, TopluPanel{{26, 4, 0, 0, 0, 0, 0, 0, 0, 0}});
        TopluCalisma calisma(
            [&](core::Database &db, const TopluKurum &) {
                hesap.kurumHazirla(db, personnel::ListeSecimi{});
                return int(hesap.kisiSayisi());
            },
            [&](core::Database &, const TopluKurum &, int sira) {
                const ListeKisisi p = hesap.listedeki(sira - 1);
                return hesap.kisi(p.tcno, p.ad).sonuc;
            });
        // Both persons are saved, and the pensioner's July stored with shares is written over.
        QCOMPARE(calisma.calistir({TopluKurum{1, "BİR"}}).kaydedilen, 2);

        const std::optional<PuantajSatiri> emekli = f.month(kEmekli, 7);
        const std::optional<PuantajSatiri> isci = f.month(kIsci, 7);
        QVERIFY(emekli && isci);
        QCOMPARE(emekli->sonuc.MthBrut, 3000.0);
        QCOMPARE(emekli->sonuc.PuaIssizlikIsci, 0.0);
        QCOMPARE(emekli->sonuc.PuaIssizlikIsveren, 0.0);
        QCOMPARE(emekli->sonuc.MthIssizlikIsveren, 0.0);
        QVERIFY(emekli->sonuc.PuaVergi > 0);
        // An empty switch counts as on like "E". Only "H" removes the worker's shares: 3000 × 1 %
        // = 30 and 3000 × 2 % = 60.
        const bool odenir = issizlik != "H";
        QCOMPARE(isci->sonuc.PuaIssizlikIsci, odenir ? 30.0 : 0.0);
        QCOMPARE(isci->sonuc.PuaIssizlikIsveren, odenir ? 60.0 : 0.0);
        // What a recalculation of each gives.
        for (const PuantajSatiri &r : {*emekli, *isci}) {
            QStringList farklar;
            // A fresh CalcState recalculating each stored row must reproduce it exactly.
            const std::optional<PuantajSatiri> taze = kayitliAyinHesabi(CalcState(), f.db, r);
            QVERIFY(taze);
            QVERIFY2(ayniAy(*taze, r, &farklar), qPrintable(farklar.join("; ")));
        }
    }

    // Both carries: the timesheet's (the card, switches and law read under
    // its lock) and the bulk carry's (the person loaded first). June was
    // stored with both shares; July has neither, June keeps its figures.
    void carries_data()
    {
        QTest::addColumn<bool>("toplu");
        QTest::addColumn<QString>("tc");
        QTest::newRow("timesheet's carry, pensioner") << false << kEmekli;
        QTest::newRow("bulk carry, pensioner") << true << kEmekli;
        QTest::newRow("timesheet's carry, worker") << false << kIsci;
        QTest::newRow("bulk carry, worker") << true << kIsci;
    }
    void carries()
    {
        QFETCH(bool, toplu);
        QFETCH(QString, tc);
        testing::ModelEnv env;
        PensionerFixture f(env, "E");
        f.storedWithShares(tc, 6);
        const PuantajSatiri haziran = *f.month(tc, 6);
        CalcState st;
        if (toplu) {
            // The bulk path prepares the state for June and carries one person; any message it
            // reports fails the test.
            aktarimaHazirla(st, 2016, 6);
            const KisiSonucu s =
                kisiyiAktar(st, f.db, tc, 2016, 6, aktifKurumBolumleri(), [](const QString &b) { QFAIL(qPrintable(b)); });
            QCOMPARE(s, KisiSonucu::Aktarildi);
        } else {
            // The timesheet path carries only if June's traces are still as read; simdiki receives
            // the traces found now.
            KanunParametreleriOKU(st, "31.07.2016");
            const AktarimIzleri izler = aktarimIzleri(f.db, tc, 2016, 6);
            AktarimIzleri simdiki;
            QCOMPARE(okunduguGibiyseAktar(st, f.db, tc, 2016, 6, izler, &simdiki).value_or(AktarimSonucu::Hata),
                     AktarimSonucu::Aktarildi);
        }
        const std::optional<PuantajSatiri> temmuz = f.month(tc, 7);
        QVERIFY(temmuz);
        QCOMPARE(temmuz->sonuc.MthBrut, 3000.0);
        const bool emekli = tc == kEmekli;
        // July, written by the carry, drops the pensioner's shares while the worker keeps 30 and
        // 60.
        QCOMPARE(temmuz->sonuc.PuaIssizlikIsci, emekli ? 0.0 : 30.0);
        QCOMPARE(temmuz->sonuc.PuaIssizlikIsveren, emekli ? 0.0 : 60.0);
        QVERIFY(temmuz->sonuc.PuaVergi > 0);
        // June as it was stored until it is calculated again; calculated
        // again, the pensioner's has no share.
        QVERIFY(ayniAy(*f.month(tc, 6), haziran));
        // Recalculating June from its stored row drops the pensioner's shares, while the worker's
        // stay at 30 and 60.
        const std::optional<PuantajSatiri> taze = kayitliAyinHesabi(CalcState(), f.db, haziran);
        QVERIFY(taze);
        QCOMPARE(taze->sonuc.PuaIssizlikIsci, emekli ? 0.0 : 30.0);
        QCOMPARE(taze->sonuc.PuaIssizlikIsveren, emekli ? 0.0 : 60.0);
    }
};

PERSONEL_TEST(TestPensioner);
#include "tst_pensioner.moc"

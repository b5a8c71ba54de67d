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
#include "payroll/model/rate_choice.h"
#include "personnel/model/staff_list.h"
#include "sgk_documents/model/prim_rows.h"

#include <QTest>

using namespace payroll;

namespace {

const QString kAli = QStringLiteral("11111111110");
const QString kVeli = QStringLiteral("22222222220");
const QString kUnutulan = QStringLiteral("33333333330");
const AyAnahtari kEylul{kAli, 2016, 9};

// What another copy changes before the month is stored again: an SQL
// statement on the institution's file, or on sabit.mdb after "sabit:".
void elsewhere(const QString &degisiklik)
{
    const bool sabit = degisiklik.startsWith("sabit:");
    core::Database db = core::openDatabase(sabit ? core::dbSabit : core::dbPersonel, sabit ? 0 : 1);
    db.execute(sabit ? degisiklik.mid(6) : degisiklik);
}

// The changes of the tables below: what stands before the month is first
// stored (none, or a statement), the statement after, and the question's
// lines.
struct Degisiklik {
    const char *ad;
    const char *once;
    const char *sql;
    const char *satirlar;
};
const Degisiklik kDegisiklikler[] = {
    {"the firm's short-term rate 2 to 3", "", "UPDATE Firma SET isKazaMeslekHastalikSigortasi = 3",
     "KISA VADELİ SİGORTA KOLLARI PRİMİ (İşveren) %: ayın 2,00 — bugün 3,00"},
    {"the firm's unemployment switch HAYIR", "", "UPDATE Firma SET issizlikSigortasi = 'H'",
     "İŞSİZLİK SİGORTASI: ayın VAR — bugün YOK"},
    {"the card's SGK rate 14 to 15", "", "UPDATE PersonelBilgi SET Per_SSKKes = 15",
     "SSK Kesintisi %: ayın 14,00 — bugün 15,00"},
    {"the law's worker unemployment rate 1 to 2", "", "sabit:UPDATE KanunParametreleri SET isciIssizlikSigorta = 2",
     "İşsizlik Sigortası (İşçi %): ayın 1,00 — bugün 2,00"},
    // A pensioner's month (7,5 %, no unemployment insurance, the support
    // premium) whose card is turned back to a worker's.
    {"the card's status pensioner to worker", "UPDATE PersonelBilgi SET Per_SSKStatu = '2', Per_SSKKes = 7.5",
     "UPDATE PersonelBilgi SET Per_SSKStatu = '1', Per_SSKKes = 14",
     "SSK Statü: ayın 2-EMEKLİ — bugün 1-NORMAL\n"
     "SSK Kesintisi %: ayın 7,50 — bugün 14,00\n"
     "İŞSİZLİK SİGORTASI: ayın YOK — bugün VAR"},
    // Without unemployment insurance in the firm the rates stay the same:
    // the status alone differs, and the apprentice pays no income tax.
    {"the card's status worker to apprentice", "UPDATE Firma SET issizlikSigortasi = 'H'",
     "UPDATE PersonelBilgi SET Per_SSKStatu = '3'", "SSK Statü: ayın 1-NORMAL — bugün 3-ÇIRAK"},
};

// Institution 1: the 2016 law set (unemployment 2 % and 1 %), the firm's
// switches on and its premium rates (short-term 2, disability 11 and 9,
// health 7,5 and 5: 20,5 % the employer's; a pensioner's short-term 2 and
// support premium 22,5), gross-paid monthly workers of 3.000 at 14 %.
struct RateFixture {
    explicit RateFixture(const testing::ModelEnv &env)
    {
        fixtures::yeniKurum(env);
        core::data().AktifKurumNo = 1;
        db = core::openDatabase(core::dbPersonel, 1);
        db.execute("UPDATE Firma SET issizlikSigortasi = 'E', vergi = 'E', damgaPulu = 'E', "
                   "isKazaMeslekHastalikSigortasi = 2, analikSigortasi = 11, analikSigortasi_isci = 9, "
                   "hastalikSigortasi = 7.5, hastalikSigortasi_isci = 5, yaslilikSigortasi = 2, "
                   "sosyalGuvenlikDestekPrimi = 22.5");
        core::Database sabit = core::openDatabase(core::dbSabit);
        sabit.execute("INSERT INTO KanunParametreleri (GecerlilikTarihi, sskTavan, asgariUcret, isverenIssizlikSigorta, "
                      "isciIssizlikSigorta, damgaVergisi, gunlukCalismaSaati) "
                      "VALUES ('2016-01-01', 12352.50, 1647, 2, 1, 7.59, 8)");
        sabit.execute("INSERT INTO VergiMatrahlari VALUES ('2016-01-01', 12600, 15), ('2016-01-01', 999999999, 20)");
        card(kAli, "ALİ");
    }
    ~RateFixture()
    {
        db.close();
        calcState() = CalcState();
        core::resetDataValues();
        core::resetStartupValues();
    }

    void card(const QString &tc, const QString &ad)
    {
        db.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_Ad, Per_Soyad, Per_SSKStatu, Per_HesaplamaTipi, "
                   "Per_Ucret, Per_UcretTipi, Per_SSKKes, Per_IseIlkGirisTarihi) "
                   "VALUES (?, ?, 'KAYA', '1', 'B', 3000, '1', 14, '2010-01-01')",
                   {tc, ad});
    }

    // The month as the timesheet opens it: what it read, today's state,
    // the card's wage and 26 + 4 days.
    EkrandakiAy ac(const AyAnahtari &key = kEylul)
    {
        EkrandakiAy e;
        e.anahtar = key;
        e.adSoyad = QStringLiteral("ALİ KAYA");
        e.okunan = dayanaklariOku(db, key);
        dayanaklariUygula(e.st, e.okunan);
        kartKutulari(e.d, *e.okunan.kart);
        e.d.yaz(KGun, 26);
        e.d.yaz(KGun + 1, 4);
        iz = ayIzi(db, key);
        return e;
    }
    // The comparison the timesheet makes of what it read.
    OranKarsilastirmasi karsilastirma(const EkrandakiAy &e)
    {
        return oranlariKarsilastir(e.st, *e.okunan.kayitliAy, e.adSoyad);
    }
    PuantajSatiri kaydet(const AyAnahtari &key = kEylul)
    {
        const EkrandakiAy e = ac(key);
        const AyKaydi k = ayiHesaplayipYaz(db, e, iz);
        if (k.durum != AyKaydi::Yazildi)
            qFatal("not written: %d", int(k.durum));
        return *ayOku(db, key);
    }

    core::Database db;
    AyIzi iz;
};

OranCevabi cevap(int secim, const OranKarsilastirmasi &k)
{
    return secim == 0 ? OranCevabi() : OranCevabi::tekAy(secim == 1 ? OranSecimi::Ayin : OranSecimi::Bugunku, k);
}

QString farklar(const PuantajSatiri &a, const PuantajSatiri &b)
{
    QStringList l;
    ayniAy(a, b, &l);
    return l.join("; ");
}

// The premium document of the month as it declares the persons `tcnolar`:
// for each on the NORMAL ("1") and EMEKLİ ("2") page, the page, the row's
// texts and its premium lines at the month's rates (the support premium on
// the EMEKLİ page).
QStringList primBelgesi(core::Database &db, int ay, const QStringList &tcnolar)
{
    namespace sd = sgk_documents;
    QStringList l;
    for (const QString statu : {"1", "2"}) {
        const bool emekli = statu == "2";
        sd::primListesiHazirla(
            db, Donem{2016, ay}, statu, [&](const QString &tc) { return tcnolar.contains(tc.trimmed()); },
            [&](const sd::BelgeSatiri &s, int, int) {
                QStringList satir = QStringList{statu} + sd::belgeSatiriMetinleri(s);
                const sd::PrimTablosu t = sd::primTablosu(emekli, sd::primSatiriMatrahi(s),
                                                          sd::belgeOranlari(emekli, s.oranlar, {}, {}));
                for (const sd::PrimKalemi &k : t.kalemler)
                    satir << k.matrah + " x " + k.oran + " = " + k.tutar;
                l << satir.join(" | ");
            });
    }
    return l;
}
// The pages the document declares each of those persons on.
QStringList belgeSayfalari(const QStringList &belge)
{
    QStringList l;
    for (const QString &satir : belge)
        l << satir.section(" | ", 0, 0);
    return l;
}

// The status and rates a month is stored with.
StatuVeOranlar kayitli(const PuantajSatiri &ay)
{
    return StatuVeOranlar{core::sgkStatusu(ay.sgkStatu), ay.oranlar};
}

// One row for each change with each answer: 0 none, 1 "Evet", 2 "Hayır".
void degisiklikTablosu()
{
    QTest::addColumn<QString>("once");
    QTest::addColumn<QString>("degisiklik");
    QTest::addColumn<QStringList>("satirlar");
    QTest::addColumn<int>("secim");
    for (const Degisiklik &d : kDegisiklikler)
        for (const auto &[secim, ad] : {std::pair{0, "not answered"}, std::pair{1, "Evet"}, std::pair{2, "Hayır"}})
            QTest::newRow(qPrintable(QString("%1, %2").arg(d.ad, ad)))
                << QString::fromUtf8(d.once) << QString::fromUtf8(d.sql)
                << QString::fromUtf8(d.satirlar).split('\n') << secim;
}

// September of institution 1 run in bulk as the screen runs it (26 + 4
// days over the staff list): `sor` is given the months the question names
// and gives the answer.
TopluListeler topluEylul(const std::function<OranCevabi(const QVector<OranKarsilastirmasi> &)> &sor)
{
    CalcState &st = calcState();
    st = CalcState();
    KanunParametreleriOKU(st, "30.09.2016");
    core::Database sabit = core::openDatabase(core::dbSabit);
    KodOnbellegi kodlar(sabit);
    TopluAyHesabi hesap(st, kodlar, 2016, 9, TopluPanel{{26, 4, 0, 0, 0, 0, 0, 0, 0, 0}});
    const auto adi = [](const ListeKisisi &p) { return p.ad + ' ' + p.soyad; };
    TopluCalisma calisma(
        [&](core::Database &db, const TopluKurum &) {
            hesap.kurumHazirla(db, personnel::ListeSecimi{});
            QVector<OranKarsilastirmasi> farklar;
            for (qsizetype i = 0; i < hesap.kisiSayisi(); ++i)
                if (const auto c = hesap.oranFarki(hesap.listedeki(i).tcno, adi(hesap.listedeki(i))))
                    farklar << *c;
            hesap.setOranCevabi(sor(farklar));
            return int(hesap.kisiSayisi());
        },
        [&](core::Database &, const TopluKurum &, int sira) {
            const ListeKisisi p = hesap.listedeki(sira - 1);
            return hesap.kisi(p.tcno, adi(p)).sonuc;
        });
    calisma.setYenidenOkuma([&hesap](core::Database &db, const TopluKurum &) { hesap.yenidenOku(db); });
    return calisma.calistir({TopluKurum{1, "BİR"}});
}

OranCevabi topluCevap(int secim)
{
    return OranCevabi{secim == 0 ? OranSecimi::Sorulmadi : secim == 1 ? OranSecimi::Ayin : OranSecimi::Bugunku,
                      std::nullopt, std::nullopt};
}

} // namespace

class TestRateChoice : public QObject {
    Q_OBJECT
private slots:
    // September stored, then a rate or the card's status changed
    // elsewhere, then September saved again as it stands (a correction):
    // not answered, nothing written and the status or rates named; "Evet"
    // writes the first store again column by column (its status, its
    // premiums, its unemployment and its net kept) and the premium document
    // declares it as it first did; "Hayır" writes the month as today's
    // status and rates calculate it, keeping them.
    void storedMonthSavedAgain_data() { degisiklikTablosu(); }
    void storedMonthSavedAgain()
    {
        QFETCH(QString, once);
        QFETCH(QString, degisiklik);
        QFETCH(QStringList, satirlar);
        QFETCH(int, secim);
        testing::ModelEnv env;
        RateFixture f(env);
        if (!once.isEmpty())
            elsewhere(once);
        const PuantajSatiri ilk = f.kaydet();
        const QStringList ilkBelge = primBelgesi(f.db, 9, {kAli});
        elsewhere(degisiklik);

        EkrandakiAy e = f.ac();
        const OranKarsilastirmasi c = f.karsilastirma(e);
        QCOMPARE(c.farklar(), satirlar);
        QCOMPARE(kayitli(ilk), c.ayin);
        e.oranCevabi = cevap(secim, c);
        const AyIzi izOnce = ayIzi(f.db, kEylul);
        const AyKaydi k = ayiHesaplayipYaz(f.db, e, f.iz);
        const PuantajSatiri simdi = *ayOku(f.db, kEylul);
        if (secim == 0) {
            QCOMPARE(int(k.durum), int(AyKaydi::OranSorusu));
            QVERIFY(k.oranlar);
            QCOMPARE(k.oranlar->farklar(), satirlar);
            QVERIFY(ayIzi(f.db, kEylul) == izOnce);
            return;
        }
        QCOMPARE(int(k.durum), int(AyKaydi::Yazildi));
        if (secim == 1) {
            QVERIFY2(ayniAy(simdi, ilk), qPrintable(farklar(simdi, ilk)));
            QCOMPARE(primBelgesi(f.db, 9, {kAli}), ilkBelge);
            // Recalculated with the same answer it is the same; unanswered,
            // it is not calculated.
            const std::optional<PuantajSatiri> kendi =
                kayitliAyinHesabi(CalcState(), f.db, simdi, nullptr, OranSecimi::Ayin);
            QVERIFY(kendi);
            QVERIFY2(ayniAy(*kendi, simdi), qPrintable(farklar(*kendi, simdi)));
            QVERIFY(!kayitliAyinHesabi(CalcState(), f.db, simdi, nullptr, OranSecimi::Sorulmadi));
            return;
        }
        // Today's throughout: the status and rates kept are today's, the
        // figures those of a month calculated today, the document declares
        // it on today's status's page (an apprentice on neither).
        QCOMPARE(kayitli(simdi), c.bugun);
        const std::optional<PuantajSatiri> taze = kayitliAyinHesabi(CalcState(), f.db, simdi);
        QVERIFY(taze);
        QVERIFY2(ayniAy(*taze, simdi), qPrintable(farklar(*taze, simdi)));
        const bool issizlik = c.bugun.oranlar.issizlik;
        QCOMPARE(simdi.sonuc.PuaIssizlikIsci, !issizlik                              ? 0.0
                                              : degisiklik.contains("isciIssizlik") ? 60.0
                                                                                    : 30.0);
        QCOMPARE(simdi.sonuc.PuaVergi == 0, c.bugun.statu == core::SgkStatuCirak);
        const QStringList sayfa = c.bugun.statu == core::SgkStatuCirak ? QStringList() : QStringList{simdi.sgkStatu};
        QCOMPARE(belgeSayfalari(primBelgesi(f.db, 9, {kAli})), sayfa);
    }

    // The question for a status that differs names it with the card's
    // captions and says that "Evet" keeps it and "Hayır" takes today's; a
    // question of several months says so once a month of them differs so.
    void questionNamesTheStatus_data()
    {
        QTest::addColumn<int>("aylar");
        QTest::addColumn<QString>("metin");
        QTest::newRow("one month")
            << 1
            << "ALİ KAYA isimli personelin Eylül 2016 puantajı, bugünkülerden farklı SGK statüsü veya oranlarla "
               "kayıtlıdır:\r\nSSK Statü: ayın 2-EMEKLİ — bugün 1-NORMAL\r\n\r\nEvet: Ay kendi kayıtlı SGK "
               "statüsü ve oranlarıyla hesaplanır (bir düzeltme için: örneğin unutulan bir fazla mesai).\r\n"
               "Hayır: Ay bugünkü SGK statüsü ve oranlarla hesaplanır (kayıtlı statü veya oran o ay için "
               "yanlışsa).\r\nİptal: Ay hesaplanmaz, hiçbir şey kaydedilmez.";
        QTest::newRow("two months, one of another status")
            << 2
            << "Aşağıdaki 2 kayıtlı puantaj, bugünkülerden farklı SGK statüsü veya oranlarla kayıtlıdır:\r\n"
               "\r\nSSK Statü: ayın 2-EMEKLİ — bugün 1-NORMAL\r\nALİ KAYA - Eylül 2016\r\n"
               "\r\nSSK Kesintisi %: ayın 14,00 — bugün 15,00\r\nVELİ KAYA - Eylül 2016\r\n"
               "\r\nEvet: Her ay kendi kayıtlı SGK statüsü ve oranlarıyla hesaplanır.\r\n"
               "Hayır: Tüm aylar bugünkü SGK statüsü ve oranlarla hesaplanır.\r\n"
               "İptal: Hiçbir şey hesaplanmaz ve kaydedilmez.";
    }
    void questionNamesTheStatus()
    {
        QFETCH(int, aylar);
        QFETCH(QString, metin);
        StatuVeOranlar isci{core::SgkStatuNormal, {}};
        isci.oranlar.sgk = core::Oran::of(14);
        StatuVeOranlar emekli = isci;
        emekli.statu = core::SgkStatuEmekli;
        StatuVeOranlar yeniOran = isci;
        yeniOran.oranlar.sgk = core::Oran::of(15);
        QVector<OranKarsilastirmasi> soru{{kEylul, "ALİ KAYA", emekli, isci}};
        if (aylar == 2)
            soru.append({AyAnahtari{kVeli, 2016, 9}, "VELİ KAYA", isci, yeniOran});
        QCOMPARE(oranSorusu(soru), metin);
    }

    // No question where there is nothing to choose: a month not stored, a
    // stored month at today's rates, a rate changed and set back, a month
    // stored before its rates were kept, which reads today's as its papers
    // do, and one kept without a status, which reads the card's (the
    // firm's unemployment insurance off, the rates stay the same).
    void nothingToChoose_data()
    {
        QTest::addColumn<bool>("kayitli");
        QTest::addColumn<QString>("degisiklik");
        QTest::addColumn<QString>("statu");
        QTest::newRow("not stored") << false << "" << "1";
        QTest::newRow("stored, nothing changed") << true << "" << "1";
        QTest::newRow("stored, the rate changed and set back")
            << true
            << "UPDATE Firma SET isKazaMeslekHastalikSigortasi = 3; "
               "UPDATE Firma SET isKazaMeslekHastalikSigortasi = 2"
            << "1";
        QTest::newRow("stored before rates were kept, the firm changed")
            << true
            << "UPDATE PersonelPuantaj SET PUA_ISSIZLIK = NULL, PUA_ORAN_SGK = NULL, "
               "PUA_ORAN_KISAVADE = NULL, PUA_ORAN_ISSIZLIKISCI = NULL; "
               "UPDATE Firma SET isKazaMeslekHastalikSigortasi = 3"
            << "1";
        QTest::newRow("stored without a status, the card's status changed")
            << true
            << "UPDATE PersonelPuantaj SET PUA_SSKSTATU = NULL, PUA_ISSIZLIK = 'H'; "
               "UPDATE Firma SET issizlikSigortasi = 'H'; UPDATE PersonelBilgi SET Per_SSKStatu = '3'"
            << "3";
    }
    void nothingToChoose()
    {
        QFETCH(bool, kayitli);
        QFETCH(QString, degisiklik);
        QFETCH(QString, statu);
        testing::ModelEnv env;
        RateFixture f(env);
        if (kayitli)
            f.kaydet();
        for (const QString &sql : degisiklik.split("; ", Qt::SkipEmptyParts))
            elsewhere(sql);
        const EkrandakiAy e = f.ac();
        QCOMPARE(bool(e.okunan.kayitliAy), kayitli);
        if (kayitli)
            QVERIFY(!f.karsilastirma(e).farkli());
        const AyKaydi k = ayiHesaplayipYaz(f.db, e, f.iz);
        QCOMPARE(int(k.durum), int(AyKaydi::Yazildi));
        const PuantajSatiri simdi = *ayOku(f.db, kEylul);
        QCOMPARE(simdi.oranlar.prim.kisaVade, core::Oran::of(degisiklik.endsWith("= 3") ? 3 : 2));
        QCOMPARE(simdi.sgkStatu, statu);
    }

    // A worker's month that keeps no unemployment switch (brought in
    // without it), its card turned to a pensioner's since: the month reads
    // the firm's own switch, as its papers do, not the one today's status
    // takes off; "Evet" stores it a worker's, the unemployment paid.
    void monthWithoutASwitchReadsTheFirmsOwn()
    {
        testing::ModelEnv env;
        RateFixture f(env);
        const PuantajSatiri ilk = f.kaydet();
        elsewhere("UPDATE PersonelPuantaj SET PUA_ISSIZLIK = NULL");
        elsewhere("UPDATE PersonelBilgi SET Per_SSKStatu = '2'");
        EkrandakiAy e = f.ac();
        const OranKarsilastirmasi c = f.karsilastirma(e);
        QCOMPARE(c.farklar(), QStringList({"SSK Statü: ayın 1-NORMAL — bugün 2-EMEKLİ",
                                           "İŞSİZLİK SİGORTASI: ayın VAR — bugün YOK"}));
        e.oranCevabi = cevap(1, c);
        QCOMPARE(int(ayiHesaplayipYaz(f.db, e, f.iz).durum), int(AyKaydi::Yazildi));
        const PuantajSatiri simdi = *ayOku(f.db, kEylul);
        QVERIFY2(ayniAy(simdi, ilk), qPrintable(farklar(simdi, ilk)));
        QCOMPARE(simdi.sonuc.PuaIssizlikIsci, 30.0);
    }

    // "Evet" answered, then today's rates or status change again before the
    // save (the card's SGK rate and status, the firm's rates and switch, the
    // law's unemployment rate): the month is still written at its own.
    // "Hayır" answered for today's that have changed since is asked again.
    void answerHoldsForTheRatesItWasGivenFor_data()
    {
        QTest::addColumn<QString>("sonra");
        QTest::addColumn<int>("secim");
        QTest::addColumn<int>("durum");
        for (const auto &[secim, ad] : {std::pair{1, "Evet"}, std::pair{2, "Hayır"}}) {
            const int durum = secim == 1 ? int(AyKaydi::Yazildi) : int(AyKaydi::OranSorusu);
            QTest::newRow(qPrintable(QString("short-term 3 to 4, %1").arg(ad)))
                << "UPDATE Firma SET isKazaMeslekHastalikSigortasi = 4" << secim << durum;
            QTest::newRow(qPrintable(QString("unemployment switch off, %1").arg(ad)))
                << "UPDATE Firma SET issizlikSigortasi = 'H'" << secim << durum;
            QTest::newRow(qPrintable(QString("card's SGK rate, %1").arg(ad)))
                << "UPDATE PersonelBilgi SET Per_SSKKes = 16" << secim << durum;
            QTest::newRow(qPrintable(QString("card's status to pensioner, %1").arg(ad)))
                << "UPDATE PersonelBilgi SET Per_SSKStatu = '2'" << secim << durum;
            QTest::newRow(qPrintable(QString("law's unemployment rate, %1").arg(ad)))
                << "sabit:UPDATE KanunParametreleri SET isciIssizlikSigorta = 3" << secim << durum;
        }
    }
    void answerHoldsForTheRatesItWasGivenFor()
    {
        QFETCH(QString, sonra);
        QFETCH(int, secim);
        QFETCH(int, durum);
        testing::ModelEnv env;
        RateFixture f(env);
        const PuantajSatiri ilk = f.kaydet();
        elsewhere("UPDATE Firma SET isKazaMeslekHastalikSigortasi = 3");
        EkrandakiAy e = f.ac();
        e.oranCevabi = cevap(secim, f.karsilastirma(e));
        elsewhere(sonra);

        const AyKaydi k = ayiHesaplayipYaz(f.db, e, f.iz);
        QCOMPARE(int(k.durum), durum);
        const PuantajSatiri simdi = *ayOku(f.db, kEylul);
        if (durum == int(AyKaydi::Yazildi)) {
            QVERIFY2(ayniAy(simdi, ilk), qPrintable(farklar(simdi, ilk)));
        } else {
            QVERIFY(k.oranlar && k.oranlar->farkli());
            QVERIFY(ayniAy(simdi, ilk));
        }
    }

    // The month's own rates chosen, then the month stored again elsewhere
    // at today's: the save stops at the month changed; told, and writing
    // over it, it is refused again because the rates chosen are no longer
    // the month's, and shows the month at those it keeps now.
    void ownRatesRefusedWhenTheMonthWasStoredAgainElsewhere()
    {
        testing::ModelEnv env;
        RateFixture f(env);
        f.kaydet();
        elsewhere("UPDATE Firma SET isKazaMeslekHastalikSigortasi = 3");
        EkrandakiAy e = f.ac();
        e.oranCevabi = cevap(1, f.karsilastirma(e));
        const AyIzi okunan = f.iz;
        // Another copy answers "Hayır" and adds a bonus.
        EkrandakiAy diger = f.ac();
        diger.d.yaz(KIkramiye, 100);
        diger.oranCevabi = cevap(2, f.karsilastirma(diger));
        QCOMPARE(int(ayiHesaplayipYaz(f.db, diger, f.iz).durum), int(AyKaydi::Yazildi));
        const AyIzi baskasininki = ayIzi(f.db, kEylul);

        AyKaydi k = ayiHesaplayipYaz(f.db, e, okunan);
        QCOMPARE(int(k.durum), int(AyKaydi::AyDegisti));
        k = ayiHesaplayipYaz(f.db, e, k.simdiki);
        QCOMPARE(int(k.durum), int(AyKaydi::HesapDegisti));
        QVERIFY(k.oranDegisti);
        QVERIFY(!k.kartDegisti && !k.firmaDegisti && !k.kanunDegisti);
        QVERIFY2(hesapDegistiMesaji(k).startsWith("Ayın kayıtlı oranları siz bu ayı açtıktan sonra"),
                 qPrintable(hesapDegistiMesaji(k)));
        QVERIFY(ayIzi(f.db, kEylul) == baskasininki);
        QCOMPARE(k.hesap->satir->oranlar.prim.kisaVade, core::Oran::of(3));
    }

    // "Toplu Hesaplama" of September with a forgotten person added, after a
    // rate or the cards' status changed: the question names the two stored
    // months with both sets. Not answered, they are named and not
    // calculated; "Evet" keeps each at its own, as first stored and first
    // declared; "Hayır" calculates them at today's, as the forgotten
    // person's month is.
    void bulkRunWithAForgottenPerson_data() { degisiklikTablosu(); }
    void bulkRunWithAForgottenPerson()
    {
        QFETCH(QString, once);
        QFETCH(QString, degisiklik);
        QFETCH(QStringList, satirlar);
        QFETCH(int, secim);
        testing::ModelEnv env;
        RateFixture f(env);
        f.card(kVeli, "VELİ");
        if (!once.isEmpty())
            elsewhere(once);
        int sorular = 0;
        topluEylul([&](const QVector<OranKarsilastirmasi> &farklar) {
            sorular += int(farklar.size());
            return OranCevabi();
        });
        QCOMPARE(sorular, 0);
        const PuantajSatiri ali = *ayOku(f.db, kEylul);
        const PuantajSatiri veli = *ayOku(f.db, AyAnahtari{kVeli, 2016, 9});
        const QStringList ilkBelge = primBelgesi(f.db, 9, {kAli, kVeli});
        f.card(kUnutulan, "UNUTULAN");
        elsewhere(degisiklik);
        const AyIzi aliOnce = ayIzi(f.db, kEylul);

        QVector<OranKarsilastirmasi> soru;
        const TopluListeler l = topluEylul([&](const QVector<OranKarsilastirmasi> &farklar) {
            soru = farklar;
            return topluCevap(secim);
        });
        QCOMPARE(soru.size(), 2);
        QCOMPARE(soru[0].adSoyad + " / " + soru[1].adSoyad, QStringLiteral("ALİ KAYA / VELİ KAYA"));
        for (const OranKarsilastirmasi &c : soru)
            QCOMPARE(c.farklar(), satirlar);
        const PuantajSatiri unutulan = *ayOku(f.db, AyAnahtari{kUnutulan, 2016, 9});
        QCOMPARE(kayitli(unutulan), soru[0].bugun);
        const PuantajSatiri aliSimdi = *ayOku(f.db, kEylul);
        const PuantajSatiri veliSimdi = *ayOku(f.db, AyAnahtari{kVeli, 2016, 9});
        if (secim == 0) {
            QCOMPARE(l.kaydedilen, 1);
            QCOMPARE(l.hesaplanamayan.size(), 2);
            // The reason says what differs: the status once it does.
            QCOMPARE(l.hesaplanamayan[0],
                     satirlar.first().startsWith("SSK Statü")
                         ? "ALİ KAYA: Kayıtlı puantajı bugünkülerden farklı SGK statüsü veya oranlarla hesaplanmış; "
                           "hangi SGK statüsü ve oranlarla hesaplanacağı sorulmadığı için hesaplanmadı."
                         : "ALİ KAYA: Kayıtlı puantajı bugünkü oranlardan farklı oranlarla hesaplanmış; hangi "
                           "oranlarla hesaplanacağı sorulmadığı için hesaplanmadı.");
            QVERIFY(ayIzi(f.db, kEylul) == aliOnce);
            return;
        }
        QCOMPARE(l.kaydedilen, 3);
        if (secim == 1) {
            QVERIFY2(ayniAy(aliSimdi, ali), qPrintable(farklar(aliSimdi, ali)));
            QVERIFY2(ayniAy(veliSimdi, veli), qPrintable(farklar(veliSimdi, veli)));
            QCOMPARE(primBelgesi(f.db, 9, {kAli, kVeli}), ilkBelge);
        } else {
            QVERIFY2(ayniAy(aliSimdi, unutulan), qPrintable(farklar(aliSimdi, unutulan)));
            QVERIFY2(ayniAy(veliSimdi, unutulan), qPrintable(farklar(veliSimdi, unutulan)));
        }
    }

    // A carry into a stored October after a rate changed, by the
    // timesheet's carry and by the bulk carry: not answered, October stays
    // as it was and the two rates are named (the bulk carry names the
    // person); "Evet" writes October as its first carry wrote it; "Hayır"
    // at today's rates.
    void carryIntoAStoredMonth_data()
    {
        QTest::addColumn<bool>("toplu");
        QTest::addColumn<QString>("once");
        QTest::addColumn<QString>("degisiklik");
        QTest::addColumn<QStringList>("satirlar");
        QTest::addColumn<int>("secim");
        for (const bool toplu : {false, true})
            for (const Degisiklik &d : kDegisiklikler)
                for (const auto &[secim, ad] :
                     {std::pair{0, "not answered"}, std::pair{1, "Evet"}, std::pair{2, "Hayır"}})
                    QTest::newRow(qPrintable(QString("%1, %2, %3").arg(toplu ? "bulk" : "timesheet", d.ad, ad)))
                        << toplu << QString::fromUtf8(d.once) << QString::fromUtf8(d.sql)
                        << QString::fromUtf8(d.satirlar).split('\n') << secim;
    }
    void carryIntoAStoredMonth()
    {
        QFETCH(bool, toplu);
        QFETCH(QString, once);
        QFETCH(QString, degisiklik);
        QFETCH(QStringList, satirlar);
        QFETCH(int, secim);
        testing::ModelEnv env;
        RateFixture f(env);
        if (!once.isEmpty())
            elsewhere(once);
        f.kaydet();
        const AyAnahtari ekim{kAli, 2016, 10};
        std::optional<OranKarsilastirmasi> sorulan;
        AtlananKisiler atlanan;
        // The carry of September as each path makes it, with the answer.
        const auto aktar = [&](int cevapNo) -> bool {
            sorulan.reset();
            CalcState st;
            if (toplu) {
                aktarimaHazirla(st, 2016, 9);
                const QVector<OranKarsilastirmasi> farklar =
                    hedefOranFarklari(st, f.db, {kAli}, {"ALİ KAYA"}, 2016, 9);
                if (!farklar.isEmpty())
                    sorulan = farklar.first();
                const HedefOkumasi okunan = hedefleriOku(f.db, {kAli}, 2016, 9);
                KisiSonucu sonuc = KisiSonucu::Hata;
                kisileriAktar(st, f.db, {kAli}, 2016, 9, aktifKurumBolumleri(), {}, {},
                              [&](int, KisiSonucu s, const QVector<SigmayanDeger> &, const QString &, int) {
                                  sonuc = s;
                                  atlanan.ekle(s, "ALİ KAYA");
                              },
                              &okunan, topluCevap(cevapNo));
                return sonuc == KisiSonucu::Aktarildi;
            }
            KanunParametreleriOKU(st, "31.10.2016");
            // Asked first, then answered as the clerk answers.
            AktarimIzleri simdiki;
            std::optional<AktarimSonucu> s =
                okunduguGibiyseAktar(st, f.db, kAli, 2016, 9, aktarimIzleri(f.db, kAli, 2016, 9), &simdiki, nullptr,
                                     nullptr, nullptr, nullptr, OranCevabi(), &sorulan);
            if (s == AktarimSonucu::OranFarkli && sorulan && cevapNo != 0)
                s = okunduguGibiyseAktar(st, f.db, kAli, 2016, 9, aktarimIzleri(f.db, kAli, 2016, 9), &simdiki,
                                         nullptr, nullptr, nullptr, nullptr, cevap(cevapNo, *sorulan));
            return s == AktarimSonucu::Aktarildi;
        };
        QVERIFY(aktar(0));
        QVERIFY(!sorulan);
        const PuantajSatiri ilk = *ayOku(f.db, ekim);
        const QStringList ilkBelge = primBelgesi(f.db, 10, {kAli});
        elsewhere(degisiklik);
        const AyIzi izOnce = ayIzi(f.db, ekim);

        QCOMPARE(aktar(secim), secim != 0);
        QVERIFY(sorulan);
        QCOMPARE(sorulan->farklar(), satirlar);
        QCOMPARE(sorulan->anahtar.ay, 10);
        const PuantajSatiri simdi = *ayOku(f.db, ekim);
        // The bulk carry passes a month it has no answer for over, named
        // under what differs: the status once it does.
        QCOMPARE(atlanan.oranlariFarkli, toplu && secim == 0 ? QStringList{"ALİ KAYA"} : QStringList());
        if (toplu && secim == 0)
            QCOMPARE(atlananlarMesaji(atlanan),
                     "Aşağıdaki personelin puantajı aktarılmamıştır.\r\n\r\nAktarılacağı ayın puantajı "
                         + QString(satirlar.first().startsWith("SSK Statü")
                                       ? "bugünkülerden farklı SGK statüsü veya oranlarla kayıtlı olan, SGK statüsü "
                                         "veya oranları"
                                       : "bugünkü oranlardan farklı oranlarla kayıtlı olan, oranları")
                         + " aktarma onaylandıktan sonra değiştiği için sorulmamış personel (o ayın puantajı olduğu "
                           "gibi bırakıldı):\r\nALİ KAYA\r\n");
        if (secim == 0) {
            QVERIFY(ayIzi(f.db, ekim) == izOnce);
        } else if (secim == 1) {
            QVERIFY2(ayniAy(simdi, ilk), qPrintable(farklar(simdi, ilk)));
            QCOMPARE(primBelgesi(f.db, 10, {kAli}), ilkBelge);
        } else {
            QCOMPARE(kayitli(simdi), sorulan->bugun);
        }
    }
};

PERSONEL_TEST(TestRateChoice);
#include "tst_rate_choice.moc"

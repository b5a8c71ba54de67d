#include "modelenv.h"
#include "testregistry.h"
#include "institution.h"

#include "core/base/numbers.h"
#include "core/model/database.h"
#include "core/model/startup_values.h"
#include "payroll/engine/engine.h"
#include "payroll/model/bulk_calc.h"
#include "payroll/model/bulk_month.h"
#include "payroll/model/law_params.h"
#include "payroll/model/month_calc.h"
#include "payroll/model/month_row.h"
#include "payroll/model/staff_list.h"
#include "platform/db/database.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSemaphore>
#include <QTest>
#include <cmath>
#include <atomic>
#include <thread>

using namespace payroll;

namespace {

constexpr int kKisiSayisi = 1000;

// July 2016 in institution 1: the law set, the brackets and the codes.
struct MonthFixture {
    explicit MonthFixture(const testing::ModelEnv &env)
    {
        fixtures::yeniKurum(env);
        core::data().AktifKurumNo = 1;
        core::Database sabit = core::openDatabase(core::dbSabit);
        sabit.execute("INSERT INTO KanunParametreleri (GecerlilikTarihi, sskTavan, asgariUcret, "
                      "isverenIssizlikSigorta, isciIssizlikSigorta, genelMesaiOrani, fazlaMesaiOrani, damgaVergisi, "
                      "gunlukCalismaSaati) VALUES ('2016-01-01', 100000, 1647, 2, 1, 2, 1.5, 7.59, 8)");
        sabit.execute("INSERT INTO VergiMatrahlari VALUES ('2016-01-01', 12600, 15), ('2016-01-01', 30000, 20), "
                      "('2016-01-01', 999999999, 27)");
        sabit.execute("INSERT INTO GelirTanimlari VALUES (5, 'Yol', '0', '1')");
        sabit.execute("INSERT INTO GiderTanimlari VALUES (3, 'Avans')");
    }
    ~MonthFixture()
    {
        core::resetDataValues();
        core::resetStartupValues();
    }
};

// Person p of the bulk month: one in five net-paid, one in seven paid by
// the day, one in eleven an apprentice, one in thirteen without a wage type.
struct Kisi {
    int p = 0;
    QString tcno() const { return QString::number(10000000000LL + p); }
    bool net() const { return p % 5 == 0; }
    bool gunluk() const { return p % 7 == 0; }
    bool cirak() const { return p % 11 == 0; }
    bool tipsiz() const { return p % 13 == 0; }
    // Multiples of 30, so that the day amounts come out whole.
    double ucret() const { return gunluk() ? 60 + p % 40 : 1800 + 30 * (p % 50); }
    bool oncekiAy() const { return p % 3 == 0; }
    bool buAyKayitli() const { return p % 4 == 0; } // with an extra income
};

void doldur(int kisiSayisi = kKisiSayisi)
{
    core::Database db = core::openDatabase(core::dbPersonel, 1);
    platform::db::Transaction tx(db);
    db.execute("UPDATE Firma SET issizlikSigortasi = 'E', vergi = 'E', damgaPulu = 'E'");
    for (int p = 1; p <= kisiSayisi; ++p) {
        const Kisi k{p};
        db.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_Ad, Per_Soyad, Per_IseIlkGirisTarihi, Per_UcretTipi, "
                   "Per_HesaplamaTipi, Per_Ucret, Per_SSKKes, Per_SSKStatu) VALUES (?, ?, ?, '2010-01-01', ?, ?, ?, "
                   "14, ?)",
                   {k.tcno(), QStringLiteral("AD%1").arg(p), QStringLiteral("SOYAD%1").arg(p),
                    k.tipsiz() ? "" : k.gunluk() ? "2" : "1", k.net() ? "N" : "B", k.ucret(), k.cirak() ? "3" : "1"});
        if (k.oncekiAy())
            db.execute("INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_KUMVERGIMATRAHI, PUA_KUMVERGI) "
                       "VALUES (?, 2016, 6, ?, ?)",
                       {k.tcno(), 10000 + p, 1500 + p});
        if (k.buAyKayitli())
            db.execute("INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_NORMALGUN, PUA_EKGELIR1, "
                       "PUA_EKGELIRTUTAR1, PUA_KUMVERGIMATRAHI, PUA_NETUCRET) VALUES (?, 2016, 7, 20, 5, 150, 1, 1)",
                       {k.tcno()});
    }
    tx.commit();
}

// The month of a gross-paid person worked out with the engine alone: 26
// working days, 4 days of weekend, 2 hours of overtime at 1.5.
CalcState motorla(const Kisi &k)
{
    CalcState st;
    KanunParametreleriOKU(st, "31.07.2016");
    st.HesapYil = 2016;
    st.HesapAy = 7;
    st.PerHesaplamaTipi = "B";
    st.PerSskKesOrani = core::Oran::of(14);
    st.FirmaIssizlikSigortasi = k.cirak() ? "H" : "E";
    st.FirmaVergi = k.cirak() ? "H" : "E";
    st.FirmaDamgaPulu = "E";
    const double gunluk = k.gunluk() ? k.ucret() : k.ucret() / 30;
    // July has 31 days: the panel's whole month of 30 is 31 for a daily wage.
    const double calisma = k.gunluk() ? 27 : 26;
    BrutGirdisi g;
    g.gunTutarlari = {calisma * gunluk, 4 * gunluk, 0, 0, 0};
    // The overtime amount as its box keeps it, to the cent.
    g.fazlaMesaiTutari = std::round(2 * gunluk / 8 * 1.5 * 100) / 100;
    g.calismaGunu = calisma;
    g.sskGunu = 30;
    g.oncekiKumVergiMatrahi = k.oncekiAy() ? 10000 + k.p : 0;
    if (k.buAyKayitli())
        g.ekGelirler[0] = EkGelir{"Yol", 150, false, true};
    bruttenNeteHazirla(st, g);
    CalcNetUcret(st);
    return st;
}

QString para(double v) { return core::Format(v, "0.00"); }

// The rates a worker's July is priced at today, as another copy's save
// keeps them: the card's 14, the template firm's (none), unemployment
// insurance, the law's 2 and 1.
core::AyinOranlari bugunkuOranlar()
{
    return core::AyinOranlari{core::Oran::of(14), {}, true, core::Oran::of(2), core::Oran::of(1)};
}

} // namespace

// July 2016 of institution 1 run in bulk as the screen runs it: the staff
// list read with the cards, the month's law, the panel's values.
struct TopluTemmuz {
    explicit TopluTemmuz(const std::array<double, 10> &panel)
        : sabit(core::openDatabase(core::dbSabit)), kodlar(sabit), hesap(durum(), kodlar, 2016, 7, TopluPanel{panel})
    {
    }
    static CalcState &durum()
    {
        CalcState &st = calcState();
        st = CalcState();
        KanunParametreleriOKU(st, "31.07.2016");
        return st;
    }
    // Each person's turn is shown to `her` too; `okumaSonrasi` runs between
    // the institution's reading and its first save.
    TopluListeler calistir(const std::function<void(const TopluKisiHesabi &)> &her = {},
                           const TopluCalisma::Okuma &okumaSonrasi = {})
    {
        TopluCalisma calisma(
            [this](core::Database &db, const TopluKurum &) {
                hesap.kurumHazirla(db, personnel::ListeSecimi{});
                return int(hesap.kisiSayisi());
            },
            [&](core::Database &, const TopluKurum &, int sira) {
                const ListeKisisi p = hesap.listedeki(sira - 1);
                const TopluKisiHesabi h = hesap.kisi(p.tcno, p.ad + ' ' + p.soyad);
                if (her)
                    her(h);
                return h.sonuc;
            });
        calisma.setYenidenOkuma([this](core::Database &db, const TopluKurum &) { hesap.yenidenOku(db); });
        calisma.setOkumaSonrasi(okumaSonrasi);
        this->calisma = &calisma;
        const TopluListeler l = calisma.calistir({TopluKurum{1, "BİR"}});
        this->calisma = nullptr;
        return l;
    }

    core::Database sabit;
    KodOnbellegi kodlar;
    TopluAyHesabi hesap;
    TopluCalisma *calisma = nullptr; // while it runs
};

// Another copy's saves on the July run's persons: person 8's stored
// month gets an extra income of 177 instead of 150, person 17 a month of
// his own with a deduction of 61, person 16's month is deleted, and
// person 9's June base becomes 20.000.
namespace baskaKopya {
const Kisi degisen{8}, eklenen{17}, silinen{16}, haziran{9};

void yaz(core::Database &db)
{
    platform::db::Transaction tx(db);
    db.execute("UPDATE PersonelPuantaj SET PUA_EKGELIRTUTAR1 = 177 WHERE TCNO = ? AND PUA_YIL = 2016 AND PUA_AY = 7",
               {degisen.tcno()});
    PuantajSatiri ay;
    ay.anahtar = AyAnahtari{eklenen.tcno(), 2016, 7};
    ay.gunler[0] = 26;
    ay.ekGider[0] = 3;
    ay.ekGiderTutar[0] = 61;
    ay.oranlar = bugunkuOranlar();
    ayYaz(db, ay);
    aySil(db, AyAnahtari{silinen.tcno(), 2016, 7});
    db.execute("UPDATE PersonelPuantaj SET PUA_KUMVERGIMATRAHI = 20000 WHERE TCNO = ? AND PUA_YIL = 2016 AND "
               "PUA_AY = 6",
               {haziran.tcno()});
    tx.commit();
}

int aylar(core::Database &db, const Kisi &k, int ay = 7)
{
    return db.scalar("SELECT count(*) FROM PersonelPuantaj WHERE TCNO = ? AND PUA_YIL = 2016 AND PUA_AY = ?",
                     {k.tcno(), ay})
        .toInt();
}
} // namespace baskaKopya

class TestMonthCalc : public QObject {
    Q_OBJECT
private slots:
    // The panel's days make a whole month of either wage type: each person
    // at work the whole month gets the whole month of his own type.
    void panelFitsEachWageType_data()
    {
        QTest::addColumn<int>("tip");
        QTest::addColumn<int>("ayGunu");
        QTest::addColumn<double>("normal");
        QTest::addColumn<double>("eksik");
        QTest::addColumn<int>("giris");
        QTest::addColumn<int>("cikis");
        QTest::addColumn<double>("normalSonra");
        const int aylik = int(UcretTipi::Aylik), gunluk = int(UcretTipi::Gunluk);
        // Always 4 days of weekend besides.
        QTest::newRow("31 days, 26+4, monthly keeps 30") << aylik << 31 << 26.0 << 0.0 << 0 << 0 << 26.0;
        QTest::newRow("31 days, 26+4, daily gets 31") << gunluk << 31 << 26.0 << 0.0 << 0 << 0 << 27.0;
        QTest::newRow("31 days, 27+4, monthly gets 30") << aylik << 31 << 27.0 << 0.0 << 0 << 0 << 26.0;
        QTest::newRow("31 days, 27+4, daily keeps 31") << gunluk << 31 << 27.0 << 0.0 << 0 << 0 << 27.0;
        QTest::newRow("29 days, 26+4, daily gets 29") << gunluk << 29 << 26.0 << 0.0 << 0 << 0 << 25.0;
        QTest::newRow("29 days, 25+4, monthly gets 30") << aylik << 29 << 25.0 << 0.0 << 0 << 0 << 26.0;
        QTest::newRow("28 of 29 days is no whole month") << aylik << 29 << 24.0 << 0.0 << 0 << 0 << 24.0;
        QTest::newRow("fewer days kept") << gunluk << 31 << 20.0 << 0.0 << 0 << 0 << 20.0;
        QTest::newRow("entry on the 10th keeps the panel") << aylik << 31 << 27.0 << 0.0 << 10 << 0 << 27.0;
        QTest::newRow("entry on the 1st is a whole month") << aylik << 31 << 27.0 << 0.0 << 1 << 0 << 26.0;
        QTest::newRow("exit on the 20th keeps the panel") << gunluk << 31 << 26.0 << 0.0 << 0 << 20 << 26.0;
        QTest::newRow("exit on the last day is a whole month") << gunluk << 31 << 26.0 << 0.0 << 0 << 31 << 27.0;
        QTest::newRow("2 missing days: 29 for both") << aylik << 31 << 25.0 << 2.0 << 0 << 0 << 25.0;
    }
    void panelFitsEachWageType()
    {
        QFETCH(int, tip);
        QFETCH(int, ayGunu);
        QFETCH(double, normal);
        QFETCH(double, eksik);
        QFETCH(int, giris);
        QFETCH(int, cikis);
        QFETCH(double, normalSonra);
        AyDegerleri d;
        d.yaz(KGun, normal);
        d.yaz(KGun + 1, 4);
        d.yaz(KEksikGun, eksik);
        d.yaz(KGirisGunu, giris);
        d.yaz(KCikisGunu, cikis);
        butunAyaUydur(d, UcretTipi(tip), ayGunu);
        QCOMPARE(d[KGun], normalSonra);
        QCOMPARE(d[KGun + 1], 4.0);
    }

    // The values a box keeps are the ones it shows: halves away from zero
    // on the decimal digits, not on the binary value.
    void boxesKeepWhatTheyShow_data()
    {
        QTest::addColumn<int>("kutu");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("kept");
        QTest::newRow("amount half up") << int(KFazlaMesaiTutar) << 37.125 << 37.13;
        QTest::newRow("amount of 1,005") << int(KEkGelirTutar) << 1.005 << 1.01;
        QTest::newRow("amount whole") << int(KUcret) << 3000.0 << 3000.0;
        QTest::newRow("hours one decimal") << int(KGenelMesaiSaat) << 2.25 << 2.3;
        QTest::newRow("days one decimal") << int(KGun) << 0.05 << 0.1;
        QTest::newRow("missing days one decimal") << int(KEksikGun) << 3.44 << 3.4;
        QTest::newRow("SGK days whole") << int(KSskGunu) << 29.5 << 30.0;
        QTest::newRow("entry day whole") << int(KGirisGunu) << 15.49 << 15.0;
    }
    void boxesKeepWhatTheyShow()
    {
        QFETCH(int, kutu);
        QFETCH(double, value);
        QFETCH(double, kept);
        AyDegerleri d;
        d.yaz(kutu, value);
        QCOMPARE(d[kutu], kept);
        QVERIFY(d.yazilan.test(size_t(kutu)));
        QCOMPARE(int(d.yazilan.count()), 1);
    }

    // A bulk month of a thousand persons with no display: every person
    // with a wage type stored, the rest listed, and the stored months as
    // the engine works them out.
    void bulkMonthWithoutADisplay()
    {
        QCOMPARE(QCoreApplication::instance()->metaObject()->className(), "QCoreApplication");
        testing::ModelEnv env;
        MonthFixture f(env);
        doldur();

        TopluTemmuz run({26, 4, 0, 0, 0, 0, 0, 2, 0, 0});
        const CalcState &st = calcState();
        int tavan = 0;
        const TopluListeler l = run.calistir([&tavan](const TopluKisiHesabi &h) { tavan += h.tavanMesaji ? 1 : 0; });

        int tipsiz = 0;
        for (int p = 1; p <= kKisiSayisi; ++p)
            tipsiz += Kisi{p}.tipsiz() ? 1 : 0;
        QCOMPARE(l.kaydedilen, kKisiSayisi - tipsiz);
        QCOMPARE(int(l.ucretTipiYok.size()), tipsiz);
        QVERIFY(l.ucretTipiYok.contains("AD13 SOYAD13"));
        QVERIFY(l.gunUyusmayan.isEmpty());
        QVERIFY(l.hesaplanamayan.isEmpty());
        QCOMPARE(tavan, 0);
        QVERIFY(!st.PuantajHesaplandi);

        core::Database db = core::openDatabase(core::dbPersonel, 1);
        // Gross-paid: monthly, daily, with a month carried in, with a
        // stored month and its extra income, apprentices among them.
        for (int p : {1, 3, 4, 7, 11, 12, 14, 33, 44, 77, 999}) {
            const Kisi k{p};
            QVERIFY(!k.net() && !k.tipsiz());
            const auto ay = ayOku(db, AyAnahtari{k.tcno(), 2016, 7});
            QVERIFY2(ay, qPrintable(k.tcno()));
            const CalcState beklenen = motorla(k);
            const HesapSonuc &r = beklenen.sonuc;
            const QByteArray kim = QByteArray::number(p);
            QVERIFY2(r.MthBrut > 0, kim);
            QCOMPARE(ay->sonuc.MthBrut, r.MthBrut);
            QCOMPARE(ay->sonuc.PuaSigorta, r.PuaSigorta);
            QCOMPARE(ay->sonuc.PuaIssizlikIsci, r.PuaIssizlikIsci);
            QCOMPARE(ay->sonuc.PuaVergi, r.PuaVergi);
            QCOMPARE(ay->sonuc.PuaDamgaVergisi, r.PuaDamgaVergisi);
            QCOMPARE(ay->sonuc.PuaNetUcret, r.PuaNetUcret);
            QCOMPARE(ay->oncekiKumVergiMatrahi, k.oncekiAy() ? 10000.0 + p : 0.0);
            QCOMPARE(ay->oncekiKumVergi, k.oncekiAy() ? 1500.0 + p : 0.0);
            QCOMPARE(ay->gunler[0], k.gunluk() ? 27.0 : 26.0);
            QCOMPARE(ay->gunler[17], 30.0); // SGK days
            QCOMPARE(ay->ekGelir[0], k.buAyKayitli() ? 5 : 0);
            if (k.cirak()) {
                QCOMPARE(ay->sonuc.PuaVergi, 0.0);
                QCOMPARE(ay->sonuc.PuaIssizlikIsci, 0.0);
                // Not the cumulative values of the taxpayer calculated before.
                QCOMPARE(ay->kumVergiMatrahi, 0.0);
                QCOMPARE(ay->kumVergi, 0.0);
            } else {
                QVERIFY2(ay->sonuc.PuaVergi > 0, kim);
                QCOMPARE(ay->kumVergiMatrahi, beklenen.KumVergiMatrahi);
                QCOMPARE(ay->kumVergi, beklenen.KumVergi);
            }
        }
        // Net-paid: the gross found pays the agreed net and, on top of it,
        // the net of the two overtime hours paid in the gross.
        for (int p : {5, 10, 55, 995}) {
            const Kisi k{p};
            QVERIFY(k.net() && !k.gunluk() && !k.tipsiz() && !k.buAyKayitli());
            const auto ay = ayOku(db, AyAnahtari{k.tcno(), 2016, 7});
            QVERIFY2(ay, qPrintable(k.tcno()));
            const double mesai = ay->gunler[15];
            QVERIFY(mesai > 0);
            QVERIFY2(ay->sonuc.PuaNetUcret > k.ucret() && ay->sonuc.PuaNetUcret < k.ucret() + mesai,
                     qPrintable(para(ay->sonuc.PuaNetUcret)));
            QVERIFY(ay->sonuc.MthBrut > ay->sonuc.PuaNetUcret);
            QCOMPARE(ay->gunler[0], 26.0);
        }
        QVERIFY(!ayOku(db, AyAnahtari{Kisi{13}.tcno(), 2016, 7}));
        QVERIFY(ayOku(db, AyAnahtari{Kisi{52}.tcno(), 2016, 7})); // stored before, kept as stored
    }

    // Another copy saving while the run holds the institution: its save
    // waits for the run's commit, with the file named for the wait note,
    // and then stands as it saved it; no month doubled.
    void anotherCopysSaveWaitsForTheRun()
    {
        testing::ModelEnv env;
        MonthFixture f(env);
        doldur(40);
        using namespace baskaKopya;
        const QString yol = core::personelDbPath(1);
        QSemaphore bekliyor;
        std::atomic<bool> bekledi{false};
        QString beklenenDosya;
        const platform::db::BusyWaitHook onceki = platform::db::busyWaitHook();
        platform::db::setBusyWaitHook([&](bool waiting) {
            if (waiting && !bekledi) {
                beklenenDosya = platform::db::busyWaitFile();
                bekledi = true;
                bekliyor.release();
            }
        });
        std::thread kopya;
        QString hata;
        TopluTemmuz run({26, 4, 0, 0, 0, 0, 0, 0, 0, 0});
        const TopluListeler l = run.calistir({}, [&](core::Database &, const TopluKurum &) {
            kopya = std::thread([&] {
                try {
                    core::Database db(yol);
                    yaz(db);
                } catch (const platform::Error &e) {
                    hata = e.description();
                }
                // Written without waiting: the run goes on all the same.
                if (!bekledi)
                    bekliyor.release();
            });
            // The run goes on once the copy waits for its lock.
            bekliyor.acquire();
        });
        kopya.join();
        platform::db::setBusyWaitHook(onceki);
        QVERIFY2(hata.isEmpty(), qPrintable(hata));
        QCOMPARE(beklenenDosya, yol);
        QVERIFY(l.kaydedilen > 30);

        core::Database db = core::openDatabase(core::dbPersonel, 1);
        QCOMPARE(ayOku(db, AyAnahtari{degisen.tcno(), 2016, 7})->ekGelirTutar[0], 177.0);
        QCOMPARE(aylar(db, eklenen), 1);
        QCOMPARE(ayOku(db, AyAnahtari{eklenen.tcno(), 2016, 7})->ekGiderTutar[0], 61.0);
        QCOMPARE(aylar(db, silinen), 0);
        QCOMPARE(db.scalar("SELECT PUA_KUMVERGIMATRAHI FROM PersonelPuantaj WHERE TCNO = ? AND PUA_AY = 6",
                           {haziran.tcno()})
                     .toDouble(),
                 20000.0);
        QCOMPARE(aylar(db, haziran), 1);
    }

    // A message lets the run's lock go in the middle of the institution and
    // another copy saves then: the persons after it are calculated from
    // what that copy stored. A second run over the result changes nothing.
    void runReadsAgainAfterLettingItsLockGo()
    {
        testing::ModelEnv env;
        MonthFixture f(env);
        doldur(40);
        using namespace baskaKopya;
        int sira = 0;
        TopluTemmuz run({26, 4, 0, 0, 0, 0, 0, 0, 0, 0});
        run.calistir([&](const TopluKisiHesabi &) {
            // The first person's turn is done again after the message.
            if (++sira != 1)
                return;
            run.calisma->bekleyenleriYaz();
            core::Database db = core::openDatabase(core::dbPersonel, 1);
            QVERIFY(!db.inTransaction());
            yaz(db);
        });
        core::Database db = core::openDatabase(core::dbPersonel, 1);
        QCOMPARE(ayOku(db, AyAnahtari{degisen.tcno(), 2016, 7})->ekGelirTutar[0], 177.0);
        QCOMPARE(aylar(db, eklenen), 1);
        QCOMPARE(ayOku(db, AyAnahtari{eklenen.tcno(), 2016, 7})->ekGiderTutar[0], 61.0);
        // Deleted, then calculated afresh: without the stored extra income.
        QCOMPARE(aylar(db, silinen), 1);
        QCOMPARE(ayOku(db, AyAnahtari{silinen.tcno(), 2016, 7})->ekGelir[0], 0);
        QCOMPARE(ayOku(db, AyAnahtari{haziran.tcno(), 2016, 7})->oncekiKumVergiMatrahi, 20000.0);

        const auto aylarinTumu = [&db] {
            QStringList satirlar;
            db.forEachRow("SELECT * FROM PersonelPuantaj ORDER BY rowid", {}, [&](const platform::db::Row &row) {
                QStringList degerler;
                for (int c = 0; c < row.size(); ++c)
                    degerler << row.value(c).toString();
                satirlar << degerler.join('|');
            });
            return satirlar;
        };
        const QStringList ilk = aylarinTumu();
        TopluTemmuz({26, 4, 0, 0, 0, 0, 0, 0, 0, 0}).calistir();
        QCOMPARE(aylarinTumu(), ilk);
    }

    // Runs against another process saving months: at each run's reading
    // the other copy saves a month of the run (an extra income changed, a
    // month of its own where none was stored, a month deleted). Its save
    // waits for the run's commit and stands: never undone, never doubled.
    void runsAgainstAWriterProcess()
    {
        testing::ModelEnv env;
        MonthFixture f(env);
        doldur(40);
        QProcess kopya;
        kopya.start(QStringLiteral(MONTH_WRITER), {core::personelDbPath(1)});
        QVERIFY(kopya.waitForStarted());
        const auto satir = [&kopya] {
            while (!kopya.canReadLine())
                if (!kopya.waitForReadyRead(60000))
                    return QByteArray();
            return kopya.readLine().trimmed();
        };
        core::Database db = core::openDatabase(core::dbPersonel, 1);
        const auto ay = [&db](const Kisi &k) { return ayOku(db, AyAnahtari{k.tcno(), 2016, 7}); };
        for (int tur = 0; tur < 12; ++tur) {
            const Kisi k{tur + 1};
            const double tutar = 100 + tur;
            QByteArray komut;
            switch (tur % 3) {
            case 0: {
                // A stored month with an extra income.
                PuantajSatiri m;
                m.anahtar = AyAnahtari{k.tcno(), 2016, 7};
                m.gunler[0] = 26;
                m.ekGelir[0] = 5;
                m.ekGelirTutar[0] = 150;
                m.oranlar = bugunkuOranlar();
                ayYaz(db, m);
                komut = "gelir " + k.tcno().toLatin1() + ' ' + QByteArray::number(tutar);
                break;
            }
            case 1:
                // No month stored before the run.
                aySil(db, AyAnahtari{k.tcno(), 2016, 7});
                komut = "ekle " + k.tcno().toLatin1() + ' ' + QByteArray::number(tutar);
                break;
            default:
                komut = "sil " + k.tcno().toLatin1();
                break;
            }
            QByteArray ilk;
            TopluTemmuz run({26, 4, 0, 0, 0, 0, 0, 0, 0, 0});
            run.calistir({}, [&](core::Database &, const TopluKurum &) {
                kopya.write(komut + '\n');
                // Waiting for the run's lock, or done when nothing held it.
                ilk = satir();
            });
            QByteArray son = ilk;
            while (son == "waiting")
                son = satir();
            QCOMPARE(son, QByteArray("done"));
            const QByteArray kim = QByteArray::number(tur);
            switch (tur % 3) {
            case 0:
                QVERIFY2(ay(k) && ay(k)->ekGelirTutar[0] == tutar, kim);
                break;
            case 1:
                QCOMPARE(db.scalar("SELECT count(*) FROM PersonelPuantaj WHERE TCNO = ? AND PUA_YIL = 2016 AND "
                                   "PUA_AY = 7",
                                   {k.tcno()})
                             .toInt(),
                         1);
                QVERIFY2(ay(k)->ekGiderTutar[0] == tutar, kim);
                break;
            default:
                QVERIFY2(!ay(k), kim);
                break;
            }
            QCOMPARE(ilk, QByteArray("waiting"));
        }
        kopya.closeWriteChannel();
        QVERIFY(kopya.waitForFinished(60000));
        QCOMPARE(kopya.exitCode(), 0);
    }

    // A number finds its place whether it is kept as a value or as a text;
    // texts that differ never meet, and the first place given stays.
    void numbersFindTheirPlaces()
    {
        const QStringList numaralar{"12345678901", "012345678901", "0",   "00",  "1234567890123456789",
                                    "123456789012345678", " 123", "123", "12a", "İ"};
        NumaraDizini d;
        for (int i = 0; i < numaralar.size(); ++i)
            d.ekle(numaralar[i], i);
        d.ekle("12345678901", 99);
        d.ekle(" 123", 99);
        for (int i = 0; i < numaralar.size(); ++i)
            QCOMPARE(d.yeri(numaralar[i]), i);
        for (const char *yok : {"", "0123", "1234", "123 ", "000"})
            QCOMPARE(d.yeri(QString::fromUtf8(yok)), -1);
        d.clear();
        QCOMPARE(d.yeri("12345678901"), -1);
        // Growing past its room keeps every place.
        for (int i = 0; i < 5000; ++i)
            d.ekle(QString::number(10000000000LL + 7919LL * i), i);
        for (int i = 0; i < 5000; ++i)
            QCOMPARE(d.yeri(QString::number(10000000000LL + 7919LL * i)), i);
        QCOMPARE(d.yeri("10000000001"), -1);
    }

    // Two cards of one number: both listed and run, one month stored.
    void twoCardsOfOneNumberStoreOneMonth()
    {
        testing::ModelEnv env;
        MonthFixture f(env);
        core::Database db = core::openDatabase(core::dbPersonel, 1);
        for (const char *ad : {"ALİ", "VELİ"})
            db.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_Ad, Per_Soyad, Per_IseIlkGirisTarihi, Per_UcretTipi, "
                       "Per_HesaplamaTipi, Per_Ucret, Per_SSKKes) VALUES ('12312312312', ?, 'KAYA', '2010-01-01', "
                       "'1', 'B', 3000, 14)",
                       {QString::fromUtf8(ad)});
        QCOMPARE(TopluTemmuz({26, 4, 0, 0, 0, 0, 0, 0, 0, 0}).calistir().kaydedilen, 2);
        QCOMPARE(db.scalar("SELECT count(*) FROM PersonelPuantaj WHERE TCNO = '12312312312'").toInt(), 1);
    }

    // The run reads its staff list with the cards: the list the timesheet
    // shows, for any letter, order and month, and each person calculated on
    // the first card of his number by record order, wherever the list puts it.
    void bulkListIsTheStaffList_data()
    {
        QTest::addColumn<QString>("harf");
        QTest::addColumn<bool>("soyadinaGore");
        QTest::addColumn<int>("ay");
        QTest::newRow("everybody by name") << "" << false << 3;
        QTest::newRow("everybody by surname") << "*" << true << 3;
        QTest::newRow("I by name") << "I" << false << 3;
        QTest::newRow("i by name") << "i" << false << 3;
        QTest::newRow("C by name") << "C" << false << 3;
        QTest::newRow("Ş by surname") << "Ş" << true << 3;
        QTest::newRow("A by name, month after an exit") << "A" << false << 4;
        QTest::newRow("everybody, month before an entry") << "" << false << 1;
    }
    void bulkListIsTheStaffList()
    {
        QFETCH(QString, harf);
        QFETCH(bool, soyadinaGore);
        QFETCH(int, ay);
        testing::ModelEnv env;
        MonthFixture f(env);
        core::Database db = core::openDatabase(core::dbPersonel, 1);
        const auto kart = [&db](const QVariant &tcno, const QVariant &ad, const QVariant &soyad, const QString &ilk,
                                const QVariant &cikis = QVariant(), const QString &ucretTipi = "1") {
            db.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_Ad, Per_Soyad, Per_IseIlkGirisTarihi, "
                       "Per_IstenCikisTarihi, Per_UcretTipi, Per_Ucret) VALUES (?, ?, ?, ?, ?, ?, 3000)",
                       {tcno, ad, soyad, ilk, cikis, ucretTipi});
        };
        kart("11111111111", "ismail", "Ak", "2016-01-01");
        kart("22222222222", "Işık", "Bal", "2016-01-01");
        kart("33333333333", "ılgın", "Can", "2016-01-01");
        kart("44444444444", "Çağla", "Zengin", "2016-02-01");
        kart("55555555555", "Ceren", "Şahin", "2016-01-01", QVariant(), "7"); // a wage type no one reads
        kart("66666666666", " Ahmet ", "Yılmaz", "2016-01-01");
        kart("77777777777", "Aslı", "Önce", "2015-01-01", "2016-03-15");
        kart(QVariant(), "Adsız", "Numarasız", "2016-01-01");
        kart(" 88888888888", "Boşluk", "Önde", "2016-01-01");
        kart("99999999999", "Zehra", "İlk", "2016-01-01");
        kart("99999999999", "Ayten", "İkinci", "2016-01-01");
        kart("12121212121", QVariant(), "Adı Yok", "2016-01-01");

        CalcState &st = calcState();
        st = CalcState();
        KanunParametreleriOKU(st, "31.03.2016");
        core::Database sabit = core::openDatabase(core::dbSabit);
        KodOnbellegi kodlar(sabit);
        TopluAyHesabi hesap(st, kodlar, 2016, ay, TopluPanel{});
        hesap.kurumHazirla(db, personnel::ListeSecimi{harf, soyadinaGore, false, false});

        const QVector<PersonelSatiri> liste = personelListesi(db, harf, soyadinaGore, Donem{2016, ay});
        QCOMPARE(hesap.kisiSayisi(), liste.size());
        for (qsizetype i = 0; i < liste.size(); ++i) {
            const ListeKisisi k = hesap.listedeki(i);
            const PersonelSatiri &p = liste[i];
            QCOMPARE(k.ad, p.Per_Ad);
            QCOMPARE(k.soyad, p.Per_Soyad);
            QCOMPARE(k.tcno, p.Per_Tcno);
            const TopluKisiHesabi h = hesap.kisi(k.tcno, k.ad + ' ' + k.soyad);
            // The first card of a number decides; a number stored with
            // blanks is the card of the number; a card read in vain, or no
            // number, no calculation.
            const QString ad = k.tcno == "99999999999" ? "Zehra İlk" : k.ad + ' ' + k.soyad;
            QCOMPARE(h.sonuc.adSoyad, ad);
            const bool hesaplanir = !k.tcno.isEmpty() && k.tcno != "55555555555";
            QCOMPARE(h.hesaplandi, hesaplanir);
        }
    }
};

PERSONEL_TEST(TestMonthCalc);
#include "tst_month_calc.moc"

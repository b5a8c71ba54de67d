#include "modelenv.h"
#include "testregistry.h"
#include "institution.h"

#include "core/model/database.h"
#include "core/model/ini_store.h"
#include "core/model/startup_values.h"
#include "payroll/model/law_params.h"
#include "payroll/model/month_calc.h"
#include "payroll/model/month_row.h"
#include "payroll/model/month_save.h"

#include <QTest>

using namespace payroll;

namespace {

const QString kTc = QStringLiteral("11111111111");
const AyAnahtari kMart{kTc, 2016, 3};

// Institution 1, the 2016 law set with its brackets and a ceiling of
// 12.352,50, one gross-paid monthly worker at 3.000.
struct SaveFixture {
    explicit SaveFixture(const testing::ModelEnv &env)
    {
        fixtures::yeniKurum(env);
        core::data().AktifKurumNo = 1;
        db = core::openDatabase(core::dbPersonel, 1);
        db.execute("UPDATE Firma SET issizlikSigortasi = 'E', vergi = 'E', damgaPulu = 'E'");
        sabit = core::openDatabase(core::dbSabit);
        sabit.execute("INSERT INTO KanunParametreleri (GecerlilikTarihi, sskTavan, asgariUcret, isverenIssizlikSigorta, "
                      "isciIssizlikSigorta, damgaVergisi, gunlukCalismaSaati) "
                      "VALUES ('2016-01-01', 12352.50, 1647, 2, 1, 7.59, 8)");
        sabit.execute("INSERT INTO VergiMatrahlari VALUES ('2016-01-01', 12600, 15), ('2016-01-01', 999999999, 20)");
        db.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_Ad, Per_Soyad, Per_SSKStatu, Per_HesaplamaTipi, "
                   "Per_Ucret, Per_UcretTipi, Per_SSKKes, Per_IseIlkGirisTarihi) "
                   "VALUES (?, 'ALİ', 'VELİ', '1', 'B', 3000, '1', 14, '2010-01-01')",
                   {kTc});
    }
    ~SaveFixture()
    {
        db.close();
        sabit.close();
        calcState() = CalcState();
        core::resetDataValues();
        core::resetStartupValues();
    }

    // The month as a screen opens it: what it read, its boxes with the
    // card's wage and 26 + 4 days, and the trace of the stored month.
    EkrandakiAy ac(double ikramiye = 0)
    {
        EkrandakiAy e;
        e.anahtar = kMart;
        e.adSoyad = QStringLiteral("ALİ VELİ");
        e.okunan = dayanaklariOku(db, kMart);
        dayanaklariUygula(e.st, e.okunan);
        kartKutulari(e.d, *e.okunan.kart);
        e.d.yaz(KGun, 26);
        e.d.yaz(KGun + 1, 4);
        e.d.yaz(KIkramiye, ikramiye);
        iz = ayIzi(db, kMart);
        return e;
    }

    // The same with an income of 500 under code 8 ("Yol", SGK and tax), a
    // BES deduction of 2 % under code 4 and union dues of 50 under code 5
    // that lower the tax base: their descriptions and flags as the screen
    // took them from the code tables.
    EkrandakiAy acKodlarla()
    {
        sabit.execute("INSERT INTO GelirTanimlari VALUES (8, 'Yol', '1', '1'), (9, 'Prim', '1', '1')");
        sabit.execute("INSERT INTO GiderTanimlari VALUES (4, 'BES %2'), (5, 'Sendika Aidatı')");
        core::IniOkuYaz("YAZ", core::KurumIniPath(), "SENDIKA", "VERGI", "1");
        EkrandakiAy e = ac();
        e.d.gelirKodu[0] = 8;
        e.d.gelirler[0] = EkGelir{QStringLiteral("Yol"), 0, true, true};
        e.d.yaz(KEkGelirTutar, 500);
        e.d.giderKodu[0] = 4;
        e.d.giderAciklamalari[0] = QStringLiteral("BES %2");
        e.d.giderKodu[1] = 5;
        e.d.giderAciklamalari[1] = QStringLiteral("Sendika Aidatı");
        e.d.yaz(KEkGiderTutar + 1, 50);
        return e;
    }

    core::Database db;
    core::Database sabit;
    AyIzi iz;
};

} // namespace

class TestMonthSave : public QObject {
    Q_OBJECT
private slots:
    // The save calculates the boxes once under the lock: written when what
    // the month is calculated with is still what the screen read, refused
    // with what changed otherwise; its calculation is what is written, or
    // the reason nothing is.
    void calculatesOnceAndWritesItsOwnResult_data()
    {
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<double>("ikramiye");
        QTest::addColumn<int>("durum");
        QTest::addColumn<double>("brut");
        QTest::newRow("as read") << "" << 0.0 << int(AyKaydi::Yazildi) << 3000.0;
        QTest::newRow("a bonus typed after the calculation")
            << "" << 500.0 << int(AyKaydi::Yazildi) << 3500.0;
        QTest::newRow("the card's name, no figure")
            << "UPDATE PersonelBilgi SET Per_Ad = 'ALİ RIZA'" << 0.0 << int(AyKaydi::Yazildi) << 3000.0;
        QTest::newRow("the card's wage") << "UPDATE PersonelBilgi SET Per_Ucret = 3100" << 0.0
                                         << int(AyKaydi::HesapDegisti) << 3100.0;
        QTest::newRow("the firm's switch") << "UPDATE Firma SET issizlikSigortasi = 'H'" << 0.0
                                           << int(AyKaydi::HesapDegisti) << 3000.0;
        QTest::newRow("the month stored") << "INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY) VALUES "
                                             "('11111111111', 2016, 3)"
                                          << 0.0 << int(AyKaydi::AyDegisti) << 0.0;
        QTest::newRow("above the ceiling") << "" << 10000.0 << int(AyKaydi::Reddedildi) << 13000.0;
    }
    void calculatesOnceAndWritesItsOwnResult()
    {
        QFETCH(QString, elsewhere);
        QFETCH(double, ikramiye);
        QFETCH(int, durum);
        QFETCH(double, brut);
        testing::ModelEnv env;
        SaveFixture f(env);
        const EkrandakiAy ekran = f.ac(ikramiye);
        if (!elsewhere.isEmpty())
            f.db.execute(elsewhere);
        const std::optional<AyIzi> once = ayIzi(f.db, kMart);

        const AyKaydi k = ayiHesaplayipYaz(f.db, ekran, f.iz);
        QCOMPARE(int(k.durum), durum);
        const std::optional<PuantajSatiri> kayitli = ayOku(f.db, kMart);
        if (k.durum == AyKaydi::AyDegisti) {
            QVERIFY(!k.hesap);
            QVERIFY(k.simdiki == *once);
            return;
        }
        QVERIFY(k.hesap);
        QCOMPARE(k.hesap->st.sonuc.MthBrut, brut);
        if (k.durum != AyKaydi::Yazildi) {
            // Nothing written: the month as it was.
            QVERIFY(ayIzi(f.db, kMart) == *once);
            QCOMPARE(k.durum == AyKaydi::Reddedildi, bool(k.hesap->h.tavanMesaji));
            QCOMPARE(k.kartDegisti, elsewhere.contains("Per_Ucret"));
            QCOMPARE(k.firmaDegisti, elsewhere.contains("Firma"));
            return;
        }
        // What is written is the calculation handed back, and a fresh
        // calculation of its own stored values.
        QVERIFY(kayitli && k.hesap->satir);
        QStringList farklar;
        QVERIFY2(ayniAy(*kayitli, *k.hesap->satir, &farklar), qPrintable(farklar.join("; ")));
        const std::optional<PuantajSatiri> taze = kayitliAyinHesabi(CalcState(), f.db, *kayitli);
        QVERIFY(taze);
        QVERIFY2(ayniAy(*taze, *kayitli, &farklar), qPrintable(farklar.join("; ")));
        QCOMPARE(kayitli->adSoyad, QStringLiteral("ALİ VELİ"));
    }

    // The descriptions and flags of the month's income and deduction codes
    // are read under the lock with the rest: a change elsewhere that the
    // calculation reads stores nothing and hands back the month calculated
    // on the codes as stored, which a second save then writes; a change it
    // does not read, or of a code the month does not use, saves quietly.
    void codesChangedElsewhere_data()
    {
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<bool>("degisti");
        QTest::addColumn<double>("sgkMatrahi"); // of the month written at last
        QTest::addColumn<double>("bes");
        QTest::newRow("nothing") << "" << false << 3500.0 << 60.0;
        QTest::newRow("the income's words, none the calculation reads")
            << "UPDATE GelirTanimlari SET TanimAciklamasi = 'Yol Parası' WHERE TanimKodu = 8" << false << 3500.0
            << 60.0;
        QTest::newRow("a code the month does not use")
            << "UPDATE GelirTanimlari SET Sigorta = '0' WHERE TanimKodu = 9" << false << 3500.0 << 60.0;
        QTest::newRow("the income's SGK and tax flags off")
            << "UPDATE GelirTanimlari SET Sigorta = '0', Vergi = '0' WHERE TanimKodu = 8" << true << 3000.0 << 60.0;
        QTest::newRow("the income's tax flag off")
            << "UPDATE GelirTanimlari SET Vergi = '0' WHERE TanimKodu = 8" << true << 3500.0 << 60.0;
        QTest::newRow("the income made the meal allowance")
            << "UPDATE GelirTanimlari SET TanimAciklamasi = 'Yemek' WHERE TanimKodu = 8" << true << 3414.46 << 60.0;
        QTest::newRow("the income code deleted")
            << "DELETE FROM GelirTanimlari WHERE TanimKodu = 8" << true << 3000.0 << 60.0;
        QTest::newRow("the deduction's BES percentage")
            << "UPDATE GiderTanimlari SET TanimAciklamasi = 'BES %3' WHERE TanimKodu = 4" << true << 3500.0 << 90.0;
        QTest::newRow("the deduction no longer union dues")
            << "UPDATE GiderTanimlari SET TanimAciklamasi = 'Aidat' WHERE TanimKodu = 5" << true << 3500.0 << 60.0;
    }
    void codesChangedElsewhere()
    {
        QFETCH(QString, elsewhere);
        QFETCH(bool, degisti);
        QFETCH(double, sgkMatrahi);
        QFETCH(double, bes);
        testing::ModelEnv env;
        SaveFixture f(env);
        EkrandakiAy ekran = f.acKodlarla();
        if (!elsewhere.isEmpty()) {
            core::Database baska(f.sabit.path());
            baska.execute(elsewhere);
        }

        AyKaydi k = ayiHesaplayipYaz(f.db, ekran, f.iz);
        QVERIFY(k.hesap);
        if (degisti) {
            QCOMPARE(int(k.durum), int(AyKaydi::HesapDegisti));
            QVERIFY(k.kodDegisti);
            QVERIFY(!k.kartDegisti && !k.firmaDegisti && !k.kanunDegisti && !k.oncekiDegisti);
            QVERIFY2(hesapDegistiMesaji(k).startsWith("Gelir-gider tanımları siz bu ayı açtıktan sonra başka bir "
                                                      "yerde değiştirildi"),
                     qPrintable(hesapDegistiMesaji(k)));
            QVERIFY(ayIzi(f.db, kMart) == f.iz);
            // Shown, then saved again as the screen now holds it.
            ekran.d = k.hesap->d;
            k = ayiHesaplayipYaz(f.db, ekran, f.iz);
        }
        QCOMPARE(int(k.durum), int(AyKaydi::Yazildi));
        const std::optional<PuantajSatiri> kayitli = ayOku(f.db, kMart);
        QVERIFY(kayitli);
        QCOMPARE(kayitli->sonuc.MthSigorta, sgkMatrahi);
        QCOMPARE(kayitli->ekGiderTutar[0], bes);
        QStringList farklar;
        CalcState sendikaVergiden;
        sendikaVergiden.SendikaVergiIndirimi = QStringLiteral("1");
        const std::optional<PuantajSatiri> taze = kayitliAyinHesabi(sendikaVergiden, f.db, *kayitli);
        QVERIFY(taze);
        QVERIFY2(ayniAy(*taze, *kayitli, &farklar), qPrintable(farklar.join("; ")));
    }

    // Kurum.ini's switches that the calculation reads are read under the
    // lock with the rest: another copy turning the union dues' exemption
    // off (anything but "1"), or the communiqué's net floor on, stores
    // nothing and names the change; a second save writes the new figures.
    // A line written again to the same effect saves quietly, and so does the
    // exemption turned off for a month without union dues, or whose
    // union-dues line holds 0,00 (no deduction), whose figures it cannot
    // change: the month with a line of 0,00 is stored with the figures of
    // one without it.
    void kurumIniSwitchesChangedElsewhere_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QStringList>("lines"); // key, value, ...
        QTest::addColumn<bool>("sendikasiz");   // the union-dues row left empty
        QTest::addColumn<double>("sendikaTutari"); // the union-dues row's amount
        QTest::addColumn<QString>("word");      // the message's start; empty: saved at once
        QTest::addColumn<double>("vergiMatrahi");
        QTest::addColumn<double>("net");        // 0: not checked
        const QString sendika = "Diğer Parametreler'deki \"SENDİKA Aidatı VERGİ'den MUAF olsun\" seçeneği";
        QTest::newRow("union dues' exemption off")
            << "SENDIKA" << QStringList{"VERGI", "0"} << false << 50.0 << sendika << 2975.0 << 0.0;
        QTest::newRow("union dues' exemption written E")
            << "SENDIKA" << QStringList{"VERGI", "E"} << false << 50.0 << sendika << 2975.0 << 0.0;
        QTest::newRow("union dues' exemption written again")
            << "SENDIKA" << QStringList{"VERGI", "1"} << false << 50.0 << "" << 2925.0 << 0.0;
        QTest::newRow("union dues' exemption off, a month without union dues")
            << "SENDIKA" << QStringList{"VERGI", "0"} << true << 0.0 << "" << 2975.0 << 0.0;
        QTest::newRow("union dues' exemption off, a union-dues line of 0,00")
            << "SENDIKA" << QStringList{"VERGI", "0"} << false << 0.0 << "" << 2975.0 << 0.0;
        QTest::newRow("union dues' exemption on, a union-dues line of 0,00")
            << "SENDIKA" << QStringList{"VERGI", "1"} << false << 0.0 << "" << 2975.0 << 0.0;
        QTest::newRow("the net floor on") << "teblig" << QStringList{"chkteblig", "1", "29871", "5000"} << false
                                          << 50.0 << "Kanun parametreleri" << 2925.0 << 5000.0;
        QTest::newRow("the net floor's amount, the floor off")
            << "teblig" << QStringList{"chkteblig", "0", "29871", "5000"} << false << 50.0 << "" << 2925.0 << 0.0;
    }
    void kurumIniSwitchesChangedElsewhere()
    {
        QFETCH(QString, section);
        QFETCH(QStringList, lines);
        QFETCH(bool, sendikasiz);
        QFETCH(double, sendikaTutari);
        QFETCH(QString, word);
        QFETCH(double, vergiMatrahi);
        QFETCH(double, net);
        testing::ModelEnv env;
        SaveFixture f(env);
        EkrandakiAy ekran = f.acKodlarla();
        ekran.d.yaz(KEkGiderTutar + 1, sendikaTutari);
        if (sendikasiz) {
            ekran.d.giderKodu[1] = 0;
            ekran.d.giderAciklamalari[1].clear();
            ekran.d.yaz(KEkGiderTutar + 1, 0);
        }
        for (qsizetype i = 0; i + 1 < lines.size(); i += 2)
            core::IniOkuYaz("YAZ", core::KurumIniPath(), section, lines[i], lines[i + 1]);

        AyKaydi k = ayiHesaplayipYaz(f.db, ekran, f.iz);
        QVERIFY(k.hesap);
        if (!word.isEmpty()) {
            QCOMPARE(int(k.durum), int(AyKaydi::HesapDegisti));
            QCOMPARE(k.sendikaDegisti, section == "SENDIKA");
            QCOMPARE(k.kanunDegisti, section == "teblig");
            QVERIFY(!k.kartDegisti && !k.firmaDegisti && !k.kodDegisti && !k.oncekiDegisti);
            QVERIFY2(hesapDegistiMesaji(k).startsWith(word + " siz bu ayı açtıktan sonra başka bir yerde değiştirildi"),
                     qPrintable(hesapDegistiMesaji(k)));
            QVERIFY(ayIzi(f.db, kMart) == f.iz);
            // Shown, then saved again on the state shown.
            ekran.d = k.hesap->d;
            ekran.st = k.hesap->st;
            k = ayiHesaplayipYaz(f.db, ekran, f.iz);
        }
        QCOMPARE(int(k.durum), int(AyKaydi::Yazildi));
        const std::optional<PuantajSatiri> kayitli = ayOku(f.db, kMart);
        QVERIFY(kayitli);
        QCOMPARE(kayitli->sonuc.MthVergi, vergiMatrahi);
        if (net != 0)
            QCOMPARE(kayitli->sonuc.PuaNetUcret, net);
        QStringList farklar;
        const std::optional<PuantajSatiri> taze = kayitliAyinHesabi(CalcState(), f.db, *kayitli);
        QVERIFY(taze);
        QVERIFY2(ayniAy(*taze, *kayitli, &farklar), qPrintable(farklar.join("; ")));
        if (sendikaTutari == 0 && !sendikasiz) {
            // The figures of the same month without the line.
            ekran.d.giderKodu[1] = 0;
            ekran.d.giderAciklamalari[1].clear();
            const AyIzi iz = ayIzi(f.db, kMart);
            QCOMPARE(int(ayiHesaplayipYaz(f.db, ekran, iz).durum), int(AyKaydi::Yazildi));
            const std::optional<PuantajSatiri> satirsiz = ayOku(f.db, kMart);
            QCOMPARE(satirsiz->sonuc.PuaNetUcret, kayitli->sonuc.PuaNetUcret);
            QCOMPARE(satirsiz->sonuc.MthVergi, kayitli->sonuc.MthVergi);
            QCOMPARE(satirsiz->kumVergi, kayitli->kumVergi);
        }
    }

    // The save checks under its lock that the month is stored as the screen
    // read it: another copy's change, deletion or new month stops it with
    // nothing written and tells how the month is now; told, the clerk may
    // save his own over it.
    void saveComparesWhatWasRead_data()
    {
        QTest::addColumn<bool>("kayitliOkundu");
        QTest::addColumn<QString>("baskasi");
        QTest::newRow("stored, unchanged") << true << "";
        QTest::newRow("none stored, none since") << false << "";
        QTest::newRow("stored, changed since") << true << "UPDATE PersonelPuantaj SET PUA_IKRAMIYE = 100";
        QTest::newRow("stored, deleted since") << true << "DELETE FROM PersonelPuantaj";
        QTest::newRow("stored, deleted and saved again alike")
            << true << "INSERT INTO PersonelPuantaj SELECT * FROM PersonelPuantaj; "
                       "DELETE FROM PersonelPuantaj WHERE rowid = (SELECT min(rowid) FROM PersonelPuantaj)";
        QTest::newRow("none stored, stored since")
            << false << "INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_IKRAMIYE) VALUES ('" + kTc
                   + "', 2016, 3, 100)";
    }
    void saveComparesWhatWasRead()
    {
        QFETCH(bool, kayitliOkundu);
        QFETCH(QString, baskasi);
        testing::ModelEnv env;
        SaveFixture f(env);
        if (kayitliOkundu) {
            const EkrandakiAy ilk = f.ac();
            QCOMPARE(int(ayiHesaplayipYaz(f.db, ilk, f.iz).durum), int(AyKaydi::Yazildi));
        }
        const EkrandakiAy ekran = f.ac(250);
        QCOMPARE(f.iz.satirlar.size(), kayitliOkundu ? 1 : 0);
        {
            core::Database baska(f.db.path());
            for (const QString &sql : baskasi.split("; ", Qt::SkipEmptyParts))
                baska.execute(sql);
        }
        const AyIzi baskasininki = ayIzi(f.db, kMart);
        auto sayi = [&f] { return f.db.scalar("SELECT count(*) FROM PersonelPuantaj").toInt(); };

        const AyKaydi k = ayiHesaplayipYaz(f.db, ekran, f.iz);
        if (baskasi.isEmpty()) {
            QCOMPARE(int(k.durum), int(AyKaydi::Yazildi));
        } else {
            QCOMPARE(int(k.durum), int(AyKaydi::AyDegisti));
            QVERIFY(k.simdiki == baskasininki);
            QVERIFY(ayIzi(f.db, kMart) == baskasininki);
            QCOMPARE(int(ayiHesaplayipYaz(f.db, ekran, k.simdiki).durum), int(AyKaydi::Yazildi));
        }
        QCOMPARE(sayi(), 1);
        QCOMPARE(ayOku(f.db, kMart)->sonuc.MthBrut, 3250.0);
    }
};

PERSONEL_TEST(TestMonthSave);
#include "tst_month_save.moc"

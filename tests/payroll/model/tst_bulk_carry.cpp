/*
 * Tests the bulk carry of a month's PersonelPuantaj rows into the following month for institution
 * 1, from listing persons and loading one person's card into a CalcState up to whole runs over a
 * list of numbers. BulkFixture builds a fresh institution with its Firma switches on and two law
 * sets, and its card and month helpers insert PersonelBilgi and PersonelPuantaj rows with defaults
 * that each test overrides. Tests that carry call aktarimaHazirla on the fixture's state first,
 * then drive PuantajAKTAR, kisiyiAktar or kisileriAktar and check the written month through ayOku.
 * A run reports through three callbacks: one for errors, one before each person and one after each
 * person with its index, result and a count.
 */
#include "modelenv.h"
#include "testregistry.h"
#include "institution.h"
#include "institution_db.h"

#include "core/model/database.h"
#include "core/model/startup_values.h"
#include "payroll/model/bulk_carry.h"
#include "payroll/model/carry_forward.h"
#include "payroll/model/law_params.h"
#include "payroll/model/month_row.h"
#include "platform/error.h"

#include <QSemaphore>
#include <QTest>
#include <atomic>
#include <thread>

using payroll::CalcState;
using payroll::KisiSonucu;

// Registers KisiSonucu with Qt's meta-type system so values of it can be held in a QVariant.
Q_DECLARE_METATYPE(payroll::KisiSonucu)

namespace {

// Institution 1 with its firm switches on, two law sets and the codes.
struct BulkFixture {
    // Each test builds its own fixture, so every slot starts from a new institution and fresh law
    // tables.
    explicit BulkFixture(const testing::ModelEnv &env)
    {
        fixtures::yeniKurum(env);
        db = core::openDatabase(core::dbPersonel, 1);
        // The UPDATE runs first and changes nothing on an empty Firma table, so the count check
        // below inserts the one row with all three switches on in that case.
        db.execute("UPDATE Firma SET issizlikSigortasi = 'E', vergi = 'E', damgaPulu = 'E'");
        if (db.scalar("SELECT count(*) FROM Firma").toInt() == 0)
            db.execute("INSERT INTO Firma (issizlikSigortasi, vergi, damgaPulu) VALUES ('E', 'E', 'E')");
        // Law parameters and tax brackets go into the shared constant database, not the
        // institution's own.
        core::Database sabit = core::openDatabase(core::dbSabit);
        // The ceilings tell the sets apart; the second comes in force mid-June.
        for (const auto &[iso, ceiling] : {std::pair{"2016-01-01", 100000.0}, std::pair{"2016-06-15", 200000.0}}) {
            // Both rows carry the same values except the ceiling, so KanunSskTavan alone shows
            // which set aktarimaHazirla picked.
            sabit.execute("INSERT INTO KanunParametreleri (GecerlilikTarihi, sskTavan, asgariUcret, "
                          "isverenIssizlikSigorta, isciIssizlikSigorta, damgaVergisi, gunlukCalismaSaati) "
                          "VALUES (?, ?, 1647, 2, 1, 7.59, 8)",
                          {iso, ceiling});
            // Two tax bracket rows per date, each bound to the same date.
            sabit.execute("INSERT INTO VergiMatrahlari VALUES (?, 12600, 15), (?, 999999999, 20)", {iso, iso});
        }
        sabit.execute("INSERT INTO GelirTanimlari VALUES (5, 'Yol', '0', '1')");
    }
    // The connection is closed before the value and startup caches are reset, so the next test's
    // fixture does not see this one's state.
    ~BulkFixture()
    {
        db.close();
        core::resetDataValues();
        core::resetStartupValues();
    }

    // QVariantMap::insert replaces a default with the same key, so extra both adds columns and
    // overrides them; a null QVariant in extra stores NULL, as personList does with Per_Soyad.
    // Per_Ad defaults to "AD" plus the number's last digit, so "11111111111" gives "AD1", the name
    // the end message in wageTypeOfTheCard expects.
    void card(const QString &tcno, const QVariantMap &extra = {})
    {
        QVariantMap c{{"Per_Tcno", tcno}, {"Per_Ad", "AD" + tcno.right(1)}, {"Per_Soyad", "SOYAD"},
                      {"Per_HesaplamaTipi", "B"}, {"Per_Ucret", 3000}, {"Per_UcretTipi", "1"}, {"Per_SSKKes", 14}};
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            c.insert(it.key(), it.value());
        // One placeholder per column; keys() and values() of a QVariantMap come in the same sorted
        // order, so each value lines up with its column.
        QStringList marks(c.size(), "?");
        db.execute("INSERT INTO PersonelBilgi (" + c.keys().join(',') + ") VALUES (" + marks.join(',') + ")",
                   c.values());
    }
    // Defaults give a full month of 30 working days, 3000 income and 30 SSK days; extra overrides
    // them the same way card does.
    void month(const QString &tcno, int yil, int ay, const QVariantMap &extra = {})
    {
        QVariantMap m{{"TCNO", tcno}, {"PUA_YIL", yil}, {"PUA_AY", ay}, {"PUA_NORMALGUN", 30},
                      {"PUA_NORMALGELIR", 3000}, {"PUA_SSKGUNU", 30}};
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            m.insert(it.key(), it.value());
        QStringList marks(m.size(), "?");
        db.execute("INSERT INTO PersonelPuantaj (" + m.keys().join(',') + ") VALUES (" + marks.join(',') + ")",
                   m.values());
    }
    // True only when ayOku finds a row under the exact number, year and month.
    bool stored(const QString &tcno, int yil, int ay)
    {
        return payroll::ayOku(db, payroll::AyAnahtari{tcno, yil, ay}).has_value();
    }

    // The personnel database of institution 1, opened by the constructor and closed by the
    // destructor.
    core::Database db;
    // The calculation state shared by aktarimaHazirla, TPersonelOKU and the carry calls, carried
    // from one person to the next within a run.
    CalcState st;
};

} // namespace

class TestBulkCarry : public QObject {
    Q_OBJECT
private slots:
    void personList()
    {
        testing::ModelEnv env;
        BulkFixture f(env);
        // Cards go in as 3, 1, 2 so the table order differs from the name order.
        f.card("3", {{"Per_Ad", "Zeynep"}, {"Per_Soyad", " Ak "}, {"Per_SGKno", "77"}});
        f.card("1", {{"Per_Ad", "Çağrı"}, {"Per_Soyad", "Bal"}});
        f.card("2", {{"Per_Ad", "Cem"}, {"Per_Soyad", QVariant()}});
        auto tcnos = [&](bool sirali) {
            QStringList l;
            for (const payroll::AktarimKisisi &k : payroll::aktarimKisileri(f.db, sirali))
                l << k.tcno;
            return l;
        };
        // Turkish order puts Ç after C; otherwise the table's own order.
        QCOMPARE(tcnos(true), QStringList({"2", "1", "3"}));
        // Unsorted, the persons come in insertion order.
        QCOMPARE(tcnos(false), QStringList({"3", "1", "2"}));
        // Person "3" comes first unsorted; its surname " Ak " comes back trimmed and its SGK
        // number as stored.
        const payroll::AktarimKisisi z = payroll::aktarimKisileri(f.db, false).first();
        QCOMPARE(z.soyad, QString("Ak"));
        QCOMPARE(z.sgkNo, QString("77"));
        // Sorted, "2" comes first, and its NULL surname reads as an empty string.
        QCOMPARE(payroll::aktarimKisileri(f.db, true).first().soyad, QString());
    }

    void monthTest()
    {
        testing::ModelEnv env;
        BulkFixture f(env);
        f.month("11111111111", 2016, 5);
        // Leading and trailing spaces around the number still match the stored row.
        QVERIFY(payroll::tPuantajVar(f.db, " 11111111111 ", 2016, 5));
        QVERIFY(!payroll::tPuantajVar(f.db, "11111111111", 2016, 6));
        QVERIFY(!payroll::tPuantajVar(f.db, "11111111111", 2015, 5));
        // A ten-digit number does not match the eleven-digit one.
        QVERIFY(!payroll::tPuantajVar(f.db, "1111111111", 2016, 5));
    }

    void personLoad_data()
    {
        QTest::addColumn<QString>("statu");
        QTest::addColumn<QVariant>("hesaplama");
        QTest::addColumn<QString>("firmVergi");
        QTest::addColumn<QString>("issizlik");
        QTest::addColumn<QString>("vergi");
        QTest::addColumn<QString>("tip");
        // Columns: SSK status, calculation type on the card, the firm's tax switch, then the
        // expected unemployment switch, tax switch and calculation type in the state.
        QTest::newRow("normal") << "1" << QVariant("N") << "E" << "E" << "E" << "N";
        // Status 3 turns off both unemployment insurance and tax in the state even though the firm
        // has them on.
        QTest::newRow("apprentice") << "3" << QVariant("B") << "E" << "H" << "H" << "B";
        // A pensioner under the support premium: no unemployment insurance,
        // income tax as the firm says.
        QTest::newRow("pensioner, firm without tax") << "2" << QVariant() << "H" << "H" << "H" << "B";
        QTest::newRow("pensioner") << "2" << QVariant("B") << "E" << "H" << "E" << "B";
        // A NULL calculation type is read as "B"; with status 1 unemployment insurance stays on
        // while tax follows the firm's "H".
        QTest::newRow("firm without tax") << "1" << QVariant() << "H" << "E" << "H" << "B";
    }
    void personLoad()
    {
        QFETCH(QString, statu);
        QFETCH(QVariant, hesaplama);
        QFETCH(QString, firmVergi);
        testing::ModelEnv env;
        BulkFixture f(env);
        // Overrides the fixture's 'E' so the rows can show whether the tax switch follows the
        // firm.
        f.db.execute("UPDATE Firma SET vergi = ?", {firmVergi});
        f.card("11111111111", {{"Per_SSKStatu", statu}, {"Per_HesaplamaTipi", hesaplama}, {"Per_Cocuk", "2"},
                               {"Per_MedeniDurum", " E "}, {"Per_AGI", "1"}});
        QString etiket;
        // The leading space in the number still finds the card; the label's first character is the
        // SSK status.
        QVERIFY(payroll::TPersonelOKU(f.st, f.db, " 11111111111", &etiket));
        QCOMPARE(etiket.left(1), statu);
        QTEST(f.st.FirmaIssizlikSigortasi, "issizlik");
        QTEST(f.st.FirmaVergi, "vergi");
        // The stamp duty switch is never changed in these rows and stays as the fixture set it.
        QCOMPARE(f.st.FirmaDamgaPulu, QString("E"));
        QTEST(f.st.PerHesaplamaTipi, "tip");
        QCOMPARE(f.st.PerSskKesOrani, core::Oran::of(14.0));
        QCOMPARE(int(f.st.PerCocuk), 2);
        // The stored " E " comes back trimmed.
        QCOMPARE(f.st.PerMedeniDurum, QString("E"));
        QCOMPARE(f.st.PerAgi, QString("1"));
    }

    // The card's wage type as every calculation reads it: none and monthly
    // carry a month as monthly (June's 30 days stay 30 in July), daily as
    // daily (31); a wage type that cannot be read is named and passed over,
    // by the single carry as by the run, with nothing written.
    void wageTypeOfTheCard_data()
    {
        QTest::addColumn<QVariant>("ucretTipi");
        QTest::addColumn<int>("sonuc");
        // July's first day count expected after the carry; 0 means no July row may exist.
        QTest::addColumn<double>("temmuzGunu"); // 0: not carried
        QTest::newRow("none") << QVariant() << int(KisiSonucu::Aktarildi) << 30.0;
        QTest::newRow("blank") << QVariant("") << int(KisiSonucu::Aktarildi) << 30.0;
        QTest::newRow("0") << QVariant("0") << int(KisiSonucu::Aktarildi) << 30.0;
        QTest::newRow("monthly") << QVariant("1") << int(KisiSonucu::Aktarildi) << 30.0;
        QTest::newRow("daily") << QVariant("2") << int(KisiSonucu::Aktarildi) << 31.0;
        QTest::newRow("daily as a number") << QVariant(2) << int(KisiSonucu::Aktarildi) << 31.0;
        QTest::newRow("unreadable") << QVariant("X") << int(KisiSonucu::UcretTipiOkunamadi) << 0.0;
        // "3" is read as a number but is neither none, monthly nor daily, so it counts as
        // unreadable like "X".
        QTest::newRow("no such type") << QVariant("3") << int(KisiSonucu::UcretTipiOkunamadi) << 0.0;
    }
    void wageTypeOfTheCard()
    {
        QFETCH(QVariant, ucretTipi);
        QFETCH(int, sonuc);
        QFETCH(double, temmuzGunu);
        testing::ModelEnv env;
        BulkFixture f(env);
        const QString tc = "11111111111";
        // A card with an entry date and wage 100, so only the wage type decides whether the carry
        // goes through.
        f.card(tc, {{"Per_UcretTipi", ucretTipi}, {"Per_Ucret", 100}, {"Per_IseIlkGirisTarihi", "2010-01-01"}});
        f.month(tc, 2016, 6, {{"PUA_NORMALGUN", 30}, {"PUA_NORMALGELIR", 3000}});

        // The single carry fails and writes nothing.
        payroll::aktarimaHazirla(f.st, 2016, 6);
        bool aktarildi = false;
        try {
            // A platform::Error thrown by the carry is swallowed below and leaves aktarildi false,
            // so a throw and a non-carried result count the same here.
            aktarildi = payroll::PuantajAKTAR(f.st, f.db, tc, 2016, 6) == payroll::AktarimSonucu::Aktarildi;
        } catch (const platform::Error &) {
        }
        QCOMPARE(aktarildi, temmuzGunu > 0);
        QCOMPARE(f.stored(tc, 2016, 7), temmuzGunu > 0);
        // Removes the July the single carry wrote, so the July read after the run can only come
        // from the run.
        f.db.execute("DELETE FROM PersonelPuantaj WHERE PUA_AY = 7");

        // The run: no error box, the person named in the end message.
        QStringList hatalar;
        payroll::AtlananKisiler atlanan;
        // No before-person callback; the after-person callback checks each result against the
        // row's expectation and gathers skipped persons for the end message.
        payroll::kisileriAktar(f.st, f.db, {tc}, 2016, 6, payroll::kurumBolumleri(),
                               [&](const QString &b) { hatalar << b; }, {},
                               [&](int, KisiSonucu s, const auto &, const QString &, int) {
                                   QCOMPARE(int(s), sonuc);
                                   atlanan.ekle(s, "AD1 SOYAD - " + tc);
                               });
        // An unreadable wage type never reaches the error callback; it is only named in the end
        // message.
        QVERIFY(hatalar.isEmpty());
        const auto temmuz = payroll::ayOku(f.db, payroll::AyAnahtari{tc, 2016, 7});
        QCOMPARE(temmuz.has_value(), temmuzGunu > 0);
        if (temmuz) {
            // For a carried person, a monthly or untyped card keeps June's 30 days, while a daily
            // one gives July's 31.
            QCOMPARE(temmuz->gunler[0], temmuzGunu);
            QVERIFY(atlanan.bos());
        } else {
            QCOMPARE(payroll::atlananlarMesaji(atlanan),
                     QString("Aşağıdaki personelin puantajı aktarılmamıştır.\r\n\r\nÜcret tipi okunamayan personel:"
                             "\r\nAD1 SOYAD - 11111111111\r\n"));
        }
    }

    void noCardLeavesTheStateAlone()
    {
        testing::ModelEnv env;
        BulkFixture f(env);
        // The firm has tax off and the state is preset to values a card read would overwrite, so
        // any write into the state would show.
        f.db.execute("UPDATE Firma SET vergi = 'H'");
        f.st.PerHesaplamaTipi = "N";
        f.st.FirmaVergi = "E";
        f.st.PerCocuk = 3;
        // No card exists for the number, so the read fails and each preset value below must
        // survive unchanged.
        QVERIFY(!payroll::TPersonelOKU(f.st, f.db, "11111111111"));
        QCOMPARE(f.st.PerHesaplamaTipi, QString("N"));
        QCOMPARE(f.st.FirmaVergi, QString("E"));
        QCOMPARE(int(f.st.PerCocuk), 3);
    }

    void lawSetOfTheTargetMonth_data()
    {
        QTest::addColumn<int>("yil");
        QTest::addColumn<int>("ay");
        QTest::addColumn<int>("hesapYil");
        QTest::addColumn<int>("hesapAy");
        QTest::addColumn<double>("tavan");
        // May's end has the first set, June's end the second.
        QTest::newRow("May into June") << 2016 << 5 << 2016 << 6 << 200000.0;
        QTest::newRow("April into May") << 2016 << 4 << 2016 << 5 << 100000.0;
        // December carries into January of the next year; the end of January 2016 only has the set
        // in force from 1 January, so the ceiling is 100000.
        QTest::newRow("December into January") << 2015 << 12 << 2016 << 1 << 100000.0;
    }
    void lawSetOfTheTargetMonth()
    {
        QFETCH(int, yil);
        QFETCH(int, ay);
        testing::ModelEnv env;
        BulkFixture f(env);
        // aktarimaHazirla is given the source month and sets HesapYil and HesapAy to the month
        // after it.
        payroll::aktarimaHazirla(f.st, yil, ay);
        QTEST(int(f.st.HesapYil), "hesapYil");
        QTEST(int(f.st.HesapAy), "hesapAy");
        QTEST(f.st.KanunSskTavan, "tavan");
    }

    // The persons of a run in list order: carried, no month, no card, net
    // paid without a wage, a failing carry, carried.
    // Each person's carry reads and writes under one write lock: another
    // copy saving the month carried and the next one while it runs waits,
    // with the file named for the wait note, and its save then stands.
    void anotherCopysSaveWaitsForThePersonsCarry()
    {
        testing::ModelEnv env;
        BulkFixture f(env);
        const QString a = "11111111111", b = "22222222222";
        for (const QString &tc : {a, b}) {
            f.card(tc);
            f.month(tc, 2016, 5, {{"PUA_NORMALGUN", 26}, {"PUA_HAFTATATILI", 4}, {"PUA_NORMALGELIR", 2600},
                                  {"PUA_HAFTATATILIGELIR", 400}});
        }
        payroll::aktarimaHazirla(f.st, 2016, 5);
        // The copy's thread opens its own connection on this path, and the wait hook must report
        // the same path.
        const QString yol = f.db.path();
        QSemaphore bekliyor;
        std::atomic<bool> bekledi{false};
        QString beklenenDosya;
        // The previous hook is saved so it can be put back after the run.
        const platform::db::BusyWaitHook onceki = platform::db::busyWaitHook();
        platform::db::setBusyWaitHook([&](bool waiting) {
            // Only the first wait is acted on: it records the file, sets the flag and releases the
            // semaphore once, so the carry is let go a single time.
            if (waiting && !bekledi) {
                beklenenDosya = platform::db::busyWaitFile();
                bekledi = true;
                bekliyor.release();
            }
        });
        // The thread writes hata and reads haziran and yol by reference, so all of them must
        // outlive it; they stay in scope until the join.
        std::thread kopya;
        QString hata;
        payroll::PuantajSatiri haziran;
        // The copy's own June for person a: 20 days and 61 as the first extra deduction amount,
        // values the carry would not produce from May.
        haziran.anahtar = payroll::AyAnahtari{a, 2016, 6};
        haziran.gunler[0] = 20;
        haziran.ekGiderTutar[0] = 61;
        const int aktarilan = payroll::kisileriAktar(
            f.st, f.db, {a, b}, 2016, 5, payroll::kurumBolumleri(), {},
            [&](int i) {
                // The copy is started only before the first person's carry, so only that carry
                // meets it.
                if (i != 0)
                    return;
                kopya = std::thread([&] {
                    try {
                        core::Database db(yol);
                        platform::db::Transaction tx(db);
                        // Inside the copy's transaction it changes May's bonus for person a and
                        // writes June, so both must survive the carry.
                        db.execute("UPDATE PersonelPuantaj SET PUA_IKRAMIYE = 77 WHERE TCNO = ? AND PUA_AY = 5", {a});
                        payroll::ayYaz(db, haziran);
                        tx.commit();
                    } catch (const platform::Error &e) {
                        hata = e.description();
                    }
                    // Written without waiting: the run goes on all the same.
                    if (!bekledi)
                        bekliyor.release();
                });
                // The carry goes on once the copy waits for its lock.
                bekliyor.acquire();
            },
            {});
        // Joined before the hook is restored and before hata is read, since the thread and the
        // hook both touch this function's locals.
        kopya.join();
        platform::db::setBusyWaitHook(onceki);
        QVERIFY2(hata.isEmpty(), qPrintable(hata));
        // The waited file equals the database path only if the copy had to wait for a lock while
        // the first person's carry was under way.
        QCOMPARE(beklenenDosya, yol);
        // The waiting copy does not stop either person from being carried.
        QCOMPARE(aktarilan, 2);
        // The copy's save came after the carry and stands: one June, its own.
        QCOMPARE(f.db.scalar("SELECT count(*) FROM PersonelPuantaj WHERE TCNO = ? AND PUA_AY = 6", {a}).toInt(), 1);
        const auto june = payroll::ayOku(f.db, payroll::AyAnahtari{a, 2016, 6});
        QCOMPARE(june->gunler[0], 20.0);
        QCOMPARE(june->ekGiderTutar[0], 61.0);
        // The copy's May change also stands after the carry.
        QCOMPARE(f.db.scalar("SELECT PUA_IKRAMIYE FROM PersonelPuantaj WHERE TCNO = ? AND PUA_AY = 5", {a}).toDouble(),
                 77.0);
        // The second person is carried as usual after the copy's commit.
        QVERIFY(f.stored(b, 2016, 6));
    }

    void runCountsOnlyCarried()
    {
        testing::ModelEnv env;
        BulkFixture f(env);
        // Six persons, one per outcome, in this order: carried, card without month, month without
        // card, net type without wage, a code the carry cannot read as a byte, carried.
        const QStringList tc = {"11111111111", "22222222222", "33333333333", "44444444444", "55555555555",
                                "66666666666"};
        // The apprentice goes first so that its switches, with tax and unemployment insurance off,
        // are in the state when the cardless person comes up.
        f.card(tc[0], {{"Per_SSKStatu", "3"}}); // an apprentice before the cardless one
        f.month(tc[0], 2016, 5);
        f.card(tc[1]);
        f.month(tc[2], 2016, 5);
        // Net calculation type with a NULL wage.
        f.card(tc[3], {{"Per_HesaplamaTipi", "N"}, {"Per_Ucret", QVariant()}});
        f.month(tc[3], 2016, 5);
        f.card(tc[4]);
        // Extra income code 300 is outside 0 to 255.
        f.month(tc[4], 2016, 5, {{"PUA_EKGELIR1", 300}, {"PUA_EKGELIRTUTAR1", 50}});
        f.card(tc[5]);
        f.month(tc[5], 2016, 5);
        payroll::aktarimaHazirla(f.st, 2016, 5);

        QStringList hatalar;
        QList<int> once;
        QList<KisiSonucu> sonuclar;
        QList<int> sayilar;
        // The after-person callback checks that indexes arrive in list order, one result per
        // person.
        const int aktarilan = payroll::kisileriAktar(
            f.st, f.db, tc, 2016, 5, payroll::kurumBolumleri(), [&](const QString &b) { hatalar << b; },
            [&](int i) { once << i; },
            [&](int i, KisiSonucu s, const auto &, const QString &, int n) {
                QCOMPARE(i, int(sonuclar.size()));
                sonuclar << s;
                sayilar << n;
            });
        QCOMPARE(aktarilan, 2);
        // The before-person callback runs for every person, carried or not.
        QCOMPARE(once, QList<int>({0, 1, 2, 3, 4, 5}));
        QCOMPARE(sonuclar, QList<KisiSonucu>({KisiSonucu::Aktarildi, KisiSonucu::KaynakYok, KisiSonucu::KartYok,
                                               KisiSonucu::UcretYok, KisiSonucu::DegerSigmiyor,
                                               KisiSonucu::Aktarildi}));
        // The last argument counts persons carried so far: 1 after the first, unchanged through
        // the four skips, 2 after the last.
        QCOMPARE(sayilar, QList<int>({1, 1, 1, 1, 1, 2}));
        QVERIFY(hatalar.isEmpty()); // a code above 255 is named, not reported
        QVERIFY(f.stored(tc[0], 2016, 6));
        QVERIFY(!f.stored(tc[2], 2016, 6)); // not carried with the apprentice's switches
        QVERIFY(!f.stored(tc[3], 2016, 6));
        QVERIFY(!f.stored(tc[4], 2016, 6));
        QVERIFY(f.stored(tc[5], 2016, 6));
        // The last person is no apprentice: the firm's switches are back.
        QCOMPARE(f.st.FirmaVergi, QString("E"));
        // Skipped persons leave the connection open.
        QVERIFY(f.db.isOpen());
    }

    // Someone who left before the next month is passed over and named with
    // the others a run skips; one back by a re-entry is carried.
    void leaverPassedOverAndNamed()
    {
        testing::ModelEnv env;
        BulkFixture f(env);
        const QStringList tc = {"11111111111", "22222222222", "33333333333"};
        // Person 0 left on 20 May with no later entry.
        f.card(tc[0], {{"Per_Ad", "ALİ"}, {"Per_IseIlkGirisTarihi", "2010-01-01"},
                       {"Per_IstenCikisTarihi", "2016-05-20"}});
        // Person 1 also left on 20 May but re-entered on 10 June, inside the target month.
        f.card(tc[1], {{"Per_IseIlkGirisTarihi", "2010-01-01"}, {"Per_IstenCikisTarihi", "2016-05-20"},
                       {"Per_SonGirisTarihi", "2016-06-10"}});
        // Person 2 leaves on 1 June, the first day of the target month.
        f.card(tc[2], {{"Per_IseIlkGirisTarihi", "2010-01-01"}, {"Per_IstenCikisTarihi", "2016-06-01"}});
        for (const QString &t : tc)
            f.month(t, 2016, 5);
        // The days up to the exit on 20 May.
        f.db.execute("UPDATE PersonelPuantaj SET PUA_NORMALGUN = 20, PUA_SSKGUNU = 20 WHERE TCNO = ?", {tc[1]});
        payroll::aktarimaHazirla(f.st, 2016, 5);
        QList<KisiSonucu> sonuclar;
        payroll::AtlananKisiler atlanan;
        const int aktarilan = payroll::kisileriAktar(
            f.st, f.db, tc, 2016, 5, payroll::aktifKurumBolumleri(), {}, {}, [&](int i, KisiSonucu s, const auto &, const QString &, int) {
                sonuclar << s;
                // Each skipped number goes under its reason; carried ones are not listed.
                atlanan.ekle(s, tc[i]);
            });
        QCOMPARE(aktarilan, 2);
        QCOMPARE(sonuclar, QList<KisiSonucu>({KisiSonucu::Calismiyor, KisiSonucu::Aktarildi, KisiSonucu::Aktarildi}));
        QVERIFY(!f.stored(tc[0], 2016, 6));
        QVERIFY(f.stored(tc[1], 2016, 6));
        QVERIFY(f.stored(tc[2], 2016, 6)); // leaves on the 1st: at work that day
        // Only the person who left before June is listed as not working.
        QCOMPARE(atlanan.calismayan, QStringList{tc[0]});
        QVERIFY(payroll::atlananlarMesaji(atlanan).contains("çalışmayan (işten ayrılmış) personel:\r\n" + tc[0]));
    }

    // A value of the card or of the month carried that the carry reads as a
    // byte stops that person alone, named with the field and the value as
    // stored; a value at the edge of the range is carried.
    void valueOutsideAByteStopsThatPersonOnly_data()
    {
        QTest::addColumn<bool>("onCard");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("named"); // empty: carried
        // Columns: whether the value goes on the card or on the month, the column, the value, and
        // how the person is named in the end message.
        QTest::newRow("child count 300") << true << "Per_Cocuk" << QVariant(300) << "Çocuk Sayısı = 300";
        QTest::newRow("child count -1") << true << "Per_Cocuk" << QVariant(-1) << "Çocuk Sayısı = -1";
        // 255.6 rounds to 256 and is refused, yet it is named as stored, with a decimal comma.
        QTest::newRow("child count rounding to 256") << true << "Per_Cocuk" << QVariant(255.6) << "Çocuk Sayısı = 255,6";
        QTest::newRow("income code 256") << false << "PUA_EKGELIR1" << QVariant(256) << "Ek Gelir 1 Kodu = 256";
        QTest::newRow("deduction code -1") << false << "PUA_EKGIDER6" << QVariant(-1) << "Ek Gider 6 Kodu = -1";
        // A value beyond a 32-bit int is named in full rather than cut down.
        QTest::newRow("code beyond an int") << false << "PUA_EKGELIR2" << QVariant(qint64(30000000000))
                                            << "Ek Gelir 2 Kodu = 30000000000";
        QTest::newRow("missing-day reason 300") << false << "PUA_EKSIKGUNNEDENI" << QVariant(300)
                                                << "Eksik Gün Nedeni Kodu = 300";
        QTest::newRow("working days -2") << false << "PUA_NORMALGUN" << QVariant(-2.5) << "Çalışma Günü = -2,5";
        // 255 is the top of the byte range and is carried.
        QTest::newRow("child count 255") << true << "Per_Cocuk" << QVariant(255) << "";
        QTest::newRow("deduction code 255") << false << "PUA_EKGIDER1" << QVariant(255) << "";
    }
    void valueOutsideAByteStopsThatPersonOnly()
    {
        QFETCH(bool, onCard);
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QString, named);
        testing::ModelEnv env;
        BulkFixture f(env);
        const QStringList tc = {"11111111111", "22222222222", "33333333333"};
        for (const QString &t : tc) {
            // Only the middle person gets the value, on the card or on the month, so its
            // neighbours show whether one bad value stops the whole run.
            f.card(t, onCard && t == tc[1] ? QVariantMap{{column, value}} : QVariantMap());
            f.month(t, 2016, 5, !onCard && t == tc[1] ? QVariantMap{{column, value}} : QVariantMap());
        }
        payroll::aktarimaHazirla(f.st, 2016, 5);
        QList<KisiSonucu> sonuclar;
        QStringList hatalar;
        payroll::AtlananKisiler atlanan;
        const int aktarilan = payroll::kisileriAktar(
            f.st, f.db, tc, 2016, 5, payroll::kurumBolumleri(), [&](const QString &b) { hatalar << b; }, {},
            [&](int i, KisiSonucu s, const QVector<payroll::SigmayanDeger> &sigmayan, const QString &, int) {
                sonuclar << s;
                atlanan.ekle(s, tc[i], sigmayan);
            });
        // A value outside the byte never reaches the error callback.
        QVERIFY(hatalar.isEmpty());
        // The persons before and after are carried whatever the middle one holds.
        QVERIFY(f.stored(tc[0], 2016, 6));
        QVERIFY(f.stored(tc[2], 2016, 6));
        if (named.isEmpty()) {
            QCOMPARE(aktarilan, 3);
            QVERIFY(atlanan.bos());
            return;
        }
        QCOMPARE(aktarilan, 2);
        QCOMPARE(sonuclar, QList<KisiSonucu>({KisiSonucu::Aktarildi, KisiSonucu::DegerSigmiyor, KisiSonucu::Aktarildi}));
        QVERIFY(!f.stored(tc[1], 2016, 6));
        // Each entry is the number, a colon, then the field name and stored value, e.g.
        // "22222222222: Ek Gelir 1 Kodu = 256".
        QCOMPARE(atlanan.degeriSigmayan, QStringList{tc[1] + ": " + named});
        QVERIFY(payroll::atlananlarMesaji(atlanan).contains("(0-255 dışında) değer olan personel:\r\n" + tc[1] + ": "
                                                            + named + "\r\n"));
    }

    // The next months are read for the question; one stored, changed or
    // deleted since by another copy is left as it is and its person passed
    // over. A number's second card compares with the first card's carry.
    void nextMonthStoredSinceTheQuestionIsLeft()
    {
        testing::ModelEnv env;
        BulkFixture f(env);
        const QStringList tc = {"11111111111", "22222222222", "33333333333", "44444444444"};
        for (const QString &t : tc) {
            f.card(t);
            f.month(t, 2016, 5);
        }
        // A second card for the first number, which also appears twice in the list below.
        f.card(tc[0]); // a second card of the number
        // Persons 2 and 3 already have a June when the targets are read; 0 and 1 have none.
        f.month(tc[2], 2016, 6, {{"PUA_EKGIDERTUTAR1", 33}});
        f.month(tc[3], 2016, 6, {{"PUA_EKGIDERTUTAR1", 44}});
        const QStringList liste = {tc[0], tc[1], tc[2], tc[3], tc[0]};
        const payroll::HedefOkumasi okunan = payroll::hedefleriOku(f.db, liste, 2016, 5);
        // Two Junes are stored when the question is asked: those of persons 2 and 3.
        QCOMPARE(okunan.kayitli(), 2);
        {
            // Another copy, while the question is up.
            core::Database other = core::openDatabase(core::dbPersonel, 1);
            other.execute("INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_EKGIDERTUTAR1) "
                          "VALUES (?, 2016, 6, 55)", {tc[1]});
            other.execute("UPDATE PersonelPuantaj SET PUA_EKGIDERTUTAR1 = 77 WHERE TCNO = ? AND PUA_AY = 6", {tc[2]});
            other.execute("DELETE FROM PersonelPuantaj WHERE TCNO = ? AND PUA_AY = 6", {tc[3]});
        }
        payroll::aktarimaHazirla(f.st, 2016, 5);
        QList<KisiSonucu> sonuclar;
        payroll::AtlananKisiler atlanan;
        const int aktarilan = payroll::kisileriAktar(
            f.st, f.db, liste, 2016, 5, payroll::aktifKurumBolumleri(), {}, {},
            [&](int i, KisiSonucu s, const auto &, const QString &, int) {
                sonuclar << s;
                atlanan.ekle(s, liste[i]);
            },
            &okunan);
        // Person 1 gained a June, 2 had it changed and 3 had it deleted since the reading, so all
        // three are passed over; the second entry of person 0 is carried because its June is
        // compared with the first entry's carry.
        QCOMPARE(sonuclar, QList<KisiSonucu>({KisiSonucu::Aktarildi, KisiSonucu::HedefDegisti, KisiSonucu::HedefDegisti,
                                              KisiSonucu::HedefDegisti, KisiSonucu::Aktarildi}));
        QCOMPARE(aktarilan, 2);
        QCOMPARE(atlanan.hedefiDegisen, QStringList({tc[1], tc[2], tc[3]}));
        // group_concat joins every June amount for the number, so a second June row would show as
        // a second value.
        auto kesinti = [&](const QString &t) {
            return f.db.scalar("SELECT group_concat(CAST(PUA_EKGIDERTUTAR1 AS INTEGER)) FROM PersonelPuantaj "
                               "WHERE TCNO = ? AND PUA_AY = 6", {t}).toString();
        };
        // The Junes written by the other copy are left untouched.
        QCOMPARE(kesinti(tc[1]), QString("55"));
        QCOMPARE(kesinti(tc[2]), QString("77"));
        // Person 3's deleted June is not written again.
        QVERIFY(!f.stored(tc[3], 2016, 6));
        QVERIFY(f.stored(tc[0], 2016, 6));
    }

    void failingStepIsReportedUnderItsSection()
    {
        testing::ModelEnv env;
        BulkFixture f(env);
        f.card("11111111111");
        f.month("11111111111", 2016, 5);
        // With the Firma table dropped, reading the person's card and firm switches fails.
        testing::changedWithTemplate(1, "DROP TABLE Firma");
        QStringList hatalar;
        // kisiyiAktar carries one person and hands each failing step's section name to the error
        // callback.
        const KisiSonucu s = payroll::kisiyiAktar(f.st, f.db, "11111111111", 2016, 5, payroll::aktifKurumBolumleri(),
                                                  [&](const QString &b) { hatalar << b; });
        QCOMPARE(s, KisiSonucu::Hata);
        // Exactly one section is reported, the card read, so no later step runs after it fails.
        QCOMPARE(hatalar, QStringList({"PersonelOKU"}));
        // A failed step leaves the target month unwritten.
        QVERIFY(!f.stored("11111111111", 2016, 6));
    }
};

PERSONEL_TEST(TestBulkCarry);
#include "tst_bulk_carry.moc"

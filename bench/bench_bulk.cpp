// The bulk calculation over all institutions: ten institutions of 1,000
// persons each (gross- and net-paid, monthly and daily, some with extra
// incomes, most with last month stored, some with this month stored
// already), each person loaded, calculated and stored. Run:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_bulk
#include "../tests/payroll/screens/fixture.h"
#include "testregistry.h"

#include "core/model/ini_store.h"
#include "core/ui/grid_utils.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

class BenchBulk : public QObject {
    Q_OBJECT
private:
    static constexpr int kKurumlar = 10;
    static constexpr int kPersons = 1000;

    static void fill(int kurum)
    {
        core::Database db = core::openDatabase(core::dbPersonel, kurum);
        platform::db::Transaction tx(db);
        db.execute("UPDATE Firma SET issizlikSigortasi = 'E', vergi = 'E', damgaPulu = 'E'");
        for (int p = 1; p <= kPersons; ++p) {
            const QString tcno = QString::number(10000000000LL + kurum * 100000LL + p);
            const bool net = p % 5 == 0;
            const bool gunluk = p % 7 == 0;
            const double ucret = gunluk ? 60 + p % 40 : net ? 1800 + p : 2000 + p;
            db.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_Ad, Per_Soyad, Per_IseIlkGirisTarihi, Per_UcretTipi, "
                       "Per_HesaplamaTipi, Per_Ucret, Per_SSKKes) VALUES (?, ?, ?, '2010-01-01', ?, ?, ?, 14)",
                       {tcno, QStringLiteral("Ad%1").arg(p), QStringLiteral("Soyad%1").arg(p), gunluk ? "2" : "1",
                        net ? "N" : "B", ucret});
            const bool ekGelir = p % 4 == 0;
            // Last month for nine in ten, this month already for one in ten.
            for (int ay : {6, 7}) {
                if ((ay == 6 && p % 10 == 0) || (ay == 7 && p % 10 != 3))
                    continue;
                db.execute("INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_PER_ADSOYAD, PUA_NORMALGUN, "
                           "PUA_HAFTATATILI, PUA_SSKGUNU, PUA_EKGELIR1, PUA_EKGELIRTUTAR1, PUA_EKGIDER1, "
                           "PUA_EKGIDERTUTAR1, PUA_MTH_BRUT, PUA_KUMVERGIMATRAHI, PUA_KUMVERGI, PUA_NETUCRET) "
                           "VALUES (?, 2016, ?, ?, 26, 4, 30, ?, ?, ?, ?, ?, ?, ?, ?)",
                           {tcno, ay, QStringLiteral("Ad%1 Soyad%1").arg(p), ekGelir ? 5 : 0, ekGelir ? 150 : 0,
                            ekGelir ? 3 : 0, ekGelir ? 50 : 0, ucret, ucret * 5, ucret * 0.5, ucret * 0.7});
            }
        }
        tx.commit();
    }

private slots:
    void allInstitutions()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        PuantajFixture::exec(core::dbSabit,
                             "INSERT INTO KanunParametreleri (GecerlilikTarihi, sskTavan, asgariUcret, "
                             "isverenIssizlikSigorta, isciIssizlikSigorta, genelMesaiOrani, fazlaMesaiOrani, "
                             "damgaVergisi, gunlukCalismaSaati) VALUES ('2016-01-01', 100000, 1647, 2, 1, 2, 1.5, "
                             "7.59, 8)");
        PuantajFixture::exec(core::dbSabit, "INSERT INTO VergiMatrahlari VALUES ('2016-01-01', 12600, 15), "
                                            "('2016-01-01', 30000, 20), ('2016-01-01', 999999999, 27)");
        PuantajFixture::exec(core::dbSabit, "INSERT INTO GelirTanimlari VALUES (5, 'Yol', '0', '1')");
        PuantajFixture::exec(core::dbSabit, "INSERT INTO GiderTanimlari VALUES (3, 'Avans')");
        QByteArray ini = "[KURUMLAR]\r\n";
        for (int k = 1; k <= kKurumlar; ++k) {
            if (k > 1)
                PuantajFixture::addInstitution(k);
            fill(k);
            ini += QByteArray::number(k) + "=KURUM " + QByteArray::number(k) + "\r\n";
        }
        QFile kurumIni(core::KurumIniPath());
        QVERIFY(kurumIni.open(QIODevice::WriteOnly));
        kurumIni.write(ini);
        kurumIni.close();

        payroll::frm_puantaj *s = f.open();
        QCOMPARE(s->sprPersonel->MaxRows(), kPersons);
        env.responder.answers.enqueue(platform::ui::vbYes);
        s->btnIlkMaas->click();
        core::SetSprTxt(s->sprT[0], 1, 1, 26);
        core::SetSprTxt(s->sprT[1], 1, 1, 4);
        core::SetSprTxt(s->sprT[7], 1, 1, 2);
        s->Option1[1]->click();
        QCOMPARE(s->sprKURUM->MaxRows(), kKurumlar);

        QElapsedTimer timer;
        QBENCHMARK_ONCE {
            timer.start();
            s->XPButton6->click();
        }
        const qint64 ms = timer.elapsed();
        int months = 0;
        for (int k = 1; k <= kKurumlar; ++k) {
            core::Database db = core::openDatabase(core::dbPersonel, k);
            months += db.scalar("SELECT count(*) FROM PersonelPuantaj WHERE PUA_YIL = 2016 AND PUA_AY = 7 "
                                "AND PUA_NETUCRET > 0").toInt();
        }
        qInfo("%d institutions of %d persons: %d months stored in %lld ms (%d messages)", kKurumlar, kPersons, months,
              ms, int(env.responder.messages.size()) - 1);
        QCOMPARE(months, kKurumlar * kPersons);
        QCOMPARE(env.responder.messages.size(), 1);
    }
};

PERSONEL_TEST(BenchBulk);
#include "bench_bulk.moc"

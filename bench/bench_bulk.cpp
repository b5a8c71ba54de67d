// The bulk calculation over all institutions: ten institutions of 1,000
// persons each (gross- and net-paid, monthly and daily, some with extra
// incomes, most with last month stored, some with this month stored
// already), each person loaded, calculated and stored. Beside it, in the
// same run, the limit: the same month rows written by one prepared INSERT
// in one transaction. Then one institution of 10,000 and one of 100,000
// persons, whose time per person-month should be the same. Run:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_bulk
#include "../tests/payroll/screens/fixture.h"
#include "testregistry.h"

#include "core/model/ini_store.h"
#include "core/ui/grid_utils.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

class BenchBulk : public QObject {
    Q_OBJECT
private:
    static constexpr int kKurumlar = 10;
    static constexpr int kPersons = 1000;

    static void fill(int kurum, int kPersons = BenchBulk::kPersons)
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

    static void must(bool ok)
    {
        if (!ok)
            qFatal("the limit's write failed");
    }

    static void laws()
    {
        PuantajFixture::exec(core::dbSabit,
                             "INSERT INTO KanunParametreleri (GecerlilikTarihi, sskTavan, asgariUcret, "
                             "isverenIssizlikSigorta, isciIssizlikSigorta, genelMesaiOrani, fazlaMesaiOrani, "
                             "damgaVergisi, gunlukCalismaSaati) VALUES ('2016-01-01', 100000, 1647, 2, 1, 2, 1.5, "
                             "7.59, 8)");
        PuantajFixture::exec(core::dbSabit, "INSERT INTO VergiMatrahlari VALUES ('2016-01-01', 12600, 15), "
                                            "('2016-01-01', 30000, 20), ('2016-01-01', 999999999, 27)");
        PuantajFixture::exec(core::dbSabit, "INSERT INTO GelirTanimlari VALUES (5, 'Yol', '0', '1')");
        PuantajFixture::exec(core::dbSabit, "INSERT INTO GiderTanimlari VALUES (3, 'Avans')");
    }

    // Runs the bulk calculation over the institutions of Kurum.ini; its
    // wall time in ms.
    static qint64 run(testing::TestEnv &env, payroll::frm_puantaj *s)
    {
        env.responder.answers.enqueue(platform::ui::vbYes);
        s->btnIlkMaas->click();
        core::SetSprTxt(s->sprT[0], 1, 1, 26);
        core::SetSprTxt(s->sprT[1], 1, 1, 4);
        core::SetSprTxt(s->sprT[7], 1, 1, 2);
        s->Option1[1]->click();
        QElapsedTimer timer;
        timer.start();
        s->XPButton6->click();
        return timer.elapsed();
    }

    static int months(int kurumlar)
    {
        int n = 0;
        for (int k = 1; k <= kurumlar; ++k) {
            core::Database db = core::openDatabase(core::dbPersonel, k);
            n += db.scalar("SELECT count(*) FROM PersonelPuantaj WHERE PUA_YIL = 2016 AND PUA_AY = 7 "
                           "AND PUA_NETUCRET > 0").toInt();
        }
        return n;
    }

    // The limit: the month rows the run stored, deleted and written again
    // through one prepared INSERT per institution in one transaction each;
    // the time of the writes alone in ms.
    static qint64 plainWrite(int kurumlar)
    {
        qint64 ms = 0;
        for (int k = 1; k <= kurumlar; ++k) {
            core::Database db = core::openDatabase(core::dbPersonel, k);
            QSqlDatabase c = QSqlDatabase::database(db.connectionName());
            QSqlQuery read(c);
            read.setForwardOnly(true);
            must(read.exec("SELECT * FROM PersonelPuantaj WHERE PUA_YIL = 2016 AND PUA_AY = 7"));
            const QSqlRecord rec = read.record();
            QVector<QVariantList> rows;
            while (read.next()) {
                QVariantList row;
                for (int i = 0; i < rec.count(); ++i)
                    row << read.value(i);
                rows << row;
            }
            read.finish();
            QStringList names, marks;
            for (int i = 0; i < rec.count(); ++i) {
                names << rec.fieldName(i);
                marks << "?";
            }
            db.execute("DELETE FROM PersonelPuantaj WHERE PUA_YIL = 2016 AND PUA_AY = 7");
            QElapsedTimer timer;
            timer.start();
            must(c.transaction());
            QSqlQuery insert(c);
            must(insert.prepare("INSERT INTO PersonelPuantaj (" + names.join(',') + ") VALUES ("
                                   + marks.join(',') + ")"));
            for (const QVariantList &row : rows) {
                for (int i = 0; i < row.size(); ++i)
                    insert.bindValue(i, row[i]);
                must(insert.exec());
            }
            must(c.commit());
            ms += timer.elapsed();
        }
        return ms;
    }

    static void kurumIni(int kurumlar)
    {
        QByteArray ini = "[KURUMLAR]\r\n";
        for (int k = 1; k <= kurumlar; ++k)
            ini += QByteArray::number(k) + "=KURUM " + QByteArray::number(k) + "\r\n";
        QFile f(core::KurumIniPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ini);
    }

    // One institution of n persons: the run's time per person-month in µs.
    static double perPersonMonth(int n)
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        laws();
        fill(1, n);
        kurumIni(1);
        payroll::frm_puantaj *s = f.open();
        const qint64 ms = run(env, s);
        [&] { QCOMPARE(months(1), n); }();
        const double us = 1000.0 * double(ms) / n;
        qInfo("1 institution of %d persons: %lld ms, %.1f µs a person-month", n, ms, us);
        return us;
    }

private slots:
    void allInstitutions()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        laws();
        for (int k = 1; k <= kKurumlar; ++k) {
            if (k > 1)
                PuantajFixture::addInstitution(k);
            fill(k);
        }
        kurumIni(kKurumlar);

        payroll::frm_puantaj *s = f.open();
        QCOMPARE(s->sprPersonel->MaxRows(), kPersons);
        const qint64 ms = run(env, s);
        const int n = months(kKurumlar);
        QCOMPARE(n, kKurumlar * kPersons);
        QCOMPARE(env.responder.messages.size(), 1);
        // BENCH_BULK_DUMP=file: every stored column of the months, to compare builds.
        if (const QByteArray dump = qgetenv("BENCH_BULK_DUMP"); !dump.isEmpty()) {
            QFile out(QString::fromLocal8Bit(dump));
            QVERIFY(out.open(QIODevice::WriteOnly));
            for (int k = 1; k <= kKurumlar; ++k) {
                core::Database db = core::openDatabase(core::dbPersonel, k);
                QSqlQuery q(QSqlDatabase::database(db.connectionName()));
                QVERIFY(q.exec("SELECT * FROM PersonelPuantaj ORDER BY TCNO, PUA_YIL, PUA_AY"));
                while (q.next()) {
                    QStringList cells;
                    for (int i = 0; i < q.record().count(); ++i) {
                        const QVariant v = q.value(i);
                        cells << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17)
                                                                  : v.toString())
                                + ':' + QString::number(v.typeId());
                    }
                    out.write(cells.join('|').toUtf8() + '\n');
                }
            }
        }
        const qint64 limit = plainWrite(kKurumlar);
        QCOMPARE(months(kKurumlar), n);
        qInfo("%d institutions of %d persons: %d months stored in %lld ms; the same rows by one prepared INSERT: "
              "%lld ms; ratio %.2f (goal 3)",
              kKurumlar, kPersons, n, ms, limit, double(ms) / double(qMax<qint64>(limit, 1)));
    }

    // Linear in the size of one institution: the time per person-month of
    // 100,000 persons within 1.2 times that of 10,000.
    void oneInstitution()
    {
        const double small = perPersonMonth(10000);
        const double large = perPersonMonth(100000);
        qInfo("per person-month, 100,000 against 10,000: %.2f (goal 1.2)", large / small);
    }
};

PERSONEL_TEST(BenchBulk);
#include "bench_bulk.moc"

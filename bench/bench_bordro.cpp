// The landscape payroll of 1,000 persons for one month, from the click on
// "Toplu Bordro" (monthly build and report run) to a written PDF file, over a
// database holding six years of months for them. Run:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_bordro
#include "../tests/payroll_documents/bordro_fixture.h"
#include "testregistry.h"

#include "payroll_documents/reports/ar_A4YatayBordro.h"
#include "platform/report/exporters.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

class BenchBordro : public QObject {
    Q_OBJECT
private:
    static constexpr int kPersons = 1000;

    static void fill()
    {
        core::Database db = core::openDatabase(core::dbPersonel, 1);
        platform::db::Transaction tx(db);
        for (int p = 1; p <= kPersons; ++p) {
            const QString tcno = QStringLiteral("%1").arg(10000000000LL + p);
            db.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_Ad, Per_Soyad, Per_Bolum, Per_IseIlkGirisTarihi) "
                       "VALUES (?, ?, ?, ?, '2008-01-01')",
                       {tcno, QStringLiteral("Ad%1").arg(p), QStringLiteral("Soyad%1").arg(p),
                        QStringLiteral("Bölüm %1").arg(p % 7)});
            for (int yil = 2010; yil <= 2015; ++yil)
                for (int ay = 1; ay <= 12; ++ay)
                    db.execute("INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_PER_ADSOYAD, PUA_NORMALGUN, "
                               "PUA_MTH_BRUT, PUA_MTH_SIGORTA, PUA_SIGORTA, PUA_ISSIZLIKISCI, PUA_VERGI, "
                               "PUA_DAMGAVERGISI, PUA_MTH_VERGI, PUA_NETUCRET, PUA_EKGELIRTUTAR1) "
                               "VALUES (?, ?, ?, ?, 30, ?, ?, ?, ?, ?, ?, ?, ?, 12.5)",
                               {tcno, yil, ay, QStringLiteral("Ad%1 Soyad%1").arg(p), 1500.0 + p, 1500.0 + p,
                                (1500.0 + p) * 0.14, (1500.0 + p) * 0.01, (1500.0 + p) * 0.15 * 0.85,
                                (1500.0 + p) * 0.00759, (1500.0 + p) * 0.85, 1200.0 + p});
        }
        tx.commit();
    }

private slots:
    void payrollToPdf()
    {
        testing::TestEnv env;
        BordroFixture f(env, "15.06.2015");
        BordroFixture::lawSet("2015-01-01", 2);
        BordroFixture::exec(core::dbPersonel, "UPDATE Firma SET issizlikSigortasi = 'E', "
                                              "isKazaMeslekHastalikSigortasi = 2, analikSigortasi = 11, "
                                              "hastalikSigortasi = 7.5");
        fill();
        payroll_documents::frm_bordro *s = f.open();
        QCOMPARE(s->sprPersonel->MaxRows(), kPersons);
        const QString pdf = env.root() + "/bordro.pdf";

        QElapsedTimer timer;
        QBENCHMARK_ONCE {
            timer.start();
            s->cmdTopluBordro->click();
            QVERIFY(s->YatayBordro());
            QVERIFY(platform::report::exportPdf(s->YatayBordro()->Pages(), pdf, s->YatayBordro()->Title));
        }
        qInfo("%d persons, %d pages, %lld ms from the click to the PDF file", kPersons,
              int(s->YatayBordro()->Pages().size()), timer.elapsed());
        QCOMPARE(s->sprBORDRO->MaxRows(), kPersons + 1);
        QVERIFY(QFileInfo(pdf).size() > 0);
    }
};

PERSONEL_TEST(BenchBordro);
#include "bench_bordro.moc"

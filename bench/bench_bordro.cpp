// The landscape payroll of 1,000 persons for one month, from the click on
// "Toplu Bordro" (monthly build and report run) to a written PDF file, over a
// database holding six years of months for them: months and cards without a
// stored SGK status (months kept by an earlier version or imported: each
// reads its card's), then months holding their status as the program stores
// it. Beside it, in the same run:
// a plain QPdfWriter drawing the same pages, texts and lines (goal: within
// 1.25 times that; then seven pairs of the two in turn, their median ratio the
// figure, judged against the goal), where the time goes (the click's monthly
// build, its progress bar, the report's run and the rest; the export), and the
// memory the screen keeps per person for the paper
// (heap in use; limit: 3 KB, so that 100,000 persons stay below 400 MB)
// beside the peak resident size. Run:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_bordro
// With BENCH_BORDRO_PDF=<file> the written PDF is kept there.
// Limit: a plain QPdfWriter drawing the run's own pages, texts and lines into a file.
#include "../tests/payroll_documents/bordro_fixture.h"
#include "bench_size.h"
#include "plain_pages.h"
#include "series.h"
#include "testregistry.h"

#include "payroll_documents/reports/ar_A4YatayBordro.h"
#include "platform/report/exporters.h"
#include "platform/widgets/picture_box.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <sys/resource.h>
#include <malloc.h>
#include <time.h>

#include <utility>

namespace {

// The bytes the heap holds in use, small and large blocks.
size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// The largest resident size of the process so far, in KB.
long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// The processor time of the calling thread so far, in nanoseconds.
qint64 threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

} // namespace

class BenchBordro : public QObject {
    Q_OBJECT
private:
    static inline const int kPersons = bench::size(1000, 20);

    // The persons' cards and months, the status stored in both or in neither.
    static void fill(bool statusStored)
    {
        core::Database db = core::openDatabase(core::dbPersonel, 1);
        platform::db::Transaction tx(db);
        for (int p = 1; p <= kPersons; ++p) {
            const QString tcno = QStringLiteral("%1").arg(10000000000LL + p);
            const QVariant statu = statusStored ? QVariant(p % 10 ? "1" : "2") : QVariant();
            db.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_Ad, Per_Soyad, Per_Bolum, Per_IseIlkGirisTarihi, "
                       "Per_SSKStatu) VALUES (?, ?, ?, ?, '2008-01-01', ?)",
                       {tcno, QStringLiteral("Ad%1").arg(p), QStringLiteral("Soyad%1").arg(p),
                        QStringLiteral("Bölüm %1").arg(p % 7), statu});
            for (int yil = 2010; yil <= 2015; ++yil)
                for (int ay = 1; ay <= 12; ++ay)
                    db.execute("INSERT INTO PersonelPuantaj (TCNO, PUA_YIL, PUA_AY, PUA_PER_ADSOYAD, PUA_NORMALGUN, "
                               "PUA_MTH_BRUT, PUA_MTH_SIGORTA, PUA_SIGORTA, PUA_ISSIZLIKISCI, PUA_VERGI, "
                               "PUA_DAMGAVERGISI, PUA_MTH_VERGI, PUA_NETUCRET, PUA_EKGELIRTUTAR1, PUA_SSKSTATU) "
                               "VALUES (?, ?, ?, ?, 30, ?, ?, ?, ?, ?, ?, ?, ?, 12.5, ?)",
                               {tcno, yil, ay, QStringLiteral("Ad%1 Soyad%1").arg(p), 1500.0 + p, 1500.0 + p,
                                (1500.0 + p) * 0.14, (1500.0 + p) * 0.01, (1500.0 + p) * 0.15 * 0.85,
                                (1500.0 + p) * 0.00759, (1500.0 + p) * 0.85, 1200.0 + p, statu});
        }
        tx.commit();
    }

private slots:
    void payrollToPdf_data()
    {
        QTest::addColumn<bool>("statusStored");
        QTest::newRow("months and cards without a stored status") << false;
        QTest::newRow("months holding their status") << true;
    }
    void payrollToPdf()
    {
        QFETCH(bool, statusStored);
        testing::TestEnv env;
        BordroFixture f(env, "15.06.2015");
        BordroFixture::lawSet("2015-01-01", 2);
        BordroFixture::exec(core::dbPersonel, "UPDATE Firma SET issizlikSigortasi = 'E', "
                                              "isKazaMeslekHastalikSigortasi = 2, analikSigortasi = 11, "
                                              "hastalikSigortasi = 7.5");
        fill(statusStored);
        payroll_documents::frm_bordro *s = f.open();
        QCOMPARE(s->sprPersonel->MaxRows(), kPersons);
        const QString pdf = env.root() + "/bordro.pdf";

        // The half of the persons first: what stays beyond it for the other
        // half is what each person costs, apart from what any paper keeps
        // (fonts, caches).
        constexpr int kSecColumn = 5;
        for (int r = kPersons / 2 + 1; r <= kPersons; ++r)
            s->sprPersonel->SetText(kSecColumn, r, QStringLiteral("0"));
        s->cmdTopluBordro->click();
        QVERIFY(s->YatayBordro());
        QCOMPARE(s->sprBORDRO->MaxRows(), kPersons / 2 + 1);
        QVERIFY(platform::report::exportPdf(s->YatayBordro()->Pages(), env.root() + "/half.pdf", QString()));
        for (int r = kPersons / 2 + 1; r <= kPersons; ++r)
            s->sprPersonel->SetText(kSecColumn, r, QStringLiteral("1"));

        QElapsedTimer timer;
        const long before = peakKb();
        const size_t heapBefore = heapInUse();
        qint64 elapsed = 0, pagesMade = 0, pagesCpu = 0;
        QBENCHMARK_ONCE {
            timer.start();
            const qint64 cpuBefore = threadCpuNs();
            s->cmdTopluBordro->click();
            QVERIFY(s->YatayBordro());
            pagesMade = timer.nsecsElapsed();
            pagesCpu = threadCpuNs() - cpuBefore;
            QVERIFY(platform::report::exportPdf(s->YatayBordro()->Pages(), pdf, s->YatayBordro()->Title));
            elapsed = timer.nsecsElapsed();
        }
        const long after = peakKb();
        const size_t heapAfter = heapInUse();
        timer.start();
        const int texts = bench::plainPdf(s->YatayBordro()->Pages(), env.root() + "/plain.pdf");
        const qint64 floor = timer.nsecsElapsed();
        // What the screen and its paper keep: the table, its grid and the pages.
        const double perPerson = double(qint64(heapAfter) - qint64(heapBefore)) / 1024 / (kPersons - kPersons / 2);
        qInfo("%s: %d persons, %d pages, %d texts: %.0f ms from the click to the PDF file (%.0f ms to the pages, the "
              "screen's thread busy %.0f ms of them; %.0f ms from them to the file); a plain QPdfWriter drawing them "
              "(the limit) %.0f ms; ratio %.2f (goal 1.25)",
              QTest::currentDataTag(), kPersons, int(s->YatayBordro()->Pages().size()), texts, elapsed / 1e6,
              pagesMade / 1e6, pagesCpu / 1e6, (elapsed - pagesMade) / 1e6, floor / 1e6,
              double(elapsed) / double(floor));
        // QTest runs a benchmark twice; the peak says something only on the
        // first run of the program.
        static bool first = true;
        if (std::exchange(first, false))
            qInfo("memory kept for the paper %.2f KB a person (heap in use after the PDF of 1000 persons against "
                  "that of 500), "
                  "limit 3 KB; peak resident %ld KB before the click, %ld KB after the PDF (100000 persons: about "
                  "%.0f MB, limit 400 MB)",
                  perPerson, before, after, (after + perPerson * (100000 - kPersons)) / 1024.0);
        QCOMPARE(s->sprBORDRO->MaxRows(), kPersons + 1);
        QVERIFY(QFileInfo(pdf).size() > 0);
        // The same again in pairs, the paper and its limit in turn: the
        // median ratio is the figure on a machine whose speed varies. After
        // each pair the click's parts on their own: the monthly build as the
        // click runs it, the same with the progress bar's picture taken away
        // (the difference is what the bar costs), and the report's run.
        static QSet<QByteArray> paired;
        if (const QByteArray tag = QTest::currentDataTag(); !paired.contains(tag)) {
            paired.insert(tag);
            bench::Sureler ratios, clicks, builds, bars, runs, rests, exports, plains;
            const auto ms = [&timer] { return timer.nsecsElapsed() / 1e6; };
            for (int i = 0; i < bench::size(7, 1); ++i) {
                timer.start();
                s->cmdTopluBordro->click();
                QVERIFY(s->YatayBordro());
                const double click = ms();
                QVERIFY(platform::report::exportPdf(s->YatayBordro()->Pages(), pdf, s->YatayBordro()->Title));
                const double paper = ms();
                timer.start();
                bench::plainPdf(s->YatayBordro()->Pages(), env.root() + "/plain.pdf");
                const double plain = ms();
                ratios << paper / plain;
                clicks << click;
                exports << paper - click;
                plains << plain;

                timer.start();
                s->PersonelOKU();
                const double build = ms();
                const QImage bar = std::exchange(s->PicBAR->image(), QImage());
                timer.start();
                s->PersonelOKU();
                const double buildWithoutBar = ms();
                s->PicBAR->image() = bar;
                QCOMPARE(s->sprBORDRO->MaxRows(), kPersons + 1);
                timer.start();
                s->YatayBordro()->Run();
                const double run = ms();
                builds << build;
                bars << build - buildWithoutBar;
                runs << run;
                rests << click - build - run;
            }
            const double ratio = ratios.ortanca();
            const char *verdict = bench::small() ? "a check on a few rows, judged against nothing"
                                  : ratio <= 1.25 ? "within the goal of 1.25"
                                                  : "ABOVE the goal of 1.25";
            qInfo("the same in %d pairs: ratio %.2f median (min %.2f, max %.2f): %s", int(ratios.size()), ratio,
                  ratios.enAz(), ratios.enCok(), verdict);
            qInfo("where the time goes, medians: the click %.1f ms (the monthly build %.1f ms, its progress bar %.1f "
                  "ms of it; the report's run %.1f ms; the rest %.1f ms), the export %.1f ms; the plain QPdfWriter "
                  "%.1f ms",
                  clicks.ortanca(), builds.ortanca(), bars.ortanca(), runs.ortanca(), rests.ortanca(),
                  exports.ortanca(), plains.ortanca());
        }
        // A copy of the PDF, to compare the papers of two builds.
        if (const QString copy = qEnvironmentVariable("BENCH_BORDRO_PDF"); !copy.isEmpty()) {
            QFile::remove(copy);
            QVERIFY(QFile::copy(pdf, copy));
        }
    }
};

PERSONEL_TEST(BenchBordro);
#include "bench_bordro.moc"

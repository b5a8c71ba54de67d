/*
 * Checks how the premium document and a relative's sick-visit paper behave when the disks under
 * the program and machine folders are full. Each test builds a TestEnv, mounts small file systems
 * through FullDisks, and skips when they cannot be mounted. It then prepares December 2009 rows,
 * copies the settings files byte for byte, fills the disks and clicks "Liste Al" through
 * clickInTheProgram. The checks that follow are: no fault from fullDiskFault, unchanged files, and
 * the paper made or refused as the case expects. A front page must store its totals in Kurum.ini
 * before it prints, while continuation pages only read them, so every test takes the front page
 * before its continuation.
 */
#include "db_files.h"
#include "fixture.h"
#include "full_disk.h"
#include "testregistry.h"

#include "core/model/ini_store.h"
#include "core/ui/report_margins.h"
#include "platform/report/exporters.h"
#include "sgk_documents/reports/ar_aylikPrimHizmetBelgesi.h"
#include "sgk_documents/reports/ar_aylikPrimHizmetBelgesi2.h"
#include "sgk_documents/reports/ar_vizitePersonel2.h"

#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>

using sgk_documents::frm_belgeler;

namespace {

// A December of `count` insured, each 30 days and 1000 of base.
void insuredMonth(int count)
{
    // A law set valid from the start of 2009 covers December; without one the front page is
    // refused.
    BelgeFixture::lawSet("2009-01-01", 5000);
    // Counting down writes the rows in reverse, so only the document's own ordering by SGK number
    // puts N01 first.
    for (int i = count; i >= 1; --i) {
        // An 11-character identity number, e.g. i = 3 gives "10000000003"; the SGK number below is
        // then "N03".
        const QString tcno = QStringLiteral("1%1").arg(i, 10, 10, QLatin1Char('0'));
        const QString no = QStringLiteral("N%1").arg(i, 2, 10, QLatin1Char('0'));
        BelgeFixture::card(tcno, "Ad" + no, "Soyad");
        BelgeFixture::month(tcno, 2009, 12,
                            {{"PUA_PER_SGKNO", no}, {"PUA_PER_ADSOYAD", "Ad" + no + " Soyad"}, {"PUA_SSKGUNU", 30},
                             {"PUA_MTH_SIGORTA", 1000}});
    }
}

// The premium document's panel set for the month's status-1 paper: the
// front page or the continuation pages; "Liste Al" is left to click.
void primPaneli(frm_belgeler *s, bool ilkSayfa)
{
    // Opens the premium panel; Option1[0] is the status-1 variant, Option1[1] being the retired
    // one.
    s->cmdPrim->click();
    s->Option1[0]->click();
    // XPOption1[0] picks the front page, XPOption1[1] the continuation pages.
    s->XPOption1[ilkSayfa ? 0 : 1]->click();
}

} // namespace

class TestDocumentsFullDisk : public QObject {
    Q_OBJECT
private slots:
    // The settings the documents write beside their papers, on a full
    // program folder: one message names the full disk, the file stays as it
    // was. The relative's paper is made; the front page, whose totals the
    // continuation pages need, is not.
    void papersOnAFullDisk_data()
    {
        // writer selects the paper, kind is the DiskKind passed as an int, and made is the page
        // count expected after the click.
        QTest::addColumn<QString>("writer");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("made");
        // Every case runs once on tmpfs and once on a file system of 1 KB blocks.
        for (const auto &[name, kind] : {std::pair{"tmpfs", testing::DiskKind::Tmpfs},
                                         std::pair{"1 KB blocks", testing::DiskKind::SmallBlocks}}) {
            // The relative's paper is expected as one page even on the full disk, while vizite.ky1
            // must stay as it was.
            QTest::addRow("sick-visit paper of a relative (%s)", name) << "vizite" << int(kind) << 1;
            // The front page expects 0 pages: its totals cannot be stored, so it is not printed.
            QTest::addRow("premium document, front page (%s)", name) << "prim" << int(kind) << 0;
        }
    }
    void papersOnAFullDisk()
    {
        QFETCH(QString, writer);
        QFETCH(int, kind);
        QFETCH(int, made);
        testing::TestEnv env;
        testing::FullDisks disks(env, testing::DiskKind(kind));
        if (!disks.isMounted())
            QSKIP("small file systems cannot be mounted here");
        BelgeFixture f(env);
        // Kurum.ini is the file the premium front page writes; the vizite case swaps in vizite.ky1
        // in the program folder.
        QString file = core::KurumIniPath();
        QPushButton *listeAl = nullptr;
        // pages counts the pages of whichever paper the case makes, or 0 while the screen holds no
        // report.
        std::function<int()> pages;
        frm_belgeler *s = nullptr;
        if (writer == "vizite") {
            BelgeFixture::card("11111111111", "Ali", "Er");
            s = f.open();
            // Sick-visit panel, optKendisi[1] choosing a relative, whose name is filled in before
            // the list is asked for.
            s->cmdVizite->click();
            s->optKendisi[1]->click();
            s->txtYakin[1]->setText("Elif Er");
            file = env.appDir() + "/vizite.ky1";
            listeAl = s->XPButton1;
            pages = [s] { return s->yakinViziteRaporu() ? int(s->yakinViziteRaporu()->Pages().size()) : 0; };
        } else {
            // Three insured fit on the front page alone, so no continuation is involved.
            insuredMonth(3);
            s = f.open();
            primPaneli(s, true);
            listeAl = s->cmdPrimListesi;
            pages = [s] { return s->ilkSayfaRaporu() ? int(s->ilkSayfaRaporu()->Pages().size()) : 0; };
        }
        // Both files are read before filling, so any partial write on the full disk shows as a
        // byte difference.
        const QByteArray before = testing::bytesOf(file);
        const QByteArray marginsBefore = testing::bytesOf(core::MarginsFilePath());
        // Filling only after the setup keeps the fixture's own writes off the full disk.
        QVERIFY(disks.fill());

        testing::clickInTheProgram({listeAl});

        // fullDiskFault returns a description of what went wrong in the program's handling of the
        // full disk; the check requires it empty and prints it otherwise.
        const QString fault = testing::fullDiskFault(env, env.appDir());
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(testing::bytesOf(file), before);
        QCOMPARE(testing::bytesOf(core::MarginsFilePath()), marginsBefore);
        // pages() is evaluated only now, so it sees whatever report the click left on the screen.
        QCOMPARE(pages(), made);
        // Only a refused front page must name the unsaved totals as its reason, in the last
        // message.
        if (!made)
            QVERIFY2(env.responder.last().text.startsWith(QStringLiteral(
                         "İlk Sayfa'nın devam sayfalarına devredilecek toplamları saklanamadığı için İlk Sayfa "
                         "basılmadı.\n")),
                     qPrintable(env.responder.last().text));
        // The screen stays open after the full-disk message.
        QVERIFY(s->isVisible());
    }

    // The continuation pages carry their totals from page to page as
    // numbers and write nothing: on a full disk each page shows the pages
    // before it, with no word of the disk.
    void continuationPagesCarryOnAFullDisk()
    {
        testing::TestEnv env;
        testing::FullDisks disks(env, testing::DiskKind::Tmpfs);
        if (!disks.isMounted())
            QSKIP("small file systems cannot be mounted here");
        // The front page is taken on free disk, storing the totals of its seven rows, and must
        // raise no message.
        BelgeFixture f(env);
        insuredMonth(60);
        frm_belgeler *s = f.open();
        primPaneli(s, true);
        s->cmdPrimListesi->click();
        QVERIFY(env.responder.messages.isEmpty());
        // The copy is taken after the front page wrote, so only the continuation run is compared.
        const QByteArray before = testing::bytesOf(core::KurumIniPath());
        primPaneli(s, false);
        // The disk is filled only after the continuation is selected, just before its click.
        QVERIFY(disks.fill());

        testing::clickInTheProgram({s->cmdPrimListesi});

        // The program must not end on the full disk.
        QVERIFY(!env.ended());
        QCOMPARE(env.responder.messages.size(), 0);
        QCOMPARE(testing::bytesOf(core::KurumIniPath()), before);
        auto *r = s->devamSayfalariRaporu();
        QVERIFY(r);
        // 60 rows less the front page's 7 leave 53, laid out as pages of 25, 25 and 3.
        QCOMPARE(r->Pages().size(), 3);
        // Carried in, and up to the page: persons, days, base.
        auto totals = [](const platform::report::Page &p) {
            QStringList t;
            for (int n : {92, 93, 94, 95, 96, 97})
                t << p.textOf(QStringLiteral("Field%1").arg(n));
            return t;
        };
        // Page one carries the front page's 7 / 210 / 7000,00 and adds 25 rows of 30 days and 1000
        // to reach 32 / 960 / 32000,00. Each later page carries the previous page's running
        // totals.
        QCOMPARE(totals(r->Pages()[0]), (QStringList{"7", "210", "7000,00", "32", "960", "32000,00"}));
        QCOMPARE(totals(r->Pages()[1]), (QStringList{"32", "960", "32000,00", "57", "1710", "57000,00"}));
        QCOMPARE(totals(r->Pages()[2]), (QStringList{"57", "1710", "57000,00", "60", "1800", "60000,00"}));
    }

    // A front page of December kept 7 / 210 / 7000,00; the bases change and
    // the front page is asked for on a full disk, then the continuation
    // pages with the disk full and freed: a front page is made only with its
    // totals kept, and the continuation pages add up to the front page just
    // printed or are refused, never carrying the older one's totals.
    void frontPageThenContinuationOnAFullDisk_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("tmpfs") << int(testing::DiskKind::Tmpfs);
        QTest::newRow("1 KB blocks") << int(testing::DiskKind::SmallBlocks);
    }
    void frontPageThenContinuationOnAFullDisk()
    {
        QFETCH(int, kind);
        testing::TestEnv env;
        testing::FullDisks disks(env, testing::DiskKind(kind));
        if (!disks.isMounted())
            QSKIP("small file systems cannot be mounted here");
        BelgeFixture f(env);
        // Ten insured: seven on the front page, three on one continuation page.
        insuredMonth(10);
        frm_belgeler *s = f.open();
        int shown = 0;
        // shown counts every paper the program puts up modally.
        env.responder.onModal = [&shown](QWidget *) {
            ++shown;
            return 0;
        };
        primPaneli(s, true);
        s->cmdPrimListesi->click();
        QCOMPARE(shown, 1);
        // The front page's own base total, 7 rows of 1000.
        QCOMPARE(s->ilkSayfaRaporu()->Pages().first().textOf("Field89"), QStringLiteral("7000,00"));
        // Raising every base to 1500 after the front page makes its kept totals (10 / 300 /
        // 10.000,00) stale, since the month now sums to 15.000,00.
        BelgeFixture::exec(core::dbPersonel, "UPDATE PersonelPuantaj SET PUA_MTH_SIGORTA = 1500");
        // Kurum.ini still holds the older front page's totals; the refused front page must leave
        // them untouched.
        const QByteArray kept = testing::bytesOf(core::KurumIniPath());
        QVERIFY(disks.fill());

        // The new front page cannot store its totals on the full disk, so it is refused and shown
        // stays at 1.
        primPaneli(s, true);
        testing::clickInTheProgram({s->cmdPrimListesi});
        const QString fault = testing::fullDiskFault(env, env.appDir());
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QVERIFY(env.responder.last().text.contains(QStringLiteral("İlk Sayfa basılmadı")));
        QCOMPARE(shown, 1);
        QCOMPARE(testing::bytesOf(core::KurumIniPath()), kept);

        // The refusal expected for every continuation request below: kept 10.000,00 TL against the
        // month's current 15.000,00 TL.
        const QString uyusmuyor =
            QStringLiteral("2009-Aralık NORMAL belgesinin son alınan İlk Sayfası'ndan saklanan belge toplamları "
                           "(10 sigortalı, 300 gün, 10.000,00 TL) ayın şimdiki satırlarının toplamlarıyla "
                           "(10 sigortalı, 300 gün, 15.000,00 TL) uyuşmuyor; İlk Sayfa alındıktan sonra bir "
                           "sigortalı yeniden hesaplanmış, eklenmiş ya da çıkarılmış, ya da İlk Sayfa'nın "
                           "toplamları saklanamamış. Devam sayfaları basılmadı; İlk Sayfa'yı yeniden alınız.");
        // The continuation is asked for once with the disk full and once after the disk is freed.
        // Freeing the disk does not make the stale kept totals acceptable, so both attempts get
        // the same single refusal.
        for (const bool freed : {false, true}) {
            if (freed) {
                // The filler files in the program and machine folders are removed, freeing both
                // disks.
                QVERIFY(QFile::remove(env.appDir() + "/dolgu"));
                QVERIFY(QFile::remove(env.machineDir() + "/dolgu"));
            }
            env.responder.messages.clear();
            primPaneli(s, false);
            testing::clickInTheProgram({s->cmdPrimListesi});
            QCOMPARE(env.responder.messages.size(), 1);
            QCOMPARE(env.responder.last().text, uyusmuyor);
            QCOMPARE(env.responder.last().title, QStringLiteral("Dikkat"));
            QCOMPARE(shown, 1);
            QVERIFY(!s->devamSayfalariRaporu());
        }

        // The front page again, then its continuation: they add up.
        env.responder.messages.clear();
        // With room again, the front page stores 7 / 210 / 10500,00 and the continuation builds on
        // it; those two papers bring shown to 3.
        primPaneli(s, true);
        testing::clickInTheProgram({s->cmdPrimListesi});
        primPaneli(s, false);
        testing::clickInTheProgram({s->cmdPrimListesi});
        QVERIFY(env.responder.messages.isEmpty());
        QCOMPARE(shown, 3);
        const platform::report::Page &on = s->ilkSayfaRaporu()->Pages().first();
        // 7 × 1500 = 10500,00 for the front page's rows, while block 1 covers all ten: 10 / 300 /
        // 15000,00.
        QCOMPARE((QStringList{on.textOf("Field87"), on.textOf("Field88"), on.textOf("Field89")}),
                 (QStringList{"7", "210", "10500,00"}));
        QCOMPARE((QStringList{on.textOf("Field30"), on.textOf("Field31"), on.textOf("Field39")}),
                 (QStringList{"10", "300", "15000,00"}));
        QCOMPARE(s->devamSayfalariRaporu()->Pages().size(), 1);
        const platform::report::Page &devam = s->devamSayfalariRaporu()->Pages().first();
        QStringList totals;
        for (int n : {87, 88, 89, 92, 93, 94, 95, 96, 97})
            totals << devam.textOf(QStringLiteral("Field%1").arg(n));
        // The continuation page shows its own 3 / 90 / 4500,00, the carried 7 / 210 / 10500,00,
        // and 10 / 300 / 15000,00 up to the page.
        QCOMPARE(totals, (QStringList{"3", "90", "4500,00", "7", "210", "10500,00", "10", "300", "15000,00"}));
        // Front page plus one continuation page make a two-page document.
        QVERIFY(devam.textOf("Label75").startsWith(QStringLiteral("2 sayfadan ibaret")));

        // The exported papers read back: each totals line with its figures.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        // Exports a report to a PDF under the test root, reads it with pdftotext -layout and
        // returns the figures after "Sigortalı Sayısı" on the first line holding the caption,
        // blanks collapsed. It returns an empty string when no line holds the caption.
        auto line = [&env](const platform::report::Report &r, const QString &caption) {
            const QString file = env.root() + "/belge.pdf";
            // A failed export returns a text that no expected figures can equal.
            if (!platform::report::exportPdf(r.Pages(), file, r.Title))
                return QStringLiteral("(no PDF written)");
            QProcess p;
            p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
            // Waits at most 60 seconds; the output is read once the process ends or the wait runs
            // out.
            p.waitForFinished(60000);
            for (const QString &l : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
                if (l.contains(caption))
                    return l.section(QStringLiteral("Sigortalı Sayısı"), 1).simplified();
            return QString();
        };
        QCOMPARE(line(*s->ilkSayfaRaporu(), "Bu Sayfanın Toplamı"), QStringLiteral("7 210 10500,00"));
        QCOMPARE(line(*s->devamSayfalariRaporu(), "Bu Sayfanın Toplamı"), QStringLiteral("3 90 4500,00"));
        QCOMPARE(line(*s->devamSayfalariRaporu(), "Önceki Sayfalardan Devirler"), QStringLiteral("7 210 10500,00"));
        QCOMPARE(line(*s->devamSayfalariRaporu(), "Bu Sayfa Dahil Toplamlar"), QStringLiteral("10 300 15000,00"));
    }
};

PERSONEL_TEST(TestDocumentsFullDisk);
#include "tst_full_disk.moc"

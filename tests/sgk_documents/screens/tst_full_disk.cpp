#include "db_files.h"
#include "fixture.h"
#include "full_disk.h"
#include "testregistry.h"

#include "core/model/ini_store.h"
#include "core/ui/report_margins.h"
#include "sgk_documents/reports/ar_aylikPrimHizmetBelgesi.h"
#include "sgk_documents/reports/ar_aylikPrimHizmetBelgesi2.h"
#include "sgk_documents/reports/ar_vizitePersonel2.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using sgk_documents::frm_belgeler;

namespace {

// A December of `count` insured, each 30 days and 1000 of base.
void insuredMonth(int count)
{
    BelgeFixture::lawSet("2009-01-01", 5000);
    for (int i = count; i >= 1; --i) {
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
    s->cmdPrim->click();
    s->Option1[0]->click();
    s->XPOption1[ilkSayfa ? 0 : 1]->click();
}

} // namespace

class TestDocumentsFullDisk : public QObject {
    Q_OBJECT
private slots:
    // The settings the documents write beside their papers, on a full
    // program folder: the paper is made, one message names the full disk,
    // the file stays as it was.
    void papersOnAFullDisk_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<int>("kind");
        for (const auto &[name, kind] : {std::pair{"tmpfs", testing::DiskKind::Tmpfs},
                                         std::pair{"1 KB blocks", testing::DiskKind::SmallBlocks}}) {
            QTest::addRow("sick-visit paper of a relative (%s)", name) << "vizite" << int(kind);
            QTest::addRow("premium document, front page (%s)", name) << "prim" << int(kind);
        }
    }
    void papersOnAFullDisk()
    {
        QFETCH(QString, writer);
        QFETCH(int, kind);
        testing::TestEnv env;
        testing::FullDisks disks(env, testing::DiskKind(kind));
        if (!disks.isMounted())
            QSKIP("small file systems cannot be mounted here");
        BelgeFixture f(env);
        QString file = core::KurumIniPath();
        QPushButton *listeAl = nullptr;
        std::function<int()> pages;
        frm_belgeler *s = nullptr;
        if (writer == "vizite") {
            BelgeFixture::card("11111111111", "Ali", "Er");
            s = f.open();
            s->cmdVizite->click();
            s->optKendisi[1]->click();
            s->txtYakin[1]->setText("Elif Er");
            file = env.appDir() + "/vizite.ky1";
            listeAl = s->XPButton1;
            pages = [s] { return s->yakinViziteRaporu() ? int(s->yakinViziteRaporu()->Pages().size()) : 0; };
        } else {
            insuredMonth(3);
            s = f.open();
            primPaneli(s, true);
            listeAl = s->cmdPrimListesi;
            pages = [s] { return s->ilkSayfaRaporu() ? int(s->ilkSayfaRaporu()->Pages().size()) : 0; };
        }
        const QByteArray before = testing::bytesOf(file);
        const QByteArray marginsBefore = testing::bytesOf(core::MarginsFilePath());
        QVERIFY(disks.fill());

        testing::clickInTheProgram({listeAl});

        const QString fault = testing::fullDiskFault(env, env.appDir());
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(testing::bytesOf(file), before);
        QCOMPARE(testing::bytesOf(core::MarginsFilePath()), marginsBefore);
        QCOMPARE(pages(), 1);
        QVERIFY(s->isVisible());
    }

    // The continuation pages carry their totals from page to page also
    // when Kurum.ini cannot keep them: each page shows the pages before it,
    // and the full disk is told once.
    void continuationPagesCarryOnAFullDisk()
    {
        testing::TestEnv env;
        testing::FullDisks disks(env, testing::DiskKind::Tmpfs);
        if (!disks.isMounted())
            QSKIP("small file systems cannot be mounted here");
        BelgeFixture f(env);
        insuredMonth(60);
        frm_belgeler *s = f.open();
        primPaneli(s, true);
        s->cmdPrimListesi->click();
        QVERIFY(env.responder.messages.isEmpty());
        const QByteArray before = testing::bytesOf(core::KurumIniPath());
        primPaneli(s, false);
        QVERIFY(disks.fill());

        testing::clickInTheProgram({s->cmdPrimListesi});

        const QString fault = testing::fullDiskFault(env, env.appDir());
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(testing::bytesOf(core::KurumIniPath()), before);
        auto *r = s->devamSayfalariRaporu();
        QVERIFY(r);
        QCOMPARE(r->Pages().size(), 3);
        // Carried in, and up to the page: persons, days, base.
        auto totals = [](const platform::report::Page &p) {
            QStringList t;
            for (int n : {92, 93, 94, 95, 96, 97})
                t << p.textOf(QStringLiteral("Field%1").arg(n));
            return t;
        };
        QCOMPARE(totals(r->Pages()[0]), (QStringList{"7", "210", "7000,00", "32", "960", "32000,00"}));
        QCOMPARE(totals(r->Pages()[1]), (QStringList{"32", "960", "32000,00", "57", "1710", "57000,00"}));
        QCOMPARE(totals(r->Pages()[2]), (QStringList{"57", "1710", "57000,00", "60", "1800", "60000,00"}));
    }
};

PERSONEL_TEST(TestDocumentsFullDisk);
#include "tst_full_disk.moc"

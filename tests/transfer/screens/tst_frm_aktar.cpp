/*
 * Drives the DOS import screen end to end, opening it from the main menu as a user would. Each
 * test copies the DOS export fixture, points the screen at it, queues one answer for the
 * confirmation and clicks the start button, then checks the messages shown, the order of the files
 * that passed through a reader, the screen's state at the end message, and what landed in each
 * institution's database and in the work folder. startRun is the shared path: it listens to
 * dosyaAktarildi and, through the fixture's WatchingResponder, to each shown message, and unhooks
 * both before it returns. Failure cases bend one thing at a time (a cut or bad line, a firm field,
 * a read-only path, a small full file system, a second database handle holding the file) and check
 * that only institution 3 is refused while firm 12 still goes through.
 */
#include "db_files.h"
#include "full_disk.h"
#include "institution_db.h"
#include "mount_fixture.h"
#include "read_only.h"
#include "screen_fixture.h"
#include "testregistry.h"
#include "tests/transfer/dos_fixture.h"

#include "transfer/screens/frm_Aktar.h"

#include "core/model/database.h"
#include "core/model/institutions.h"
#include "core/screens/frm_anaform.h"
#include "platform/db/database.h"
#include "platform/widgets/folder_list.h"

#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <optional>

using namespace platform::ui;
using testing::ScreenFixture;

namespace {

// Compared whole against the first message of the full run, so its firm count has to follow the
// fixture, which holds the exports of two firms, 3 and 12.
const QString kQuestion = QStringLiteral(
    "2 adet FİRMA bulundu.\r\nDOS dataları çevrilecektir. İşleme devam etmek istiyor musunuz ?");
// startRun takes its snapshot when exactly this text is shown, and most tests check that it is the
// last message, so a run that stops early fails there.
const QString kDone = QStringLiteral("Data aktarımı tamamlanmıştır. Lütfen bilgilerinizi kontrol ediniz.");

// The menu's "Dos Aktarım" item, pointed at a copy of the DOS folder.
transfer::frm_Aktar *openOn(const QString &dosFolder)
{
    // Opening through the main form, and not by building the screen, makes it core::AcikForm and
    // disables the main form as a real open would; the fixture deletes it through AcikForm at
    // teardown.
    core::anaform()->VerticalMenu1_MenuItemClick(4, 3);
    // qobject_cast gives null when the open form is not a frm_Aktar, which is why the callers
    // QVERIFY the screen before using it.
    auto *screen = qobject_cast<transfer::frm_Aktar *>(core::AcikForm().data());
    // The run reads the folder Dir1 holds; nothingToImportIsTold sets it again on the same screen
    // before its second run.
    if (screen)
        screen->Dir1->setPath(dosFolder);
    return screen;
}

// Opens its own connection to one institution's personel database on each call; the table name is
// joined into the SQL as is, so only names the tests write themselves are passed.
int rows(int kurumNo, const QString &table)
{
    core::Database db = core::openDatabase(core::dbPersonel, kurumNo);
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

// What a run showed and did.
struct Run {
    // Filled from dosyaAktarildi, one entry per file in the order the screen emits them.
    QStringList imported;    // the files that went through a reader, in order
    // Read inside the message call, because once the end box returns the screen closes and deletes
    // itself.
    QString labelAtTheEnd;   // Label1 when the end message showed
    // Starts true, so a run whose end message never shows fails the tests' check that the bar is
    // hidden instead of passing by default.
    bool barShownAtTheEnd = true;
};

// Only one answer is queued, for the confirmation; vbNo lets a test stop the run right there.
Run startRun(ScreenFixture &f, transfer::frm_Aktar *screen, int answer = vbYes)
{
    Run run;
    // The screen is the connection's context, so it goes when the screen is deleted; the handle is
    // kept to disconnect explicitly, since the screen stays open when a run imports nothing.
    const QMetaObject::Connection seen = QObject::connect(screen, &transfer::frm_Aktar::dosyaAktarildi, screen,
                                                         [&run](const QString &ad) { run.imported << ad; });
    // The screen deletes itself at the end of a successful run, so the message callback reaches it
    // only through this guard.
    QPointer<transfer::frm_Aktar> guard(screen);
    // The snapshot is taken at the moment kDone is shown, the last point at which Label1 and PbarX
    // can still be read.
    f.responder.onMessage = [&run, guard](const Message &m) {
        if (guard && m.text == kDone) {
            run.labelAtTheEnd = guard->Label1->text();
            run.barShownAtTheEnd = guard->PbarX->isVisible();
        }
    };
    // Queued before the click because the question is asked while the click is being handled, and
    // the whole run happens inside mouseClick.
    f.responder.answers.enqueue(answer);
    QTest::mouseClick(screen->XPButton1, Qt::LeftButton);
    // The callback captures the local run by reference, so it is cleared before run goes out of
    // scope and before the next test uses the responder.
    f.responder.onMessage = nullptr;
    QObject::disconnect(seen);
    return run;
}

// The run with a short wait, so that another copy's hold is met at once.
Run startRunWithShortWait(ScreenFixture &f, transfer::frm_Aktar *screen)
{
    // The busy timeout is global, so the normal wait is saved and put back afterwards; with 100 ms
    // a database held by another connection is reported at once instead of after the normal wait.
    const int wait = platform::db::busyTimeout();
    platform::db::setBusyTimeout(100);
    const Run run = startRun(f, screen);
    platform::db::setBusyTimeout(wait);
    return run;
}

} // namespace

// Each slot builds its own TestEnv and then its ScreenFixture, so nothing carries over between
// slots, and the fixture, declared second, is torn down before the environment it lives in.
class TestFrmAktar : public QObject {
    Q_OBJECT
private slots:
    // The whole road: the question with the firm count, the three passes
    // across both firms, Label1 after the last file, the end message and
    // the screen closing.
    void importRunsThePassesAndCloses()
    {
        testing::TestEnv env;
        ScreenFixture f(env);
        const QString dos = testing::copyDosFixture(env.root() + QStringLiteral("/dos"));
        // Kept as a QPointer because the screen deletes itself once the run ends.
        QPointer<transfer::frm_Aktar> screen = openOn(dos);
        QVERIFY(screen);
        // The main form stays disabled while the screen is open and is checked enabled again after
        // the screen is gone.
        QVERIFY(!core::anaform()->isEnabled());
        QVERIFY(!screen->PbarX->isVisible());
        QCOMPARE(screen->File1->count(), 2);

        const Run run = startRun(f, screen);
        // Three messages: the question, the list of skipped months and the end message.
        QCOMPARE(f.responder.messages.size(), 3);
        const Message &question = f.responder.messages.first();
        QCOMPARE(question.text, kQuestion);
        QCOMPARE(question.title, QStringLiteral("DİKKAT"));
        // vbDefaultButton2 makes No the default answer to the question.
        QCOMPARE(question.style, vbYesNo | vbQuestion | vbDefaultButton2);
        // The files go through in passes by kind, firm files, then register files, then
        // timesheets, with firm 12 before firm 3 in each pass.
        QCOMPARE(run.imported, QStringList({"12.fxt", "3.FXT", "12.sxt", "3.SXT", "12.pxt", "3.PXT"}));
        // The months of 3.PXT that were not stored, each named with why.
        const Message &skipped = f.responder.messages.at(1);
        QCOMPARE(skipped.title, QStringLiteral("DİKKAT"));
        QCOMPARE(skipped.text, QStringLiteral("Aşağıdaki kayıtlar aktarılmadı:\r\n\r\n"
                                              "3.PXT: 999999 SGK numaralı BILINMEYEN, Ocak 2023: kurumda bu SGK numaralı "
                                              "personel kartı yok.\r\n"
                                              "3.PXT: 0000 SGK numaralı SIFIR, Ocak 2023: kurumda bu SGK numaralı "
                                              "personel kartı yok.\r\n"
                                              "3.PXT: 1234567 SGK numaralı IKINCI KAYIT, Ocak 2023: bu kişinin bu ayı "
                                              "dosyada daha önce de var; dosyadaki ilk kaydı aktarıldı."));
        // Label1 still names the last firm and pass when the end message shows, while the bar is
        // already hidden.
        QCOMPARE(run.labelAtTheEnd, QStringLiteral("3. Kurum ==> Puantaj"));
        QVERIFY(!run.barShownAtTheEnd);
        QCOMPARE(f.responder.last().text, kDone);
        QCOMPARE(f.responder.last().title, QStringLiteral("Dikkat"));
        QCOMPARE(f.responder.last().style, vbOKOnly | vbInformation);
        // Polled because the screen's deletion is deferred and only happens once posted deletions
        // are processed.
        QTRY_VERIFY(testing::unloaded(screen));
        QVERIFY(core::AcikForm().isNull());
        QVERIFY(core::anaform()->isEnabled());

        // The firm name comes from 12.fxt, and the active institution is still 1 after a run that
        // wrote into 3 and 12.
        QCOMPARE(core::KurumAdiOku(QStringLiteral("12")), QStringLiteral("DEMİR BAKKALİYESİ"));
        QCOMPARE(rows(3, QStringLiteral("PersonelPuantaj")), 4);
        QCOMPARE(core::data().AktifKurumNo, qint16(1));
        // The work folder keeps the copies of the exports, 3.TXT included although no pass imports
        // it; the list is sorted without case because the names mix cases.
        QStringList work = QDir(f.program.app(QStringLiteral("tmp"))).entryList(QDir::Files);
        work.sort(Qt::CaseInsensitive);
        QCOMPARE(work, QStringList({"12.fxt", "12.pxt", "12.sxt", "3.FXT", "3.PXT", "3.SXT", "3.TXT"}));
    }

    // With No answered there is only the question, the screen stays open with the bar hidden, and
    // nothing is copied to tmp or created under data/3.
    void answerNoImportsNothing()
    {
        testing::TestEnv env;
        ScreenFixture f(env);
        QPointer<transfer::frm_Aktar> screen = openOn(testing::copyDosFixture(env.root() + QStringLiteral("/dos")));
        QVERIFY(screen);
        const Run run = startRun(f, screen, vbNo);
        QCOMPARE(f.responder.messages.size(), 1);
        QVERIFY(run.imported.isEmpty());
        QVERIFY(!screen->PbarX->isVisible());
        QVERIFY(screen->isVisible());
        QVERIFY(!QFileInfo::exists(f.program.app(QStringLiteral("data/3"))));
        QVERIFY(!QFileInfo::exists(f.program.app(QStringLiteral("tmp/3.FXT"))));
    }

    // A second import empties the work folder first and adds no second month.
    void secondImportAddsNoSecondMonth()
    {
        testing::TestEnv env;
        ScreenFixture f(env);
        const QString dos = testing::copyDosFixture(env.root() + QStringLiteral("/dos"));
        // The first screen is not kept: it closes itself at the end of its run.
        startRun(f, openOn(dos));
        QCOMPARE(rows(3, QStringLiteral("PersonelPuantaj")), 4);
        // A file planted in the work folder under a name the DOS folder lacks shows the second run
        // empties the folder before copying, instead of importing what it finds there.
        testing::writeBytes(f.program.app(QStringLiteral("tmp/99.SXT")), testing::dosExport(QStringLiteral("3.SXT")));

        QPointer<transfer::frm_Aktar> screen = openOn(dos);
        QVERIFY(screen);
        const Run run = startRun(f, screen);
        QVERIFY(!run.imported.contains(QStringLiteral("99.SXT")));
        QVERIFY(!QFileInfo::exists(f.program.app(QStringLiteral("tmp/99.SXT"))));
        QVERIFY(!QFileInfo::exists(f.program.app(QStringLiteral("data/99"))));
        // Counts unchanged from the first run, 4 for firm 3 and 1 for firm 12, so importing the
        // same months again adds no rows.
        QCOMPARE(rows(3, QStringLiteral("PersonelPuantaj")), 4);
        QCOMPARE(rows(12, QStringLiteral("PersonelPuantaj")), 1);
        QTRY_VERIFY(testing::unloaded(screen));
    }

    // A DOS folder with nothing to import (no cevir folder, an empty one,
    // only exports of firms it does not list, only files of no kind the run
    // imports) is told in one "DİKKAT" box naming the folder: nothing
    // imported, the work folder as it was, the bar hidden, the screen open.
    void nothingToImportIsTold_data()
    {
        // A single "-" stands for removing the cevir folder altogether, as opposed to an empty
        // list, which keeps an empty folder.
        QTest::addColumn<QStringList>("kept"); // the files left in cevir; "-": no cevir folder
        QTest::addColumn<QString>("told");     // after the path of cevir
        const QString none = QStringLiteral(" klasöründe aktarılacak dosya bulunamadı.\r\nDOS programı her firmanın "
                                            "aktarım dosyalarını bu klasöre firma numarası ile FXT, SXT ve PXT "
                                            "uzantılı olarak yazar.");
        QTest::newRow("no cevir folder")
            << QStringList{"-"} << " klasörü bulunamadı; DOS programının aktarım dosyaları bu klasörde olur.";
        QTest::newRow("empty cevir folder") << QStringList{} << none;
        // Exports of firm 7 without its firm file, so firm 7 counts as not listed.
        QTest::newRow("only a firm's without a firm file") << QStringList{"7.FXT", "7.SXT"} << none;
        // 3.TXT is in the fixture but of no kind a pass imports.
        QTest::newRow("only a file of no kind the run imports") << QStringList{"3.TXT"} << none;
    }
    void nothingToImportIsTold()
    {
        QFETCH(QStringList, kept);
        QFETCH(QString, told);
        testing::TestEnv env;
        ScreenFixture f(env);
        const QString dos = testing::copyDosFixture(env.root() + QStringLiteral("/dos"));
        QDir cevir(dos + QStringLiteral("/cevir"));
        if (kept == QStringList{"-"}) {
            cevir.removeRecursively();
        } else {
            for (const QString &name : cevir.entryList(QDir::Files))
                if (!kept.contains(name))
                    cevir.remove(name);
        }
        const QString work = f.program.app(QStringLiteral("tmp"));
        // A stale file in the work folder has to survive a run that finds nothing, showing the
        // work folder is emptied only once there is something to import.
        testing::writeBytes(work + QStringLiteral("/eski.PXT"), "eski");
        QPointer<transfer::frm_Aktar> screen = openOn(dos);
        QVERIFY(screen);
        const Run run = startRun(f, screen);
        QVERIFY(run.imported.isEmpty());
        // Two messages: the question, then the box saying why nothing was found.
        QCOMPARE(f.responder.messages.size(), 2);
        const Message &box = f.responder.last();
        QCOMPARE(box.title, QStringLiteral("DİKKAT"));
        QCOMPARE(box.style, vbOKOnly | vbExclamation);
        QCOMPARE(box.text, cevir.path() + told);
        QVERIFY(screen->isVisible());
        QVERIFY(!screen->PbarX->isVisible());
        // The program must not have been ended by the failed run.
        QVERIFY(!f.env.ended());
        QCOMPARE(QDir(work).entryList(QDir::Files), QStringList{"eski.PXT"});
        QVERIFY(!QFileInfo::exists(f.program.app(QStringLiteral("data/3"))));
        // The exports put in place, the same screen imports them.
        testing::copyDosFixture(dos);
        screen->Dir1->setPath(dos);
        f.responder.messages.clear();
        const Run again = startRun(f, screen);
        QCOMPARE(again.imported, QStringList({"12.fxt", "3.FXT", "12.sxt", "3.SXT", "12.pxt", "3.PXT"}));
        QCOMPARE(f.responder.last().text, kDone);
        QTRY_VERIFY(testing::unloaded(screen));
    }

    // A bad file refuses its firm in one message naming what is wrong with
    // the line; the other firm is imported.
    void badFileRefusesItsFirm_data()
    {
        QTest::addColumn<QByteArray>("tcno"); // the identity number of line 2; empty: the line is cut
        QTest::addColumn<QString>("reason");
        QTest::newRow("line cut short") << QByteArray() << "en az 49 alan olmalı, 31 alan var.";
        // Places in the reason are counted from 1: "1234567890A" has its letter in place 11, and
        // "12345 78901" its blank in place 6.
        QTest::newRow("letter in the identity number")
            << QByteArray("1234567890A") << "T.C. Kimlik numarası yalnızca rakamlardan oluşur; 11. hanede \"A\" var.";
        QTest::newRow("blank in the identity number")
            << QByteArray("12345 78901") << "T.C. Kimlik numarası yalnızca rakamlardan oluşur; 6. hanede boşluk var.";
    }
    void badFileRefusesItsFirm()
    {
        QFETCH(QByteArray, tcno);
        QFETCH(QString, reason);
        testing::TestEnv env;
        ScreenFixture f(env);
        const QString dos = testing::copyDosFixture(env.root() + QStringLiteral("/dos"));
        QList<QByteArray> lines = testing::crlfLines(testing::dosExport(QStringLiteral("3.SXT")));
        if (tcno.isEmpty()) {
            // Keeps only the first 31 fields, so the reason reports 31 against the 49 needed.
            lines[1] = testing::firstFields(lines[1], 31);
        } else {
            QList<QByteArray> fields = lines[1].split('@');
            // Index 47 of the '@'-separated fields is the one this test treats as the identity
            // number.
            fields[47] = tcno;
            lines[1] = fields.join('@');
        }
        // Rewritten with CRLF line ends, so only the chosen field differs from the fixture.
        testing::writeBytes(dos + QStringLiteral("/cevir/3.SXT"), testing::crlfJoin(lines));

        const Run run = startRun(f, openOn(dos));
        // None of firm 3's files is imported, not even 3.FXT, which is sound: one bad file refuses
        // the whole firm.
        QCOMPARE(run.imported, QStringList({"12.fxt", "12.sxt", "12.pxt"}));
        QCOMPARE(f.responder.messages.size(), 3);
        const Message &refusal = f.responder.messages.at(1);
        QCOMPARE(refusal.title, QStringLiteral("DİKKAT"));
        QVERIFY2(refusal.text.contains(QStringLiteral("3.SXT, 2. satır: ") + reason), qPrintable(refusal.text));
        QCOMPARE(f.responder.last().text, kDone);
        // Label1 ends on firm 12 because firm 3 took no pass.
        QCOMPARE(run.labelAtTheEnd, QStringLiteral("12. Kurum ==> Puantaj"));
        QVERIFY(!QFileInfo::exists(f.program.app(QStringLiteral("data/3"))));
        // An empty name shows that nothing of firm 3's firm record was stored.
        QCOMPARE(core::KurumAdiOku(QStringLiteral("3")), QString());
    }

    // The SGK number's parts of a firm record: short ones are mended with
    // zeros as the firm screen mends them; one that zeros cannot mend
    // refuses the firm, naming the file, the line and the field.
    void firmSgkNumberIsJoinedByTheFirmScreensRule_data()
    {
        // The value replaces index 11 of the firm line; the refusal text counts on at most five
        // places.
        QTest::addColumn<QByteArray>("part2"); // field 11, the five places after "M"
        QTest::addColumn<QString>("refusal");
        // Four digits, one short, so zeros mend it; the stored sskNo is then compared whole.
        QTest::newRow("short: mended") << QByteArray("4110") << QString();
        // Six digits, one over the five allowed, so no padding can mend it.
        QTest::newRow("too long: refused")
            << QByteArray("411000") << "3.FXT, 1. satır: SSK NO'nun 2. parçası (11 numaralı alan) en çok 5 hane alır";
    }
    void firmSgkNumberIsJoinedByTheFirmScreensRule()
    {
        QFETCH(QByteArray, part2);
        QFETCH(QString, refusal);
        testing::TestEnv env;
        ScreenFixture f(env);
        const QString dos = testing::copyDosFixture(env.root() + QStringLiteral("/dos"));
        // The firm export is a single line; only that line is kept and written back.
        QList<QByteArray> fields = testing::crlfLines(testing::dosExport(QStringLiteral("3.FXT"))).first().split('@');
        fields[11] = part2;
        testing::writeBytes(dos + QStringLiteral("/cevir/3.FXT"), testing::crlfJoin({fields.join('@')}));

        const Run run = startRun(f, openOn(dos));
        QCOMPARE(f.responder.last().text, kDone);
        // An empty refusal is the mended row: no message may mention 3.FXT, and the joined number
        // must be stored.
        if (refusal.isEmpty()) {
            for (const Message &m : std::as_const(f.responder.messages))
                QVERIFY2(!m.text.contains(QStringLiteral("3.FXT")), qPrintable(m.text));
            QVERIFY(run.imported.contains(QStringLiteral("3.FXT")));
            core::Database db = core::openDatabase(core::dbPersonel, 3);
            QCOMPARE(db.scalar(QStringLiteral("SELECT sskNo FROM Firma")).toString(),
                     QStringLiteral("204110061234567890340145"));
            return;
        }
        QCOMPARE(f.responder.messages.size(), 3);
        const Message &box = f.responder.messages.at(1);
        QCOMPARE(box.title, QStringLiteral("DİKKAT"));
        QVERIFY2(box.text.contains(refusal), qPrintable(box.text));
        QCOMPARE(run.imported, QStringList({"12.fxt", "12.sxt", "12.pxt"}));
        QVERIFY(!QFileInfo::exists(f.program.app(QStringLiteral("data/3"))));
    }

    // Institution 3's file is a previous version's that cannot be brought
    // to this one: it is named once with its reason before anything is
    // written, none of its files is imported or counted, and firm 12 is
    // imported. The file stays as it was.
    void institutionThatCannotBeBroughtUpIsNamedOnce_data()
    {
        QTest::addColumn<QString>("why");
        QTest::addColumn<QString>("told"); // after the path of the file or its folder
        QTest::newRow("read-only file") << "file"
                                        << " dosyası salt okunur; veritabanı programın bu sürümüne getirilemiyor.";
        QTest::newRow("read-only folder") << "folder"
                                          << " klasörü salt okunur; veritabanı programın bu sürümüne getirilemiyor.";
        QTest::newRow("held by another copy") << "held"
                                              << " programın bu sürümüne getirilemedi: dosya başka bir kullanıcı "
                                                 "tarafından kullanılıyor.";
        QTest::newRow("full disk") << "full" << " programın bu sürümüne getirilemedi.\nDiskte";
    }
    void institutionThatCannotBeBroughtUpIsNamedOnce()
    {
        QFETCH(QString, why);
        QFETCH(QString, told);
        testing::TestEnv env;
        ScreenFixture f(env);
        const QString dos = testing::copyDosFixture(env.root() + QStringLiteral("/dos"));
        const QString folder = core::kurumFolder(3);
        // Held in an optional so the small file system stays mounted for the whole test and is
        // unmounted when it ends.
        std::optional<testing::SmallFileSystem> disk;
        if (why == "full") {
            // Mounted on institution 3's folder before its database is made there, so filling it
            // later leaves the file in place with no room to bring it up.
            disk.emplace(folder, "size=1m");
            if (!disk->isMounted())
                QSKIP("a small file system can be mounted by root only");
        }
        testing::addInstitution(3);
        const QString path = core::personelDbPath(3);
        // Makes 3's database an earlier version's, so the run has to bring it up before writing to
        // it.
        testing::makeEarlierVersion(3, 1, true);
        // Filled only after the database exists, so what fails is the upgrade, not the creation.
        if (disk)
            QVERIFY(disk->fill(QStringLiteral("dolgu")));
        // Taken before the run to prove afterwards that the refused file was left byte for byte as
        // it was.
        const QByteArray before = testing::bytesOf(path);
        std::unique_ptr<testing::ReadOnlyPath> readOnly;
        if (why == "file" || why == "folder") {
            // Whichever path the row names is made read-only for as long as this object lives; it
            // is reset right after the run.
            readOnly = std::make_unique<testing::ReadOnlyPath>(why == "file" ? path : folder);
            if (!readOnly->isReadOnly())
                QSKIP("the file system cannot make it read-only");
        }
        std::optional<platform::db::Database> other;
        if (why == "held") {
            // A second connection begins a transaction on 3's file, so the run meets the file held
            // by another copy.
            other.emplace(path);
            other->begin(true);
        }
        // The short wait makes the held file fail at once instead of stalling the test.
        const Run run = startRunWithShortWait(f, openOn(dos));
        // The hold and the read-only state are released before the checks that read the databases
        // and the file.
        if (other)
            other->rollback();
        readOnly.reset();

        QCOMPARE(run.imported, QStringList({"12.fxt", "12.sxt", "12.pxt"}));
        QCOMPARE(f.responder.messages.size(), 3);
        const Message &named = f.responder.messages.at(1);
        QCOMPARE(named.title, QStringLiteral("DİKKAT"));
        // The box opens with its heading and then institution 3 on the next line.
        QVERIFY2(named.text.startsWith(QStringLiteral("Veritabanı açılamadığı için dosyaları aktarılmayan kurum:\r\n3")),
                 qPrintable(named.text));
        // The folder row names the folder in the message, the others name the database file.
        QVERIFY2(named.text.contains((why == "folder" ? folder : path) + told), qPrintable(named.text));
        // 3 is listed once although its three files were all skipped.
        QCOMPARE(named.text.count(QStringLiteral("\r\n3")), 1);
        QCOMPARE(f.responder.last().text, kDone);
        QCOMPARE(testing::bytesOf(path), before);
        QCOMPARE(rows(12, QStringLiteral("PersonelPuantaj")), 1);
        QCOMPARE(core::KurumAdiOku(QStringLiteral("12")), QStringLiteral("DEMİR BAKKALİYESİ"));
        QCOMPARE(core::KurumAdiOku(QStringLiteral("3")), QString());
    }

    // Institution 3's database is not there yet, or is this version's, and
    // cannot be written now: it is named once with its reason before
    // anything is written, none of its files is imported or counted, firm 12
    // is imported, and nothing of 3 is left half made.
    void institutionThatCannotBeWrittenIsNamedOnce_data()
    {
        // When false, no database of 3 exists yet and the run would have to create it.
        QTest::addColumn<bool>("made");        // 3's database of this version is there
        QTest::addColumn<QString>("why");
        // Each entry must appear in the message once {folder} and {file} are filled in.
        QTest::addColumn<QStringList>("told"); // {folder} and {file}: 3's folder and file
        QTest::newRow("no database yet, full disk")
            << false << "full"
            << QStringList{"Veritabanının kopyası yazılamadı: {folder}/",
                           "\nDiskte yeterli boş yer yok: \"{folder}\" klasörünün bulunduğu diskte gereken yer"};
        QTest::newRow("no database yet, read-only folder")
            << false << "folder"
            << QStringList{"Veritabanının kopyası yazılamadı: {folder}/",
                           "\n{folder} klasörüne yazılamıyor; yazma izni yok. Klasöre yazma izni veriniz."};
        QTest::newRow("this version's file, full disk")
            << true << "full"
            << QStringList{"{file} dosyasına yazılamadı.\nDiskte yer kalmadı: \"{folder}\""};
        QTest::newRow("this version's file, held by another copy")
            << true << "held" << QStringList{": {file} başka bir kullanıcı tarafından kullanılıyor."};
    }
    void institutionThatCannotBeWrittenIsNamedOnce()
    {
        QFETCH(bool, made);
        QFETCH(QString, why);
        QFETCH(QStringList, told);
        testing::TestEnv env;
        ScreenFixture f(env);
        const QString dos = testing::copyDosFixture(env.root() + QStringLiteral("/dos"));
        const QString folder = core::kurumFolder(3);
        std::optional<testing::SmallFileSystem> disk;
        if (why == "full") {
            disk.emplace(folder, "size=1m");
            if (!disk->isMounted())
                QSKIP("a small file system can be mounted by root only");
        }
        // The folder exists in every row, so it can be made read-only and its file listing
        // compared even when no database is made.
        QVERIFY(QDir().mkpath(folder));
        if (made)
            testing::addInstitution(3);
        const QString path = core::personelDbPath(3);
        if (disk)
            QVERIFY(disk->fill(QStringLiteral("dolgu")));
        // Hidden files are listed too, so no leftover next to the database can escape the
        // comparison.
        const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        const QByteArray bytes = made ? testing::bytesOf(path) : QByteArray();
        std::optional<testing::ReadOnlyPath> readOnly;
        if (why == "folder") {
            readOnly.emplace(folder);
            if (!readOnly->isReadOnly())
                QSKIP("the file system cannot make it read-only");
        }
        std::optional<platform::db::Database> other;
        if (why == "held") {
            other.emplace(path);
            other->begin(true);
        }
        const Run run = startRunWithShortWait(f, openOn(dos));
        if (other)
            other->rollback();
        readOnly.reset();

        QCOMPARE(run.imported, QStringList({"12.fxt", "12.sxt", "12.pxt"}));
        QCOMPARE(f.responder.messages.size(), 3);
        const Message &named = f.responder.messages.at(1);
        QCOMPARE(named.title, QStringLiteral("DİKKAT"));
        QVERIFY2(named.text.startsWith(QStringLiteral("Veritabanı açılamadığı için dosyaları aktarılmayan kurum:\r\n3")),
                 qPrintable(named.text));
        // Taken by value because each entry is edited in place before the search.
        for (QString words : std::as_const(told)) {
            words.replace(QStringLiteral("{folder}"), folder).replace(QStringLiteral("{file}"), path);
            QVERIFY2(named.text.contains(words), qPrintable(named.text));
        }
        QCOMPARE(named.text.count(QStringLiteral("\r\n3")), 1);
        QCOMPARE(f.responder.last().text, kDone);
        // The same files as before the run: nothing of 3 is left half made.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);
        if (made)
            QCOMPARE(testing::bytesOf(path), bytes);
        QCOMPARE(rows(12, QStringLiteral("PersonelPuantaj")), 1);
        QCOMPARE(core::KurumAdiOku(QStringLiteral("3")), QString());
    }

    // Institution 3's file can be written when the run starts, but no longer
    // once its firm record is in: another copy takes it, or the disk fills.
    // The institution is named once with the reason and its files imported
    // and not; its register and timesheets leave no row and are not counted;
    // firm 12 is imported whole.
    void institutionLostDuringTheRunIsNamedOnce_data()
    {
        QTest::addColumn<QString>("why");
        QTest::addColumn<QString>("told"); // {file}: 3's file
        QTest::newRow("held by another copy") << "held" << ": {file} başka bir kullanıcı tarafından kullanılıyor.";
        QTest::newRow("full disk") << "full" << ": {file} dosyasına yazılamadı.\nDiskte yer kalmadı: ";
    }
    void institutionLostDuringTheRunIsNamedOnce()
    {
        QFETCH(QString, why);
        QFETCH(QString, told);
        testing::TestEnv env;
        ScreenFixture f(env);
        const QString dos = testing::copyDosFixture(env.root() + QStringLiteral("/dos"));
        std::optional<testing::SmallFileSystem> disk;
        if (why == "full") {
            disk.emplace(core::kurumFolder(3), "size=1m");
            if (!disk->isMounted())
                QSKIP("a small file system can be mounted by root only");
        }
        testing::addInstitution(3);
        const QString path = core::personelDbPath(3);
        QPointer<transfer::frm_Aktar> screen = openOn(dos);
        QVERIFY(screen);
        std::optional<platform::db::Database> other;
        bool lost = false;
        // Fires right after 3.FXT is imported and before 3.SXT, so 3's file is lost exactly
        // between its firm record and its register.
        connect(screen, &transfer::frm_Aktar::dosyaAktarildi, this, [&](const QString &ad) {
            if (ad != QLatin1String("3.FXT"))
                return;
            if (disk) {
                lost = disk->fill(QStringLiteral("dolgu"));
            } else {
                other.emplace(path);
                other->begin(true);
                lost = true;
            }
        });
        const Run run = startRunWithShortWait(f, screen);
        if (other)
            other->rollback();
        // If the trigger never fired, the loss never happened and the checks below would prove
        // nothing.
        QVERIFY(lost);

        // 3.FXT went in before the loss; 3.SXT and 3.PXT did not.
        QCOMPARE(run.imported, QStringList({"12.fxt", "3.FXT", "12.sxt", "12.pxt"}));
        QCOMPARE(f.responder.messages.size(), 3);
        const Message &named = f.responder.messages.at(1);
        QCOMPARE(named.title, QStringLiteral("DİKKAT"));
        // The name is there because 3.FXT was stored before the file was lost.
        const QString name = core::KurumAdiOku(QStringLiteral("3"));
        QVERIFY(!name.isEmpty());
        const QString head = QStringLiteral("Veritabanına yazılamadığı için dosyaları aktarılmayan kurum:\r\n3 - ")
                             + name + QString(told).replace(QStringLiteral("{file}"), path);
        QVERIFY2(named.text.startsWith(head), qPrintable(named.text));
        QVERIFY2(named.text.endsWith(QStringLiteral("\r\n\r\nAktarılmayan dosyaları: 3.SXT, 3.PXT\r\n"
                                                    "Aktarılan dosyaları: 3.FXT")),
                 qPrintable(named.text));
        QCOMPARE(f.responder.last().text, kDone);
        // Summed so that a single stray row in either table fails the check.
        QCOMPARE(rows(3, QStringLiteral("PersonelBilgi")) + rows(3, QStringLiteral("PersonelPuantaj")), 0);
        QCOMPARE(rows(12, QStringLiteral("PersonelPuantaj")), 1);
    }

    // The months of a timesheet file whose SGK number no card of the
    // institution has are named, person and month, with why; a file none of
    // whose months was stored is not counted as imported.
    void monthsWithoutACardAreNamed()
    {
        testing::TestEnv env;
        ScreenFixture f(env);
        const QString dos = testing::copyDosFixture(env.root() + QStringLiteral("/dos"));
        QList<QByteArray> lines = testing::crlfLines(testing::dosExport(QStringLiteral("3.PXT")));
        // A timesheet record takes four lines, so the first 12 lines are three records.
        lines = lines.mid(0, 12); // the first three records: two persons with cards
        for (qsizetype i = 0; i < lines.size(); i += 4) {
            QList<QByteArray> fields = lines[i].split('@');
            fields[5] = i < 8 ? "4444" : "5555";
            lines[i] = fields.join('@');
        }
        testing::writeBytes(dos + QStringLiteral("/cevir/3.PXT"), testing::crlfJoin(lines));

        const Run run = startRun(f, openOn(dos));
        // 3.PXT is missing because none of its months was stored.
        QCOMPARE(run.imported, QStringList({"12.fxt", "3.FXT", "12.sxt", "3.SXT", "12.pxt"}));
        QCOMPARE(f.responder.messages.size(), 3);
        const Message &skipped = f.responder.messages.at(1);
        QCOMPARE(skipped.title, QStringLiteral("DİKKAT"));
        QCOMPARE(skipped.text, QStringLiteral("Aşağıdaki kayıtlar aktarılmadı:\r\n\r\n"
                                              "3.PXT: 4444 SGK numaralı M. ALİ KAYA, Ocak 2023: kurumda bu SGK "
                                              "numaralı personel kartı yok.\r\n"
                                              "3.PXT: 4444 SGK numaralı MEHMET ALİ KAYA, Şubat 2023: kurumda bu SGK "
                                              "numaralı personel kartı yok.\r\n"
                                              "3.PXT: 5555 SGK numaralı AYŞE, Ocak 2023: kurumda bu SGK numaralı "
                                              "personel kartı yok."));
        QCOMPARE(f.responder.last().text, kDone);
        // The three register cards from 3.SXT are stored, while no timesheet row is.
        QCOMPARE(rows(3, QStringLiteral("PersonelBilgi")), 3);
        QCOMPARE(rows(3, QStringLiteral("PersonelPuantaj")), 0);
    }

    // The program folder's disk without a block left: the collection stops
    // with the full disk told once in Turkish, no error box, nothing
    // imported and the screen open.
    void collectionOnADiskWithNoBlockLeft_data()
    {
        // The disk kind goes through the data table as an int and is cast back in the test.
        QTest::addColumn<int>("kind");
        QTest::newRow("tmpfs") << int(testing::DiskKind::Tmpfs);
        QTest::newRow("1 KB blocks") << int(testing::DiskKind::SmallBlocks);
    }
    void collectionOnADiskWithNoBlockLeft()
    {
        QFETCH(int, kind);
        testing::TestEnv env;
        // Built and checked before the fixture, so a host that cannot mount skips without building
        // a program folder.
        testing::FullDisks disks(env, testing::DiskKind(kind));
        if (!disks.isMounted())
            QSKIP("small file systems cannot be mounted here");
        ScreenFixture f(env);
        const QString dos = testing::copyDosFixture(env.root() + QStringLiteral("/dos"));
        QPointer<transfer::frm_Aktar> screen = openOn(dos);
        QVERIFY(screen);
        // Filled after the screen is open, so only the run meets the full disk.
        QVERIFY(disks.fill());

        const Run run = startRun(f, screen);
        QVERIFY(run.imported.isEmpty());
        QCOMPARE(f.responder.messages.size(), 2);
        const Message &told = f.responder.last();
        QCOMPARE(told.title, QStringLiteral("DİKKAT"));
        // The message must quote the program folder's path and carry the "Diskte" line.
        QVERIFY2(told.text.contains(QStringLiteral("\nDiskte")) && told.text.contains('"' + env.appDir()),
                 qPrintable(told.text));
        // No raw error text may reach the user, only the Turkish explanation.
        QVERIFY2(!told.text.contains(QStringLiteral("error"), Qt::CaseInsensitive), qPrintable(told.text));
        QVERIFY(!f.env.ended());
        QVERIFY(screen->isVisible());
        QVERIFY(!QFileInfo::exists(f.program.app(QStringLiteral("data/3"))));
        // No tmp.yeni may be left beside the work folder either.
        QVERIFY(!QFileInfo::exists(f.program.app(QStringLiteral("tmp.yeni"))));
    }

    // A file that fails inside its reader goes to the error box under the
    // reader's name, leaves nothing behind, and the run goes on.
    void readerFailureIsReportedUnderItsName()
    {
        testing::TestEnv env;
        ScreenFixture f(env);
        const QString dos = testing::copyDosFixture(env.root() + QStringLiteral("/dos"));
        // 12's database is made ahead of the run with a register row holding only an identity
        // number, which makes 12.sxt fail inside its reader.
        core::createKurumData(12);
        core::openDatabase(core::dbPersonel, 12)
            .execute(QStringLiteral("INSERT INTO PersonelBilgi (Per_Tcno) VALUES ('99999999999')"));

        const Run run = startRun(f, openOn(dos));
        QStringList sections;
        for (const Message &m : std::as_const(f.responder.messages))
            if (m.title == QLatin1String("GENEL HATA"))
                sections << m.text;
        // Exactly one error box, for the one failing file.
        QCOMPARE(sections.size(), 1);
        QVERIFY2(sections.first().contains(QStringLiteral("siciltxtAcKaydet")), qPrintable(sections.first()));
        // Only the row inserted beforehand remains: the failed file left nothing, and 12's
        // timesheets stored nothing.
        QCOMPARE(rows(12, QStringLiteral("PersonelBilgi")), 1);
        QCOMPARE(rows(12, QStringLiteral("PersonelPuantaj")), 0);
        QCOMPARE(rows(3, QStringLiteral("PersonelPuantaj")), 4);
        QCOMPARE(f.responder.last().text, kDone);
        // The run went on after the failure and finished firm 3's timesheet pass.
        QCOMPARE(run.labelAtTheEnd, QStringLiteral("3. Kurum ==> Puantaj"));
    }
};

// Registers the class with the suite's test runner.
PERSONEL_TEST(TestFrmAktar);
#include "tst_frm_aktar.moc"

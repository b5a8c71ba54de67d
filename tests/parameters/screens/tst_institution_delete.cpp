/*
 * Tests deleting an institution through XPButton3 of frm_sabitler. Each test builds a fresh
 * TestEnv and ParametersFixture and writes institutions 1 and 12 into KURUMLAR of Kurum.ini, with
 * an active number under AKTİF. It then queues answers in env.responder for the two confirmation
 * questions, clicks, and checks the data folder, the name left in Kurum.ini, the messages shown
 * and whether the program was ended. The cases cover No at either question, a full delete, a file
 * that cannot be removed, a missing folder and a user without the write right.
 */
#include "fixture.h"
#include "testregistry.h"

#include "core/model/ini_store.h"
#include "parameters/screens/frm_sabitler.h"

#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <unistd.h>

using namespace platform::ui;
using parameters::frm_sabitler;

namespace {
// The tests expect an empty string here once a name has been removed.
QString kurumlar(const QString &key) { return core::IniOkuYaz("OKU", core::KurumIniPath(), "KURUMLAR", key); }

// Writes both names and the active institution number; the deleting tests pass the number they
// delete, so it matches the active one.
void writeInstitutions(int active)
{
    core::IniOkuYaz("YAZ", core::KurumIniPath(), "KURUMLAR", "1", "Bir");
    core::IniOkuYaz("YAZ", core::KurumIniPath(), "KURUMLAR", "12", "On İki");
    core::IniOkuYaz("YAZ", core::KurumIniPath(), "AKTİF", "Kurum", QString::number(active));
}
} // namespace

class TestInstitutionDelete : public QObject {
    Q_OBJECT
private slots:
    void noAtEitherQuestionKeepsEverything_data()
    {
        QTest::addColumn<QList<int>>("answers");
        // No at the first question, or Yes at the first and No at the second; both must leave
        // everything in place.
        QTest::newRow("first") << QList<int>{vbNo};
        QTest::newRow("second") << QList<int>{vbYes, vbNo};
    }
    void noAtEitherQuestionKeepsEverything()
    {
        QFETCH(QList<int>, answers);
        testing::TestEnv env;
        ParametersFixture f(env);
        writeInstitutions(1);
        frm_sabitler screen;
        screen.Form_Load();
        // Cleared first, so the check below shows that the click sets the flag again even when
        // nothing is deleted.
        screen.Kaydedildi = false;
        for (int a : answers)
            env.responder.answers << a;
        screen.XPButton3->click();
        QVERIFY(screen.Kaydedildi);
        QVERIFY(QFile::exists(core::personelDbPath(1)));
        QCOMPARE(kurumlar("1"), QStringLiteral("Bir"));
        QVERIFY(!env.ended());
        // The first question must default to No.
        QCOMPARE(env.responder.messages.first().defaultButton(), int(vbNo));
    }

    void deletesTheDataAndTheName()
    {
        testing::TestEnv env;
        ParametersFixture f(env);
        core::data().AktifKurumNo = 12;
        QDir().mkpath(core::kurumFolder(12) + "/alt");
        env.writeFile("app/data/12/alt/notlar.txt", "x");
        // A read-only file inside the folder; the delete must still empty the folder.
        const QString readOnly = env.writeFile("app/data/12/Personel.mdb", "db");
        QFile::setPermissions(readOnly, QFile::ReadOwner);
        // A photo outside the institution folder, which must survive the delete.
        env.writeFile("app/Fotolar/P1.bmp", "BM");
        writeInstitutions(12);
        frm_sabitler screen;
        env.responder.answers << vbYes << vbYes;
        screen.XPButton3->click();

        QCOMPARE(env.responder.messages.at(1).text,
                 QStringLiteral("12. Kurum'a ait TÜM DATA bilgisi silinecektir.\nSİLME İşleminden EMİN MİSİNİZ ?"));
        QCOMPARE(env.responder.last().text,
                 QStringLiteral("Kayıt silme işlemi başarıyla tamamlanmıştır.\nProgram yeni kurum seçebilmeniz için "
                                "sonlandırılacaktır. Tekrar programı çalıştırınız."));
        // The folder itself stays, but it must hold no entries, hidden ones included.
        QVERIFY(QDir(core::kurumFolder(12)).exists());
        QVERIFY(QDir(core::kurumFolder(12)).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        QCOMPARE(kurumlar("12"), QString());
        QCOMPARE(kurumlar("1"), QStringLiteral("Bir"));
        // The AKTİF entry is left as it was; only the KURUMLAR name goes.
        QCOMPARE(core::IniOkuYaz("OKU", core::KurumIniPath(), "AKTİF", "Kurum"), QStringLiteral("12"));
        QVERIFY(QFile::exists(env.appDir() + "/Fotolar/P1.bmp"));
        QVERIFY(env.ended());
    }

    void whatStaysIsNamed()
    {
        testing::TestEnv env;
        ParametersFixture f(env);
        writeInstitutions(1);
        const QString held = env.writeFile("app/data/1/kilitli/tutulan.txt", "x");
        const QString folder = core::kurumFolder(1) + "/kilitli";
        // A file that cannot be removed: an immutable file for the superuser,
        // a folder without write permission for anyone else.
        const bool root = ::geteuid() == 0;
        // Permissions do not stop the superuser, so only an immutable file can hold the delete
        // back there.
        if (root) {
            if (QProcess::execute("chattr", {"+i", held}) != 0)
                QSKIP("no way to make a file that the superuser cannot remove");
        } else {
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        }
        frm_sabitler screen;
        env.responder.answers << vbYes << vbYes;
        screen.XPButton3->click();
        // Undone straight after the click and before any check, because a failing QCOMPARE returns
        // at once and would leave the file locked.
        if (root)
            QProcess::execute("chattr", {"-i", held});
        else
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The warning names the file that stayed and does not claim success, yet the name is
        // removed and the program still ends.
        QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT"));
        QVERIFY(env.responder.last().text.contains("tutulan.txt"));
        QVERIFY(!env.responder.last().text.contains("başarıyla"));
        QCOMPARE(kurumlar("1"), QString());
        QVERIFY(env.ended());
    }

    void missingFolderStillDeletesTheName()
    {
        testing::TestEnv env;
        ParametersFixture f(env);
        // No folder is made for institution 12, so the delete meets a missing folder.
        core::data().AktifKurumNo = 12;
        writeInstitutions(12);
        frm_sabitler screen;
        env.responder.answers << vbYes << vbYes;
        screen.XPButton3->click();
        QCOMPARE(kurumlar("12"), QString());
        // A missing folder still ends with the Information box, not a warning.
        QCOMPARE(env.responder.last().icon(), Icon::Information);
        QVERIFY(env.ended());
    }

    void needsTheWriteRight()
    {
        testing::TestEnv env;
        ParametersFixture f(env);
        writeInstitutions(1);
        // Without the write right no answers are queued: the click must show only the warning and
        // delete nothing.
        core::user().YazmaHakki = false;
        frm_sabitler screen;
        screen.XPButton3->click();
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT !"));
        QVERIFY(QFile::exists(core::personelDbPath(1)));
    }
};

PERSONEL_TEST(TestInstitutionDelete);
#include "tst_institution_delete.moc"

/*
 * Tests the institution choice screen frm_kurumSec over the Kurum.ini list and each institution's
 * data folder. KurumSecReset clears the values, points AppDir at the test's app folder, fixes
 * today through PERSONEL_TODAY and installs templates. Each test then writes Kurum.ini and data as
 * it needs and either shows the screen or calls Form_Activate to fill the grid spRX. Choosing goes
 * through btn_Sec, and creating goes through XPOption1[1], xpKurum and XPButton1. Lines the
 * program never writes are named in one DİKKAT message and passed over, and a refused or read-only
 * database leaves the earlier choice in place.
 */
#include "box_answerer.h"
#include "db_files.h"
#include "institution_db.h"
#include "read_only.h"
#include "real_message_box.h"
#include "testenv.h"
#include "testregistry.h"
#include "tests/transfer/takeover/jet_fixture.h"
#include "core/ui/data_access.h"
#include "core/ui/jet_takeover.h"

#include "core/model/database.h"
#include "core/model/schema_steps.h"
#include "core/screens/frm_kurumSec.h"
#include "core/model/institutions.h"
#include "core/model/startup_values.h"
#include "platform/grid/grid.h"
#include "platform/ini/ini_file.h"
#include "platform/widgets/character_limit.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <optional>

#include <sys/fsuid.h>
#include <unistd.h>

using namespace platform::ui;

namespace {
// PERSONEL_TODAY fixes the day the choice writes as GUN2, so rows can compare it with a constant.
struct KurumSecReset {
    explicit KurumSecReset(testing::TestEnv &env)
    {
        core::resetStartupValues();
        core::resetDataValues();
        core::resetInstitutionValues();
        core::startup().AppDir = env.appDir();
        env.setEnv("PERSONEL_TODAY", "14.03.2024");
        env.installTemplates();
    }
    // Clears the values in reverse order of setting, so the next test starts with no institution
    // chosen.
    ~KurumSecReset()
    {
        core::resetInstitutionValues();
        core::resetDataValues();
        core::resetStartupValues();
    }
};

QString ini(const testing::TestEnv &env, const QString &section, const QString &key)
{
    return platform::ini::readValue(env.appDir() + "/Kurum.ini", section, key).value_or("<none>");
}

// Renders the grid as No:Name for rows 1 to MaxRows from columns 1 and 2, with texts as the grid
// holds them and blanks kept.
QStringList rows(const core::frm_kurumSec &screen)
{
    QStringList list;
    for (int row = 1; row <= screen.spRX->MaxRows(); ++row)
        list << screen.spRX->GetText(1, row) + ':' + screen.spRX->GetText(2, row);
    return list;
}

// The creation panel counts as shown only when frm2 is visible and frm1 hidden; any other state is
// the list.
bool onCreationPanel(const core::frm_kurumSec &screen) { return !screen.frm2->isHidden() && screen.frm1->isHidden(); }

// Opens the database on each call, so the columns are read after any upgrade the screen made.
QStringList columnsOf(const QString &path, const QString &table)
{
    core::Database db(path);
    return db.columnNames(table);
}
} // namespace

class TestKurumSec : public QObject {
    Q_OBJECT
private slots:
    void controls()
    {
        testing::TestEnv env;
        KurumSecReset reset(env);
        core::frm_kurumSec screen;
        QCOMPARE(screen.windowTitle(), QStringLiteral("Kurum Seçimi"));
        // There is no close button in the title bar; the last test shows which Escape ends the
        // program.
        QVERIFY(!screen.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        for (const char *name : {"frm1", "XPOption1_0", "spRX", "XPText2", "btn_Sec", "XPOption1_1", "frm2", "Label2",
                                 "XPText1", "xpKurum", "XPButton1", "XPButton2"})
            QVERIFY2(screen.findChild<QWidget *>(name), name);
        QCOMPARE(screen.btn_Sec->text(), QStringLiteral("Kurum Seç"));
        QCOMPARE(screen.XPOption1[1]->text(), QStringLiteral("Yeni Kurum Aç"));
        QCOMPARE(screen.XPButton1->text(), QStringLiteral("Kaydet"));
        QCOMPARE(screen.XPButton2->text(), QStringLiteral("Vazgeç"));
        // A new institution's name is limited to 50 characters.
        QCOMPARE(platform::widgets::characterLimit(screen.xpKurum), 50);
        QVERIFY(screen.XPText1->isReadOnly());
        QVERIFY(screen.XPOption1[0]->isChecked());
        QVERIFY(!onCreationPanel(screen));
    }

    void firstStartCreatesAndSelectsInstitutionOne()
    {
        testing::TestEnv env;
        KurumSecReset reset(env);
        core::frm_kurumSec screen;
        // With no Kurum.ini, showing the screen opens the creation panel with number 1 already
        // filled.
        screen.show();
        QVERIFY(onCreationPanel(screen));
        QVERIFY(screen.XPOption1[1]->isChecked());
        QCOMPARE(screen.XPText1->text(), QStringLiteral("1"));

        screen.xpKurum->setText("Korvan Tekstil");
        // Saving gives one message that data for 1 will be created, makes data/1/personel.mdb and
        // writes the name into [KURUMLAR]. It writes no [AKTİF] and leaves the label empty:
        // creating and choosing are separate steps.
        screen.XPButton1->click();
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text, QStringLiteral("1. numaralı kuruma ait PERSONEL datası oluşturulacaktır."));
        QVERIFY(QFile::exists(env.appDir() + "/data/1/personel.mdb"));
        QCOMPARE(ini(env, "KURUMLAR", "1"), QStringLiteral("Korvan Tekstil"));
        QCOMPARE(ini(env, "AKTİF", "Kurum"), QStringLiteral("<none>")); // creation does not select
        QVERIFY(core::institution().KurumLabelText.isEmpty());
        QVERIFY(!onCreationPanel(screen));
        QVERIFY(screen.XPOption1[0]->isChecked());
        QCOMPARE(rows(screen), QStringList{"1:Korvan Tekstil"});
        QVERIFY(screen.isVisible());

        // Choosing row 1 writes [AKTİF] Kurum=1 and GUN2 in YENIALANEKLE1, sets the label, and
        // accepts and hides the dialog with no second message.
        screen.spRX->SetActiveCell(1, 1);
        screen.btn_Sec->click();
        QCOMPARE(core::data().AktifKurumNo, qint16(1));
        QCOMPARE(ini(env, "AKTİF", "Kurum"), QStringLiteral("1"));
        QCOMPARE(ini(env, "YENIALANEKLE1", "GUN2"), QStringLiteral("14.03.2024"));
        QCOMPARE(core::institution().KurumLabelText, QStringLiteral("Çalışılan Kurum : (1) Korvan Tekstil"));
        QCOMPARE(screen.result(), int(QDialog::Accepted));
        QVERIFY(!screen.isVisible());
        QCOMPARE(env.responder.messages.size(), 1);
        QVERIFY(!env.ended());
    }

    void listFilling_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("activeRow"); // 0: no row preselected
        QTest::addColumn<QString>("told"); // the one message, if any
        // 2= has an empty name and is skipped without a message; Kurum=3 then preselects row 2,
        // where 3 stands.
        QTest::newRow("deleted skipped")
            << QByteArray("[KURUMLAR]\n1=A\n2=\n3=C\n[AKTİF]\nKurum=3\n") << QStringList{"1:A", "3:C"} << 2 << "";
        // Blanks around the [AKTİF] value are ignored, so Kurum= 2 still preselects row 2.
        QTest::newRow("active with blanks") << QByteArray("[AKTİF]\nKurum= 2 \n[KURUMLAR]\n1=A\n2=B\n")
                                            << QStringList{"1:A", "2:B"} << 2 << "";
        // An active number that is not listed preselects nothing; activeRow 0 is checked below as
        // a row of at most 1.
        QTest::newRow("active not listed")
            << QByteArray("[KURUMLAR]\n1=A\n3=C\n[AKTİF]\nKurum=7\n") << QStringList{"1:A", "3:C"} << 0 << "";
        QTest::newRow("bracket in name passed over")
            << QByteArray("[KURUMLAR]\n1=A\n2=B[x\n3=C\n") << QStringList{"1:A", "3:C"} << 0
            << "\r\n\r\nSatır 3: 2=B[x (kurum adı [ ] = işaretlerini ya da kontrol karakteri içeremez)";
        QTest::newRow("equals in name passed over")
            << QByteArray("[KURUMLAR]\n1=A=B\n2=B\n") << QStringList{"2:B"} << 0 << "\r\n\r\nSatır 2: 1=A=B (";
        QTest::newRow("key not a number skipped")
            << QByteArray("[KURUMLAR]\nabc=X\n=Y\n1=A\n") << QStringList{"1:A"} << 0
            << "dikkate alınmadı:\r\n\r\nSatır 2: abc=X (kurum numarası 1 ile 32767 arasında bir sayı olmalı)\r\n"
               "Satır 3: =Y (kurum numarası 1 ile 32767 arasında bir sayı olmalı)";
        // Keys and names are shown as written, blanks kept, while KurumAdiOku gives the trimmed
        // name, as the loop at the end of listFilling checks.
        QTest::newRow("texts as they stand")
            << QByteArray("[KURUMLAR]\n1 = A \n") << QStringList{"1 : A "} << 0 << "";
        QTest::newRow("line without sign passed over")
            << QByteArray("[KURUMLAR]\n1=A\nbozuk\n2=B\n[AKTİF]\nKurum=2\n") << QStringList{"1:A", "2:B"} << 2
            << "\r\n\r\nSatır 3: bozuk (\"=\" işareti yok)";
        QTest::newRow("empty section") << QByteArray("[KURUMLAR]\n[AKTİF]\nKurum=1\n") << QStringList{} << 0 << "";
        // A foreign section header inside the list is named, yet the lines below it stay in the
        // list, and Kurum=7 preselects row 4, where 7 stands.
        QTest::newRow("section header inside the list")
            << QByteArray("[KURUMLAR]\n1=A\n2=B\n[Merkez Subeler]\n4=D\n7=G\n8=H\n[AKTİF]\nKurum=7\n")
            << QStringList{"1:A", "2:B", "4:D", "7:G", "8:H"} << 4
            << "dikkate alınmadı:\r\n\r\nSatır 4: [Merkez Subeler] (programın yazmadığı bir bölüm başlığı";
        // Under [BILDIRGE], T=2 is taken as that section's own key and not named, while 4=D and
        // 5=E are named as not its keys and still listed.
        QTest::newRow("the premium document's section inside the list")
            << QByteArray("[KURUMLAR]\n1=A\n2=B\n[BILDIRGE]\n4=D\n5=E\nT=2\n") << QStringList{"1:A", "2:B", "4:D", "5:E"}
            << 0
            << "dikkate alınmadı:\r\n\r\nSatır 5: 4=D ([BILDIRGE] bölümünün anahtarı değil; kurum listesinden okundu)"
               "\r\nSatır 6: 5=E ([BILDIRGE] bölümünün anahtarı değil; kurum listesinden okundu)";
        // [3]=C is neither a header nor a numbered key, so it is named and skipped.
        QTest::newRow("number in brackets")
            << QByteArray("[KURUMLAR]\n1=A\n2=B\n[3]=C\n4=D\n7=G\n") << QStringList{"1:A", "2:B", "4:D", "7:G"} << 0
            << "dikkate alınmadı:\r\n\r\nSatır 4: [3]=C (";
        // Quotes typed around a name stay part of it; nothing is unquoted.
        QTest::newRow("names typed with quotes")
            << QByteArray("[KURUMLAR]\n1=\"A\"\n2= 'B' \n") << QStringList{"1:\"A\"", "2: 'B' "} << 0 << "";
    }
    void listFilling()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, expected);
        QFETCH(int, activeRow);
        QFETCH(QString, told);
        testing::TestEnv env;
        KurumSecReset reset(env);
        env.writeFile("app/Kurum.ini", content);
        core::frm_kurumSec screen;
        screen.Form_Activate();
        QCOMPARE(rows(screen), expected);
        if (activeRow > 0)
            QCOMPARE(screen.spRX->ActiveRow(), activeRow);
        else
            QVERIFY(screen.spRX->ActiveRow() <= 1);
        // Each fill gives at most one message, holding every named line; told is a fragment of
        // that one text.
        QCOMPARE(env.responder.messages.size(), told.isEmpty() ? 0 : 1);
        if (!told.isEmpty())
            QVERIFY2(env.responder.last().text.contains(told), qPrintable(env.responder.last().text));
        QVERIFY(!onCreationPanel(screen));
        // The name the main window shows for each is the list's.
        for (int row = 1; row <= screen.spRX->MaxRows(); ++row)
            QCOMPARE(core::KurumAdiOku(screen.spRX->GetText(1, row)), screen.spRX->GetText(2, row).trimmed());
    }

    void emptyListAsksForAnInstitution()
    {
        testing::TestEnv env;
        KurumSecReset reset(env);
        // [AKTİF] without [KURUMLAR] gives an empty list and no message. Pressing btn_Sec then
        // asks for a new institution in a critical DİKKAT ! box and chooses nothing.
        env.writeFile("app/Kurum.ini", "[AKTİF]\nKurum=1\n");
        core::frm_kurumSec screen;
        screen.Form_Activate();
        screen.btn_Sec->click();
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text, QStringLiteral("Yeni bir kurum oluşturun."));
        QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT !"));
        QCOMPARE(env.responder.last().icon(), Icon::Critical);
        QCOMPARE(core::data().AktifKurumNo, qint16(0));
        QCOMPARE(screen.result(), int(QDialog::Rejected));
        // The creation panel then offers 1, the first free number.
        screen.XPOption1[1]->click();
        QVERIFY(onCreationPanel(screen));
        QCOMPARE(screen.XPText1->text(), QStringLiteral("1"));
    }

    void unlistedDataIsNamedBeforeANewInstitution_data()
    {
        QTest::addColumn<QByteArray>("content"); // "<none>": no Kurum.ini
        QTest::newRow("no Kurum.ini") << QByteArray("<none>");
        QTest::newRow("empty Kurum.ini") << QByteArray();
        QTest::newRow("no section") << QByteArray("[AKTİF]\r\nKurum=3\r\n");
    }
    void unlistedDataIsNamedBeforeANewInstitution()
    {
        QFETCH(QByteArray, content);
        testing::TestEnv env;
        KurumSecReset reset(env);
        if (content != "<none>")
            env.writeFile("app/Kurum.ini", content);
        // Data exist for 3 and 1 but no list names them; data/2 is a folder without a database and
        // is not named.
        core::DataKontrolEt("H", 3);
        core::DataKontrolEt("H", 1);
        QVERIFY(QDir().mkpath(env.appDir() + "/data/2")); // a folder without data
        core::frm_kurumSec screen;
        screen.Form_Activate();
        QCOMPARE(env.responder.messages.size(), 1);
        // The folders are named in number order, 1 before 3, although 3 was created first, with
        // CRLF between lines.
        QCOMPARE(env.responder.last().text,
                 "Kurum listesi boş, ancak aşağıdaki klasörlerde kurum dataları bulunuyor:\r\n\r\n" + env.appDir()
                     + "/data/1\r\n" + env.appDir()
                     + "/data/3\r\n\r\nKurum.ini dosyası silinmiş veya bozulmuş olabilir. Yeni kurum açmadan önce "
                       "lütfen sistem yöneticisi ile görüşünüz.");
        QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT"));
        // Only with no Kurum.ini at all does the screen open the creation panel, offering 4,
        // because 1, 2 and 3 each have a folder under data. With a Kurum.ini, btn_Sec asks for a
        // new institution as it does for an empty list.
        if (content == "<none>") {
            QVERIFY(onCreationPanel(screen));
            QCOMPARE(screen.XPText1->text(), QStringLiteral("4"));
        } else {
            screen.btn_Sec->click();
            QCOMPARE(env.responder.messages.size(), 2);
            QCOMPARE(env.responder.last().text, QStringLiteral("Yeni bir kurum oluşturun."));
        }
        // The warning removes no existing data.
        QVERIFY(QFile::exists(env.appDir() + "/data/1/personel.mdb"));
    }

    void search_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("row");
        QTest::newRow("i finds dotted capital") << "i" << 3;
        QTest::newRow("dotless finds I") << "ı" << 1;
        QTest::newRow("upper I") << "I" << 1;
        QTest::newRow("longer prefix") << "inc" << 3;
        QTest::newRow("empty finds first") << "" << 1;
        QTest::newRow("no match stays") << "zz" << 2;
        QTest::newRow("longer than name") << "Ilgaz ve ötesi" << 2;
    }
    void search()
    {
        QFETCH(QString, typed);
        QFETCH(int, row);
        testing::TestEnv env;
        KurumSecReset reset(env);
        env.writeFile("app/Kurum.ini", "[KURUMLAR]\n1=Işık\n2=ılgaz\n3=İnci\n4=inci\n");
        core::frm_kurumSec screen;
        screen.Form_Activate();
        // Row 2 is set before each text, so a text that finds nothing is seen to leave the active
        // row where it was.
        screen.spRX->SetActiveCell(1, 2);
        screen.XPText2->setText("x"); // a change even for the empty text
        screen.spRX->SetActiveCell(1, 2);
        screen.XPText2->setText(typed);
        QCOMPARE(screen.spRX->ActiveRow(), row);
    }

    void refusedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("blank") << "    ";
        QTest::newRow("open bracket") << "Ak [Merkez]";
        QTest::newRow("close bracket") << "Ak]";
        QTest::newRow("equals") << "A=B";
    }
    void refusedNames()
    {
        QFETCH(QString, name);
        testing::TestEnv env;
        KurumSecReset reset(env);
        core::frm_kurumSec screen;
        screen.Form_Activate();
        // Empty, blank, bracketed and = names each give one DİKKAT message and keep the panel
        // open. No Kurum.ini or data/1 is made, and nothing is chosen.
        screen.xpKurum->setText(name);
        screen.XPButton1->click();
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT"));
        QVERIFY(onCreationPanel(screen));
        QVERIFY(!QFile::exists(env.appDir() + "/Kurum.ini"));
        QVERIFY(!QFile::exists(env.appDir() + "/data/1"));
        QCOMPARE(core::data().AktifKurumNo, qint16(0));
    }

    void creationTakesTheFreeNumberAtSave()
    {
        testing::TestEnv env;
        KurumSecReset reset(env);
        env.writeFile("app/Kurum.ini", "[KURUMLAR]\n1=A\n[AKTİF]\nKurum=1\n");
        core::frm_kurumSec screen;
        screen.Form_Activate();
        screen.XPOption1[1]->click();
        QCOMPARE(screen.XPText1->text(), QStringLiteral("2"));
        // Meanwhile another copy created 2 and a folder 3 was left behind.
        platform::ini::writeValue(env.appDir() + "/Kurum.ini", "KURUMLAR", "2", "Öteki");
        QVERIFY(QDir().mkpath(env.appDir() + "/data/3"));
        screen.xpKurum->setText("Yeni");
        // The 2 shown earlier is not used: at save the screen takes the free number anew, passing
        // over 2, now listed, and 3, which has a folder, and gives 4.
        screen.XPButton1->click();
        QCOMPARE(env.responder.last().text, QStringLiteral("4. numaralı kuruma ait PERSONEL datası oluşturulacaktır."));
        QCOMPARE(ini(env, "KURUMLAR", "2"), QStringLiteral("Öteki"));
        QCOMPARE(ini(env, "KURUMLAR", "4"), QStringLiteral("Yeni"));
        QVERIFY(QFile::exists(env.appDir() + "/data/4/personel.mdb"));
        // The save sets AktifKurumNo to 4 for this run, while [AKTİF] stays 1 and the grid still
        // preselects row 1.
        QCOMPARE(core::data().AktifKurumNo, qint16(4));
        QCOMPARE(ini(env, "AKTİF", "Kurum"), QStringLiteral("1"));
        QCOMPARE(rows(screen), (QStringList{"1:A", "2:Öteki", "4:Yeni"}));
        QCOMPARE(screen.spRX->ActiveRow(), 1); // still the one of [AKTİF]
        QVERIFY(!onCreationPanel(screen));
    }

    // A file holding what the program never writes: each such line named
    // and passed over, the next free number given, nothing written outside
    // the program folder.
    void hostileLinesArePassedOver()
    {
        testing::TestEnv env;
        KurumSecReset reset(env);
        env.writeFile("outside/keep.txt", "x");
        const QByteArray content = "[KURUMLAR]\n../../etc=Etc\n1/../../tmp=Tmp\n-1=Eksi\n99999=Taşan\n" + env.root().toUtf8()
                                   + "=Mutlak\n1=A\n[AKTİF]\nKurum=../../etc\n[TOVRA]\nYOL=/srv/../etc\n[MERLA]\nYOL=../..\n";
        env.writeFile("app/Kurum.ini", content);
        // The test root's entries are listed before the screen runs, to show later that nothing
        // was made or removed there.
        const QStringList outside = QDir(env.root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        core::frm_kurumSec screen;
        screen.Form_Activate();
        QCOMPARE(rows(screen), QStringList{"1:A"});
        QCOMPARE(env.responder.messages.size(), 1);
        const QString told = env.responder.last().text;
        for (const QString &line : {QString("Satır 2: ../../etc=Etc"), QString("Satır 3: 1/../../tmp=Tmp"),
                                    QString("Satır 4: -1=Eksi"), QString("Satır 5: 99999=Taşan"),
                                    "Satır 6: " + env.root() + "=Mutlak", QString("Satır 9: Kurum=../../etc"),
                                    QString("Satır 11: YOL=/srv/../etc"), QString("Satır 13: YOL=../..")})
            QVERIFY2(told.contains(line + " ("), qPrintable(told));
        QVERIFY(!told.contains("Satır 7"));
        screen.XPOption1[1]->click();
        // No refused key counts as taken, so the new institution gets 2, and data holds only that
        // folder.
        QCOMPARE(screen.XPText1->text(), QStringLiteral("2"));
        screen.xpKurum->setText("Yeni");
        screen.XPButton1->click();
        QCOMPARE(env.responder.last().text, QStringLiteral("2. numaralı kuruma ait PERSONEL datası oluşturulacaktır."));
        QCOMPARE(ini(env, "KURUMLAR", "2"), QStringLiteral("Yeni"));
        QVERIFY(QFile::exists(env.appDir() + "/data/2/personel.mdb"));
        QCOMPARE(QDir(env.root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), outside);
        QCOMPARE(QDir(env.appDir() + "/data").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"2"});
        QCOMPARE(QDir(env.root() + "/outside").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"keep.txt"});
    }

    // Every kind of line the program never writes at once: the list goes on
    // past each, one message names each once, and a new institution gets
    // a number no line holds; the list filled again tells nothing more.
    void everyLineTakenOrNamedOnce()
    {
        testing::TestEnv env;
        KurumSecReset reset(env);
        env.writeFile("app/Kurum.ini", "[AKTİF]\r\nKurum=4\r\n[KURUMLAR]\r\n; liste\r\n1=Bir\r\nbozuk\r\n"
                                       "3=Kurum [Merkez]\r\n4=Dört\r\n1=Bir Tekrar\r\n0001=Bir Sıfırlı\r\n5=   \r\n"
                                       "6=Al\x01tı\r\n7=\r\n8=Sekiz\r\n[MERLA]\r\nKURUM=../../x\r\n[KURUMLAR]\r\n"
                                       "9=Dokuz\r\n");
        core::frm_kurumSec screen;
        screen.show();
        QCOMPARE(rows(screen), (QStringList{"1:Bir", "4:Dört", "8:Sekiz"}));
        // Kurum=4 preselects row 2, where 4 stands among 1, 4 and 8.
        QCOMPARE(screen.spRX->ActiveRow(), 2);
        QCOMPARE(env.responder.messages.size(), 1);
        const QString told = env.responder.last().text;
        QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT"));
        QVERIFY(told.startsWith(QStringLiteral("Kurum.ini dosyasının aşağıdaki satırları")));
        for (int line = 1; line <= 18; ++line) {
            const bool named = QList<int>{4, 6, 7, 9, 10, 11, 12, 16, 17, 18}.contains(line);
            QVERIFY2(told.count(QStringLiteral("Satır %1: ").arg(line)) == (named ? 1 : 0), qPrintable(told));
        }
        // The control byte appears in the message as the visible sign U+2401, not raw.
        QVERIFY(told.contains(QStringLiteral("Satır 12: 6=Al\u2401tı (")));

        screen.XPOption1[1]->click();
        QCOMPARE(screen.XPText1->text(), QStringLiteral("10"));
        screen.xpKurum->setText("On");
        screen.XPButton1->click();
        QCOMPARE(env.responder.messages.size(), 2);
        QCOMPARE(env.responder.last().text, QStringLiteral("10. numaralı kuruma ait PERSONEL datası oluşturulacaktır."));
        // After the save the list fills again with no further message, two in all, and
        // KurumIniUyarilari still holds the ten named lines.
        QCOMPARE(rows(screen), (QStringList{"1:Bir", "4:Dört", "8:Sekiz", "10:On"}));
        QCOMPARE(screen.spRX->ActiveRow(), 2);
        QCOMPARE(core::KurumIniUyarilari().size(), 10);
    }

    // With the last number taken, a new institution gets the lowest free one.
    void lastNumberTakenGivesTheLowestFree()
    {
        testing::TestEnv env;
        KurumSecReset reset(env);
        // 32767 is taken, so the lowest free number is sought: 1 is listed, 2 is listed with an
        // empty name, and 3 has a data folder, so 4 is offered.
        env.writeFile("app/Kurum.ini", "[KURUMLAR]\n1=A\n2=\n32767=Son\n");
        QVERIFY(QDir().mkpath(env.appDir() + "/data/3"));
        core::frm_kurumSec screen;
        screen.Form_Activate();
        screen.XPOption1[1]->click();
        QCOMPARE(screen.XPText1->text(), QStringLiteral("4"));
    }

    void vazgecReturnsToTheList()
    {
        testing::TestEnv env;
        KurumSecReset reset(env);
        env.writeFile("app/Kurum.ini", "[KURUMLAR]\n1=A\n");
        core::frm_kurumSec screen;
        screen.Form_Activate();
        screen.XPOption1[1]->click();
        screen.xpKurum->setText("Yarım");
        // Vazgeç returns to the list, checks the list option again and writes no 2 to Kurum.ini,
        // with no message.
        screen.XPButton2->click();
        QVERIFY(!onCreationPanel(screen));
        QVERIFY(screen.XPOption1[0]->isChecked());
        QCOMPARE(ini(env, "KURUMLAR", "2"), QStringLiteral("<none>"));
        QVERIFY(env.responder.messages.isEmpty());
    }

    void selectionUpgradesAnOlderDatabase()
    {
        testing::TestEnv env;
        KurumSecReset reset(env);
        env.writeFile("app/Kurum.ini", "[KURUMLAR]\n1=A\n2=B\n");
        core::DataKontrolEt("H", 2);
        const QString path = env.appDir() + "/data/2/personel.mdb";
        {
            // Dropping four columns and setting user_version 0 gives a file of the first schema.
            // Choosing it must add the columns back and raise the version to kPersonelSemaSurumu,
            // with no message.
            core::Database db(path);
            db.execute("ALTER TABLE PersonelPuantaj DROP COLUMN YemekMuaf");
            db.execute("ALTER TABLE Firma DROP COLUMN analikSigortasi_isci");
            db.execute("ALTER TABLE Firma DROP COLUMN hastalikSigortasi_isci");
            db.execute("ALTER TABLE PersonelPuantaj DROP COLUMN PUA_UCRET");
            // A file of the program's first schema.
            db.execute("PRAGMA user_version = 0");
        }
        QVERIFY(!columnsOf(path, "Firma").contains("analikSigortasi_isci"));
        core::frm_kurumSec screen;
        screen.Form_Activate();
        screen.spRX->SetActiveCell(1, 2);
        // Return on btn_Sec chooses, as a click does.
        QTest::keyClick(screen.btn_Sec, Qt::Key_Return);
        QCOMPARE(core::data().AktifKurumNo, qint16(2));
        QVERIFY(columnsOf(path, "PersonelPuantaj").contains("YemekMuaf"));
        QVERIFY(columnsOf(path, "Firma").contains("analikSigortasi_isci"));
        QVERIFY(columnsOf(path, "Firma").contains("hastalikSigortasi_isci"));
        QVERIFY(columnsOf(path, "PersonelPuantaj").contains("PUA_UCRET"));
        QCOMPARE(core::Database(path).scalar("PRAGMA user_version").toInt(), core::kPersonelSemaSurumu);
        // The choice writes GUN2 into YENIALANEKLE2, the section numbered for institution 2.
        QCOMPARE(ini(env, "YENIALANEKLE2", "GUN2"), QStringLiteral("14.03.2024"));
        QCOMPARE(screen.result(), int(QDialog::Accepted));
        QVERIFY(env.responder.messages.isEmpty());
    }

    // The files of the previous versions, chosen: a writable one is brought
    // to this version with its rows as they were and chosen; a read-only
    // one is refused with its reason before anything else happens, the
    // institution chosen before staying active and Kurum.ini unchanged.
    // A read-only file of this version is refused as well: the program
    // writes to the chosen institution's file.
    void previousVersionsThroughTheChoice_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("stepOne");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("told");
        // upgrade is the text that follows the path for a read-only older file, and this version's
        // read-only file gets its own text. Both end by saying that 2 was not chosen.
        const QString upgrade = " dosyası salt okunur; veritabanı programın bu sürümüne getirilemiyor. Bu sürüme "
                                "getirilmesi için dosyaya yazma izni verilmelidir.\r\n\r\n2 numaralı kurum seçilmedi.";
        QTest::newRow("version 0") << 0 << true << false << QString();
        QTest::newRow("version 0 without the step 1 columns") << 0 << false << false << QString();
        QTest::newRow("version 1") << 1 << true << false << QString();
        QTest::newRow("version 3") << 3 << true << false << QString();
        QTest::newRow("version 0, read-only") << 0 << true << true << upgrade;
        QTest::newRow("version 0 without the step 1 columns, read-only") << 0 << false << true << upgrade;
        QTest::newRow("version 1, read-only") << 1 << true << true << upgrade;
        QTest::newRow("this version, read-only")
            << core::kPersonelSemaSurumu << true << true
            << QString(" dosyası salt okunur; kurumun bilgileri değiştirilemez. Kurumla çalışmak için dosyaya yazma "
                       "izni verilmelidir.\r\n\r\n2 numaralı kurum seçilmedi.");
    }
    void previousVersionsThroughTheChoice()
    {
        QFETCH(int, version);
        QFETCH(bool, stepOne);
        QFETCH(bool, readOnly);
        QFETCH(QString, told);
        testing::TestEnv env;
        KurumSecReset reset(env);
        env.writeFile("app/Kurum.ini", "[KURUMLAR]\n1=Bir\n2=İki\n");
        core::DataKontrolEt("H", 1);
        core::DataKontrolEt("H", 2);
        const QString path = core::personelDbPath(2);
        {
            // One person and one month's row give data to compare before and after the choice.
            core::Database db = core::openDatabase(core::dbPersonel, 2);
            testing::insertRow(db, "PersonelBilgi", {{"Per_Tcno", "10000000146"}, {"Per_Ad", "Ayşe"}});
            testing::insertRow(db, "PersonelPuantaj", {{"TCNO", "10000000146"}, {"PUA_YIL", 2026}, {"PUA_AY", 11},
                                                       {"PUA_NETUCRET", 17002.12}});
        }
        // Institution 2's file is turned back to the row's version; the rows with stepOne false
        // also lack the step 1 columns, as their names say.
        if (version < core::kPersonelSemaSurumu)
            testing::makeEarlierVersion(2, version, stepOne);
        // rowsOf reads both tables through a fresh connection; it is called once before the choice
        // and once after.
        const auto rowsOf = [&] {
            core::Database db(path);
            return testing::rowTexts(db, "SELECT * FROM PersonelBilgi") + testing::rowTexts(db, "SELECT TCNO, PUA_YIL, "
                                                                                          "PUA_AY, PUA_NETUCRET FROM "
                                                                                          "PersonelPuantaj");
        };
        const QStringList rowsBefore = rowsOf();
        {
            // Institution 1 is chosen first, so a refusal can be seen to leave it active, with its
            // label and Kurum.ini bytes unchanged.
            core::frm_kurumSec first;
            first.Form_Activate();
            first.spRX->SetActiveCell(1, 1);
            QTest::keyClick(first.btn_Sec, Qt::Key_Return);
            QCOMPARE(core::data().AktifKurumNo, qint16(1));
        }
        const QByteArray kurumIni = testing::bytesOf(env.appDir() + "/Kurum.ini");
        const QString label = core::institution().KurumLabelText;
        const QByteArray file = testing::bytesOf(path);
        std::optional<testing::ReadOnlyPath> fixed;
        // The ReadOnlyPath is built only for the read-only rows; when its isReadOnly reports false
        // the row is skipped rather than failed.
        if (readOnly && !fixed.emplace(path).isReadOnly())
            QSKIP("the file system cannot make the file read-only");

        core::frm_kurumSec screen;
        screen.Form_Activate();
        screen.spRX->SetActiveCell(1, 2);
        QTest::keyClick(screen.btn_Sec, Qt::Key_Return);
        // The ReadOnlyPath is destroyed right after the click, before the checks read the file.
        fixed.reset();
        if (readOnly) {
            QCOMPARE(env.responder.messages.size(), 1);
            // The message is the full path followed by told.
            QCOMPARE(env.responder.last().text, path + told);
            QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT"));
            QCOMPARE(core::data().AktifKurumNo, qint16(1));
            QCOMPARE(core::institution().KurumLabelText, label);
            QCOMPARE(testing::bytesOf(env.appDir() + "/Kurum.ini"), kurumIni);
            QCOMPARE(testing::bytesOf(path), file);
            // Nothing later touches the refused file: the count, the exit's compaction.
            core::personelSayisi();
            core::ExitProgram();
            QCOMPARE(env.responder.messages.size(), 1);
            QCOMPARE(testing::bytesOf(path), file);
            return;
        }
        // A writable file is raised to this version with its rows as before and passes
        // checkDatabaseFile.
        QCOMPARE(env.responder.messages.size(), 0);
        QCOMPARE(core::data().AktifKurumNo, qint16(2));
        QCOMPARE(ini(env, "AKTİF", "Kurum"), QStringLiteral("2"));
        QCOMPARE(core::Database(path).scalar("PRAGMA user_version").toInt(), core::kPersonelSemaSurumu);
        QVERIFY(columnsOf(path, "PersonelPuantaj").contains("PUA_UCRET"));
        QVERIFY(columnsOf(path, "Firma").contains("hastalikSigortasi_isci"));
        QCOMPARE(rowsOf(), rowsBefore);
        QVERIFY_THROWS_NO_EXCEPTION(core::checkDatabaseFile(core::dbPersonel));
    }

    // An institution whose earlier program's file is not taken over is not
    // chosen: one message with the reason (none after "Hayır"), and the
    // institution chosen before stays, in the label and in Kurum.ini; with
    // none chosen before, the screen stays open.
    void institutionWhoseFileIsRefusedIsNotChosen_data()
    {
        QTest::addColumn<QString>("file");   // what institution 2's personel.mdb is
        QTest::addColumn<bool>("before");    // institution 1 chosen before
        QTest::addColumn<QString>("reason"); // in the one message after the question; empty: no message
        const QString cut = " dosyası eski programın veritabanı olarak okunamadı";
        QTest::newRow("cut file") << "cut" << true << cut;
        QTest::newRow("another program's file") << "address book" << true << " dosyası bu programın tablolarından hiçbirini";
        QTest::newRow("read-only folder") << "read-only folder" << true << " klasörüne yazılamıyor; ";
        QTest::newRow("answered Hayır") << "declined" << true << "";
        QTest::newRow("cut file, nothing chosen before") << "cut" << false << cut;
    }
    void institutionWhoseFileIsRefusedIsNotChosen()
    {
        QFETCH(QString, file);
        QFETCH(bool, before);
        QFETCH(QString, reason);
        testing::TestEnv env;
        KurumSecReset reset(env);
        core::resetJetTakeOverState();
        env.writeFile("app/Kurum.ini", "[KURUMLAR]\n1=Bir\n2=İki\n");
        core::DataKontrolEt("H", 1);
        const QString path = env.appDir() + "/data/2/personel.mdb";
        const QByteArray months = testing::jetfixture::personelWithMonths(600);
        // cut keeps the first half of the fixture, rounded down to whole 4096-byte pages: for
        // 1,000,000 bytes, 500000 / 4096 = 122 and 122 * 4096 = 499712 bytes.
        const QByteArray bytes = file == "cut"            ? months.left(months.size() / 2 / 4096 * 4096)
                                 : file == "address book" ? testing::jetfixture::addressBook()
                                                          : testing::jetfixture::personel();
        env.writeFile("app/data/2/personel.mdb", bytes);
        // With before set, institution 1 is chosen first and must survive the refusal.
        if (before) {
            core::frm_kurumSec first;
            first.Form_Activate();
            first.spRX->SetActiveCell(1, 1);
            QTest::keyClick(first.btn_Sec, Qt::Key_Return);
            QCOMPARE(core::data().AktifKurumNo, qint16(1));
        }
        const QString label = core::institution().KurumLabelText;
        const QString aktif = ini(env, "AKTİF", "Kurum");

        // Root may write anywhere: the folder is read-only to this thread's
        // file access only, as it is to a user without the right.
        const bool readOnly = file == "read-only folder";
        const QFile::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                        | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        // The file gets owner read-write and read for others. Each folder from the file's up to
        // the test root gets no write for group or others, so only the owner can create files
        // there.
        if (readOnly) {
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
            for (QString f = QFileInfo(path).absolutePath(); f.startsWith(env.root()); f = QFileInfo(f).absolutePath())
                QFile::setPermissions(f, open);
        }
        core::frm_kurumSec screen;
        screen.Form_Activate();
        screen.spRX->SetActiveCell(1, 2);
        {
            // Real message boxes are shown, and the closer answers each with Return, or Escape for
            // declined, keeping their texts.
            const testing::RealMessageBoxes real;
            testing::MessageBoxCloser closer(file == "declined" ? Qt::Key_Escape : Qt::Key_Return);
            testing::inEventLoop([&] {
                // setfsuid changes only the file-system uid and returns the previous one, which is
                // put back after the click. With 65534 as the file uid, the folders' other bits
                // apply, so the screen cannot write there even when the test runs as root.
                const int was = readOnly ? ::setfsuid(65534) : 0;
                QTest::keyClick(screen.btn_Sec, Qt::Key_Return);
                if (readOnly)
                    ::setfsuid(uid_t(was));
            });
            // The first box asks about the file and names its path; a refusal adds a second box
            // with the reason and the path, and declining adds none.
            QCOMPARE(closer.texts.size(), reason.isEmpty() ? 1 : 2);
            QVERIFY2(closer.texts.first().contains(path), qPrintable(closer.texts.first()));
            if (!reason.isEmpty())
                QVERIFY2(closer.texts.at(1).contains(reason) && closer.texts.at(1).contains(path),
                         qPrintable(closer.texts.at(1)));
            QVERIFY(!closer.stuck);
        }
        QCOMPARE(core::data().AktifKurumNo, qint16(before ? 1 : 0));
        QCOMPARE(ini(env, "AKTİF", "Kurum"), aktif);
        QCOMPARE(core::institution().KurumLabelText, label);
        // The result follows what was chosen before: Accepted with 1 kept, Rejected with nothing
        // chosen.
        QCOMPARE(screen.result(), int(before ? QDialog::Accepted : QDialog::Rejected));
        // The earlier program's file keeps its bytes.
        QFile jet(path);
        QVERIFY(jet.open(QIODevice::ReadOnly));
        QCOMPARE(jet.readAll(), bytes);

        // Nothing later opens the refused file: counting, and the exit's compaction.
        core::personelSayisi();
        core::ExitProgram();
        // Counting and exit give no message about the refused file, and the program ends.
        QCOMPARE(env.responder.messages.size(), 0);
        QVERIFY(env.ended());
    }

    // Chosen again after "Hayır" or a refusal, the institution's file is
    // asked about again: the answer "Evet" takes it over and chooses it, a
    // refused file is named again with its reason. Nothing chosen before:
    // the button is never dead.
    void institutionChosenAgainIsAskedAgain_data()
    {
        QTest::addColumn<bool>("cut");
        QTest::addColumn<QStringList>("first");  // answers to the first choice's boxes
        QTest::addColumn<QStringList>("second"); // and to the second's
        QTest::addColumn<bool>("chosen");
        // Taken over, the file's column the program lacks is told.
        QTest::newRow("Hayır, then Evet") << false << QStringList{"Escape"} << QStringList{"Enter", "Enter"} << true;
        QTest::newRow("refused twice") << true << QStringList{"Enter", "Enter"} << QStringList{"Enter", "Enter"}
                                       << false;
    }
    void institutionChosenAgainIsAskedAgain()
    {
        QFETCH(bool, cut);
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QFETCH(bool, chosen);
        testing::TestEnv env;
        KurumSecReset reset(env);
        core::resetJetTakeOverState();
        env.writeFile("app/Kurum.ini", "[KURUMLAR]\n1=Bir\n2=İki\n");
        core::DataKontrolEt("H", 1);
        const QString path = env.appDir() + "/data/2/personel.mdb";
        const QByteArray months = testing::jetfixture::personelWithMonths(600);
        env.writeFile("app/data/2/personel.mdb",
                      cut ? months.left(months.size() / 2 / 4096 * 4096) : testing::jetfixture::personel());
        core::frm_kurumSec screen;
        screen.Form_Activate();
        screen.spRX->SetActiveCell(1, 2);
        const testing::RealMessageBoxes real;
        // The same row is chosen twice on one screen, each time with its own answers; each press
        // must ask about the file again, its first box naming the path and Devam edilsin mi?.
        for (const QStringList &answers : QList<QStringList>{first, second}) {
            testing::BoxAnswerer boxes(answers);
            testing::inEventLoop([&] { QTest::keyClick(screen.btn_Sec, Qt::Key_Return); });
            QCOMPARE(boxes.texts.size(), int(answers.size()));
            QVERIFY2(boxes.texts.first().contains(path) && boxes.texts.first().contains("Devam edilsin mi?"),
                     qPrintable(boxes.texts.first()));
            if (cut)
                QVERIFY2(boxes.texts.last().startsWith(path + " dosyası eski programın veritabanı olarak okunamadı"),
                         qPrintable(boxes.texts.last()));
            QVERIFY(!boxes.stuck);
        }
        core::resetJetTakeOverState();
        QCOMPARE(core::data().AktifKurumNo, qint16(chosen ? 2 : 0));
        QCOMPARE(screen.result(), int(chosen ? QDialog::Accepted : QDialog::Rejected));
        // Once the file is taken over, jetDatabasesOf finds none left for institution 2, and the
        // fixture's person is read from the new database.
        QCOMPARE(core::jetDatabasesOf({core::dbPersonel}, 2).isEmpty(), chosen);
        if (chosen)
            QCOMPARE(core::openDatabase(core::dbPersonel, 2).scalar("SELECT Per_Tcno FROM PersonelBilgi").toString(),
                     testing::jetfixture::kTcno);
    }

    void selectingARemovedFolderRemakesIt()
    {
        testing::TestEnv env;
        KurumSecReset reset(env);
        env.writeFile("app/Kurum.ini", "[KURUMLAR]\n5=Beş\n");
        core::frm_kurumSec screen;
        screen.Form_Activate();
        // 5 is listed but has no folder. Choosing with no row set picks 5, tells that its data
        // will be created, makes a database with the current columns and accepts.
        screen.btn_Sec->click();
        QCOMPARE(env.responder.messages.size(), 1);
        QCOMPARE(env.responder.last().text, QStringLiteral("5. numaralı kuruma ait PERSONEL datası oluşturulacaktır."));
        QVERIFY(columnsOf(env.appDir() + "/data/5/personel.mdb", "PersonelPuantaj").contains("YemekMuaf"));
        QCOMPARE(core::institution().KurumLabelText, QStringLiteral("Çalışılan Kurum : (5) Beş"));
        QCOMPARE(screen.result(), int(QDialog::Accepted));
    }

    // [AKTİF] met inside the list is the section the settings store reads
    // and the choice writes: its Kurum preselects, a choice is written into
    // it in its place and preselected the next time, and the main window's
    // label names the institution chosen. The lines below it that are no
    // key of its own are the list's, here and in the bulk screens' list,
    // and are named.
    void anActiveSectionInsideTheList()
    {
        testing::TestEnv env;
        KurumSecReset reset(env);
        env.writeFile("app/Kurum.ini", "[KURUMLAR]\n1=Bir\n2=İki\n[AKTİF]\nKurum=2\n7=Yedi\n8=Sekiz\n");
        const QStringList list{"1:Bir", "2:İki", "7:Yedi", "8:Sekiz"};
        {
            core::frm_kurumSec screen;
            screen.Form_Activate();
            QCOMPARE(rows(screen), list);
            QCOMPARE(screen.spRX->ActiveRow(), 2);
            QCOMPARE(env.responder.messages.size(), 1);
            QVERIFY2(env.responder.last().text.endsWith(
                         "Satır 6: 7=Yedi ([AKTİF] bölümünün anahtarı değil; kurum listesinden okundu)\r\n"
                         "Satır 7: 8=Sekiz ([AKTİF] bölümünün anahtarı değil; kurum listesinden okundu)"),
                     qPrintable(env.responder.last().text));
            screen.btn_Sec->click();
            QCOMPARE(core::institution().KurumLabelText, QStringLiteral("Çalışılan Kurum : (2) İki"));
        }
        {
            core::frm_kurumSec screen;
            screen.Form_Activate();
            // Row 3 holds 7; choosing it rewrites Kurum=2 to Kurum=7 in the same place.
            screen.spRX->SetActiveCell(1, 3);
            screen.btn_Sec->click();
            QCOMPARE(core::data().AktifKurumNo, qint16(7));
            QCOMPARE(core::institution().KurumLabelText, QStringLiteral("Çalışılan Kurum : (7) Yedi"));
        }
        // Every line keeps its order and only the Kurum value changes, while a YENIALANEKLE
        // section is appended for each institution chosen, 2 then 7.
        QCOMPARE(testing::bytesOf(env.appDir() + "/Kurum.ini"),
                 QString("[KURUMLAR]\n1=Bir\n2=İki\n[AKTİF]\nKurum=7\n7=Yedi\n8=Sekiz\n[YENIALANEKLE2]\n"
                         "GUN2=14.03.2024\n[YENIALANEKLE7]\nGUN2=14.03.2024\n")
                     .toUtf8());
        core::frm_kurumSec screen;
        screen.Form_Activate();
        QCOMPARE(rows(screen), list);
        QCOMPARE(screen.spRX->ActiveRow(), 3);
        QStringList bulk;
        // KurumListesi, the list the bulk screens use, gives the same four institutions.
        for (const core::Kurum &k : core::KurumListesi())
            bulk << QString::number(k.No) + ':' + k.Ad;
        QCOMPARE(bulk, list);
    }

    void escapeOnlyOnTheButtonEndsTheProgram()
    {
        testing::TestEnv env;
        KurumSecReset reset(env);
        env.writeFile("app/Kurum.ini", "[KURUMLAR]\n1=A\n");
        core::frm_kurumSec screen;
        screen.show();
        // Once the screen is exposed, focus rests on btn_Sec.
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QCOMPARE(QApplication::focusWidget(), screen.btn_Sec);
        // Escape in the search field and a close request leave the screen open and the program
        // running; only Escape on btn_Sec ends it, with nothing chosen.
        QTest::keyClick(screen.XPText2, Qt::Key_Escape);
        screen.close();
        QVERIFY(screen.isVisible());
        QVERIFY(!env.ended());
        QTest::keyClick(screen.btn_Sec, Qt::Key_Escape);
        QVERIFY(env.ended());
        QCOMPARE(core::data().AktifKurumNo, qint16(0));
    }
};

PERSONEL_TEST(TestKurumSec);
#include "tst_kurum_sec.moc"

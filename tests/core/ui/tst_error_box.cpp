/*
 * Checks core::ShowErrorBox and core::Trap through the test environment's responder, which records
 * each message box shown and answers it from a queue. reportText fixes the exact report layout,
 * title, icon and buttons. endings fixes when an error ends the program, depending on the optional
 * last argument and the answer given. The last two tests check that the busy pointer is cleared,
 * that Trap reports under its section name, and that TrapSilently shows nothing. Each test builds
 * its own TestEnv, so recorded messages and the ended state start fresh.
 */
#include "testenv.h"
#include "testregistry.h"

#include "core/ui/error_box.h"
#include "platform/error.h"
#include "platform/ui/program.h"

#include <QTest>

using namespace platform::ui;

class TestErrorBox : public QObject {
    Q_OBJECT
private slots:
    void reportText_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("expected");
        // Every report starts with this fixed head. Only the section, code and description lines
        // vary, and each ends in CRLF.
        const QString head = QStringLiteral("PROGRAMDA BİR HATA OLUŞTU !!!\r\n\r\n Program Adı    : personel\r\n");
        QTest::newRow("ordinary") << 3265 << QStringLiteral("Item not found in this collection.")
                                  << QStringLiteral("IniOkuYaz")
                                  << head + QStringLiteral(" Bölüm Adı      : IniOkuYaz\r\n Hata Kodu      : 3265\r\n"
                                                           " Hata Açıklaması: \r\nItem not found in this collection.\r\n");
        // A null description and a null section still produce their lines with nothing after the
        // colon, so the report ends in two CRLFs.
        QTest::newRow("empty section, zero") << 0 << QString() << QString()
                                             << head + QStringLiteral(" Bölüm Adı      : \r\n Hata Kodu      : 0\r\n"
                                                                      " Hata Açıklaması: \r\n\r\n");
        // The description is copied as given: its inner bare newline is not turned into CRLF, and
        // the negative code is printed with its sign.
        QTest::newRow("negative, multi-line description")
            << -2147467259 << QStringLiteral("satır 1\nsatır 2") << QStringLiteral("<-1 > LOAD")
            << head + QStringLiteral(" Bölüm Adı      : <-1 > LOAD\r\n Hata Kodu      : -2147467259\r\n"
                                     " Hata Açıklaması: \r\nsatır 1\nsatır 2\r\n");
    }
    void reportText()
    {
        QFETCH(int, number);
        QFETCH(QString, description);
        QFETCH(QString, section);
        QFETCH(QString, expected);
        testing::TestEnv env;
        core::ShowErrorBox(number, description, section, true);
        // Exactly one box must be recorded for one call.
        QCOMPARE(env.responder.messages.size(), 1);
        const auto &m = env.responder.last();
        QCOMPARE(m.text, expected);
        QCOMPARE(m.title, QStringLiteral("GENEL HATA"));
        QCOMPARE(m.icon(), Icon::Critical);
        // The box must offer OK and Cancel, with OK as the default.
        QCOMPARE(m.buttons(), int(vbOKCancel));
        QCOMPARE(m.defaultButton(), int(vbOK));
    }

    void endings_data()
    {
        // goOn is an int so that one column can also express calling ShowErrorBox without its last
        // argument.
        QTest::addColumn<int>("goOn"); // -1: no flag, 0: false, 1: true
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("ends");
        // Without the flag, the program ends whatever the answer is. With the flag given, OK lets
        // it go on, and with the flag true, Cancel ends it.
        QTest::newRow("no flag, OK") << -1 << int(vbOK) << true;
        QTest::newRow("no flag, Cancel") << -1 << int(vbCancel) << true;
        QTest::newRow("flag false, OK") << 0 << int(vbOK) << false;
        QTest::newRow("flag true, OK") << 1 << int(vbOK) << false;
        QTest::newRow("flag true, Cancel") << 1 << int(vbCancel) << true;
    }
    void endings()
    {
        QFETCH(int, goOn);
        QFETCH(int, answer);
        QFETCH(bool, ends);
        testing::TestEnv env;
        // The queued answer is what the responder returns for the box.
        env.responder.answers.enqueue(answer);
        if (goOn < 0)
            core::ShowErrorBox(5, QStringLiteral("x"), QStringLiteral("GetSprTxt"));
        else
            core::ShowErrorBox(5, QStringLiteral("x"), QStringLiteral("Kurum Seç"), goOn == 1);
        QCOMPARE(env.ended(), ends);
    }

    void boxRestoresTheDefaultPointer()
    {
        testing::TestEnv env;
        // The busy pointer is set first, so the test can see ShowErrorBox clear it.
        setBusyCursor(true);
        core::ShowErrorBox(13, QStringLiteral("Type mismatch"), QStringLiteral("x"), true);
        QVERIFY(!isBusyCursor());
    }

    void trapReportsUnderItsSectionAndKeepsTheResultSoFar()
    {
        testing::TestEnv env;
        int result = 0;
        // Trap runs the lambda and returns false when it throws. The assignment made before the
        // throw stays in place afterwards.
        const bool finished = core::Trap(QStringLiteral("KanunParametreleriOKU"), [&] {
            result = 7;
            throw platform::Error(platform::ErrItemNotFound, QStringLiteral("Item not found in this collection."));
        });
        QVERIFY(!finished);
        QCOMPARE(result, 7);
        QVERIFY(!env.ended());
        QVERIFY(env.responder.last().text.contains(QStringLiteral(" Bölüm Adı      : KanunParametreleriOKU\r\n")));
        // ErrItemNotFound is reported with code 3265, the same number as the ordinary reportText
        // row.
        QVERIFY(env.responder.last().text.contains(QStringLiteral(" Hata Kodu      : 3265\r\n")));

        // TrapSilently also returns false on a throw, here a std::runtime_error rather than a
        // platform::Error. The message count staying at 1 shows it added no box.
        QVERIFY(core::TrapSilently([] { throw std::runtime_error("sessiz"); }) == false);
        QCOMPARE(env.responder.messages.size(), 1);
    }
};

// The class is handed to PERSONEL_TEST from testregistry.h. The moc include supplies the Q_OBJECT
// code for a class declared in a .cpp file.
PERSONEL_TEST(TestErrorBox);
#include "tst_error_box.moc"

#include "shown_messages.h"
#include "testenv.h"
#include "testregistry.h"

#include "core/ui/actions.h"
#include "platform/error.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <stdexcept>

namespace {

// A screen with one button whose click runs `action`, and one that notes
// that the screen still answers.
class Screen : public QWidget {
public:
    explicit Screen(std::function<void()> action)
    {
        setObjectName(QStringLiteral("frm_deneme"));
        auto *layout = new QVBoxLayout(this);
        failing = new QPushButton(QStringLiteral("Kaydet"), this);
        answering = new QPushButton(QStringLiteral("Çıkış"), this);
        layout->addWidget(failing);
        layout->addWidget(answering);
        core::connectAction(failing, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
        core::connectAction(answering, &QPushButton::clicked, this, [this] { ++answered; });
    }
    QPushButton *failing = nullptr;
    QPushButton *answering = nullptr;
    int answered = 0;
};

// A click as the display delivers it: posted, for the event loop to hand on.
void postClick(QWidget *button)
{
    const QPointF at(button->rect().center());
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(button, new QMouseEvent(type, at, button->mapToGlobal(at), Qt::LeftButton,
                                                            type == QEvent::MouseButtonPress ? Qt::LeftButton
                                                                                             : Qt::NoButton,
                                                            Qt::NoModifier));
}

class Signals : public QObject {
    Q_OBJECT
signals:
    void cell(int col, const QString &text);

public:
    void takeNothing() { ++calls; }
    void takeColumn(int col) { cols << col; }
    int calls = 0;
    QList<int> cols;
};

} // namespace

class TestActions : public QObject {
    Q_OBJECT
private slots:
    // However the action fails, the program runs on with the screen: a
    // full disk in a "DİKKAT" box with its own words, anything else in the
    // error box named after the screen. The click runs in the event loop
    // the program runs, with nothing around it to catch.
    void aFailedActionLeavesTheScreenRunning_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        const QString full = QStringLiteral("Ayar dosyası kaydedilemedi; dosya eski hâliyle duruyor: /a/Kurum.ini\n"
                                            "Diskte yer kalmadı: \"/a\" klasörünün bulunduğu diskte kullanılabilir "
                                            "boş yer 0 bayt.");
        QTest::newRow("full disk") << 0 << "DİKKAT" << full;
        QTest::newRow("program error") << 1 << "GENEL HATA" << "Item not found in this collection.";
        QTest::newRow("standard exception") << 2 << "GENEL HATA" << "bad value";
        QTest::newRow("anything thrown") << 3 << "GENEL HATA" << "Invalid procedure call or argument";
    }
    void aFailedActionLeavesTheScreenRunning()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(QString, text);
        testing::TestEnv env;
        Screen screen([kind] {
            if (kind == 0)
                throw platform::Error(platform::ErrDiskFull,
                                      QStringLiteral("Ayar dosyası kaydedilemedi; dosya eski hâliyle duruyor: "
                                                     "/a/Kurum.ini\nDiskte yer kalmadı: \"/a\" klasörünün bulunduğu "
                                                     "diskte kullanılabilir boş yer 0 bayt."));
            if (kind == 1)
                throw platform::Error(platform::ErrItemNotFound, QStringLiteral("Item not found in this collection."));
            if (kind == 2)
                throw std::runtime_error("bad value");
            throw 42;
        });
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        postClick(screen.failing);
        postClick(screen.answering);
        QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        QCOMPARE(QApplication::exec(), 0);

        QCOMPARE(env.responder.messages.size(), 1);
        const platform::ui::Message &m = env.responder.last();
        QCOMPARE(m.title, title);
        if (title == QStringLiteral("DİKKAT")) {
            QCOMPARE(m.text, text);
            QCOMPARE(m.icon(), platform::ui::Icon::Exclamation);
        } else {
            QVERIFY2(m.text.contains(QStringLiteral("\r\n") + text + QStringLiteral("\r\n")), qPrintable(m.text));
            QCOMPARE(testing::errorSection(m), QStringLiteral("frm_deneme"));
        }
        QVERIFY(!env.ended());
        QVERIFY(screen.isVisible());
        QCOMPARE(screen.answered, 1);
    }

    // A handler takes as many of the signal's first values as it names.
    void handlersTakeTheSignalsFirstValues()
    {
        testing::TestEnv env;
        Signals s;
        QStringList texts;
        core::connectAction(&s, &Signals::cell, &s, &Signals::takeNothing);
        core::connectAction(&s, &Signals::cell, &s, &Signals::takeColumn);
        core::connectAction(&s, &Signals::cell, &s, [&texts](int col, const QString &text) {
            texts << QString::number(col) + text;
        });
        emit s.cell(3, QStringLiteral("x"));
        emit s.cell(5, QStringLiteral("y"));
        QCOMPARE(s.calls, 2);
        QCOMPARE(s.cols, (QList<int>{3, 5}));
        QCOMPARE(texts, (QStringList{"3x", "5y"}));
        QVERIFY(env.responder.messages.isEmpty());
    }

    // A posted action and an event filter's answer fail the same way.
    void postedActionsAndAnswersAreTrapped()
    {
        testing::TestEnv env;
        QWidget screen;
        screen.setObjectName(QStringLiteral("frm_deneme"));
        core::postAction(&screen, [] { throw platform::Error(platform::ErrTypeMismatch, QStringLiteral("Type mismatch")); });
        QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        QCOMPARE(QApplication::exec(), 0);
        QCOMPARE(testing::errorSections(env), QStringList{"frm_deneme"});
        const bool answer = core::RunAction(&screen, false, []() -> bool {
            throw platform::Error(platform::ErrDiskFull, QStringLiteral("Diskte yer kalmadı"));
        });
        QVERIFY(!answer);
        QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT"));
        QVERIFY(core::RunAction(&screen, false, [] { return true; }));
    }

    // Every signal, posted call and timer of a screen reaches its handler
    // through connectAction or postAction, so that no failure goes back
    // into Qt. A call Qt makes by name says so on its line.
    void screensConnectOnlyThroughTheTrap()
    {
        const QStringList folders = {"app", "core/screens", "core/ui", "parameters/screens", "personnel/screens",
                                     "personnel/reports", "payroll/screens", "payroll_documents/screens",
                                     "payroll_documents/reports", "sgk_documents/screens", "sgk_documents/reports",
                                     "transfer/screens"};
        const QString sources = qEnvironmentVariable("PERSONEL_SOURCE_DIR");
        if (sources.isEmpty())
            QSKIP("PERSONEL_SOURCE_DIR names no source folder (CTest gives it)");
        static const QRegularExpression raw(
            QStringLiteral("(?<![\\w:.>])(QObject::)?connect\\(|QTimer::singleShot\\(|invokeMethod\\("));
        QStringList found;
        for (const QString &folder : folders) {
            QDirIterator it(sources + QLatin1Char('/') + folder, {"*.cpp", "*.h"}, QDir::Files);
            while (it.hasNext()) {
                const QString path = it.next();
                if (path.endsWith(QLatin1String("core/ui/actions.h")))
                    continue;
                QFile file(path);
                QVERIFY(file.open(QIODevice::ReadOnly));
                int number = 0;
                for (const QByteArray &line : file.readAll().split('\n')) {
                    ++number;
                    const QString text = QString::fromUtf8(line);
                    if (raw.match(text).hasMatch() && !text.contains(QLatin1String("runs as an action of its own")))
                        found << QStringLiteral("%1:%2").arg(path.mid(sources.size() + 1)).arg(number);
                }
            }
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }
};

PERSONEL_TEST(TestActions);
#include "tst_actions.moc"

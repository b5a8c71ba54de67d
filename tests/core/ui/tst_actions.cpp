#include "handler_scan.h"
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

    // What the scan of the sources takes for a handler given to Qt without
    // the runner, however the code is spaced, and what it leaves alone.
    void scanFindsRawHandlers_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("found");
        const auto row = [](const char *name, const char *source, int found) {
            QTest::newRow(name) << QString::fromUtf8(source) << found;
        };
        row("connect", "QObject::connect(b, &QPushButton::clicked, this, [this] { f(); });", 1);
        row("connect with blanks", "QObject :: connect\n  (b,\n &QPushButton::clicked, this, &X::f);", 1);
        row("connect by name", "connect (b, SIGNAL(clicked()), this, SLOT(f()));", 1);
        row("connect in a comment", "// connect(b, &QPushButton::clicked, this, &X::f);\n/* connect(a, b, c) */", 0);
        row("connect in a text", "auto t = QStringLiteral(\"connect(a, b, c)\"); auto r = R\"x(connect(a, b, c))x\";", 0);
        row("connect in a macro line", "#define HOOK(a) connect(a, \\\n b, c)\nint x;", 0);
        row("through the runner", "core::connectAction(b, &QPushButton::clicked, this, &X::f);", 0);
        row("a method of our own named connect", "void connect(const QString &name) override;", 0);
        row("disconnect", "QObject::disconnect(b, nullptr, this, nullptr);", 0);
        row("timer", "QTimer::singleShot(0, this, [this] { f(); });", 1);
        row("timer's handler", "timer->callOnTimeout(this, &X::tick);", 1);
        row("queued call", "QMetaObject::invokeMethod(this, \"f\", Qt::QueuedConnection);", 1);
        row("direct call by name", "QMetaObject::invokeMethod(page, \"Form_Load\", Qt::DirectConnection);", 0);
        row("menu entry with a handler", "menu->addAction(QStringLiteral(\"Sil\"), this, [this] { sil(); });", 1);
        row("menu entry with a functor", "menu->addAction(QStringLiteral(\"Sil\"), [this] { sil(); });", 1);
        row("menu entry alone", "QAction *a = menu->addAction(QStringLiteral(\"Sil\"));", 0);
        row("entry with a picture", "menu->addAction(icon, QStringLiteral(\"Sil\"));", 0);
        row("shortcut with a handler", "new QShortcut(QKeySequence(Qt::Key_F2), this, [this] { f(); });", 1);
        row("shortcut member with a handler", "QShortcut kisayol{QKeySequence(Qt::Key_F2), this, &X::f};", 1);
        row("shortcut alone", "auto *k = new QShortcut(QKeySequence(Qt::Key_F2), this);", 0);
        row("override outside the runner", "void showEvent(QShowEvent *e) override { Form_Load(); QWidget::showEvent(e); }", 1);
        row("override calling its event", "bool X::eventFilter(QObject *w, QEvent *e)\n{ if (e->type() == QEvent::Show) f();\n"
            "  return QWidget::eventFilter(w, e); }", 1);
        row("override in the runner", "void X::showEvent(QShowEvent *e)\n{ QWidget::showEvent(e);\n"
            "  core::RunAction(this, [&] { if (!m_loaded) Form_Load(); }); }", 0);
        row("filter in the runner", "bool X::eventFilter(QObject *w, QEvent *e) { return core::RunAction(this, false, [&] {"
            " return QWidget::eventFilter(w, e); }); }", 0);
        row("override posting", "bool X::event(QEvent *e) { const bool done = QWidget::event(e); postAction(this, &X::f);"
            " return done; }", 0);
        row("override declared", "void closeEvent(QCloseEvent *event) override;", 0);
        row("dialog's end outside the runner", "void X::reject() { endByExit(); }", 1);
        row("dialog's end in the runner", "void X::reject() { core::RunAction(this, [this] { endByExit(); }); }", 0);
        row("dialog's end called", "if (ok) accept(); else QDialog::reject();", 0);
        row("not an event handler", "void X::connectEvent(const char *event, const char *slot) { f(); }", 0);
    }

    void scanFindsRawHandlers()
    {
        QFETCH(QString, source);
        QFETCH(int, found);
        const auto findings = handlerscan::rawHandlers(source);
        QStringList named;
        for (const auto &f : findings)
            named << QStringLiteral("%1: %2").arg(f.line).arg(f.what);
        QVERIFY2(findings.size() == found, qPrintable(named.join(QLatin1String("; "))));
    }

    // Every connection, event override, shortcut, menu or toolbar entry,
    // timer and posted call of the program runs through the runner. The
    // layers below it (platform, the zip control, the models) cannot reach
    // it: each place there hands Qt its own plumbing, counted file by file.
    void everyHandlerRunsThroughTheRunner()
    {
        const QString root = qEnvironmentVariable("PERSONEL_SOURCE_DIR");
        if (root.isEmpty())
            QSKIP("PERSONEL_SOURCE_DIR names no source folder (CTest gives it)");
        const QHash<QString, int> below = {
            // an event loop of our own that ends on a signal (and the
            // message box fitting itself to the screen as it is shown)
            {"platform/capture/video_capture.cpp", 5},
            {"platform/net/http.cpp", 5},
            {"platform/ui/messages.cpp", 3},
            {"platform/ui/program.cpp", 4},
            {"platform/web/browser.cpp", 5},
            {"zip_control/runner.cpp", 1},
            // a timer of the zip control's own (a library apart, sharing no code)
            {"zip_control/dovzip.cpp", 1},
            // a widget's own painting, and its events turned into its
            // signals, which the screens take through the runner
            {"platform/grid/grid.cpp", 8},
            {"platform/report/viewer.cpp", 5},
            {"platform/widgets/character_limit.cpp", 1},
            {"platform/widgets/folder_list.cpp", 2},
            {"platform/widgets/picture_box.cpp", 2},
            {"platform/webengine/engine.cpp", 2},
            // the control's events, turned into the host's signals, which the
            // screens take through the runner
            {"transfer/model/zip_host.cpp", 1},
            // a timer inside the archive's extraction: its failure is held
            // and thrown again by the extraction (platform::HeldFailure)
            {"transfer/model/restore.cpp", 1},
        };
        QHash<QString, int> counted;
        QStringList outside;
        int files = 0;
        const QDir top(root);
        for (const QString &folder : top.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (folder == QLatin1String("tests") || folder == QLatin1String("bench") || folder.startsWith(QLatin1String("build")))
                continue;
            QDirIterator it(top.filePath(folder), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                const QString name = top.relativeFilePath(path);
                if (name == QLatin1String("core/ui/actions.h"))
                    continue;
                QFile file(path);
                QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
                ++files;
                for (const auto &f : handlerscan::rawHandlers(QString::fromUtf8(file.readAll()))) {
                    ++counted[name];
                    if (!below.contains(name))
                        outside << QStringLiteral("%1:%2: %3").arg(name).arg(f.line).arg(f.what);
                }
            }
        }
        QVERIFY(files > 300);
        for (const QString &place : outside)
            qWarning("%s", qPrintable(place));
        QVERIFY2(outside.isEmpty(), "handlers given to Qt without the runner, listed above");
        for (auto it = below.cbegin(); it != below.cend(); ++it)
            QVERIFY2(counted.value(it.key()) == it.value(),
                     qPrintable(QStringLiteral("%1: %2 places, %3 expected").arg(it.key()).arg(counted.value(it.key())).arg(it.value())));
    }
};

PERSONEL_TEST(TestActions);
#include "tst_actions.moc"

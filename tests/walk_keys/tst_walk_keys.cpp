// The screen walk's keys: Tab and Enter in the one-cell boxes of every
// screen as the menu opens it on a display of 1366 x 768.
#include "../walk/walk_world.h"
#include "cell_box_keys.h"
#include "table_parts.h"
#include "testregistry.h"

#include "app/all_screens.h"

#include <QScreen>
#include <memory>
#include <utility>

using namespace walk;

class TestWalkKeys : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        Q_UNUSED(kScreenConfigured);
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), kScreenArea);
        app::registerAllScreens();
        Walk::looksAtScreens = false;
    }

private:
    // Tab and Enter leave every one-cell box of every screen as it opens.
    // Each function takes every fourteenth row: a screen opened through the
    // menu takes long on a busy machine.
    void cellBoxKeysRows(testing::TablePart part)
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("key");
        for (const core::MenuEntry &e : core::menuTable())
            if (e.action == core::MenuAction::Screen)
                for (const auto &[name, key] : {std::pair{"Tab", Qt::Key_Tab}, std::pair{"Enter", Qt::Key_Return}})
                    if (part.takes())
                        QTest::newRow(qPrintable(walkName(e) + QLatin1String(", ") + QLatin1String(name)))
                            << e.group << e.item << int(key);
    }
    void cellBoxKeys()
    {
        QFETCH(int, group);
        QFETCH(int, item);
        QFETCH(int, key);
        const core::MenuEntry *entry = core::findMenuEntry(group, item);
        QVERIFY(entry);
        if (std::unique_ptr<QWidget> probe(core::createScreen(entry->screen)); !probe)
            QSKIP("not part of the program yet");
        testing::TestEnv env;
        Walk walk(env);
        QWidget *screen = openAsItOpens(walk, group, item);
        QVERIFY(screen);
        QVERIFY(QTest::qWaitForWindowActive(screen->window()));
        QCOMPARE(testing::cellBoxesKeyKeeps(screen, Qt::Key(key), env), QStringList());
    }

private slots:
    PERSONEL_TABLE_PART(cellBoxKeys, 1, 14)
    PERSONEL_TABLE_PART(cellBoxKeys, 2, 14)
    PERSONEL_TABLE_PART(cellBoxKeys, 3, 14)
    PERSONEL_TABLE_PART(cellBoxKeys, 4, 14)
    PERSONEL_TABLE_PART(cellBoxKeys, 5, 14)
    PERSONEL_TABLE_PART(cellBoxKeys, 6, 14)
    PERSONEL_TABLE_PART(cellBoxKeys, 7, 14)
    PERSONEL_TABLE_PART(cellBoxKeys, 8, 14)
    PERSONEL_TABLE_PART(cellBoxKeys, 9, 14)
    PERSONEL_TABLE_PART(cellBoxKeys, 10, 14)
    PERSONEL_TABLE_PART(cellBoxKeys, 11, 14)
    PERSONEL_TABLE_PART(cellBoxKeys, 12, 14)
    PERSONEL_TABLE_PART(cellBoxKeys, 13, 14)
    PERSONEL_TABLE_PART(cellBoxKeys, 14, 14)
};

PERSONEL_TEST(TestWalkKeys);
#include "tst_walk_keys.moc"

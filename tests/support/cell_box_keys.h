#pragma once
// Tab and Enter in the one-cell boxes of a screen, as the clerk presses them:
// a value typed, the key, then one more digit, which must go to the field the
// focus moved to and not back into the box.
#include "testenv.h"

#include "platform/grid/grid.h"

#include <QApplication>
#include <QStackedWidget>
#include <QStringList>
#include <QTabWidget>
#include <QTest>

namespace testing {

inline bool focusInside(const QWidget *w)
{
    const QWidget *f = QApplication::focusWidget();
    return f && (f == w || w->isAncestorOf(f));
}

// Brings the tab page that holds the widget to the front, as the clerk
// clicks its tab.
inline void showPageOf(QWidget *w)
{
    for (QWidget *page = w; page && page->parentWidget(); page = page->parentWidget())
        if (auto *stack = qobject_cast<QStackedWidget *>(page->parentWidget()))
            if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
                tabs->setCurrentWidget(page);
}

// The names of the boxes the key does not leave. A box the clerk cannot
// reach (hidden, disabled, locked) is passed by, and so is one whose value
// was refused with a message: a refusal may keep the focus.
inline QStringList cellBoxesKeyKeeps(QWidget *screen, Qt::Key key, const TestEnv &env)
{
    QStringList kept;
    const auto grids = screen->findChildren<platform::grid::Grid *>();
    for (platform::grid::Grid *box : grids) {
        showPageOf(box);
        if (!box->isCellBox() || !box->isVisibleTo(screen) || !box->isEnabled() || box->columnFormat(1).locked
            || !(box->focusPolicy() & Qt::TabFocus))
            continue;
        box->setFocus(Qt::TabFocusReason);
        if (!focusInside(box))
            continue;
        const qsizetype said = env.responder.messages.size();
        const bool date = box->columnFormat(1).type == platform::grid::CellType::Date;
        QTest::keyClicks(QApplication::focusWidget(), date ? QStringLiteral("01.02.2016") : QStringLiteral("1"));
        QTest::keyClick(QApplication::focusWidget(), key);
        QCoreApplication::processEvents();
        if (env.responder.messages.size() != said)
            continue;
        const QString value = box->GetText(1, 1);
        const bool left = !focusInside(box);
        if (QWidget *next = QApplication::focusWidget())
            QTest::keyClick(next, Qt::Key_4);
        if (!left || box->GetText(1, 1) != value)
            kept << box->objectName();
    }
    return kept;
}

// The rows of a table over the two keys, in the column "key".
inline void cellBoxKeyRows()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Tab") << int(Qt::Key_Tab);
    QTest::newRow("Enter") << int(Qt::Key_Return);
}

} // namespace testing

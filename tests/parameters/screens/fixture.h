#pragma once
// A program folder with the database templates, an active institution and a
// user with the write right; the module values are put back afterwards.
#include "screen_world.h"
#include "testenv.h"

#include "core/ui/child_forms.h"
#include "core/model/database.h"
#include "core/screens/frm_anaform.h"
#include "core/model/rights.h"
#include "core/model/startup_values.h"
#include "platform/grid/grid.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QEvent>
#include <QPointer>

struct ParametersFixture {
    explicit ParametersFixture(const testing::TestEnv &env)
    {
        testing::setUpProgram(env);
        core::user().YazmaHakki = true;
        core::user().OkumaHakki = true;
    }
    ~ParametersFixture() { testing::putBackProgram(); }
};

// True once a screen that deletes itself on close is gone.
template <class T>
bool unloaded(const QPointer<T> &screen)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return screen.isNull();
}

// Types a text into a grid cell as the user would (the cell checks it).
inline bool typeCell(platform::grid::Grid *grid, int row, int col, const QString &text)
{
    return grid->model()->setData(grid->model()->index(row - 1, col - 1), text, Qt::EditRole);
}

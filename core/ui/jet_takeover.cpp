#include "core/ui/jet_takeover.h"

#include "core/ui/error_box.h"

#include "platform/error.h"
#include "platform/ui/messages.h"

#include <QSet>

namespace core {

namespace ui = platform::ui;

namespace {

QSet<QString> &declined()
{
    static QSet<QString> paths;
    return paths;
}

bool ask(const QStringList &paths)
{
    return ui::MsgBox(jetQuestionText(paths), ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton1,
                      QStringLiteral("DİKKAT"))
           == ui::vbYes;
}

void tell(const QString &text) { ui::MsgBox(text, ui::vbInformation | ui::vbOKOnly, QStringLiteral("KORVAN VURIDAVURU")); }

} // namespace

JetPrompts jetPrompts() { return {ask, tell}; }

bool TakeOverJetDatabases(const QList<JetDatabase> &files)
{
    QList<JetDatabase> asked;
    QStringList paths;
    for (const JetDatabase &f : files) {
        if (declined().contains(f.path))
            continue;
        asked.append(f);
        paths << f.path;
    }
    const bool anyDeclined = asked.size() < files.size();
    if (asked.isEmpty())
        return !anyDeclined;
    if (!ask(paths)) {
        for (const QString &p : std::as_const(paths))
            declined().insert(p);
        return false;
    }
    QList<JetTakeOver> done;
    bool allDone = true;
    for (const JetDatabase &f : std::as_const(asked)) {
        bool taken = false;
        Trap(QStringLiteral("Eski data aktarımı"), [&] {
            try {
                done.append(takeOverJetDatabase(f.path, f.kind));
                taken = true;
            } catch (const platform::Error &e) {
                if (e.number() != ErrJetUnreadable)
                    throw;
                declined().insert(f.path);
                ui::MsgBox(e.description(), ui::vbCritical | ui::vbOKOnly, QStringLiteral("DİKKAT"));
            }
        });
        allDone = allDone && taken;
    }
    if (const QString leftOut = jetLeftOutText(done); !leftOut.isEmpty())
        tell(leftOut);
    return allDone && !anyDeclined;
}

void resetJetTakeOverState() { declined().clear(); }

} // namespace core

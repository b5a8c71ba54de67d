#pragma once
// A test's own world: a temporary program folder, machine folder and home,
// the scripted message responder and a captured program end.
#include "platform/ui/messages.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QTemporaryDir>

namespace testing {

class TestEnv {
public:
    TestEnv();
    ~TestEnv();
    TestEnv(const TestEnv &) = delete;
    TestEnv &operator=(const TestEnv &) = delete;

    QString root() const { return m_dir.path(); }
    QString appDir() const;     // PERSONEL_APPDIR
    QString machineDir() const; // PERSONEL_MACHINEDIR
    QString home() const;       // HOME, with the desktop in home()/Desktop
    QString desktop() const;

    // The folder of the built program (executable, MDQ templates, help texts).
    static QString binDir();
    // Copies the built database templates into appDir()/MDQ.
    void installTemplates() const;

    // Sets an environment variable for the life of this fixture.
    void setEnv(const char *name, const QString &value);

    platform::ui::ScriptedResponder responder;
    int endRequests = 0;
    int lastExitCode = -1;
    bool ended() const { return endRequests > 0; }

    // Writes a file (folders made as needed); returns its path.
    QString writeFile(const QString &relativePath, const QByteArray &content) const;

private:
    QTemporaryDir m_dir;
    QHash<QByteArray, QByteArray> m_savedEnv;
    QList<QByteArray> m_unsetEnv;
};

} // namespace testing

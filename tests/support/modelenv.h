#pragma once
// A test's own world: a temporary program folder, machine folder and home.
// Needs no display: the tests of the rules use it as it is.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QTemporaryDir>

namespace testing {

class ModelEnv {
public:
    ModelEnv();
    ~ModelEnv();
    ModelEnv(const ModelEnv &) = delete;
    ModelEnv &operator=(const ModelEnv &) = delete;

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

    // Writes a file (folders made as needed); returns its path.
    QString writeFile(const QString &relativePath, const QByteArray &content) const;

private:
    QTemporaryDir m_dir;
    QHash<QByteArray, QByteArray> m_savedEnv;
    QList<QByteArray> m_unsetEnv;
};

} // namespace testing

/*
 * Builds a throwaway world for each test. The constructor makes app, machine and home folders
 * under a temporary root. It points the program's environment variables at those folders and
 * clears the machine, user and date overrides. setEnv records each variable's value before the
 * fixture, or that it was absent, the first time the variable is touched. The destructor then uses
 * that record to restore the environment that came before, however often a test changed it.
 * installTemplates and writeFile put the files a test needs under the root.
 */
#include "modelenv.h"

#include "platform/fs/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace testing {

ModelEnv::ModelEnv()
{
    QDir(root()).mkpath(QStringLiteral("app"));
    QDir(root()).mkpath(QStringLiteral("machine"));
    QDir(root()).mkpath(QStringLiteral("home/.config"));
    setEnv("PERSONEL_APPDIR", appDir());
    setEnv("PERSONEL_MACHINEDIR", machineDir());
    setEnv("HOME", home());
    setEnv("XDG_CONFIG_HOME", home() + QStringLiteral("/.config"));
    setEnv("XDG_DATA_HOME", home() + QStringLiteral("/.local/share"));
    // An empty value unsets the variable, so a value inherited from the shell or an earlier test
    // cannot reach the code under test.
    setEnv("PERSONEL_MACHINE_ID", QString());
    setEnv("PERSONEL_COMPUTER_NAME", QString());
    setEnv("PERSONEL_TODAY", QString());
    setEnv("PERSONEL_USER_NAME", QString());
    platform::fs::setProgramDir(QString());
    platform::fs::setExecutableDir(QString());
}

ModelEnv::~ModelEnv()
{
    // A failed test keeps its folders to be looked at.
    if (QTest::currentTestFunction() && QTest::currentTestFailed()) {
        // With auto-removal off, the temporary root stays on disk after m_dir is destroyed.
        m_dir.setAutoRemove(false);
        qInfo("The failed test's folders are kept in %s", qPrintable(root()));
    }
    platform::fs::setExecutableDir(QString());
    // Saved values are written back and variables that did not exist before are removed, which
    // undoes every setEnv call.
    for (auto it = m_savedEnv.cbegin(); it != m_savedEnv.cend(); ++it)
        qputenv(it.key().constData(), it.value());
    for (const QByteArray &name : m_unsetEnv)
        qunsetenv(name.constData());
}

QString ModelEnv::appDir() const { return root() + QStringLiteral("/app"); }
QString ModelEnv::machineDir() const { return root() + QStringLiteral("/machine"); }
QString ModelEnv::home() const { return root() + QStringLiteral("/home"); }
QString ModelEnv::desktop() const { return home() + QStringLiteral("/Desktop"); }

void ModelEnv::setEnv(const char *name, const QString &value)
{
    const QByteArray key(name);
    // Only the first call for a name records its prior state. For example, setting HOME twice
    // still restores the shell's HOME, not the fixture's first value.
    if (!m_savedEnv.contains(key) && !m_unsetEnv.contains(key)) {
        if (qEnvironmentVariableIsSet(name))
            m_savedEnv.insert(key, qgetenv(name));
        else
            m_unsetEnv.append(key);
    }
    if (value.isEmpty())
        qunsetenv(name);
    else
        qputenv(name, value.toUtf8());
}

QString ModelEnv::binDir()
{
    const QString env = qEnvironmentVariable("PERSONEL_BIN_DIR");
    // PERSONEL_BIN_DIR, when set and non-empty, wins over the build-time default.
    return env.isEmpty() ? QStringLiteral(PERSONEL_BIN_DIR_DEFAULT) : env;
}

void ModelEnv::installTemplates() const
{
    const QDir source(binDir() + QStringLiteral("/MDQ"));
    QDir(appDir()).mkpath(QStringLiteral("MDQ"));
    // Only plain files are listed, so subfolders of MDQ are not copied.
    const QStringList names = source.entryList(QDir::Files);
    for (const QString &name : names)
        QFile::copy(source.filePath(name), appDir() + QStringLiteral("/MDQ/") + name);
}

QString ModelEnv::writeFile(const QString &relativePath, const QByteArray &content) const
{
    // relativePath is resolved against the root. QDir::filePath returns an absolute path
    // unchanged.
    const QString path = QDir(root()).filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
    return path;
}

} // namespace testing

#include "testenv.h"

#include "platform/fs/files.h"
#include "platform/ui/program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testing {

TestEnv::TestEnv()
{
    QDir(root()).mkpath(QStringLiteral("app"));
    QDir(root()).mkpath(QStringLiteral("machine"));
    QDir(root()).mkpath(QStringLiteral("home/.config"));
    setEnv("PERSONEL_APPDIR", appDir());
    setEnv("PERSONEL_MACHINEDIR", machineDir());
    setEnv("HOME", home());
    setEnv("XDG_CONFIG_HOME", home() + QStringLiteral("/.config"));
    setEnv("XDG_DATA_HOME", home() + QStringLiteral("/.local/share"));
    setEnv("PERSONEL_MACHINE_ID", QString());
    setEnv("PERSONEL_COMPUTER_NAME", QString());
    setEnv("PERSONEL_TODAY", QString());
    platform::fs::setProgramDir(QString());
    platform::ui::setResponder(&responder);
    platform::ui::setEndProgramHandler([this](int code) {
        ++endRequests;
        lastExitCode = code;
    });
}

TestEnv::~TestEnv()
{
    platform::ui::setResponder(nullptr);
    platform::ui::setEndProgramHandler({});
    platform::ui::setBusyCursor(false);
    for (auto it = m_savedEnv.cbegin(); it != m_savedEnv.cend(); ++it)
        qputenv(it.key().constData(), it.value());
    for (const QByteArray &name : m_unsetEnv)
        qunsetenv(name.constData());
}

QString TestEnv::appDir() const { return root() + QStringLiteral("/app"); }
QString TestEnv::machineDir() const { return root() + QStringLiteral("/machine"); }
QString TestEnv::home() const { return root() + QStringLiteral("/home"); }
QString TestEnv::desktop() const { return home() + QStringLiteral("/Desktop"); }

void TestEnv::setEnv(const char *name, const QString &value)
{
    const QByteArray key(name);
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

QString TestEnv::binDir()
{
    const QString env = qEnvironmentVariable("PERSONEL_BIN_DIR");
    return env.isEmpty() ? QStringLiteral(PERSONEL_BIN_DIR_DEFAULT) : env;
}

void TestEnv::installTemplates() const
{
    const QDir source(binDir() + QStringLiteral("/MDQ"));
    QDir(appDir()).mkpath(QStringLiteral("MDQ"));
    const QStringList names = source.entryList(QDir::Files);
    for (const QString &name : names)
        QFile::copy(source.filePath(name), appDir() + QStringLiteral("/MDQ/") + name);
}

QString TestEnv::writeFile(const QString &relativePath, const QByteArray &content) const
{
    const QString path = QDir(root()).filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
    return path;
}

} // namespace testing

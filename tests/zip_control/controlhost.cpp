/*
 * Loads the control's library once with QPluginLoader and forwards each host call to the loaded
 * entry object by method name, invoked directly on the calling thread. A lazily built Loaded
 * record holds the instance, the load error and the plugin metadata, so library(), loadError() and
 * pluginMetaData() all read one shared result. The file also holds test helpers: a private
 * temporary folder, an archive listing taken from the system unzip, and a named pipe that blocks
 * its reader.
 */
#include "controlhost.h"

#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QPluginLoader>
#include <QProcess>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testing {

namespace {

struct Loaded {
    QObject *instance = nullptr;
    QString error;
    QVariantMap metaData;
};

Loaded &loaded()
{
    // The function-local static is built once, on first use; later calls get the same record, so a
    // failed load is never retried.
    static Loaded state = [] {
        Loaded l;
        auto *loader = new QPluginLoader(TestEnv::binDir() + QStringLiteral("/libzandrel.so"));
        l.metaData = loader->metaData().value(QStringLiteral("MetaData")).toObject().toVariantMap();
        l.instance = loader->instance();
        if (!l.instance)
            l.error = loader->errorString();
        return l;
    }();
    return state;
}

} // namespace

QObject *ControlHost::library()
{
    return loaded().instance;
}

QString ControlHost::loadError()
{
    return loaded().error;
}

QVariantMap ControlHost::pluginMetaData()
{
    return loaded().metaData;
}

QObject *ControlHost::create(QObject *bag, int *startupError)
{
    QObject *control = nullptr;
    if (!library())
        return nullptr;
    QMetaObject::invokeMethod(library(), "CreateObject", Qt::DirectConnection, Q_RETURN_ARG(QObject *, control),
                              Q_ARG(QString, QString::fromLatin1(ProgId)), Q_ARG(QObject *, bag),
                              Q_ARG(QObject *, nullptr));
    // StartupError is asked for only when the caller gives somewhere to put it, and only after
    // CreateObject has run.
    if (startupError) {
        QMetaObject::invokeMethod(library(), "StartupError", Qt::DirectConnection, Q_RETURN_ARG(int, *startupError));
    }
    return control;
}

bool ControlHost::save(QObject *control, QObject *bag)
{
    bool ok = false;
    QMetaObject::invokeMethod(library(), "SaveObject", Qt::DirectConnection, Q_RETURN_ARG(bool, ok),
                              Q_ARG(QObject *, control), Q_ARG(QObject *, bag));
    return ok;
}

QVariantMap ControlHost::typeLibrary()
{
    QVariantMap map;
    QMetaObject::invokeMethod(library(), "TypeLibrary", Qt::DirectConnection, Q_RETURN_ARG(QVariantMap, map));
    return map;
}

QVariant ControlHost::invoke(QObject *control, int dispId, int kind, QVariantList &args, bool *ok)
{
    QVariant result;
    bool done = false;
    // args and result go by reference, so the library can write by-reference values back into the
    // caller's list; done stays false if nothing answers.
    QMetaObject::invokeMethod(library(), "Invoke", Qt::DirectConnection, Q_RETURN_ARG(bool, done),
                              Q_ARG(QObject *, control), Q_ARG(int, dispId), Q_ARG(int, kind),
                              Q_ARG(QVariantList &, args), Q_ARG(QVariant &, result));
    if (ok)
        *ok = done;
    return result;
}

QString useTempFolder(TestEnv &env)
{
    const QString tmp = env.root() + QStringLiteral("/tmp");
    QDir().mkpath(tmp);
    env.setEnv("TMPDIR", tmp);
    return tmp;
}

QStringList archiveEntries(const QString &archive)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), archive});
    p.waitForFinished();
    // unzip -Z1 prints one name per line; empty pieces are dropped and the list is sorted, so
    // comparisons ignore the archive's order.
    QStringList names = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    names.sort();
    return names;
}

BlockingInput::BlockingInput(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // Opening the FIFO read-write returns at once instead of waiting for a reader, and this end
    // keeps a writer present, so a reader sees no end of file until finish() closes it.
    if (::mkfifo(name.constData(), 0600) == 0)
        m_fd = ::open(name.constData(), O_RDWR);
}

void BlockingInput::finish(const QByteArray &data)
{
    if (m_fd < 0)
        return;
    [[maybe_unused]] const ssize_t n = ::write(m_fd, data.constData(), size_t(data.size()));
    ::close(m_fd);
    m_fd = -1;
}

BlockingInput::~BlockingInput()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace testing

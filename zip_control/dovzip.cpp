/*
 * Implements the control's hosting, property and status members and the error reporting they
 * share. Saved settings (CPUUsage, Auto) pass through a host property bag reached by name through
 * the meta-object. The processor level is mirrored into the per-thread ControlState so code
 * outside the object can read it. Checks such as setZipTempFolder report through RaiseErrorCode,
 * which turns a code into text, records it as LastError and emits Errorcode.
 */
#include "dovzip.h"

#include "deploy.h"
#include "errors.h"
#include "network.h"
#include "paths.h"

#include <QFile>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

using namespace zandrel;

namespace zandrel {

// There is one ControlState per thread, created on the first call; controls on the same thread
// share it and controls on other threads do not.
ControlState &controlState()
{
    thread_local ControlState state;
    return state;
}

} // namespace zandrel

namespace {

QVariant readBag(QObject *bag, const char *name, const QVariant &defaultValue)
{
    QVariant value = defaultValue;
    if (bag) {
        // A direct connection makes the bag answer before readBag returns. A bag without
        // ReadProperty leaves value at the default.
        QMetaObject::invokeMethod(bag, "ReadProperty", Qt::DirectConnection, Q_RETURN_ARG(QVariant, value),
                                  Q_ARG(QString, QString::fromLatin1(name)), Q_ARG(QVariant, defaultValue));
    }
    return value.isValid() ? value : defaultValue;
}

void writeBag(QObject *bag, const char *name, const QVariant &value, const QVariant &defaultValue)
{
    if (bag) {
        QMetaObject::invokeMethod(bag, "WriteProperty", Qt::DirectConnection,
                                  Q_ARG(QString, QString::fromLatin1(name)), Q_ARG(QVariant, value),
                                  Q_ARG(QVariant, defaultValue));
    }
}

// Creates a new file and writes two bytes; never opens an existing file or
// follows a link. Leaves nothing behind when it fails.
bool writeProbe(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, "tq", 2) == 2;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(name.constData());
        return false;
    }
    return true;
}

} // namespace

DovZip::DovZip(QObject *parent)
    : QObject(parent)
{
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The timer fires every 500 ms once it is started; the constructor only configures it and does
    // not start it.
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &DovZip::Timer1_Timer);
}

DovZip::~DovZip()
{
    if (m_autoUninstall)
        removeWorkFolder();
}

void DovZip::InitProperties()
{
    m_cpuBoost = TQNormal;
    controlState().ProcessorLevel = TQNormal;
}

void DovZip::ReadProperties(QObject *bag)
{
    TraceLine(QStringLiteral("Application running : ") + ControlName(), true);
    m_cpuBoost = readBag(bag, "CPUUsage", int(TQNormal)).toInt();
    controlState().ProcessorLevel = m_cpuBoost;
    m_autoUninstall = readBag(bag, "Auto", false).toBool();
}

void DovZip::WriteProperties(QObject *bag)
{
    writeBag(bag, "CPUUsage", m_cpuBoost, int(TQNormal));
    controlState().ProcessorLevel = m_cpuBoost;
    writeBag(bag, "Auto", m_autoUninstall, false);
}

void DovZip::setCPUBoost(int v)
{
    m_cpuBoost = v;
    controlState().ProcessorLevel = v;
}

void DovZip::setZipTempFolder(const QString &value)
{
    // code stays 0 on every accepting path, so a successful set still raises Errorcode with code
    // 0.
    int code = 0;
    const QString v = normalizePath(value.trimmed());
    // An empty or blank name clears the folder and reports code 0, not an error.
    if (v.isEmpty()) {
        m_zipTempFolder.clear();
        RaiseErrorCode(code);
        return;
    }
    // Names of two characters or fewer that are not a root, such as "ab", are rejected with 39.
    if (v.size() <= 2 && !isRootPath(v)) {
        m_zipTempFolder.clear();
        code = 39;
        RaiseErrorCode(code);
        return;
    }
    QString folder = v;
    // Drops one trailing slash except on a root, so "/tmp/zips/" becomes "/tmp/zips" while "/"
    // stays as it is.
    if (!isRootPath(folder) && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    const bool network = isNetworkPath(folder);
    bool ok = CreateFolderPath(folder);
    // A root or network folder need not be created here, so a CreateFolderPath failure on one of
    // them is ignored.
    if (isRootPath(folder) || network)
        ok = true;
    // When no folder is found, the code is 53 for a network path and 54 otherwise.
    if (TQDir(folder, MaskFolders).isEmpty()) {
        code = network ? 53 : 54;
        RaiseErrorCode(code);
        m_zipTempFolder.clear();
        return;
    }
    const QString probe = folder + (folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/"))
                          + QStringLiteral("tqtest.www");
    const int e = FileOpenErrorCode(probe);
    if (!ok) {
        code = 39;
        RaiseErrorCode(code);
        return;
    }
    if (e != 0 && e != 2) {
        code = network ? 53 : 54;
        RaiseErrorCode(code);
        return;
    }
    // A probe file that is already present counts as proof enough; nothing is written and that
    // file is left alone.
    if (!TQDir(probe, MaskFiles).isEmpty()) {
        m_zipTempFolder = folder;
        RaiseErrorCode(code);
        return;
    }
    const QString real = diskPath(probe);
    // Writing a fresh probe is the read-only test. writeProbe refuses existing files, so an
    // existing file is never overwritten.
    if (!writeProbe(real)) {
        m_zipTempFolder.clear();
        code = 52;
        RaiseErrorCode(code);
        return;
    }
    m_zipTempFolder = folder;
    RaiseErrorCode(code);
    QFile::remove(real);
}

QString DovZip::GetSystemTempFolder() const
{
    // Drops the last character when there are at least two, so "/tmp/" gives "/tmp"; a
    // one-character path is returned unchanged.
    QString t = GetTempFolderPath();
    if (t.size() > 1)
        t.chop(1);
    return t;
}

QString DovZip::Status() const
{
    const ControlState &s = controlState();
    if (s.Working && s.Paused)
        return QStringLiteral("The execution is paused");
    if (s.Working)
        return QStringLiteral("The ocx is working");
    return QStringLiteral("The ocx is ready");
}

void DovZip::CancelOperation()
{
    // The member flag lets RaiseErrorCode report a 259 exit as 58. The shared flag is visible to
    // anything that reads controlState on this thread.
    m_cancelRequested = true;
    controlState().AbortRequested = true;
}

QString DovZip::ControlName() const
{
    return QStringLiteral("Quandle OCX - 3.0.96 for Linux");
}

void DovZip::ZipPassword(QString &Password)
{
    m_compressPassword = Password;
}

void DovZip::UnZipPassword(QString &Password)
{
    m_extractPassword = Password;
}

bool DovZip::SetNetworkPassword(const QString &Password, const QString &Username, const QString &NetworkPath,
                                int &ReturnErrorLong, QString &ReturnErrorDescription)
{
    return ConnectNetworkShare(Password, Username, NetworkPath, ReturnErrorLong, ReturnErrorDescription);
}

QVariant DovZip::DisconnectNetwork(const QString &NetworkPath, bool &Force, int &ReturnErrorLong,
                                   QString &ReturnErrorDescription)
{
    return QVariant(CancelNetworkConnection(NetworkPath, Force, ReturnErrorLong, ReturnErrorDescription));
}

bool DovZip::EnumerateNetworkSharePaths(QStringList &Network, QStringList &Drives, int &NumberofItens)
{
    return EnumerateConnectedResources(Network, Drives, NumberofItens);
}

int DovZip::LastError() const
{
    return controlState().LastErrorCode;
}

void DovZip::RaiseErrorCode(int &code)
{
    // 58 reads as a cancel only when it comes from 259 with a cancel pending.
    QString text = errorCodeText(code);
    // The pending cancel is consumed here, so a later 259 without a new CancelOperation keeps its
    // table text.
    if (code == 259 && m_cancelRequested) {
        m_cancelRequested = false;
        code = 58;
        text = QStringLiteral("Operation cancelled by the user");
    }
    // The code is recorded before the emit, so Errorcode handlers that call LastError see it. code
    // is passed by reference, so the caller also sees 58.
    controlState().LastErrorCode = code;
    emit Errorcode(code, text);
}

/*
 * Loads the zip control's library as a Qt plugin, has it make the control for ProgId, and sends
 * every member call through the library's Invoke with a dispatch identity and a call kind. The
 * control's error events land in four report fields through direct connections. Each call clears
 * those fields first, so after a call they hold only what that call reported. errorText and
 * controlFailureReason turn the reports into text for the user. The constructor throws
 * platform::Error when no control can be made, so every other member works on a live control.
 */
#include "transfer/model/zip_host.h"

#include "platform/error.h"
#include "platform/fs/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaMethod>
#include <QPluginLoader>

#include <map>
#include <memory>

#include <cerrno>
#include <sys/statvfs.h>

namespace transfer {

namespace fs = platform::fs;
using platform::Error;

namespace {

// Dispatch identities of the control's members, fixed by its interface.
constexpr int dispZipCompress = 0x60030009;
constexpr int dispZipUncompress = 0x6003000D;
constexpr int dispZipTempFolder = 0x68030003;
constexpr int dispZipPassword = 0x6003001C;
constexpr int dispUnZipPassword = 0x6003001D;
constexpr int dispLastError = 0x60030021;
constexpr int dispCancelOperation = 0x60030015;
constexpr int dispGetSystemTempFolder = 0x68030002;

// Less room than this in the temporary folder cannot take the control's two
// archive programs.
constexpr qint64 kProgramsRoom = 512 * 1024;

// Kinds of a call by dispatch identity.
enum CallKind { Method = 1, PropertyGet = 2, PropertyPut = 4 };

// Always throws, with ErrCannotCreateObject and the given reason after the fixed English prefix.
[[noreturn]] void cannotCreate(const QString &why)
{
    throw Error(ErrCannotCreateObject, QStringLiteral("ActiveX component can't create object: ") + why);
}

// The library's entry object. A loader that goes away leaves its library
// loaded: it stays for the life of the process, as a registered control
// library does.
QObject *loadLibrary(const QString &programFolder)
{
    // The library is looked for only in programFolder, under the fixed file name LibraryFile.
    const QString path = QDir(programFolder).filePath(QString::fromLatin1(ZipHost::LibraryFile));
    if (!QFileInfo(path).isFile())
        cannotCreate(QStringLiteral("the library is missing: ") + path);

    // The map is static and keyed by canonical path, so hosts made for the same library share one
    // loader even when their folder paths are spelled differently; nothing ever removes a loader,
    // so the library is never unloaded.
    static std::map<QString, std::unique_ptr<QPluginLoader>> loaders;
    std::unique_ptr<QPluginLoader> &loader = loaders[QFileInfo(path).canonicalFilePath()];
    if (!loader)
        loader = std::make_unique<QPluginLoader>(path);
    // instance() loads the library on its first call; a null result gives the loader's own error
    // text as the reason.
    QObject *instance = loader->instance();
    if (!instance)
        cannotCreate(loader->errorString());
    return instance;
}

// A file system that runs no programs (mounted noexec).
bool runsNoPrograms(const QString &folder)
{
    struct statvfs st;
    // If statvfs itself fails, this returns false, so a folder that cannot be checked counts as
    // one that runs programs.
    return ::statvfs(QFile::encodeName(folder).constData(), &st) == 0 && (st.f_flag & ST_NOEXEC);
}

} // namespace

ZipHost::ZipHost(const QString &programFolder, QObject *parent) : QObject(parent)
{
    m_library = loadLibrary(programFolder);
    // invokeMethod returns false only when the library has no matching CreateObject; the control
    // comes back through the return argument.
    if (!QMetaObject::invokeMethod(m_library, "CreateObject", Qt::DirectConnection, Q_RETURN_ARG(QObject *, m_control),
                                   Q_ARG(QString, QString::fromLatin1(ProgId)), Q_ARG(QObject *, nullptr),
                                   Q_ARG(QObject *, nullptr)))
        cannotCreate(QStringLiteral("the library makes no controls"));
    // The library ran CreateObject but made no control; its startup error number and text are
    // asked for, and either stays 0 or empty if the library lacks that member.
    if (!m_control) {
        int number = 0;
        QString description;
        QMetaObject::invokeMethod(m_library, "StartupError", Qt::DirectConnection, Q_RETURN_ARG(int, number));
        QMetaObject::invokeMethod(m_library, "StartupErrorDescription", Qt::DirectConnection,
                                  Q_RETURN_ARG(QString, description));
        // The control first writes its archive programs into the temporary
        // folder: a full one is said as such.
        const QString temp = QDir::tempPath();
        // A negative usable value means the room is unknown and is left alone; for example 100 KiB
        // free is below the 512 KiB in kProgramsRoom, so the library's text is replaced by the
        // temp-full text.
        if (const fs::DiskRoom room = fs::diskRoom(temp); room.usable >= 0 && room.usable < kProgramsRoom)
            description = QStringLiteral("Arşiv programları geçici klasöre yazılamadı; geçici klasör dolu.\n")
                          + fs::diskFullText(temp, -1)
                          + QStringLiteral("\nTMPDIR ortam değişkeniyle yeri olan bir geçici klasör de "
                                           "gösterebilirsiniz.");
        // A startup number of 0 falls back to 429; an empty description falls back to the generic
        // English text.
        throw Error(number ? number : ErrCannotCreateObject,
                    description.isEmpty() ? QStringLiteral("ActiveX component can't create object") : description);
    }
    // Connected direct, so the report fields are filled while the control's call is still running,
    // before call returns.
    connectEvent("Progress", "onProgress(int&)");
    connectEvent("Errorcode", "onErrorcode(int&,QString&)");
    connectEvent("SystemErrorCode", "onSystemErrorCode(int&,QString&)");
}

ZipHost::~ZipHost() { delete m_control; }

// Connects the first signal whose name matches, whatever its parameters; if the control has no
// such signal, nothing is connected and no error is raised.
void ZipHost::connectEvent(const char *event, const char *slot)
{
    const QMetaObject *control = m_control->metaObject();
    const QMetaMethod handler = metaObject()->method(metaObject()->indexOfSlot(slot));
    for (int i = 0; i < control->methodCount(); ++i) {
        const QMetaMethod m = control->method(i);
        if (m.methodType() == QMetaMethod::Signal && m.name() == event) {
            connect(m_control, m, this, handler, Qt::DirectConnection);
            return;
        }
    }
}

// Clears the reports first, then runs the member through the library's Invoke; args go by
// reference, so the library can write into them.
QVariant ZipHost::call(int dispId, int kind, QVariantList args)
{
    m_errorCode = 0;
    m_errorDescription.clear();
    m_systemCode = 0;
    m_systemDescription.clear();
    QVariant result;
    bool done = false;
    QMetaObject::invokeMethod(m_library, "Invoke", Qt::DirectConnection, Q_RETURN_ARG(bool, done),
                              Q_ARG(QObject *, m_control), Q_ARG(int, dispId), Q_ARG(int, kind),
                              Q_ARG(QVariantList &, args), Q_ARG(QVariant &, result));
    // A failed property get is not an error: it returns an empty QVariant, so ZipTempFolder and
    // GetSystemTempFolder give an empty string.
    if (!done && kind != PropertyGet)
        throw Error(ErrNoSuchMember, QStringLiteral("Object doesn't support this property or method"));
    return result;
}

// The passwords are set through method calls, not property puts.
void ZipHost::ZipPassword(const QString &password) { call(dispZipPassword, Method, {password}); }

void ZipHost::UnZipPassword(const QString &password) { call(dispUnZipPassword, Method, {password}); }

// The same dispatch identity serves the put here and the get in ZipTempFolder.
void ZipHost::setZipTempFolder(const QString &folder) { call(dispZipTempFolder, PropertyPut, {folder}); }

QString ZipHost::ZipTempFolder() { return call(dispZipTempFolder, PropertyGet, {}).toString(); }

bool ZipHost::ZipCompress(const QString &sourceFolder, const QString &files, const QString &destinationFolder,
                          const QString &destinationFile, const QString &options, const QString &extendedOptions,
                          const QString &extendedValue)
{
    return call(dispZipCompress, Method,
                {sourceFolder, files, destinationFolder, destinationFile, options, extendedOptions, extendedValue})
        .toBool();
}

bool ZipHost::ZipUncompress(const QString &archive, const QString &entries, const QString &destinationFolder,
                            const QString &options)
{
    return call(dispZipUncompress, Method, {archive, entries, destinationFolder, options}).toBool();
}

// call clears the reports, so they are saved and put back; LastError and CancelOperation then
// leave the previous archive call's reports readable, and anything reported during this call is
// dropped.
QVariant ZipHost::callKeepingReports(int dispId)
{
    // The texts of the call before stay in place.
    const int code = m_errorCode;
    const QString description = m_errorDescription;
    const int systemCode = m_systemCode;
    const QString systemDescription = m_systemDescription;
    const QVariant result = call(dispId, Method, {});
    m_errorCode = code;
    m_errorDescription = description;
    m_systemCode = systemCode;
    m_systemDescription = systemDescription;
    return result;
}

QString ZipHost::GetSystemTempFolder() { return call(dispGetSystemTempFolder, PropertyGet, {}).toString(); }

int ZipHost::LastError() { return callKeepingReports(dispLastError).toInt(); }

void ZipHost::CancelOperation() { callKeepingReports(dispCancelOperation); }

// One "code: text" line for each nonzero code, the table code first; both zero gives an empty
// string.
QString ZipHost::errorText() const
{
    QStringList lines;
    if (m_errorCode != 0)
        lines << QStringLiteral("%1: %2").arg(m_errorCode).arg(m_errorDescription.trimmed());
    if (m_systemCode != 0)
        lines << QStringLiteral("%1: %2").arg(m_systemCode).arg(m_systemDescription.trimmed());
    return lines.join(QLatin1Char('\n'));
}

QString controlFailureReason(ZipHost &zip)
{
    // The codes are read before the switch because GetSystemTempFolder goes through call, which
    // clears them.
    const int code = zip.reportedCode();
    const int system = zip.reportedSystemCode();
    QString reason;
    switch (code) {
    case ZipCompressProgramMissing:
    case ZipUncompressProgramMissing: {
        const QString temp = zip.GetSystemTempFolder();
        // A permission error counts as noexec only when the temporary folder's mount really has
        // ST_NOEXEC set; otherwise a permission error takes the generic branch.
        if ((system == EACCES || system == EPERM) && runsNoPrograms(temp))
            reason = QStringLiteral("Arşiv programı geçici klasörde (") + temp
                     + QStringLiteral(") çalıştırılamıyor: bu klasörün bulunduğu disk program çalıştırmaya kapalı "
                                      "(noexec). TMPDIR ortam değişkeniyle program çalıştırılabilen bir geçici klasör "
                                      "gösteriniz.");
        else if (system == ENOSPC || system == EDQUOT)
            reason = QStringLiteral("Arşiv programı başlatılamadı: geçici klasörün (") + temp
                     + QStringLiteral(") bulunduğu diskte yer kalmadı.");
        else
            reason = QStringLiteral("Arşiv programı geçici klasörde (") + temp + QStringLiteral(") başlatılamadı.");
        break;
    }
    case ZipNoArchive:
        reason = QStringLiteral("Yedek dosyası bulunamadı.");
        break;
    case ZipNoOutputFolder:
        reason = QStringLiteral("Dosyaların açılacağı klasör oluşturulamadı.");
        break;
    case ZipNoDestinationFolder:
        reason = QStringLiteral("Hedef klasör oluşturulamadı.");
        break;
    case ZipInvalidDrive:
        reason = QStringLiteral("Klasör geçerli bir sürücüde değil.");
        break;
    case ZipBadTempFolder:
    case ZipTempFolderNotFound:
    case ZipTempFolderInvalid:
        reason = QStringLiteral("Geçici klasör kullanılamıyor.");
        break;
    case ZipTempFolderReadOnly:
        reason = QStringLiteral("Geçici klasöre yazılamıyor (salt okunur ya da yazma izni yok).");
        break;
    case ZipTrappedFailure:
        reason = QStringLiteral("Sıkıştırma sırasında bir dosya işlemi başarısız oldu.");
        break;
    // No table code: a system code alone means the archive program could not be run; no codes at
    // all gives the busy text.
    case 0:
        reason = system != 0 ? QStringLiteral("Arşiv programı çalıştırılamadı.")
                             : QStringLiteral("Sıkıştırma denetimi başka bir işlemle meşgul.");
        break;
    // Any other table code, including ones defined in the header but not listed here, gets the
    // generic text.
    default:
        reason = QStringLiteral("Sıkıştırma denetimi işlemi başlatmadı.");
    }
    // For example, code 23 with system 0 ends the reason with "\n(Hata kodu: 23)".
    QString codes = QStringLiteral("Hata kodu: %1").arg(code);
    if (system != 0)
        codes += QStringLiteral(", sistem hata kodu: %1").arg(system);
    return reason + QStringLiteral("\n(") + codes + QLatin1Char(')');
}

// The control's event passes the position by reference; it is sent on as a plain value.
void ZipHost::onProgress(int &position) { emit Progress(position); }

// Keeps the last table error of the current call; a later event overwrites it.
void ZipHost::onErrorcode(int &code, QString &text)
{
    m_errorCode = code;
    m_errorDescription = text;
}

void ZipHost::onSystemErrorCode(int &code, QString &text)
{
    m_systemCode = code;
    m_systemDescription = text;
}

} // namespace transfer

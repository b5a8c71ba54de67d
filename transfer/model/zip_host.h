#pragma once
// The program's host of the zip control. The control library is loaded as a
// plugin from the folder of the program's executable, by its own file name:
// no registration file is read (one could lie in the data folder, where a
// restore or another user may write), and the library must make the control
// of the program's ProgID. The control is called late-bound through the
// library by the dispatch identities of its members. A call that runs an archive program returns when
// the run is over; the control's wait lets events through meanwhile, so
// timers, clicks and repaints go on.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace transfer {

// The control cannot be made: no registration, no library, or the library
// refuses to make it.
inline constexpr int ErrCannotCreateObject = 429;
// The control has no such member.
inline constexpr int ErrNoSuchMember = 438;

// Codes of the control's error table that the host tells apart.
inline constexpr int ZipNothingToDo = 12;
inline constexpr int ZipStructureInvalid = 3;
inline constexpr int ZipSevereStructureError = 5;
inline constexpr int ZipInterrupted = 9;
inline constexpr int ZipTempFileError = 10;
inline constexpr int ZipWriteError = 14;
inline constexpr int ZipCannotCreate = 15;
inline constexpr int ZipCannotRead = 18;
inline constexpr int ZipNoDestinationFolder = 21;
inline constexpr int ZipCompressProgramMissing = 22;
inline constexpr int ZipNoArchive = 23;
inline constexpr int ZipNoOutputFolder = 24;
inline constexpr int ZipUncompressProgramMissing = 25;
inline constexpr int ZipInvalidDrive = 28;
inline constexpr int ZipBadTempFolder = 39;
inline constexpr int ZipTempFolderReadOnly = 52;
inline constexpr int ZipTempFolderNotFound = 53;
inline constexpr int ZipTempFolderInvalid = 54;
inline constexpr int ZipTrappedFailure = 57;
inline constexpr int ZipCancelled = 58;

class ZipHost : public QObject {
    Q_OBJECT
public:
    static constexpr const char *ProgId = "Quandle3096.DovZip";
    // The control library's file.
    static constexpr const char *LibraryFile = "libzandrel.so";

    // Makes a control from programFolder/libzandrel.so; programFolder is the
    // folder of the executable (the build's program folder in tests).
    // Throws platform::Error.
    explicit ZipHost(const QString &programFolder, QObject *parent = nullptr);
    ~ZipHost() override;
    ZipHost(const ZipHost &) = delete;
    ZipHost &operator=(const ZipHost &) = delete;

    void ZipPassword(const QString &password);
    void UnZipPassword(const QString &password);
    void setZipTempFolder(const QString &folder);
    QString ZipTempFolder();
    bool ZipCompress(const QString &sourceFolder, const QString &files, const QString &destinationFolder,
                     const QString &destinationFile, const QString &options,
                     const QString &extendedOptions = QString(), const QString &extendedValue = QString());
    bool ZipUncompress(const QString &archive, const QString &entries, const QString &destinationFolder,
                       const QString &options);
    // The code of the control's last reported outcome (0: no error).
    int LastError();
    // Stops the run under way (its program is ended).
    void CancelOperation();
    // The temporary folder the control runs its archive programs from.
    QString GetSystemTempFolder();

    // What the control reported through its error events since the last
    // call began: the error table's text and, for a failure trapped during a
    // run, the system error; empty when it reported nothing but success.
    QString errorText() const;
    // The codes of those events (0: none reported).
    int reportedCode() const { return m_errorCode; }
    int reportedSystemCode() const { return m_systemCode; }

signals:
    void Progress(int position);


private slots:
    void onProgress(int &position);
    void onErrorcode(int &code, QString &text);
    void onSystemErrorCode(int &code, QString &text);

private:
    QVariant call(int dispId, int kind, QVariantList args);
    // A method without arguments that leaves the reports of the call before.
    QVariant callKeepingReports(int dispId);
    void connectEvent(const char *event, const char *slot);

    QObject *m_library = nullptr;
    QObject *m_control = nullptr;
    int m_errorCode = 0;
    QString m_errorDescription;
    int m_systemCode = 0;
    QString m_systemDescription;
};

// Why the control stopped a call without running its archive program (or
// refused a setting), in the user's words with its codes after them: never
// the control's own English text.
QString controlFailureReason(ZipHost &zip);

} // namespace transfer

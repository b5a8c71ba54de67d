#pragma once
// The zip control: creates, updates and extracts zip archives with the zip
// and unzip programs it carries, reads archive entries, splits and joins
// files and reaches network shares. Hosts call it late-bound through its
// meta-object (members by name) or by dispatch identity (see descriptor.h).
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QObject>

class QTimer;

namespace zandrel {

struct CommandLine;

// State shared by every control of one thread.
struct ControlState {
    bool Working = false;
    bool Paused = false;
    bool AbortRequested = false;
    qint64 ChildProcess = 0; // process id of the running archive program
    int SuspendCount = 0;    // times the running program was stopped and not yet continued
    int ProcessorLevel = 0;
    int LastErrorCode = 0;
};
ControlState &controlState();

} // namespace zandrel

class DovZip : public QObject {
    Q_OBJECT
    Q_PROPERTY(int MyInstance READ MyInstance WRITE setMyInstance)
    Q_PROPERTY(int DebugProgress READ DebugProgress WRITE setDebugProgress)
    Q_PROPERTY(int NumberOfFiles READ NumberOfFiles WRITE setNumberOfFiles)
    Q_PROPERTY(int TotalCompressedSize READ TotalCompressedSize WRITE setTotalCompressedSize)
    Q_PROPERTY(int TotalUncompressedSize READ TotalUncompressedSize WRITE setTotalUncompressedSize)
    Q_PROPERTY(int CPUBoost READ CPUBoost WRITE setCPUBoost)
    Q_PROPERTY(bool AutoUninstall READ AutoUninstall WRITE setAutoUninstall)
    Q_PROPERTY(QString ZipTempFolder READ ZipTempFolder WRITE setZipTempFolder)
    Q_PROPERTY(QString GetSystemTempFolder READ GetSystemTempFolder)
    Q_PROPERTY(QString LastZipFileUsed READ LastZipFileUsed)
    Q_PROPERTY(bool DeleteDestinationIfExisting READ DeleteDestinationIfExisting WRITE setDeleteDestinationIfExisting)

public:
    enum ProcessorUsage { TQMinimum = 1, TQNormal = 2, TQHigh = 3, TQMaximum = 4 };
    Q_ENUM(ProcessorUsage)

    explicit DovZip(QObject *parent = nullptr);
    ~DovZip() override;

    // Hosting: a new instance, or one loaded from / saved to the host's
    // property bag (a QObject with ReadProperty(QString, QVariant) -> QVariant
    // and WriteProperty(QString, QVariant value, QVariant default)).
    void InitProperties();
    void ReadProperties(QObject *bag);
    void WriteProperties(QObject *bag);

    int MyInstance() const { return m_myInstance; }
    void setMyInstance(int v) { m_myInstance = v; }
    int DebugProgress() const { return m_debugProgress; }
    void setDebugProgress(int v) { m_debugProgress = v; }
    int NumberOfFiles() const { return m_numberOfFiles; }
    void setNumberOfFiles(int v) { m_numberOfFiles = v; }
    int TotalCompressedSize() const { return m_totalCompressedSize; }
    void setTotalCompressedSize(int v) { m_totalCompressedSize = v; }
    int TotalUncompressedSize() const { return m_totalUncompressedSize; }
    void setTotalUncompressedSize(int v) { m_totalUncompressedSize = v; }
    int CPUBoost() const { return m_cpuBoost; }
    void setCPUBoost(int v);
    bool AutoUninstall() const { return m_autoUninstall; }
    void setAutoUninstall(bool v) { m_autoUninstall = v; }
    QString ZipTempFolder() const { return m_zipTempFolder; }
    void setZipTempFolder(const QString &value);
    QString GetSystemTempFolder() const;
    QString LastZipFileUsed() const { return m_lastZipFileUsed; }
    bool DeleteDestinationIfExisting() const { return m_deleteDestinationIfExisting; }
    void setDeleteDestinationIfExisting(bool v) { m_deleteDestinationIfExisting = v; }

    Q_INVOKABLE QString Status() const;
    Q_INVOKABLE bool GetZipInfo(const QString &ZipFile);
    Q_INVOKABLE bool ZipCompress(const QString &PathOfTheFilesToCompress, const QString &FilesToCompress,
                                 const QString &DestinationDir, const QString &DestinationFile,
                                 const QString &Options, const QString &ExtendedOptions = QString(),
                                 const QString &ExtendedOptionsValue = QString());
    Q_INVOKABLE bool ZipUncompress(const QString &ZipFileToUncompress, const QString &ZipEntriesToUncompress,
                                   const QString &DestinationDir, const QString &Options);
    Q_INVOKABLE void CancelOperation();
    Q_INVOKABLE int PauseExecution();
    Q_INVOKABLE int ResumeExecution();
    Q_INVOKABLE bool SplitZipFiles(const QString &ZippedFileToSplit, int FileSplitValue, int &ReturnNumberOfDisks);
    Q_INVOKABLE bool JoinZipFiles(const QString &DestinationFileToJoin, const QString &FirstFileToJoin,
                                  int NumberofDisks = -1);
    Q_INVOKABLE QString ControlName() const;
    Q_INVOKABLE void ZipPassword(QString &Password);
    Q_INVOKABLE void UnZipPassword(QString &Password);
    Q_INVOKABLE bool SetNetworkPassword(const QString &Password, const QString &Username,
                                        const QString &NetworkPath, int &ReturnErrorLong,
                                        QString &ReturnErrorDescription);
    Q_INVOKABLE QVariant DisconnectNetwork(const QString &NetworkPath, bool &Force, int &ReturnErrorLong,
                                           QString &ReturnErrorDescription);
    Q_INVOKABLE bool EnumerateNetworkSharePaths(QStringList &Network, QStringList &Drives, int &NumberofItens);
    Q_INVOKABLE int LastError() const;

signals:
    void Progress(int &Position);
    void Finished();
    void CreatingDir();
    void Errorcode(int &Errorcode, QString &Errordescription);
    void SystemErrorCode(int &Errorcode, QString &Description);
    void SplitZipFileProgress(int &ProgressValue);
    void ZipFileInformation(QString &FileName, int &ZipDay, int &ZipMonth, int &ZipYear, int &ZipHour,
                            int &ZipMinute, int &ZipSecond, QString &ZipCRC32, int &ZipSignature,
                            int &ZipVersion, int &ZipCompressedSize, int &ZipUncompressedSize, int &ZipRatio,
                            int &ZipCompressionType);

private slots:
    void Timer1_Timer();

private:
    // Why a run ends at its failure exit.
    struct RunFailure {
        enum Kind { Arguments, Runtime, StartFailed } kind;
        int number = 0;
        QString description;
    };
    // Lets pending events through, then answers whether a run is under way.
    bool IsWorking();
    // Runs an archive program in folder and answers its exit code (259 when
    // cancelled); a program that cannot be started raises startCode and ends
    // the call, a password that has no option form raises 16 and ends it.
    int runProgram(const zandrel::CommandLine &line, const QString &folder, int startCode);
    // The end of a completed run: its code, the last progress and Finished.
    void finishRun(int exit);
    void raiseSystemError(int code, const QString &description);
    void raiseProgress(int position);
    // Passes a code through the error table: LastError and the Errorcode event.
    void RaiseErrorCode(int &code);

    int m_myInstance = 0;
    int m_debugProgress = 0;
    int m_numberOfFiles = 0;
    int m_totalCompressedSize = 0;
    int m_totalUncompressedSize = 0;
    bool m_cancelRequested = false;
    QString m_compressPassword;
    QString m_extractPassword;
    bool m_deleteDestinationIfExisting = false;
    QString m_lastZipFileUsed;
    bool m_autoUninstall = false;
    QString m_zipTempFolder;
    int m_progressPosition = 0;
    int m_cpuBoost = TQNormal;
    QTimer *Timer1 = nullptr;
};

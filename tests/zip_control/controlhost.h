#pragma once
// A host of the zip control as a program hosts it: the library is found by
// its ProgID through the registration file beside the program, loaded with
// QPluginLoader, and the control is called late-bound, by name or by
// dispatch identity.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVariant>

#include <functional>

namespace testing {

// The host's property bag: values equal to their default are not stored.
class PropertyBag : public QObject {
    Q_OBJECT
public:
    QVariantMap values;
    Q_INVOKABLE QVariant ReadProperty(const QString &name, const QVariant &defaultValue) const
    {
        return values.value(name, defaultValue);
    }
    Q_INVOKABLE void WriteProperty(const QString &name, const QVariant &value, const QVariant &defaultValue)
    {
        if (value == defaultValue)
            values.remove(name);
        else
            values.insert(name, value);
    }
};

class ControlHost {
public:
    static constexpr const char *ProgId = "Quandle3096.DovZip";
    enum Kind { Method = 1, PropertyGet = 2, PropertyPut = 4 };

    // The library's entry object, loaded once; nullptr with loadError() set.
    static QObject *library();
    static QString loadError();
    static QVariantMap pluginMetaData();

    // A new control (or one loaded from bag); nullptr with the start-up error.
    static QObject *create(QObject *bag = nullptr, int *startupError = nullptr);
    static bool save(QObject *control, QObject *bag);
    static QVariantMap typeLibrary();

    // Calls by dispatch identity; args come back with by-reference values.
    static QVariant invoke(QObject *control, int dispId, int kind, QVariantList &args, bool *ok = nullptr);
    static QVariant get(QObject *control, int dispId) { QVariantList a; return invoke(control, dispId, PropertyGet, a); }
    static bool put(QObject *control, int dispId, const QVariant &value)
    {
        QVariantList a{value};
        bool ok = false;
        invoke(control, dispId, PropertyPut, a, &ok);
        return ok;
    }
};

// Records the control's events, connected late-bound by signature.
class EventLog : public QObject {
    Q_OBJECT
public:
    explicit EventLog(QObject *control)
    {
        connect(control, SIGNAL(Errorcode(int&,QString&)), this, SLOT(onErrorcode(int&,QString&)),
                Qt::DirectConnection);
        connect(control, SIGNAL(SystemErrorCode(int&,QString&)), this,
                SLOT(onSystemErrorCode(int&,QString&)), Qt::DirectConnection);
        connect(control, SIGNAL(Progress(int&)), this, SLOT(onProgress(int&)), Qt::DirectConnection);
    }
    QList<int> codes;
    QStringList texts;
    QList<int> systemCodes;
    QStringList systemTexts;
    QList<int> progress;
    // A value the Progress handler stores back, when set.
    int progressOverride = -1;
    // Called after each Progress event is recorded.
    std::function<void()> afterProgress;

public slots:
    void onErrorcode(int &code, QString &text)
    {
        codes.append(code);
        texts.append(text);
    }
    void onSystemErrorCode(int &code, QString &text)
    {
        systemCodes.append(code);
        systemTexts.append(text);
    }
    void onProgress(int &position)
    {
        progress.append(position);
        if (progressOverride >= 0)
            position = progressOverride;
        if (afterProgress)
            afterProgress();
    }
};

class TestEnv;

// Points TMPDIR at a folder of the test's own and answers it.
QString useTempFolder(TestEnv &env);
// Names in an archive, read with the system's unzip, sorted.
QStringList archiveEntries(const QString &archive);

// A named pipe held open, so that a program reading it waits until cancelled.
class BlockingInput {
public:
    explicit BlockingInput(const QString &path);
    ~BlockingInput();
    bool ok() const { return m_fd >= 0; }
    // Writes data and lets go of the pipe: the program reads it and then the end.
    void finish(const QByteArray &data);

private:
    int m_fd = -1;
};

// Runs fn on a thread of its own (a fresh set of the control's per-thread state).
inline void runInThread(const std::function<void()> &fn)
{
    QThread *thread = QThread::create(fn);
    thread->start();
    thread->wait();
    delete thread;
}

} // namespace testing

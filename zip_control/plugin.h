#pragma once
// The entry object of the control library: what a host reaches through
// QPluginLoader::instance(). It creates and saves controls and describes and
// calls them by dispatch identity; hosts call it through its meta-object.
#include <QObject>
#include <QVariant>

class ZandrelLibrary : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.quandle.Quandle3096/7.0" FILE "zandrel.json")

public:
    // A new control of the class named by progId, or nullptr (see
    // StartupError). With a property bag the control loads its saved
    // properties from it; without one it starts as a new instance.
    Q_INVOKABLE QObject *CreateObject(const QString &progId, QObject *propertyBag = nullptr,
                                      QObject *parent = nullptr);
    // Saves a control's persisted properties into a property bag.
    Q_INVOKABLE bool SaveObject(QObject *control, QObject *propertyBag);
    // The error that stopped the last CreateObject (0 when none).
    Q_INVOKABLE int StartupError() const { return m_startupError; }
    Q_INVOKABLE QString StartupErrorDescription() const { return m_startupErrorDescription; }

    Q_INVOKABLE QVariantMap TypeLibrary() const;
    // Calls a member by dispatch identity; kind is 1 method, 2 property get,
    // 4 property put. By-reference arguments come back changed in args.
    Q_INVOKABLE bool Invoke(QObject *control, int dispId, int kind, QVariantList &args, QVariant &result);

private:
    int m_startupError = 0;
    QString m_startupErrorDescription;
};

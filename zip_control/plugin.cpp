/*
 * Creates, saves and dispatches calls to DovZip controls for the host that loaded the plugin.
 * CreateObject checks the class name case-insensitively, deploys the archive programs once per
 * thread, then builds the control and loads or initialises its properties; failures are kept for
 * StartupError instead of thrown.
 */
#include "plugin.h"

#include "deploy.h"
#include "descriptor.h"
#include "dovzip.h"
#include "errors.h"
#include "zandrel_ids.h"

using namespace zandrel;

QObject *ZandrelLibrary::CreateObject(const QString &progId, QObject *propertyBag, QObject *parent)
{
    m_startupError = 0;
    m_startupErrorDescription.clear();
    if (progId.compare(QLatin1String(ZANDREL_PROGID), Qt::CaseInsensitive) != 0) {
        m_startupError = 429;
        m_startupErrorDescription = QStringLiteral("ActiveX component can't create object");
        return nullptr;
    }
    // The archive programs are put in place once in each thread, before its first control.
    thread_local bool deployed = false;
    // A RaisedError leaves the flag false, so the next CreateObject in this thread tries
    // deployment again.
    if (!deployed) {
        try {
            DeployArchivePrograms();
            deployed = true;
        } catch (const RaisedError &e) {
            m_startupError = e.number;
            m_startupErrorDescription = e.description;
            return nullptr;
        }
    }
    auto *control = new DovZip(parent);
    if (propertyBag)
        control->ReadProperties(propertyBag);
    else
        control->InitProperties();
    return control;
}

bool ZandrelLibrary::SaveObject(QObject *control, QObject *propertyBag)
{
    // Other object types or a missing bag return false without writing.
    auto *dovZip = qobject_cast<DovZip *>(control);
    if (!dovZip || !propertyBag)
        return false;
    dovZip->WriteProperties(propertyBag);
    return true;
}

QVariantMap ZandrelLibrary::TypeLibrary() const
{
    return typeLibrary();
}

bool ZandrelLibrary::Invoke(QObject *control, int dispId, int kind, QVariantList &args, QVariant &result)
{
    return invokeByDispId(control, dispId, kind, args, result);
}

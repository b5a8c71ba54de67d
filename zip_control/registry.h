#pragma once
// A registry of the control's own: keys and typed values kept in an INI-form
// file in the user's configuration folder, addressed by root key, key path
// and value name as on Windows. The console setting lives there too.
#include <QStringList>
#include <QVariant>

namespace zandrel {

enum RegistryRoot : qint32 {
    HKEY_CLASSES_ROOT = qint32(0x80000000),
    HKEY_CURRENT_USER = qint32(0x80000001),
    HKEY_LOCAL_MACHINE = qint32(0x80000002),
    HKEY_USERS = qint32(0x80000003),
    HKEY_PERFORMANCE_DATA = qint32(0x80000004),
    HKEY_CURRENT_CONFIG = qint32(0x80000005),
    HKEY_DYN_DATA = qint32(0x80000006),
};

enum RegistryType : qint32 {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_EXPAND_SZ = 2,
    REG_BINARY = 3,
    REG_DWORD = 4,
    REG_DWORD_BIG_ENDIAN = 5,
    REG_LINK = 6,
    REG_MULTI_SZ = 7,
};

// The file that holds the store.
QString registryFile();

class cRegistry {
public:
    bool KeyExists() const;
    bool CreateKey();
    bool DeleteKey();
    bool DeleteValue();
    // Reads the addressed value; Default when it cannot be read. Sets
    // ValueType to the stored type.
    QVariant Value();
    // Writes the addressed value by ValueType; throws RaisedError 26001 when
    // the key cannot be created, or a byte value is not a byte array.
    void setValue(const QVariant &value);
    // Names of the key's values and of its subkeys, in the order kept.
    bool EnumerateValues(QStringList &sKeyNames, int &iKeyCount) const;
    bool EnumerateSections(QStringList &sSect, int &iSectCount) const;
    void CreateEXEAssociation(const QString &sExePath, const QString &sClassName,
                              const QString &sClassDescription, const QString &sAssociation,
                              int lDefaultIconIndex);

    qint32 ClassKey = 0;
    QString SectionKey;
    QString ValueKey;
    qint32 ValueType = REG_NONE;
    QVariant Default;

private:
    QVariant m_lastValue;
};

// The FullScreen value of HKEY_CURRENT_USER\Console; 0 when missing.
int GetConsoleFullScreen();
void SetConsoleFullScreen(int value);

} // namespace zandrel
